// The flag on the map: the mark it stands on for each kind of level slot, its journey after a won level (the
// wait, the samples once, the splash at its point, the new country lit only on entering it) and the rewind of a
// new journey; the journey scroll's pages.
#include <gtest/gtest.h>

#include <cmath>

#include "MapFixture.h"
#include "QueuedAndPlayed.h"
#include "fx/ParticleEffect.h"
#include "map/MapScroll.h"

namespace map_test {
namespace {

using testing_support::TimesPlayed;

class MapJourneyTest : public MapFixture {
protected:
    // Effects of that name the map started (none of them is drawn here, so none has ended).
    int Started(const std::string& name, FPoint* at = nullptr) const {
        int n = 0;
        for (size_t i = 0; i < map->Effects().Count(); ++i) {
            const ParticleEffect* e = map->Effects().At(i);
            if (e && e->Name() == name) {
                ++n;
                if (at) *at = FPoint(e->posX, e->posY);
            }
        }
        return n;
    }

    // The scripts' way after a won level: the progress has moved on, then the flag travels.
    void Journey() {
        Send("SetMoveFlag");
        Send("SetFlag");
        Send("InitLevel");
        Send("MoveFlag");
    }
};

TEST_F(MapJourneyTest, FlagStandsOnTheMarkOfEachSlotKind) {
    struct Case {
        int stage, level, number;
        int mark;
        Point target;
    };
    // Stage 1: match-3 (two levels), hidden object, match-3 (two levels), bonus. The flag stands on the round
    // last won; of six marks the third and the sixth are big.
    const Case cases[] = {
        {1, 1, 1, -1, KeyAt(0)},                                              // the country's own place
        {1, 1, 2, 0, Point(MarkAt(0, 0).x + 2, MarkAt(0, 0).y + 6)},         // after a match-3 round
        {1, 2, 1, 1, Point(MarkAt(0, 1).x + 2, MarkAt(0, 1).y + 6)},         // a match-3 slot counts its levels
        {1, 3, 1, 2, Point(MarkAt(0, 2).x + 6, MarkAt(0, 2).y + 10)},        // after the hidden-object round: big
        {1, 3, 2, 3, Point(MarkAt(0, 3).x + 2, MarkAt(0, 3).y + 6)},
        {1, 4, 1, 4, Point(MarkAt(0, 4).x + 2, MarkAt(0, 4).y + 6)},         // standing before the bonus round
        {2, 1, 1, -1, KeyAt(1)},
        {2, 3, 1, 2, Point(MarkAt(1, 2).x + 2, MarkAt(1, 2).y + 6)},         // of ten marks the third is small
    };
    SetUpMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.level << "/" << c.number);
        Place(c.stage, c.level, c.number);
        Send("SetFlag");
        EXPECT_EQ(map->CountryIndex(), c.stage - 1);
        EXPECT_EQ(map->MarkIndex(), c.mark);
        EXPECT_EQ(map->FlagTarget(), c.target);
        // Not travelling: the flag is put straight on its place.
        EXPECT_FLOAT_EQ(map->FlagPos()._x, static_cast<float>(c.target.x));
        EXPECT_FLOAT_EQ(map->FlagPos()._y, static_cast<float>(c.target.y));
        EXPECT_TRUE(map->FlagShown());
    }
}

TEST_F(MapJourneyTest, AltarAndUnknownStagesShowNoFlag) {
    SetUpMap();
    for (int stage : {0, -3}) {
        SCOPED_TRACE(stage);
        Place(1, 1, 2);
        Send("SetFlag");
        ASSERT_TRUE(map->FlagShown());
        Place(stage, 1, 1);
        Send("SetFlag");
        Send("InitLevel");
        EXPECT_FALSE(map->FlagShown());
        Run(1.0f);
        map->Draw();
    }
}

TEST_F(MapJourneyTest, JourneyWaitsThenTravelsOnceWithOneSplash) {
    SetUpMap();
    Place(1, 1, 2);
    Send("SetFlag");
    const FPoint from = map->FlagPos();
    Place(1, 2, 1);
    Journey();
    ASSERT_TRUE(map->FlagMoving());
    // The start delay: the flag stays, nothing sounds yet.
    Run(0.6f);
    EXPECT_FLOAT_EQ(map->FlagPos()._x, from._x);
    EXPECT_FLOAT_EQ(map->FlagProgress(), 0.0f);
    EXPECT_EQ(TimesPlayed("MoveFlagInMap"), 0);
    // Half way the flag is lifted 15 units over the straight line.
    Run(0.1f + 0.5f / 0.7f);
    const Point to = map->FlagTarget();
    const float p = map->FlagProgress();
    ASSERT_GT(p, 0.4f);
    ASSERT_LT(p, 0.6f);
    EXPECT_NEAR(map->FlagPos()._x, from._x + (to.x - from._x) * p, 0.01f);
    EXPECT_NEAR(map->FlagPos()._y, from._y + (to.y - from._y) * p + 15.0f * std::sin(p * 3.1415925f), 0.01f);
    EXPECT_EQ(Started("MapSplash"), 0);
    Run(2.0f);
    EXPECT_FALSE(map->FlagMoving());
    EXPECT_FLOAT_EQ(map->FlagPos()._x, static_cast<float>(to.x));
    EXPECT_FLOAT_EQ(map->FlagPos()._y, static_cast<float>(to.y));
    EXPECT_EQ(TimesPlayed("MoveRollInMap"), 1);
    EXPECT_EQ(TimesPlayed("MoveFlagInMap"), 1);
    FPoint splash;
    EXPECT_EQ(Started("MapSplash", &splash), 1);
    EXPECT_FLOAT_EQ(splash._x, static_cast<float>(static_cast<int>(from._x) + 7));
    EXPECT_FLOAT_EQ(splash._y, static_cast<float>(static_cast<int>(from._y) + 3));
    // Not a new country: no lighting.
    EXPECT_EQ(TimesPlayed("NewCountry"), 0);
    EXPECT_EQ(Started("NewCountry3"), 0);
}

TEST_F(MapJourneyTest, SplashComesAtSixtyPercent) {
    SetUpMap();
    Place(1, 1, 2);
    Send("SetFlag");
    Place(1, 2, 1);
    Journey();
    int steps = 0;
    while (Started("MapSplash") == 0 && steps < 300) {
        map->Update(1.0f / 30.0f);
        ++steps;
    }
    EXPECT_GT(map->FlagProgress(), 0.6f);
    EXPECT_LT(map->FlagProgress(), 0.6f + 0.7f / 30.0f + 1e-4f);
}

TEST_F(MapJourneyTest, EnteringACountryLightsItOnlyAtItsFirstRound) {
    SetUpMap();
    Place(1, 4, 1);
    Send("SetFlag");
    EXPECT_EQ(map->Layout().covers[1].state, 0);  // not reached: covered
    Place(2, 1, 1);
    Journey();
    EXPECT_EQ(map->MarkIndex(), -1);
    EXPECT_EQ(map->FlagTarget(), KeyAt(1));
    Run(0.7f + 0.6f / 0.7f + 0.1f);
    EXPECT_EQ(TimesPlayed("NewCountry"), 1);
    FPoint at;
    EXPECT_EQ(Started("NewCountry3", &at), 1);
    EXPECT_FLOAT_EQ(at._x, 70.0f + 35.0f);
    EXPECT_FLOAT_EQ(at._y, 90.0f);
    EXPECT_EQ(map->Layout().texts[1].state, 2);   // the name lights up
    EXPECT_EQ(map->Layout().covers[1].state, 3);  // the cover goes
    Run(4.0f);
    EXPECT_EQ(map->Layout().texts[1].state, 0);
    EXPECT_EQ(map->Layout().covers[1].state, 1);
    EXPECT_EQ(TimesPlayed("NewCountry"), 1);
}

TEST_F(MapJourneyTest, NewJourneyRewindsEveryMarkAndBlocksInput) {
    SetUpMap();
    Place(1, 1, 1);
    gameInfo.ActivePlayer().cycle = 2;
    Send("SetFlag");
    Send("NewCycle");
    EXPECT_TRUE(map->RewindRunning());
    EXPECT_TRUE(map->InputBlocked());
    for (const Map::MapCountryCover& cover : map->Layout().covers) EXPECT_EQ(cover.state, 2);
    // 0.04 s a step: the rewind's clock passes 1 on every step, one mark a step.
    int steps = 0;
    while (map->RewindRunning() && steps < 200) {
        map->Update(0.04f);
        ++steps;
    }
    EXPECT_EQ(steps, 59);  // nine in each of countries 7 down to 2, five in the first
    EXPECT_EQ(map->CountryIndex(), 0);
    EXPECT_EQ(map->MarkIndex(), -1);
    // 2.36 s have passed: the new journey's window opened at 2 s and holds the input one more second.
    EXPECT_TRUE(map->InputBlocked());
    for (int i = 0; i < 18; ++i) map->Update(0.04f);
    EXPECT_FALSE(map->InputBlocked());
}

TEST_F(MapJourneyTest, RewindPassesThroughEachCountryInTurn) {
    SetUpMap();
    Place(1, 1, 1);
    Send("SetFlag");
    Send("NewCycle");
    struct Seen {
        int step, country, mark;
    };
    const Seen seen[] = {{1, 6, 7}, {9, 5, 8}, {18, 4, 8}, {53, 1, 0}, {54, 0, 4}, {58, 0, 0}};
    int step = 0;
    for (const Seen& s : seen) {
        while (step < s.step) {
            map->Update(0.04f);
            ++step;
        }
        SCOPED_TRACE(step);
        EXPECT_EQ(map->CountryIndex(), s.country);
        EXPECT_EQ(map->MarkIndex(), s.mark);
    }
}

// Page turns of the journey scroll, one press each from the page shown.
TEST(MapScrollPages, RefusedInTheFirstJourneyWrappedLater) {
    struct Case {
        const char* what;
        int stage, round;  // the page shown
        bool top;          // which button
        int cycle;
        int playerStage, playerRound;
        int toStage, toRound;
        bool turns;
    };
    const Case cases[] = {
        {"back from the first page, first journey", 0, 0, true, 1, 2, 3, 0, 0, false},
        {"back from the first page, later journey", 0, 0, true, 2, 2, 3, 6, 9, true},
        {"back over a country's start", 3, 0, true, 1, 3, 4, 2, 9, true},
        {"back into the first country", 1, 0, true, 1, 3, 4, 0, 5, true},
        {"on from the player's own page, first journey", 2, 3, false, 1, 2, 3, 2, 3, false},
        {"on from the player's own page, later journey", 2, 3, false, 2, 2, 3, 2, 4, true},
        {"on within a passed country", 1, 4, false, 1, 2, 3, 1, 5, true},
        {"on past the first country's last round", 0, 5, false, 1, 2, 3, 1, 0, true},
        {"on past the player's country, first journey", 2, 9, false, 1, 2, 9, 2, 9, false},
        {"on past the last country, later journey", 6, 9, false, 2, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map::MapScroll scroll;
        scroll.shownStage = c.stage;
        scroll.shownRound = c.round;
        Map::MapScroll::Player player;
        player.stage = c.playerStage;
        player.round = c.playerRound;
        player.cycle = c.cycle;
        if (c.top)
            scroll.PressTop(player);
        else
            scroll.PressBottom(player);
        EXPECT_EQ(scroll.running, c.turns);
        if (!c.turns) {
            EXPECT_FLOAT_EQ(scroll.progress, 1.0f);
            EXPECT_FLOAT_EQ(scroll.offset, 0.0f);
        }
        // Run the turn out: the page shown becomes the target, or stays.
        bool ended = false;
        for (int i = 0; i < 60; ++i) ended = scroll.Update(1.0f / 30.0f, -1.0f) || ended;
        EXPECT_EQ(ended, c.turns);
        EXPECT_EQ(scroll.shownStage, c.turns ? c.toStage : c.stage);
        EXPECT_EQ(scroll.shownRound, c.turns ? c.toRound : c.round);
        EXPECT_FALSE(scroll.running);
    }
}

TEST(MapScrollPages, PressesWaitForTheTurnAndTheFollow) {
    Map::MapScroll scroll;
    Map::MapScroll::Player player;
    player.stage = 3;
    player.round = 5;
    scroll.shownStage = 2;
    scroll.shownRound = 4;
    scroll.PressTop(player);
    ASSERT_TRUE(scroll.running);
    scroll.Update(0.25f, -1.0f);
    scroll.Update(0.25f, -1.0f);
    const float offset = scroll.offset;
    EXPECT_GT(offset, 0.0f);  // sliding towards earlier rounds
    scroll.PressBottom(player);  // ignored while turning
    EXPECT_EQ(scroll.targetRound, 3);
    EXPECT_EQ(scroll.direction, 1);
    scroll.Update(1.0f, -1.0f);
    EXPECT_EQ(scroll.shownRound, 3);
    scroll.StartFollowing();
    scroll.PressTop(player);
    EXPECT_FALSE(scroll.running);
    // The follow waits for the flag's start delay, then slides a page down.
    scroll.Update(0.1f, 0.5f);
    EXPECT_FLOAT_EQ(scroll.progress, 0.0f);
    scroll.Update(0.1f, -0.01f);
    scroll.Update(0.5f, -0.01f);
    EXPECT_LT(scroll.offset, 0.0f);
    for (int i = 0; i < 60; ++i) scroll.Update(1.0f / 30.0f, -0.01f);
    EXPECT_FALSE(scroll.follow);
    EXPECT_FLOAT_EQ(scroll.offset, 0.0f);
}

TEST(MapScrollPages, ButtonsAtTheEndsOfTheFirstJourney) {
    struct Case {
        int stage, round, cycle;
        bool top, bottom;
    };
    // The player stands on country 3, round 5 (indexes 2 and 4).
    const Case cases[] = {{0, 0, 1, false, true}, {0, 0, 2, true, true}, {2, 4, 1, true, false},
                          {2, 4, 3, true, true},  {1, 7, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage << "/" << c.round << " cycle " << c.cycle);
        Map::MapScroll scroll;
        scroll.shownStage = c.stage;
        scroll.shownRound = c.round;
        Map::MapScroll::Player player;
        player.stage = 2;
        player.round = 4;
        player.cycle = c.cycle;
        EXPECT_EQ(scroll.TopButtonShown(player), c.top);
        EXPECT_EQ(scroll.BottomButtonShown(player), c.bottom);
    }
}

}  // namespace
}  // namespace map_test

namespace map_test {
namespace {

TEST(MapCrystalPaths, KeysFromStartOverTheCentreToTheTarget) {
    struct Case {
        Point start, centre, target;
        float x1, y1;  // the second keys
        float x2, x3;
    };
    const Case cases[] = {
        {Point(700, 500), Point(300, 300), Point(86, 424), 540.0f, 150.0f, 290.0f, 310.0f},  // right, high: down first
        {Point(100, 100), Point(300, 300), Point(86, 424), 260.0f, 200.0f, 310.0f, 290.0f},  // left, low: half way up
        {Point(300, 350), Point(400, 200), Point(5, 6), 140.0f, 275.0f, 390.0f, 410.0f},     // x 300 counts as right
        {Point(299, 351), Point(400, 200), Point(5, 6), 459.0f, 1.0f, 410.0f, 390.0f},      // y 351 drops by 350
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y);
        const Map::MapCrystal crystal = Map::MapCrystal::Make("", c.start, c.centre, c.target, 0.0f);
        // Five keys: progress 0, 0.25, 0.5, 0.75 and 1 land on them.
        EXPECT_NEAR(crystal.x.getGlobalFrame(0.0f), static_cast<float>(c.start.x), 0.01f);
        EXPECT_NEAR(crystal.x.getGlobalFrame(0.25f), c.x1, 0.01f);
        EXPECT_NEAR(crystal.x.getGlobalFrame(0.5f), c.x2, 0.01f);
        EXPECT_NEAR(crystal.x.getGlobalFrame(0.75f), c.x3, 0.01f);
        EXPECT_NEAR(crystal.x.getGlobalFrame(1.0f), static_cast<float>(c.target.x), 0.01f);
        EXPECT_NEAR(crystal.y.getGlobalFrame(0.25f), c.y1, 0.01f);
        EXPECT_NEAR(crystal.y.getGlobalFrame(0.5f), static_cast<float>(c.centre.y), 0.01f);
        EXPECT_NEAR(crystal.y.getGlobalFrame(1.0f), static_cast<float>(c.target.y), 0.01f);
        EXPECT_NEAR(crystal.scale.getGlobalFrame(0.5f), 0.8f, 0.01f);
        EXPECT_NEAR(crystal.scale.getGlobalFrame(1.0f), 0.0f, 0.01f);
    }
}

class MapCrystalsTest : public MapFixture {};

TEST_F(MapCrystalsTest, CutSceneCrystalsReachTheirCountriesOneAfterAnother) {
    SetUpMap();
    Place(1, 1, 1);
    Send("SetFlag");
    Send("StartMult");
    ASSERT_TRUE(map->MultMode());
    ASSERT_EQ(map->Crystals().size(), 3u);
    EXPECT_EQ(map->CountryIndex(), 0);
    EXPECT_FLOAT_EQ(map->Crystals()[1].delay, 0.5f);
    EXPECT_FLOAT_EQ(map->Crystals()[2].delay, 1.0f);
    // 2.5 s at 0.4 a second: the first crystal arrives; the second, half a second later, has passed 80 %.
    int splashes = 0;
    for (int i = 0; i < 75 + 3; ++i) map->Update(1.0f / 30.0f);
    EXPECT_TRUE(map->Crystals()[0].arrived);
    EXPECT_TRUE(map->Crystals()[1].passedSplash);
    EXPECT_FALSE(map->Crystals()[1].arrived);
    EXPECT_EQ(map->CountryIndex(), 1);
    for (size_t i = 0; i < map->Effects().Count(); ++i) {
        const ParticleEffect* e = map->Effects().At(i);
        if (!e || e->Name() != "MapSplash") continue;
        ++splashes;
        if (splashes == 1) {
            EXPECT_FLOAT_EQ(e->posX, static_cast<float>(KeyAt(0).x + 7));
            EXPECT_FLOAT_EQ(e->posY, static_cast<float>(KeyAt(0).y + 3));
        }
    }
    EXPECT_EQ(splashes, 2);
    EXPECT_EQ(map->Layout().texts[0].state, 2);  // the first country lights
    Run(3.0f);
    EXPECT_EQ(map->CountryIndex(), 3);
    Send("EndMult");
    EXPECT_FALSE(map->MultMode());
    EXPECT_TRUE(map->Crystals().empty());
}

}  // namespace
}  // namespace map_test
