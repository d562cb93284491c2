// Profiles, the default record, the per-field accessors and the game's identities.
#include <climits>
#include <set>

#include "StateFixture.h"
#include "core/Random.h"

namespace {

using ProfilesTest = StateFixture;

// With no profile added, getters and setters still need a record to work on. GetPlayer("") reaches
// that same record, which shows that the change was stored and not made on a temporary copy.
TEST_F(ProfilesTest, WithoutProfilesTheDefaultRecordAnswersAndTakesChanges) {
    EXPECT_EQ(info.getLives(), 3);
    info.setLives(5);
    EXPECT_EQ(info.getLives(), 5);
    EXPECT_EQ(info.GetPlayer("").lives, 5) << "the default record took the change";
    EXPECT_EQ(info.getStage(), 0);
    EXPECT_EQ(info.getCycle(), 1);
    EXPECT_EQ(info.getNumShowSS(), 1);
    EXPECT_TRUE(info.getNeedShowMapAltarTip());
    EXPECT_TRUE(info.getShowHelp());
}

// Added in reverse, so the expected order can't come from the order of insertion.
TEST_F(ProfilesTest, PlayerNamesInNameOrderAndEmptyPastTheEnd) {
    info.AddNewPlayer("Bea");
    info.AddNewPlayer("Abe");
    EXPECT_EQ(info.getNumberOfPlayers(), 2);
    EXPECT_EQ(info.getPlayerName(0), "Abe");
    EXPECT_EQ(info.getPlayerName(1), "Bea");
    // The first index past the end, one below zero and both extremes of int. The index has to be
    // checked before it is used to step through the profiles.
    for (int i : {2, -1, INT_MAX, INT_MIN}) EXPECT_EQ(info.getPlayerName(i), "") << i;
}

// The active name and the active record are separate things: the name is answered as set, while
// the score comes from the default record because no profile has that name. Abe's 700 must survive
// the later setScore(40).
TEST_F(ProfilesTest, AnActiveNameWithoutProfileWorksOnTheDefaultRecord) {
    info.AddNewPlayer("Abe");
    info.setScore(700);
    info.setActivePlayer("Nobody");
    EXPECT_EQ(info.getName(), "Nobody");
    EXPECT_EQ(info.getScore(), 0);
    info.setScore(40);
    EXPECT_EQ(info.getScore(), 40);
    EXPECT_EQ(info.getScore(), 40) << "the same record on every call";
    EXPECT_EQ(info.GetPlayer("Abe").score, 700);
}

// Reading the score before the deletion matters, because it fills the cached lookup. A cache that
// outlived the profile would still answer 700 or point at a destroyed record. The active name
// stays, so the next lookup falls back to the default record and its 0.
TEST_F(ProfilesTest, DeletingTheActiveProfileLeavesTheDefaultRecord) {
    info.AddNewPlayer("Abe");
    info.setScore(700);
    ASSERT_EQ(info.getScore(), 700) << "the lookup is cached now";
    info.DeletePlayer("Abe");
    EXPECT_FALSE(info.isPlayerExist("Abe"));
    EXPECT_EQ(info.getName(), "Abe");
    EXPECT_EQ(info.getScore(), 0);
    // Deleting an unknown name changes nothing.
    info.DeletePlayer("Never there");
    EXPECT_TRUE(info.NoPlayers());
}

// setName changes the name inside the record, not the key it is stored under, so until a reload
// the profile is still found as Abe. Save writes the new name and Load builds the keys from it.
TEST_F(ProfilesTest, RenamingKeepsTheKeyUntilTheNextSaveAndLoad) {
    testing_support::WriteFile(game / "GameInfoDefault.xml", "<GameInfo version=\"7\"><Profiles/></GameInfo>");
    info.Load();
    info.AddNewPlayer("Abe");
    info.setScore(321);
    info.setName("Zoe");
    EXPECT_FALSE(info.isPlayerExist("Zoe"));
    EXPECT_EQ(info.getName(), "Abe");
    info.Save();

    // A second GameInfo on the same folders reads what was written, with no state left over from
    // the first.
    GameInfo again;
    again.SetFolders(game.Path(), user.Path());
    again.Load();
    EXPECT_TRUE(again.isPlayerExist("Zoe"));
    EXPECT_FALSE(again.isPlayerExist("Abe"));
    EXPECT_EQ(again.GetPlayer("Zoe").score, 321);
}

// The bonuses are handed out when a profile is created, so the order of calls counts: Plain is
// added before the key is set and keeps its zeros.
TEST_F(ProfilesTest, TheDeveloperKeyGivesNewProfilesFiveHundredOfEachBonus) {
    info.AddNewPlayer("Plain");
    info.setDeveloper(true);
    info.AddNewPlayer("Dev");
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(info.GetPlayer("Plain").bonusCount[kind], 0);
        EXPECT_EQ(info.GetPlayer("Dev").bonusCount[kind], 500);
        EXPECT_EQ(info.GetPlayer("Dev").bonusBeforeStageCount[kind], 500);
    }
    EXPECT_EQ(info.GetPlayer("").bonusCount[0], 0) << "the default record was built before the key was read";
}

// The valid kinds get distinct values, 10 to 13 and 20 to 23, so a write that strayed into a
// neighbouring entry or into the other array would show in the last loop.
TEST_F(ProfilesTest, BonusKindsOutsideTheFourReadZeroAndWriteNothing) {
    info.AddNewPlayer("Abe");
    for (int kind = 0; kind < 4; ++kind) {
        info.setBonusCount(kind, 10 + kind);
        info.setBonusBeforeStageCount(kind, 20 + kind);
    }
    for (int kind : {-1, 4, 5, INT_MAX, INT_MIN}) {
        info.setBonusCount(kind, 99);
        info.setBonusBeforeStageCount(kind, 99);
        EXPECT_EQ(info.getBonusCount(kind), 0) << kind;
        EXPECT_EQ(info.getBonusBeforeStageCount(kind), 0) << kind;
    }
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(info.getBonusCount(kind), 10 + kind);
        EXPECT_EQ(info.getBonusBeforeStageCount(kind), 20 + kind);
    }
}

TEST_F(ProfilesTest, ANewIdentityAvoidsThoseOfProfilesAndHiScores) {
    // The first draw of this seed is taken by a hi-score line, the second by another profile.
    RandomSeed(99);
    // Scales a draw to an identity: 0 gives 1 and 32767 gives 1 + 31998 = 31999. It has to match
    // the scaling inside setUID, or the two taken numbers would no longer be the ones it meets
    // first.
    const int first = 1 + static_cast<int>(RandomRaw() / 32767.0 * 31998.999);
    const int second = 1 + static_cast<int>(RandomRaw() / 32767.0 * 31998.999);
    info.AddNewPlayer("Other");
    info.GetPlayer("Other").uid = second;
    info.HiScores().push_back({"Old", 100, 1, 1, 1, first});
    info.AddNewPlayer("Abe");
    // Seeded again after the profiles are set up, so setUID starts from the draw that produced
    // first and must pass over two taken values.
    RandomSeed(99);
    info.setUID();
    const int uid = info.GetPlayer("Abe").uid;
    EXPECT_NE(uid, first);
    EXPECT_NE(uid, second);
    EXPECT_GE(uid, 1);
    EXPECT_LE(uid, 31999);
}

// With 31998 of the 31999 identities in use, random tries alone could go on for very long. setUID
// must still end and return the one free number.
TEST_F(ProfilesTest, IdentitiesAreFoundEvenWhenAlmostAllAreTaken) {
    info.AddNewPlayer("Abe");
    for (int uid = 1; uid <= 31999; ++uid) {
        if (uid != 12345) info.HiScores().push_back({"x", 0, 1, 1, 1, uid});
    }
    info.setUID();
    EXPECT_EQ(info.GetPlayer("Abe").uid, 12345);
}

// The size of the factor runs from 0.9 to 1.099, with a small allowance for float rounding at the
// top. The sign is drawn too, and 200 draws are enough for both to turn up.
TEST_F(ProfilesTest, TheCountryDriftIsNearOneWithEitherSign) {
    std::set<bool> signs;
    for (int i = 0; i < 200; ++i) {
        info.RandomizeDriftFactor();
        const float f = info.GetCountryDriftFactor();
        EXPECT_GE(std::abs(f), 0.9f);
        EXPECT_LE(std::abs(f), 1.099f + 1e-6f);
        signs.insert(f > 0);
    }
    EXPECT_EQ(signs.size(), 2u);
}

TEST_F(ProfilesTest, ARestartPutsTheCountersOfTheLevelStartBack) {
    info.AddNewPlayer("Abe");
    PlayerInfo& p = info.GetPlayer("Abe");
    p.score = 100;
    p.pieces = 2;
    p.numMatches = 7;
    p.tiles = 30;
    p.lives = 2;
    p.bonusCount = {1, 2, 3, 4};
    // Takes the snapshot that ResetInfoToBeginLevel copies back. The fields are all changed after
    // it, so a field left out of either copy would keep its later value.
    p.SaveRestartInfo();
    p.score = 900;
    p.pieces = 5;
    p.numMatches = 70;
    p.tiles = 300;
    p.lives = 1;
    p.bonusCount = {0, 0, 0, 0};
    info.ResetInfoToBeginLevel();
    EXPECT_EQ(p.score, 100);
    EXPECT_EQ(p.pieces, 2);
    EXPECT_EQ(p.numMatches, 7);
    EXPECT_EQ(p.tiles, 30);
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(p.bonusCount, (std::array<int, 4>{1, 2, 3, 4}));
}

}  // namespace
