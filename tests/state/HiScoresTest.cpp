// The hi-score table: one line per game, best first, ten lines at most.
#include <vector>

#include "StateFixture.h"

namespace {

using HiScoresTest = StateFixture;

// Flattens the table to its scores in line order, so a case can compare the order and the length
// in one go.
std::vector<int> Scores(GameInfo& info) {
    std::vector<int> scores;
    for (const HiScoresElem& elem : info.HiScores()) scores.push_back(elem.score);
    return scores;
}

// One write into a prepared table. The position in newLine counts from 1 because getHiScoresLine
// does.
struct HiScoreCase {
    const char* what;
    std::vector<int> before;  // scores; the line of uid 500 + i holds before[i]
    int uid;                  // the game writing its result
    int score;
    std::vector<int> after;
    int newLine;  // where the new result stands, from 1; 0 when dropped
};

TEST_F(HiScoresTest, ResultsTakeTheirPlaceByScore) {
    const HiScoreCase cases[] = {
        {"an equal score ranks below", {900, 500, 500, 100}, 1, 500, {900, 500, 500, 500, 100}, 4},
        {"best of all", {900, 500}, 1, 1000, {1000, 900, 500}, 1},
        {"empty table", {}, 1, 0, {0}, 1},
        {"lower than a full table", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 0, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 0},
        {"a full table loses its last", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 5, {10, 9, 8, 7, 6, 5, 5, 4, 3, 2}, 7},
        {"the same game replaces its line", {900, 800, 100}, 501, 300, {900, 300, 100}, 2},
        {"even by a higher one", {900, 800, 100}, 502, 950, {950, 900, 800}, 1},
    };
    // Each case gets its own GameInfo, so no line or uid of an earlier case can take part in the
    // ranking.
    for (const HiScoreCase& c : cases) {
        GameInfo fresh;
        fresh.AddNewPlayer("Abe");
        for (size_t i = 0; i < c.before.size(); ++i) {
            // The uids tell a rerun from a new game: 501 is the second line, so writing 300 over
            // its 800 gives 900, 300, 100 although the result is worse. A uid of 1 matches no line
            // and has to be inserted.
            fresh.HiScores().push_back({"Old", c.before[i], 1, 1, 1, 500 + static_cast<int>(i)});
        }
        PlayerInfo& p = fresh.GetPlayer("Abe");
        p.uid = c.uid;
        p.score = c.score;
        fresh.WriteResultToHiScores();
        EXPECT_EQ(Scores(fresh), c.after) << c.what;
        if (c.newLine > 0) {
            EXPECT_EQ(fresh.getHiScoresLine(c.newLine).uid, c.uid) << c.what;
            EXPECT_EQ(fresh.getHiScoresLine(c.newLine).name, "Abe") << c.what;
        }
    }
}

TEST_F(HiScoresTest, TheLineCarriesTheProgressOfTheGame) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 1, 3, 2, 2);
    p.score = 4321;
    info.WriteResultToHiScores();
    HiScoresElem line = info.getHiScoresLine(1);
    EXPECT_EQ(line.name, "Abe");
    EXPECT_EQ(line.stage, 1);
    // Slots 1 and 2 of the example stage hold 3 + 1 levels, and number 2 of slot 3 makes 6.
    EXPECT_EQ(line.round, 6);
    EXPECT_EQ(line.cycle, 2);
    EXPECT_EQ(line.uid, p.uid);
    // The uid is unchanged, so the second write replaces the line and the size stays 1.
    p.stage = 8;
    info.WriteResultToHiScores();
    EXPECT_EQ(info.HiScores().size(), 1u);
    EXPECT_EQ(info.getHiScoresLine(1).stage, 1) << "a stage past the last is written as the first";
}

}  // namespace
