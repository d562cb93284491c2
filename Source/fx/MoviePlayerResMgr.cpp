/*
 * Fills tables of resources from a movie's XML and answers lookups by id from them. Load takes
 * textures, effects and animations as it meets them, but gathers the text file paths and reads
 * those files at the end. Textures are lent out as raw pointers that Release makes invalid,
 * effects are copied to the caller, and animations and texts are handed out as shared pointers.
 * The texts, the list of files read and the suffix counters outlive Release, so a later Load
 * builds on them.
 */
#include "fx/MoviePlayerResMgr.h"

#include <cstdint>

#include "core/Log.h"
#include "core/Xml.h"
#include "fx/MoviePlayerTextResource.h"
#include "fx/MovieXml.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"

// Clearing the map would only delete the textures; Release also calls each one's own Release
// first.
MoviePlayerResMgr::~MoviePlayerResMgr() { Release(); }

namespace {

// The alpha of every texel of the picture just loaded, still in the shared pixel buffer (rows of the padded width,
// the picture in the first rows and columns, four bytes a texel with alpha last).
bool PictureOpaque(const RectangleTexture& texture) {
    const ImageInfo& image = texture._image;
    // Any doubt answers false, as does a picture without four components. The cast to size_t comes
    // first so that the product is not computed in int.
    if (image.components != 4 || texture._imageWidth <= 0 || texture._imageHeight <= 0 ||
        texture._imageWidth > image.width || texture._imageHeight > image.height ||
        static_cast<size_t>(image.width) * image.height * 4 > PixelBuffers::PixelsSize())
        return false;
    const std::uint8_t* pixels = PixelBuffers::Pixels();
    for (int row = 0; row < texture._imageHeight; ++row) {
        // Rows are as far apart as the padded width: for a picture 100 wide in a buffer 128 wide,
        // row 2 starts at byte 2 * 128 * 4 = 1024.
        const std::uint8_t* texel = pixels + static_cast<size_t>(row) * image.width * 4;
        for (int column = 0; column < texture._imageWidth; ++column, texel += 4)
            if (texel[3] != 255) return false;
    }
    return true;
}

}  // namespace

RectangleTexture* LoadMovieTexture(const TiXmlElement* root, bool* opaque) {
    // Set first, so each early return leaves a defined answer.
    if (opaque) *opaque = false;
    const char* path = root ? root->Attribute("path") : nullptr;
    if (!MOVIE_CHECK(path != nullptr, "root->Attribute(\"path\")")) return nullptr;
    if (!MoviePathInGameFolder(path, "picture")) return nullptr;
    auto texture = std::make_unique<RectangleTexture>();
    if (!MOVIE_CHECK(texture->Load(path), "texture")) return nullptr;
    // Has to come before another picture is loaded, since the pixels lie in a buffer that loads
    // share.
    if (opaque) *opaque = PictureOpaque(*texture);
    UploadMovieTexture(*texture);
    // The caller takes ownership; Load puts the pointer straight into a unique_ptr.
    return texture.release();
}

void MoviePlayerResMgr::Load(const TiXmlElement* root) {
    MOVIE_CHECK(root && root->Value() == std::string("Resources"), "root->Value() == std::string(\"Resources\")");
    if (!root) return;
    std::vector<std::string> textFiles;
    for (const TiXmlElement* resource = root->FirstChildElement(); resource;
         resource = resource->NextSiblingElement()) {
        const std::string kind = resource->Value() ? resource->Value() : "";
        const char* idText = resource->Attribute("id");
        const std::string id = idText ? idText : "";
        // Only reported: an id with a space is still used as it stands.
        if (idText) MOVIE_CHECK(id.find(' ') == std::string::npos, "id.find(' ') == std::string::npos");
        if (kind == "TextFile") {
            const char* path = resource->Attribute("path");
            if (MOVIE_CHECK(path != nullptr, "resource->Attribute(\"path\")")) textFiles.push_back(path);
            continue;
        }
        // The comparison minds case: "texture" is accepted, while "Texture" is reported and
        // skipped.
        if (kind != "texture" && kind != "Effect" && kind != "Animation" && kind != "FrameAnimation") {
            MOVIE_CHECK(false, "false");
            continue;
        }
        // A resource without an id could never be asked for.
        if (!MOVIE_CHECK(idText != nullptr, "resource->Attribute(\"id\")")) continue;
        if (kind == "texture") {
            // The first resource of an id wins. Each table has its own ids, so a texture and an
            // effect may share one, but "Animation" and "FrameAnimation" go into the same table.
            if (!MOVIE_CHECK(_textures.count(id) == 0, "_textures.count(id) == 0")) continue;
            bool opaque = false;
            if (RectangleTexture* texture = LoadMovieTexture(resource, &opaque)) {
                _textures[id].reset(texture);
                if (opaque) _opaqueTextures.insert(texture);
            }
        } else if (kind == "Effect") {
            if (!MOVIE_CHECK(_effects.count(id) == 0, "_effects.count(id) == 0")) continue;
            _effects.emplace(id, LoadMovieEffect(resource));
        } else {
            if (!MOVIE_CHECK(_animations.count(id) == 0, "_animations.count(id) == 0")) continue;
            if (MovieAnimationPtr animation = LoadMovieAnimation(resource)) _animations[id] = animation;
        }
    }
    LoadTextFiles(textFiles);
}

void MoviePlayerResMgr::LoadTextFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // The path is noted before the file is read, so a file that failed is not tried again
        // either.
        if (!_loadedTextFiles.insert(path).second) continue;
        if (!MoviePathInGameFolder(path, "text file")) continue;
        TiXmlDocument document;
        const bool isLoad = LoadMovieDocument(path, document);
        if (!MOVIE_CHECK(isLoad, "isLoad") || !document.RootElement()) continue;
        for (const TiXmlElement* text = document.RootElement()->FirstChildElement("text"); text;
             text = text->NextSiblingElement("text")) {
            const char* idText = text->Attribute("id");
            if (!MOVIE_CHECK(idText != nullptr, "text->Attribute(\"id\")")) continue;
            // The counter belongs to the id as written in the file: "title" three times becomes
            // "title", "title1" and "title2", provided those are free. Looking up "title" keeps
            // finding the first.
            std::string id = idText;
            // A taken id moves the text to the first free id + "1", "2" ...; ids are never taken back, so the
            // search for a base goes on where it stopped.
            for (int& n = _nextSuffix[idText]; _texts.count(id) > 0;) id = idText + std::to_string(++n);
            _texts[id] = std::make_shared<MoviePlayerTextResource>(text);
        }
    }
}

// The table keeps ownership, so the pointer must not be used after Release.
RectangleTexture* MoviePlayerResMgr::GetTexture(const std::string& textureId) {
    auto found = _textures.find(textureId);
    if (!MOVIE_CHECK(found != _textures.end(), "_textures.count(textureId) > 0")) return nullptr;
    return found->second.get();
}

MovieAnimationPtr MoviePlayerResMgr::GetAnimation(const std::string& animationId) {
    auto found = _animations.find(animationId);
    if (!MOVIE_CHECK(found != _animations.end(), "_animations.count(animationId) > 0")) return nullptr;
    return found->second;
}

std::shared_ptr<MoviePlayerTextResource> MoviePlayerResMgr::GetText(const std::string& textId) {
    auto found = _texts.find(textId);
    if (!MOVIE_CHECK(found != _texts.end(), "_texts.count(textId) > 0")) return nullptr;
    return found->second;
}

void MoviePlayerResMgr::GetEffect(const std::string& effectId, ParticleEffect& effect) {
    auto found = _effects.find(effectId);
    // An unknown id leaves the caller's effect untouched, so it ends up empty only if it was
    // passed in empty.
    if (!MOVIE_CHECK(found != _effects.end(), "_effects.count(effectId) > 0")) return;
    effect = found->second;
}

ParticleEffect LoadMovieEffect(const TiXmlElement* element) { return LoadInlineEffect(element); }

void MoviePlayerResMgr::Release() {
    for (auto& entry : _textures) entry.second->Release();
    _textures.clear();
    // Must be emptied along with the textures: a new texture could get the address of a deleted
    // one and would then pass for opaque.
    _opaqueTextures.clear();
    _effects.clear();
    _animations.clear();
}
