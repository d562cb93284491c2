// A bot plays a level headless with the mouse, by the game's own hint: the score rises by what the
// matches are worth, a saved level comes back as it was, and the clock running out loses the level.
#include "FieldFixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/paths/DataFile.h"

namespace {

class BotPlay : public FieldFixture {
protected:
    void Click(const Point& cell) {
        const Point p = CellPoint(cell.x, cell.y);
        field->MouseMove(p);
        field->MouseDown(p);
        field->MouseUp(p);
    }

    // One swap by the hint, then frames until the field rests again; every frame's score step is checked
    // against the chips that left in that frame. Returns the points the swap brought.
    int SwapByHint() {
        field->FindHint();
        const Point first = field->HintFirst();
        const Point second = field->HintSecond();
        if (first.x < 0) return -1;
        const int moves = field->MovesMade();
        Click(first);
        Click(second);
        EXPECT_EQ(field->MovesMade(), moves + 1) << "the hint's pair is a valid swap";
        int gained = 0;
        std::set<const Chip*> before(Pointers());
        for (int frame = 0; frame < 600; ++frame) {
            const int score = gameInfo.getScore();
            const bool refilling = field->IsRefillPending();
            Frame();
            std::set<const Chip*> now(Pointers());
            std::map<int, int> leftByType;
            for (const Chip* chip : now) {
                if (!before.count(chip)) ++leftByType[chip->getType()];
            }
            before = now;
            int expected = 0;
            // A reshuffle clears the colours without scoring them.
            if (refilling || !field->IsRefillPending()) {
                for (const auto& entry : leftByType) expected += entry.second * (entry.second - 2) * 5;
            }
            EXPECT_EQ(gameInfo.getScore() - score, expected) << "frame " << frame;
            gained += gameInfo.getScore() - score;
            if (frame > 30 && Settled()) break;
        }
        return gained;
    }

    std::set<const Chip*> Pointers() const {
        std::set<const Chip*> chips;
        for (const auto& chip : field->Grid().Removed()) chips.insert(chip.get());
        return chips;
    }

    bool Settled() const {
        return !field->IsBusy() && !field->IsRefillPending() && field->Grid().Removed().empty() && AllAtRest();
    }

    std::vector<std::string> Snapshot() const {
        std::vector<std::string> rows = GridText(field->Grid(), 8, 8);
        for (int j = 0; j < 8; ++j) {
            for (int i = 0; i < 8; ++i) {
                const Chip* chip = field->Grid().At(i, j).chip.get();
                rows.push_back(chip ? std::to_string(chip->GetLock()) : "-");
            }
        }
        return rows;
    }
};

TEST_F(BotPlay, SwapsByTheHintScoreTheirMatchesASavedLevelComesBackAndTheClockLosesIt) {
    LoadLevel();
    EXPECT_FLOAT_EQ(field->LevelTime(), 24.0f) << "30 seconds less a fifth";
    EXPECT_EQ(gameInfo.GetCurrentGameType(), "Match3");

    int scoringSwaps = 0;
    int chains = 0;
    for (int attempt = 0; attempt < 12 && scoringSwaps < 4; ++attempt) {
        ASSERT_TRUE(RunUntilSettled());
        const int gained = SwapByHint();
        if (gained > 0) ++scoringSwaps;
        chains = std::max(chains, field->Chain());
        EXPECT_NE(gained, 0) << "a valid swap always matches";
    }
    EXPECT_EQ(scoringSwaps, 4);
    EXPECT_TRUE(field->IsTimerRunning());
    ASSERT_TRUE(RunUntilSettled());

    // Saved at shut-down, restored at the next start.
    const std::vector<std::string> field1 = Snapshot();
    const float remaining = field->RemainingTime();
    const int score = gameInfo.getScore();
    ASSERT_GT(score, 0);
    field->AcceptMessage(Message("SaveGame"));
    EXPECT_EQ(gameInfo.ActivePlayer().savedMatch3.Line.size(), 11u);
    field->AcceptMessage(Message("ReleaseResources"));
    field->AcceptMessage(Message("LoadGame"));
    TakeMessages();
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_TRUE(field->IsRestoredLevel());
    EXPECT_FALSE(field->IsBusy()) << "no start texts for a restored level";
    EXPECT_EQ(Snapshot(), field1);
    EXPECT_NEAR(field->RemainingTime(), remaining, 1e-4);
    EXPECT_FLOAT_EQ(field->ScoreDisplay(0).Target(), float(score));
    Frame();
    std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowRestartQuest"), 1);

    // The clock stands until the first swap, then runs out.
    Run(2.0f);
    EXPECT_NEAR(field->RemainingTime(), remaining, 1e-4);
    ASSERT_TRUE(RunUntilSettled());
    ASSERT_GT(SwapByHint(), 0);
    Sound::soundSystem.ClearPlayedSamples();
    for (float t = 0.0f; t < 30.0f && !field->IsLevelEnded(); t += kStep) Frame();
    ASSERT_TRUE(field->IsLevelEnded());
    EXPECT_LE(field->RemainingTime(), 0.0f);
    EXPECT_TRUE(Played("LevelLost"));
    const State::LevelExp& exp = usersGameExp.Get("Bot", "Plain");
    EXPECT_EQ(exp.Failed, 1);
    EXPECT_FLOAT_EQ(exp.TotalTime, 24.0f);
    EXPECT_TRUE(testing_support::FileExists(user / "GameInfo.xml"));
    EXPECT_TRUE(testing_support::FileExists(user / "users_game_exp.xml"));

    messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowLoseLife"), 0);
    Run(2.9f);
    messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowLoseLife"), 0);
    Run(0.2f);
    messages = TakeMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "ShowLoseLife"), 1);

    // The saved field of a level that timed out is gone, and the game returns to the map.
    field->AcceptMessage(Message("SaveGame"));
    EXPECT_TRUE(gameInfo.ActivePlayer().savedMatch3.Line.empty());
    EXPECT_EQ(gameInfo.GetCurrentGameType(), "Map");
    // The next "LoadLevel" starts the level afresh.
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_FALSE(field->IsRestoredLevel());
    EXPECT_TRUE(field->IsBusy());
    EXPECT_FALSE(field->IsLevelEnded());
}

TEST_F(BotPlay, ABrokenSavedFieldComesBackWithItsGoodSquaresAndTheRestRefilled) {
    LoadLevel();
    field->AcceptMessage(Message("SaveGame"));
    std::vector<std::string>& rows = gameInfo.ActivePlayer().savedMatch3.Line;
    ASSERT_EQ(rows.size(), 11u);
    rows[0] = "0|1|x|777|-10|E|2|";  // three broken tokens and a row one short
    rows.resize(5);                    // rows 5 to 7 missing
    gameInfo.ActivePlayer().savedMatch3.Time = "nan";
    field->AcceptMessage(Message("ReleaseResources"));
    field->AcceptMessage(Message("LoadGame"));
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    EXPECT_EQ(field->Grid().At(0, 0).chip->getType(), 0);
    EXPECT_EQ(field->Grid().At(1, 0).chip->getType(), 1);
    EXPECT_FALSE(field->Grid().At(2, 0).chip);
    EXPECT_FALSE(field->Grid().At(0, 6).chip);
    EXPECT_EQ(field->Grid().At(0, 6).bg, Square::CELL);
    EXPECT_FLOAT_EQ(field->RemainingTime(), field->LevelTime()) << "a time that is no number is the whole time";
    ASSERT_TRUE(RunUntilSettled());
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) EXPECT_TRUE(field->Grid().At(i, j).chip) << i << "," << j;
    }
}

}  // namespace
