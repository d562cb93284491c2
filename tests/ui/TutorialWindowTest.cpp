/*
 * Drives a tutorial window through its whole life against a recording render device: which hints
 * are still due, how the text size sets the window size, where the centre may go, how the states
 * follow one another and what is drawn. Show picks the hint and starts the appearance, Update
 * moves the state on by time, and Hide starts the way back to the hidden state. Hints already seen
 * are remembered in the program-wide game state under the active player, so a test that asks about
 * them first makes a player of its own. The numbers rest on text sizes set by the fixture and a
 * screen of 800 by 600.
 */
#include "ui/TutorialWindow.h"

#include <gtest/gtest.h>

#include "WindowTestSupport.h"
#include "state/GameInfo.h"

namespace {

// A sixteenth of a second is exact in binary, so eight steps add up to exactly 0.5 with no
// rounding. The fade test depends on that to stand right on the limit.
constexpr float kStep = 1.0f / 16.0f;

// The tap line is 16 high; a 156 by 20 text makes a window of 200 by 100.
struct TutorialWindowTest : window_test::WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        AddPicture("#HintWindow", 64, 64);
        AddPicture("#HintWindowShade", 64, 64);
        AddPicture("#ARROW", 128, 64);
        AddPicture("#ARROW_SMALL", 64, 64);
        texts["TapToContinue"] = window_test::SizedText(120, 16, "Tap");
        // The layout adds 44 to the text width: 156 gives a window 200 wide, and the 900 of
        // "HintWide" gives 944, more than the screen.
        texts["HintBomb"] = window_test::SizedText(156, 20, "Bomb");
        texts["HintWide"] = window_test::SizedText(900, 20, "Wide");
    }

    // A new player each time: the game state is one for the whole program, repeated runs included.
    void ActivePlayer(const std::string& base, bool hintsOn) {
        // The counter is static so that it goes on counting across tests and repeated runs in one
        // process. A reused name would bring back a player who has already seen the hint.
        static int made = 0;
        const std::string name = base + "-" + std::to_string(++made);
        gameInfo.AddNewPlayer(name);
        gameInfo.setActivePlayer(name);
        gameInfo.GetPlayer(name).hintsEnabled = hintsOn;
    }
};

TEST_F(TutorialWindowTest, EachHintIsDueOncePerPlayerAndNeverWithHintsOff) {
    TutorialWindow window;
    ActivePlayer("Tutorial-Ann", true);
    EXPECT_FALSE(window.IsHintDone("HintBomb"));
    window.Show("HintBomb");
    EXPECT_TRUE(window.IsHintDone("HintBomb"));
    EXPECT_TRUE(gameInfo.IsHintShow("HintBomb"));
    ActivePlayer("Tutorial-Bob", true);
    EXPECT_FALSE(window.IsHintDone("HintBomb")) << "another player has not seen it";
    // Cid has seen nothing, yet both hints count as done because his hints are off.
    ActivePlayer("Tutorial-Cid", false);
    EXPECT_TRUE(window.IsHintDone("HintBomb"));
    EXPECT_TRUE(window.IsHintDone("HintTimer"));
}

// With the tap line the height is 100 and the text sits 6 above the middle. Without it the window
// loses a band of 26, the 16 of the line and 10 more, so the height is 74 and the text moves down
// by half the band, from 6 to -7.
TEST_F(TutorialWindowTest, LayoutLeavesABandForTheTapLineOrCentresTheTextWithoutIt) {
    TutorialWindow window;
    window.Show("HintBomb");
    EXPECT_EQ(window.Width(), 200);
    EXPECT_EQ(window.Height(), 100);
    EXPECT_EQ(window.TextOffset(), Point(1, 6));
    EXPECT_EQ(window.TapOffset(), Point(1, 20 + (16 - 100) / 2));
    window.SetTapLine(false);
    window.UpdateLayout();
    EXPECT_EQ(window.Height(), 74);
    EXPECT_EQ(window.TextOffset(), Point(1, -7));
}

// Half the window is 100 by 50, so the centre may lie from 100 to 700 across and from 50 to 550
// up. Each axis is clamped by itself: (-50, 580) becomes (100, 550).
TEST_F(TutorialWindowTest, CentreIsClampedSoThatTheWindowStaysOnScreen) {
    TutorialWindow window;
    window.Show("HintBomb");
    const std::pair<FPoint, FPoint> cases[] = {
        {FPoint(0.0f, 0.0f), FPoint(100.0f, 50.0f)},
        {FPoint(800.0f, 600.0f), FPoint(700.0f, 550.0f)},
        {FPoint(400.0f, 300.0f), FPoint(400.0f, 300.0f)},
        {FPoint(-50.0f, 580.0f), FPoint(100.0f, 550.0f)},
    };
    for (const auto& c : cases) {
        window.SetCenter(c.first);
        EXPECT_FLOAT_EQ(window.Center()._x, c.second._x) << c.first._x << "," << c.first._y;
        EXPECT_FLOAT_EQ(window.Center()._y, c.second._y) << c.first._x << "," << c.first._y;
    }
    // The Place calls keep the window beside the given point and then clamp. Left of 150 would put
    // the centre at 50, which becomes 100. Right of 300 gives 400, and above 500 gives 550,
    // exactly the upper bound.
    window.PlaceLeftOf(150.0f, 300.0f);
    EXPECT_FLOAT_EQ(window.Center()._x, 100.0f) << "would end left of the screen";
    window.PlaceRightOf(300.0f, 300.0f);
    EXPECT_FLOAT_EQ(window.Center()._x, 400.0f);
    window.PlaceAbove(300.0f, 500.0f);
    EXPECT_FLOAT_EQ(window.Center()._y, 550.0f);
}

// Half of 944 is 472, so the lower bound, 472, lies above the upper one, 800 - 472 = 328. The
// bounds have crossed, and the upper one must win.
TEST_F(TutorialWindowTest, WindowWiderThanTheScreenKeepsItsCentreAtTheUpperBound) {
    TutorialWindow window;
    window.Show("HintWide");
    ASSERT_EQ(window.Width(), 944);
    window.SetCenter(FPoint(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(window.Center()._x, 800.0f - 472.0f);
}

TEST_F(TutorialWindowTest, AppearsAndDisappearsInHalfASecondAndForgetsItsPlacement) {
    TutorialWindow window;
    window.Show("HintBomb");
    window.SetArrow(Point(300, 200), 90.0f);
    window.SetPath({FPoint(10.0f, 10.0f), FPoint(20.0f, 20.0f)});
    window.SetTapLine(false);
    window.SetCenter(FPoint(200.0f, 200.0f));
    EXPECT_EQ(window.GetState(), TutorialWindow::APPEARING);
    // Eight steps reach 0.5 s exactly, which still counts as appearing. The ninth, at 0.5625 s,
    // passes the limit.
    for (int i = 0; i < 8; ++i) window.Update(kStep);
    EXPECT_EQ(window.GetState(), TutorialWindow::APPEARING) << "0.5 s is not past the fade";
    window.Update(kStep);
    EXPECT_EQ(window.GetState(), TutorialWindow::SHOWN);
    window.Hide();
    EXPECT_EQ(window.GetState(), TutorialWindow::DISAPPEARING);
    for (int i = 0; i < 9; ++i) window.Update(kStep);
    EXPECT_EQ(window.GetState(), TutorialWindow::HIDDEN);
    // Once hidden, the window has dropped the arrow and the path, has its tap line back and is
    // centred on the screen again, so the next hint does not inherit the placement of this one.
    EXPECT_FALSE(window.HasArrow());
    EXPECT_TRUE(window.Path().empty());
    EXPECT_TRUE(window.HasTapLine());
    EXPECT_FLOAT_EQ(window.Center()._x, 400.0f);
    EXPECT_FLOAT_EQ(window.Center()._y, 300.0f);
}

TEST_F(TutorialWindowTest, HiddenWindowDrawsNothingAndAShownOneCastsAHalfDarkShadow) {
    TutorialWindow window;
    window.Draw();
    EXPECT_TRUE(device->Draws().empty());
    window.Show("HintBomb");
    window.SetCenter(FPoint(400.0f, 300.0f));
    for (int i = 0; i < 9; ++i) window.Update(kStep);
    ASSERT_EQ(window.GetState(), TutorialWindow::SHOWN);
    // The record is emptied so that index 0 is the first quad of the Draw below.
    device->ClearRecord();
    window.Draw();
    const auto& draws = device->Draws();
    // Shadow and window take nine quads each. The ASSERT guards the indexing of draws[0] and
    // draws[9]. Centred at (400, 300), a 200 by 100 window has its bottom-left corner at (300,
    // 250), and the shadow lies 10 to the right and 10 down.
    ASSERT_GE(draws.size(), 18u);
    // The shadow's bottom-left corner quad, then the window's.
    EXPECT_EQ(Covered(draws[0]), Rect(300 + 10, 250 - 10, 26, 20));
    EXPECT_EQ(draws[0].At<TexturedVertex>(0).diffuse, 0xBF000000u);
    EXPECT_EQ(Covered(draws[9]), Rect(300, 250, 26, 20));
    EXPECT_EQ(draws[9].At<TexturedVertex>(0).diffuse, 0xFFFFFFFFu);
}

}  // namespace
