/*
 * Checks sprite sheet animations: which part of the sheet a frame shows, how time moves the
 * current frame, and which descriptions are refused. Most tests use one of the two Make overloads,
 * which write a small XML element and pass it to FrameAnimation::CreateFromXml with a lookup that
 * knows the single name #sheet. Such an animation points at the fixture's own sheet, while one
 * made from a file path owns its sheet. Time is fed by hand through Update, and the first call
 * after creation or Play(true) only starts the clock.
 */
#include "render/FrameAnimation.h"

#include <vector>

#include "AnimationFixture.h"
#include "PictureFiles.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

namespace {

class FrameAnimationTest : public AnimationFixture {
protected:
    // A sheet that needs no file: 512 wide, 512 high texture.
    void SetUp() override {
        AnimationFixture::SetUp();
        // The picture is 384 high in a texture of 512, and v is measured on the texture: a frame
        // 128 high spans 128 / 512 = 0.25. Four such frames fit across, so ten frames take three
        // rows.
        sheet._imageWidth = 512;
        sheet._imageHeight = 384;
        sheet._textureWidth = 512;
        sheet._textureHeight = 512;
    }

    // Gives null when the description is refused, so callers assert the result before using it.
    // Names other than #sheet are answered with null.
    std::unique_ptr<FrameAnimation> Make(const std::string& frames, const std::string& playback) {
        std::string xml = "<animation id=\"a\" texture=\"#sheet\">" + frames + playback + "</animation>";
        return FrameAnimation::CreateFromXml(Element(xml), [this](const std::string& name) {
            return name == "#sheet" ? &sheet : nullptr;
        });
    }
    // Turns mode bits back into attributes: reverse is 1, ping-pong 2, loop 4. A bit that is not
    // set writes nothing, so this overload leans on the defaults: forward, one pass, no loop. At
    // 10 fps a frame lasts 0.1 s, the step the timing tests feed to Update.
    std::unique_ptr<FrameAnimation> Make(int first, int last, int mode) {
        std::string playback = "<playback fps=\"10\"";
        if (mode & FrameAnimation::kLoop) playback += " loop=\"true\"";
        if (mode & FrameAnimation::kReverse) playback += " forward=\"false\"";
        if (mode & FrameAnimation::kPingPong) playback += " pingpong=\"1\"";
        playback += "/>";
        return Make("<frames width=\"128\" height=\"128\" count=\"10\" first=\"" + std::to_string(first) +
                        "\" last=\"" + std::to_string(last) + "\"/>",
                    playback);
    }

    // Lent to the animations and compared by address; as a plain member it must never be freed by
    // one of them.
    RectangleTexture sheet;
};

}  // namespace

// With four frames to a row, frame n sits in column n % 4 of row n / 4, and v falls from 1 at the
// top. Frame 9 is column 1, row 2: u starts at 128 / 512 = 0.25 and the top v is 1 - 256 / 512 =
// 0.5.
TEST_F(FrameAnimationTest, FramesRunAlongTheTopRowThenRowByRowBelow) {
    auto anim = Make(0, 9, 0);
    ASSERT_TRUE(anim);
    struct Case {
        int frame;
        float uLeft, vTop;
    } cases[] = {
        {0, 0.0f, 1.0f},
        {3, 0.75f, 1.0f},
        {4, 0.0f, 0.75f},   // second row: y = 128
        {7, 0.75f, 0.75f},
        {9, 0.25f, 0.5f},   // column 1 of row 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        anim->SetFrame(c.frame);
        EXPECT_EQ(anim->Current(), c.frame);
        EXPECT_FLOAT_EQ(anim->ULeft(), c.uLeft);
        EXPECT_FLOAT_EQ(anim->URight(), c.uLeft + 0.25f);
        EXPECT_FLOAT_EQ(anim->VTop(), c.vTop);
        EXPECT_FLOAT_EQ(anim->VBottom(), c.vTop - 0.25f);
    }
}

TEST_F(FrameAnimationTest, SetFrameWrapsIntoTheRange) {
    auto anim = Make(0, 3, 0);
    ASSERT_TRUE(anim);
    // The range holds four frames, so -6 becomes -6 + 8 = 2. The plain % operator would leave -2
    // here, which is no frame.
    const int cases[][2] = {{4, 0}, {5, 1}, {-1, 3}, {-4, 0}, {-6, 2}};
    for (const auto& c : cases) {
        anim->SetFrame(c[0]);
        EXPECT_EQ(anim->Current(), c[1]) << c[0];
    }
    // Below first counts from first; what would pass last wraps into the range.
    auto ranged = Make(3, 4, 0);
    ASSERT_TRUE(ranged);
    // 1 lies below first and becomes 3 + 1 = 4; 2 becomes 3 + 2 = 5, one past last, and wraps to
    // 3. 4 is already inside and stays. -1 gives 3 - 1 = 2, one short of first, and wraps to 4.
    const int rangedCases[][2] = {{5, 3}, {0, 3}, {1, 4}, {2, 3}, {4, 4}, {-1, 4}};
    for (const auto& c : rangedCases) {
        ranged->SetFrame(c[0]);
        EXPECT_EQ(ranged->Current(), c[1]) << c[0];
    }
}

TEST_F(FrameAnimationTest, ReadsFramesAndPlaybackFromXml) {
    struct Case {
        const char* frames;
        const char* playback;
        // Of ten frames, a last of -1 or 42 becomes 9 and a first of -3 or 12 becomes 0. A missing
        // last is 0, not the end of the sheet, so the first case shows a single frame.
        int first, last, mode;
        bool playing;
        float frameTime;
    } cases[] = {
        {"<frames width='128' height='64' count='10'/>", "<playback fps='20'/>", 0, 0, 0, true, 0.05f},
        {"<frames width='128' height='64' count='10' last='-1' first='-3'/>", "<playback fps='4' play='false'/>", 0, 9,
         0, false, 0.25f},
        {"<frames width='128' height='64' count='10' last='42' first='12'/>", "<playback fps='10' loop='1'/>", 0, 9, 4,
         true, 0.1f},
        {"<frames width='128' height='64' count='10' last='6' first='2'/>",
         "<playback fps='10' forward='no' pingpong='true' play='1'/>", 2, 6, 3, true, 0.1f},
        {"<frames width='128' height='64' count='10' last='6'/>", "<playback fps='10' forward='true' loop='false'/>", 0,
         6, 0, true, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frames) + c.playback);
        auto anim = Make(c.frames, c.playback);
        ASSERT_TRUE(anim);
        EXPECT_EQ(anim->FrameWidth(), 128);
        EXPECT_EQ(anim->FrameHeight(), 64);
        EXPECT_EQ(anim->Count(), 10);
        EXPECT_EQ(anim->First(), c.first);
        EXPECT_EQ(anim->Last(), c.last);
        EXPECT_EQ(anim->Mode(), c.mode);
        EXPECT_EQ(anim->IsPlaying(), c.playing);
        EXPECT_FLOAT_EQ(anim->FrameTime(), c.frameTime);
        // A reversed animation begins at the far end: mode 3 over 2..6 starts on 6.
        EXPECT_EQ(anim->Current(), c.mode & FrameAnimation::kReverse ? c.last : c.first);
        EXPECT_EQ(anim->Texture(), &sheet);
    }
}

TEST_F(FrameAnimationTest, EveryModeStepsAsItShould) {
    struct Case {
        int first, last, mode;
        std::vector<int> frames;  // after the first update and each 0.1 s after it; -1 marks "stopped" from there
    } cases[] = {
        {0, 3, 0, {0, 1, 2, 3, -1, 0, 0}},
        {0, 3, 4, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {0, 3, 1, {3, 2, 1, 0, -1, 0}},
        {0, 3, 5, {3, 2, 1, 0, 3, 2, 1, 0, 3}},
        {0, 3, 2, {0, 1, 2, 3, 2, 1, 0, -1, 0}},
        {0, 3, 6, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {0, 3, 3, {3, 2, 1, 0, 1, 2, 3, -1, 0}},
        {0, 3, 7, {3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1}},
        {2, 5, 4, {2, 3, 4, 5, 2, 3}},
        {2, 5, 5, {5, 4, 3, 2, 5, 4}},  // looping backwards from first goes on at last
        {4, 4, 6, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " range " << c.first << ".." << c.last);
        auto anim = Make(c.first, c.last, c.mode);
        ASSERT_TRUE(anim);
        bool stopped = false;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // At 0.1 s a frame, 0.5 s would be five steps if it counted; the start frame must
            // still show.
            anim->Update(i == 0 ? 0.5f : 0.1f);  // the first update only starts the clock
            if (c.frames[i] == -1) {
                // Stays set for the rest of the row, so the entries after -1 also demand that
                // further updates do not start it again.
                stopped = true;
                EXPECT_EQ(anim->Current(), c.first) << "rests on first, step " << i;
            } else {
                EXPECT_EQ(anim->Current(), c.frames[i]) << "step " << i;
            }
            EXPECT_EQ(anim->IsPlaying(), !stopped) << "step " << i;
        }
    }
}

TEST_F(FrameAnimationTest, PlayAndSetModeRestartTheRange) {
    auto anim = Make(0, 5, FrameAnimation::kReverse | FrameAnimation::kLoop);
    ASSERT_TRUE(anim);
    // Leaves frame 5 showing; the two updates of 0.1 s then step back to 4 and 3.
    anim->Update(0.0f);
    anim->Update(0.1f);
    anim->Update(0.1f);
    EXPECT_EQ(anim->Current(), 3);

    anim->Play(true);
    EXPECT_EQ(anim->Current(), 4) << "reverse play starts on last - 1";
    // Counted as elapsed time, 0.3 s would move three frames on from 4.
    anim->Update(0.3f);  // starts the clock afresh
    EXPECT_EQ(anim->Current(), 4);

    anim->SetMode(FrameAnimation::kReverse);
    EXPECT_EQ(anim->Current(), 5) << "SetMode with reverse starts on last";
    anim->SetMode(0);
    EXPECT_EQ(anim->Current(), 0);

    anim->Play(false);
    anim->Update(0.0f);
    // Fifty frame times pass, so any step taken while held would be likely to show.
    anim->Update(5.0f);
    EXPECT_EQ(anim->Current(), 0) << "held";
    EXPECT_FALSE(anim->IsPlaying());
}

// Each case spoils one part of a description that would otherwise run. The sheet 512 wide has no
// room for even one frame of 513, and 1e30 is a readable number but still no usable rate.
TEST_F(FrameAnimationTest, AnimationsThatCannotRunAreRefused) {
    struct Case {
        const char* label;
        std::string xml;
    } cases[] = {
        {"no fps", "<a texture='#sheet'><frames width='128' height='128' count='4'/><playback/></a>"},
        {"no playback", "<a texture='#sheet'><frames width='128' height='128' count='4'/></a>"},
        {"fps 0", "<a texture='#sheet'><frames width='128' height='128' count='4'/><playback fps='0'/></a>"},
        {"fps negative", "<a texture='#sheet'><frames width='128' height='128' count='4'/><playback fps='-5'/></a>"},
        {"fps words", "<a texture='#sheet'><frames width='128' height='128' count='4'/><playback fps='fast'/></a>"},
        {"fps absurd", "<a texture='#sheet'><frames width='128' height='128' count='4'/><playback fps='1e30'/></a>"},
        {"no frames", "<a texture='#sheet'><playback fps='10'/></a>"},
        {"no width", "<a texture='#sheet'><frames height='128' count='4'/><playback fps='10'/></a>"},
        {"negative height", "<a texture='#sheet'><frames width='128' height='-1' count='4'/><playback fps='10'/></a>"},
        {"no count", "<a texture='#sheet'><frames width='128' height='128'/><playback fps='10'/></a>"},
        {"narrower sheet", "<a texture='#sheet'><frames width='513' height='128' count='4'/><playback fps='10'/></a>"},
        {"unknown texture", "<a texture='#none'><frames width='128' height='128' count='4'/><playback fps='10'/></a>"},
        {"no texture", "<a><frames width='128' height='128' count='4'/><playback fps='10'/></a>"},
        {"missing sheet file", "<a texture='none.png'><frames width='128' height='128' count='4'/><playback fps='10'/></a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Keeps a message from an earlier case from satisfying the search for "not made" below.
        ClearLog();
        auto anim = FrameAnimation::CreateFromXml(Element(c.xml), [this](const std::string& name) {
            return name == "#sheet" ? &sheet : nullptr;
        });
        EXPECT_FALSE(anim);
        EXPECT_NE(reports->Text().find("not made"), std::string::npos) << reports->Text();
    }
    // A refusal must not leave a texture behind on the device.
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(FrameAnimationTest, SheetFromAPathIsOwnedUploadedAndReleased) {
    picture_files::WritePng("sheet.png", picture_files::Pattern(200, 100), picture_files::PngKind::Rgba);
    // No lookup is passed: a texture given as a path is loaded without one. The 200 by 100 picture
    // goes into a texture of the next powers of two, 256 by 128.
    auto anim = FrameAnimation::CreateFromXml(
        Element("<a texture='sheet.png'><frames width='50' height='50' count='8' last='-1'/><playback fps='10'/></a>"), {});
    ASSERT_TRUE(anim);
    ASSERT_NE(anim->Texture(), nullptr);
    EXPECT_EQ(anim->Texture()->_imageWidth, 200);
    EXPECT_EQ(anim->Texture()->_textureWidth, 256);
    EXPECT_EQ(anim->Texture()->_textureHeight, 128);
    EXPECT_NE(anim->Texture()->_texture, nullptr) << "uploaded at once";
    // Once the texture is uploaded the pixels in memory are let go.
    EXPECT_EQ(anim->Texture()->_image.pixels, nullptr);
    EXPECT_EQ(device->LiveTextures(), 1);
    // rows hold 200 / 50 = 4 frames, though the texture is 256 wide
    anim->SetFrame(5);
    // Frame 5 is column 1 of row 1. Counting columns by the texture width would give 256 / 50 = 5
    // to a row, and u would wrongly start at 0.
    EXPECT_FLOAT_EQ(anim->ULeft(), 50.0f / 256.0f);
    EXPECT_FLOAT_EQ(anim->VTop(), 1.0f - 50.0f / 128.0f);
    anim.reset();
    EXPECT_EQ(device->LiveTextures(), 0) << "the own sheet goes with the animation";
}

TEST_F(FrameAnimationTest, DrawsTheCurrentFrameAtThePoint) {
    auto anim = Make(0, 9, 0);
    ASSERT_TRUE(anim);
    anim->SetFrame(5);
    // Drops what was recorded before, so that the single draw counted below is this one.
    device->ClearRecord();
    anim->Draw(Point(10, 20));
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& draw = device->Draws()[0];
    ASSERT_EQ(draw.VertexCount(), 4);
    // Vertices 0 and 3 are opposite corners, enough to fix the whole rectangle. Frame 5 is column
    // 1, row 1: u runs from 0.25 to 0.5 and v from 0.5 up to 0.75.
    TexturedVertex bottomLeft = draw.At<TexturedVertex>(0), topRight = draw.At<TexturedVertex>(3);
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(bottomLeft.v, 0.5f);
    EXPECT_FLOAT_EQ(topRight.u, 0.5f);
    EXPECT_FLOAT_EQ(topRight.v, 0.75f);
    EXPECT_FLOAT_EQ(topRight.x - bottomLeft.x, 128.0f);
    EXPECT_FLOAT_EQ(topRight.y - bottomLeft.y, 128.0f);
}
