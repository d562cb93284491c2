// A lost match-3 level costs a life: the life is saved at once, the lost level's statistics come, and their "Ok"
// leads to the map, where the same round waits. The last life lost ends the game with a window that says so;
// its button goes on to the map with three new lives and the score started again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "platform/gpu/Device.h"
#include "state/GameInfo.h"

using namespace testing_support;

namespace {

const int kPlayX = kMenuButtonX, kPlayY = kContinueY;  // the menu's "Continue"
// The statistics panel's "Ok" and the game-over window's button, window pixels from the top-left.
const int kOkX = 513, kOkY = 504;
const int kGoOnX = 400, kGoOnY = 364;
// The level's titles are over and its stones rest.
const int kLevelUpFrame = 520;

bool Parchment(int r, int g, int b) { return r > 170 && g > 140 && b > 90 && r > b + 30; }
bool Ink(int r, int g, int b) { return r + g + b < 330; }
// The gold of the top bar's letters; the dark wood under them comes nowhere near.
bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 150 && r > b + 70; }

// An attribute of the saved player "Tester", as the file on disk holds it.
std::string SavedAttribute(const GameDriver& game, const std::string& name) {
    const std::string saved = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
    const size_t player = saved.find("<Player name=\"Tester\"");
    if (player == std::string::npos) return "no player";
    const size_t at = saved.find(" " + name + "=\"", player);
    if (at == std::string::npos) return "no " + name;
    const size_t from = at + name.size() + 3;
    return saved.substr(from, saved.find('"', from) - from);
}

struct LostLevel {
    int livesBefore;
    int livesSavedAfterLoss;
    bool gameOver;
    int livesAtTheMap;
    int scoreAtTheMap;
};

void PrintTo(const LostLevel& c, std::ostream* os) { *os << c.livesBefore << " lives before"; }

class Lives : public ::testing::TestWithParam<LostLevel> {};

TEST_P(Lives, ALostLevelCostsALifeAndItsRoundWaitsOnTheMap) {
    const LostLevel c = GetParam();
    GameDriver game(BuiltGameFolder());
    int statisticsAt = -1, gameOverAt = -1, mapAt = -1;
    std::string livesSavedAtStatistics;
    int stage = -1, level = -1, number = -1, livesAtMap = -1, scoreAtMap = -1;
    std::string gameType;

    game.At(1, [&] {
        MakeTesterAtStage(1);
        gameInfo.setLives(c.livesBefore);
        gameInfo.setScore(4321);
    });
    game.ClickAt(5, kPlayX, kPlayY);
    game.CaptureAt(kLevelUpFrame - 20);
    // The clock runs out.
    game.At(kLevelUpFrame, [] {
        ASSERT_NE(StageField(), nullptr);
        StageField()->TimeDisplay().SetTarget(0.0f);
        StageField()->TimeDisplay().SetNow(0.0f);
    });
    for (int f = kLevelUpFrame; f < 2400; ++f) {
        game.At(f, [&, f] {
            const std::string top = TopLayerName();
            if (top == "Statistics" && statisticsAt < 0) {
                statisticsAt = f;
                livesSavedAtStatistics = SavedAttribute(game, "lives");
                game.ClickAt(f + 430, kOkX, kOkY);
            } else if (top == "GameOver" && gameOverAt < 0) {
                gameOverAt = f;
                game.CaptureAt(f + 30);
                game.ClickAt(f + 40, kGoOnX, kGoOnY);
            } else if (top == "Map" && mapAt < 0) {
                mapAt = f;
                stage = gameInfo.getStage();
                level = gameInfo.getLevel();
                number = gameInfo.getNumber();
                livesAtMap = gameInfo.getLives();
                scoreAtMap = gameInfo.getScore();
                gameType = gameInfo.GetCurrentGameType();
                game.At(f + 60, [&] { game.CloseWindow(); });
            }
        });
    }
    EXPECT_EQ(game.Run(2600), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "[LUA]"), 0) << log;
    ASSERT_GE(statisticsAt, 0) << "the lost level showed no statistics";
    EXPECT_EQ(livesSavedAtStatistics, std::to_string(c.livesSavedAfterLoss)) << "the life is saved as it goes";
    EXPECT_EQ(gameOverAt >= 0, c.gameOver);
    ASSERT_GE(mapAt, 0) << "the lost level did not lead to the map";
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(number, 1) << "the lost round waits";
    EXPECT_EQ(livesAtMap, c.livesAtTheMap);
    EXPECT_EQ(scoreAtMap, c.scoreAtTheMap);
    EXPECT_EQ(gameType, "Map") << "the lost field is not kept to come back";

    // The level's panel shows the lives the player has.
    const platform::gpu::FrameImage* level1 = game.Captured(kLevelUpFrame - 20);
    ASSERT_NE(level1, nullptr);
    platform::gpu::WritePng(*level1, OutputDir() + "/lives-level-" + std::to_string(c.livesBefore) + ".png");
    EXPECT_GT(CountPixels(*level1, 20, 8, 140, 36, Gold), 60) << "the lives in the top bar";
    EXPECT_EQ(CountPixels(*level1, 200, 8, 440, 36, Gold), 0) << "the bar beyond them stays plain";

    if (c.gameOver) {
        const platform::gpu::FrameImage* over = game.Captured(gameOverAt + 30);
        ASSERT_NE(over, nullptr);
        platform::gpu::WritePng(*over, OutputDir() + "/lives-game-over.png");
        // The parchment window in the middle with its lines of ink and the button under them.
        EXPECT_GT(CountPixels(*over, 240, 200, 560, 230, Parchment), 320 * 30 * 9 / 10);
        EXPECT_GT(CountPixels(*over, 240, 230, 560, 330, Ink), 400);
        EXPECT_LT(CountPixels(*over, 310, 345, 490, 385, Parchment), 180 * 40 / 2) << "the button";
    }
}

INSTANTIATE_TEST_SUITE_P(Lives, Lives,
                         ::testing::Values(LostLevel{3, 2, false, 2, 4321}, LostLevel{1, 0, true, 3, 0}),
                         [](const ::testing::TestParamInfo<LostLevel>& info) {
                             return info.param.gameOver ? std::string("LastLife") : std::string("LivesLeft");
                         });

}  // namespace
