#include "render/FontFile.h"

#include <cmath>
#include <cstring>
#include <map>

#include "core/DataFileReport.h"
#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/FontSet.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/Texture.h"

namespace {

// The fonts whose pages wait for their first use, by page (main thread only). Never destroyed: a font file
// let go by a shut-down that runs at the program's exit still looks its page up here.
std::map<const Texture*, FontFile*>& PendingPages() {
    static auto* pages = new std::map<const Texture*, FontFile*>;
    return *pages;
}

}  // namespace

bool LoadPendingFontPage(const Texture& page) {
    auto it = PendingPages().find(&page);
    if (it == PendingPages().end()) return false;
    it->second->LoadPage();
    return true;
}

FontFile::~FontFile() {
    if (!texture) return;
    PendingPages().erase(texture);
    Render::FontSet::Instance().ForgetPage(texture);
    texture->Release();
    delete texture;
}

bool FontFile::Load(const std::string& fontName, bool texturePrint, float fontScale) {
    name = fontName;
    const std::string metricsName = "font\\" + fontName + ".txt";
    // Any finite scale is taken as it stands (the metrics stay bounded whatever it is).
    if (!std::isfinite(fontScale)) {
        Log::WriteError("FontFile", metricsName + ": scale " + std::to_string(fontScale) + " taken as 1");
        fontScale = 1.0f;
    }
    // The name comes from a resource file: it must not lead the font's files out of the game folder.
    if (!NamedPathInGameFolder("FontFile", fontName, metricsName)) return false;
    std::string content;
    if (!platform::ReadDataFile(metricsName, content, platform::kMaxFontMetricsFileBytes)) {
        Log::WriteError("FontFile", "Can't load " + metricsName);
        return false;
    }
    std::string error;
    if (!Parse(content, fontScale, error)) {
        Log::WriteError("FontFile", metricsName + ": " + error);
        return false;
    }

    std::string page = "font\\" + fontName + ".tga";
    if (!platform::DataFileExists(page)) page = "font\\" + fontName + ".png";
    if (!NamedPathInGameFolder("FontFile", fontName, page)) return false;
    if (texture) PendingPages().erase(texture);
    delete texture;
    texture = new Texture();
    texture->name = fontName;
    texture->_filter = 1;
    _page = page;
    _texturePrint = texturePrint;
    // The size lays text out; the pixels are read when the font first draws.
    ImageInfo header;
    ImageLoader::ReadInfo(header, page);
    if (header.width <= 0 || header.height <= 0) {
        // No readable header: the page is read now, so that what is wrong with it is told at once.
        LoadPage();
        return true;
    }
    textureWidth = header.width;
    textureHeight = header.height;
    texture->_uploadPending = true;
    PendingPages()[texture] = this;
    return true;
}

void FontFile::LoadPage() {
    if (!texture) return;
    PendingPages().erase(texture);
    texture->_uploadPending = false;
    // Without its page the font still measures, but draws nothing.
    if (!LoadImageFile(_page, texture->_image)) {
        Log::WriteError("FontFile", "Can't load the page " + _page + " of font " + name);
        return;
    }
    ImageInfo& image = texture->_image;
    textureWidth = image.width;
    textureHeight = image.height;
    if (_texturePrint) {
        const size_t bytes = static_cast<size_t>(image.width) * image.height * image.components;
        if (bytes <= PixelBuffers::PixelsSize()) {
            image.FreePixels();
            image.pixels = new uint8_t[bytes];
            std::memcpy(image.pixels, PixelBuffers::Pixels(), bytes);
            image.freePixelsAfterUpload = true;
        }
    }
    texture->Upload();
}
