/*
 * Turns the "texture2D" children of a level's resource element into a table of owned, uploaded
 * pictures keyed by id. The constructor walks the children once and hands each to Add, which
 * either stores a finished picture or leaves the table as it was. GetTexture lends raw pointers
 * into that table, so they go stale at Release, which the destructor runs too.
 */
#include "hidden_object/ISpyResourceManager.h"

#include <cstring>

#include "core/Log.h"
#include "core/Xml.h"
#include "platform/paths/DataFile.h"
#include "render/RectangleTexture.h"

namespace {

const char* const kReportTitle = "ISpyResourceManager";

}  // namespace

ISpyResourceManager::ISpyResourceManager(const TiXmlElement* resources) {
    if (!resources) return;
    // Each fault of the list is told once with its first texture; the rest are counted.
    Log::RepeatCount repeats;
    for (const Xml::TiXmlElement* e = resources->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Value(), "texture2D") == 0) Add(e);
    }
}

ISpyResourceManager::~ISpyResourceManager() { Release(); }

void ISpyResourceManager::Add(const TiXmlElement* element) {
    const char* path = element->Attribute("path");
    const char* id = element->Attribute("id");
    AssertOnce(path != NULL, kReportTitle, "a texture without a path");
    AssertOnce(id != NULL, kReportTitle, "a texture without an id");
    if (!path || !id) return;
    const std::string textureId = id;
    AssertOnceAbout(_textures.find(textureId) == _textures.end(), kReportTitle, "an id given twice",
                    "texture \"" + textureId + "\"");
    // This return, not the check before it, keeps the first picture: the assignment at the end
    // would replace and free it.
    if (_textures.count(textureId)) return;
    if (!platform::IsGameFolderPath(path)) {
        Log::WriteErrorOnce(kReportTitle, "a picture outside the game folder", kReportTitle,
                            std::string("The picture ") + path + " of texture " + id +
                                " lies outside the game folder: refused");
        return;
    }
    std::unique_ptr<RectangleTexture> texture(new RectangleTexture());
    texture->name = id;
    texture->_isBiteMask = true;
    if (!texture->Load(platform::DataFilePath(path))) {
        Log::WriteErrorOnce(kReportTitle, "a picture that cannot be read", kReportTitle,
                            std::string("The picture ") + path + " of texture " + id + " cannot be read");
        return;
    }
    texture->Upload();
    texture->_addressMode = 1;
    texture->_colorMode = 1;
    // Stored only after loading and uploading, so an early return frees the half-made picture and
    // leaves no entry behind.
    _textures[textureId] = std::move(texture);
}

RectangleTexture* ISpyResourceManager::GetTexture(const std::string& id) {
    auto i = _textures.find(id);
    if (i == _textures.end()) {
        AssertionReportOnce("LevelTexture", id, "Assertion failed", "i != _textures.end()", SourcePathOf(__FILE__),
                            __LINE__);
        return nullptr;
    }
    return i->second.get();
}

// Texture and mask are released by explicit calls before the objects go. A second call finds an
// empty table, so the destructor may follow an earlier Release.
void ISpyResourceManager::Release() {
    for (auto& entry : _textures) {
        entry.second->Release();
        if (entry.second->_biteMask) entry.second->ReleaseBiteMask();
    }
    _textures.clear();
}
