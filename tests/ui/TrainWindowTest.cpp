/*
 * Tests ISpyTrainWindow alone and on top of a game layer: where it is placed, how it appears and
 * goes, which keys and clicks it answers and which it hands to the layer below. Window builds one
 * straight from XML for the simpler tests, while OpenOverGame stacks two layers on the shared
 * screen for the mouse tests; Run moves the time on. Results are read from Queued, which returns
 * the queued messages and empties the queue, and from the journal, where the game's probes note
 * what reached them. Leftovers in either would spoil the next check, so they are cleared on the
 * way.
 */
#include "ui/ISpyTrainWindow.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "WindowTestSupport.h"
#include "ui/Factories.h"
#include "core/Xml.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/ToolTip.h"
#include "state/ISpyConstants.h"
#include "app/Registration.h"

namespace {

using window_test::ScopedWorkingDir;
using Strings = std::vector<std::string>;
constexpr float kStep = 1.0f / 16.0f;

// A 200 by 60 text; with the OK button's band the window is 260 by 150, without it 260 by 100.
struct TrainWindowTest : window_test::WindowFixture {
    // Owns the layers, while the screen gets bare pointers. Since the vector holds unique
    // pointers, a layer stays where it is when the vector grows, and a pointer from MakeLayer is
    // good until TearDown.
    std::vector<std::unique_ptr<Layer>> layers;

    void SetUp() override {
        WindowFixture::SetUp();
        ui_test::RegisterTestWidgets();
        ui_test::Journal().clear();
        // Registrations outlast a test, so they are made only if no earlier test has made them.
        if (!Core::widgetFactory.IsRegistered("ISpyTrainWindow")) RegisterFactoryTypes();
        for (const char* id : {"#HintWindow", "#HintWindowShade"}) AddPicture(id, 128, 128);
        AddPicture("#ARROW", 128, 64);
        for (const char* id : {"#OkNormal", "#OkActive", "#OkPressed"}) AddPicture(id, 80, 30, 128, 32);
        // Fixes the text size on which the expected rectangles rest: 200 + 60 wide, and 60 + 40
        // high, plus 50 for the button band.
        texts["Tip"] = window_test::SizedText(200, 60);
        // How long an untaken click beside the window goes unanswered. 0.5 s is eight steps, so
        // tests run nine to be past it.
        WriteConstants("<TutorialNotKillTime value=\"0.5\"/>");
        ISpyConstants::ReleaseCommon();
    }
    void TearDown() override {
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        // Only after the screen is empty, or it would be left with pointers to destroyed layers.
        layers.clear();
        ISpyConstants::ReleaseCommon();
        WindowFixture::TearDown();
    }

    // The window is on no layer and has had no Init, so tests that need its clock send that
    // message themselves. The XML document is gone when this returns.
    std::unique_ptr<ISpyTrainWindow> Window(const std::string& attributes, const std::string& children) {
        Xml::TiXmlDocument doc;
        doc.Parse(("<ISpyTrainWindow name=\"TrainWindow\" " + attributes + ">" + children + "</ISpyTrainWindow>").c_str());
        ScopedWorkingDir cwd(folder.Path());
        return std::unique_ptr<ISpyTrainWindow>(new ISpyTrainWindow("TrainWindow", doc.RootElement()));
    }

    Layer* MakeLayer(const std::string& xml) {
        Xml::TiXmlDocument doc;
        doc.Parse(xml.c_str());
        ScopedWorkingDir cwd(folder.Path());
        layers.emplace_back(new Layer(doc.RootElement()));
        return layers.back().get();
    }

    // The game below: a probe that takes presses at x 0..99, y 0..99 (declared y counts from the top), and
    // one that takes none; over it the training layer with the given window.
    ISpyTrainWindow* OpenOverGame(const std::string& attributes) {
        // Refuser covers the whole 800 by 600, so a click away from Piece still meets a widget,
        // but one that declines it.
        Layer* game = MakeLayer(
            "<Layer name=\"Game\"><Controls>"
            "<Probe name=\"Refuser\" takes=\"0\"><position x=\"0\" y=\"600\"/><size width=\"800\" height=\"600\"/></Probe>"
            "<Probe name=\"Piece\"><position x=\"0\" y=\"600\"/><size width=\"100\" height=\"100\"/></Probe>"
            "</Controls></Layer>");
        Layer* training = MakeLayer(
            "<Layer name=\"Train\"><Controls><ISpyTrainWindow name=\"TrainWindow\" textId=\"Tip\" " + attributes +
            "><pos x=\"400\" y=\"300\"/></ISpyTrainWindow></Controls></Layer>");
        // The order decides who receives what the window passes on: the game has to lie directly
        // below the training layer.
        Core::mainScreen.pushLayer(game);
        Core::mainScreen.pushLayer(training);
        // Null if the layer holds no such window, which is why callers assert the result before
        // using it. The layer keeps ownership.
        auto* window = dynamic_cast<ISpyTrainWindow*>(training->getWidget("TrainWindow"));
        // Starts the window by hand, as these layers are not opened through ShowTrainWindow.
        // Whatever this and the pushes queued or logged is then thrown away, so that tests see
        // only the effect of their own clicks.
        if (window) window->AcceptMessage(Message("Init"));
        Queued();
        ui_test::Journal().clear();
        return window;
    }

    static void Run(ISpyTrainWindow& window, int steps) {
        for (int i = 0; i < steps; ++i) window.Update(kStep);
    }
};

TEST_F(TrainWindowTest, PlacedNextToItsArrowOnTheNamedSide) {
    struct Case {
        const char* rel;
        Rect expected;
    };
    // Arrows count from 0, so arrow 1 is the one at (400, 200). The bottom cases put the window's
    // lower edge 55 above it; right-top puts the upper edge there, as 105 + 150 = 255. Sideways,
    // center gives 400 - 130 = 270 and left starts at 400 - 35 = 365, while right-bottom ends at
    // 435 and right-top at 350.
    const Case cases[] = {
        {"center-bottom", Rect(270, 255, 260, 150)},
        {"right-bottom", Rect(175, 255, 260, 150)},
        {"left-bottom", Rect(365, 255, 260, 150)},
        {"right-top", Rect(90, 105, 260, 150)},
    };
    for (const Case& c : cases) {
        testing_support::ReportLog reports;
        auto window = Window("continue=\"true\" textId=\"Tip\"",
                             "<arrow x=\"10\" y=\"10\"/><arrow x=\"400\" y=\"200\"/>"
                             "<pos rel=\"" + std::string(c.rel) + "\" arrow=\"1\"/>");
        EXPECT_EQ(window->WindowRect(), c.expected) << c.rel;
        EXPECT_EQ(reports.Total(), 0) << c.rel;
    }
}

// The given position is the centre of the whole window, band included: y is 250 - 75 = 175 with
// the button and 250 - 50 = 200 without, while x is 300 - 130 = 170 in both.
TEST_F(TrainWindowTest, AbsolutePlacementCentresTheWindowAndTheButtonBandIsOnlyForOk) {
    auto withOk = Window("continue=\"1\" textId=\"Tip\"", "<pos x=\"300\" y=\"250\"/>");
    EXPECT_EQ(withOk->WindowRect(), Rect(170, 175, 260, 150));
    EXPECT_NE(withOk->OkButton(), nullptr);
    auto without = Window("textId=\"Tip\"", "<pos x=\"300\" y=\"250\"/>");
    EXPECT_EQ(without->WindowRect(), Rect(170, 200, 260, 100));
    EXPECT_EQ(without->OkButton(), nullptr);
}

// Each fault is reported once and leaves the window at the screen's middle, except for a second
// pos, where the first one stays in force and gives (1, 1). Update and Draw at the end show that
// the window can still be run after a failed placement.
TEST_F(TrainWindowTest, FaultyPlacementsAreReportedAndLeaveTheWindowUsable) {
    struct Case {
        const char* name;
        const char* children;
        const char* report;
        Point centre;  // the middle of the screen where nothing better is known
    };
    const Case cases[] = {
        {"arrow past the list", "<arrow x=\"1\" y=\"1\"/><pos rel=\"center-bottom\" arrow=\"1\"/>",
         "0 <= iArrow && iArrow < (int)_arrows.size()", Point(400, 300)},
        {"negative arrow", "<arrow x=\"1\" y=\"1\"/><pos rel=\"center-bottom\" arrow=\"-1\"/>",
         "0 <= iArrow && iArrow < (int)_arrows.size()", Point(400, 300)},
        {"unknown side", "<arrow x=\"1\" y=\"1\"/><pos rel=\"middle\" arrow=\"0\"/>", "false", Point(400, 300)},
        {"no pos", "", "posXml != NULL", Point(400, 300)},
        {"two pos", "<pos x=\"1\" y=\"1\"/><pos x=\"2\" y=\"2\"/>", "posXml == NULL", Point(1, 1)},
        {"pos without place", "<pos/>", "false", Point(400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ReportLog reports;
        auto window = Window("textId=\"Tip\"", c.children);
        EXPECT_EQ(reports.Count(c.report), 1);
        EXPECT_EQ(window->Centre(), c.centre);
        window->Update(kStep);
        window->Draw();
    }
}

TEST_F(TrainWindowTest, KeysAnswerOkWithTheButtonAndEscapeAlwaysSkips) {
    struct Case {
        const char* code;
        Strings withOk, withoutOk;
    };
    const Case cases[] = {
        {"-13", {"Train-OK:press"}, {}},
        {"-32", {"Train-OK:press"}, {}},
        {"-27", {"Train-Skip:press"}, {"Train-Skip:press"}},
        {"13", {}, {}},  // a typed Enter is not the key
        {"-65", {}, {}},
    };
    auto withOk = Window("continue=\"true\" textId=\"Tip\"", "<pos x=\"400\" y=\"300\"/>");
    auto without = Window("textId=\"Tip\"", "<pos x=\"400\" y=\"300\"/>");
    for (const Case& c : cases) {
        // Queued is read after each message, since both windows post to the same queue and their
        // answers could not be told apart later.
        withOk->AcceptMessage(Message("KeyPress", c.code));
        EXPECT_EQ(Queued(), c.withOk) << c.code;
        without->AcceptMessage(Message("KeyPress", c.code));
        EXPECT_EQ(Queued(), c.withoutOk) << c.code;
    }
}

TEST_F(TrainWindowTest, PopsInOverATenthsOfASecondAndHidesIntoASingleKillMe) {
    auto window = Window("textId=\"Tip\"", "<pos x=\"400\" y=\"300\"/>");
    window->AcceptMessage(Message("Init"));
    EXPECT_EQ(Played("TipWindow"), 1);
    EXPECT_FLOAT_EQ(window->Alpha(), 0.0f);
    // Alpha follows the time over 0.3 s: two steps give 0.125 / 0.3, about 0.417. Three more reach
    // 0.3125 s, just past the end, so alpha and scale stand at exactly 1.
    Run(*window, 2);
    EXPECT_NEAR(window->Alpha(), 0.125f / 0.3f, 1e-5f);
    Run(*window, 3);
    EXPECT_FLOAT_EQ(window->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(window->Scale(), 1.0f);

    window->AcceptMessage(Message("Hide"));  // at 0.3125 s; the window is gone 0.3 s later
    Run(*window, 2);
    // Sent at 0.4375 s. If it restarted the clock, the end would move from 0.6125 s to 0.7375 s,
    // and the KillMe expected at 0.625 s would not be there yet.
    window->AcceptMessage(Message("Hide"));  // ignored: the first one's clock runs on
    EXPECT_LT(window->Alpha(), 1.0f);
    Run(*window, 2);
    EXPECT_TRUE(Queued().empty());
    Run(*window, 1);
    EXPECT_EQ(Queued(), Strings({"KillMe"}));
    Run(*window, 10);
    EXPECT_TRUE(Queued().empty()) << "KillMe comes once";
    EXPECT_FLOAT_EQ(window->Alpha(), 0.0f);
}

// Arrows wait 0.3 s. The first has no direction and is treated as a down arrow: it falls from y =
// 800 at 1500 per second, so the 600 down to y = 200 take 0.4 s. Its phase stays 0 until it has
// landed, while the left arrow stands in place at once and its phase runs from the end of the
// delay.
TEST_F(TrainWindowTest, ArrowsShowAfterTheirDelayAndADownArrowFallsInFromTheTop) {
    auto window = Window("textId=\"Tip\"", "<arrow x=\"100\" y=\"200\"/><arrow x=\"300\" y=\"200\" direction=\"left\"/>"
                                            "<pos x=\"400\" y=\"300\"/>");
    window->AcceptMessage(Message("Init"));
    Point at;
    float phase = 0.0f;
    Run(*window, 4);  // 0.25 s
    EXPECT_FALSE(window->ArrowPlace(0, at, phase));
    Run(*window, 2);  // 0.375 s: falling for 0.075 s
    ASSERT_TRUE(window->ArrowPlace(0, at, phase));
    EXPECT_EQ(at.x, 100);
    // 800 - 112.5 = 687.5; the tolerance leaves room for rounding to a whole pixel.
    EXPECT_NEAR(at.y, 800 - 1500.0f * 0.075f, 1.0f);
    EXPECT_FLOAT_EQ(phase, 0.0f);
    ASSERT_TRUE(window->ArrowPlace(1, at, phase));
    EXPECT_EQ(at, Point(300, 200)) << "only a down arrow falls";
    EXPECT_NEAR(phase, 0.075f, 1e-5f);
    Run(*window, 6);  // 0.75 s: 0.45 s after the delay, 0.05 s past the 0.4 s fall
    ASSERT_TRUE(window->ArrowPlace(0, at, phase));
    EXPECT_EQ(at, Point(100, 200));
    EXPECT_NEAR(phase, 0.05f, 1e-5f);
}

TEST_F(TrainWindowTest, WindowWithoutATextDrawsOnlyItsArrows) {
    testing_support::ReportLog reports;
    auto window = Window("textId=\"\"", "<pos x=\"400\" y=\"300\"/>");
    window->AcceptMessage(Message("Init"));
    // Half a second, so the pop-in is over and a low alpha cannot be the reason that nothing is
    // drawn.
    Run(*window, 8);
    device->ClearRecord();
    window->Draw();
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(reports.Total(), 0);
    window->AcceptMessage(Message("SetTextId", "Tip"));
    // No Update comes between, so the new text counts at once. The record was empty until now,
    // which makes all the counted quads this call's.
    window->Draw();
    EXPECT_GE(device->Draws().size(), 18u) << "shadow and window";
}

// Reports are counted by the text of the failed check. An unplaceable pos also reports "false", so
// this window has a valid one and the single count belongs to the unknown message.
TEST_F(TrainWindowTest, MissingTextIdAndSkipAndUnknownMessagesAreReported) {
    testing_support::ReportLog reports;
    auto window = Window("skip=\"true\"", "<pos x=\"400\" y=\"300\"/>");
    EXPECT_EQ(reports.Count("textId != NULL"), 1);
    EXPECT_EQ(reports.Count("!_canSkip"), 1);
    window->AcceptMessage(Message("Bogus"));
    EXPECT_EQ(reports.Count("false"), 1);
}

// The press is queued on release, between down and up, so a mouse-down alone does not yet answer
// the window.
TEST_F(TrainWindowTest, OkButtonClickQueuesDownPressAndUp) {
    ISpyTrainWindow* window = OpenOverGame("continue=\"true\"");
    ASSERT_NE(window, nullptr);
    Run(*window, 8);
    window->Draw();  // places the button: its centre is 40 above the window's bottom, in the middle
    const Rect r = window->WindowRect();
    const Point button(r.x + r.width / 2, r.y + 40);
    window->MouseMove(button);
    EXPECT_TRUE(window->MouseDown(button));
    EXPECT_EQ(Queued(), Strings({"Train-OK:down"}));
    window->MouseUp(button);
    EXPECT_EQ(Queued(), Strings({"Train-OK:press", "Train-OK:up"}));
}

TEST_F(TrainWindowTest, ClickBesideAnOkWindowReachesTheGameAndAnswersOnlyAfterTheWait) {
    ISpyTrainWindow* window = OpenOverGame("continue=\"true\"");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->NotKillTime(), 0.5f);
    // At time 0. The result is true because Piece took the click, not because the window answered
    // it, as the empty queue shows.
    EXPECT_TRUE(window->MouseDown(Point(50, 50))) << "the piece below takes it";
    EXPECT_NE(std::find(ui_test::Journal().begin(), ui_test::Journal().end(), "Piece.MouseDown"),
              ui_test::Journal().end());
    EXPECT_TRUE(Queued().empty());
    // Only Refuser lies here, so the window would have to take the click itself, which it does
    // only after the wait.
    EXPECT_FALSE(window->MouseDown(Point(700, 50))) << "nobody takes it and it is too early";
    EXPECT_TRUE(Queued().empty());
    // 0.5625 s, just past the 0.5 s wait; the very same click now counts as OK.
    Run(*window, 9);
    EXPECT_TRUE(window->MouseDown(Point(700, 50)));
    EXPECT_EQ(Queued(), Strings({"Train-OK:press"}));
    // Inside the window but off the button, nothing happens.
    Run(*window, 1);
    window->Draw();
    // At (275, 365), near the upper left corner, while the button's centre is only 40 above the
    // lower edge. The wait is over, so the refusal comes from the place and not from the time.
    EXPECT_FALSE(window->MouseDown(Point(window->WindowRect().x + 5, window->WindowRect().y + 140)));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(TrainWindowTest, WithoutButtonClicksInsideAreRefusedAndOutsideOnlyReachTheGame) {
    ISpyTrainWindow* window = OpenOverGame("");
    ASSERT_NE(window, nullptr);
    // One second is twice the wait, so the empty queue at the end cannot be put down to a click
    // that came too early.
    Run(*window, 16);
    EXPECT_FALSE(window->MouseDown(Point(400, 300)));
    EXPECT_FALSE(window->MouseDown(Point(700, 50)));
    EXPECT_TRUE(window->MouseDown(Point(50, 50)));
    EXPECT_TRUE(Queued().empty());
}

// Differs from the OK window in the click that Piece takes: it answers as well, even at time 0. A
// click that nobody takes is still held back until the wait is over.
TEST_F(TrainWindowTest, ContinueWithoutButtonAnswersAClickBesideTheWindowAndStillPassesItOn) {
    ISpyTrainWindow* window = OpenOverGame("continueWithoutButton=\"true\"");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->MouseDown(Point(50, 50)));
    EXPECT_NE(std::find(ui_test::Journal().begin(), ui_test::Journal().end(), "Piece.MouseDown"),
              ui_test::Journal().end());
    EXPECT_EQ(Queued(), Strings({"Train-OK:press"}));
    EXPECT_FALSE(window->MouseDown(Point(700, 50))) << "untaken, and too early";
    Run(*window, 9);
    EXPECT_TRUE(window->MouseDown(Point(700, 50)));
    EXPECT_EQ(Queued(), Strings({"Train-OK:press"}));
}

TEST_F(TrainWindowTest, PointerOverTheWindowTakesTheHoverFromTheGame) {
    ISpyTrainWindow* window = OpenOverGame("continue=\"true\"");
    ASSERT_NE(window, nullptr);
    // OpenOverGame makes the game layer first, so it is at the front.
    Layer* game = layers.front().get();
    auto* piece = dynamic_cast<ui_test::Probe*>(game->getWidget("Piece"));
    ASSERT_NE(piece, nullptr);
    window->MouseMove(Point(400, 300));
    EXPECT_EQ(piece->lastMove, Point(-1, -1));
    window->MouseMove(Point(50, 60));
    EXPECT_EQ(piece->lastMove, Point(50, 60));
    // Picks the releases out of the journal in their order and empties it, so that each check sees
    // only the release just sent.
    auto releases = [] {
        Strings seen;
        for (const std::string& entry : ui_test::Journal())
            if (entry.find(".MouseUp") != std::string::npos) seen.push_back(entry);
        ui_test::Journal().clear();
        return seen;
    };
    ui_test::Journal().clear();
    window->MouseUp(Point(50, 60));
    // Refuser gets the release too, although it declines presses: a release goes to both probes,
    // starting with the one declared last.
    EXPECT_EQ(releases(), Strings({"Piece.MouseUp", "Refuser.MouseUp"})) << "last to first";
    window->MouseUp(Point(400, 300));
    EXPECT_TRUE(releases().empty()) << "a release over the window stays with it";
}

// With no layer below, a move, a release or a click beside the window has nowhere to go. That is
// reported, and the click is then treated like one nobody took, so after 1 s it answers.
TEST_F(TrainWindowTest, AloneOnTheScreenTheWindowPassesNothingOn) {
    testing_support::ReportLog reports;
    Layer* training = MakeLayer(
        "<Layer name=\"Train\"><Controls><ISpyTrainWindow name=\"TrainWindow\" textId=\"Tip\" continue=\"1\">"
        "<pos x=\"400\" y=\"300\"/></ISpyTrainWindow></Controls></Layer>");
    Core::mainScreen.pushLayer(training);
    auto* window = dynamic_cast<ISpyTrainWindow*>(training->getWidget("TrainWindow"));
    ASSERT_NE(window, nullptr);
    window->AcceptMessage(Message("Init"));
    Run(*window, 16);
    window->MouseMove(Point(10, 10));
    window->MouseUp(Point(10, 10));
    EXPECT_TRUE(window->MouseDown(Point(10, 10))) << "still answers once the wait is over";
    EXPECT_GE(reports.Count("underLayer != NULL"), 1);
}

// The layers come from a file through the GUI manager, as ShowTrainWindow is given only a layer's
// name. The calling order to keep is a game layer on the screen first, then ShowTrainWindow, which
// reaches GameField in that layer.
TEST_F(TrainWindowTest, ShowTrainWindowTellsTheGamePushesTheLayerAndStartsTheWindow) {
    testing_support::WriteFile(folder / "layers.xml",
                               "<Layers><Layer name=\"Level\"><Controls><Probe name=\"GameField\"/></Controls></Layer>"
                               "<Layer name=\"TrainLevel\"><Controls><ISpyTrainWindow name=\"TrainWindow\" "
                               "textId=\"\" continue=\"1\"><pos x=\"400\" y=\"300\"/></ISpyTrainWindow>"
                               "</Controls></Layer></Layers>");
    {
        ScopedWorkingDir cwd(folder.Path());
        Core::guiManager.LoadLayers("layers.xml");
    }
    Core::mainScreen.pushLayer(Core::guiManager.getLayer("Level"));
    ui_test::Journal().clear();
    ShowTrainWindow("TrainLevel", "Tip");
    EXPECT_NE(std::find(ui_test::Journal().begin(), ui_test::Journal().end(), "GameField.Accept(OnShowWindow,)"),
              ui_test::Journal().end());
    ASSERT_EQ(Core::mainScreen.getMainLayerName(), "TrainLevel");
    auto* window = dynamic_cast<ISpyTrainWindow*>(Core::mainScreen.GetTopLayer()->getWidget("TrainWindow"));
    ASSERT_NE(window, nullptr);
    // The sound comes with Init, so one sound shows that the window was started, and once only.
    EXPECT_EQ(Played("TipWindow"), 1);
    // The size fits the text passed in the call, not the one in the layer's XML: centred on (400,
    // 300), 260 by 150 starts at (270, 225).
    EXPECT_EQ(window->WindowRect(), Rect(270, 225, 260, 150));

    // No tool-tip comes up over it.
    ScopedWorkingDir cwd(folder.Path());
    ToolTip tip("Hint", "#HintWindow", Point(0, 0), Point(0, 0), Point(0, 0), 200, false);
    tip.Show();
    EXPECT_FALSE(tip.IsShown());
    // Uncovers the Level layer, which has no training window, so the same tip may now show.
    Core::mainScreen.popLayer();
    tip.Show();
    EXPECT_TRUE(tip.IsShown());
    while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
    // Comes after the screen has been emptied, so that no layer is released while it is still on
    // the stack.
    Core::guiManager.Release();
}

}  // namespace
