// The sun on its own: what feeds the meter, when it is ready, what its tool-tip says and which sectors are
// greeted.
#include <gtest/gtest.h>

#include <string>

#include "match3/FieldPanels.h"
#include "match3/FieldSun.h"

namespace {

// Stands in for the text lookup that ToolTipText is handed. Each id comes back in angle brackets,
// so an expected string shows which ids were asked for and what was put between them.
std::string Text(const std::string& id) { return "<" + id + ">"; }

TEST(FieldSun, IncrementsComeFromTheLevelAboveThreeChipsAndCapAtFifteen) {
    Match3Parts::FieldSun sun;
    // The three numbers stand behind the steps for 4, 5 and 6 chips, but the sun does not use them
    // as given: 0.2 becomes 0.15, 0.3 becomes 0.21 and 0.4 becomes 0.28. Counts of three or fewer,
    // -1 included, give 0.01, and 15 or 40 chips give no more than 6.
    sun.SetIncrements(0.2f, 0.3f, 0.4f);
    struct Case {
        int chips;
        float increment;
    } cases[] = {{-1, 0.01f}, {0, 0.01f}, {3, 0.01f}, {4, 0.15f}, {5, 0.21f}, {6, 0.28f}, {15, 0.28f}, {40, 0.28f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(sun.Increment(c.chips), c.increment) << c.chips << " chips";
    sun.ResetIncrements();
    EXPECT_FLOAT_EQ(sun.Increment(6), 0.01f);
}

TEST(FieldSun, QueuedMatchesFeedTheMeterOldestFirstUntilItIsReady) {
    Match3Parts::FieldSun sun;
    // The third number is large so that one match of six fills the meter from 0.15 and the stop at
    // 1.0 can be seen.
    sun.SetIncrements(0.2f, 0.3f, 2.0f);
    EXPECT_EQ(sun.PopQueued(), -1) << "nothing waits";
    sun.QueueChips(4);
    sun.QueueChips(6);
    const int first = sun.PopQueued();
    EXPECT_EQ(first, 4);
    Match3Parts::FieldSun::Gain gain = sun.Feed(first);
    EXPECT_TRUE(gain.taken);
    EXPECT_FLOAT_EQ(gain.increment, 0.15f);
    EXPECT_FALSE(gain.becameReady);
    EXPECT_FLOAT_EQ(sun.Fill(), 0.15f);
    EXPECT_FALSE(sun.IsReady());

    gain = sun.Feed(sun.PopQueued());
    EXPECT_TRUE(gain.becameReady);
    EXPECT_FLOAT_EQ(sun.Fill(), 1.0f) << "the meter stops at full";
    EXPECT_TRUE(sun.IsReady());
    EXPECT_EQ(sun.PopQueued(), -1);

    // A ready sun takes nothing more, and neither does a burning one.
    sun.QueueChips(5);
    // The pop takes the match out of the queue before Feed refuses it, so it is not kept for a
    // later sun.
    EXPECT_FALSE(sun.Feed(sun.PopQueued()).taken);
    EXPECT_FLOAT_EQ(sun.Fill(), 1.0f);
    sun.BurnStarted();
    EXPECT_FALSE(sun.IsReady());
    EXPECT_TRUE(sun.IsBurning());
    // Empties the meter by hand, so that the refusal below can come only from the burning state
    // and not from a full meter.
    sun.Meter().SetNow(0.0f);
    EXPECT_FALSE(sun.Feed(5).taken);
    sun.BurnEnded();
    EXPECT_FALSE(sun.IsBurning());
    // Increment(0) is 0.01, yet Feed takes nothing for zero chips, so the count is checked apart
    // from the step.
    EXPECT_FALSE(sun.Feed(0).taken) << "an empty match";
    EXPECT_FLOAT_EQ(sun.Feed(5).increment, 0.21f);
}

TEST(FieldSun, ToolTipSaysNotReadyThePercentOrReady) {
    Match3Parts::FieldSun sun;
    EXPECT_EQ(sun.ToolTipText(Text), "<NotReady>");
    // The percentage is cut, not rounded: 45.7 shows as 45.
    sun.Restore(0.457f);
    EXPECT_EQ(sun.ToolTipText(Text), "<SunNotExist> 45<Procent>");
    EXPECT_FALSE(sun.IsReady());
    sun.Restore(1.0f);
    EXPECT_EQ(sun.ToolTipText(Text), "<ReadyToUse>");
    EXPECT_TRUE(sun.IsReady()) << "a saved full sun is ready at once";
}

TEST(FieldSun, FilledSectorsAreGreetedOnceAndAgainAfterEmptying) {
    Match3Parts::FieldSun sun;
    Match3Parts::SunSymbol sectors[Match3Parts::FieldSun::kSectors];
    sectors[0].alpha = 255;
    // One step below 255 is not yet filled, so only sector 0 is reported.
    sectors[1].alpha = 254;
    Match3Parts::FieldSun::SectorNews news = sun.UpdateSectors(sectors);
    ASSERT_EQ(news.filled.size(), 1u);
    EXPECT_EQ(news.filled[0], 0);
    EXPECT_FALSE(news.completed);
    EXPECT_TRUE(sun.UpdateSectors(sectors).filled.empty()) << "greeted once";

    sectors[0].alpha = 10;
    EXPECT_TRUE(sectors[0].announced) << "still lit enough";
    sun.UpdateSectors(sectors);
    sectors[0].alpha = 9;
    // Once an update has seen alpha 9 the flag in the sector is down, which lets the next 255
    // count as news.
    sun.UpdateSectors(sectors);
    EXPECT_FALSE(sectors[0].announced);
    sectors[0].alpha = 255;
    EXPECT_EQ(sun.UpdateSectors(sectors).filled.size(), 1u) << "greeted again after emptying";
}

TEST(FieldSun, AFullMeterCompletesTheSunOnceUntilTheBurnerEnds) {
    Match3Parts::FieldSun sun;
    Match3Parts::SunSymbol sectors[Match3Parts::FieldSun::kSectors];
    sun.Meter().SetNow(0.99f);
    EXPECT_FALSE(sun.UpdateSectors(sectors).completed);
    sun.Meter().SetNow(1.0f);
    Match3Parts::FieldSun::SectorNews news = sun.UpdateSectors(sectors);
    EXPECT_TRUE(news.completed);
    EXPECT_TRUE(news.filled.empty()) << "the six sectors are taken as greeted";
    for (int k = 0; k < Match3Parts::FieldSun::kSectors - 1; ++k) EXPECT_TRUE(sectors[k].announced) << k;
    EXPECT_FALSE(sun.UpdateSectors(sectors).completed);
    // Nothing lowers the meter here. Burning alone allows the completion to be reported a second
    // time.
    sun.BurnStarted();
    sun.BurnEnded();
    EXPECT_TRUE(sun.UpdateSectors(sectors).completed) << "a full sun after the burner completes again";
}

TEST(FieldSun, ANewLevelForgetsTheLastOnesSunButNotItsMeter) {
    Match3Parts::FieldSun sun;
    sun.Restore(1.0f);
    sun.SetPressed(true);
    sun.QueueChips(4);
    sun.ResetLevel();
    // Readiness is a state of its own: it is cleared while the meter still reads 1.0.
    EXPECT_FALSE(sun.IsReady());
    EXPECT_FALSE(sun.IsPressed());
    EXPECT_FALSE(sun.IsBurning());
    EXPECT_EQ(sun.PopQueued(), -1);
    EXPECT_FLOAT_EQ(sun.Fill(), 1.0f);
}

TEST(FieldSun, IsPressedInsideItsDiscOnly) {
    const Point centre(Match3Parts::FieldPanels::kSunCentreX, Match3Parts::FieldPanels::kSunCentreY);
    const int r = Match3Parts::FieldPanels::kSunRadius;
    EXPECT_TRUE(Match3Parts::FieldSun::IsOnSun(centre));
    EXPECT_TRUE(Match3Parts::FieldSun::IsOnSun(Point(centre.x + r - 1, centre.y)));
    // The edge is outside: a distance of exactly r misses, r - 1 hits.
    EXPECT_FALSE(Match3Parts::FieldSun::IsOnSun(Point(centre.x + r, centre.y)));
    EXPECT_FALSE(Match3Parts::FieldSun::IsOnSun(Point(centre.x, centre.y - r)));
}

}  // namespace
