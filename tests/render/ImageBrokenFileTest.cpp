// Broken pictures for every reader: refused with a log entry, the record and the
// pixel buffer left as they were (and, under the sanitizers, no bad access).
#include <functional>

#include "LoaderFixture.h"
#include "PictureFiles.h"

using namespace picture_files;

namespace {

// Hands the image loader damaged, unsupported and missing files and checks the refusal, the log
// text and what is left in the record and the pixel buffer. Cases() only describes the broken
// files: the test runs an entry's write function just before loading the file it names. File names
// are relative, so writers and loader must share one working directory. Log::Init comes before
// each load, and the log is read straight after it. The TGA tests also pin two exceptions: a
// header whose depth is refused still fills the record, and some undecoded kinds load as a clear
// picture.
std::vector<uint8_t> Junk() {
    // The words carry no PNG or JPEG signature, and a TGA has none to check. There the third byte,
    // 'i' (105), lands where the header keeps its image type, so that reader complains of the type
    // and not of missing data.
    std::string text = "this is not a picture at all, only words typed by a person!";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Keeps the first half, rounded down, of a file that must already be written. The signature and
// the first headers survive, so a reader gets past opening the file and fails in its data.
void Truncate(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes.resize(bytes.size() / 2);
    WriteBytes(path, bytes);
}

// One broken file. For a pair, file is the .msk name, which is never written itself: the loader
// derives two JPEG names from it.
struct BrokenCase {
    const char* label;
    std::string file;
    std::function<void()> write;
    // Plain text, escaped by the test before the search. Where it stops at "reading data: ", the
    // detail that follows is left open.
    std::string logged;  // a piece of the expected log entry
};

std::vector<BrokenCase> Cases() {
    // The writers capture this by value, because they run after Cases() has returned and a
    // reference would dangle.
    Rgba p = Pattern(40, 30);
    return {
        // PNG
        {"png empty", "e.png", [] { WriteBytes("e.png", {}); }, "Can't load texture e.png. Error while opening file."},
        {"png junk", "j.png", [] { WriteBytes("j.png", Junk()); }, "Can't load texture j.png. Error while opening file."},
        {"png truncated", "t.png",
         [=] {
             WritePng("t.png", p, PngKind::Rgba);
             Truncate("t.png");
         },
         "Can't load texture t.png. Error while reading data: "},
        {"png signature only", "s.png",
         [] { WriteBytes("s.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); },
         "Can't load texture s.png. Error while reading data: "},
        {"png size out of range", "o.png",
         [=] {
             WritePng("o.png", p, PngKind::Rgba);
             // Only the stored size is changed, so the rest is still a real PNG. At four bytes a
             // pixel it would ask for 1,600,000,000 bytes.
             PatchPngSize("o.png", 20000, 20000);
         },
         "Can't load texture o.png. Picture size out of range: 20000 x 20000."},
        // JPEG
        {"jpeg empty", "e.jpg", [] { WriteBytes("e.jpg", {}); }, "Can't load texture e.jpg. Error while reading data: "},
        {"jpeg junk", "j.jpg", [] { WriteBytes("j.jpg", Junk()); }, "Can't load texture j.jpg. Error while reading data: "},
        {"jpeg truncated", "t.jpg",
         [=] {
             WriteJpeg("t.jpg", p, false);
             Truncate("t.jpg");
         },
         "Can't load texture t.jpg. Error while reading data: "},
        {"jpeg size out of range", "o.jpg",
         [=] {
             WriteJpeg("o.jpg", p, false);
             // 60000 still fits the 16-bit size fields of a JPEG, but 60000 x 60000 x 4 is
             // 14,400,000,000 bytes, more than 32 bits can count.
             PatchJpegSize("o.jpg", 60000, 60000);
         },
         "Can't load texture o.jpg. Picture size out of range: 60000 x 60000."},
        // TGA
        {"tga empty", "e.tga", [] { WriteBytes("e.tga", {}); }, "Can't load texture e.tga. Error while reading data: "},
        {"tga junk", "j.tga", [] { WriteBytes("j.tga", Junk()); }, "Unsupported image type."},
        {"tga short header", "h.tga", [] { WriteBytes("h.tga", {0, 0, 2, 0, 0}); },
         "Can't load texture h.tga. Error while reading data: "},
        {"tga raw truncated", "t.tga",
         [=] {
             std::vector<uint8_t> file = TgaHeader(2, 40, 30, 32);
             std::vector<uint8_t> pixels = TgaPixels(p, 32);
             // One byte short: 40 x 30 x 4 is 4800 bytes and 4799 are written, so a reader that is
             // off by one at the end is caught.
             file.insert(file.end(), pixels.begin(), pixels.end() - 1);
             WriteBytes("t.tga", file);
         },
         "Can't load texture t.tga. Error while reading data: "},
        {"tga run-length truncated in a run", "r.tga",
         [] {
             std::vector<uint8_t> file = TgaHeader(10, 4, 4, 32);
             // 0x81 announces a run of two pixels (the low seven bits plus one), whose value needs
             // four bytes, but only two follow.
             file.insert(file.end(), {0x81, 1, 2});
             WriteBytes("r.tga", file);
         },
         "Can't load texture r.tga. Error while reading data: "},
        {"tga run-length ends before the picture", "q.tga",
         [] {
             std::vector<uint8_t> file = TgaHeader(10, 4, 4, 24);
             // A complete packet this time: 0x82 repeats a three-byte pixel three times. The file
             // then ends with 13 of the 16 pixels still owed.
             file.insert(file.end(), {0x82, 1, 2, 3});
             WriteBytes("q.tga", file);
         },
         "Can't load texture q.tga. Error while reading data: "},
        {"tga id field past the end", "i.tga", [] { WriteBytes("i.tga", TgaHeader(2, 1, 1, 32, 200)); },
         "Can't load texture i.tga. Error while reading data: "},
        {"tga size out of range", "o.tga",
         [] {
             std::vector<uint8_t> file = TgaHeader(2, 65535, 65535, 32);
             // The 64 filler bytes are far too few for the picture, yet the expected entry speaks
             // of the size: the header has to be judged before any pixels are read.
             file.resize(file.size() + 64, 7);
             WriteBytes("o.tga", file);
         },
         "Can't load texture o.tga. Picture size out of range: 65535 x 65535."},
        {"tga zero width", "z.tga", [] { WriteBytes("z.tga", TgaHeader(2, 0, 5, 32)); },
         "Can't load texture z.tga. Picture size out of range: 0 x 5."},
        // JPEG pairs
        {"pair with empty colour", "e.msk",
         [=] {
             // e.msk stands for eb.jpg, the colour, and ea.jpg, the alpha. The alpha file is
             // sound, so the entry must name the colour file.
             WriteBytes("eb.jpg", {});
             WriteJpeg("ea.jpg", p, true);
         },
         "Can't load texture eb.jpg. Error while reading data: "},
        {"pair with junk alpha", "j.msk",
         [=] {
             WriteJpeg("jb.jpg", p, false);
             WriteBytes("ja.jpg", Junk());
         },
         "Can't load texture ja.jpg. Error while reading data: "},
        {"pair with truncated alpha", "t.msk",
         [=] {
             WriteJpeg("tb.jpg", p, false);
             WriteJpeg("ta.jpg", p, true);
             Truncate("ta.jpg");
         },
         "Can't load texture ta.jpg. Error while reading data: "},
        {"pair of different sizes", "d.msk",
         [=] {
             WriteJpeg("db.jpg", p, false);
             // One row taller than the colour picture. Both files decode by themselves, so only a
             // comparison of the two sizes can refuse the pair.
             WriteJpeg("da.jpg", Pattern(40, 31), true);
         },
         "Can't load texture da.jpg. Error while reading data: the alpha picture's size differs from db.jpg."},
        {"pair without its alpha file", "m.msk", [=] { WriteJpeg("mb.jpg", p, false); }, "Не найден файл: ma.jpg"},
        {"pair with colour out of range", "o.msk",
         [=] {
             WriteJpeg("ob.jpg", p, false);
             PatchJpegSize("ob.jpg", 30000, 30000);
             WriteJpeg("oa.jpg", p, true);
         },
         "Can't load texture ob.jpg. Picture size out of range: 30000 x 30000."},
    };
}

}  // namespace

TEST_F(LoaderFixture, BrokenFilesAreRefusedAndLogged) {
    for (const BrokenCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        Log::Init(logPath, true);
        c.write();
        ExpectRefused(c.file);
        // The log is HTML, so the expected piece goes through the same escaping; otherwise a
        // character that gets escaped would never match.
        EXPECT_NE(LogText().find(Log::EscapeHtml(c.logged)), std::string::npos) << LogText();
    }
}

// The headers show the order of the checks: type, then colour map, then depth. An 8-bit paletted
// file without a map is told of its map, and only one with a 24-bit map gets as far as the depth
// message.
TEST_F(LoaderFixture, TgaKindsWeDoNotReadAreNamed) {
    struct TgaCase {
        const char* label;
        std::vector<uint8_t> header;
        const char* message;
    } cases[] = {
        {"no image", TgaHeader(0, 4, 4, 32), "Unsupported image type."},
        {"type 4", TgaHeader(4, 4, 4, 32), "Unsupported image type."},
        {"type 8", TgaHeader(8, 4, 4, 32), "Unsupported image type."},
        {"type 12", TgaHeader(12, 4, 4, 32), "Unsupported image type."},
        {"paletted without a map", TgaHeader(1, 4, 4, 8, 0, 0, 0, 0), "Only 24bit paletted images are supported."},
        {"paletted with a 16-bit map", TgaHeader(9, 4, 4, 8, 0, 1, 4, 16), "Only 24bit paletted images are supported."},
        {"paletted with 8 bits", TgaHeader(1, 4, 6, 8, 0, 1, 4, 24), "Unsupported image depth."},
        {"16 bits", TgaHeader(2, 4, 6, 16), "Unsupported image depth."},
        {"grey", TgaHeader(3, 4, 6, 8), "Unsupported image depth."},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.label);
        Log::Init(logPath, true);
        std::vector<uint8_t> file = c.header;
        // Enough bytes for any of these small pictures and their maps, so a refusal can't come
        // from a file that ends early.
        file.resize(file.size() + 256, 3);
        WriteBytes("kind.tga", file);
        // The depth is refused after the size has been stored, so ExpectRefused, which wants the
        // record unchanged, does not fit these cases. Their 4 x 6 size would also show width and
        // height swapped.
        const bool depth = std::string(c.message) == "Unsupported image depth.";
        if (depth) {
            // Nothing is decoded, but the record learns the header's size and four components.
            std::vector<uint8_t> mark = MarkPixels();
            ImageInfo info = MarkedRecord();
            EXPECT_FALSE(LoadImageFile("kind.tga", info));
            EXPECT_EQ(info.width, 4);
            EXPECT_EQ(info.height, 6);
            EXPECT_EQ(info.components, 4);
            EXPECT_EQ(PixelsStart(mark.size()), mark);
        } else {
            ExpectRefused("kind.tga");
        }
        std::string log = LogText();
        // The search runs across the markup between title and message, which ties both to one
        // entry. A change to the log's layout has to be followed here.
        EXPECT_NE(log.find("Ошибка TGA : </B></Font><Font Size = 1 Color = Black Face = Verdana>" +
                           std::string(c.message)),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Error: Ошибка TGA:" + std::string(c.message)), std::string::npos)
            << "a TGA error is also an assertion report";
    }
}

// Grey and colour-mapped files of a colour depth pass every check: they load with their size and
// four components, their pixels (which are not decoded) clear rather than an older picture's.
TEST_F(LoaderFixture, GreyAndColourMappedTgaOfAColourDepthKeepTheirSize) {
    struct Case {
        const char* label;
        std::vector<uint8_t> file;
    } cases[] = {
        {"grey raw", TgaHeader(3, 5, 3, 24)},
        {"grey run-length", TgaHeader(11, 5, 3, 32)},
        {"colour-mapped raw", TgaHeader(1, 5, 3, 24, 0, 1, 2, 24)},
        {"colour-mapped run-length", TgaHeader(9, 5, 3, 32, 0, 1, 2, 24)},
    };
    // Not const, because the padding is added to the case's own bytes.
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        Log::Init(logPath, true);
        // The filler is not zero, so if any of it were decoded into the picture the comparison
        // with zeros below would fail.
        c.file.resize(c.file.size() + 64, 9);
        WriteBytes("grey.tga", c.file);
        // Plays the older picture, whose bytes must not show through after the load.
        MarkPixels();
        ImageInfo info = MarkedRecord();
        ASSERT_TRUE(LoadImageFile("grey.tga", info));
        EXPECT_EQ(info.width, 5);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.components, 4);
        EXPECT_TRUE(info.alphaChannel);
        // 5 x 3 pixels at four bytes are 60 zeros, for the 24-bit files too. Alpha is zero as
        // well, although alphaChannel is set.
        EXPECT_EQ(PixelsStart(5 * 3 * 4), std::vector<uint8_t>(5 * 3 * 4, 0));
        EXPECT_EQ(LogText().find("Ошибка TGA"), std::string::npos) << LogText();
    }
}

// A missing PNG or TGA is refused silently, while a missing JPEG is reported. For a pair the
// colour file is looked for first, so none.msk is reported as noneb.jpg.
TEST_F(LoaderFixture, MissingFiles) {
    struct MissingCase {
        const char* file;
        const char* logged;  // nullptr: nothing is logged
    } cases[] = {
        {"none.png", nullptr},
        {"none.tga", nullptr},
        {"none.jpg", "Не найден файл: none.jpg"},
        {"none.msk", "Не найден файл: noneb.jpg"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.file);
        Log::Init(logPath, true);
        ExpectRefused(c.file);
        if (c.logged)
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
        else
            EXPECT_EQ(LogText(), "");
    }
}
