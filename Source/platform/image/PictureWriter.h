#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one way pictures are written as PNG or JPEG files: screenshots, the pictures and fonts the tools
// make, and the test pictures the loaders are checked with. Each writer returns false (why filled) when
// the pixels do not fit the layout (the file is then not touched) or the file cannot be written whole (what was
// written of it is removed).
namespace platform {
namespace image {

enum class PngColour { Grey, GreyAlpha, Rgb, Rgba, Palette };

// How the pixels handed to WritePng are laid out and how the file stores them.
struct PngLayout {
    PngColour colour = PngColour::Rgba;
    int bitDepth = 8;  // 8, or 16 (two bytes a channel, high byte first) for all but Palette
    bool interlaced = false;
    double gamma = 0.0;                     // written when above 0
    std::vector<std::uint8_t> palette;      // Palette: red, green, blue of each entry (at most 256)
    std::vector<std::uint8_t> paletteAlpha; // Palette: the entries' alpha, none when empty
};

// Bytes of one row of that layout.
std::size_t PngRowBytes(int width, const PngLayout& layout);

// Rows top first, each PngRowBytes long, one after the other.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              const PngLayout& layout, std::string* why = nullptr);
// An 8-bit picture of four bytes red, green, blue, alpha a pixel, rows top first.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string* why = nullptr);

struct JpegLayout {
    bool grey = false;       // one byte a pixel; else red, green, blue
    int quality = 90;        // 1..100
    bool fullChroma = false; // no chroma subsampling (the library subsamples colour by default)
};

// Rows top first, one byte (grey) or three a pixel.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
               const JpegLayout& layout, std::string* why = nullptr);
// Four bytes red, green, blue, alpha a pixel; the alpha is dropped.
bool WriteRgbaJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                   int quality, std::string* why = nullptr);

}  // namespace image
}  // namespace platform
