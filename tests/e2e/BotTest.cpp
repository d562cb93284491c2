// The first country played by hand: a new player's name typed into the players window, "New Game", the intro and
// the story skipped by clicks, every level of the country won by a bot that reads its field and acts through the
// window alone, the statistics closed by a click, the altar and its screen, the map of the second country; then
// the program ends, starts again on the same user folders, and "Continue" goes on with the second country's
// first level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "JourneyScreens.h"
#include "LevelBots.h"
#include "StageField.h"
#include "StatisticsPanel.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "map/Map.h"
#include "match3/Match3.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"
#include "ui/CrossFade.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

const char kPlayerName[] = "Marina";

// The centre of a widget of a layer in window pixels; (-1, -1) without it.
Point WidgetPixel(const std::string& layerName, const std::string& widgetName) {
    Layer* layer = Core::guiManager.getLayer(layerName);
    if (!layer || !layer->IsWidgetExists(widgetName)) return Point(-1, -1);
    const Point centre = layer->getWidget(widgetName)->GetCenterPosition();
    return Point(centre.x, 600 - centre.y);
}

// Types a name a key every two frames from `frame`, as a player types it; returns the frame after the last key.
int TypeName(GameDriver& game, int frame, const std::string& name) {
    for (char c : name) {
        const bool upper = c >= 'A' && c <= 'Z';
        const std::string key(1, upper ? c : static_cast<char>(c - 'a' + 'A'));
        game.At(frame, [&game, key, upper] { game.TapKey(key, upper ? platform::Window::ModShift : 0); });
        frame += 2;
    }
    return frame;
}

// What a run saw, and for how many frames the top layer has stood.
struct ScreensSeen : JourneySeen {
    std::string top;
    int since = 0;

    // Before a frame: the top layer now.
    void See(const std::string& now, int frame) {
        ++since;
        if (now == top) return;
        top = now;
        since = 0;
        Top(now, frame);
    }
};

void ExpectCleanLog(const GameDriver& game) {
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    for (const LogEntry& entry : game.LogEntries()) EXPECT_FALSE(entry.IsError()) << entry.title << ": " << entry.text;
}

// A cross-fade shortens its hold by the time its change took by the clock it is given; in a driven run that clock
// counts the driver's fixed steps, so how busy the machine is cannot move the frame a level starts on.
TEST(Bot, TheCrossFadesClockCountsTheDriversStepsNotTheWallClock) {
    GameDriver game(BuiltGameFolder());
    const int kFrames[] = {40, 100, 101, 160};
    std::map<int, std::uint32_t> ticks;
    for (int frame : kFrames) {
        game.At(frame, [&ticks, frame] {
            const CrossFade::TickSource source = CrossFade::SetTickSource(nullptr);
            CrossFade::SetTickSource(source);
            ticks[frame] = source();
        });
    }
    EXPECT_EQ(game.Run(200), 0);
    ASSERT_EQ(ticks.size(), 4u);
    // 60 steps of a sixtieth of a second are a second; one step is 16 or 17 ms.
    EXPECT_EQ(ticks[100] - ticks[40], 1000u);
    EXPECT_EQ(ticks[160] - ticks[100], 1000u);
    EXPECT_GE(ticks[101] - ticks[100], 16u);
    EXPECT_LE(ticks[101] - ticks[100], 17u);
}

// What the program draws by chance while it loads (the menu's glitter on the sea, its motes) comes from the
// driver's seed, not the clock: two runs leave the same chances at their first frame.
TEST(Bot, TwoDrivenRunsLoadWithTheSameChances) {
    int chances[2] = {-1, -1};
    for (int& chance : chances) {
        GameDriver game(BuiltGameFolder());
        EXPECT_EQ(game.Run(3), 0);
        chance = game.ChancesAtFirstFrame();
    }
    EXPECT_GE(chances[0], 0);
    EXPECT_EQ(chances[0], chances[1]);
}

TEST(Bot, ANewPlayerWinsTheFirstCountryByHandAndContinuesInTheSecond) {
    const int kFirstRunFrames = 90000;
    GameDriver game(BuiltGameFolder());
    game.KeepPlayersWindow();
    game.MakeOnlyCapturedPictures();

    ScreensSeen seen;
    // A bot for each match-3 level; each lives to the run's end, as the input it planned may still be due.
    std::vector<std::unique_ptr<LevelBots::Match3Bot>> match3;
    std::map<std::string, int> levelFrames;  // frames each match-3 level was played, by its name
    std::map<std::string, bool> levelWon;
    std::string playing;                     // the match-3 level being played
    int playingFrom = 0, wait = 0, endFrame = -1;
    int altarFor = 11;
    // The scene levels' bots, one a visit; the one playing, the layer of its level and how each level went.
    std::vector<std::unique_ptr<LevelBots::SceneBot>> sceneBots;
    LevelBots::SceneBot* scene = nullptr;
    std::string sceneLayer, sceneLevel;
    bool named = false, newGame = false;
    std::string madePlayer;
    std::string lastLayers;  // the screen's layers at the last frame, for the message of a stalled run

    for (int frame = 2; frame < kFirstRunFrames; ++frame) {
        game.At(frame, [&, frame] {
            const std::string top = TopLayerName();
            seen.See(top, frame);
            if (!playing.empty() && top.rfind("StageLayer_", 0) != 0) {
                levelFrames[playing] = frame - playingFrom;
                levelWon[playing] = match3.back()->Won();
                std::cout << playing << ": " << match3.back()->Swaps() << " swaps, " << match3.back()->BonusesUsed()
                          << " bonuses, " << match3.back()->TimeLeft() << " s left\n";
                playing.clear();
            }
            // A scene level's bot plays from the level's start, under the lessons it puts over itself too, until
            // the level says it is won; the level then ends by itself.
            const std::vector<std::string> layers = ScreenLayerNames();
            lastLayers.clear();
            for (const std::string& layer : layers) lastLayers += " " + layer;
            auto shown = [&layers](const std::string& name) {
                return std::find(layers.begin(), layers.end(), name) != layers.end();
            };
            if (scene && !shown(sceneLayer)) {
                levelFrames[sceneLevel] = scene->Frames();
                levelWon[sceneLevel] = scene->Won();
                scene = nullptr;
            }
            // The intro shows the altar under its frame: no level of it is played then.
            if (!scene && !shown("MultCountry")) {
                for (const std::string& layer : {"ISpyFieldControl", "ISpyBonusField", "PrepareAltar"}) {
                    if (!shown(layer)) continue;
                    if (layer == "ISpyFieldControl") sceneBots.push_back(std::make_unique<LevelBots::HiddenObjectBot>(game));
                    if (layer == "ISpyBonusField") sceneBots.push_back(std::make_unique<LevelBots::BonusBot>(game));
                    if (layer == "PrepareAltar") sceneBots.push_back(std::make_unique<LevelBots::AltarBot>(game));
                    scene = sceneBots.back().get();
                    sceneLayer = layer;
                    sceneLevel = layer == "PrepareAltar" ? "altar" : gameInfo.getLevelFileName();
                }
            }
            if (scene && !scene->Won()) {
                scene->Frame(frame);
                return;
            }
            if (scene && top != "Statistics") return;
            if (top.rfind("StageLayer_", 0) == 0) {
                if (playing.empty()) {
                    playing = gameInfo.getLevelFileName();
                    playingFrom = frame;
                    match3.push_back(std::make_unique<LevelBots::Match3Bot>(game));
                }
                match3.back()->Frame(frame);
                return;
            }
            if (wait > 0) {
                --wait;
                return;
            }
            if (endFrame >= 0) return;
            const int since = seen.since;
            if (top == "Players") {
                if (named || since < 20) return;
                // The name typed and taken with Enter; "Back" leads to the menu.
                named = true;
                int at = TypeName(game, frame + 1, kPlayerName);
                game.At(at, [&game] { game.TapKey("Return"); });
                game.At(at + 10, [&game, &madePlayer] {
                    madePlayer = gameInfo.getName();
                    const Point back = WidgetPixel("Players", "PlayersBack");
                    game.ClickAt(game.MainLoopFrames(), back.x, back.y);
                });
                wait = at - frame + 30;
            } else if (IsBetweenLevels(top)) {
                wait = ClickThroughScreen(game, frame, top, since, newGame);
            } else if (top == "Map") {
                Map::Map* map = TheMap();
                if (!map || map->FlagMoving() || since < 60) return;
                // The first run ends on the second country's map, once its altar has been visited.
                const int at = gameInfo.getCycle() * 10 + gameInfo.getStage();
                if (at == 12 && altarFor == 12) {
                    endFrame = frame;
                    game.CloseWindow();
                    return;
                }
                const Point click = NextMapClick(*map, altarFor);
                game.ClickAt(frame, click.x, click.y);
                wait = 120;
            } else if (top == "AltarScreen") {
                HiddenObject::PrepareAltarEffects* screen = AltarScreen();
                if (!screen || screen->IsNewArtefactRunning() || since < 60) return;
                game.ClickAt(frame, kAltarMapX, kAltarMapY);
                wait = 120;
            } else if (since > 60) {
                // A window over a screen (a lesson, a word): read a while, closed with Enter.
                game.TapKey("Return");
                wait = 30;
            }
        });
    }
    EXPECT_EQ(game.Run(kFirstRunFrames), 0);
    std::cout << "first run: " << game.MainLoopFrames() << " frames\n";
    for (const auto& level : levelFrames) {
        std::cout << "  " << level.first << ": " << level.second << " frames\n";
    }
    EXPECT_GE(endFrame, 0) << "the run stalled after:\n"
                           << seen.Text() << "\nlayers at the end:" << lastLayers << "\nthe last match-3 bot: "
                           << (match3.empty() ? std::string("none")
                                              : "held by \"" + match3.back()->Holding() + "\", " +
                                                    std::to_string(match3.back()->Swaps()) + " swaps, " +
                                                    std::to_string(match3.back()->Refused()) + " refused");
    EXPECT_EQ(madePlayer, kPlayerName);
    EXPECT_EQ(seen.screens, ExpectedJourney(BuiltGameFolder() + "/LevelsList.xml", 1, true)) << seen.Text();
    for (const char* level : {"Level_1_1", "Level_1_2", "ISpy_1", "Level_1_3", "Level_1_4", "Bonus_1", "altar"}) {
        EXPECT_TRUE(levelWon[level]) << level << " won by the bot";
    }
    ExpectCleanLog(game);

    // The same user starts the game again: "Continue" finds the map of the second country, whose flag opens its
    // first level.
    GameDriver again(BuiltGameFolder(), game);
    again.MakeOnlyCapturedPictures();
    ScreensSeen seenAgain;
    std::string player, level;
    int stage = 0, continued = -1, mapFrame = -1;
    wait = 0;
    const int kSecondRunFrames = 1500;
    for (int frame = 2; frame < kSecondRunFrames; ++frame) {
        again.At(frame, [&, frame] {
            const std::string top = TopLayerName();
            seenAgain.See(top, frame);
            if (wait > 0) {
                --wait;
                return;
            }
            if (continued >= 0) return;
            if (top == "MyMainMenu" && seenAgain.since > 30) {
                again.ClickAt(frame, kMenuButtonX, kContinueY);
                wait = 60;
            } else if (top == "Map" && seenAgain.since > 60) {
                Map::Map* map = TheMap();
                if (!map || map->FlagMoving()) return;
                // The second country's altar was visited before the program ended: the flag is next.
                int altarFor = 12;
                const Point click = NextMapClick(*map, altarFor);
                again.ClickAt(frame + 1, click.x, click.y);
                again.CaptureAt(frame + 1);
                mapFrame = frame + 1;
                wait = 120;
            } else if (top == "StageLayer_2" && seenAgain.since > 30) {
                Match3* field = StageField(2);
                player = gameInfo.getName();
                stage = gameInfo.getStage();
                level = field ? field->LevelName() : "<no field>";
                continued = frame + 1;
                again.CaptureAt(continued);
                again.At(continued + 1, [&again] { again.CloseWindow(); });
            }
        });
    }
    EXPECT_EQ(again.Run(kSecondRunFrames), 0);
    EXPECT_GE(continued, 0) << "the second start stalled after:\n" << seenAgain.Text();
    EXPECT_EQ(seenAgain.screens, (std::vector<std::string>{"menu", "map", "level Level_2_1"})) << seenAgain.Text();
    EXPECT_EQ(player, kPlayerName);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(level, "Level_2_1");
    ExpectCleanLog(again);

    // The second country's level stands where its map stood.
    const platform::gpu::FrameImage* map = again.Captured(mapFrame);
    const platform::gpu::FrameImage* field = again.Captured(continued);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(field, nullptr);
    platform::gpu::WritePng(*map, OutputDir() + "/bot-second-start-map.png");
    platform::gpu::WritePng(*field, OutputDir() + "/bot-second-start-level.png");
    int changed = 0;
    for (int y = 100; y < 500; y += 4) {
        for (int x = 300; x < 700; x += 4) changed += !SameColour(map->PixelRgba(x, y), field->PixelRgba(x, y), 24);
    }
    EXPECT_GT(changed, 5000) << "of 10000 probes of the field's place, so many show another picture than the map";
}

}  // namespace
