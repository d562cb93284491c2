/*
 * Drives a gallery screen that combines a hand button with its tool-tip, a scroll, a tutorial
 * window and a way into a training layer. The tests either build the demo alone from a small XML
 * element, or load it inside a layer file and push that layer on the main screen, which is needed
 * wherever another layer is to open. Time advances in fixed steps of 1/16 s, so waits can be
 * counted exactly. The layers, the constants, the factories and the players are program-wide
 * state, so the fixture puts the layers and constants back after each test.
 */
#include "gallery/ScreenObjectsDemo.h"

#include <gtest/gtest.h>

#include "../ui/WindowTestSupport.h"
#include "ui/Factories.h"
#include "core/Xml.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/Scroll.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"
#include "state/ISpyConstants.h"
#include "app/Registration.h"

namespace {

using window_test::ScopedWorkingDir;
constexpr float kStep = 1.0f / 16.0f;  // exact in binary, so that 4 s are 64 steps

// The hand button is 80 by 30; the training text makes a window of 260 by 150 around (400, 300).
struct ScreenObjectsDemoTest : window_test::WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        // The factory outlives a single test, so the types are registered only if an earlier test
        // has not done it.
        if (!Core::widgetFactory.IsRegistered("ScreenObjectsDemo")) RegisterFactoryTypes();
        // The waits are chosen here so that the tests can count steps: 0.25 s for the tool-tip is
        // 4 steps, 0.5 s for the tutorial is 8. The release comes after the write so that
        // constants held from an earlier test do not stand in for these.
        WriteConstants("<TooltipShowDelayDefault value=\"0.25\"/><TutorialNotKillTime value=\"0.5\"/>");
        ISpyConstants::ReleaseCommon();
    }
    // The layers leave the screen before the manager lets go of them, so the screen is not left
    // holding layers that are gone.
    void TearDown() override {
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        Core::guiManager.Release();
        ISpyConstants::ReleaseCommon();
        WindowFixture::TearDown();
    }

    // Gives each part its picture and text in sizes the tests calculate with. The button's 80 by
    // 30 puts its edges 40 and 15 units from its centre, and the two scroll texts differ in
    // height, 40 against 80, so that the scroll's target height tells which one it is laid out
    // for.
    void LoadEverything() {
        for (const char* id : {"#SmallButtonNormal", "#SmallButtonActive", "#SmallButtonPress", "#OkNormal", "#OkActive",
                               "#OkPressed"})
            AddPicture(id, 80, 30, 128, 32);
        for (const char* id : {"#HintWindow", "#HintWindowShade"}) AddPicture(id, 128, 128);
        AddPicture("#ARROW", 128, 64);
        AddPicture("#ARROW_SMALL", 64, 64);
        for (const char* id : {"#MapTopPapper", "#MapBottomPapper", "#MapPapper", "#MapPapperSmall",
                               "#RollShadeTop", "#RollShadeBottom"})
            AddPicture(id, 220, 40, 256, 64);
        AddPicture("#ScrollPicture", 100, 120, 128, 128);
        strings["DemoHandText"] = "Try";
        strings["DemoToolTipText"] = "A hand button";
        texts["DemoTutorialText"] = window_test::SizedText(156, 20, "Tutorial");
        texts["TapToContinue"] = window_test::SizedText(120, 16, "Tap");
        texts["DemoScrollFirst"] = window_test::SizedText(150, 40, "First");
        texts["DemoScrollSecond"] = window_test::SizedText(150, 80, "Second");
        texts["DemoTrainText"] = window_test::SizedText(200, 60, "Train");
    }

    // Builds a demo without any layer, with the inner XML as its children. The working directory
    // is the test folder only during construction, and the document is gone on return, so the demo
    // has to take what it needs from both in its constructor.
    std::unique_ptr<Gallery::ScreenObjectsDemo> Make(const std::string& inner = "") {
        Xml::TiXmlDocument doc;
        doc.Parse(("<ScreenObjectsDemo name=\"Demo\">" + inner + "</ScreenObjectsDemo>").c_str());
        ScopedWorkingDir cwd(folder.Path());
        return std::unique_ptr<Gallery::ScreenObjectsDemo>(new Gallery::ScreenObjectsDemo("Demo", doc.RootElement()));
    }

    // The demo's layer on the screen and, as the game folder has it, the training layer loaded.
    Gallery::ScreenObjectsDemo* OpenDemoLayer(bool withTrainingLayer = true) {
        // The window's textId is left empty, so the training text it shows has to be given to it
        // when the demo opens the layer.
        const std::string training =
            "<Layer name=\"DemoTrainLayer\"><Controls><ISpyTrainWindow name=\"TrainWindow\" textId=\"\" "
            "continue=\"1\"><pos x=\"400\" y=\"300\"/></ISpyTrainWindow></Controls></Layer>";
        testing_support::WriteFile(folder / "layers.xml",
                                   "<Layers><Layer name=\"DemoLayer\"><Controls><ScreenObjectsDemo name=\"Demo\"/>"
                                   "</Controls></Layer>" + (withTrainingLayer ? training : "") + "</Layers>");
        {
            ScopedWorkingDir cwd(folder.Path());
            Core::guiManager.LoadLayers("layers.xml");
        }
        // The demo found here belongs to its layer, unlike the one from Make, so a test may use
        // the pointer only until the manager is released. A layer that did not load gives null,
        // which the callers assert on.
        Layer* layer = Core::guiManager.getLayer("DemoLayer");
        if (!layer) return nullptr;
        Core::mainScreen.pushLayer(layer);
        return dynamic_cast<Gallery::ScreenObjectsDemo*>(layer->getWidget("Demo"));
    }

    // Sixteen steps are one second, so Run(demo, 4) is 0.25 s.
    static void Run(Gallery::ScreenObjectsDemo& demo, int steps) {
        for (int i = 0; i < steps; ++i) demo.Update(kStep);
    }

    // A new player each time: the game state is one for the whole program.
    static std::string NewActivePlayer() {
        // The counter is static so that names stay unique over all tests of the run; a repeated
        // name would meet a player who may already carry hints.
        static int made = 0;
        const std::string name = "Demo-player-" + std::to_string(++made);
        gameInfo.AddNewPlayer(name);
        gameInfo.setActivePlayer(name);
        return name;
    }
};

TEST_F(ScreenObjectsDemoTest, HoveringTheHandShowsItsToolTipAfterTheDelayAndLeavingHidesIt) {
    LoadEverything();
    struct Case {
        const char* name;
        const char* position;
        Point hand;
    };
    // The y axis points up. With the position at (100, 500) the centre is (250, 530), which is 150
    // to the right and 30 up; the same offset taken from the default centre (150, 430) leads back
    // to (0, 400).
    const Case cases[] = {
        {"at the corner", "", Point(150, 430)},
        {"moved", "<position x=\"100\" y=\"500\"/>", Point(250, 530)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto demo = Make(c.position);
        ASSERT_EQ(demo->HandCentre(), c.hand);
        demo->Draw();
        demo->MouseMove(c.hand);
        EXPECT_TRUE(demo->Hand().IsMouseOver());
        // Shown means only that the tip has been asked for: its alpha stays 0 until the delay is
        // over.
        EXPECT_TRUE(demo->HandTip().IsShown());
        // Four steps are exactly the 0.25 s delay and leave the tip still invisible; after three
        // more, at 0.4375 s, it is fully opaque.
        Run(*demo, 4);
        EXPECT_EQ(demo->HandTip()._alpha, 0.0f) << "still waiting out its 0.25 s";
        Run(*demo, 3);
        EXPECT_EQ(demo->HandTip()._alpha, 1.0f);
        EXPECT_EQ(ToolTip::CurrentExclusive(), &demo->HandTip());

        demo->Draw();
        const Rect& window = demo->HandTip().TargetRect();
        // From the centre it is 15 to the button's upper edge and 4 more of gap: for a hand at y
        // 430 the tip begins at 449.
        EXPECT_EQ(window.y, c.hand.y + 15 + 4) << "just above the button";
        EXPECT_LE(std::abs(window.x + window.width / 2 - c.hand.x), 1) << "centred over it";

        // Half the button's width is 40, so 41 is the first whole unit outside it.
        demo->MouseMove(Point(c.hand.x + 41, c.hand.y));
        EXPECT_FALSE(demo->HandTip().IsShown());
        Run(*demo, 4);
        EXPECT_EQ(demo->HandTip()._alpha, 0.0f);
    }
}

TEST_F(ScreenObjectsDemoTest, AClickOnTheHandOrShowTrainingOpensTheTrainingLayerOnce) {
    LoadEverything();
    struct Case {
        const char* name;
        bool byMessage;
        Point releaseAt;
        bool opens;
    };
    // A press alone opens nothing; the release decides, and only with the pointer still over the
    // hand. The message takes the same way in without any pointer, so its point is unused.
    const Case cases[] = {
        {"released over the hand", false, Point(150, 430), true},
        {"released after leaving it", false, Point(300, 300), false},
        {"the message", true, Point(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gallery::ScreenObjectsDemo* demo = OpenDemoLayer();
        ASSERT_NE(demo, nullptr);
        demo->Draw();
        if (c.byMessage) {
            demo->AcceptMessage(Message("ShowTraining"));
        } else {
            demo->MouseMove(Point(150, 430));
            EXPECT_TRUE(demo->MouseDown(Point(150, 430)));
            demo->MouseMove(c.releaseAt);
            demo->MouseUp(c.releaseAt);
        }
        if (!c.opens) {
            EXPECT_EQ(Core::mainScreen.getMainLayerName(), "DemoLayer");
        } else {
            ASSERT_EQ(Core::mainScreen.getMainLayerName(), "DemoTrainLayer");
            auto* window = dynamic_cast<ISpyTrainWindow*>(Core::mainScreen.GetTopLayer()->getWidget("TrainWindow"));
            ASSERT_NE(window, nullptr);
            // The window is centred on the layer's (400, 300): 400 - 260 / 2 is 270 and 300 - 150
            // / 2 is 225.
            EXPECT_EQ(window->WindowRect(), Rect(270, 225, 260, 150)) << "laid out with the training text";
            EXPECT_EQ(Played("TipWindow"), 1) << "started";

            // Asked again while it is open (the window passes presses down): no second window.
            demo->AcceptMessage(Message("ShowTraining"));
            EXPECT_EQ(Core::mainScreen.Layers().size(), 2u);
            EXPECT_EQ(reports->Total(), 0) << reports->Text();
        }
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        Core::guiManager.Release();
        // The list of played sounds is not tied to a layer, so it is emptied here; otherwise the
        // last case would count the sound of the first one too and find 2.
        Sound::soundSystem.ClearPlayedSamples();
    }
}

TEST_F(ScreenObjectsDemoTest, TheScrollChangesItsTextEveryFourSecondsAndInitStartsOver) {
    LoadEverything();
    auto demo = Make();
    const Text* first = &texts["DemoScrollFirst"];
    const Text* second = &texts["DemoScrollSecond"];
    EXPECT_EQ(demo->Parchment().ShownText(), first);
    EXPECT_EQ(demo->Parchment().ShownPicture(), pictures["#ScrollPicture"].get());
    EXPECT_EQ(demo->Parchment().GetState(), Scroll::STEADY);

    // The 63 steps are 3.9375 s, the last moment before the change; one more makes exactly 4 s.
    Run(*demo, 63);
    EXPECT_EQ(demo->Parchment().IncomingText(), first);
    Run(*demo, 1);
    EXPECT_EQ(demo->Parchment().IncomingText(), second) << "after 4 s";
    // The incoming text replaces the shown one only when the change has run its course, which one
    // second is enough for.
    Run(*demo, 16);
    EXPECT_EQ(demo->Parchment().ShownText(), second);
    // Here 80 is the height of the second text and 120 that of the scroll picture; the sum comes
    // to 190.
    EXPECT_FLOAT_EQ(demo->Parchment().TargetHeight(), 80 + 40 + 120 - 50);
    // Together with the 16 steps above this makes 64 since the first change, so the period is
    // counted from change to change and not from the end of the movement.
    Run(*demo, 48);
    EXPECT_EQ(demo->Parchment().IncomingText(), first) << "back after 8 s";

    // These 40 steps leave the clock at 2.5 s of its 4. Had Init kept it, the text would change
    // after 24 more steps, well inside the 63 that follow.
    Run(*demo, 40);
    demo->AcceptMessage(Message("Init"));
    EXPECT_EQ(demo->Parchment().ShownText(), first);
    Run(*demo, 63);
    EXPECT_EQ(demo->Parchment().IncomingText(), first) << "the clock started over";
    Run(*demo, 1);
    EXPECT_EQ(demo->Parchment().IncomingText(), second);
}

TEST_F(ScreenObjectsDemoTest, TheTutorialPointsAtTheHandEachTimeAndLeavesNoMarkOnThePlayer) {
    LoadEverything();
    // Seen hints are kept on the active player, so the test needs one whose hints are known to be
    // empty.
    const std::string player = NewActivePlayer();
    auto demo = Make();
    const TutorialWindow& tutorial = demo->Tutorial();
    EXPECT_EQ(tutorial.GetState(), TutorialWindow::APPEARING);
    EXPECT_EQ(tutorial.ShownText(), &texts["DemoTutorialText"]);
    EXPECT_TRUE(tutorial.HasTapLine());
    EXPECT_TRUE(tutorial.HasArrow());
    // Showing the tutorial must not count as the player having seen the hint, or it would not come
    // back on the next opening.
    EXPECT_EQ(gameInfo.GetPlayer(player).Hints.count("DemoTutorialText"), 0u);
    // Beside the button (right edge at 190), at its height.
    EXPECT_GT(tutorial.Center()._x - tutorial.Width() / 2, 190.0f);
    EXPECT_FLOAT_EQ(tutorial.Center()._y, 430.0f);

    // A tap elsewhere sends it away; the next opening of the screen brings it back.
    Run(*demo, 10);
    demo->Draw();
    EXPECT_FALSE(demo->MouseDown(Point(600, 100)));
    Run(*demo, 10);
    EXPECT_EQ(tutorial.GetState(), TutorialWindow::HIDDEN);
    demo->AcceptMessage(Message("Init"));
    EXPECT_EQ(tutorial.GetState(), TutorialWindow::APPEARING);
    EXPECT_TRUE(tutorial.HasArrow());
    EXPECT_EQ(gameInfo.GetPlayer(player).Hints.count("DemoTutorialText"), 0u);

    // A player who met the hint elsewhere keeps it.
    gameInfo.ShowHint("DemoTutorialText");
    // Init shows the tutorial again without leaving a mark, yet it must not wipe one that was
    // there before: the count stays 1.
    demo->AcceptMessage(Message("Init"));
    EXPECT_EQ(gameInfo.GetPlayer(player).Hints.count("DemoTutorialText"), 1u);
}

TEST_F(ScreenObjectsDemoTest, TheTutorialArrowLiesRightOfTheHandWithItsTipAtTheHand) {
    // Only the arrow's picture: its shadow and itself are all that is drawn.
    AddPicture("#ARROW", 128, 64);
    texts["DemoTutorialText"] = window_test::SizedText(156, 20, "Tutorial");
    auto demo = Make();
    demo->Update(kStep);
    // Clearing right before the draw leaves just this one frame in the record, so the draws can be
    // counted and picked by index.
    device->ClearRecord();
    demo->Draw();
    const auto& draws = device->Draws();
    ASSERT_EQ(draws.size(), 2u);
    // Without the button's picture the tip stands 6 units right of the hand's centre (150, 430).
    const Rect arrow = Covered(draws[1]);
    EXPECT_GE(arrow.x, 156);
    // It bobs up to 6 units along itself and squashes to no less than 0.91 of its 54.
    EXPECT_LE(arrow.x, 156 + 6) << "the tip stays at the hand";
    // The least width is 0.91 * 54 = 49.14, rounded down to whole units.
    EXPECT_GE(arrow.width, 49);
    // The arrow's picture is 64 high, so it reaches at least 32 to either side of the hand's y of
    // 430.
    EXPECT_LE(arrow.y, 430 - 32);
    EXPECT_GE(arrow.y + arrow.height, 430 + 32);
    EXPECT_GT(demo->Tutorial().Center()._x - demo->Tutorial().Width() / 2, arrow.x + 54.0f) << "window past the tail";
}

TEST_F(ScreenObjectsDemoTest, MissingTextsPicturesOrTrainingLayerAreReportedAndTheRestRuns) {
    struct Case {
        const char* name;
        bool pictures;
    };
    // The first case leaves even the pictures out; the second adds them and takes the texts away
    // again, so that each kind of gap is met separately.
    for (const Case& c : {Case{"nothing loaded", false}, Case{"pictures without texts", true}}) {
        SCOPED_TRACE(c.name);
        ClearLog();
        pictures.clear();
        if (c.pictures) {
            LoadEverything();
            strings.clear();
            texts.clear();
        }
        Gallery::ScreenObjectsDemo* demo = OpenDemoLayer(false);
        ASSERT_NE(demo, nullptr);
        EXPECT_TRUE(Reported("Text #DemoScrollFirst# not found."));
        EXPECT_TRUE(Reported("String #DemoHandText# not found."));
        device->ClearRecord();
        // The 200 steps are 12.5 s, long enough for three scroll changes. The pointer moves
        // between x 150 and 152, always over the button, and every round clicks it, so the absent
        // training layer is asked for again and again.
        for (int i = 0; i < 200; ++i) {
            demo->Update(kStep);
            demo->Draw();
            demo->MouseMove(Point(150 + i % 3, 430));
            demo->MouseDown(Point(150, 430));
            demo->MouseUp(Point(150, 430));
        }
        demo->AcceptMessage(Message("ShowTraining"));
        demo->AcceptMessage(Message("Init"));
        demo->Draw();
        // The absent layer ends in a report and nothing else: the demo's own layer stays the main
        // one.
        EXPECT_TRUE(Reported("layer != NULL"));
        EXPECT_EQ(Core::mainScreen.getMainLayerName(), "DemoLayer");
        // The paper, the button and the frames still show where their pictures are.
        EXPECT_EQ(device->Draws().empty(), !c.pictures);
        while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
        Core::guiManager.Release();
    }
}

}  // namespace
