// A picture file: PNG and JPEG by their signatures, anything else as TGA (which has
// none); decoded, its size read from the header alone, padded and uploaded as a
// texture, and its hit mask built.
// Seeds: textures/*.png textures/*.jpg font/*.png
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "render/GfxFileInfo.h"
#include "render/ImageLoader.h"
#include "render/RectangleTexture.h"

namespace {

const char* ExtensionFor(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return "png";
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return "jpg";
    return "tga";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const std::string path = fuzz::WriteInput(data, size, std::string("picture.") + ExtensionFor(data, size));
    // The header reader is asked afresh, not the cache it fills.
    GfxFileInfo::Clear();
    ImageInfo info;
    ImageLoader::ReadInfo(info, path);
    RectangleTexture texture(path, true);
    texture.Upload();
    texture.Release();
    fuzz::EndInput();
    return 0;
}
