// The world map in the running game: a won match-3 level leads through its statistics to the map, the flag
// travels from the round won to the next one, and the flag itself opens the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "map/Map.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

const int kPlayX = 400, kPlayY = 372;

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
    // The round just won is lit on the map once the flag is there: the mark's picture at its place (the fourth
    // mark at (184, 366) of the layout, partly under the flag); mid-journey it is only half lit.
    const int litRest = PictureMatches(*rest, mark, 184, 366), litMid = PictureMatches(*mid, mark, 184, 366);
    EXPECT_GE(litRest, 40) << "the lit mark at rest";
    EXPECT_LT(litMid, litRest / 2) << "the mark mid-journey";
    // The journey scroll's paper in its window at the right, with the next round's text on it.
    EXPECT_GT(CountPixels(*rest, 585, 140, 765, 280, Parchment), 8000) << "the scroll's paper";
    EXPECT_GT(CountPixels(*rest, 585, 140, 765, 280, [](int r, int g, int b) { return r < 90 && g < 80 && b < 70; }), 150)
        << "the round's text";
}

}  // namespace
