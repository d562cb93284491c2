#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files made by the tests themselves: PNG and JPEG through the game's one writer,
// TGA byte by byte.
namespace picture_files {

// A picture as a person looks at it: rows top-down, four bytes red, green, blue, alpha.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    uint8_t* At(int x, int y) { return &bytes[(size_t(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &bytes[(size_t(y) * width + x) * 4]; }
};

// Every pixel different, so that a swapped channel, row or column shows.
Rgba Pattern(int width, int height, bool opaque = false);
// Four flat quadrants (top-left red, top-right green, bottom-left blue, bottom-right
// white), alpha 255; flat 8 x 8 blocks come through JPEG almost unchanged.
Rgba Quadrants(int size);

// What the loader must leave in the pixel buffer: rows bottom-up, blue, green, red, alpha.
std::vector<uint8_t> BottomUpBgra(const Rgba& picture);

enum class PngKind { Rgba, Rgb, Grey, GreyAlpha, Palette, PaletteTransparent, Rgba16 };
// Writes the picture in the given PNG form (grey takes the red channel; the palette
// forms need at most 256 different colours).
void WritePng(const std::string& path, const Rgba& picture, PngKind kind, bool interlaced = false,
              double gamma = 0.0);

// Colour (from red, green, blue) or grey (from red); quality 100, no chroma subsampling.
void WriteJpeg(const std::string& path, const Rgba& picture, bool grey);

// 18 header bytes.
std::vector<uint8_t> TgaHeader(int imageType, int width, int height, int bitsPerPixel, int idLength = 0,
                               int colorMapType = 0, int colorMapLength = 0, int colorMapEntrySize = 0);
// The pixels as a raw (type 2) TGA stores them: rows bottom-up (top-down for a file whose
// descriptor declares the top-left origin), blue, green, red (, alpha).
std::vector<uint8_t> TgaPixels(const Rgba& picture, int bitsPerPixel, bool topLeftOrigin = false);
// Sets bit 5 of a header's descriptor byte: the first row stored is the top one.
std::vector<uint8_t> TopLeftOrigin(std::vector<uint8_t> header);
// Stored pixels of that size as run-length packets (type 10): runs of equal pixels as one
// repeated pixel, the rest as raw packets; a packet may cross a row end.
std::vector<uint8_t> RunLengthPackets(const std::vector<uint8_t>& pixels, int bitsPerPixel);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// Rewrites the size in a PNG's header chunk (with its checksum) or a JPEG's frame header.
void PatchPngSize(const std::string& path, uint32_t width, uint32_t height);
void PatchJpegSize(const std::string& path, uint16_t width, uint16_t height);

}  // namespace picture_files
