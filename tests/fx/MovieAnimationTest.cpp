// Movie animations: the frame stepper's modes and speeds, frame file names and frames cut from a sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../core/XmlText.h"
#include "PictureFiles.h"
#include "RecordingRender.h"
#include "TestFonts.h"
#include "fx/MoviePlayerAnimation.h"
#include "fx/MoviePlayerVariableSpeedAnimation.h"
#include "render/ImageInfo.h"
#include "render/RectangleTexture.h"

namespace {

// Frames the stepper never draws here: only their number counts.
const std::vector<RectangleTexture*> kThreeFrames(3, nullptr);

// Each update adds 1 x (1 + 1) x 0.5 = 1 frame, since the start speed and the present speed are
// both 1, so entry n of the list is the frame after n updates. The list holds updates + 1 entries,
// because the frame before the first update is recorded too.
std::vector<int> Shown(int mode, int updates) {
    MoviePlayerVariableSpeedAnimation stepper(&kThreeFrames, 1.0f);
    stepper.SetMode(mode);
    std::vector<int> shown{stepper.CurrentFrame()};
    for (int i = 0; i < updates; ++i) {
        stepper.Update(1.0f, 1.0f);
        shown.push_back(stepper.CurrentFrame());
    }
    return shown;
}

// Mode 0 rests on the last frame and mode 2 rests on the first after coming back. Mode 4 jumps
// from 2 to 0. Mode 6 turns at both ends without showing the end frame twice. The updates past the
// resting point check that a finished walk stays put and reports nothing.
TEST(MovieStepper, EachModeWalksTheFramesItsWay) {
    testing_support::ReportLog log;
    EXPECT_EQ(Shown(0, 5), (std::vector<int>{0, 1, 2, 2, 2, 2})) << "once, stopping on the last";
    EXPECT_EQ(Shown(2, 6), (std::vector<int>{0, 1, 2, 1, 0, 0, 0})) << "there and back once";
    EXPECT_EQ(Shown(4, 6), (std::vector<int>{0, 1, 2, 0, 1, 2, 0})) << "round and round";
    EXPECT_EQ(Shown(6, 6), (std::vector<int>{0, 1, 2, 1, 0, 1, 2})) << "there and back again";
    EXPECT_EQ(log.Total(), 0);
}

// A step is dt x (speed before + speed now) x 0.5 frames. For the first update the speed before is
// the one given to the constructor, and what does not fill a whole frame stays in the phase.
TEST(MovieStepper, TheStepTakesTheMeanOfTheLastAndThePresentSpeed) {
    MoviePlayerVariableSpeedAnimation stepper(&kThreeFrames, 10.0f);
    stepper.SetMode(4);
    // 0.1 x (10 + 10) x 0.5 = 1 frame.
    stepper.Update(0.1f, 10.0f);
    EXPECT_EQ(stepper.CurrentFrame(), 1);
    // 0.2 x (0 + 10) x 0.5 = 1: the speed of the step before still counts for half.
    stepper.Update(0.2f, 0.0f);
    EXPECT_EQ(stepper.CurrentFrame(), 2);
    // Both speeds are 0 by now, so even five seconds move nothing.
    stepper.Update(5.0f, 0.0f);
    EXPECT_EQ(stepper.CurrentFrame(), 2);
    EXPECT_FLOAT_EQ(stepper.Phase(), 0.0f);

    // A long step takes several frames at once and keeps the rest.
    MoviePlayerVariableSpeedAnimation fast(&kThreeFrames, 10.0f);
    fast.SetMode(4);
    // 0.35 x (10 + 10) x 0.5 = 3.5: three whole frames go 1, 2, 0 and the half frame stays in the
    // phase.
    fast.Update(0.35f, 10.0f);
    EXPECT_EQ(fast.CurrentFrame(), 0);
    EXPECT_NEAR(fast.Phase(), 0.5f, 1e-5f);

    // A runaway speed comes back at once, on a frame of the list.
    MoviePlayerVariableSpeedAnimation runaway(&kThreeFrames, 1.0f);
    runaway.SetMode(6);
    // The mean speed is about 5e29 frames, more than an int holds and far too many to walk one by
    // one, so only the range of the result is checked, not which frame it is.
    runaway.Update(1.0f, 1e30f);
    EXPECT_GE(runaway.CurrentFrame(), 0);
    EXPECT_LE(runaway.CurrentFrame(), 2);
    // A NaN that got into the phase would stay there, as every sum with it is NaN again.
    runaway.Update(1.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(std::isnan(runaway.Phase()));
}

TEST(MovieStepper, StopAndStartNeverRewindAndOneFrameNeverMoves) {
    testing_support::ReportLog log;
    MoviePlayerVariableSpeedAnimation stepper(&kThreeFrames, 1.0f);
    stepper.SetMode(4);
    stepper.Update(1.0f, 1.0f);
    // The update made while stopped is lost, not saved up: after the restart the stepper goes from
    // 1 to 2, not further.
    stepper.SetPlaying(false);
    stepper.Update(1.0f, 1.0f);
    EXPECT_EQ(stepper.CurrentFrame(), 1);
    stepper.SetPlaying(true);
    stepper.Update(1.0f, 1.0f);
    EXPECT_EQ(stepper.CurrentFrame(), 2);
    // A refused mode must leave the frame alone, whereas an accepted one, as mode 0 below, rewinds
    // to frame 0.
    stepper.SetMode(3);
    EXPECT_EQ(log.Count("false"), 1);
    EXPECT_EQ(stepper.CurrentFrame(), 2) << "an unknown mode changes nothing";
    stepper.SetMode(0);
    EXPECT_EQ(stepper.CurrentFrame(), 0) << "a mode starts from the first frame";

    // 10 s at speed 5 would be 50 frames, but a list of one has nowhere to go, so the phase must
    // not build up either.
    const std::vector<RectangleTexture*> one(1, nullptr);
    MoviePlayerVariableSpeedAnimation still(&one, 5.0f);
    still.SetMode(6);
    still.Update(10.0f, 5.0f);
    EXPECT_EQ(still.CurrentFrame(), 0);
    EXPECT_FLOAT_EQ(still.Phase(), 0.0f);

    // A start speed of 0 is reported by the constructor, yet the object can still be updated; a dt
    // of 0 is reported by Update.
    MoviePlayerVariableSpeedAnimation halted(&kThreeFrames, 0.0f);
    EXPECT_EQ(log.Count("startSpeed > 0.0f"), 1);
    halted.Update(0.0f, 1.0f);
    EXPECT_EQ(log.Count("dt > 0"), 1);
}

// The file number is start + t x step, filled with zeros to the digits of start + count. So 1 and
// 9 give two digits (10) though the last number is 9, and 5 and 3 give one digit (8), which does
// not shorten the later 15 and 25.
TEST(MovieFrameFiles, NumbersHaveTheDigitsOfStartPlusCount) {
    struct Case {
        int start, count, step, t;
        const char* expected;
    } cases[] = {
        {1, 12, 1, 0, "anim/fly01.png"}, {1, 12, 1, 11, "anim/fly12.png"}, {1, 9, 1, 0, "anim/fly01.png"},
        {1, 9, 1, 8, "anim/fly09.png"},  {1, 100, 1, 0, "anim/fly001.png"}, {5, 3, 10, 0, "anim/fly5.png"},
        {5, 3, 10, 1, "anim/fly15.png"}, {5, 3, 10, 2, "anim/fly25.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovieFrameFileName("anim/", "fly", "png", c.start, c.count, c.step, c.t), c.expected)
            << c.start << " " << c.count << " " << c.step << " " << c.t;
    }
}

TEST(MovieSheet, FramesAreCutLeftToRightThenRowsFromTheTop) {
    testing_support::ReportLog log;
    // 256 x 64, bottom row first; every pixel names its column and its row counted from the top.
    ImageInfo sheet;
    sheet.width = 256;
    sheet.height = 64;
    sheet.components = 4;
    std::vector<std::uint8_t> pixels(256 * 64 * 4);
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 256; ++x) {
            // The rows lie bottom first, so the green value turns the row round to count from the
            // top. 256 columns just fit the range of a byte, so no two columns share a red value.
            std::uint8_t* p = &pixels[(size_t(row) * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(63 - row);
            p[2] = 0;
            p[3] = 255;
        }
    }
    // 64 wide: four frames to a row. Frame 5 is the second of the second row from the top.
    MoviePlayerTextureCutter five(sheet, pixels.data(), 64, 32, 5);
    ASSERT_TRUE(five.IsValid());
    const std::vector<std::uint8_t>& cut = five.Pixels();
    ASSERT_EQ(cut.size(), 64u * 32 * 4);
    // The cut frame is stored bottom row first as well: its top-left pixel is in row 31 and its
    // bottom-right one in row 0. Frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1, so it covers x 64
    // to 127 and rows 32 to 63 from the top.
    const size_t topLeft = (size_t(31) * 64 + 0) * 4, bottomRight = (size_t(0) * 64 + 63) * 4;
    EXPECT_EQ(cut[topLeft], 64);
    EXPECT_EQ(cut[topLeft + 1], 32);
    EXPECT_EQ(cut[bottomRight], 127);
    EXPECT_EQ(cut[bottomRight + 1], 63);

    MoviePlayerTextureCutter first(sheet, pixels.data(), 64, 32, 0);
    EXPECT_EQ(first.Pixels()[(size_t(31) * 64) * 4 + 1], 0) << "frame 0 starts at the top-left";
    EXPECT_EQ(log.Total(), 0);

    // 256 / 64 = 4 columns and 64 / 32 = 2 rows make the numbers 0 to 7, so 8 is the first one
    // outside.
    MoviePlayerTextureCutter outside(sheet, pixels.data(), 64, 32, 8);
    EXPECT_FALSE(outside.IsValid());
    EXPECT_EQ(log.Count("CheckData(img, width, height, number)"), 1);
    EXPECT_FALSE(MoviePlayerTextureCutter::CheckData(256, 64, 300, 32, 0));
    EXPECT_FALSE(MoviePlayerTextureCutter::CheckData(256, 64, 0, 32, 0));
    // Only whole frames count: 256 / 100 gives 2 columns and 64 / 60 gives 1 row, so 0 and 1 are
    // valid and 2 is not.
    EXPECT_TRUE(MoviePlayerTextureCutter::CheckData(256, 64, 100, 60, 1)) << "two frames of 100 in 256";
    EXPECT_FALSE(MoviePlayerTextureCutter::CheckData(256, 64, 100, 60, 2));
}

// Writes a numbered sheet into a temporary game folder and makes that the working folder, so the
// elements under test can name "sheet.png" without a path.
class MovieSheetFile : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
        // A sheet of 4 x 2 frames of 16 x 8, each filled with its own number in red.
        picture_files::Rgba sheet{64, 16, std::vector<std::uint8_t>(64 * 16 * 4)};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = sheet.At(x, y);
                // Pixel (20, 9) lies in row 1, column 1, so it belongs to frame 1 x 4 + 1 = 5 and
                // gets red 50.
                p[0] = static_cast<std::uint8_t>(10 * ((y / 8) * 4 + x / 16));
                p[1] = 0;
                p[2] = 0;
                p[3] = 255;
            }
        }
        picture_files::WritePng(game / "sheet.png", sheet, picture_files::PngKind::Rgba);
    }
    void TearDown() override {
        cwd.reset();
        RecordingRender::TearDown();
    }

    // The red of the texture's first pixel (the frame's lower-left corner).
    static int RedOf(const RectangleTexture* frame) {
        platform::gpu::Texture::LockedRect locked;
        // -1 is no possible red value, so a missing frame, a missing texture or a failed lock
        // shows up as a failed comparison instead of a crash.
        if (!frame || !frame->_texture || !frame->_texture->Lock(locked)) return -1;
        // In the texture's memory red is byte 2 of a pixel, while in the picture written above it
        // is byte 0.
        const int red = static_cast<const std::uint8_t*>(locked.bits)[2];
        frame->_texture->Unlock();
        return red;
    }

    // Declared before cwd, so that it is destroyed after it.
    testing_support::TempDir game;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
};

TEST_F(MovieSheetFile, AnAnimationElementCutsFirstToLastIntoUploadedTextures) {
    XmlText xml("<Animation id=\"a\" path=\"sheet.png\" width=\"16\" height=\"8\" count=\"8\" first=\"2\" last=\"5\"/>");
    MovieAnimationPtr animation = LoadMovieAnimation(xml.Root());
    ASSERT_NE(animation, nullptr);
    // Both ends are included: 5 - 2 + 1 = 4.
    ASSERT_EQ(animation->frames.size(), 4u);
    std::vector<int> reds;
    for (const RectangleTexture* frame : animation->frames) {
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->_imageWidth, 16);
        EXPECT_EQ(frame->_imageHeight, 8);
        EXPECT_EQ(frame->_textureWidth, 16);
        EXPECT_EQ(frame->_filter, 1);
        EXPECT_EQ(frame->_addressMode, 1);
        // Once uploaded, a frame keeps no copy of its pixels in memory.
        EXPECT_EQ(frame->_image.pixels, nullptr);
        reds.push_back(RedOf(frame));
    }
    EXPECT_EQ(reds, (std::vector<int>{20, 30, 40, 50}));
    EXPECT_EQ(device->LiveTextures(), 4);
    animation.reset();
    EXPECT_EQ(device->LiveTextures(), 0) << "the last holder lets the frames go";
    EXPECT_EQ(reports->Text().find("Assertion failed"), std::string::npos);
}

// Each case names the expression of the assertion it must raise. A last of 12 passes the check
// against count = 20, but the sheet holds only 8 frames, so the cutter refuses it. 2147483640 + 5
// x 9 = 2147483685 is more than INT_MAX, 2147483647.
TEST_F(MovieSheetFile, BadElementsAreReportedAndGiveNothing) {
    struct Case {
        const char* xml;
        const char* report;
    } cases[] = {
        {"<Picture path=\"sheet.png\"/>", "false"},
        {"<Animation path=\"sheet.png\" height=\"8\" count=\"8\" first=\"0\" last=\"0\"/>",
         "root->QueryIntAttribute(\"width\", &width) == TIXML_SUCCESS"},
        {"<Animation path=\"sheet.png\" width=\"16\" height=\"8\" count=\"8\" first=\"3\" last=\"2\"/>",
         "0 <= last && last < count && first <= last"},
        {"<Animation path=\"sheet.png\" width=\"16\" height=\"8\" count=\"20\" first=\"0\" last=\"12\"/>",
         "CheckData(img, width, height, number)"},
        {"<FrameAnimation path=\"f\" prefix=\"p\" extension=\"png\" count=\"0\" start=\"1\" step=\"1\"/>",
         "numKeys >= 1"},
        {"<FrameAnimation path=\"f\" prefix=\"p\" extension=\"png\" count=\"5\" start=\"2147483640\" step=\"9\"/>",
         "startKey + numKeys * keyStep <= INT_MAX"},
    };
    for (const Case& c : cases) {
        ClearLog();
        EXPECT_EQ(LoadMovieAnimation(XmlText(c.xml).Root()), nullptr) << c.xml;
        // The report is HTML, so the expression has to be escaped before the search. The newline
        // after it keeps "false" from matching a longer expression that begins the same way.
        EXPECT_EQ(reports->Text().find("Assertion failed: " + Log::EscapeHtml(c.report) + "\n") != std::string::npos,
                  true)
            << c.xml;
    }
    // One frame of two that has no file leaves its place empty.
    picture_files::Rgba frame{4, 4, std::vector<std::uint8_t>(64, 255)};
    // 1 + 2 = 3 has one digit, so the two names are fly1.png and fly2.png, and only the first is
    // written.
    picture_files::WritePng(game / "fly1.png", frame, picture_files::PngKind::Rgba);
    MovieAnimationPtr files = LoadMovieAnimation(
        XmlText("<FrameAnimation path=\"\" prefix=\"fly\" extension=\"png\" count=\"2\" start=\"1\" step=\"1\"/>").Root());
    ASSERT_NE(files, nullptr);
    // The list keeps its full length, so the frames after a gap would keep their numbers.
    ASSERT_EQ(files->frames.size(), 2u);
    EXPECT_NE(files->frames[0], nullptr);
    EXPECT_EQ(files->frames[1], nullptr);
}

}  // namespace
