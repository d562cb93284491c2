/*
 * Writes tiny pictures through the PNG and JPEG writers, then reads the files back as raw bytes
 * and checks header fields by position, so no decoder is involved. The refusal tests pass sizes,
 * layouts or a quality that cannot work and expect false, with checks on the message or on the
 * absence of a file. Widths and heights differ in the pictures that are read back, so a swap of
 * the two would show.
 */
#include "platform/image/PictureWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"

using namespace testing_support;
using platform::image::JpegLayout;
using platform::image::PngColour;
using platform::image::PngLayout;

namespace {

// A plain char may be signed; the conversion brings each byte back to 0 to 255, so a stored 0xFF
// compares equal to 0xFF.
std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Reads four bytes, highest first, as PNG stores its numbers: 0, 0, 1, 2 gives 258. The casts come
// before the shifts so that a high top byte cannot overflow a signed int. The caller makes sure
// that at + 3 is inside the buffer.
std::uint32_t Big32(const std::vector<std::uint8_t>& b, size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The palette holds three bytes per colour, the alpha list one byte per colour.
PngLayout Layout(PngColour colour, int depth = 8, std::vector<std::uint8_t> palette = {},
                 std::vector<std::uint8_t> alpha = {}) {
    PngLayout layout;
    layout.colour = colour;
    layout.bitDepth = depth;
    layout.palette = std::move(palette);
    layout.paletteAlpha = std::move(alpha);
    return layout;
}

}  // namespace

TEST(PictureWriter, ThePngHeaderCarriesTheSizeDepthAndColourOfTheLayout) {
    TempDir dir;
    const struct {
        PngLayout layout;
        // Channels times bytes per channel: sixteen-bit RGBA is 4 * 2 = 8. A palette pixel is a
        // single index.
        size_t bytesPerPixel;
        // The number the PNG format stores in the file, written out here so the test does not
        // depend on the values of the PngColour enum.
        int colourType;
    } cases[] = {
        {Layout(PngColour::Rgba), 4, 6},
        {Layout(PngColour::Rgba, 16), 8, 6},
        {Layout(PngColour::Rgb), 3, 2},
        {Layout(PngColour::Grey), 1, 0},
        {Layout(PngColour::GreyAlpha), 2, 4},
        {Layout(PngColour::Palette, 8, {1, 2, 3, 4, 5, 6}, {0, 255}), 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colourType);
        const std::string path = dir / "picture.png";
        // The value 1 is also a valid index into the two-colour palette of the last case.
        std::vector<std::uint8_t> pixels(c.bytesPerPixel * 5 * 3, 1);
        std::string why;
        ASSERT_TRUE(platform::image::WritePng(path, 5, 3, pixels, c.layout, &why)) << why;
        const std::vector<std::uint8_t> file = Bytes(ReadFile(path));
        // 8 signature bytes plus the 25-byte IHDR chunk (length 4, type 4, data 13, checksum 4)
        // make 33, so the fixed offsets below are in range.
        ASSERT_GT(file.size(), 33u);
        EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 4), "PNG");
        EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
        // The chunk's data starts at 8 + 4 + 4 = 16: width, height at 20, then one byte each for
        // depth and colour type.
        EXPECT_EQ(Big32(file, 16), 5u);
        EXPECT_EQ(Big32(file, 20), 3u);
        EXPECT_EQ(file[24], c.layout.bitDepth);
        EXPECT_EQ(file[25], c.colourType);
    }
}

TEST(PictureWriter, PixelsThatDoNotFitTheLayoutAreRefusedAndNoFileIsMade) {
    TempDir dir;
    // Byte counts are chosen so that the fault named is the one that counts. The sixteen-bit
    // palette gets 4 * 3 * 2 = 24 bytes, which would suit its depth, and the palette of 257 is
    // made of whole colours but has one more than an eight-bit index can reach.
    const struct {
        const char* what;
        int width, height;
        size_t bytes;
        PngLayout layout;
    } cases[] = {
        {"no width", 0, 3, 0, Layout(PngColour::Rgba)},
        {"negative height", 4, -1, 0, Layout(PngColour::Rgba)},
        {"a byte short", 4, 3, 4 * 3 * 4 - 1, Layout(PngColour::Rgba)},
        {"a byte over", 4, 3, 4 * 3 * 4 + 1, Layout(PngColour::Rgba)},
        {"eight-bit size for sixteen bits", 4, 3, 4 * 3 * 4, Layout(PngColour::Rgba, 16)},
        {"depth four", 4, 3, 4 * 3 * 4, Layout(PngColour::Rgba, 4)},
        {"sixteen-bit palette", 4, 3, 4 * 3 * 2, Layout(PngColour::Palette, 16, {1, 2, 3})},
        {"empty palette", 4, 3, 4 * 3, Layout(PngColour::Palette)},
        {"palette of a colour and a half", 4, 3, 4 * 3, Layout(PngColour::Palette, 8, {1, 2, 3, 4})},
        {"more alpha than colours", 4, 3, 4 * 3, Layout(PngColour::Palette, 8, {1, 2, 3}, {1, 2})},
        {"palette of 257", 4, 3, 4 * 3, Layout(PngColour::Palette, 8, std::vector<std::uint8_t>(257 * 3, 9))},
    };
    for (const auto& c : cases) {
        // Each case has its own file name, so a file left by one cannot be mistaken for another's.
        const std::string path = dir / (std::string(c.what) + ".png");
        std::string why;
        EXPECT_FALSE(platform::image::WritePng(path, c.width, c.height, std::vector<std::uint8_t>(c.bytes, 7),
                                               c.layout, &why))
            << c.what;
        EXPECT_NE(why.find(path), std::string::npos) << c.what << ": " << why;
        EXPECT_FALSE(FileExists(path)) << c.what;
    }
    // The four bytes do fit one RGBA pixel, so this failure comes from opening the file: the
    // writer does not create the missing folder.
    std::string why;
    EXPECT_FALSE(platform::image::WriteRgbaPng(dir / "no-such-folder/a.png", 1, 1, {1, 2, 3, 4}, &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}

TEST(PictureWriter, AJpegIsColourOrGreyAndRefusesPixelsThatDoNotFit) {
    TempDir dir;
    for (bool grey : {false, true}) {
        const std::string path = dir / (grey ? "grey.jpg" : "colour.jpg");
        JpegLayout layout;
        layout.grey = grey;
        std::string why;
        ASSERT_TRUE(platform::image::WriteJpeg(path, 9, 4, std::vector<std::uint8_t>(9 * 4 * (grey ? 1 : 3), 80),
                                               layout, &why))
            << why;
        const std::vector<std::uint8_t> file = Bytes(ReadFile(path));
        ASSERT_GT(file.size(), 4u);
        // FF D8 is the marker that starts every JPEG.
        EXPECT_EQ(file[0], 0xFF);
        EXPECT_EQ(file[1], 0xD8);
        // The frame header: height, width, then the number of components.
        size_t at = 2;
        while (at + 9 < file.size() && !(file[at] == 0xFF && file[at + 1] == 0xC0)) at += 2 + (file[at + 2] << 8 | file[at + 3]);
        // Each step of the walk skips the two marker bytes plus the segment length, which counts
        // its own two bytes: a segment of length 16 at offset 2 leads to 20. Running out of file
        // ends the loop too, and this check tells that apart from finding FF C0.
        ASSERT_LT(at + 9, file.size()) << "no baseline frame header";
        // Marker, length and a precision byte take the first five bytes of the segment, so the
        // height starts at 5 and the width at 7.
        EXPECT_EQ(file[at + 5] << 8 | file[at + 6], 4);
        EXPECT_EQ(file[at + 7] << 8 | file[at + 8], 9);
        EXPECT_EQ(file[at + 9], grey ? 1 : 3);
    }
    std::string why;
    JpegLayout layout;
    EXPECT_FALSE(platform::image::WriteJpeg(dir / "short.jpg", 9, 4, std::vector<std::uint8_t>(9 * 4 * 3 - 1), layout, &why));
    EXPECT_FALSE(FileExists(dir / "short.jpg"));
    // The pixel count is right this time, leaving the quality as the only reason to refuse.
    layout.quality = 0;
    EXPECT_FALSE(platform::image::WriteJpeg(dir / "q0.jpg", 9, 4, std::vector<std::uint8_t>(9 * 4 * 3), layout, &why));
    EXPECT_FALSE(platform::image::WriteRgbaJpeg(dir / "rgba.jpg", 2, 2, std::vector<std::uint8_t>(2 * 2 * 3), 90, &why))
        << "three bytes a pixel are not RGBA";
}
