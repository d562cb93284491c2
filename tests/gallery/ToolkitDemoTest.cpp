/*
 * Runs a gallery screen that plays a level's toolkit in a repeating loop: score counter, hint
 * button, lives panel, scene sounds and floating points. A test parses one XML element with the
 * constants and the scene, builds the demo from it, sends Init to start a run and then advances it
 * in fixed steps. The demo changes the program-wide game state while it runs, so the tests watch
 * both the panel and the game's own number of lives. The fixture restores the lives and clears
 * away the controllers a run leaves behind.
 */
#include "gallery/ToolkitDemo.h"

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "core/Message.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"

namespace {

// A power of two, so sums of steps are exact: 40 steps are 2.5 s.
constexpr float kStep = 1.0f / 16.0f;

class ToolkitDemoTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        for (const char* id : {"#ButtonHintISpy", "#ButtonHintISpyInactive", "#ButtonHintISpyActive",
                               "#ButtonHintISpyPressed", "#LeftPanel", "#HintWindow", "#HintWindowShade"})
            AddPicture(id, 96, 96);
        Sound::soundSystem.AddSample("Chime", "chime.wav", 2, 1.0f, -1.0f, 0.0f, -101);
        // The lives belong to the whole program; they are kept here for TearDown and as the base
        // that the tests compare with.
        lives = gameInfo.getLives();
        Parse(R"(<Gallery::ToolkitDemo>
            <Constants>
                <ScoreCounterPos x="95" y="500"/><MenuButtonPos x="95" y="38"/>
                <HintButtonPos x="95" y="150"/><HintFillTime value="5"/>
                <PanelTitlePos x="95" y="562"/><PanelLivesPos x="95" y="430"/>
                <Background8Shift x="0" y="0"/><PanelBackground value="#LeftPanel"/>
            </Constants>
            <Scene><sound sampleId="Chime"/></Scene>
        </Gallery::ToolkitDemo>)");
    }
    void TearDown() override {
        gameInfo.setLives(lives);
        // The level-complete run dips the music through the game's controller manager: its controllers go
        // with the test, not with the program.
        Core::controllerManager.FlushPending();
        // Pending controllers are moved into the list first, so that the loop marks them as well.
        // The update of zero seconds then lets the manager drop the marked ones without moving
        // time on.
        for (IController* controller : Core::controllerManager.Controllers()) controller->_killed = true;
        Core::controllerManager.Update(0.0f);
        LevelFixture::TearDown();
    }
    static void Run(Gallery::ToolkitDemo& demo, float seconds) {
        // Adding a half rounds to the nearest count, so a quotient slightly under a whole number
        // does not lose a step.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) demo.Update(kStep);
    }

    int lives = 0;
};

TEST_F(ToolkitDemoTest, MadeWithItsLayerItStaysSilentUntilItIsShown) {
    Gallery::ToolkitDemo demo("Level", doc.RootElement());
    EXPECT_EQ(Played("Chime"), 0) << "the layers are made at start-up";
    demo.AcceptMessage(Message("Init"));
    EXPECT_EQ(Played("Chime"), 1);
    // One step past the loop time carries the demo into its second run.
    Run(demo, Gallery::ToolkitDemo::kLoopTime + kStep);
    EXPECT_EQ(Played("Chime"), 2) << "each run starts the scene again";
}

TEST_F(ToolkitDemoTest, TheShownExtraLifeIsTakenBackWhateverEndsTheRun) {
    struct Case {
        const char* end;
        float seconds;  // of the run before it ends
    };
    // At 2 s the extra life is on show. Leave, Init, the end of the run and the destructor must
    // each take it back, and the third case gets there by time alone, with no message.
    const Case cases[] = {{"Leave", 2.5f}, {"Init", 2.5f}, {"run over", 9.75f}, {"screen gone", 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        {
            Gallery::ToolkitDemo demo("Level", doc.RootElement());
            demo.AcceptMessage(Message("Init"));
            Run(demo, 2.0f);
            EXPECT_EQ(gameInfo.getLives(), lives + 1) << "the run shows an extra life";
            EXPECT_EQ(demo.Panel()._lives, lives + 1);
            Run(demo, c.seconds - 2.0f);
            if (std::string(c.end) == "Leave" || std::string(c.end) == "Init") demo.AcceptMessage(Message(c.end));
            // With the screen gone only the destructor can restore the lives, so that case is
            // checked below, after the block has closed.
            if (std::string(c.end) != "screen gone") {
                EXPECT_EQ(gameInfo.getLives(), lives);
                EXPECT_EQ(demo.Panel()._lives, lives);
            }
        }
        EXPECT_EQ(gameInfo.getLives(), lives);
    }
}

TEST_F(ToolkitDemoTest, TheHintIsUsedOnlyWhenItIsReady) {
    Gallery::ToolkitDemo demo("Level", doc.RootElement());
    demo.AcceptMessage(Message("Init"));
    EXPECT_FALSE(demo.Hint().IsReady()) << "each run starts with the hint just used";
    demo.AcceptMessage(Message("ShowHint"));
    // The hint fills in 5 s, as HintFillTime says; the extra step takes it past the limit.
    Run(demo, 5.0f + kStep);
    EXPECT_TRUE(demo.Hint().IsReady()) << "a press while refilling does not start it over";
    demo.AcceptMessage(Message("ShowHint"));
    EXPECT_FALSE(demo.Hint().IsReady());
}

TEST_F(ToolkitDemoTest, AClickInTheSceneScoresAndOneOnThePanelDoesNot) {
    Gallery::ToolkitDemo demo("Level", doc.RootElement());
    demo.AcceptMessage(Message("Init"));
    Run(demo, 2.5f);
    EXPECT_EQ(demo.Score()._value, 250) << "the run's own points";
    // The left panel covers x 150, so that press is not taken, while x 500 lies in the scene.
    EXPECT_FALSE(demo.MouseDown(Point(150, 300)));
    EXPECT_TRUE(demo.MouseDown(Point(500, 300)));
    std::shared_ptr<ISpyProcessesLayer> floating = demo.Processes().GetLayer("ScoreLevitation");
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->HasProcesses());
    // The click is worth 100 on top of the 250 and shows as floating points first; a little over a
    // second later the counter stands at 350.
    Run(demo, 1.0f + kStep);
    EXPECT_EQ(demo.Score()._value, 350);
}

}  // namespace
