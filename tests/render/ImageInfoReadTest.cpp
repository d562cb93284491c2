// Sizes without decoding, the size cache, and the power-of-two padding.
#include "LoaderFixture.h"
#include "PictureFiles.h"

using namespace picture_files;

// The expected components and alpha are what ReadInfo reports, not what the file stores: the Rgb
// PNG and the 24-bit TGA both report 4 with alpha, while the JPEGs report 3 or 1 without.
TEST_F(LoaderFixture, ReadInfoTakesTheSizeFromTheHeader) {
    WritePng("p.png", Pattern(5, 3), PngKind::Rgb);
    WriteJpeg("c.jpg", Pattern(6, 4, true), false);
    WriteJpeg("g.JPG", Pattern(7, 2, true), true);
    // The file is these 18 bytes and no pixels. 300 is 0x012C, so the low and the high size byte
    // both have to be read.
    std::vector<uint8_t> tga = TgaHeader(2, 300, 200, 24);  // the TGA header is taken as it stands
    WriteBytes("t.tga", tga);
    const SizeCase cases[] = {
        {"p.png", 5, 3, 4, true},
        {"c.jpg", 6, 4, 3, false},
        {"g.JPG", 7, 2, 1, false},
        {"t.tga", 300, 200, 4, true},
    };
    // The marks cover the first 256 bytes of the shared pixel buffer. Decoding even the 5 x 3 PNG
    // into it would write 60 bytes and show.
    std::vector<uint8_t> mark = MarkPixels();
    for (const SizeCase& c : cases) ExpectReadInfo(c);
    EXPECT_EQ(PixelsStart(mark.size()), mark) << "nothing is decoded";
    EXPECT_EQ(LogText(), "");
}

TEST_F(LoaderFixture, ReadInfoOfAPngEntersTheCacheWithTheRecordsOriginalSize) {
    WritePng("p.png", Pattern(5, 3), PngKind::Rgba);
    // The record's original size, 11 x 13, differs from the picture's 5 x 3, which tells the two
    // sources apart in the entry: size, components and alpha come from the file, the original size
    // from the record passed in.
    ImageInfo info = MarkedRecord();
    ImageLoader::ReadInfo(info, "p.png");
    GfxFileInfo::Entry entry;
    ASSERT_TRUE(GfxFileInfo::Find("p.png", entry));
    EXPECT_EQ(entry.width, 5);
    EXPECT_EQ(entry.height, 3);
    EXPECT_EQ(entry.components, 4);
    EXPECT_TRUE(entry.alphaChannel);
    EXPECT_EQ(entry.origWidth, 11);
    EXPECT_EQ(entry.origHeight, 13);

    // from now on the name is answered from the cache, file or no file
    std::remove("p.png");
    // A fresh record, so 5 and 13 can only come from the cache entry now that the file is gone.
    ImageInfo again;
    ImageLoader::ReadInfo(again, "p.png");
    EXPECT_EQ(again.width, 5);
    EXPECT_EQ(again.origHeight, 13);
    EXPECT_FALSE(GfxFileInfo::Find("./p.png", entry)) << "keys are the names as passed";
}

TEST_F(LoaderFixture, ReadInfoOfBrokenOrUnknownFilesChangesNothing) {
    // Each name fails in its own way: an empty file, bytes that are no JPEG, 3 of a TGA header's
    // 18 bytes, a sound PNG under a mixed-case extension, and two files that don't exist.
    WriteBytes("e.png", {});
    WriteBytes("j.jpg", {'n', 'o', 'p', 'e'});
    WriteBytes("s.tga", {0, 0, 2});
    WritePng("m.Png", Pattern(5, 3), PngKind::Rgba);
    for (const char* name : {"e.png", "j.jpg", "s.tga", "m.Png", "missing.png", "missing.tga"}) {
        SCOPED_TRACE(name);
        ImageInfo info = MarkedRecord();
        ImageLoader::ReadInfo(info, name);
        ExpectSameRecord(info, MarkedRecord());
    }
    // A cached name is answered without its file, so an entry stored by a failed read would
    // outlast a later good file.
    EXPECT_EQ(GfxFileInfo::Size(), 0u);
    std::string log = LogText();
    EXPECT_NE(log.find("Can't load texture e.png. Error while opening file."), std::string::npos) << log;
    EXPECT_NE(log.find("Can't load texture j.jpg. Error while reading data: "), std::string::npos) << log;
    EXPECT_NE(log.find("Can't load texture s.tga. Error while reading data: "), std::string::npos) << log;
}

// Zero means that no texture size fits, for anything below 1 or above 4096. Small sizes are raised
// to 4, and an exact power stays as it is: 64 gives 64, but 129 gives 256.
TEST(PowerOfTwoTextureSize, SmallestPowerFromFourUpTo4096) {
    const int cases[][2] = {{1, 4},     {2, 4},      {3, 4},      {4, 4},    {5, 8},  {64, 64},
                            {100, 128}, {129, 256},  {4095, 4096}, {4096, 4096}, {4097, 0}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) EXPECT_EQ(PowerOfTwoTextureSize(c[0]), c[1]) << c[0];
}

TEST_F(LoaderFixture, PaddingKeepsThePictureBottomLeftAndZeroesTheRest) {
    Rgba p = Pattern(3, 3);
    WritePng("p.png", p, PngKind::Rgba);
    ImageInfo info;
    ASSERT_TRUE(LoadImageFile("p.png", info));
    // The picture takes 3 x 3 x 4 = 36 bytes and the padded one 64, so this dirties all the bytes
    // that padding has to clear.
    std::memset(PixelBuffers::Pixels() + 36, 0x77, 64);  // what lay beyond the picture must not show
    ASSERT_TRUE(PadToPowerOfTwo(info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 4);
    std::vector<uint8_t> expected(4 * 4 * 4, 0);
    std::vector<uint8_t> picture = BottomUpBgra(p);
    // A row grows from 12 to 16 bytes, so row 1 moves from offset 12 to 16. Rows are bottom-up,
    // which makes the free last row the top one.
    for (int row = 0; row < 3; ++row) std::memcpy(&expected[row * 16], &picture[row * 12], 12);
    EXPECT_EQ(PixelsStart(64), expected);
}

TEST_F(LoaderFixture, PaddingALargePictureGrowsTheBuffer) {
    // Opaque, because a 24-bit TGA stores no alpha and the comparison below expects 255.
    Rgba p = Pattern(1500, 700, true);
    WriteBytes("big.tga", [&] {
        std::vector<uint8_t> f = TgaHeader(2, 1500, 700, 24);
        std::vector<uint8_t> px = TgaPixels(p, 24);
        f.insert(f.end(), px.begin(), px.end());
        return f;
    }());
    ImageInfo info;
    ASSERT_TRUE(LoadImageFile("big.tga", info));
    ASSERT_TRUE(PadToPowerOfTwo(info));
    EXPECT_EQ(info.width, 2048);
    EXPECT_EQ(info.height, 1024);
    ASSERT_GE(PixelBuffers::PixelsSize(), size_t(2048) * 1024 * 4);
    std::vector<uint8_t> picture = BottomUpBgra(p);
    const uint8_t* pixels = PixelBuffers::Pixels();
    // The first, a middle and the last picture row. Row 699 moves farthest, from 699 x 6000 to 699
    // x 8192 bytes.
    for (int row : {0, 350, 699}) {
        EXPECT_EQ(0, std::memcmp(pixels + size_t(row) * 2048 * 4, &picture[size_t(row) * 1500 * 4], 1500 * 4)) << row;
        EXPECT_EQ(pixels[size_t(row) * 2048 * 4 + 1500 * 4 + 3], 0) << "padding right of row " << row;
    }
    EXPECT_EQ(pixels[size_t(2048) * 1024 * 4 - 1], 0);
}

TEST_F(LoaderFixture, PaddingRefusesSizesBeyondTextures) {
    struct Case {
        int width, height, components;
    } cases[] = {{5000, 4, 4}, {4, 4097, 4}, {0, 4, 4}, {4, 4, 0}, {4096, 4096, 4}};
    // The last case has a size that textures allow, but it needs 67,108,864 bytes of pixels.
    // Freeing the shared buffer first keeps growth from an earlier load from satisfying it.
    PixelBuffers::Free();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.components);
        Log::Init(logPath, true);
        ImageInfo info;
        info.width = c.width;
        info.height = c.height;
        info.components = c.components;
        EXPECT_FALSE(PadToPowerOfTwo(info)) << "the buffer holds no such picture";
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_NE(LogText().find("Can't pad a picture"), std::string::npos);
    }
}
