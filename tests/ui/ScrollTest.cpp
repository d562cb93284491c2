/*
 * Checks how a Scroll sizes its paper, swaps its content over time and draws itself. SetContent
 * puts text and picture in place at once, while ChangeContent starts a run through FADING_OUT and
 * FADING_IN back to STEADY that moves on only with Update. The tests therefore step the scroll by
 * a fixed time and look at state, alpha and half height after the steps. The drawing tests clear
 * the device's record, call Draw and read the viewports and covered areas of the recorded draws.
 */
#include "ui/Scroll.h"

#include <gtest/gtest.h>

#include "WindowTestSupport.h"

namespace {

// A sixteenth is exact in binary, so adding up steps brings no rounding error and the step counts
// expected below are firm.
constexpr float kStep = 1.0f / 16.0f;

struct ScrollTest : window_test::WindowFixture {
    // The heights 100, 60 and 20 give papers of 140, 100 and 60 without a picture: the text plus
    // 40. The tests expect these totals or their halves, 70, 50 and 30.
    Text shortText = window_test::SizedText(150, 100, "A");
    Text otherText = window_test::SizedText(150, 60, "B");
    Text thirdText = window_test::SizedText(150, 20, "C");
    RectangleTexture* picture = nullptr;

    void SetUp() override {
        WindowFixture::SetUp();
        for (const char* id : {"#MapTopPapper", "#MapBottomPapper", "#MapPapper", "#MapPapperSmall", "#RollShadeTop",
                               "#RollShadeBottom"})
            AddPicture(id, 200, 40, 256, 64);
        picture = AddPicture("#Picture", 90, 120, 128, 128);
    }

    // Updates until the text state changes (at most a second of steps); the steps it took.
    static int StepsUntilStateChanges(Scroll& scroll) {
        // The state is taken before the first step, and the loop is bounded: a scroll that never
        // changes state gives -1 and fails the comparison instead of hanging the test.
        const int state = scroll.GetState();
        for (int i = 1; i <= 16; ++i) {
            scroll.Update(kStep);
            if (scroll.GetState() != state) return i;
        }
        return -1;
    }
};

TEST_F(ScrollTest, PaperHeightFollowsTheTextAndThePicture) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    EXPECT_FLOAT_EQ(scroll.TargetHeight(), 140.0f);
    scroll.SetContent(&shortText, picture);
    EXPECT_FLOAT_EQ(scroll.TargetHeight(), 210.0f);
    // The picture hangs centred from the top of the paper.
    EXPECT_EQ(scroll.PictureOffset(), Point(-45, 105 - 120));
}

TEST_F(ScrollTest, SetContentShowsEverythingAtOnce) {
    Scroll scroll;
    scroll.SetContent(&shortText, picture);
    EXPECT_EQ(scroll.GetState(), Scroll::STEADY);
    EXPECT_FLOAT_EQ(scroll.HalfHeight(), 105.0f);
    EXPECT_FLOAT_EQ(scroll.Unroll(), 1.0f);
    EXPECT_EQ(scroll.ShownText(), &shortText);
    EXPECT_EQ(scroll.ShownPicture(), picture);
    scroll.Update(kStep);
    EXPECT_FLOAT_EQ(scroll.HalfHeight(), 105.0f) << "nothing left to unroll";
}

TEST_F(ScrollTest, ChangeFadesTheOldTextOutRollsAndFadesTheNewOneIn) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    // The result tells whether a change was started. The target height below is the new one
    // straight away, 60 + 40, though the paper has yet to roll there.
    ASSERT_TRUE(scroll.ChangeContent(&otherText, nullptr));
    EXPECT_EQ(scroll.GetState(), Scroll::FADING_OUT);
    EXPECT_FLOAT_EQ(scroll.TextAlpha(), 1.0f) << "the shown text fades out from full";
    EXPECT_FLOAT_EQ(scroll.TargetHeight(), 100.0f);
    EXPECT_FALSE(scroll.ChangeContent(&otherText, nullptr)) << "that text is already coming";

    // The alpha drops by 3 / 16 a step: after five steps 1 / 16 is left, and the sixth takes it
    // below 0.
    EXPECT_EQ(StepsUntilStateChanges(scroll), 6) << "1 / 3 s of fading out";
    EXPECT_EQ(scroll.GetState(), Scroll::FADING_IN);
    EXPECT_FLOAT_EQ(scroll.TextAlpha(), 0.0f);
    // The old text still counts as the shown one during the fade-in; the new text takes its place
    // when the state gets back to STEADY.
    EXPECT_EQ(scroll.ShownText(), &shortText);
    EXPECT_FLOAT_EQ(scroll.HalfHeight(), 50.0f) << "rolled to the new height in under 1 / 3 s";

    EXPECT_EQ(StepsUntilStateChanges(scroll), 6);
    EXPECT_EQ(scroll.GetState(), Scroll::STEADY);
    EXPECT_FLOAT_EQ(scroll.TextAlpha(), 1.0f);
    EXPECT_EQ(scroll.ShownText(), &otherText);
}

TEST_F(ScrollTest, RollingEasesFromTheOldHalfHeightToTheNew) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    // The paper goes from 140 to 60, so the half height rolls from 70 to 30.
    scroll.ChangeContent(&thirdText, nullptr);
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        scroll.Update(kStep);
        heights.push_back(scroll.HalfHeight());
    }
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << "step " << i;
    // A steady roll of 40 spread over five to six steps would already be down to between 62 and
    // 63.3 after the first one.
    EXPECT_GT(heights[0], 65.0f) << "the start is eased";
    EXPECT_FLOAT_EQ(heights.back(), 30.0f);
}

TEST_F(ScrollTest, ChangeDuringTheFadeInMakesTheHalfShownContentTheOneToFadeOut) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    scroll.ChangeContent(&otherText, picture);
    StepsUntilStateChanges(scroll);
    // One step lifts the alpha from 0 to 3 / 16. On the way back a single step lands on exactly 0,
    // which does not end the fade, hence the two steps expected below.
    scroll.Update(kStep);
    ASSERT_EQ(scroll.GetState(), Scroll::FADING_IN);
    const float halfShown = scroll.TextAlpha();
    ASSERT_GT(halfShown, 0.0f);
    ASSERT_TRUE(scroll.ChangeContent(&thirdText, nullptr));
    EXPECT_EQ(scroll.GetState(), Scroll::FADING_OUT);
    // The interrupted content becomes the shown one, picture included, although its fade-in never
    // finished. The first text is gone for good.
    EXPECT_EQ(scroll.ShownText(), &otherText);
    EXPECT_EQ(scroll.ShownPicture(), picture);
    EXPECT_EQ(scroll.IncomingText(), &thirdText);
    EXPECT_FLOAT_EQ(scroll.TextAlpha(), halfShown) << "it fades out from where it got to";
    EXPECT_EQ(StepsUntilStateChanges(scroll), 2) << "3 / 16 to fade at 3 per second, and below 0 ends it";
    EXPECT_EQ(StepsUntilStateChanges(scroll), 6);
    EXPECT_EQ(scroll.ShownText(), &thirdText);
    EXPECT_EQ(scroll.ShownPicture(), nullptr);
}

TEST_F(ScrollTest, PlacesOfTheTwoScrolls) {
    EXPECT_EQ(Scroll().Position(), Point(577, 310));
    EXPECT_EQ(Scroll(true).Position(), Point(577, 367));
}

TEST_F(ScrollTest, ClippingWindowSpansThePaperAndStaysOnScreen) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    // Without a limit the last case would put the window at 1075. It is held at 589, where its
    // right edge is 589 + 210 = 799.
    const std::pair<float, int> cases[] = {{0.0f, 575}, {10.0f, 585}, {500.0f, 589}};
    for (const auto& c : cases) {
        // Needed in every round, or front() would still be the first draw of the first case.
        device->ClearRecord();
        scroll.Draw(c.first);
        ASSERT_FALSE(device->Draws().empty());
        const platform::gpu::Viewport& clip = device->Draws().front().state.viewport;
        EXPECT_EQ(clip.x, c.second) << "dx " << c.first;
        EXPECT_LE(clip.x + clip.width, 800);
        EXPECT_EQ(clip.width, 210);
        // The paper's middle is at 310 and its half height 70, so its top is at 380 with y counted
        // up, which is 220 counted down from 600.
        EXPECT_EQ(clip.y, 600 - (310 + 70)) << "from the paper's top, counted down";
        EXPECT_EQ(clip.height, 140);
        EXPECT_EQ(device->Draws().back().state.viewport.width, 800) << "the full screen again for the rolls";
    }
}

TEST_F(ScrollTest, RollsHoldStillUnlessThePaperMoves) {
    Scroll scroll;
    scroll.SetContent(&shortText, nullptr);
    scroll.Update(kStep);
    device->ClearRecord();
    scroll.Draw(0.0f);
    // The last draw is the bottom shade, so its rectangle shows whether the roll has moved between
    // two updates of a steady scroll.
    Rect still = Covered(device->Draws().back());
    scroll.Update(kStep);
    device->ClearRecord();
    scroll.Draw(0.0f);
    EXPECT_EQ(Covered(device->Draws().back()), still);
    // The bottom shade hangs 24 below the paper's lower edge.
    EXPECT_EQ(still.x, 577 - 6);
    // The lower edge of the paper is 310 - 70 = 240; the shade's rectangle starts at 217.
    EXPECT_EQ(still.y, 310 - 70 - 24 + 1);
}

}  // namespace
