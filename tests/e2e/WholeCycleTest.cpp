// The developer's fast path through the journey: a new player from the menu's "New Game", the intro and the stories
// skipped by the skip button and clicks, every level won by the developer key "+", the statistics, the map and its
// flag, each new country's altar and the altar screen; after the seventh country the second journey begins on the
// map, its altar rolls the final credits, and the map of the first country comes again. Every screen must come in
// the order the levels list gives and the log must stay clean. Only the frames looked at are drawn.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "JourneyScreens.h"
#include "StatisticsPanel.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "map/Map.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;
using HiddenObject::PrepareAltarEffects;

namespace {

// The final credits' skip button at the bottom of the altar screen.
const int kCreditsSkipX = 400, kCreditsSkipY = 547;

// Plays from the menu's "New Game" until the map of the country after lastStage (its altar visited), or with
// lastStage 7 through the final credits to the second journey's map; checks the screens seen and the log.
void PlayJourney(int lastStage, int frameBudget) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    game.MakeOnlyCapturedPictures();
    JourneySeen seen;
    std::string last;
    int since = 0, wait = 0, altarFor = 11, finalFrame = -1, creditsFrame = -1, mapFrame = -1;
    int endCountry = -1, endMark = -2;
    // Where the run ends: the map of the next country (its altar visited), or the second journey's first.
    const int endAt = lastStage < 7 ? 10 + lastStage + 1 : 21;
    bool newGame = false, creditsRolled = false, creditsSkipped = false;

    // A new player who has turned the tutorials off.
    game.At(1, [] {
        gameInfo.AddNewPlayer("Voyager");
        gameInfo.setHintsEnabled(false);
    });
    for (int frame = 2; frame < frameBudget; ++frame) {
        game.At(frame, [&, frame] {
            const std::string top = TopLayerName();
            if (top != last) {
                last = top;
                since = 0;
                seen.Top(top, frame);
            }
            ++since;
            if (wait > 0) {
                --wait;
                return;
            }
            if (finalFrame >= 0) return;
            if (IsBetweenLevels(top)) {
                wait = ClickThroughScreen(game, frame, top, since, newGame);
            } else if (top.rfind("StageLayer_", 0) == 0 || top == "ISpyFieldControl" || top == "ISpyBonusField" ||
                       top == "PrepareAltar") {
                // The developer key: a match-3 level is won at once, a scene gives up one more find each time.
                if (since > 30) {
                    game.TypeText("+");
                    wait = 20;
                }
            } else if (top == "Map") {
                Map::Map* map = TheMap();
                // A new journey's map takes no click while its marks rewind.
                if (!map || map->FlagMoving() || map->InputBlocked() || since < 60) return;
                // A country newly reached has its altar visited first; the flag then starts its first level.
                const int at = gameInfo.getCycle() * 10 + gameInfo.getStage();
                if (at == endAt && altarFor == endAt) {
                    // The run's last screen: shown a while, then the window is closed.
                    finalFrame = frame + 30;
                    endCountry = map->CountryIndex();
                    endMark = map->MarkIndex();
                    mapFrame = finalFrame;
                    game.CaptureAt(mapFrame);
                    game.At(finalFrame, [&] { game.CloseWindow(); });
                    return;
                }
                const Point click = NextMapClick(*map, altarFor);
                game.ClickAt(frame, click.x, click.y);
                wait = 120;
            } else if (top == "AltarScreen") {
                PrepareAltarEffects* screen = AltarScreen();
                if (!screen || screen->IsNewArtefactRunning() || since < 60) return;
                if (screen->IsCreditsActive()) {
                    // The end of the first journey: the credits roll a while, then the skip button fades them.
                    creditsRolled = true;
                    if (creditsFrame < 0 && screen->CreditsFade() >= 1.0f) {
                        creditsFrame = frame + 400;
                        game.CaptureAt(creditsFrame);
                        game.ClickAt(creditsFrame + 10, kCreditsSkipX, kCreditsSkipY);
                        creditsSkipped = true;
                    }
                    return;
                }
                game.ClickAt(frame, kAltarMapX, kAltarMapY);
                wait = 120;
            } else if (since > 60) {
                // A window over a screen (a tutorial's word, a new journey's): read a while, closed with Enter.
                game.TapKey("Return");
                wait = 30;
            }
        });
    }
    EXPECT_EQ(game.Run(frameBudget), 0);
    std::cout << "journey to stage " << lastStage << ": " << game.MainLoopFrames() << " frames\n";
    EXPECT_GE(finalFrame, 0) << "the run stalled after:\n" << seen.Text();
    if (lastStage == 7) {
        EXPECT_TRUE(creditsRolled) << "the second journey's altar screen rolls the final credits";
        EXPECT_TRUE(creditsSkipped);
        EXPECT_NE(std::find(seen.windows.begin(), seen.windows.end(), "MapNewCycle"), seen.windows.end())
            << "the second journey's map says so: " << seen.Text();
        // The second journey stands at its very start: the first country's own place on the map.
        EXPECT_EQ(gameInfo.getCycle(), 2);
        EXPECT_EQ(endCountry, 0);
        EXPECT_EQ(endMark, -1);
    }
    EXPECT_EQ(seen.screens, ExpectedJourney(BuiltGameFolder() + "/LevelsList.xml", lastStage, seen.PanelAfterScenes()))
        << seen.Text();
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    for (const LogEntry& entry : game.LogEntries()) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;
    // The pictures of the journey's end: the credits' parchment over the altar, then the second journey's map.
    const platform::gpu::FrameImage* map = game.Captured(mapFrame);
    ASSERT_NE(map, nullptr);
    platform::gpu::WritePng(*map, OutputDir() + "/journey-" + std::to_string(lastStage) + "-end-map.png");
    if (lastStage < 7) return;
    const platform::gpu::FrameImage* credits = game.Captured(creditsFrame);
    ASSERT_NE(credits, nullptr);
    platform::gpu::WritePng(*credits, OutputDir() + "/journey-final-credits.png");
    // The parchment roll stands over the middle of the altar, the credits' dark lines rising on it.
    EXPECT_GT(CountPixels(*credits, 200, 150, 600, 450, Parchment), 20000);
    EXPECT_GT(CountPixels(*credits, 150, 100, 650, 520, [](int r, int g, int b) { return r < 110 && g < 90 && b < 80; }),
              300);
}

// A long run makes pixels only where it looks: the other frames still run the game's drawing, so that a click
// finds its button and the picture looked at is the one a run that drew every frame shows.
TEST(WholeCycle, FramesWithoutPicturesPlayAsDrawnOnes) {
    platform::gpu::FrameImage pictures[2];
    std::string tops[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        GameDriver game(BuiltGameFolder());
        if (run == 1) game.MakeOnlyCapturedPictures();
        game.ClickAt(5, kMenuButtonX, kHiScoresY);
        game.CaptureAt(240);
        game.At(240, [&] { tops[run] = TopLayerName(); });
        EXPECT_EQ(game.Run(241), 0);
        ASSERT_NE(game.Captured(240), nullptr);
        pictures[run] = *game.Captured(240);
    }
    platform::gpu::WritePng(pictures[1], OutputDir() + "/journey-captured-only.png");
    EXPECT_EQ(tops[0], "HiScores");
    EXPECT_EQ(tops[1], "HiScores") << "the click found the menu's button";
    EXPECT_LT(CountChanged(pictures[0], pictures[1], 0, 0, 800, 600), 800 * 600 / 200);
    // Not a blank picture either: the hall of fame's parchment stands in the middle.
    EXPECT_GT(CountPixels(pictures[1], 250, 150, 550, 450, Parchment), 10000);
}

TEST(WholeCycle, TheFirstCountryFromNewGameToTheSecondCountrysMap) { PlayJourney(1, 12000); }

TEST(WholeCycle, SevenCountriesToTheFinalCreditsAndTheSecondJourney) { PlayJourney(7, 100000); }

}  // namespace
