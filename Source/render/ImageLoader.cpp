/*
 * Loads a picture by the extension of its name, reads its size without decoding it, and pads
 * loaded pixels to a power-of-two size. One global switch chooses between plain mode, where the
 * named file itself is read, and compressed mode, where JPEG substitutes stand in for files that
 * are absent. ReadInfo asks the size cache first and opens a file only on a miss. Pixels pass
 * through the shared PixelBuffers, so PadToPowerOfTwo has to follow the load before another
 * picture takes the buffer.
 */
#include "render/ImageLoader.h"

#include <cstring>

#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/GfxFileInfo.h"
#include "render/ImageReaders.h"
#include "render/PixelBuffers.h"

namespace {

// The longest side PowerOfTwoTextureSize accepts; it limits padding, not reading.
constexpr int kMaxTextureSize = 4096;

bool g_useCompressedData = false;

enum class Extension { Png, Jpg, Tga, Msk, Other };

// Only the all-lower-case and all-upper-case forms count: ".Png" is another extension.
Extension ExtensionOf(const std::string& name) {
    // Only the last three characters are compared; the dot before them is not looked at.
    if (name.size() < 3) return Extension::Other;
    std::string ext = name.substr(name.size() - 3);
    if (ext == "png" || ext == "PNG") return Extension::Png;
    if (ext == "jpg" || ext == "JPG") return Extension::Jpg;
    if (ext == "tga" || ext == "TGA") return Extension::Tga;
    if (ext == "msk" || ext == "MSK") return Extension::Msk;
    return Extension::Other;
}

// The name without the dot and the extension.
std::string BaseOf(const std::string& name) { return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string(); }

bool Exists(const std::string& name) { return platform::DataFileExists(name); }

// Pictures of the branding folder keep their names even in compressed mode.
bool IsBrandingPicture(const std::string& name) {
    // Compared exactly as written, so the same path with other slashes or capitals does not match.
    return name == "..\\screenbranding\\loading.jpg" || name == "..\\screenbranding\\splash2.jpg" ||
           name == "..\\screenbranding\\splash3.jpg";
}

void LogMissing(const std::string& name) { Log::WriteError("Не найден файл: " + name); }

// A colour file and an alpha file: base + prefix + "b.jpg" and base + prefix + "a.jpg",
// the prefix "_p" for a PNG name, "_t" for a TGA name.
bool LoadPair(const std::string& name, ImageInfo& info) {
    Extension ext = ExtensionOf(name);
    std::string prefix = ext == Extension::Png ? "_p" : ext == Extension::Tga ? "_t" : "";
    // "ui.png" becomes "ui_pb.jpg" and "ui_pa.jpg", "ui.tga" becomes "ui_tb.jpg" and "ui_ta.jpg".
    // An MSK name has no prefix: "ui.msk" becomes "uib.jpg" and "uia.jpg".
    std::string base = BaseOf(name) + prefix;
    if (!ImageReaders::LoadJpegPair(base + "b.jpg", base + "a.jpg", info)) return false;
    info.alphaChannel = true;
    return true;
}

using Reader = bool (*)(const std::string&, ImageInfo&);

// A format reader; on success the record takes the format's alpha flag.
bool Read(Reader reader, bool alphaChannel, const std::string& name, ImageInfo& info) {
    // The flag is a property of the format, not of the pixels: an opaque PNG is still marked as
    // having alpha. A failed read leaves the flag as it was.
    if (!reader(name, info)) return false;
    info.alphaChannel = alphaChannel;
    return true;
}

bool LoadTga(const std::string& name, ImageInfo& info) { return Read(ImageReaders::LoadTga, true, name, info); }
bool LoadPng(const std::string& name, ImageInfo& info) { return Read(ImageReaders::LoadPng, true, name, info); }
bool LoadJpeg(const std::string& name, ImageInfo& info) { return Read(ImageReaders::LoadJpeg, false, name, info); }

bool LoadPlain(const std::string& name, ImageInfo& info) {
    switch (ExtensionOf(name)) {
        case Extension::Jpg: return LoadJpeg(name, info);
        case Extension::Tga: return LoadTga(name, info);
        case Extension::Png: return LoadPng(name, info);
        case Extension::Msk: return LoadPair(name, info);
        case Extension::Other: break;
    }
    // An unknown extension fails without a line in the log.
    return false;
}

// A shipped game may carry only the JPEG substitutes of its PNG and TGA pictures.
bool LoadCompressed(const std::string& name, ImageInfo& info) {
    switch (ExtensionOf(name)) {
        case Extension::Tga:
            // The original wins over its substitutes when both are there.
            if (Exists(name)) return LoadTga(name, info);
            // Only the colour file is looked for here; whether the alpha file can be read shows in
            // LoadPair.
            if (Exists(BaseOf(name) + "_tb.jpg")) return LoadPair(name, info);
            LogMissing(name);
            return false;
        case Extension::Png:
            if (Exists(name)) return LoadPng(name, info);
            if (Exists(BaseOf(name) + "_pb.jpg")) return LoadPair(name, info);
            LogMissing(name);
            return false;
        case Extension::Jpg:
            if (IsBrandingPicture(name) || Exists(name)) return LoadJpeg(name, info);
            // "menu.jpg" falls back to "menu_b.jpg"; if that is absent too, the failure comes from
            // the reader.
            return LoadJpeg(BaseOf(name) + "_b.jpg", info);
        case Extension::Msk:
        case Extension::Other: break;
    }
    return false;
}

void ReadPngHeader(ImageInfo& info, const std::string& name) {
    int width, height;
    // On failure the record keeps what it held and nothing enters the cache, so the next request
    // tries the file again.
    if (!ImageReaders::ReadPngSize(name, width, height)) return;
    info.width = width;
    info.height = height;
    // Four whatever the header says, in step with the alpha flag that LoadPng sets.
    info.components = 4;
    info.alphaChannel = true;
    GfxFileInfo::Entry entry;
    entry.width = width;
    entry.height = height;
    entry.components = 4;
    entry.alphaChannel = true;
    // The header does not give the original sizes; they are passed on from what the caller had in
    // the record.
    entry.origWidth = info.origWidth;
    entry.origHeight = info.origHeight;
    // The next ReadInfo for this name is answered without opening the file. Of the header readers
    // here only this one fills the cache.
    GfxFileInfo::Add(name, entry);
}

void ReadTgaHeader(ImageInfo& info, const std::string& name) {
    int width, height;
    if (!ImageReaders::ReadTgaSize(name, width, height)) return;
    info.width = width;
    info.height = height;
    info.components = 4;
    info.alphaChannel = true;
}

void ReadJpegHeader(ImageInfo& info, const std::string& name) {
    int width, height, components;
    // Unlike for PNG and TGA, the component count is taken from the file.
    if (!ImageReaders::ReadJpegSize(name, width, height, components)) return;
    info.alphaChannel = false;
    info.width = width;
    info.height = height;
    info.components = components;
}

// The size of a substitute; components and alpha are the caller's.
void ReadSubstituteSize(ImageInfo& info, const std::string& name) {
    int width, height, components;
    if (!ImageReaders::ReadJpegSize(name, width, height, components)) return;
    info.width = width;
    info.height = height;
}

}  // namespace

namespace ImageReaders {

bool PictureSizeOk(const std::string& fileName, long long width, long long height) {
    // The sides are tested first, and && stops at the first failure, so the product is taken only
    // for small positive numbers and cannot overflow. The factor 4 is the bytes a pixel takes in
    // the shared buffer.
    bool ok = width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
              static_cast<unsigned long long>(width * height * 4) <= PixelBuffers::kMaxSize;
    if (!ok) {
        Log::WriteError("Can't load texture " + fileName + ". Picture size out of range: " + std::to_string(width) +
                        " x " + std::to_string(height) + ".");
    }
    return ok;
}

void LogReadError(const std::string& fileName, const std::string& detail) {
    Log::WriteError("Can't load texture " + fileName + ". Error while reading data: " + detail + ".");
}

}  // namespace ImageReaders

// Only a pointer to the record is kept, so it must outlive the loader.
ImageLoader::ImageLoader(ImageInfo& info, const std::string& fileName) : _info(&info), _fileName(fileName) {}

bool ImageLoader::Load() {
    return g_useCompressedData ? LoadCompressed(_fileName, *_info) : LoadPlain(_fileName, *_info);
}

void ImageLoader::ReadInfo(ImageInfo& info, const std::string& fileName) {
    GfxFileInfo::Entry cached;
    // A cached entry is used whether or not the file exists, and in both modes.
    if (GfxFileInfo::Find(fileName, cached)) {
        info.alphaChannel = cached.alphaChannel;
        info.components = cached.components;
        info.width = cached.width;
        info.height = cached.height;
        info.origWidth = cached.origWidth;
        info.origHeight = cached.origHeight;
        return;
    }
    Extension ext = ExtensionOf(fileName);
    if (g_useCompressedData) {
        bool exists = Exists(fileName);
        if (ext == Extension::Png) {
            if (exists) return ReadPngHeader(info, fileName);
            // Set from the requested name, not from the substitute: a colour JPEG by itself would
            // report no alpha. They hold even when the substitute cannot be read, and then only
            // the size stays as it was.
            info.components = 4;
            info.alphaChannel = true;
            return ReadSubstituteSize(info, BaseOf(fileName) + "_pb.jpg");
        }
        if (ext == Extension::Tga) {
            if (exists) return ReadTgaHeader(info, fileName);
            info.components = 4;
            info.alphaChannel = true;
            return ReadSubstituteSize(info, BaseOf(fileName) + "_tb.jpg");
        }
        // In compressed mode each remaining extension is treated as a JPEG.
        if (exists) return ReadJpegHeader(info, fileName);
        info.alphaChannel = false;
        info.components = 3;
        return ReadSubstituteSize(info, BaseOf(fileName) + "_b.jpg");
    }
    switch (ext) {
        case Extension::Jpg: return ReadJpegHeader(info, fileName);
        case Extension::Tga: return ReadTgaHeader(info, fileName);
        case Extension::Png: return ReadPngHeader(info, fileName);
        // In plain mode these names leave the record untouched unless the cache knew them.
        case Extension::Msk:
        case Extension::Other: break;
    }
}

// Holds for the whole process and takes effect with the next Load or ReadInfo; records filled
// earlier do not change.
void ImageLoader::SetUseCompressedData(bool on) { g_useCompressedData = on; }
bool ImageLoader::UseCompressedData() { return g_useCompressedData; }

bool LoadImageFile(const std::string& fileName, ImageInfo& info) { return ImageLoader(info, fileName).Load(); }

int PowerOfTwoTextureSize(int size) {
    // 0 means that no texture size fits, and callers must test for it. Otherwise 1 gives 4, 100
    // gives 128, 4096 stays 4096 and 4097 gives 0.
    if (size < 1 || size > kMaxTextureSize) return 0;
    int result = 4;
    while (result < size) result *= 2;
    return result;
}

bool PadToPowerOfTwo(ImageInfo& info) {
    int paddedWidth = PowerOfTwoTextureSize(info.width);
    int paddedHeight = PowerOfTwoTextureSize(info.height);
    // With a negative size or count these products wrap round as unsigned numbers, which does no
    // harm because the test below refuses such a record before they are used.
    size_t rowBytes = size_t(info.width) * info.components;
    size_t bytes = rowBytes * info.height;
    if (!paddedWidth || !paddedHeight || info.components < 1 || info.components > 4 ||
        bytes > PixelBuffers::PixelsSize()) {
        Log::WriteError("Can't pad a picture of " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                        " x " + std::to_string(info.components) + " to a texture size.");
        return false;
    }
    size_t paddedRowBytes = size_t(paddedWidth) * info.components;
    size_t paddedBytes = paddedRowBytes * paddedHeight;
    // The picture is still in the pixel buffer and is copied out only afterwards, so ReservePixels
    // has to keep the bytes already there. Both pointers are fetched after the reservations for
    // the sizes now needed.
    if (!PixelBuffers::ReserveScratch(bytes) || !PixelBuffers::ReservePixels(paddedBytes)) return false;
    uint8_t* pixels = PixelBuffers::Pixels();
    uint8_t* scratch = PixelBuffers::Scratch();
    // Rows move apart when they get wider, so spreading them in place from the first row up would
    // overwrite rows not yet moved. For 100 x 50 with 4 components, row 1 goes from byte 400 to
    // byte 512.
    std::memcpy(scratch, pixels, bytes);
    // Clears the padding as well as the old rows: with four components it becomes transparent
    // black.
    std::memset(pixels, 0, paddedBytes);
    for (int row = 0; row < info.height; ++row)
        std::memcpy(pixels + row * paddedRowBytes, scratch + row * rowBytes, rowBytes);
    // The record changes only now, so after a false return it still describes the unpadded
    // picture.
    info.width = paddedWidth;
    info.height = paddedHeight;
    return true;
}
