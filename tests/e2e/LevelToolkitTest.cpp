// The gallery's screen of the level pieces: the left panel with score, round and lives, the hint button
// refilling after its use and becoming ready, a score floating up and counted onto the panel, an extra
// life, the captions and the level-complete title; the menu button leads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "gallery/ToolkitDemo.h"
#include "levels/ISpyHintButton.h"
#include "levels/ISpyPanel.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpyScoreCounter.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

struct Seen {
    std::vector<std::string> layers;
    float clock = -1.0f;
    bool hintReady = false;
    bool hintGlowing = false;
    float hintFill = -1.0f;
    int score = -1;
    int livesShown = -1;
    int playerLives = -1;
    bool floating = false;
    bool extraLife = false;
    bool captions = false;
    bool levelComplete = false;
    bool levelStart = false;
};

bool Busy(const Gallery::ToolkitDemo& demo, const std::string& layer) {
    std::shared_ptr<ISpyProcessesLayer> found = demo.Processes().GetLayer(layer);
    return found && found->HasProcesses();
}

Seen Look() {
    Seen seen;
    seen.layers = ScreenLayerNames();
    seen.playerLives = gameInfo.getLives();
    Layer* layer = Core::guiManager.getLayer("Toolkit");
    auto* demo = layer ? dynamic_cast<Gallery::ToolkitDemo*>(layer->getWidget("Level")) : nullptr;
    if (!demo) return seen;
    seen.clock = demo->Clock();
    seen.hintReady = demo->Hint().IsReady();
    seen.hintGlowing = demo->Hint().IsGlowing();
    seen.hintFill = demo->Hint().Fill();
    seen.score = demo->Score()._value;
    seen.livesShown = demo->Panel()._lives;
    seen.floating = Busy(*demo, "ScoreLevitation");
    seen.extraLife = Busy(*demo, "AddLife");
    seen.captions = Busy(*demo, "Signature");
    seen.levelComplete = Busy(*demo, "LevelComplete");
    seen.levelStart = Busy(*demo, "StartLevel");
    return seen;
}

TEST(LevelToolkit, TheLevelPiecesShowTheirRunAndTheMenuButtonLeadsBack) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    Seen before, refilling, counting, ready, title, back;
    // The "Level" button of the gallery, and the menu button at (95, 38) in the game's space, y upwards.
    const int levelX = 660, levelY = 375;
    const int menuX = 95, menuY = 600 - 38;
    // The demo starts its run when the press arrives, three frames after the click begins.
    const int start = 114;

    game.OpenGalleryAt(5);
    game.At(100, [&] { before = Look(); });
    game.ClickAt(110, levelX, levelY);
    game.CaptureAt(start + 90);
    game.At(start + 90, [&] { refilling = Look(); });
    game.CaptureAt(start + 160);
    game.At(start + 160, [&] { counting = Look(); });
    game.CaptureAt(start + 324);
    game.At(start + 324, [&] { ready = Look(); });
    game.CaptureAt(start + 516);
    game.At(start + 516, [&] { title = Look(); });
    game.ClickAt(start + 540, menuX, menuY);
    game.At(start + 640, [&] { back = Look(); });
    game.At(start + 642, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(800), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    const std::vector<std::string> shown{"Gallery", "Cross4", "Toolkit"};
    EXPECT_EQ(refilling.layers, shown);
    EXPECT_NEAR(refilling.clock, 1.5f, 0.1f);
    EXPECT_FALSE(refilling.hintReady) << "used at the start of the run";
    EXPECT_EQ(refilling.hintFill, 0.0f) << "the used picture still fades";
    EXPECT_TRUE(refilling.floating);
    EXPECT_GT(refilling.score, 0);
    EXPECT_TRUE(refilling.captions);

    EXPECT_GT(counting.hintFill, 0.0f);
    EXPECT_LT(counting.hintFill, 1.0f);
    EXPECT_TRUE(counting.extraLife);
    EXPECT_EQ(counting.score, 250) << "the points are all counted";
    EXPECT_EQ(counting.livesShown, before.playerLives + 1);
    EXPECT_EQ(counting.playerLives, before.playerLives + 1);

    EXPECT_TRUE(ready.hintReady) << "ready five seconds after its use";
    EXPECT_TRUE(ready.hintGlowing);
    EXPECT_TRUE(ready.levelComplete);
    EXPECT_TRUE(ready.captions) << "the artefact's caption";

    EXPECT_TRUE(title.levelStart) << "the title a level opens with";
    EXPECT_FALSE(title.levelComplete);

    EXPECT_EQ(back.layers, std::vector<std::string>{"Gallery"});
    EXPECT_EQ(back.playerLives, before.playerLives) << "the shown life is taken back";

    const platform::gpu::FrameImage* frames[] = {game.Captured(start + 90), game.Captured(start + 160),
                                                 game.Captured(start + 324), game.Captured(start + 516)};
    const char* names[] = {"level-toolkit-refilling.png", "level-toolkit-extra-life.png",
                           "level-toolkit-complete.png", "level-toolkit-level-start.png"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(frames[i], nullptr);
        platform::gpu::WritePng(*frames[i], OutputDir() + "/" + names[i]);
    }

    // The panel where the level screens draw it: its lower left corner at the screen's.
    GamePicture panel;
    ASSERT_TRUE(panel.Load(BuiltGameFolder() + "/textures/level_left_panel.png"));
    int same = 0;
    for (int y = 250; y < 400; y += 10) {
        for (int x = 20; x < 180; x += 10) same += SameColour(frames[0]->PixelRgba(x, y), panel.At(x, y), 6);
    }
    EXPECT_GT(same, 200) << "the panel's wood shows between its plates";
    // The used hint button refills from its bottom edge: the bright picture below the fill line, the greyed
    // one above it.
    GamePicture used, bright;
    ASSERT_TRUE(used.Load(BuiltGameFolder() + "/textures/hint_button_inactive.png"));
    ASSERT_TRUE(bright.Load(BuiltGameFolder() + "/textures/hint_button.png"));
    const int hintLeft = 95 - 48, hintTop = 600 - 150 - 48;
    const int fillLine = 96 - static_cast<int>(counting.hintFill * 96);
    ASSERT_GT(fillLine, 30);
    ASSERT_LT(fillLine, 90);
    const int greyRow = fillLine - 12, brightRow = 85;
    EXPECT_TRUE(SameColour(frames[1]->PixelRgba(hintLeft + 30, hintTop + greyRow), used.At(30, greyRow), 12))
        << ColourText(frames[1]->PixelRgba(hintLeft + 30, hintTop + greyRow));
    EXPECT_TRUE(SameColour(frames[1]->PixelRgba(hintLeft + 48, hintTop + brightRow), bright.At(48, brightRow), 12))
        << ColourText(frames[1]->PixelRgba(hintLeft + 48, hintTop + brightRow));
}

}  // namespace
