/*
 * Drives a changer through queued picture changes and checks what it shows after each step. A
 * request joins the queue, Update lowers the share of the current picture by speed times dt, and
 * when the share runs out the front of the queue becomes current and the share returns to 1. Bad
 * arguments are checked through ReportLog, which has to exist before the call that reports.
 */
#include "fx/SmoothTextureChanger.h"

#include <gtest/gtest.h>

#include "ReportLog.h"

namespace {

// The changer only keeps texture pointers; distinct addresses stand for distinct pictures.
RectangleTexture* Tex(int i) {
    // Static, so the same i gives the same address in each test; i must stay within 0 to 7. The
    // addresses are only compared, as there is no real texture behind them.
    static char pictures[8];
    return reinterpret_cast<RectangleTexture*>(&pictures[i]);
}

std::vector<RectangleTexture*> Queued(const SmoothTextureChanger& c) {
    std::vector<RectangleTexture*> out;
    for (const auto& s : c.Queue()) out.push_back(s.texture);
    return out;
}

TEST(SmoothTextureChanger, StartsIdleOnItsFirstPicture) {
    ReportLog log;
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

    // A lone float after the texture is the speed, replacing the default of 7 per second.
    SmoothTextureChanger slow(Tex(0), 2.0f);
    EXPECT_FLOAT_EQ(slow.Speed(), 2.0f);
}

TEST(SmoothTextureChanger, NullPicturesAreReportedAndNeverQueued) {
    ReportLog log;
    SmoothTextureChanger c(nullptr);
    EXPECT_EQ(log.Count("startTexture != NULL"), 1);
    c.ChangeTexture(nullptr);
    EXPECT_EQ(log.Count("newTexture != NULL"), 1);
    c.ChangeTo(nullptr, "x", "f", 1.0f, 0xFFFFFFFF, 0, 0);
    // Both ways of asking for a change report the same condition text, so the count adds up across
    // them.
    EXPECT_EQ(log.Count("newTexture != NULL"), 2);
    EXPECT_TRUE(c.Queue().empty());
    SmoothTextureChanger bad(Tex(0), 0.0f);
    EXPECT_EQ(log.Count("_speed > 0"), 1);
}

TEST(SmoothTextureChanger, TheShownPictureWhileIdleChangesNothingNotEvenTheCaption) {
    SmoothTextureChanger c(Tex(0), "Old", "ButtonNormal", 1.0f, 0xFFFFFFFF, 0, 0);
    // Everything but the texture differs here, which shows that the texture alone decides whether
    // a request is a change.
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
    // The earlier entry for this texture is taken out, so a texture waits in the queue at most
    // once.
    c.ChangeTexture(Tex(1));
    EXPECT_EQ(Queued(c), (std::vector<RectangleTexture*>{Tex(2), Tex(1)}));
    // While a change runs, even the shown texture is queued to come back.
    c.ChangeTexture(Tex(0));
    EXPECT_EQ(Queued(c), (std::vector<RectangleTexture*>{Tex(2), Tex(1), Tex(0)}));
}

TEST(SmoothTextureChanger, EachQueuedChangeTakesItsOwnFade) {
    ReportLog log;
    SmoothTextureChanger c(Tex(0));
    c.ChangeTexture(Tex(1));
    c.ChangeTo(Tex(2), "Go", "ButtonPress", 0.97f, 0xFFFFFFFF, 3, 4);
    c.Update(0.1f);  // 1 - 0.7
    EXPECT_NEAR(c.CurrentShare(), 0.3f, 1e-6);
    EXPECT_EQ(c.Current().texture, Tex(0));
    // A long frame finishes this change exactly; the next starts fresh.
    c.Update(5.0f);
    EXPECT_EQ(c.Current().texture, Tex(1));
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
    EXPECT_EQ(c.Queue().size(), 1u);
    // At speed 7 this is exactly one whole fade.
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
    ReportLog log;
    SmoothTextureChanger c(Tex(0));
    c.ChangeTexture(Tex(1));
    c.Update(0.0f);
    EXPECT_EQ(log.Count("dt > 0"), 1);
    c.Update(-0.1f);
    EXPECT_EQ(log.Count("dt > 0"), 2);
}

TEST(SmoothTextureChanger, ResetShowsAtOnceAndForgetsTheQueue) {
    SmoothTextureChanger c(Tex(0), "Caption", "ButtonNormal", 1.0f, 0xFFFFFFFF, 0, 0);
    c.ChangeTexture(Tex(1));
    // Leaves the share at 1 - 0.35 = 0.65, so Reset has a half-done fade to undo as well as a
    // queue to clear.
    c.Update(0.05f);
    c.Reset(Tex(3));
    EXPECT_EQ(c.Current().texture, Tex(3));
    EXPECT_FALSE(c.Current().hasCaption);
    EXPECT_TRUE(c.Queue().empty());
    EXPECT_FLOAT_EQ(c.CurrentShare(), 1.0f);
}

TEST(SmoothTextureChanger, CaptionAlphaScales) {
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 1.0f), 0xFF102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 2.0f), 0xFF102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 0.0f), 0x00102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, -1.0f), 0x00102030u);
    // Only the top byte is scaled, and the result is cut down, not rounded: 255 * 0.5 = 127.5
    // gives 0x7F. The cases above show factors outside 0 to 1 being clamped.
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0xFF102030, 0.5f), 0x7F102030u);
    EXPECT_EQ(SmoothTextureChanger::ScaleAlpha(0x80102030, 0.5f), 0x40102030u);
}

}  // namespace
