// The image-size cache "GfxFileInfo.xml": read, asked for its names, written back
// (as developer mode does at shut-down) and read again.
// Seeds: *.xml (and the cache of the game's own pictures, made at start)
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "render/GfxFileInfo.h"
#include "render/ImageLoader.h"
#include "render/RectangleTexture.h"

// The game folder ships no cache: the seed is the one a developer run would write for its pictures.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (seeds.empty()) return 0;
    fuzz::Start();
    for (const auto& entry : std::filesystem::directory_iterator("textures")) {
        if (entry.path().extension() != ".png") continue;
        ImageInfo info;
        ImageLoader::ReadInfo(info, "textures\\" + entry.path().filename().string());
    }
    GfxFileInfo::Save(seeds + "/GfxFileInfo.xml");
    GfxFileInfo::Clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string path = fuzz::WriteInput(data, size, "GfxFileInfo.xml");
    GfxFileInfo::Load(path);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(std::string(reinterpret_cast<const char*>(data), size), doc) && doc.RootElement()) {
        for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const char* name = e->Attribute("fileName");
            if (!name) continue;
            // A rectangle texture learns its size from the cache before it is ever loaded.
            RectangleTexture texture;
            texture.ReadImageInfo(name);
        }
    }
    GfxFileInfo::Save(path);
    GfxFileInfo::Load(path);
    GfxFileInfo::Clear();
    fuzz::EndInput();
    return 0;
}
