/*
 * Builds picture files for the loader tests, and the bytes a correct load must produce, from one
 * in-memory picture. Pattern or Quadrants makes the picture; WritePng and WriteJpeg repack its
 * pixels for the platform writer, while a TGA is joined by the caller from a header and pixels or
 * packets and saved with WriteBytes. BottomUpBgra turns the same picture into the loader's layout
 * for comparison. The two patch functions rewrite a file that already exists, so they come after
 * the write. A file that can't be opened or written by the platform writer throws, which ends the
 * test at once.
 */
#include "PictureFiles.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/image/PictureWriter.h"

namespace picture_files {

Rgba Pattern(int width, int height, bool opaque) {
    Rgba p{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.At(x, y);
            // Pixel (1, 2) becomes 30, 75, 171 with alpha 107. The casts wrap at 256, so in large
            // pictures columns or rows 256 apart are equal.
            px[0] = uint8_t(10 + x * 20);
            px[1] = uint8_t(15 + y * 30);
            px[2] = uint8_t(200 - x * 7 - y * 11);
            px[3] = opaque ? 255 : uint8_t(60 + x * 13 + y * 17);
        }
    return p;
}

Rgba Quadrants(int size) {
    Rgba p{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The index adds 2 for the lower half and 1 for the right half. With an odd size the division
    // rounds down: size 5 gives 2 columns to the left and 3 to the right.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) std::memcpy(p.At(x, y), colours[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)], 4);
    return p;
}

std::vector<uint8_t> BottomUpBgra(const Rgba& picture) {
    std::vector<uint8_t> out;
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = picture.At(x, y);
            // Red and blue change places; green and alpha keep theirs.
            out.insert(out.end(), {px[2], px[1], px[0], px[3]});
        }
    return out;
}

void WritePng(const std::string& path, const Rgba& picture, PngKind kind, bool interlaced, double gamma) {
    using platform::image::PngColour;
    platform::image::PngLayout layout;
    layout.interlaced = interlaced;
    layout.gamma = gamma;
    switch (kind) {
        // The layout's defaults must mean four 8-bit channels, since the data for this kind is
        // built that way.
        case PngKind::Rgba: break;
        case PngKind::Rgba16: layout.bitDepth = 16; break;
        case PngKind::Rgb: layout.colour = PngColour::Rgb; break;
        case PngKind::Grey: layout.colour = PngColour::Grey; break;
        case PngKind::GreyAlpha: layout.colour = PngColour::GreyAlpha; break;
        case PngKind::Palette:
        case PngKind::PaletteTransparent: layout.colour = PngColour::Palette; break;
    }
    // Maps a packed colour to its palette index, given in order of first appearance.
    std::map<uint32_t, int> index;
    std::vector<uint8_t> data;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = picture.At(x, y);
            switch (kind) {
                case PngKind::Rgba: data.insert(data.end(), px, px + 4); break;
                // PNG stores 16-bit samples high byte first, so 0x12 is written as 0x12 0xED.
                case PngKind::Rgba16:
                    // the low byte differs from the high one, so stripping must keep the high byte
                    for (int c = 0; c < 4; ++c) data.insert(data.end(), {px[c], uint8_t(~px[c])});
                    break;
                case PngKind::Rgb: data.insert(data.end(), px, px + 3); break;
                case PngKind::Grey: data.push_back(px[0]); break;
                case PngKind::GreyAlpha: data.insert(data.end(), {px[0], px[3]}); break;
                case PngKind::Palette:
                case PngKind::PaletteTransparent: {
                    // Alpha is part of the key, so one colour with two alphas takes two palette
                    // entries. The cast comes before the shift because an alpha of 128 or more
                    // would reach the sign bit of an int.
                    uint32_t key = px[0] | px[1] << 8 | px[2] << 16 | uint32_t(px[3]) << 24;
                    auto it = index.find(key);
                    if (it == index.end()) {
                        // The index is taken before the entry is appended: with 6 palette bytes
                        // present, the new colour is number 2.
                        it = index.emplace(key, int(layout.palette.size() / 3)).first;
                        layout.palette.insert(layout.palette.end(), px, px + 3);
                        // Grows in step with the palette, so that alpha i belongs to colour i.
                        if (kind == PngKind::PaletteTransparent) layout.paletteAlpha.push_back(px[3]);
                    }
                    // Indices are one byte; a 257th colour would wrap to entry 0.
                    data.push_back(uint8_t(it->second));
                    break;
                }
            }
        }
    std::string why;
    if (!platform::image::WritePng(path, picture.width, picture.height, data, layout, &why))
        throw std::runtime_error(why);
}

void WriteJpeg(const std::string& path, const Rgba& picture, bool grey) {
    std::vector<uint8_t> data;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = picture.At(x, y);
            data.insert(data.end(), px, px + (grey ? 1 : 3));
        }
    platform::image::JpegLayout layout;
    layout.grey = grey;
    layout.quality = 100;
    layout.fullChroma = true;
    std::string why;
    if (!platform::image::WriteJpeg(path, picture.width, picture.height, data, layout, &why))
        throw std::runtime_error(why);
}

std::vector<uint8_t> TgaHeader(int imageType, int width, int height, int bitsPerPixel, int idLength,
                               int colorMapType, int colorMapLength, int colorMapEntrySize) {
    // Sizes are little-endian, 300 being 0x2C 0x01, and must fit 16 bits. The last byte, the
    // descriptor, declares 8 alpha bits for 32-bit pixels and leaves the origin at the bottom
    // left, as TgaPixels stores rows by default.
    return {uint8_t(idLength),
            uint8_t(colorMapType),
            uint8_t(imageType),
            0,
            0,
            uint8_t(colorMapLength & 0xFF),
            uint8_t(colorMapLength >> 8),
            uint8_t(colorMapEntrySize),
            0,
            0,
            0,
            0,
            uint8_t(width & 0xFF),
            uint8_t(width >> 8),
            uint8_t(height & 0xFF),
            uint8_t(height >> 8),
            uint8_t(bitsPerPixel),
            uint8_t(bitsPerPixel == 32 ? 8 : 0)};
}

std::vector<uint8_t> TgaPixels(const Rgba& picture, int bitsPerPixel, bool topLeftOrigin) {
    std::vector<uint8_t> out;
    for (int row = 0; row < picture.height; ++row) {
        // The row order must agree with the header: pass the header through TopLeftOrigin when
        // topLeftOrigin is set, or the picture is declared upside down.
        const int y = topLeftOrigin ? row : picture.height - 1 - row;
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = picture.At(x, y);
            out.insert(out.end(), {px[2], px[1], px[0]});
            if (bitsPerPixel == 32) out.push_back(px[3]);
        }
    }
    return out;
}

std::vector<uint8_t> TopLeftOrigin(std::vector<uint8_t> header) {
    // Needs the whole 18-byte header. The OR keeps the alpha bits, so 0x08 becomes 0x28.
    header[17] |= 0x20;
    return header;
}

std::vector<uint8_t> RunLengthPackets(const std::vector<uint8_t>& pixels, int bitsPerPixel) {
    const size_t n = size_t(bitsPerPixel) / 8, count = pixels.size() / n;
    auto same = [&](size_t a, size_t b) { return std::memcmp(&pixels[a * n], &pixels[b * n], n) == 0; };
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count;) {
        size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        if (run >= 2) {
            // The top bit marks a repeat packet and the low seven bits hold the length less one,
            // so 128 pixels is the longest run, 0xFF.
            out.push_back(uint8_t(0x80 | (run - 1)));
            out.insert(out.end(), pixels.begin() + i * n, pixels.begin() + (i + 1) * n);
        } else {
            // A raw packet stops before a pixel that equals its successor, leaving that pair to a
            // repeat packet. A A A B C C becomes 0x82 A, 0x00 B, 0x81 C.
            size_t raw = 1;
            while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
            out.push_back(uint8_t(raw - 1));
            out.insert(out.end(), pixels.begin() + i * n, pixels.begin() + (i + raw) * n);
            run = raw;
        }
        i += run;
    }
    return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) throw std::runtime_error("can't write " + path);
    // An empty vector still makes an empty file, since fopen has already created it.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) throw std::runtime_error("can't read " + path);
    // An int, because a char could not tell the byte 0xFF from EOF.
    int c;
    while ((c = std::fgetc(fp)) != EOF) out.push_back(uint8_t(c));
    std::fclose(fp);
    return out;
}

namespace {
// Big-endian, as PNG stores its numbers: 300 becomes 00 00 01 2C.
void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
// The PNG chunk checksum (CRC-32, reflected, polynomial 0xEDB88320).
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
}  // namespace

void PatchPngSize(const std::string& path, uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    // signature (8), length (4), "IHDR" (4), then width and height; the checksum follows the 13 data bytes
    Put32(&bytes[16], width);
    Put32(&bytes[20], height);
    // Must follow both size writes. The checksum covers the chunk type and its data, 4 + 13 = 17
    // bytes from offset 12, and is stored right behind them at 29.
    Put32(&bytes[29], Crc32(&bytes[12], 17));
    WriteBytes(path, bytes);
}

void PatchJpegSize(const std::string& path, uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Starts behind the two-byte start marker and takes the first frame marker found, 0xC0 or
    // 0xC1; a progressive file, 0xC2, ends in the exception. Adding 9 to i instead of subtracting
    // it from the size avoids unsigned wrap-around on tiny files.
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC1)) {
            // Marker (2), length (2) and precision (1) come first, then height before width, both
            // big-endian.
            bytes[i + 5] = uint8_t(height >> 8);
            bytes[i + 6] = uint8_t(height);
            bytes[i + 7] = uint8_t(width >> 8);
            bytes[i + 8] = uint8_t(width);
            WriteBytes(path, bytes);
            return;
        }
    }
    throw std::runtime_error("no frame header in " + path);
}

}  // namespace picture_files
