// The journey through stages, slots and cycles, the slot lookups, game types and their music.
#include <climits>
#include <utility>
#include <vector>

#include "StateFixture.h"

namespace {

using ProgressTest = StateFixture;

// Where a game stands, all counted from 1: the stage, the slot within it and the level within that
// slot. Stage 0 is the altar.
struct Position {
    int stage, level, number;
};

// The example stage has three slots with 3, 1 and 2 levels. Completing a level raises the number
// first; past the slot's last level the next slot begins at 1, and past the last slot the next
// stage does. So 1/1/3 leads to 1/2/1, and 1/3/2 to 2/1/1.
TEST_F(ProgressTest, CompletingLevelsWalksTheSlotsOfTheExampleStage) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    info.SSOptions().backgrounds = {true, false, false, false, false, false, false};
    p.numShowSS = 4;
    const Position expected[] = {{1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {1, 3, 1}, {1, 3, 2}, {2, 1, 1}};
    for (const Position& at : expected) {
        // Checked before each step, so the background of stage 2, at index 1, may not appear until
        // the last step enters that stage.
        EXPECT_FALSE(info.SSOptions().backgrounds[1]);
        info.CompleteLevel();
        EXPECT_EQ(p.stage, at.stage);
        EXPECT_EQ(p.level, at.level);
        EXPECT_EQ(p.number, at.number);
        EXPECT_EQ(p.currentGameType, "Map");
    }
    EXPECT_TRUE(info.SSOptions().backgrounds[1]) << "the new stage's screensaver background";
    EXPECT_EQ(p.numShowSS, 1);
    EXPECT_EQ(p.maxStage, 2);
    EXPECT_EQ(p.maxLevel, 1);
    EXPECT_EQ(p.cycle, 1);
}

// Slot 2 is the last of stage 7, so there is no next stage and the walk returns to 1/1/1 with the
// cycle raised. The furthest stage must not follow the position back down to 1.
TEST_F(ProgressTest, AfterTheLastLevelOfTheLastStageANewCycleBegins) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 7, 2, 1);
    p.maxStage = 7;
    p.maxLevel = 2;
    info.CompleteLevel();
    EXPECT_EQ(p.stage, 1);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.number, 1);
    EXPECT_EQ(p.cycle, 2);
    EXPECT_EQ(p.maxStage, 7);
    EXPECT_EQ(info.getMaxStage(), 7);
}

// Number 3 is the last level of slot 1, so completing it opens slot 2. Completing 1/1/1 afterwards
// puts the game at an earlier slot than the furthest one, which has to stay.
TEST_F(ProgressTest, TheFurthestSlotFollowsTheProgress) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 1, 1, 3);
    p.maxStage = 1;
    p.maxLevel = 1;
    info.CompleteLevel();
    EXPECT_EQ(p.maxLevel, 2);
    p.level = 1;
    p.number = 1;
    info.CompleteLevel();
    EXPECT_EQ(p.maxLevel, 2) << "replaying an earlier slot lowers nothing";
}

// Starts deep in a third cycle with no field at its starting value, so each reset can be seen.
TEST_F(ProgressTest, ANewGameStartsAtTheAltar) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 5, 1, 2, 3);
    p.score = 5000;
    p.lives = 1;
    p.difficultyLevel = 2.5f;
    p.bonusCount = {4, 4, 4, 4};
    p.Hints = {"Seen"};
    p.maxLevel = 3;
    p.totalTime = 99.0f;
    info.StartNewGame();
    EXPECT_EQ(info.getMaxStage(), 0);
    EXPECT_EQ(info.getStage(), 0);
    EXPECT_EQ(info.getLevelFileName(), "Altar");
    EXPECT_EQ(p.cycle, 1);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.difficultyLevel, 0.0f);
    EXPECT_EQ(p.bonusCount, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(p.Hints.empty());
    // The restart snapshot is renewed as well. Otherwise restarting the first level would bring
    // back the counters of the abandoned game.
    EXPECT_EQ(p.restartInfo.lives, 3);
    EXPECT_EQ(p.maxLevel, 3) << "not touched";
    EXPECT_EQ(p.totalTime, 99.0f) << "not touched";
    EXPECT_GE(p.uid, 1);
}

// getStage maps 8 to 1, while getMaxStage in the first cycle gives the stored number unmapped.
// From the second cycle on the whole journey has been open once, so it gives 7 wherever the game
// stands.
TEST_F(ProgressTest, StagePastTheLastReadsAsTheFirst) {
    PlayerInfo& p = Place("Abe", 8, 1, 1);
    EXPECT_EQ(info.getStage(), 1);
    EXPECT_EQ(info.getMaxStage(), 8) << "the stored stage in the first cycle";
    p.cycle = 2;
    for (int stage : {0, 3, 9}) {
        p.stage = stage;
        EXPECT_EQ(info.getMaxStage(), 7) << stage;
    }
}

// A round is the number of levels in the slots before, plus the number in the current one: 1/3/2
// gives 3 + 1 + 2 = 6. A slot past the end counts all three slots, so 1/99/1 gives 6 + 1 = 7.
TEST_F(ProgressTest, RoundsCountTheLevelsOfEarlierSlots) {
    UseExampleLevels();
    const std::pair<Position, int> cases[] = {{{1, 1, 1}, 1}, {{1, 1, 3}, 3}, {{1, 2, 1}, 4},
                                               {{1, 3, 1}, 5}, {{1, 3, 2}, 6}, {{1, 99, 1}, 7}};
    for (const auto& [at, round] : cases) {
        Place("Abe", at.stage, at.level, at.number);
        EXPECT_EQ(info.GetRound(), round) << at.level << "/" << at.number;
    }
}

// The tip lags one behind the level of the journey and starts again after 28: level 29 gives tip
// 28, level 30 gives tip 1, and stage 2 number 1, which is level 7, gives tip 6.
TEST_F(ProgressTest, LevelEndTipsRunThroughTwentyEight) {
    UseExampleLevels();
    // Stage 2 counts from 7: the number 23 is level 29 of the journey.
    const std::pair<int, int> cases[] = {{23, 28}, {24, 1}, {1, 6}, {INT_MAX, (INT_MAX - 1) % 28}};
    for (const auto& [number, tip] : cases) {
        Place("Abe", 2, 1, number);
        EXPECT_EQ(info.GetLevelEndTipNumber(), tip) << number;
    }
    // A negative number makes the remainder negative in C++, so the result has to be brought back
    // into 1 to 28.
    Place("Abe", 1, 1, -5);
    const int tip = info.GetLevelEndTipNumber();
    EXPECT_GE(tip, 1);
    EXPECT_LE(tip, 28);
}

TEST_F(ProgressTest, GameTypesChooseTheirTracks) {
    const std::pair<std::string, std::string> byType[] = {
        {"Bonus", "ISpy_2"}, {"ISpy", "ISpy_1"}, {"PrepareAltarLevel", "Altar"}, {"Map", "TimeOut"}, {"", "TimeOut"}};
    Place("Abe", 4, 1, 1);
    for (const auto& [type, track] : byType) EXPECT_EQ(info.GetGameTrackName(type), track) << type;
    // The tracks rotate by three with the stage: stage 2 gives 1, stage 3 gives 2, stage 4 gives
    // 3. Stage 8 breaks the rotation because it reads as stage 1, which has track 3.
    const char* byStage[] = {"Match3_2", "Match3_3", "Match3_1", "Match3_2", "Match3_3", "Match3_1", "Match3_2",
                             "Match3_3", "Match3_3"};
    for (int stage = 0; stage <= 8; ++stage) {
        Place("Abe", stage, 1, 1);
        EXPECT_EQ(info.GetGameTrackName("Match3"), byStage[stage]) << stage;
    }
    // An empty type stands for the current one, so Match3 has to be set for the second call. At
    // stage -4 a plain remainder would be negative and match none of the three tracks.
    info.SetCurrentGameType("Match3");
    Place("Abe", -4, 1, 1);
    EXPECT_NE(info.GetGameTrackName(""), "TimeOut") << "the current type; a stage below 0 still names a track";
}

// GameTrack chooses by the current type and differs from GetGameTrackName: Match3 in stage 1 has a
// fixed track, and later stages draw one of three others.
TEST_F(ProgressTest, EachLevelTypeHasItsTrack) {
    Place("Abe", 1, 1, 1);
    info.SetCurrentGameType("Match3");
    EXPECT_EQ(info.GameTrack(), "Match3_1");
    info.SetCurrentGameType("ISpy");
    EXPECT_EQ(info.GameTrack(), "ISpy_1");
    info.SetCurrentGameType("Bonus");
    EXPECT_EQ(info.GameTrack(), "ISpy_2");
    info.SetCurrentGameType("PrepareAltarLevel");
    EXPECT_EQ(info.GameTrack(), "") << "no track of its own";
    info.SetCurrentGameType("Match3");
    std::set<std::string> later;
    // The draw is random, so it is repeated often enough for all three tracks to turn up.
    // Comparing whole sets also shows that Match3_1 is never among them.
    for (int i = 0; i < 60; ++i) {
        Place("Abe", 3, 1, 1);
        later.insert(info.GameTrack());
    }
    EXPECT_EQ(later, (std::set<std::string>{"Match3_2", "Match3_3", "Match3_4"}));
}

// Until the first artefact is complete, found elements go to a training list and HasFoundElements
// stays false. Completing the artefact marks the training as done and moves the elements to the
// regular list, so pieces found by then are not lost.
TEST_F(ProgressTest, ElementsFoundInTrainingMoveWithTheFirstWholeArtefact) {
    Place("Abe", 1, 2, 1);
    info.SetCurrentGameType("ISpy");
    info.AddFoundElement("i1", 0);
    info.AddFoundElement("i1", 1);
    PlayerInfo& p = info.GetPlayer("Abe");
    EXPECT_EQ(p.trainingElements.size(), 2u);
    EXPECT_FALSE(info.HasFoundElements());
    info.AddFoundArtefact("i1");
    EXPECT_TRUE(p.isTrainedISpy);
    EXPECT_TRUE(info.IsElementFound("i1", 1));
    EXPECT_TRUE(p.trainingElements.empty());
    EXPECT_EQ(p.ArtefactsFound, std::vector<std::string>{"i1"});

    info.AddFoundElement("i1", 1);
    // The log holds the text of the failed condition, here and in the counts below. Rewording such
    // a condition in the game code breaks the test even if the behaviour stays the same.
    EXPECT_EQ(log.Count("wasInserted"), 1);
    info.AddFoundArtefact("i1");
    EXPECT_EQ(log.Count("std::find(a.begin(), a.end(), idArtefact) == a.end()"), 1);
    EXPECT_EQ(p.ArtefactsFound.size(), 2u) << "appended all the same";

    // Map levels have no elements to find, so the call is reported and stores nothing.
    info.SetCurrentGameType("Map");
    info.AddFoundElement("i2", 0);
    EXPECT_NE(log.Text().find("Bad value of currentGame: Map"), std::string::npos);
    EXPECT_FALSE(info.IsElementFound("i2", 0));
}

// ClearSavedData forgets used artefacts and training flags but leaves the saved Match3 level
// alone. ClearSavedLines removes the saved board rows and keeps the values saved beside them.
// SaveMatch3State takes these in the order artefact begin, sun energy, time, score.
TEST_F(ProgressTest, ForgettingAGameKeepsTheSavedMatch3Level) {
    Place("Abe", 1, 1, 1);
    info.SaveMatch3State("5", "0.5", "61.0", "1200");
    PlayerInfo& p = info.GetPlayer("Abe");
    p.savedMatch3.Line = {"1|2|", "3|4|"};
    info.AddUsedArtefact("a1");
    p.isTrainedBonus = true;
    info.ClearSavedData();
    EXPECT_FALSE(info.HasUsedArtefacts());
    EXPECT_FALSE(p.isTrainedBonus);
    EXPECT_EQ(info.GetSavedScore(), "1200");
    EXPECT_EQ(info.GetSavedTime(), "61.0");
    EXPECT_EQ(p.savedMatch3.Line.size(), 2u);
    info.ClearSavedLines();
    EXPECT_TRUE(p.savedMatch3.Line.empty());
    EXPECT_EQ(info.GetSavedArtefactBegin(), "5");
    EXPECT_EQ(info.GetSavedSunEnergy(), "0.5");
}

// Adding twice stores one entry, so the first removal empties the list and the second finds
// nothing. Both slips are reported and neither stops the game.
TEST_F(ProgressTest, UsedArtefactsAreReportedWhenAddedTwiceOrRemovedAbsent) {
    Place("Abe", 0, 1, 1);
    info.AddUsedArtefact("x");
    info.AddUsedArtefact("x");
    EXPECT_EQ(log.Count("result.second"), 1);
    info.RemoveUsedArtefact("x");
    info.RemoveUsedArtefact("x");
    EXPECT_EQ(log.Count("erased == 1"), 1);
    EXPECT_FALSE(info.HasUsedArtefacts());
}

// The lookups answer for the slot at the current position. Asking for a kind of data the slot's
// type doesn't have is reported in the log but still answered from the slot.
TEST_F(ProgressTest, SlotLookupsOfTheCurrentPosition) {
    UseExampleLevels();
    Place("Abe", 1, 1, 2);
    EXPECT_EQ(info.getLevelFileName(), "A2");
    EXPECT_EQ(info.getTypeLevel(), "TYPE_MATCH3");
    EXPECT_EQ(info.GetCurrentMatch3ArtefactId(), "a2");
    EXPECT_EQ(info.GetCurrentLevelArtefactIds(), std::vector<std::string>{"a2"});
    Place("Abe", 1, 2, 1);
    EXPECT_EQ(info.getTypeLevel(), "TYPE_ISPY");
    EXPECT_EQ(info.GetCurrentISpyLevelFile(), "ISpy\\One.xml");
    EXPECT_EQ(info.GetCurrentLevelArtefactIds(), (std::vector<std::string>{"i1", "i2", "i3", "i4"}));
    // Taken after the matching lookups, so the later total proves that the two mismatched ones
    // added one report each and nothing more.
    const int before = log.Total();
    EXPECT_EQ(info.GetCurrentMatch3ArtefactId(), "i1") << "reported, answered all the same";
    EXPECT_EQ(log.Count("_allStageInfo[p.stage-1]._levels[p.level-1]._type == MyLevelInfo::TYPE_MATCH3"), 1);
    EXPECT_EQ(info.GetBonusLevelFile(), "ISpy\\One.xml") << "reported, answered all the same";
    EXPECT_EQ(log.Count("levelInfo._type == MyLevelInfo::TYPE_BONUS"), 1);
    EXPECT_EQ(log.Total(), before + 2);
    Place("Abe", 7, 2, 1);
    EXPECT_EQ(info.getTypeLevel(), "TYPE_BONUS");
    EXPECT_EQ(info.GetBonusLevelFile(), "ISpy\\B7.xml");
    EXPECT_EQ(info.GetBonusLevelActionsFile(), "ISpy\\B7a.xml");
    EXPECT_EQ(info.GetBonusLevelArtefactId(), "Crystal7");
    EXPECT_EQ(info.GetStageArtefactIds(), (std::vector<std::string>{"s7a", "s7b"})) << "bonus slots do not count";
    EXPECT_EQ(info.GetStageArtefactCount(), 2);
    // Two is not one of the expected stage sizes, so the count is reported and returned unchanged.
    EXPECT_EQ(log.Count("num == 8 || num == 12"), 1);
    Place("Abe", 1, 1, 1);
    EXPECT_EQ(info.GetStageArtefactCount(), 9);
    // The table calls count from 0, unlike Place: stage 0, slot 1 is the hidden-object slot at
    // 1/2, and string 3 is its fourth id.
    EXPECT_EQ(info.GetStageTableCount(0, 1), 4);
    EXPECT_EQ(info.GetStageTableString(0, 1, 3), "i4");
}

// Positions outside the levels list answer "" or 0 and never read outside it.
TEST_F(ProgressTest, PositionsOutsideTheListAnswerNothing) {
    UseExampleLevels();
    // Each coordinate goes below its range and past its end while the others are valid, then all
    // go to the extremes of int. Indexing with stage - 1 would overflow at INT_MIN, so the range
    // has to be checked before the subtraction.
    const Position outside[] = {{0, 1, 1},   {-1, 1, 1},  {8, 1, 1},        {99, 1, 1},  {1, 0, 1},
                                {1, 4, 1},   {1, -3, 1},  {1, 1, 0},        {1, 1, 4},   {1, 1, -7},
                                {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}, {1, INT_MAX, 1}};
    for (const Position& at : outside) {
        const std::string where = std::to_string(at.stage) + "/" + std::to_string(at.level) + "/" + std::to_string(at.number);
        Place("Abe", at.stage, at.level, at.number);
        // Only the first slot of stage 1 is in the list here; its number is outside.
        const bool slotExists = at.stage == 1 && at.level == 1;
        // Stage 0 is left out because the altar does have a level file name.
        if (at.stage != 0) {
            EXPECT_EQ(info.getLevelFileName(), "") << where;
        }
        EXPECT_EQ(info.GetCurrentMatch3ArtefactId(), "") << where;
        EXPECT_TRUE(info.GetCurrentLevelArtefactIds().empty()) << where;
        EXPECT_EQ(info.GetLevelRainVolume(), 0) << where;
        // These lookups depend on the slot and not on the number, so a bad number inside an
        // existing slot still has a type to answer.
        if (!slotExists) {
            EXPECT_EQ(info.getTypeLevel(), "") << where;
            EXPECT_EQ(info.GetCurrentISpyLevelFile(), "") << where;
            EXPECT_EQ(info.GetBonusLevelFile(), "") << where;
            EXPECT_EQ(info.GetBonusLevelActionsFile(), "") << where;
            EXPECT_EQ(info.GetBonusLevelArtefactId(), "") << where;
        }
        // The results of these two are left open; the calls just have to return for such
        // positions. CompleteLevel comes last because it moves the game and would spoil the checks
        // above.
        info.GetRound();
        info.GetLevelEndTipNumber();
        info.CompleteLevel();
        EXPECT_LE(info.GetPlayer("Abe").stage, 7) << where;
    }
    // Counted from 0, so 7 is the first stage past the end, slot 3 the first past the three of
    // stage 1, and string 3 the first past those of its first slot.
    const int table[][3] = {{-1, 0, 0}, {7, 0, 0}, {0, -1, 0}, {0, 3, 0}, {0, 0, -1},
                            {0, 0, 3}, {INT_MAX, 0, 0}, {0, INT_MAX, 0}, {0, 0, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}};
    for (const auto& t : table) {
        EXPECT_EQ(info.GetStageTableString(t[0], t[1], t[2]), "") << t[0] << "/" << t[1] << "/" << t[2];
        // The count takes no string index. Rows such as {0, 0, 3} name an existing slot, whose
        // count isn't 0, so they are skipped.
        if (t[2] == 0) {
            EXPECT_EQ(info.GetStageTableCount(t[0], t[1]), 0) << t[0] << "/" << t[1];
        }
    }
}

// Stage 0 has no slots to walk through, so completing it goes straight to 1/1/1.
TEST_F(ProgressTest, CompletingTheAltarLeadsToTheFirstStage) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 0, 1, 1);
    info.CompleteLevel();
    EXPECT_EQ(p.stage, 1);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.number, 1);
}

// The volume is looked up by the level's file name, which comes from the example levels, so both
// lists have to be loaded. The first of two entries with the same name wins, and text that is no
// number, like "many", reads as 0.
TEST_F(ProgressTest, TheRainVolumeOfTheCurrentLevel) {
    UseExampleLevels();
    ASSERT_TRUE(info.LoadLevelMapFromText(R"(<Levels>
        <Level name="A1" rainVolume="45" time="1" chips="1" sun_inc4="0" sun_inc5="0" sun_inc6="0" tip_time="0" qMusor="0" addBonusK="0" alpha="0"/>
        <Level name="A2" rainVolume="many" time="1" chips="1" sun_inc4="0" sun_inc5="0" sun_inc6="0" tip_time="0" qMusor="0" addBonusK="0" alpha="0"/>
        <Level name="A1" rainVolume="99" time="1" chips="1" sun_inc4="0" sun_inc5="0" sun_inc6="0" tip_time="0" qMusor="0" addBonusK="0" alpha="0"/>
    </Levels>)"));
    Place("Abe", 1, 1, 1);
    EXPECT_EQ(info.GetLevelRainVolume(), 45) << "the first entry of the name";
    Place("Abe", 1, 1, 2);
    EXPECT_EQ(info.GetLevelRainVolume(), 0);
    Place("Abe", 1, 1, 3);
    EXPECT_EQ(info.GetLevelRainVolume(), 0) << "no entry";
}

// The stage is stored as the furthest after mapping, so 9 becomes 1, even though that lowers the
// 6. The slot goes back to 1 and the collected suns to 0, while the number within the slot is
// kept.
TEST_F(ProgressTest, KillProgressKeepsTheStageAsTheFurthest) {
    PlayerInfo& p = Place("Abe", 9, 3, 2);
    p.sunCollected = 4;
    p.maxStage = 6;
    info.KillProgress();
    EXPECT_EQ(p.maxStage, 1);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.sunCollected, 0);
    EXPECT_EQ(p.number, 2);
}

// KillShowHints clears more than the list of seen hints: the swapped flag and the wish to show the
// altar tip on the map go with it.
TEST_F(ProgressTest, HintsAndTheirFlagsAreForgottenTogether) {
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    info.ShowHint("TutorialBomb");
    info.ArtefactSwapped();
    EXPECT_TRUE(info.IsHintShow("TutorialBomb"));
    EXPECT_TRUE(info.IsArtefactSwapped());
    info.KillShowHints();
    EXPECT_FALSE(info.IsHintShow("TutorialBomb"));
    EXPECT_FALSE(info.IsArtefactSwapped());
    EXPECT_FALSE(p.needShowMapAltarTip);
}

}  // namespace
