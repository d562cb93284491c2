#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/ImageReaders.h"
#include "render/PixelBuffers.h"

namespace {

constexpr size_t kHeaderSize = 18;

struct TgaHeader {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int colorMapFirst = 0;
    int colorMapLength = 0;
    int colorMapEntrySize = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    // Bit 5 of the descriptor: the first row stored is the top one (otherwise the bottom one).
    bool topLeftOrigin = false;
};

int Word(const uint8_t* p) { return p[0] | (p[1] << 8); }

TgaHeader ParseHeader(const uint8_t* p) {
    TgaHeader h;
    h.idLength = p[0];
    h.colorMapType = p[1];
    h.imageType = p[2];
    h.colorMapFirst = Word(p + 3);
    h.colorMapLength = Word(p + 5);
    h.colorMapEntrySize = p[7];
    // p[8..11]: the origin, not used
    h.width = Word(p + 12);
    h.height = Word(p + 14);
    h.bitsPerPixel = p[16];
    h.topLeftOrigin = (p[17] & 0x20) != 0;
    return h;
}

void TgaError(const std::string& text) { Log::Error("Ошибка TGA", text); }

// Run-length packets into out (exactly out.size() bytes); a run never passes the
// picture's end. False when the data ends first.
bool DecodeRunLength(const uint8_t* src, size_t srcSize, size_t pixelSize, uint8_t* out, size_t outSize) {
    size_t in = 0, written = 0;
    while (written < outSize) {
        if (in >= srcSize) return false;
        uint8_t packet = src[in++];
        size_t count = (packet & 0x7F) + 1;
        size_t room = (outSize - written) / pixelSize;
        if (count > room) count = room;
        if (packet & 0x80) {
            if (srcSize - in < pixelSize) return false;
            for (size_t i = 0; i < count; ++i, written += pixelSize) std::memcpy(out + written, src + in, pixelSize);
            in += pixelSize;
        } else {
            size_t bytes = count * pixelSize;
            if (srcSize - in < bytes) return false;
            std::memcpy(out + written, src + in, bytes);
            in += bytes;
            written += bytes;
        }
    }
    return true;
}

}  // namespace

namespace ImageReaders {

bool LoadTga(const std::string& fileName, ImageInfo& info) {
    std::vector<unsigned char> file;
    if (!platform::ReadDataFile(fileName, file, platform::kMaxPictureFileBytes)) return false;
    if (file.size() < kHeaderSize) {
        LogReadError(fileName, "unexpected end of file");
        return false;
    }
    TgaHeader h = ParseHeader(file.data());

    int type = h.imageType;
    if (type == 0 || type > 11 || (type >= 4 && type <= 8)) {
        TgaError("Unsupported image type.");
        return false;
    }
    bool colourMapped = type == 1 || type == 9;
    if (colourMapped && (h.colorMapType != 1 || h.colorMapEntrySize != 24)) {
        TgaError("Only 24bit paletted images are supported.");
        return false;
    }
    if (h.bitsPerPixel != 24 && h.bitsPerPixel != 32) {
        TgaError("Unsupported image depth.");
        // The record still learns the picture's size; nothing was decoded.
        info.width = h.width;
        info.height = h.height;
        info.components = 4;
        return false;
    }
    if (!PictureSizeOk(fileName, h.width, h.height)) return false;
    // Colour-mapped and grey pictures that pass the checks above are not decoded: they
    // keep their size, and their pixels are left clear rather than an older picture's.
    if (type != 2 && type != 10) {
        const size_t bytes = size_t(h.width) * h.height * 4;
        if (!PixelBuffers::ReservePixels(bytes)) return false;
        std::memset(PixelBuffers::Pixels(), 0, bytes);
        info.width = h.width;
        info.height = h.height;
        info.components = 4;
        return true;
    }

    // The identification field and any colour map lie between the header and the pixels.
    size_t offset = kHeaderSize + size_t(h.idLength);
    if (h.colorMapType == 1) offset += (size_t(h.colorMapLength) * h.colorMapEntrySize + 7) / 8;
    if (offset > file.size()) {
        LogReadError(fileName, "unexpected end of file");
        return false;
    }
    const uint8_t* src = file.data() + offset;
    size_t srcSize = file.size() - offset;

    size_t pixelSize = size_t(h.bitsPerPixel) / 8;
    size_t pixelCount = size_t(h.width) * h.height;
    size_t bytes = pixelCount * pixelSize;
    if (!PixelBuffers::ReserveScratch(bytes)) return false;
    uint8_t* scratch = PixelBuffers::Scratch();
    bool ok;
    if (type == 2) {
        ok = srcSize >= bytes;
        if (ok) std::memcpy(scratch, src, bytes);
    } else {
        ok = DecodeRunLength(src, srcSize, pixelSize, scratch, bytes);
    }
    if (!ok) {
        LogReadError(fileName, "unexpected end of file");
        return false;
    }

    if (!PixelBuffers::ReservePixels(pixelCount * 4)) return false;
    uint8_t* pixels = PixelBuffers::Pixels();
    scratch = PixelBuffers::Scratch();
    // The buffer holds rows bottom-up: a file that stores its top row first is turned over.
    const size_t width = size_t(h.width), height = size_t(h.height);
    for (size_t row = 0; row < height; ++row) {
        const uint8_t* src = scratch + row * width * pixelSize;
        uint8_t* dst = pixels + (h.topLeftOrigin ? height - 1 - row : row) * width * 4;
        if (pixelSize == 4) {
            std::memcpy(dst, src, width * 4);
            continue;
        }
        // The file's blue, green, red plus an opaque alpha: every picture is four bytes a pixel.
        for (size_t x = 0; x < width; ++x, dst += 4, src += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
        }
    }
    info.width = h.width;
    info.height = h.height;
    info.components = 4;
    return true;
}

bool ReadTgaSize(const std::string& fileName, int& width, int& height) {
    FILE* fp = platform::OpenDataFile(fileName, "rb");
    if (!fp) return false;
    uint8_t header[kHeaderSize];
    bool ok = std::fread(header, 1, kHeaderSize, fp) == kHeaderSize;
    std::fclose(fp);
    if (!ok) {
        LogReadError(fileName, "unexpected end of file");
        return false;
    }
    TgaHeader h = ParseHeader(header);
    width = h.width;
    height = h.height;
    return true;
}

}  // namespace ImageReaders
