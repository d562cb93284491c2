// "useComressedData": a shipped game carries JPEG substitutes in place of its PNG and TGA pictures.
#include "LoaderFixture.h"
#include "PictureFiles.h"

using namespace picture_files;

namespace {

// Turns the substitutes on before each test. The switch belongs to the loader as a whole and not
// to a single load, so a test that turns it off does not affect the next one here.
struct CompressedFixture : LoaderFixture {
    void SetUp() override {
        LoaderFixture::SetUp();
        ImageLoader::SetUseCompressedData(true);
    }
};

// Checks one pixel of the shared buffer that the last load filled. The index counts row by row
// from the bottom left, bgra needs four values, and the tolerance allows for the losses of JPEG.
void ExpectPixel(int index, std::vector<uint8_t> bgra, int tolerance = 4) {
    const uint8_t* p = PixelBuffers::Pixels() + size_t(index) * 4;
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(p[c], bgra[c], tolerance) << "pixel " << index << " channel " << c;
}

}  // namespace

TEST_F(CompressedFixture, MissingPngOrTgaLoadsFromItsJpegPair) {
    Rgba colour = Quadrants(16);
    Rgba alpha = Quadrants(16);  // red channel: 255 top-left, 0 top-right, 0 bottom-left, 255 bottom-right
    // The substitute's name is the picture's name, an underscore, the first letter of its
    // extension, then b for the colours or a for the alpha: a.png is read from a_pb.jpg and
    // a_pa.jpg.
    for (const char* prefix : {"a_p", "b_t"}) {
        WriteJpeg(std::string(prefix) + "b.jpg", colour, false);
        WriteJpeg(std::string(prefix) + "a.jpg", alpha, true);
    }
    // The capitals in b.TGA show that the case of the extension does not matter, while the
    // substitutes keep small letters.
    for (const char* name : {"a.png", "b.TGA"}) {
        SCOPED_TRACE(name);
        ImageInfo info;
        ASSERT_TRUE(LoadImageFile(name, info));
        EXPECT_EQ(info.width, 16);
        EXPECT_EQ(info.height, 16);
        EXPECT_EQ(info.components, 4);
        EXPECT_TRUE(info.alphaChannel);
        // With 16 pixels to a row, index 15 ends the bottom row, 15 * 16 = 240 begins the top row
        // and 255 ends it.
        ExpectPixel(0, {255, 0, 0, 0});           // bottom-left: blue, alpha from the grey file
        ExpectPixel(15, {255, 255, 255, 255});    // bottom-right: white
        ExpectPixel(15 * 16, {0, 0, 255, 255});   // top-left: red
        ExpectPixel(16 * 16 - 1, {0, 255, 0, 0}); // top-right: green
    }
    // Loading from a substitute is no error and leaves nothing in the log.
    EXPECT_EQ(LogText(), "");
}

TEST_F(CompressedFixture, ExistingPngAndTgaAreReadThemselves) {
    WritePng("a.png", Pattern(5, 3), PngKind::Rgba);
    // The substitutes are 16 wide and the real pictures 5, so the width alone tells which file was
    // read.
    WriteJpeg("a_pb.jpg", Quadrants(16), false);
    WriteJpeg("a_pa.jpg", Quadrants(16), true);
    WriteBytes("t.tga", [] {
        std::vector<uint8_t> f = TgaHeader(2, 5, 3, 32);
        std::vector<uint8_t> px = TgaPixels(Pattern(5, 3), 32);
        f.insert(f.end(), px.begin(), px.end());
        return f;
    }());
    for (const char* name : {"a.png", "t.tga"}) {
        SCOPED_TRACE(name);
        ImageInfo info;
        ASSERT_TRUE(LoadImageFile(name, info));
        EXPECT_EQ(info.width, 5);
        // 5 * 3 pixels of four bytes make the 60. The comparison is exact, as neither PNG nor this
        // TGA loses anything.
        EXPECT_EQ(std::vector<uint8_t>(PixelBuffers::Pixels(), PixelBuffers::Pixels() + 60), BottomUpBgra(Pattern(5, 3)));
    }
}

TEST_F(CompressedFixture, MissingJpegLoadsItsBVariantButBrandingPicturesKeepTheirNames) {
    WriteJpeg("x_b.jpg", Quadrants(16), false);
    ImageInfo info;
    // x.jpg is read from x_b.jpg; there is no alpha partner for a JPEG, so the picture stays
    // without an alpha channel.
    ASSERT_TRUE(LoadImageFile("x.jpg", info));
    EXPECT_EQ(info.width, 16);
    EXPECT_FALSE(info.alphaChannel);

    WriteJpeg("../screenbranding/splash2.jpg", Quadrants(8), false);
    // The widths 8 and 24 tell the two files apart: the branding picture must win over the variant
    // beside it.
    WriteJpeg("../screenbranding/splash2_b.jpg", Quadrants(24), false);
    // The file was written with forward slashes and is asked for with backslashes, so the loader
    // has to convert them.
    ASSERT_TRUE(LoadImageFile("..\\screenbranding\\splash2.jpg", info));
    EXPECT_EQ(info.width, 8);

    // a branding picture that is missing is not looked for under another name
    WriteJpeg("../screenbranding/splash3_b.jpg", Quadrants(24), false);
    EXPECT_FALSE(LoadImageFile("..\\screenbranding\\splash3.jpg", info));
    EXPECT_NE(LogText().find("Не найден файл: ..\\screenbranding\\splash3.jpg"), std::string::npos) << LogText();
}

TEST_F(CompressedFixture, MissingPictureWithoutSubstituteIsLogged) {
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {
        {"gone.png", "Не найден файл: gone.png"},
        {"gone.tga", "Не найден файл: gone.tga"},
        {"gone.jpg", "Не найден файл: gone_b.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Init(logPath, true);
        ExpectRefused(c.name);
        EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
    }
}

TEST_F(CompressedFixture, PairPictureLoadsOnlyWithCompressionOff) {
    WriteJpeg("mb.jpg", Quadrants(16), false);
    WriteJpeg("ma.jpg", Quadrants(16), true);
    ImageInfo info = MarkedRecord();
    // m.msk stands for the pair mb.jpg and ma.jpg. With the switch on it is refused although both
    // files exist, and the caller's record must stay as it was.
    EXPECT_FALSE(LoadImageFile("m.msk", info));
    ExpectSameRecord(info, MarkedRecord());
    // The same files load once the switch is off, so the refusal came from the setting.
    ImageLoader::SetUseCompressedData(false);
    EXPECT_TRUE(LoadImageFile("m.msk", info));
    EXPECT_EQ(info.width, 16);
    EXPECT_TRUE(info.alphaChannel);
}

TEST_F(CompressedFixture, SizeOfMissingPngComesFromTheCacheElseFromItsSubstitute) {
    // The colour file alone is enough to tell the size; four components and alpha are reported
    // without the alpha file being there.
    WriteJpeg("a_pb.jpg", Pattern(12, 10, true), false);
    ImageInfo info = MarkedRecord();
    ImageLoader::ReadInfo(info, "a.png");
    EXPECT_EQ(info.width, 12);
    EXPECT_EQ(info.height, 10);
    EXPECT_EQ(info.components, 4);
    EXPECT_TRUE(info.alphaChannel);
    EXPECT_EQ(info.origWidth, 11) << "a substitute knows no original size";

    testing_support::WriteFile("GfxFileInfo.xml",
                               "<root><File fileName=\"a.png\" width=\"100\" height=\"50\" origWidth=\"99\" "
                               "origHeight=\"49\" alphaChannel=\"true\" components=\"4\" /></root>");
    // From here the cache knows a.png as 100 by 50, which must win over the 12 by 10 substitute
    // still on disk.
    GfxFileInfo::Load();
    // Starts from a fresh record, so the values checked below can't be left from the first read.
    info = MarkedRecord();
    ImageLoader::ReadInfo(info, "a.png");
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 50);
    EXPECT_EQ(info.origWidth, 99);
    EXPECT_EQ(info.origHeight, 49);
}

TEST_F(CompressedFixture, SizesOfSubstitutes) {
    WriteJpeg("t_tb.jpg", Pattern(6, 4, true), false);
    WriteJpeg("j_b.jpg", Pattern(7, 5, true), false);
    WriteJpeg("here.jpg", Pattern(9, 3, true), true);
    // pictures that are there are read themselves, whatever substitutes lie beside them
    WritePng("real.png", Pattern(5, 3), PngKind::Rgba);
    WriteJpeg("real_pb.jpg", Pattern(8, 8, true), false);
    // A header without pixels will do, because asking for the size needs no pixel data.
    WriteBytes("real.tga", TgaHeader(2, 30, 20, 24));
    WriteJpeg("real_tb.jpg", Pattern(8, 8, true), false);
    // A missing TGA counts as four components with alpha, a missing JPEG as three without. The
    // grey here.jpg exists and reports its single component; the 24-bit TGA reports four.
    const SizeCase cases[] = {
        {"t.tga", 6, 4, 4, true},
        {"j.jpg", 7, 5, 3, false},
        {"here.jpg", 9, 3, 1, false},
        {"real.png", 5, 3, 4, true},
        {"real.tga", 30, 20, 4, true},
    };
    for (const SizeCase& c : cases) ExpectReadInfo(c);
    GfxFileInfo::Entry entry;
    EXPECT_TRUE(GfxFileInfo::Find("real.png", entry));
    EXPECT_EQ(GfxFileInfo::Size(), 1u) << "only PNG headers read from a PNG file enter the cache";
}
