// The altar screen in the running game, reached as a won altar level reaches it: a player who has won the
// third stage sees its stone arrive (the element falls in, the stone breaks with a shake) and then the Pantheon
// at rest with three stones open, and its map button goes on; a player back at the start of the second journey
// sees the seventh stone arrive and the final credits roll, which the skip button fades out. Pictures: the
// screen mid-sequence as the stone breaks, at rest, and with the credits rolling.
#include <gtest/gtest.h>

#include <string>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/LuaState.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;
using HiddenObject::PrepareAltarEffects;

namespace {

PrepareAltarEffects* Screen() {
    Layer* layer = Core::guiManager.getLayer("AltarScreen");
    return layer && layer->IsWidgetExists("PrepareAltarEffects")
               ? dynamic_cast<PrepareAltarEffects*>(layer->getWidget("PrepareAltarEffects"))
               : nullptr;
}

// Reports of the altar screen's own code in the game's log.
int ScreenReports(const std::string& log) { return CountIn(log, "PrepareAltarEffects.cpp"); }

// The game-space box of a stone's picture.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box StoneBox(const FonStone& stone) {
    return {stone.position.x, stone.position.y, stone.position.x + 60, stone.position.y + 80};
}

TEST(AltarScreen, AWonStageBringsItsStoneInAndTheMapButtonGoesOn) {
    GameDriver game(BuiltGameFolder());
    game.At(5, [] {
        DoString("gameInfo:AddNewPlayer('Pilgrim') gameInfo:setStage(4) gameInfo:setLevel(1) gameInfo:setNumber(1) "
                 "ShowAltarScreen()");
    });
    int breakFrame = -1, restFrame = -1, mapPressed = -1, openAtStart = -1, openAtRest = -1;
    bool sawRunning = false, backAtMenu = false;
    Box stone;
    for (int frame = 6; frame < 1400; ++frame) {
        game.At(frame, [&, frame] {
            PrepareAltarEffects* screen = Screen();
            if (!screen) return;
            if (openAtStart < 0 && screen->IsNewArtefactRunning()) {
                openAtStart = screen->OpenStones();
                sawRunning = true;
            }
            if (sawRunning && breakFrame < 0 && screen->OpenStones() > openAtStart) {
                // The stone has just broken: its fragments fly while the screen shakes.
                breakFrame = frame + 12;
                game.CaptureAt(breakFrame);
                stone = StoneBox(screen->Stones()[static_cast<size_t>(openAtStart)]);
            }
            if (sawRunning && restFrame < 0 && !screen->IsNewArtefactRunning()) {
                restFrame = frame + 120;
                game.CaptureAt(restFrame);
            }
            if (frame == restFrame) openAtRest = screen->OpenStones();
            if (restFrame > 0 && frame == restFrame + 30) {
                mapPressed = frame;
                game.Press(288, 577);
            }
            if (mapPressed > 0 && frame == mapPressed + 2) game.Release(288, 577);
            if (mapPressed > 0 && TopLayerName() == "MyMainMenu") backAtMenu = true;
        });
    }
    game.Run(1400);

    EXPECT_EQ(openAtStart, 2) << "the third stage's stone is still closed as the sequence starts";
    EXPECT_EQ(openAtRest, 3);
    EXPECT_TRUE(backAtMenu) << "the map button goes on to where the level was started from";
    EXPECT_EQ(ScreenReports(game.LogText()), 0) << game.LogText();
    ASSERT_GE(breakFrame, 0);
    ASSERT_GE(restFrame, 0);
    ASSERT_NE(game.Captured(breakFrame), nullptr);
    ASSERT_NE(game.Captured(restFrame), nullptr);
    platform::gpu::WritePng(*game.Captured(breakFrame), OutputDir() + "/altar-screen-stone-breaking.png");
    platform::gpu::WritePng(*game.Captured(restFrame), OutputDir() + "/altar-screen-at-rest.png");
    const platform::gpu::FrameImage& mid = *game.Captured(breakFrame);
    const platform::gpu::FrameImage& rest = *game.Captured(restFrame);
    // The painted Pantheon fills the scene; the frame's parchment scroll stands at the right.
    EXPECT_GT(ColoursIn(rest, 20, 150, 500, 560), 200);
    EXPECT_GT(CountPixels(rest, 560, 150, 790, 450, Parchment), 2000);
    int looked = 0;
    // The breaking stone differs from the open stone it becomes.
    EXPECT_GT(ChangedIn(mid, rest, stone.x0, stone.y0, stone.x1, stone.y1, &looked) * 5, looked);
}

TEST(AltarScreen, TheSeventhStoneRollsTheFinalCreditsThatTheSkipButtonFadesOut) {
    GameDriver game(BuiltGameFolder());
    game.At(5, [] {
        DoString("gameInfo:AddNewPlayer('Returner') gameInfo:setStage(1) gameInfo:setLevel(1) gameInfo:setNumber(1)");
        // Back at the first round after the seventh stage: the second journey has begun.
        gameInfo.ActivePlayer().cycle = 2;
        DoString("ShowAltarScreen()");
    });
    int creditsFrame = -1, skipPressed = -1, openAtEnd = -1;
    bool fadedOut = false;
    for (int frame = 6; frame < 1300; ++frame) {
        game.At(frame, [&, frame] {
            PrepareAltarEffects* screen = Screen();
            if (!screen) return;
            if (creditsFrame < 0 && screen->IsCreditsActive() && screen->CreditsFade() >= 1.0f) {
                creditsFrame = frame + 300;
                game.CaptureAt(creditsFrame);
                openAtEnd = screen->OpenStones();
            }
            if (creditsFrame > 0 && frame == creditsFrame + 10) {
                skipPressed = frame;
                game.Press(400, 547);
            }
            if (skipPressed > 0 && frame == skipPressed + 2) game.Release(400, 547);
            if (skipPressed > 0 && frame > skipPressed + 2 && !screen->IsCreditsActive()) fadedOut = true;
        });
    }
    game.Run(1300);

    EXPECT_EQ(openAtEnd, 7);
    ASSERT_GE(creditsFrame, 0) << "the credits came";
    EXPECT_TRUE(fadedOut) << "the skip button fades the credits out";
    EXPECT_EQ(ScreenReports(game.LogText()), 0) << game.LogText();
    ASSERT_NE(game.Captured(creditsFrame), nullptr);
    const platform::gpu::FrameImage& credits = *game.Captured(creditsFrame);
    platform::gpu::WritePng(credits, OutputDir() + "/altar-screen-credits.png");
    // The credits' parchment roll stands over the middle of the scene, its lines rising on it.
    EXPECT_GT(CountPixels(credits, 200, 150, 600, 450, Parchment), 20000);
    EXPECT_GT(CountPixels(credits, 150, 100, 650, 520, [](int r, int g, int b) { return r < 110 && g < 90 && b < 80; }),
              300);
}

// The gallery's "Altar" (the altar screen): the first visit brings the first stage's stone in, for a player of
// its own who is gone again once the map button has led back to the gallery.
TEST(AltarScreen, TheGalleryShowsTheNextStagesStoneArriving) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    game.OpenGalleryAt(5);
    game.CaptureAt(95);
    game.ClickAt(100, 90, 165);
    std::string player, before;
    int openAtStart = -1, number = -1, restFrame = -1, windowFrames = 0;
    bool backInGallery = false, sawWindow = false;
    game.At(99, [&] { before = gameInfo.getName(); });
    for (int frame = 101; frame < 1100; ++frame) {
        game.At(frame, [&, frame] {
            PrepareAltarEffects* screen = Screen();
            const std::string top = TopLayerName();
            // After the first stone a window speaks of the road ahead: read a while, closed with Enter.
            if (top == "Adventure-continue") {
                sawWindow = true;
                if (++windowFrames == 60) game.TapKey("Return");
                return;
            }
            if (!screen || top != "AltarScreen") {
                if (restFrame > 0 && top == "Gallery") backInGallery = true;
                return;
            }
            if (openAtStart >= 0 && !screen->IsNewArtefactRunning() && !sawWindow) return;
            if (openAtStart < 0 && screen->IsNewArtefactRunning()) {
                openAtStart = screen->OpenStones();
                number = screen->Animation().Number();
                player = gameInfo.getName();
            }
            if (openAtStart >= 0 && restFrame < 0 && !screen->IsNewArtefactRunning()) {
                restFrame = frame + 30;
                game.ClickAt(restFrame, 288, 577);
            }
        });
    }
    game.Run(1100);

    ASSERT_NE(game.Captured(95), nullptr);
    platform::gpu::WritePng(*game.Captured(95), OutputDir() + "/altar-screen-gallery.png");
    EXPECT_EQ(player, "Altar Visitor");
    EXPECT_EQ(openAtStart, 0);
    EXPECT_EQ(number, 1) << "the first stage's stone";
    EXPECT_TRUE(sawWindow) << "the word after the first stone";
    EXPECT_TRUE(backInGallery) << "the map button leads back to the gallery";
    EXPECT_EQ(gameInfo.getName(), before) << "the gallery's player is active again";
    EXPECT_FALSE(gameInfo.isPlayerExist("Altar Visitor"));
    EXPECT_EQ(ScreenReports(game.LogText()), 0) << game.LogText();
}

}  // namespace
