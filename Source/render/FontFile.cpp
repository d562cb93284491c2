#include "render/FontFile.h"

#include <cmath>
#include <cstring>

#include "core/DataFileReport.h"
#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/FontSet.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/Texture.h"

FontFile::~FontFile() {
    if (!texture) return;
    FontSet::Instance().ForgetPage(texture);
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
    delete texture;
    texture = new Texture();
    texture->name = fontName;
    texture->_filter = 1;
    // Without its page the font still measures, but draws nothing.
    if (!LoadImageFile(page, texture->_image)) {
        Log::WriteError("FontFile", "Can't load the page " + page + " of font " + fontName);
        return true;
    }
    ImageInfo& image = texture->_image;
    textureWidth = image.width;
    textureHeight = image.height;
    if (texturePrint) {
        const size_t bytes = static_cast<size_t>(image.width) * image.height * image.components;
        if (bytes <= PixelBuffers::PixelsSize()) {
            image.FreePixels();
            image.pixels = new uint8_t[bytes];
            std::memcpy(image.pixels, PixelBuffers::Pixels(), bytes);
            image.freePixelsAfterUpload = true;
        }
    }
    // Fonts are uploaded at once, not with a resource group.
    texture->Upload();
    return true;
}
