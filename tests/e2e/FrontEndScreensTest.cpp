// The screens around the levels, in the running game: the loading screen filling its bar and asking for the
// click to start, the statistics panel after a match-3 level and its "Ok" on to the map (or back after a lost one), the hall
// of fame, and the screensaver moving from country to country until a key ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "StatisticsPanel.h"
#include "menus/GameStatistics.h"
#include "menus/HiScores.h"
#include "platform/registry/RegistryKey.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"

// The saved game the program finds at its start.
void WriteSavedGame(const GameDriver& game, const std::string& text) {
    std::filesystem::create_directories(game.UserDataFolder());
    WriteFile(game.UserDataFolder() + "/GameInfo.xml", text);
}

void SavePicture(const platform::gpu::FrameImage& frame, const std::string& name) {
    platform::gpu::WritePng(frame, OutputDir() + "/" + name);
}

TEST(StatisticsPanel, AWonMatch3LevelCountsItsLinesAndOkLeadsToTheMap) {
    GameDriver game(BuiltGameFolder());
    int shownAt = -1;
    std::vector<std::string> afterOk;
    size_t lines = 0;
    std::string firstValues;
    bool okShownMid = true, okShownEnd = false, allLanded = false;
    int levelType = -1;

    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(520, [] {
        ASSERT_NE(StageField(), nullptr);
        // What a played level leaves behind, for the panel to count.
        gameInfo.ActivePlayer().tiles = 214;
        gameInfo.ActivePlayer().numMatches = 61;
        StageField()->FinishLevel(0);
    });
    for (int f = 900; f < 1100; ++f) {
        game.At(f, [&, f] {
            const std::vector<std::string> names = ScreenLayerNames();
            if (shownAt >= 0 || names.empty() || names.back() != "Statistics") return;
            shownAt = f;
            // Early in the count, then long after it, then "Ok" on its button.
            game.CaptureAt(f + 45);
            game.At(f + 45, [&] { okShownMid = StatisticsPanel()->OkShown(); });
            game.CaptureAt(f + 420);
            game.At(f + 420, [&] {
                GameStatistics* panel = StatisticsPanel();
                lines = panel->Lines().size();
                if (lines >= 2) firstValues = panel->Lines()[0].value + " " + panel->Lines()[1].value;
                okShownEnd = panel->OkShown();
                levelType = panel->LevelType();
                allLanded = true;
                for (const StatLine& line : panel->Lines()) allLanded = allLanded && line.state == 1;
            });
            game.ClickAt(f + 430, 513, 504);
            game.At(f + 560, [&] {
                afterOk = ScreenLayerNames();
                game.CloseWindow();
            });
        });
    }
    EXPECT_EQ(game.Run(1800), 0);
    ASSERT_GE(shownAt, 0) << "the won level never showed its statistics";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    EXPECT_EQ(levelType, GameStatistics::TYPE_MATCH3);
    EXPECT_EQ(lines, 7u) << "tiles, matches, pieces, time, time bonus, level score, total";
    EXPECT_TRUE(allLanded);
    EXPECT_EQ(firstValues, "214 61") << "tiles and matches of the level";
    EXPECT_FALSE(okShownMid);
    EXPECT_TRUE(okShownEnd);
    ASSERT_FALSE(afterOk.empty());
    EXPECT_EQ(afterOk.back(), "Map") << "Ok after a won level leads to the map";

    const platform::gpu::FrameImage* mid = game.Captured(shownAt + 45);
    const platform::gpu::FrameImage* end = game.Captured(shownAt + 420);
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(end, nullptr);
    SavePicture(*mid, "statistics-mid-count.png");
    SavePicture(*end, "statistics-end.png");

    GamePicture window, ok;
    ASSERT_TRUE(window.Load(BuiltGameFolder() + "/textures/stat_window.png"));
    ASSERT_TRUE(ok.Load(BuiltGameFolder() + "/textures/ok_normal.png"));
    // The window at rest: its lower-left corner at (315, 58) of game space, 42 pixels from the window's top.
    for (auto p : {std::make_pair(22, 22), std::make_pair(30, 250), std::make_pair(377, 477)}) {
        EXPECT_TRUE(SameColour(end->PixelRgba(315 + p.first, 42 + p.second), window.At(p.first, p.second), 6))
            << p.first << "," << p.second << ": " << ColourText(end->PixelRgba(315 + p.first, 42 + p.second))
            << " vs " << ColourText(window.At(p.first, p.second));
    }
    // The first value has landed early on, the total not yet; at the end both stand.
    EXPECT_GT(CountPixels(*mid, 560, 118, 640, 146, Number), 5) << "the tiles' count";
    EXPECT_EQ(CountPixels(*mid, 540, 305, 660, 345, Number), 0) << "the total, not yet flying";
    EXPECT_GT(CountPixels(*end, 540, 305, 660, 345, Number), 10) << "the total";
    // Captions in ink from the start; the tip burnt in by the end.
    EXPECT_GT(CountPixels(*mid, 395, 118, 520, 146, Ink), 10) << "the first caption";
    EXPECT_GT(CountPixels(*end, 340, 400, 700, 500, Ink), CountPixels(*mid, 340, 400, 700, 500, Ink) + 40)
        << "the tip's lines";
    // "Ok" only once everything is shown.
    const int okLeft = 513 - ok.width / 2, okTop = 504 - ok.height / 2;
    const std::uint32_t okCentre = ok.At(ok.width / 2, ok.height / 2);
    EXPECT_TRUE(SameColour(end->PixelRgba(okLeft + ok.width / 2, okTop + ok.height / 2), okCentre, 10))
        << ColourText(end->PixelRgba(513, 504)) << " vs " << ColourText(okCentre);
    EXPECT_FALSE(SameColour(mid->PixelRgba(okLeft + ok.width / 2, okTop + ok.height / 2), okCentre, 10));
}

TEST(StatisticsPanel, ALostLevelShowsItsStatisticsTooAndOkLeadsBack) {
    GameDriver game(BuiltGameFolder());
    int shownAt = -1;
    std::vector<std::string> afterOk;
    size_t lines = 0;
    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(520, [] {
        ASSERT_NE(StageField(), nullptr);
        StageField()->FinishLevel(1);
    });
    for (int f = 600; f < 900; ++f) {
        game.At(f, [&, f] {
            const std::vector<std::string> names = ScreenLayerNames();
            if (shownAt >= 0 || names.empty() || names.back() != "Statistics") return;
            shownAt = f;
            game.At(f + 5, [&] { lines = StatisticsPanel()->Lines().size(); });
            // A click hurries the count, the next one is on "Ok".
            game.ClickAt(f + 10, 400, 300);
            game.ClickAt(f + 20, 513, 504);
            game.At(f + 150, [&] {
                afterOk = ScreenLayerNames();
                game.CloseWindow();
            });
        });
    }
    EXPECT_EQ(game.Run(1400), 0);
    ASSERT_GE(shownAt, 0) << "the lost level showed no statistics";
    EXPECT_EQ(lines, 7u);
    ASSERT_FALSE(afterOk.empty());
    EXPECT_EQ(afterOk.back(), "Map") << "the lost round waits on the map";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
}

// The callsNumber the run saved for the next one.
int SavedLoadingSteps(const std::string& savedGame) {
    const std::string key = "callsNumber=\"";
    const size_t at = savedGame.find(key);
    return at == std::string::npos ? -1 : std::atoi(savedGame.c_str() + at + key.size());
}

TEST(LoadingScreen, TheStonesFillWithTheStepsTheLastRunCountedAndTheRunSavesItsOwnCount) {
    // The last run counted 40 steps: 12 steps in, two stones stand and the third shows at 102 of 255; at 20,
    // half the bar stands.
    GameDriver game(BuiltGameFolder());
    std::string saved = ReadFile(BuiltGameFolder() + "/GameInfoDefault.xml");
    saved.replace(saved.find("callsNumber=\"100\""), std::string("callsNumber=\"100\"").size(), "callsNumber=\"40\"");
    WriteSavedGame(game, saved);
    game.CaptureLoadingStep(12);
    game.CaptureLoadingStep(20);
    int expected = -1;
    game.At(1, [&] { expected = gameInfo.GetExpectedLoadingSteps(); });
    EXPECT_EQ(game.Run(2), 0);
    EXPECT_EQ(expected, 40) << "the saved game's count";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    ASSERT_GT(game.LoadingStepsDrawn(), 20);
    EXPECT_EQ(SavedLoadingSteps(ReadFile(game.UserDataFolder() + "/GameInfo.xml")), game.LoadingStepsDrawn())
        << "the next start expects as many steps as this one drew";

    const platform::gpu::FrameImage* early = game.CapturedLoadingStep(12);
    const platform::gpu::FrameImage* half = game.CapturedLoadingStep(20);
    ASSERT_NE(early, nullptr);
    ASSERT_NE(half, nullptr);
    SavePicture(*half, "loading-half-way.png");

    GamePicture background, stone, label;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/Local/LoadingFon.png"));
    ASSERT_TRUE(stone.Load(BuiltGameFolder() + "/textures/Local/stone_3.png"));
    ASSERT_TRUE(label.Load(BuiltGameFolder() + "/textures/Local/Loading.png"));
    EXPECT_TRUE(SameColour(half->PixelRgba(700, 60), background.At(700, 60), 3))
        << ColourText(half->PixelRgba(700, 60)) << " vs " << ColourText(background.At(700, 60));
    // Stone k stands at x 212 + 48 k, its foot 526 pixels down (its top 487); its middle tells how it is drawn.
    const auto middle = [](int k) { return std::make_pair(212 + 48 * k + 22, 487 + 30); };
    for (int k = 0; k < 8; ++k) {
        const auto p = middle(k);
        const bool bare = SameColour(half->PixelRgba(p.first, p.second), background.At(p.first, p.second), 3);
        EXPECT_EQ(bare, k >= 4) << "stone " << k << " half-way: " << ColourText(half->PixelRgba(p.first, p.second));
    }
    // The third stone half-drawn at 12 steps: between the bare background and the stone, 102 / 255 of the way.
    const auto p = middle(2);
    const std::uint32_t seen = early->PixelRgba(p.first, p.second), bare = background.At(p.first, p.second),
                        full = stone.At(22, 30);
    for (int shift : {24, 16, 8}) {
        const int b = int(bare >> shift & 0xFF), f = int(full >> shift & 0xFF), s = int(seen >> shift & 0xFF);
        EXPECT_NEAR(s, b + (f - b) * 102 / 255, 3) << "channel " << shift;
    }
    EXPECT_TRUE(SameColour(early->PixelRgba(middle(1).first, middle(1).second), stone.At(22, 30), 40));
    EXPECT_TRUE(SameColour(early->PixelRgba(middle(3).first, middle(3).second),
                           background.At(middle(3).first, middle(3).second), 3));
}

TEST(LoadingScreen, TheLoadedGameAsksForAClickAndTheClickOpensTheFirstScreen) {
    GameDriver game(BuiltGameFolder());
    game.KeepClickToStart();
    std::vector<std::string> waiting, after;
    game.CaptureAt(150);
    game.At(150, [&] { waiting = ScreenLayerNames(); });
    game.ClickAt(160, 400, 300);
    game.At(170, [&] {
        after = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(400), 0);
    ASSERT_FALSE(waiting.empty());
    EXPECT_EQ(waiting.back(), "Loading");
    EXPECT_EQ(waiting.size(), 1u) << waiting.front() << " under " << waiting.back();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), "MyMainMenu");
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();

    const platform::gpu::FrameImage* frame = game.Captured(150);
    ASSERT_NE(frame, nullptr);
    SavePicture(*frame, "click-to-start.png");
    GamePicture background, stone;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/Local/LoadingFon.png"));
    ASSERT_TRUE(stone.Load(BuiltGameFolder() + "/textures/Local/stone_8.png"));
    EXPECT_TRUE(SameColour(frame->PixelRgba(700, 60), background.At(700, 60), 3));
    // The whole bar, the last stone too.
    EXPECT_TRUE(SameColour(frame->PixelRgba(212 + 48 * 7 + 22, 517), stone.At(22, 30), 3))
        << ColourText(frame->PixelRgba(570, 517)) << " vs " << ColourText(stone.At(22, 30));
    // The gold words "Click to start" across the bottom, where the dark band was bare.
    const auto gold = [](int r, int g, int b) { return r > 200 && g > 120 && b < 150 && r - b > 80; };
    EXPECT_GT(CountPixels(*frame, 300, 540, 500, 580, gold), 150);
    EXPECT_EQ(CountPixels(*frame, 40, 540, 200, 580, gold), 0);
}

TEST(HiScoresScreen, TheFirstScreensButtonShowsTheTableFadingIn) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> shown, closed;
    size_t rows = 0;
    bool finished = false;
    game.ClickAt(5, kMenuButtonX, kHiScoresY);
    game.CaptureAt(240);
    game.At(240, [&] {
        shown = ScreenLayerNames();
        Layer* layer = Core::guiManager.getLayer("HiScores");
        if (auto* table = dynamic_cast<HiScores*>(layer->getWidget("HiScores"))) {
            rows = table->Rows().size();
            finished = table->IsFinished();
        }
    });
    game.ClickAt(250, 402, 510);
    game.At(260, [&] {
        closed = ScreenLayerNames();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(400), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "HiScores");
    EXPECT_EQ(rows, 10u);
    EXPECT_TRUE(finished);
    ASSERT_FALSE(closed.empty());
    EXPECT_EQ(closed.back(), "MyMainMenu") << "Ok closes the table";

    const platform::gpu::FrameImage* frame = game.Captured(240);
    ASSERT_NE(frame, nullptr);
    SavePicture(*frame, "hiscores.png");
    GamePicture background;
    ASSERT_TRUE(background.Load(BuiltGameFolder() + "/textures/hiscores_background.png"));
    for (auto p : {std::make_pair(10, 10), std::make_pair(52, 300), std::make_pair(780, 590)}) {
        EXPECT_TRUE(SameColour(frame->PixelRgba(p.first, p.second), background.At(p.first, p.second), 3))
            << p.first << "," << p.second;
    }
    // The first row's name and score in the light number face, the tenth's too once all have faded in.
    EXPECT_GT(CountPixels(*frame, 190, 170, 290, 200, NumberLight), 5) << "first name";
    EXPECT_GT(CountPixels(*frame, 580, 170, 680, 200, NumberLight), 5) << "first score";
    EXPECT_GT(CountPixels(*frame, 580, 440, 680, 470, NumberLight), 5) << "tenth score";
    // Places in ink.
    EXPECT_GT(CountPixels(*frame, 320, 170, 450, 200, Ink), 20);
}

TEST(ScreensaverMode, AMinuteMovesFromCountryToCountryAndAKeyEndsIt) {
    GameDriver game(BuiltGameFolder());
    game.SetArguments({"/s"});
    // The screensaver is switched on, as the options screen leaves it.
    ASSERT_TRUE(platform::RegistryKey::GameKey().WriteNumber(platform::kScreenSaverValue, 1));
    // A player on his second journey has seen every country, and all of them are chosen for the screensaver.
    std::string saved = ReadFile(BuiltGameFolder() + "/GameInfoDefault.xml");
    saved.replace(saved.find("<Profiles />"), std::string("<Profiles />").size(),
                  "<Profiles><Player name=\"Tess\" uid=\"77\" stage=\"3\" level=\"1\" number=\"1\" cycle=\"2\"/></Profiles>");
    saved.replace(saved.find("<ActivePlayer name=\"\" />"), std::string("<ActivePlayer name=\"\" />").size(),
                  "<ActivePlayer name=\"Tess\" />");
    for (size_t at = saved.find("enabled=\"false\""); at != std::string::npos; at = saved.find("enabled=\"false\""))
        saved.replace(at, 15, "enabled=\"true\"");
    WriteSavedGame(game, saved);

    std::set<int> countries;
    int switches = 0, last = -1;
    for (int f = 1; f < 3600; f += 10) {
        game.At(f, [&] {
            const int shown = gameInfo.ShownScreensaverBG();
            if (shown != last && shown >= 0) {
                ++switches;
                countries.insert(shown);
            }
            last = shown;
        });
    }
    // The country on show is the one the game state last chose, alone.
    std::vector<int> visible;
    game.At(3500, [&] {
        Layer* layer = Core::guiManager.getLayer("Screensaver");
        for (int i = 1; i <= 7; ++i) {
            if (layer && layer->getWidget("Country" + std::to_string(i))->_visible) visible.push_back(i);
        }
    });
    game.At(3600, [&] { game.TapKey("Return"); });
    EXPECT_EQ(game.Run(3700), 0);
    EXPECT_FALSE(game.HitFrameLimit()) << "the key did not end the screensaver";
    EXPECT_LT(game.MainLoopFrames(), 3610);
    EXPECT_GE(switches, 3) << "the first country and at least two switches in a minute";
    EXPECT_EQ(game.LoadingStepsDrawn(), 0) << "the screensaver has no loading screen";
    EXPECT_GE(countries.size(), 2u);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    EXPECT_EQ(visible, std::vector<int>{last + 1});
}

}  // namespace
