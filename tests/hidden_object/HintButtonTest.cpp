/*
 * Steps a hint button through simulated frames and checks when it is ready, how full its picture
 * is, when it glows, and which sounds and input events it sends. Make builds a button from a
 * constants text with the test's own fill time, and Run advances it in equal steps, after which
 * the test reads its state. A use, SetReady and ResetNearlyReady each put the button at a
 * different point of the same cycle: fade, refill, ready. The base fixture supplies the pictures,
 * strings, report log and draw record that these checks rest on.
 */
#include "levels/ISpyHintButton.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "ui/HandButtonSimple.h"
#include "ui/Input.h"
#include "ui/ToolTip.h"

namespace {

// Exact in binary, so that the times the button compares are met where they are computed.
constexpr float kStep = 1.0f / 16.0f;

class HintButtonTest : public LevelFixture {
protected:
    // The base set-up runs first, and the pictures and strings are in place before a test makes
    // its button. The button pictures are 96 units high, which the refill test counts on: half of
    // that is 48.
    void SetUp() override {
        LevelFixture::SetUp();
        for (const char* id : {"#ButtonHintISpy", "#ButtonHintISpyInactive", "#ButtonHintISpyActive",
                               "#ButtonHintISpyPressed"})
            AddPicture(id, 96, 96);
        AddPicture("#HintWindow", 64, 64);
        AddPicture("#HintWindowShade", 64, 64);
        strings["HintReady"] = "ready";
        strings["HintNotReady"] = "not yet";
    }
    // The fill time enters as constants text, as it would from a level: 10.0f becomes "10.000000".
    // The position (95, 150) turns out to be the centre of the picture, not its corner.
    std::unique_ptr<ISpyHintButton> Make(float fillTime) {
        return std::unique_ptr<ISpyHintButton>(new ISpyHintButton(
            nullptr, Constants("<HintButtonPos x=\"95\" y=\"150\"/><HintFillTime value=\"" + std::to_string(fillTime) +
                               "\"/>")));
    }
    // Adds up many small updates instead of a single large one. Adding 0.5 rounds the step count
    // to the nearest whole, so 6.0625 s gives 97 steps and 0.25 s gives 4.
    static void Run(ISpyHintButton& hint, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) hint.Update(kStep);
    }
};

// This program installs none of the game's start-up hooks: a tip reads the shared delay from the game
// folder's constants file itself (0.5 s there, 0.15 s when the file says nothing).
TEST_F(HintButtonTest, ATipWaitsTheSharedDelayOfTheGameFolder) {
    ToolTip tip("Tip", "#HintWindow", Point(100, 100), Point(20, 10), Point(-20, 30), 200, false);
    EXPECT_FLOAT_EQ(tip._showDelay, 0.5f);
    EXPECT_EQ(reports->Total(), 0);
}

TEST_F(HintButtonTest, AfterAUseThePictureFadesTwoSecondsThenRefillsUntilTheFillTimeAndTheButtonIsReady) {
    std::unique_ptr<ISpyHintButton> hint = Make(10.0f);
    EXPECT_TRUE(hint->IsReady()) << "ready from the start";
    hint->Restart(false);
    EXPECT_FALSE(hint->IsReady());
    // The time is counted from the restart, not from the row before.
    struct Moment {
        float at;
        float fill;
        bool ready;
    };
    // The fill is (at - 2) / (fill time - 2): at 6 s it is 4 / 8 = 0.5, at 9.5 s it is 7.5 / 8 =
    // 0.9375. At 10 s the picture is full, yet the button is not ready until one more update.
    const Moment moments[] = {{1.0f, 0.0f, false}, {2.0f, 0.0f, false}, {6.0f, 0.5f, false},
                              {9.5f, 0.9375f, false}, {10.0f, 1.0f, false}};
    float clock = 0.0f;
    for (const Moment& m : moments) {
        Run(*hint, m.at - clock);
        clock = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_FLOAT_EQ(hint->Fill(), m.fill);
        EXPECT_EQ(hint->IsReady(), m.ready);
    }
    EXPECT_EQ(Played("hint_complete"), 0);
    hint->Update(kStep);
    EXPECT_TRUE(hint->IsReady()) << "in the first update after the fill time";
    EXPECT_TRUE(hint->IsGlowing());
    EXPECT_EQ(Played("hint_complete"), 1);
    EXPECT_EQ(hint->Effects().Count(), 1u) << "the ready effect";
    Run(*hint, 2.0f);
    EXPECT_TRUE(hint->IsGlowing());
    // Now 2.25 s have passed since the button became ready, which is beyond the glow.
    Run(*hint, 0.25f);
    EXPECT_FALSE(hint->IsGlowing()) << "the glow lasts 2.1 s";
    hint->Restart(true);
    EXPECT_EQ(hint->Effects().Count(), 0u) << "a use clears the ready effect";
}

TEST_F(HintButtonTest, SetReadyMakesAHintAvailableAtOnceWithoutSoundAndNearlyReadyWaitsTwoSeconds) {
    std::unique_ptr<ISpyHintButton> hint = Make(10.0f);
    hint->SetReady();
    EXPECT_TRUE(hint->IsReady());
    EXPECT_EQ(reports->Total(), 0) << "nothing changes on a ready button";
    hint->Restart(false);
    Run(*hint, 3.0f);
    hint->SetReady();
    EXPECT_TRUE(hint->IsReady());
    EXPECT_FALSE(hint->IsGlowing());
    EXPECT_EQ(Played("hint_complete"), 0);
    // Puts the clock 2 s before the fill time, at 8 s of 10.
    hint->ResetNearlyReady();
    EXPECT_FALSE(hint->IsReady());
    // Six of the eight seconds of refill already behind it.
    EXPECT_FLOAT_EQ(hint->Fill(), 0.75f) << "drawn nearly full";
    // This lands exactly on the fill time, so the next single update decides.
    Run(*hint, 2.0f);
    EXPECT_FALSE(hint->IsReady());
    hint->Update(kStep);
    EXPECT_TRUE(hint->IsReady());
    EXPECT_EQ(Played("hint_complete"), 1);
}

TEST_F(HintButtonTest, TheToolTipShowsOverTheButtonOnlyWhileNoMouseButtonIsHeld) {
    std::unique_ptr<ISpyHintButton> hint = Make(10.0f);
    hint->Draw();
    const Point over(95, 150);
    Input::Record().pressed = true;
    hint->MouseMove(over);
    // One second is longer than the tip's delay of 0.5 s, so the tip stays away because of the
    // held button and not for want of time.
    Run(*hint, 1.0f);
    EXPECT_FALSE(hint->Tip().IsShown());
    Input::Record().pressed = false;
    hint->MouseMove(over);
    Run(*hint, 1.0f);
    EXPECT_TRUE(hint->Tip().IsShown());
    hint->MouseMove(Point(400, 400));
    Run(*hint, 1.0f);
    // Either a hidden tip or one that has faded to nothing passes.
    EXPECT_FALSE(hint->Tip().IsShown() && hint->Tip()._alpha > 0.0f);
    hint->MouseMove(over);
    EXPECT_TRUE(hint->MouseDown(over));
    hint->MouseUp(over);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"HintButton:down", "HintButton:press", "HintButton:up"}));
}

TEST_F(HintButtonTest, AFillTimeOfTwoSecondsOrLessIsReportedAndLeavesNoRefill) {
    std::unique_ptr<ISpyHintButton> hint = Make(2.0f);
    EXPECT_EQ(reports->Count("DELAY_SHOW_TIME > 0"), 1);
    // With 2 s of fade and a fill time of 2 s the refill has length 0, and the fill stays 0 until
    // the button is ready.
    hint->Restart(false);
    Run(*hint, 2.0f);
    EXPECT_EQ(hint->Fill(), 0.0f);
    hint->Update(kStep);
    EXPECT_TRUE(hint->IsReady());
}

TEST_F(HintButtonTest, TheRefillGrowsTheNormalPictureFromTheBottomWithASoftTopRow) {
    std::unique_ptr<ISpyHintButton> hint = Make(10.0f);
    hint->Restart(false);
    Run(*hint, 6.0625f);  // 48 rows and three quarters of the next
    // Drops what was drawn before, so the quads counted below come from this Draw.
    device->ClearRecord();
    hint->Draw();
    std::vector<Rect> quads = Quads();
    // The button's own picture, then the refilled rows and the soft row above them.
    ASSERT_GE(quads.size(), 3u);
    const Rect rows = quads[quads.size() - 2], soft = quads.back();
    EXPECT_EQ(rows.x, 95 - 48);
    EXPECT_EQ(rows.y, 150 - 48);
    EXPECT_EQ(rows.height, 48);
    // The y axis points up: the refilled rows span 102 to 150 and the soft row starts at 150.
    EXPECT_EQ(soft.y, rows.y + rows.height);
    EXPECT_EQ(soft.height, 1);
}

}  // namespace
