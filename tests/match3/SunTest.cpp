// The sun: its gain from big matches, the ready sun, the press that burns, and the burner's targets.
#include "FieldFixture.h"

#include <algorithm>
#include <set>

#include "core/Math.h"
#include "match3/SunTargets.h"
#include "ui/TextResources.h"

namespace {

// Only the delayed calls advance: the sun's take comes, nothing else on the field moves.
void RunScheduler(float seconds) {
    for (float t = 0.0f; t < seconds; t += FieldFixture::kStep) eventScheduler.Update(FieldFixture::kStep);
}

struct GainCase {
    const char* name;
    std::vector<std::string> rows;
    float gain;  // of "Plain": sun_inc4 0.2, sun_inc5 0.3, sun_inc6 0.4
};

class SunGain : public FieldFixture, public ::testing::WithParamInterface<GainCase> {};

TEST_P(SunGain, ABigMatchFeedsTheSunAMomentLater) {
    const GainCase& c = GetParam();
    LoadLevel();
    DrawGrid(field->Grid(), c.rows);
    ASSERT_TRUE(field->FindMatches());
    RunScheduler(0.6f);
    EXPECT_FLOAT_EQ(field->SunFill(), 0.0f) << c.name << ": not before 666 ms";
    RunScheduler(0.1f);
    EXPECT_NEAR(field->SunFill(), c.gain, 1e-5) << c.name;
    EXPECT_FALSE(field->IsSunReady());
    EXPECT_NEAR(StringToFloat(gameInfo.GetLevelStat("Sun")), c.gain, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SunGain,
                         ::testing::Values(GainCase{"three", {"bcd", "aaa"}, 0.0f},
                                           GainCase{"four", {"bcdb", "aaaa"}, 0.2f * 0.75f},
                                           GainCase{"five", {"bcdbc", "aaaaa"}, 0.3f * 0.7f},
                                           GainCase{"seven", {"bcdbcdb", "aaaaaaa"}, 0.4f * 0.7f},
                                           GainCase{"four and five", {"bbbbd", "aaaaa"}, 0.15f + 0.21f}));

TEST_F(FieldFixture, AFullSunIsReadyAndGainsNoMoreUntilUsed) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    for (const char* done : {"TutorialMatch3", "TutorialTakeSun", "TutorialPieces"}) gameInfo.ShowHint(done);
    LoadLevel();
    EXPECT_EQ(field->SunToolTipText(), GetStringResource("NotReady"));
    field->SunMeter().SetNow(0.25f);
    DrawGrid(field->Grid(), {"bcdb", "aaaa"});
    ASSERT_TRUE(field->FindMatches());
    RunScheduler(0.7f);
    EXPECT_EQ(field->SunToolTipText(), GetStringResource("SunNotExist") + " 40" + GetStringResource("Procent"));

    field->SunMeter().SetNow(0.9f);
    DrawGrid(field->Grid(), {"bcdbc", "aaaaa"});
    ASSERT_TRUE(field->FindMatches());
    RunScheduler(0.7f);
    EXPECT_FLOAT_EQ(field->SunFill(), 1.0f);
    EXPECT_TRUE(field->IsSunReady());
    EXPECT_EQ(field->TutorialQueue().back().first, "TutorialFullSun");

    DrawGrid(field->Grid(), {"bcdbc", "aaaaa"});
    Sound::soundSystem.ClearPlayedSamples();
    ASSERT_TRUE(field->FindMatches());
    EXPECT_TRUE(Played("ChipToSun")) << "the chips still fly";
    RunScheduler(0.7f);
    EXPECT_FLOAT_EQ(field->SunFill(), 1.0f);

    // The shown meter catches up and the full sun announces itself once.
    EXPECT_FALSE(Played("SunComplete"));
    Run(3.0f);
    EXPECT_FLOAT_EQ(field->SunMeter().Current(), 1.0f);
    const auto& played = Sound::soundSystem.PlayedSamples();
    EXPECT_EQ(std::count(played.begin(), played.end(), "SunComplete"), 1);
}

TEST_F(FieldFixture, APressOnTheReadySunAndAReleaseBurnChipsAndEmptyTheMeter) {
    LoadLevel();
    const Point sun(Match3Parts::FieldPanels::kSunCentreX, Match3Parts::FieldPanels::kSunCentreY);
    // Not ready: the press is not taken.
    EXPECT_FALSE(field->MouseDown(sun));
    EXPECT_FALSE(field->IsSunPressed());

    // Made ready the way the take does.
    DrawGrid(field->Grid(), {"bcdbc", "aaaaa"});
    field->SunMeter().SetNow(0.99f);
    ASSERT_TRUE(field->FindMatches());
    RunScheduler(0.7f);
    ASSERT_TRUE(field->IsSunReady());
    DrawGrid(field->Grid(), {"abcdab", "cdabcd", "abcdab", "cdabcd", "abcdab"});
    field->Grid().Context().chipTypes = {4};

    EXPECT_TRUE(field->MouseDown(sun));
    EXPECT_TRUE(field->IsSunPressed());
    Sound::soundSystem.ClearPlayedSamples();
    field->MouseUp(CellPoint(3, 3));
    EXPECT_FALSE(field->IsSunPressed());
    EXPECT_FALSE(field->IsSunReady());
    EXPECT_TRUE(field->IsSunBurning());
    EXPECT_TRUE(field->IsBusy());
    // The rays strike one by one; the field takes moves again when the last is gone.
    ASSERT_TRUE(RunEffects());
    EXPECT_FALSE(field->IsSunBurning());
    EXPECT_FALSE(field->IsBusy());
    EXPECT_TRUE(Played("SunStart"));
    EXPECT_FLOAT_EQ(field->SunFill(), 0.0f);
    EXPECT_FLOAT_EQ(gameInfo.ActivePlayer().sunEnergy, 0.0f);
    EXPECT_EQ(gameInfo.GetLevelStat("SunU"), "1");
    // Fourteen chips struck: as many refill chips came down.
    int refilled = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j) refilled += field->Grid().At(i, j).chip->getType() == 4;
    }
    EXPECT_EQ(refilled, 14);
}

TEST_F(FieldFixture, EachSectorThatFillsIsGreetedOnceAndAgainAfterItEmptied) {
    LoadLevel();
    Run(1.0f);
    field->ScreenEffects().Clear();
    field->SunMeter().SetNow(0.5f);  // three sectors full, the fourth half
    Frame();
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("NewSector"), 3);
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("NewSector"), 3) << "not greeted twice";
    EXPECT_EQ(field->ScreenEffects().Count("SunBurner"), 0);

    field->ScreenEffects().Clear();
    field->SunMeter().SetNow(0.0f);
    Frame();
    Frame();
    field->SunMeter().SetNow(2.0f / 7.0f);
    Frame();
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("NewSector"), 2) << "emptied sectors are greeted again";

    // A full meter greets with the burner, not with sparkles for each sector.
    field->ScreenEffects().Clear();
    field->SunMeter().SetNow(0.0f);
    Frame();
    Frame();
    field->SunMeter().SetNow(1.0f);
    Frame();
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("SunBurner"), 1);
    EXPECT_EQ(field->ScreenEffects().Count("NewSector"), 0);
}

TEST_F(FieldFixture, TheReadySunsSwellStartsOneRingOnceThePanelsAreIn) {
    LoadLevel();
    Run(2.0f);
    field->ScreenEffects().Clear();
    field->Panels().sunRingStage = 1;
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("SunRing"), 1);
    EXPECT_EQ(field->ScreenEffects().Count("ActiveSun"), 1);
    EXPECT_EQ(field->Panels().sunRingStage, 2);
    Frame();
    EXPECT_EQ(field->ScreenEffects().Count("SunRing"), 1) << "one ring per swell";
}

TEST(SunTargets, TheChipUnderABonusOrAPieceIsAlwaysStruck) {
    Match3Parts::FieldGrid grid;
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        RandomSeed(seed);
        DrawGrid(grid, {"L..*", "a.Bb", "c.dc"});
        EXPECT_EQ(Match3Parts::ChooseSunTargets(grid, 0), (std::vector<Point>{{0, 1}, {2, 0}, {3, 1}})) << seed;
    }
    // A bomb on the bottom row has no colour chip under it; the one above it is no target of its own.
    DrawGrid(grid, {"a", "B"});
    EXPECT_TRUE(Match3Parts::ChooseSunTargets(grid, 0).empty());
}

TEST(SunTargets, OneDebrisChipAndAtMostTheAskedNumberOfOthers) {
    Match3Parts::FieldGrid grid;
    RandomSeed(7);
    DrawGrid(grid, {"MabM", "cdMa"});
    const std::vector<Point> onlyDebris = Match3Parts::ChooseSunTargets(grid, 0);
    ASSERT_EQ(onlyDebris.size(), 1u);
    EXPECT_EQ(grid.At(onlyDebris[0].x, onlyDebris[0].y).chip->getType(), Chip::DEBRIS);

    // Fewer colour chips than asked: every one is struck, and the choice ends.
    const std::vector<Point> thin = Match3Parts::ChooseSunTargets(grid, 14);
    EXPECT_EQ(thin.size(), 1u + 5u);

    // A full field: 14 different squares in column-then-row order.
    DrawGrid(grid, {"abcdabcd", "bcdabcda", "cdabcdab", "dabcdabc", "abcdabcd", "bcdabcda", "cdabcdab", "dabcdabc"});
    const std::vector<Point> full = Match3Parts::ChooseSunTargets(grid, 14);
    EXPECT_EQ(full.size(), 14u);
    EXPECT_TRUE(std::is_sorted(full.begin(), full.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }));
    std::set<std::pair<int, int>> distinct;
    for (const Point& p : full) distinct.insert({p.x, p.y});
    EXPECT_EQ(distinct.size(), 14u);

    // A square still waiting out its removal is no target.
    DrawGrid(grid, {"ab"});
    grid.At(0, 0).removalWait = 0.1f;
    EXPECT_EQ(Match3Parts::ChooseSunTargets(grid, 14), (std::vector<Point>{{1, 0}}));
}

TEST_F(FieldFixture, TheBurnerLowersALockAndTakesAFreeChip) {
    LoadLevel();
    DrawGrid(field->Grid(), {"ab"});
    field->Grid().At(0, 0).chip->SetLock(Chip::DOUBLE_LOCK);
    field->SunHitSquare(0, 0);
    field->SunHitSquare(1, 0);
    ASSERT_TRUE(field->Grid().At(0, 0).chip);
    EXPECT_EQ(field->Grid().At(0, 0).chip->GetLock(), Chip::LOCK);
    EXPECT_FALSE(field->Grid().At(1, 0).chip);
    // A square without a chip is reported and left alone.
    const int before = log.Count("sq.chip");
    field->SunHitSquare(1, 0);
    EXPECT_EQ(log.Count("sq.chip"), before + 1);
}

}  // namespace
