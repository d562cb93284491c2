// The world map in the running game: a won match-3 level leads through its statistics to the map, the flag
// travels from the round won to the next one, and the flag itself opens the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "core/LuaState.h"
#include "map/Map.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"

Map::Map* TheMap() {
    Layer* layer = Core::guiManager.getLayer("Map");
    return layer && layer->IsWidgetExists("Map") ? dynamic_cast<Map::Map*>(layer->getWidget("Map")) : nullptr;
}

// A picture's pixel at (x, y) from its lower-left corner, y up as the game places it.
std::uint32_t PictureAt(const GamePicture& picture, int x, int y) { return picture.At(x, picture.height - 1 - y); }

// The window pixel of a game-space point.
std::uint32_t ScreenAt(const platform::gpu::FrameImage& frame, int x, int y) { return frame.PixelRgba(x, 599 - y); }

// How many of the pole's opaque pixels stand in the frame with the pole's lower-left corner at (x, y).
int PoleMatches(const platform::gpu::FrameImage& frame, const GamePicture& pole, int x, int y) {
    int matches = 0;
    for (int py = 4; py < pole.height - 4; py += 3) {
        const std::uint32_t want = PictureAt(pole, pole.width / 2, py);
        if ((want & 0xFF) < 250) continue;
        matches += SameColour(ScreenAt(frame, x + pole.width / 2, y + py), want, 12);
    }
    return matches;
}

// How many of the picture's opaque pixels stand in the frame with its lower-left corner at (x, y).
int PictureMatches(const platform::gpu::FrameImage& frame, const GamePicture& picture, int x, int y) {
    int matches = 0;
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            const std::uint32_t want = PictureAt(picture, px, py);
            if ((want & 0xFF) < 250) continue;
            matches += SameColour(ScreenAt(frame, x + px, y + py), want, 16);
        }
    return matches;
}

int Opaque(const GamePicture& picture) {
    int n = 0;
    for (std::uint32_t c : picture.rgba) n += (c & 0xFF) >= 250;
    return n;
}

TEST(MapScreen, AWonLevelLeadsToTheMapTheFlagTravelsAndStartOpensTheNextLevel) {
    GameDriver game(BuiltGameFolder());
    int statisticsAt = -1, mapAt = -1, midAt = -1, restAt = -1;
    FPoint midFlag, restFlag;
    Point target;
    int markAfter = -2, markBefore = -2;
    std::vector<std::string> afterStart;
    int levelAfter = 0, numberAfter = 0;

    // The player stands on the second match-3 slot of the first country (after its hidden-object round).
    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
        gameInfo.setStage(1);
        gameInfo.setLevel(3);
        gameInfo.setNumber(1);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.At(520, [] {
        ASSERT_NE(StageField(), nullptr);
        StageField()->FinishLevel(0);
    });
    for (int f = 521; f < 2400; ++f) {
        game.At(f, [&, f] {
            const std::string top = TopLayerName();
            Map::Map* map = TheMap();
            if (statisticsAt < 0 && top == "Statistics") {
                statisticsAt = f;
                game.ClickAt(f + 430, 513, 504);  // "Ok" once the count is done
            }
            if (mapAt < 0 && top == "Map" && map && map->FlagMoving()) {
                mapAt = f;
                markBefore = map->MarkIndex();
            }
            if (mapAt >= 0 && midAt < 0 && map && map->FlagProgress() > 0.45f && map->FlagProgress() < 0.6f) {
                midAt = f;
                midFlag = map->FlagPos();
                game.CaptureAt(f);
            }
            if (midAt >= 0 && restAt < 0 && map && !map->FlagMoving()) {
                restAt = f + 60;
                restFlag = map->FlagPos();
                target = map->FlagTarget();
                markAfter = map->MarkIndex();
                game.CaptureAt(restAt);
                // The flag is the start button: a click on the pole's middle.
                game.ClickAt(restAt + 5, target.x + 18, 599 - (target.y + 26));
                game.At(restAt + 200, [&] {
                    afterStart = ScreenLayerNames();
                    levelAfter = gameInfo.getLevel();
                    numberAfter = gameInfo.getNumber();
                    game.CloseWindow();
                });
            }
        });
    }
    EXPECT_EQ(game.Run(2600), 0);
    ASSERT_GE(statisticsAt, 0) << "the won level never showed its statistics";
    ASSERT_GE(mapAt, 0) << "Ok did not lead to the map";
    ASSERT_GE(midAt, 0) << "the flag never travelled";
    ASSERT_GE(restAt, 0) << "the flag never arrived";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();

    // Won the fourth round: the flag leaves the third mark (the big one of the hidden-object round) for the fourth.
    EXPECT_EQ(markBefore, 3);
    EXPECT_EQ(markAfter, 3);
    EXPECT_FLOAT_EQ(restFlag._x, static_cast<float>(target.x));
    EXPECT_FLOAT_EQ(restFlag._y, static_cast<float>(target.y));
    ASSERT_FALSE(afterStart.empty());
    EXPECT_EQ(afterStart.back(), "StageLayer_1") << "the flag opens the next match-3 level";
    EXPECT_EQ(levelAfter, 3);
    EXPECT_EQ(numberAfter, 2);

    const platform::gpu::FrameImage* mid = game.Captured(midAt);
    const platform::gpu::FrameImage* rest = game.Captured(restAt);
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(rest, nullptr);
    platform::gpu::WritePng(*mid, OutputDir() + "/map-journey-mid.png");
    platform::gpu::WritePng(*rest, OutputDir() + "/map-journey-rest.png");

    GamePicture pole, mark, sea;
    ASSERT_TRUE(pole.Load(BuiltGameFolder() + "/textures/Map/flag_pole.png"));
    ASSERT_TRUE(mark.Load(BuiltGameFolder() + "/textures/Map/mark_1.png"));
    // The pole stands where the flag is: mid-way, lifted over the straight line; at rest on the mark.
    const int midX = static_cast<int>(std::lround(midFlag._x)), midY = static_cast<int>(std::lround(midFlag._y));
    EXPECT_GE(PoleMatches(*mid, pole, midX, midY), 6) << "the pole mid-journey at " << midX << "," << midY;
    // Mid-way the flag is lifted over the straight line between the two marks, and it has left that place at rest.
    EXPECT_GT(std::hypot(midFlag._x - restFlag._x, midFlag._y - restFlag._y), 8.0f);
    EXPECT_GT(CountChanged(*mid, *rest, midX - 4, 599 - (midY + 50), midX + 30, 599 - midY), 60)
        << "the flag's pixels at its mid-way place";
    EXPECT_GE(PoleMatches(*rest, pole, target.x, target.y), 6) << "the pole on the mark at " << target.x << "," << target.y;
    // The rounds passed are lit, the rounds to come are not: the second mark (118, 392) in the country's lit
    // picture, the last (226, 424), a big one, in the unlit one. Most of each picture stands (a passing shower
    // may cross it).
    GamePicture unlitBig, litBig;
    ASSERT_TRUE(unlitBig.Load(BuiltGameFolder() + "/textures/Map/mark_big_off.png"));
    ASSERT_TRUE(litBig.Load(BuiltGameFolder() + "/textures/Map/mark_big_1.png"));
    EXPECT_GE(PictureMatches(*rest, mark, 118, 392), Opaque(mark) / 2) << "a passed round";
    EXPECT_GE(PictureMatches(*rest, unlitBig, 226, 424), Opaque(unlitBig) / 2) << "a round to come";
    EXPECT_LT(PictureMatches(*rest, litBig, 226, 424), Opaque(litBig) / 4) << "a round to come is not lit";
    // The journey scroll's paper in its window at the right, with the next round's text on it.
    EXPECT_GT(CountPixels(*rest, 585, 140, 765, 280, Parchment), 8000) << "the scroll's paper";
    EXPECT_GT(CountPixels(*rest, 585, 140, 765, 280, [](int r, int g, int b) { return r < 90 && g < 80 && b < 70; }), 150)
        << "the round's text";
}

}  // namespace

namespace {

// A control's centre in window pixels.
Point ControlCentre(const std::string& layer, const std::string& name) {
    Widget* w = Core::guiManager.getLayer(layer)->getWidget(name);
    return Point(w->_x + w->_width / 2, 599 - (w->_y + w->_height / 2));
}

Map::Map* GalleryMap() {
    Layer* layer = Core::guiManager.getLayer("GalleryMap");
    return layer ? dynamic_cast<Map::Map*>(layer->getWidget("Map")) : nullptr;
}

TEST(MapScreen, TheGallerysMapStartsAtTheFirstRoundAndWonSendsTheFlagOn) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    std::vector<std::string> inMap, afterBack;
    int markFirst = -2, markWon = -2, stageWon = 0, numberWon = 0;
    Point firstTarget, wonTarget;
    bool moving = false;
    std::string activeAfter;

    game.At(1, [] {
        gameInfo.AddNewPlayer("Keeper");
    });
    game.OpenGalleryAt(5);
    game.At(90, [&] {
        const Point map = ControlCentre("Gallery", "MapButton");
        game.ClickAt(95, map.x, map.y);
    });
    game.At(230, [&] {
        inMap = ScreenLayerNames();
        markFirst = GalleryMap()->MarkIndex();
        firstTarget = GalleryMap()->FlagTarget();
        const Point won = ControlCentre("GalleryMap", "MapNextRound");
        game.ClickAt(235, won.x, won.y);
    });
    game.CaptureAt(230);
    game.At(280, [&] {
        moving = GalleryMap()->FlagMoving();
        markWon = GalleryMap()->MarkIndex();
        wonTarget = GalleryMap()->FlagTarget();
        stageWon = gameInfo.getStage();
        numberWon = gameInfo.getNumber();
    });
    game.CaptureAt(400);
    game.At(400, [&] {
        const Point back = ControlCentre("GalleryMap", "MapBack");
        game.ClickAt(405, back.x, back.y);
    });
    game.At(540, [&] {
        afterBack = ScreenLayerNames();
        activeAfter = gameInfo.getName();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(700), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    ASSERT_FALSE(inMap.empty());
    EXPECT_EQ(inMap.back(), "GalleryMap");
    EXPECT_EQ(markFirst, -1) << "a fresh traveller stands on the first country's place";
    EXPECT_EQ(firstTarget, Point(86, 424));
    EXPECT_TRUE(moving) << "Won sends the flag on";
    EXPECT_EQ(markWon, 0);
    EXPECT_EQ(stageWon, 1);
    EXPECT_EQ(numberWon, 2);
    EXPECT_NE(wonTarget, firstTarget);
    EXPECT_EQ(afterBack, (std::vector<std::string>{"Gallery"}));
    EXPECT_EQ(activeAfter, "Keeper") << "the player who was active comes back";

    const platform::gpu::FrameImage* first = game.Captured(230);
    const platform::gpu::FrameImage* won = game.Captured(400);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(won, nullptr);
    platform::gpu::WritePng(*first, OutputDir() + "/gallery-map.png");
    platform::gpu::WritePng(*won, OutputDir() + "/gallery-map-won.png");
    GamePicture pole, chart;
    ASSERT_TRUE(pole.Load(BuiltGameFolder() + "/textures/Map/flag_pole.png"));
    ASSERT_TRUE(chart.Load(BuiltGameFolder() + "/textures/Map/sea.jpg"));
    EXPECT_GE(PoleMatches(*first, pole, firstTarget.x, firstTarget.y), 6) << "the flag on the first country's place";
    EXPECT_GE(PoleMatches(*won, pole, wonTarget.x, wonTarget.y), 6) << "the flag on the first round's mark";
    // The open sea in the chart's middle (no land, no route there): the sea picture as it stands.
    int sea = 0;
    for (int x = 200; x < 320; x += 6) sea += SameColour(first->PixelRgba(x, 345), PictureAt(chart, x, 254), 24);
    EXPECT_GE(sea, 8) << "the sea";
}

}  // namespace

namespace {

// The flag opens the level the levels list names for the player's round: here the first country's hidden-object
// level, and leaving it unfinished brings the map back without a journey.
TEST(MapScreen, TheFlagOpensAHiddenObjectRoundAndItsMenuLeadsBackToTheMap) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> onMap, inLevel, back;
    Point target;
    bool movingBack = true;
    int levelBack = 0;

    game.At(1, [] {
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setStage(1);
        gameInfo.setLevel(2);
        gameInfo.setNumber(1);
        gameInfo.SetTrainedISpy();
    });
    // The map as a level's end brings it, with nothing won.
    game.At(10, [] { DoString("MapBeforeLevel() MapComing() Transition('CrossFade', { Layer1 = 'Map', EndHandler = 'MapArrived' })"); });
    game.At(120, [&] {
        onMap = ScreenLayerNames();
        target = TheMap()->FlagTarget();
        game.ClickAt(125, target.x + 18, 599 - (target.y + 26));
    });
    game.At(300, [&] {
        inLevel = ScreenLayerNames();
        game.TapKey("Escape");  // the level's menu
    });
    game.At(480, [&] {
        back = ScreenLayerNames();
        movingBack = TheMap()->FlagMoving();
        levelBack = gameInfo.getLevel();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(600), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    ASSERT_FALSE(onMap.empty());
    EXPECT_EQ(onMap.back(), "Map");
    ASSERT_FALSE(inLevel.empty());
    EXPECT_NE(std::find(inLevel.begin(), inLevel.end(), "ISpyFieldControl"), inLevel.end()) << "the hidden-object level";
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), "Map") << "the level's menu leads back to the map";
    EXPECT_FALSE(movingBack) << "nothing was won: no journey";
    EXPECT_EQ(levelBack, 2);
}

}  // namespace
