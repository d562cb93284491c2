// Damaged copies of good pictures: whatever a reader makes of them, it keeps within
// its buffers (the sanitizers watch) and either loads a whole picture or leaves
// everything as it was.
#include "LoaderFixture.h"
#include "PictureFiles.h"

using namespace picture_files;

namespace {

// A fixed sequence, so a failure can be replayed.
struct Lcg {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

}  // namespace

TEST_F(LoaderFixture, DamagedFilesNeverLeaveAHalfLoadedPicture) {
    Rgba p = Pattern(24, 18);
    WritePng("good.png", p, PngKind::Rgba);
    WriteJpeg("good.jpg", p, false);
    std::vector<uint8_t> tga = TgaHeader(10, 24, 18, 32);
    for (size_t i = 0; i < 24 * 18; i += 6) {  // runs of three and raw packets of three, in turn
        const uint8_t* px = p.At(int(i % 24), int(i / 24));
        tga.insert(tga.end(), {0x82, px[2], px[1], px[0], px[3], 0x02});
        for (int k = 0; k < 3; ++k) tga.insert(tga.end(), {px[2], px[1], px[0], px[3]});
    }
    WriteBytes("good.tga", tga);

    Lcg random{12345};
    int loaded = 0, refused = 0;
    for (const char* good : {"good.png", "good.jpg", "good.tga"}) {
        std::vector<uint8_t> original = ReadBytes(good);
        std::string name = std::string("bad") + (good + 4);
        for (int round = 0; round < 150; ++round) {
            SCOPED_TRACE(testing::Message() << good << " round " << round);
            std::vector<uint8_t> bytes = original;
            int changes = 1 + int(random.Next() % 4);
            for (int k = 0; k < changes; ++k) bytes[random.Next() % bytes.size()] = uint8_t(random.Next());
            if (round % 5 == 0) bytes.resize(random.Next() % bytes.size());
            WriteBytes(name, bytes);
            Log::Init(logPath, true);

            std::vector<uint8_t> mark = MarkPixels();
            ImageInfo info = MarkedRecord();
            if (LoadImageFile(name, info)) {
                ++loaded;
                EXPECT_EQ(info.components, 4);
                ASSERT_GE(PixelBuffers::PixelsSize(), size_t(info.width) * info.height * 4);
            } else {
                ++refused;
                // A TGA of a depth we do not read tells its size all the same; nothing else changes the record.
                if (LogText().find("Unsupported image depth.") == std::string::npos) ExpectSameRecord(info, MarkedRecord());
                EXPECT_EQ(PixelsStart(mark.size()), mark);
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0) << "some damage (in pixel data) leaves a loadable picture";
}
