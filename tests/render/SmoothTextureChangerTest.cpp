/*
 * Exercises a changer that fades from one picture to the next: its current picture, its queue and
 * the share the current picture still holds, then the quads it draws. The state tests use bare
 * addresses as pictures, while the drawing tests use two textures created on a recording device.
 * Time moves only through Update, and at the default speed of 7 one change lasts 1/7 s. Expected
 * complaints are found by counting the text of the failed assertion in a ReportLog.
 */
#include "render/SmoothTextureChanger.h"

#include <gtest/gtest.h>

#include "../render/RecordingRender.h"
#include "ReportLog.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

namespace {

// The changer only keeps texture pointers; distinct addresses stand for distinct pictures.
RectangleTexture* Tex(int i) {
    // Static storage keeps each address the same between calls, so pointers compare equal across a
    // test. The index must stay within 0 to 7, and since no RectangleTexture lives there, a
    // changer holding one of these may be asked about its state but not drawn.
    static char pictures[8];
    return reinterpret_cast<RectangleTexture*>(&pictures[i]);
}

std::vector<RectangleTexture*> Queued(const SmoothTextureChanger& c) {
    // Keeps queue order, front first, so one comparison checks both the contents and the sequence.
    std::vector<RectangleTexture*> out;
    for (const auto& s : c.Queue()) out.push_back(s.texture);
    return out;
}

TEST(SmoothTextureChanger, StartsIdleOnItsFirstPicture) {
    testing_support::ReportLog log;
    SmoothTextureChanger c(Tex(0));
    EXPECT_EQ(c.Current().texture, Tex(0));
    EXPECT_FALSE(c.Current().hasCaption);
    EXPECT_FLOAT_EQ(c.alphaFactor, 1.0f);
    EXPECT_FLOAT_EQ(c.Speed(), 7.0f);
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
    EXPECT_TRUE(c.Queue().empty());

    SmoothTextureChanger captioned(Tex(1), "Play", "ButtonNormal", 1.0f, 0xFFFFFFFF, 100, 28);
    EXPECT_TRUE(captioned.Current().hasCaption);
    EXPECT_EQ(captioned.Current().text, "Play");
    EXPECT_EQ(captioned.Current().offsetX, 100);
    EXPECT_EQ(log.Total(), 0);

    SmoothTextureChanger slow(Tex(0), 2.0f);
    EXPECT_FLOAT_EQ(slow.Speed(), 2.0f);
}

TEST(SmoothTextureChanger, NullPicturesAreReportedAndNeverQueued) {
    testing_support::ReportLog log;
    SmoothTextureChanger c(nullptr);
    // A report does not stop the run: the changer exists afterwards and the test goes on using it.
    EXPECT_EQ(log.Count("startTexture != NULL"), 1);
    c.ChangeTexture(nullptr);
    EXPECT_EQ(log.Count("newTexture != NULL"), 1);
    c.ChangeTo(nullptr, "x", "f", 1.0f, 0xFFFFFFFF, 0, 0);
    // ChangeTexture and ChangeTo report the same assertion text, so the count carries on from 1 to
    // 2.
    EXPECT_EQ(log.Count("newTexture != NULL"), 2);
    EXPECT_TRUE(c.Queue().empty());
    SmoothTextureChanger bad(Tex(0), 0.0f);
    EXPECT_EQ(log.Count("_speed > 0"), 1);
}

TEST(SmoothTextureChanger, TheShownPictureWhileIdleChangesNothingNotEvenTheCaption) {
    SmoothTextureChanger c(Tex(0), "Old", "ButtonNormal", 1.0f, 0xFFFFFFFF, 0, 0);
    // An idle changer compares only the texture. The new text, font, scale and offsets differ
    // here, yet the whole request is dropped.
    c.ChangeTo(Tex(0), "New", "ButtonActive", 0.97f, 0xFFFFFFFF, 5, 5);
    c.ChangeTexture(Tex(0));
    EXPECT_TRUE(c.Queue().empty());
    EXPECT_EQ(c.Current().text, "Old");
}

TEST(SmoothTextureChanger, RequestsQueueAndARepeatedTextureMovesToTheEnd) {
    SmoothTextureChanger c(Tex(0));
    c.ChangeTexture(Tex(1));
    c.ChangeTexture(Tex(2));
    EXPECT_EQ(Queued(c), (std::vector<RectangleTexture*>{Tex(1), Tex(2)}));
    // Tex(1) is already waiting, so its old place is given up and it joins at the back: {1, 2}
    // becomes {2, 1}, with no duplicate.
    c.ChangeTexture(Tex(1));
    EXPECT_EQ(Queued(c), (std::vector<RectangleTexture*>{Tex(2), Tex(1)}));
    // While a change runs, even the shown texture is queued to come back.
    c.ChangeTexture(Tex(0));
    EXPECT_EQ(Queued(c), (std::vector<RectangleTexture*>{Tex(2), Tex(1), Tex(0)}));
}

TEST(SmoothTextureChanger, EachQueuedChangeTakesItsOwnFade) {
    testing_support::ReportLog log;
    SmoothTextureChanger c(Tex(0));
    c.ChangeTexture(Tex(1));
    c.ChangeTo(Tex(2), "Go", "ButtonPress", 0.97f, 0xFFFFFFFF, 3, 4);
    // The share starts at 1 and falls by dt times speed: 0.1 * 7 = 0.7 is spent, and the old
    // picture stays current until the change ends.
    c.Update(0.1f);  // 1 - 0.7
    EXPECT_NEAR(c.CurrentShare(), 0.3f, 1e-6);
    EXPECT_EQ(c.Current().texture, Tex(0));
    // A long frame finishes this change exactly; the next starts fresh.
    c.Update(5.0f);
    // The remaining 0.3 needed about 0.043 s. The rest of the 5 s is dropped rather than carried
    // into the next change, so Tex(2) still waits with a full share.
    EXPECT_EQ(c.Current().texture, Tex(1));
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
    EXPECT_EQ(c.Queue().size(), 1u);
    // A step of 1/7 s spends the whole share at once, and that already counts as finished. The
    // caption queued with Tex(2) arrives together with its texture.
    c.Update(1.0f / 7.0f);
    EXPECT_EQ(c.Current().texture, Tex(2));
    EXPECT_TRUE(c.Current().hasCaption);
    EXPECT_EQ(c.Current().font, "ButtonPress");
    EXPECT_FLOAT_EQ(c.Current().scale, 0.97f);
    EXPECT_TRUE(c.Queue().empty());
    c.Update(0.5f);  // idle: nothing moves
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
    EXPECT_EQ(log.Total(), 0);
}

TEST(SmoothTextureChanger, NonPositiveStepWhileChangingIsReported) {
    testing_support::ReportLog log;
    SmoothTextureChanger c(Tex(0));
    // Something must be queued, because the step is checked here for a running change.
    c.ChangeTexture(Tex(1));
    c.Update(0.0f);
    EXPECT_EQ(log.Count("dt > 0"), 1);
    c.Update(-0.1f);
    EXPECT_EQ(log.Count("dt > 0"), 2);
}

TEST(SmoothTextureChanger, ResetShowsAtOnceAndForgetsTheQueue) {
    SmoothTextureChanger c(Tex(0), "Caption", "ButtonNormal", 1.0f, 0xFFFFFFFF, 0, 0);
    c.ChangeTexture(Tex(1));
    // Spends 0.35 of the share, so Reset has to break off a change that is halfway under way and
    // not just replace an idle picture.
    c.Update(0.05f);
    c.Reset(Tex(3));
    EXPECT_EQ(c.Current().texture, Tex(3));
    // The caption belonged to the old picture; a Reset with only a texture leaves none behind.
    EXPECT_FALSE(c.Current().hasCaption);
    EXPECT_TRUE(c.Queue().empty());
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
}

TEST(SmoothTextureChanger, CaptionAlphaScales) {
    // Only the top byte is scaled and the colour bytes 102030 pass through. Factors beyond 0 to 1
    // act as the nearer end, so 2 gives the same as 1, and -1 the same as 0.
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 1.0f), 0xFF102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 2.0f), 0xFF102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 0.0f), 0x00102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, -1.0f), 0x00102030u);
    // 255 * 0.5 = 127.5 is cut down to 127 (0x7F), not rounded up.
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 0.5f), 0x7F102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0x80102030, 0.5f), 0x40102030u);
}

}  // namespace

// ---- Drawing ----

namespace {

// Adds two pictures to the recording device's fixture. The image size (100 by 40) differs from the
// texture size (128 by 64) so that a test can tell which of them a quad covers.
struct ChangerDrawing : RecordingRender {
    RectangleTexture a, b;

    void SetUp() override {
        RecordingRender::SetUp();
        for (RectangleTexture* t : {&a, &b}) {
            t->_imageWidth = 100;
            t->_imageHeight = 40;
            t->_textureWidth = 128;
            t->_textureHeight = 64;
            t->_texture = render->GetDevice()->CreateTexture(128, 64, platform::gpu::Format::A8R8G8B8);
        }
    }
    void TearDown() override {
        // The textures go before the base fixture is torn down, in the reverse order of SetUp.
        a.Release();
        b.Release();
        RecordingRender::TearDown();
    }

    struct Quad {
        platform::gpu::Texture* texture;
        unsigned alpha;
        float left, bottom, right, top;
    };
    std::vector<Quad> DrawAt(SmoothTextureChanger& c, int x, int y) {
        // Forgets earlier draws, so the result holds just the quads of this one call, in drawing
        // order: a later entry lies on top of an earlier one.
        device->ClearRecord();
        c.Draw(x, y);
        std::vector<Quad> quads;
        for (const auto& d : device->Draws()) {
            // Vertex 0 is read as the bottom left corner and vertex 3 as the top right. Alpha is
            // the top byte of the vertex colour.
            TexturedVertex bl = d.At<TexturedVertex>(0), tr = d.At<TexturedVertex>(3);
            quads.push_back({d.state.texture, bl.diffuse >> 24, bl.x, bl.y, tr.x, tr.y});
        }
        return quads;
    }
};

TEST_F(ChangerDrawing, IdleItDrawsItsPictureWholeAtTheCorner) {
    SmoothTextureChanger c(&a);
    auto quads = DrawAt(c, 30, 40);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, a._texture);
    EXPECT_EQ(quads[0].alpha, 255u);
    EXPECT_FLOAT_EQ(quads[0].left, 30.0f);
    EXPECT_FLOAT_EQ(quads[0].bottom, 40.0f);
    // The quad spans the full texture, padding included: 30 + 128 = 158 across and 40 + 64 = 104
    // up.
    EXPECT_FLOAT_EQ(quads[0].right, 158.0f);
    EXPECT_FLOAT_EQ(quads[0].top, 104.0f);
    c.alphaFactor = 0.5f;
    quads = DrawAt(c, 30, 40);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].alpha, 127u);
}

// The lower image is drawn with alphaFactor alone, and the upper one with alphaFactor times its
// smaller share. For a share of 0.75 and a factor of 0.5 that is 255 * 0.5 = 127 below and 255 *
// 0.5 * 0.25 = 31 above, both cut down to whole numbers.
TEST_F(ChangerDrawing, TheImageOwningMoreOfThePictureLiesUnderneathAtFullStrength) {
    struct Case {
        float share;
        float alphaFactor;
        bool currentBelow;
        unsigned underAlpha, overAlpha;
    } cases[] = {
        {0.75f, 1.0f, true, 255, 63},
        {0.5f, 1.0f, true, 255, 127},   // at exactly half the current image is still underneath
        {0.25f, 1.0f, false, 255, 63},
        {0.75f, 0.5f, true, 127, 31},
    };
    for (const Case& k : cases) {
        SmoothTextureChanger c(&a);
        c.ChangeTexture(&b);
        // Turns the wanted share into time: 0.75 needs 0.25 / 7 s.
        c.Update((1.0f - k.share) / 7.0f);
        ASSERT_NEAR(c.CurrentShare(), k.share, 1e-5);
        c.alphaFactor = k.alphaFactor;
        auto quads = DrawAt(c, 0, 0);
        ASSERT_EQ(quads.size(), 2u) << k.share;
        EXPECT_EQ(quads[0].texture, k.currentBelow ? a._texture : b._texture) << k.share;
        EXPECT_EQ(quads[1].texture, k.currentBelow ? b._texture : a._texture) << k.share;
        EXPECT_EQ(quads[0].alpha, k.underAlpha) << k.share;
        EXPECT_EQ(quads[1].alpha, k.overAlpha) << k.share;
    }
}

TEST_F(ChangerDrawing, NothingShowsAtAlphaFactorZeroAndAnOutOfRangeFactorIsReported) {
    SmoothTextureChanger c(&a);
    c.ChangeTexture(&b);
    // Leaves a change running with a share of 0.65, so both pictures are candidates for drawing
    // and the empty result comes from the factor alone.
    c.Update(0.05f);
    c.alphaFactor = 0.0f;
    EXPECT_TRUE(DrawAt(c, 0, 0).empty());
    c.alphaFactor = 1.5f;
    DrawAt(c, 0, 0);
    EXPECT_TRUE(Reported("0 <= alphaFactor && alphaFactor <= 1"));
}

TEST_F(ChangerDrawing, ANullStartPictureDrawsNothing) {
    SmoothTextureChanger c(nullptr);
    EXPECT_TRUE(DrawAt(c, 0, 0).empty());
}

}  // namespace
