// Every format to the bytes the textures expect: rows bottom-up, blue, green, red, alpha.
#include <cstdlib>
#include <functional>

#include "LoaderFixture.h"
#include "PictureFiles.h"

using namespace picture_files;

namespace {

// Writes pictures in each supported form, loads them and compares the decoded bytes with the
// picture they were made from. Opaque, Grey and WithAlphaFrom turn the source into what a format
// can keep of it, and BottomUpBgra puts that into the loader's row and channel order.
// LoadImageFile fills an ImageInfo and the shared PixelBuffers, so the pixels must be checked or
// copied before the next load. Further tests cover TGA origins and run lengths, growing buffers
// and the file names that are accepted.
Rgba Opaque(Rgba p) {
    for (size_t i = 3; i < p.bytes.size(); i += 4) p.bytes[i] = 255;
    return p;
}

// Grey forms take the red channel.
Rgba Grey(Rgba p) {
    // Alpha is left alone, so a form without alpha needs Opaque around this as well.
    for (size_t i = 0; i < p.bytes.size(); i += 4) p.bytes[i + 1] = p.bytes[i + 2] = p.bytes[i];
    return p;
}

// Takes the red byte of alphaSource as alpha. The loop is bounded by colour alone, so alphaSource
// must have at least as many pixels.
Rgba WithAlphaFrom(Rgba colour, const Rgba& alphaSource) {
    for (size_t i = 0; i < colour.bytes.size(); i += 4) colour.bytes[i + 3] = alphaSource.bytes[i];
    return colour;
}

// Quadrants in other grey levels, for the alpha file of a pair.
Rgba AlphaQuadrants(int size) {
    Rgba p = Quadrants(size);
    // The comparison is true in the top-left and bottom-right quadrants. At size 16, (3, 3) gets
    // 40 and (12, 3) gets 220. Each quadrant is then 8 x 8, one JPEG block, so its flat grey
    // survives compression almost unchanged. Only red is set, as the grey forms read nothing else.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) p.At(x, y)[0] = (x < size / 2) == (y < size / 2) ? 40 : 220;
    return p;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 3 x 2: in file order (bottom row first) four equal pixels, so the run crosses the row end.
Rgba RunPicture() {
    Rgba p{3, 2, std::vector<uint8_t>(24)};
    const uint8_t run[4] = {30, 60, 90, 120}, d[4] = {1, 2, 3, 4}, e[4] = {200, 201, 202, 203};
    // Row 1 is the bottom row and comes first in the file. Its three pixels and (0, 0) make the
    // run of four, followed by d and e.
    for (int x = 0; x < 3; ++x) std::memcpy(p.At(x, 1), run, 4);
    std::memcpy(p.At(0, 0), run, 4);
    std::memcpy(p.At(1, 0), d, 4);
    std::memcpy(p.At(2, 0), e, 4);
    return p;
}

// Packs RunPicture by hand into two packets, so the expected decoding does not depend on an
// encoder. It works for 24 and 32 bits a pixel.
std::vector<uint8_t> RunLengthTga(int bitsPerPixel) {
    Rgba p = RunPicture();
    std::vector<uint8_t> pixels = TgaPixels(p, bitsPerPixel);
    size_t n = size_t(bitsPerPixel) / 8;
    std::vector<uint8_t> out = TgaHeader(10, 3, 2, bitsPerPixel);
    // The high bit marks a run and the low seven bits hold the count less one: 0x83 is 3 + 1 = 4
    // copies.
    out.push_back(0x83);  // one pixel, four times
    out.insert(out.end(), pixels.begin(), pixels.begin() + n);
    out.push_back(0x01);  // two pixels as they stand
    // Skips the four pixels the run has covered. At 32 bits that is 16 of 24 bytes, leaving the
    // two pixels the raw packet promised.
    out.insert(out.end(), pixels.begin() + 4 * n, pixels.end());
    return out;
}

struct DecodeCase {
    const char* label;
    std::string file;
    std::function<void()> write;
    // Rows from the top, in red, green, blue, alpha order; the test converts it before comparing.
    Rgba expected;
    // Set for PNG, TGA and pairs even when the file stores no alpha; only a plain JPEG reports
    // false.
    bool alphaChannel;
    int tolerance;  // JPEG is lossy
};

std::vector<DecodeCase> Cases() {
    // Five pixels of three bytes make rows of 15 bytes, no multiple of four, so a reader that
    // assumes padded rows goes wrong here.
    Rgba pattern = Pattern(5, 3);
    // Flat areas for the JPEG cases, where fine detail would not come back within the tolerance.
    Rgba quadrants = Quadrants(16);
    std::vector<DecodeCase> cases = {
        {"png rgba", "rgba.png", [=] { WritePng("rgba.png", pattern, PngKind::Rgba); }, pattern, true, 0},
        {"png rgb", "rgb.png", [=] { WritePng("rgb.png", pattern, PngKind::Rgb); }, Opaque(pattern), true, 0},
        {"png grey", "grey.png", [=] { WritePng("grey.png", pattern, PngKind::Grey); }, Opaque(Grey(pattern)), true, 0},
        {"png grey alpha", "ga.PNG", [=] { WritePng("ga.PNG", pattern, PngKind::GreyAlpha); }, Grey(pattern), true, 0},
        {"png palette", "pal.png", [=] { WritePng("pal.png", Opaque(pattern), PngKind::Palette); }, Opaque(pattern),
         true, 0},
        {"png palette with transparency", "palt.png",
         [=] { WritePng("palt.png", pattern, PngKind::PaletteTransparent); }, pattern, true, 0},
        {"png 16 bit", "deep.png", [=] { WritePng("deep.png", pattern, PngKind::Rgba16); }, pattern, true, 0},
        {"png interlaced", "inter.png", [=] { WritePng("inter.png", Pattern(11, 9), PngKind::Rgba, true); },
         Pattern(11, 9), true, 0},
        {"png with the usual gamma", "gamma.png",
         [=] { WritePng("gamma.png", pattern, PngKind::Rgba, false, 0.45455); }, pattern, true, 0},
        {"tga raw 32", "raw32.tga",
         [=] { WriteBytes("raw32.tga", Concat(TgaHeader(2, 5, 3, 32), TgaPixels(pattern, 32))); }, pattern, true, 0},
        {"tga raw 24", "raw24.TGA",
         [=] { WriteBytes("raw24.TGA", Concat(TgaHeader(2, 5, 3, 24), TgaPixels(pattern, 24))); }, Opaque(pattern),
         true, 0},
        {"tga raw with id field and colour map", "idmap.tga",
         [=] {
             std::vector<uint8_t> extra = {'i', 'd', '!', 1, 2, 3, 4, 5, 6};  // 3 id bytes, 2 entries of 24 bits
             // If the nine extra bytes were not skipped, every pixel would be read nine bytes too
             // early.
             WriteBytes("idmap.tga", Concat(Concat(TgaHeader(2, 5, 3, 32, 3, 1, 2, 24), extra), TgaPixels(pattern, 32)));
         },
         pattern, true, 0},
        {"tga run-length 32 across a row end", "rle32.tga", [] { WriteBytes("rle32.tga", RunLengthTga(32)); },
         RunPicture(), true, 0},
        {"tga run-length 24", "rle24.tga", [] { WriteBytes("rle24.tga", RunLengthTga(24)); }, Opaque(RunPicture()),
         true, 0},
        {"jpeg colour", "colour.jpg", [=] { WriteJpeg("colour.jpg", quadrants, false); }, quadrants, false, 4},
        {"jpeg grey", "grey.JPG", [=] { WriteJpeg("grey.JPG", quadrants, true); }, Grey(quadrants), false, 4},
        {"jpeg pair", "pair.msk",
         [=] {
             // pair.msk is read as pairb.jpg for the colour and paira.jpg for the alpha.
             WriteJpeg("pairb.jpg", quadrants, false);
             WriteJpeg("paira.jpg", AlphaQuadrants(16), true);
         },
         WithAlphaFrom(quadrants, AlphaQuadrants(16)), true, 4},
    };
    return cases;
}

// Compares byte by byte but reports once, with the number of bad bytes and the first of them,
// instead of flooding the output. The buffer behind actual must hold at least expected.size()
// bytes.
void ExpectBytesNear(const std::vector<uint8_t>& expected, const uint8_t* actual, int tolerance) {
    size_t bad = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::abs(int(expected[i]) - int(actual[i])) > tolerance && bad++ == 0) first = i;
    EXPECT_EQ(bad, 0u) << "first differing byte " << first << ": expected " << int(expected[first]) << ", got "
                       << int(actual[first]);
}

}  // namespace

TEST_F(LoaderFixture, EveryFormatDecodesToBottomUpBgra) {
    for (const DecodeCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        c.write();
        // Several cases expect the same picture, so without fresh marks a load that wrote nothing
        // could pass on the pixels of the case before.
        MarkPixels();
        ImageInfo info = MarkedRecord();
        ASSERT_TRUE(LoadImageFile(c.file, info));
        EXPECT_EQ(info.width, c.expected.width);
        EXPECT_EQ(info.height, c.expected.height);
        EXPECT_EQ(info.components, 4);
        EXPECT_EQ(info.alphaChannel, c.alphaChannel);
        // The 11 comes from MarkedRecord and must survive the load.
        EXPECT_EQ(info.origWidth, 11) << "the loader never computes the original size";
        ExpectBytesNear(BottomUpBgra(c.expected), PixelBuffers::Pixels(), c.tolerance);
    }
    EXPECT_EQ(LogText(), "");
}

// Common image tools store rows from the bottom (the usual origin) or, declaring it in the
// descriptor, from the top: both stand upright, raw and run-length, with and without alpha.
TEST_F(LoaderFixture, TgaPicturesStandUprightFromEitherOrigin) {
    Rgba picture = Pattern(5, 4);
    // Equal neighbours, so that the run-length forms hold runs, some across a row end.
    for (int x = 2; x < 5; ++x) std::memcpy(picture.At(x, 0), picture.At(1, 0), 4);
    // Now (1, 0) to (2, 1) are alike: stored from the top that is one run of seven across the row
    // end, stored from the bottom it is a run of three and later one of four.
    for (int x = 0; x < 3; ++x) std::memcpy(picture.At(x, 1), picture.At(4, 0), 4);
    for (int bits : {24, 32})
        for (bool runLength : {false, true})
            for (bool topLeft : {false, true}) {
                SCOPED_TRACE(std::to_string(bits) + (runLength ? " run-length" : " raw") +
                             (topLeft ? ", top-left origin" : ", bottom-left origin"));
                std::vector<uint8_t> header = TgaHeader(runLength ? 10 : 2, 5, 4, bits);
                // This only declares the origin. TgaPixels has to get the same flag to store the
                // rows in that order, or the file would contradict itself.
                if (topLeft) header = TopLeftOrigin(header);
                std::vector<uint8_t> pixels = TgaPixels(picture, bits, topLeft);
                // Packed after the rows are in file order, since runs are formed from neighbours
                // as stored.
                if (runLength) pixels = RunLengthPackets(pixels, bits);
                WriteBytes("upright.tga", Concat(header, pixels));
                MarkPixels();
                ImageInfo info;
                ASSERT_TRUE(LoadImageFile("upright.tga", info));
                EXPECT_EQ(info.width, 5);
                EXPECT_EQ(info.height, 4);
                // The same bytes are expected for both origins; only the depth matters, as 24 bits
                // carry no alpha and read as 255.
                ExpectBytesNear(BottomUpBgra(bits == 24 ? Opaque(picture) : picture), PixelBuffers::Pixels(), 0);
            }
    EXPECT_EQ(LogText(), "");
}

TEST_F(LoaderFixture, RunLengthTgaDecodesLikeRawForm) {
    Rgba p = RunPicture();
    WriteBytes("raw.tga", Concat(TgaHeader(2, 3, 2, 32), TgaPixels(p, 32)));
    WriteBytes("rle.tga", RunLengthTga(32));
    ImageInfo raw, rle;
    ASSERT_TRUE(LoadImageFile("raw.tga", raw));
    // A copy, because the second load decodes into the same buffer.
    std::vector<uint8_t> rawBytes = PixelsStart(24);
    ASSERT_TRUE(LoadImageFile("rle.tga", rle));
    EXPECT_EQ(PixelsStart(24), rawBytes);
}

TEST_F(LoaderFixture, RunLengthRunStopsAtThePicturesEnd) {
    // 2 x 2, one packet asking for 128 copies: the four pixels are written and no more.
    std::vector<uint8_t> file = TgaHeader(10, 2, 2, 32);
    // 0xFF asks for 127 + 1 = 128 pixels, 512 bytes, where the picture has room for 16.
    file.insert(file.end(), {0xFF, 9, 8, 7, 6});
    WriteBytes("long.tga", file);
    std::vector<uint8_t> scratchMark(64, 0x5C);
    // The scratch buffer is marked too, so an overrun is seen in whichever of the two buffers it
    // happens.
    std::memcpy(PixelBuffers::Scratch(), scratchMark.data(), scratchMark.size());
    std::vector<uint8_t> mark = MarkPixels();
    ImageInfo info;
    ASSERT_TRUE(LoadImageFile("long.tga", info));
    std::vector<uint8_t> pixels = PixelsStart(32);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 4 * i, pixels.begin() + 4 * i + 4),
                                          (std::vector<uint8_t>{9, 8, 7, 6}));
    // Bytes 16 to 31 lie just behind the picture and must still hold the mark.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 16, pixels.end()), std::vector<uint8_t>(mark.begin() + 16, mark.begin() + 32));
    EXPECT_EQ(std::vector<uint8_t>(PixelBuffers::Scratch() + 16, PixelBuffers::Scratch() + 64),
              std::vector<uint8_t>(48, 0x5C))
        << "the run wrote past the picture";
}

// Pictures above the old fixed 4 MiB buffers load whole.
TEST_F(LoaderFixture, PicturesLargerThanTheInitialBuffersLoadWhole) {
    // 1100 x 1000 x 4 is 4,400,000 bytes, just above 4 MiB (4,194,304). As a 24-bit TGA the pixels
    // take only 3,300,000, so the buffer has to grow by the decoded size and not by the file's.
    Rgba big = Pattern(1100, 1000);
    struct Big {
        const char* file;
        std::function<void()> write;
        Rgba expected;
        int tolerance;
    } cases[] = {
        {"big.png", [&] { WritePng("big.png", big, PngKind::Rgba); }, big, 0},
        {"big.tga", [&] { WriteBytes("big.tga", Concat(TgaHeader(2, 1100, 1000, 24), TgaPixels(big, 24))); },
         Opaque(big), 0},
        {"big.jpg", [&] { WriteJpeg("big.jpg", Quadrants(1104), false); }, Quadrants(1104), 4},
    };
    for (const Big& c : cases) {
        SCOPED_TRACE(c.file);
        c.write();
        // Back to the initial size for each case; a buffer already grown by the previous picture
        // would hide a reader that fails to enlarge it.
        PixelBuffers::Free();
        PixelBuffers::Allocate();
        ASSERT_EQ(PixelBuffers::PixelsSize(), PixelBuffers::kInitialSize);
        ImageInfo info;
        ASSERT_TRUE(LoadImageFile(c.file, info));
        size_t bytes = size_t(c.expected.width) * c.expected.height * 4;
        ASSERT_GT(bytes, PixelBuffers::kInitialSize);
        // Must stop the test on failure, as the comparison below reads that many bytes.
        ASSERT_GE(PixelBuffers::PixelsSize(), bytes);
        ExpectBytesNear(BottomUpBgra(c.expected), PixelBuffers::Pixels(), c.tolerance);
    }
}

TEST_F(LoaderFixture, OtherExtensionsAndMixedCaseLoadNothing) {
    WritePng("a.png", Pattern(4, 4), PngKind::Rgba);
    WritePng("a.Png", Pattern(4, 4), PngKind::Rgba);
    WritePng("a.bmp", Pattern(4, 4), PngKind::Rgba);
    // The first two files hold a valid PNG, so only their names can be the reason for the refusal.
    // Extensions count in all lower or all upper case, as ga.PNG above shows, but not mixed. The
    // last two names have no extension at all.
    for (const char* name : {"a.Png", "a.bmp", "png", ""}) {
        SCOPED_TRACE(name);
        ExpectRefused(name);
    }
    EXPECT_EQ(LogText(), "");
}

TEST_F(LoaderFixture, BackslashNamesReachSubfolders) {
    ::mkdir("textures", 0700);
    WritePng("textures/a.png", Pattern(4, 2), PngKind::Rgba);
    ImageInfo info;
    // The file was written with a forward slash, so the loader has to translate the backslash to
    // find it.
    ASSERT_TRUE(LoadImageFile("textures\\a.png", info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 2);
}
