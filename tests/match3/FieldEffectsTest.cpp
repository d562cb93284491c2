/*
 * Runs swap movers, flashes, sun burns, time effects and letters on a loaded field, and checks the
 * chips, meters and flags they leave, the messages they send back and the curves they follow. The
 * fixture puts in a field that records message publishers and mostly steps just the two effect
 * lists, so that the field's own frame cannot disturb a result. Letter poses, panel helpers and
 * the time bar are asked directly, without a field, and bonus slots are checked by counting draws
 * on a recording device. The last test runs whole frames with controllers, because looking at the
 * background needs both.
 */
#include <algorithm>
// The game effects of the field with a fixed step: what they change on the field, what they tell it, and
// the curves they draw along.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "RecordingRenderDevice.h"
#include "match3/FieldMovers.h"
#include "match3/FieldPanels.h"
#include "match3/FieldTexts.h"
#include "match3/LetterTextNew.h"
#include "match3/SunEffects.h"
#include "match3/TimeEffects.h"
#include "render/RectangleTexture.h"
#include "ui/ControllerManager.h"

namespace {

// A field that keeps the names of the messages delivered to it.
class RecordingField : public Match3 {
public:
    RecordingField() : Match3("GameField", nullptr) {}
    // The name is stored before the field handles the message, so anything delivered from inside
    // the handler stands after its cause in the list.
    void AcceptMessage(const Message& message) override {
        received.push_back(message.publisher);
        Match3::AcceptMessage(message);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& r : received) n += r == name;
        return n;
    }
    std::vector<std::string> received;
};

struct FieldEffectsTest : FieldFixture {
    RecordingField* recording = nullptr;

    // The base class has already made a plain field. It is destroyed first, so that two fields
    // named GameField never exist together, and the recording one takes its place before the level
    // is loaded. The load is recorded too, so the list is emptied last and a test counts only what
    // it causes itself.
    void SetUp() override {
        FieldFixture::SetUp();
        field.reset();
        auto own = std::make_unique<RecordingField>();
        // This pointer does not own the field. It is taken before the move and stays good only
        // while the fixture keeps this same object.
        recording = own.get();
        field = std::move(own);
        LoadLevel();
        recording->received.clear();
    }
    // Only the effect lists, without the rest of the field's frame.
    void RunLists(float seconds, float step = kStep) {
        // The time is summed in floats, so a run takes about seconds / step passes and rounding
        // may add one. RunLists(kStep) is exactly one pass: t is 0, then kStep, which is no longer
        // below the limit.
        for (float t = 0.0f; t < seconds; t += step) {
            field->FieldEffects().UpdatePass(step);
            field->ScreenEffects().UpdatePass(step);
        }
    }
    // One pass is made before each check, so it stops at the first pass that leaves both lists
    // empty. They are checked together because an effect of one list can add to the other, as
    // TimeScoreNew puts its letters among the screen's effects. False means that something
    // outlived the limit.
    bool Settle(float limit = 10.0f) {
        for (float t = 0.0f; t < limit; t += kStep) {
            RunLists(kStep);
            if (field->FieldEffects().Size() == 0 && field->ScreenEffects().Size() == 0) return true;
        }
        return false;
    }
};

TEST_F(FieldEffectsTest, TwoSwapMoversCarryTheChipsAcrossAndReportTwice) {
    const Point a(2, 3), b(3, 3);
    // The types are read first, because building a mover takes the chip out of its start cell and
    // leaves nothing there to ask.
    const int typeA = field->Grid().At(a.x, a.y).chip->getType();
    const int typeB = field->Grid().At(b.x, b.y).chip->getType();
    field->ScreenEffects().Add(std::make_unique<SwapBonusSquareMoverNew>(*field, 1.0f, a, b));
    EXPECT_FALSE(field->Grid().At(a.x, a.y).chip);
    field->ScreenEffects().Add(std::make_unique<SwapBonusSquareMoverNew>(*field, 1.0f, b, a));
    EXPECT_FALSE(field->Grid().At(b.x, b.y).chip);
    RunLists(0.5f);
    EXPECT_EQ(recording->Count("SwapFinish"), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(recording->Count("SwapFinish"), 2);
    ASSERT_TRUE(field->Grid().At(a.x, a.y).chip);
    ASSERT_TRUE(field->Grid().At(b.x, b.y).chip);
    EXPECT_EQ(field->Grid().At(a.x, a.y).chip->getType(), typeB);
    EXPECT_EQ(field->Grid().At(b.x, b.y).chip->getType(), typeA);
    // No frame of the field itself has run, so the collapse asked for by the swap is still waiting
    // here to be carried out.
    EXPECT_TRUE(field->IsCollapsePending());
}

// Clearing the list destroys a mover that is still in it, and that must not report to a field
// which has released its resources. The record is emptied just before, so a SwapFinish counted at
// the end could only come from the clearing.
TEST_F(FieldEffectsTest, AMoverOfAFieldThatWentAwayTellsNobody) {
    field->ScreenEffects().Add(std::make_unique<SwapBonusSquareMoverNew>(*field, 1.0f, Point(1, 1), Point(1, 2)));
    field->AcceptMessage(Message("ReleaseResources"));
    recording->received.clear();
    field->ScreenEffects().Clear();
    EXPECT_EQ(recording->Count("SwapFinish"), 0);
}

// The field counts the flashes that run and reports once, when none is left. After 0.75 s those of
// 0.3 and 0.6 s are over and the one of 0.9 s goes on, so the count is 1 and nothing has been
// reported.
TEST_F(FieldEffectsTest, ThreeFlashesReportOneFinishWhenTheLastEnds) {
    const float durations[3] = {0.3f, 0.6f, 0.9f};
    for (float d : durations) field->FieldEffects().Add(std::make_unique<FlashNew>(*field, 1.0f, 0.0f, d, 20, 20, 100, 20));
    EXPECT_EQ(field->RunningFlashes(), 3);
    RunLists(0.75f);
    EXPECT_EQ(recording->Count("FlashFinish"), 0);
    EXPECT_EQ(field->RunningFlashes(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(recording->Count("FlashFinish"), 1);
    EXPECT_EQ(field->RunningFlashes(), 0);
}

// The first argument of the effect is its rate: t = seconds x 0.5, held at 1. The middle cell
// shows 510 t, cut to 255. The corner's numbers fit the same ramp begun 0.225 later: 510 x (0.25 -
// 0.225) = 12.75 is stored as 12, and 510 x (0.5 - 0.225) = 140.25 as 140. Going out is the mirror
// of coming in, so t 0.75 gives the picture of t 0.25.
TEST_F(FieldEffectsTest, FieldAppearanceAlphaAtChosenTimes) {
    struct Case {
        float seconds;
        bool disappear;
        int middle, corner;
    } cases[] = {
        {0.5f, false, 127, 12},   // t 0.25: 510 t = 127
        {1.0f, false, 255, 140},  // t 0.5
        {2.0f, false, 255, 255},  // done
        {1.0f, true, 255, 140},   // t 0.5 going out is the same picture
        {1.5f, true, 127, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.disappear ? " out" : " in"));
        FieldAppearanceNew effect(0.5f, *field, c.disappear, 0.0f);
        // One update covers the whole time, so the alphas must follow from the time reached and
        // not from the number of frames.
        effect.Update(c.seconds);
        EXPECT_EQ(field->Grid().At(5, 5).alpha, c.middle);
        EXPECT_EQ(field->Grid().At(0, 0).alpha, c.corner);
        // The fade of the whole field is t itself, without the steeper ramp of the cells: 1.5 s
        // going out gives 1 - 0.75 = 0.25.
        EXPECT_FLOAT_EQ(field->FieldFade(), c.disappear ? 1.0f - std::min(c.seconds * 0.5f, 1.0f)
                                                        : std::min(c.seconds * 0.5f, 1.0f));
    }
}

TEST_F(FieldEffectsTest, SimpleFrameEndsByItselfOrWhenClosed) {
    SimpleFrameNew passing(*field, 2.0f, false, Rect(0, 0, 80, 40), Point(0, 0), Point(1, 0));
    // The pieces are 4 units apart: 80 / 4 = 20 on a long side and 40 / 4 = 10 on a short one.
    // Each corner belongs to two sides, hence 60 - 4 = 56.
    EXPECT_EQ(passing.PieceCount(), 2 * (20 + 10) - 4);
    // 119 steps make 1.983 s and 121 make 2.017 s, one step on either side of the frame's 2
    // seconds, so rounding of the summed time cannot decide the result.
    for (int k = 0; k < 119; ++k) passing.Update(kStep);
    EXPECT_FALSE(passing.IsFinished());
    passing.Update(2 * kStep);
    EXPECT_TRUE(passing.IsFinished());

    // With the third argument true the frame outlives its time, here 5 s against 2. Closing it by
    // name in its list ends it, and the next pass takes it out.
    SimpleFrameNew persistent(*field, 2.0f, true, Rect(0, 0, 80, 40), Point(0, 0), Point(1, 0));
    persistent.Update(5.0f);
    EXPECT_FALSE(persistent.IsFinished());
    field->FieldEffects().Add(std::make_unique<SimpleFrameNew>(*field, 2.0f, true, Rect(0, 0, 80, 40), Point(0, 0),
                                                               Point(1, 0)));
    field->FieldEffects().Close("SimpleFrame");
    RunLists(kStep);
    EXPECT_FALSE(field->FieldEffects().Contains("SimpleFrame"));

    // With the same spacing this outline would need 2 x (250 + 250) - 4 = 996 pieces. The frame
    // makes none and is finished at once although it is persistent, so it would not stay in a list
    // waiting to be closed.
    SimpleFrameNew huge(*field, 2.0f, true, Rect(0, 0, 1000, 1000), Point(0, 0), Point(1, 0));
    EXPECT_EQ(huge.PieceCount(), 0);
    EXPECT_TRUE(huge.IsFinished());
}

// The burning flag is set by the constructor and still stands before IsFinished is asked;
// afterwards it is gone. So the question itself ends a burn without targets, freeing the busy
// field and darkening the symbols, and the order of these checks matters.
TEST_F(FieldEffectsTest, KillerSunWithNoTargetEndsAtOnceAndDarkensTheSun) {
    field->SetBusy(true);
    for (Match3Parts::SunSymbol& s : field->Panels().symbols) s.alpha = 255;
    KillerSunNew sun({}, *field);
    EXPECT_TRUE(field->SunBurning());
    EXPECT_TRUE(sun.IsFinished());
    EXPECT_FALSE(field->SunBurning());
    EXPECT_FALSE(field->IsBusy());
    for (const Match3Parts::SunSymbol& s : field->Panels().symbols) EXPECT_EQ(s.alpha, 0);
}

// 127 is half of 255, rounded down. With 8 targets the first two colour indices carry the half
// share, with 10 the first four: one more for each target past six. The expected list is indexed
// without a check, so it must cover every index a ray can get; three targets may therefore use
// only indices 0 to 2.
TEST_F(FieldEffectsTest, KillerSunSectorSharesFollowTheTargetCount) {
    struct Case {
        int targets;
        std::vector<int> shares;  // by colour index
    } cases[] = {
        {8, {127, 127, 255, 255, 255, 255, 255}},
        {10, {127, 127, 127, 127, 255, 255, 255}},
        {3, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        std::vector<Point> targets;
        for (int h = 0; h < c.targets; ++h) targets.emplace_back(h % 8, h / 8);
        KillerSunNew sun(targets, *field);
        ASSERT_EQ(sun.Rays().size(), size_t(c.targets));
        for (const RibbonRay& ray : sun.Rays()) EXPECT_EQ(ray.sectorShare, c.shares[ray.colourIndex]);
    }
}

// Ten hits of 0.12 add up to 1.2, more than the full meter of 1. After eight hits 0.04 is left and
// the ninth would give -0.08, so the target must be held at 0. The lowest value is followed
// through every pass, because the final value alone would not show a dip below zero.
TEST_F(FieldEffectsTest, KillerSunWithTenTargetsHitsEachOnceAndHoldsTheMeterAtZero) {
    field->SunMeter().SetNow(1.0f);
    field->ScreenEffects().Clear();
    std::vector<Point> targets;
    for (int h = 0; h < 10; ++h) targets.emplace_back(h % 8, 2 + h / 8);
    // The list owns the sun and removes it at its end, so the pointer is used only before the
    // passes begin.
    auto* sun = static_cast<KillerSunNew*>(field->ScreenEffects().Add(std::make_unique<KillerSunNew>(targets, *field)));
    EXPECT_NEAR(sun->MeterStep(), 0.12f, 1e-6f);
    // The burn's end collapses and refills the field, so each strike is caught as it lands: the target
    // loses the chip it held.
    std::vector<const Chip*> held;
    // These addresses are only compared, never followed, since the chips behind them may be
    // destroyed during the run.
    for (const Point& p : targets) held.push_back(field->Grid().At(p.x, p.y).chip.get());
    std::vector<bool> struck(targets.size(), false);
    float lowest = 1.0f;
    for (float t = 0.0f; t < 6.0f && field->ScreenEffects().Size() > 0; t += kStep) {
        RunLists(kStep);
        lowest = std::min(lowest, field->SunMeter().Target());
        for (size_t k = 0; k < targets.size(); ++k)
            struck[k] = struck[k] || field->Grid().At(targets[k].x, targets[k].y).chip.get() != held[k];
    }
    EXPECT_EQ(field->ScreenEffects().Size(), 0u);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(field->SunMeter().Target(), 0.0f);
    EXPECT_EQ(std::count(struck.begin(), struck.end(), true), 10);
    EXPECT_FALSE(field->SunBurning());
}

// The tenth wave starts nine gaps of 0.25 after the first and lasts 1, all run through at 1.5 per
// second: 3.25 / 1.5 = 2.17 s, give or take two steps. The waves together raise the sun's scale by
// 0.9. The limit of 5 s only keeps a burner that never ends from hanging the test.
TEST_F(FieldEffectsTest, SunBurnerDeliversTenWavesAndEndsWithTheLast) {
    field->Panels().sunScale = 1.0f;
    SunBurnerNew burner(0.5f, *field);
    float t = 0.0f;
    while (!burner.IsFinished() && t < 5.0f) {
        burner.Update(kStep);
        t += kStep;
    }
    EXPECT_NEAR(t, (9 * 0.25f + 1.0f) / 1.5f, 2 * kStep);
    EXPECT_EQ(burner.WavesLeft(), 0u);
    EXPECT_NEAR(field->Panels().sunScale, 1.9f, 1e-4f);
}

// The rays are random, so ten seeds are tried and only bounds are checked. Five of the 18 rays
// carry a head glow, and only their end points, read from the ribbon's x curve at 1, must lie
// between 320 and 705; the others are skipped.
TEST_F(FieldEffectsTest, ActiveSunRaysRunIntoTheLowerPanelAndEndInAboutSixSeconds) {
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        RandomSeed(seed);
        ActiveSunNew sun(*field);
        ASSERT_EQ(sun.Rays().size(), 18u);
        int energy = 0;
        for (const RibbonRay& ray : sun.Rays()) {
            if (!ray.headGlow) continue;
            ++energy;
            const float endX = ray.ribbon._x.getGlobalFrame(1.0f);
            EXPECT_GE(endX, 320.0f);
            EXPECT_LE(endX, 705.0f);
        }
        EXPECT_EQ(energy, 5);
        float t = 0.0f;
        while (!sun.IsFinished() && t < 10.0f) {
            sun.Update(kStep);
            t += kStep;
        }
        EXPECT_GT(t, 4.4f);
        EXPECT_LT(t, 6.1f);
    }
}

// The whole score is credited and the time display set to 0 as soon as the effect is made; the
// passes only bring out the letters. With a step of 5, a score of 10 gives 10 / 5 = 2 letters,
// while 3 gives none but is still added to the score.
TEST_F(FieldEffectsTest, TimeScoreShowsOneStepEveryTickUntilLessThanAStepIsLeft) {
    struct Case {
        const char* constant;
        float score;
        int letters;
    } cases[] = {
        {"5", 10.0f, 2},
        {"5", 5.0f, 1},
        {"5", 3.0f, 0},
        {"0", 3.0f, 3},  // a step of 0 counts by 1, not for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.constant) + " " + std::to_string(c.score));
        ASSERT_TRUE(gameInfo.LoadGameplayConstFromText(std::string("<GameplayConst><TimeBonus value=\"") + c.constant +
                                                       "\"/></GameplayConst>"));
        // Letters of the case before may still be flying. Without clearing them the LetterText
        // count below would include them.
        field->ScreenEffects().Clear();
        field->FieldEffects().Clear();
        // The score display goes on growing from case to case, so each case is measured from where
        // the last one left it.
        const float scoreBefore = field->ScoreDisplay(0).Target();
        field->FieldEffects().Add(std::make_unique<TimeScoreNew>(*field, c.score, 0.0f));
        EXPECT_EQ(field->TimeDisplay().Target(), 0.0f);
        EXPECT_EQ(field->ScoreDisplay(0).Target(), scoreBefore + c.score);
        Sound::soundSystem.ClearPlayedSamples();
        RunLists(1.0f);
        EXPECT_FALSE(field->FieldEffects().Contains("TimeScore"));
        EXPECT_EQ(field->ScreenEffects().Count("LetterText"), c.letters);
    }
}

// The first letter is out within two passes. About 0.13 s after the start it is still alone, and
// about 0.18 s after the start the second has joined it, which places the gap between letters
// around an eighth of a second.
TEST_F(FieldEffectsTest, TimeScoreLettersComeATickApart) {
    ASSERT_TRUE(gameInfo.LoadGameplayConstFromText("<GameplayConst><TimeBonus value=\"5\"/></GameplayConst>"));
    field->FieldEffects().Add(std::make_unique<TimeScoreNew>(*field, 10.0f, 0.0f));
    RunLists(kStep);
    RunLists(kStep);
    EXPECT_EQ(field->ScreenEffects().Count("LetterText"), 1);
    RunLists(0.1f);
    EXPECT_EQ(field->ScreenEffects().Count("LetterText"), 1);
    RunLists(0.05f);
    EXPECT_EQ(field->ScreenEffects().Count("LetterText"), 2);
}

// The bonus state is on from the moment the effect is made and off once it has gone. From 5 s, ten
// more give 15, whether in steps of 1/60 or in four long ones. The last case starts 2 below the
// full time: with 30 seconds it would reach 28 + 10 = 38 and must stop at 30.
TEST_F(FieldEffectsTest, TimeBonusAddsItsSecondsOnceAndNeverPastTheFullTime) {
    struct Case {
        float start, seconds, step, expected;
    } cases[] = {
        {5.0f, 10.0f, kStep, 15.0f},
        {5.0f, 10.0f, 1.0f, 15.0f},  // long frames add it once too
        {-1.0f, 10.0f, kStep, -1.0f},  // -1: the full time less 2
    };
    for (const Case& c : cases) {
        const float full = field->LevelTime();
        ASSERT_GT(full, 12.0f);
        const float start = c.start < 0.0f ? full - 2.0f : c.start;
        const float expected = c.expected < 0.0f ? full : c.expected;
        field->TimeDisplay().SetNow(start);
        field->ScreenEffects().Add(std::make_unique<TimeBonusNew>(c.seconds, 0.0f, *field));
        EXPECT_TRUE(field->Panels().timeBar.bonusState);
        // Only the screen's effects are stepped. The field's clock does not run meanwhile, so the
        // target can be compared exactly.
        for (float t = 0.0f; t < 4.0f; t += c.step) field->ScreenEffects().UpdatePass(c.step);
        EXPECT_FALSE(field->ScreenEffects().Contains("TimeBonus"));
        EXPECT_EQ(field->TimeDisplay().Target(), expected);
        EXPECT_FALSE(field->Panels().timeBar.bonusState);
        EXPECT_TRUE(field->Panels().timeBonusDone);
    }
}

TEST(LetterText, PosesOfEveryModeAtChosenTimes) {
    struct Case {
        int mode;
        float t;
        float dy, scaleX, scaleY, rotation;
        int alpha;
    } cases[] = {
        {1, 0.0f, 0, 0.5f, 0.5f, 0, 0},       {1, 0.5f, 0, 1, 1, 0, 255},
        {2, 1.0f, 0, 1.25f, 0.8f, 0, 0},      {2, 0.0f, 0, 1.1f, 1 / 1.1f, 0, 0},
        {6, 0.0f, 0, 1.5f * 1.15f, 1.5f / 1.15f, 0, 0},
        {8, 1.0f, 0, 5, 5, 0, 0},             {8, 0.4f, 0, 1, 1, 0, 255},
        {9, 0.0f, 0, 0.44f * 0.85f, 0.44f / 0.85f, 40, 0},
        {10, 1.0f, 50, 0.5f, 0.5f, 0, 0},     {10, 0.0f, 0, 0, 0, 0, 0},
        {11, 0.5f, 0, 1, 1, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " t " + std::to_string(c.t));
        LetterTextNew text("+5", Point(100, 200), Point(0, 0), 0.0f, 1.0f);
        text.SetMode(c.mode);
        const LetterTextNew::Pose pose = text.PoseAt(c.t);
        EXPECT_NEAR(pose.x, 100.0f, 1e-3f);
        EXPECT_NEAR(pose.y, 200.0f + c.dy, 1e-3f);
        EXPECT_NEAR(pose.scaleX, c.scaleX, 1e-3f);
        EXPECT_NEAR(pose.scaleY, c.scaleY, 1e-3f);
        EXPECT_NEAR(pose.rotation, c.rotation, 1e-3f);
        EXPECT_EQ(pose.alpha, c.alpha);
    }
}

TEST(LetterText, ATitleLetterThrownAwayEndsWithinItsRandomReach) {
    for (int seed = 1; seed <= 20; ++seed) {
        RandomSeed(seed);
        LetterTextNew text("A", Point(0, 0), Point(0, 0), 0.0f, 1.0f);
        text.SetMode(9);
        const LetterTextNew::Pose end = text.PoseAt(1.0f);
        EXPECT_LE(std::fabs(end.x), 700.0f);
        EXPECT_LE(std::fabs(end.y), 500.0f);
        EXPECT_LE(std::fabs(end.rotation), 70.0f);
        EXPECT_EQ(end.alpha, 0);
    }
}

// The letter runs at 0.25 per second, so a step of 0.15 s adds 0.0375 and the delay of 0.4 s
// stands for -0.1. Two updates reach -0.025, the third 0.0125, and only then may the sample be
// heard.
TEST(LetterText, ADelayedLetterPlaysItsSampleWhenItAppears) {
    Sound::soundSystem.ClearPlayedSamples();
    LetterTextNew letter("L", Point(525, 300), Point(0, 0), -0.4f, 0.25f);
    letter.SetMode(9);
    letter.SetSample("LevelComplete");
    const float step = 0.15f;
    int updates = 0;
    auto played = [] {
        for (const std::string& s : Sound::soundSystem.PlayedSamples()) {
            if (s == "LevelComplete") return true;
        }
        return false;
    };
    while (!played() && updates < 20) {
        letter.Update(step);
        ++updates;
    }
    EXPECT_EQ(updates, 3);  // -0.1 + 3 x 0.0375 > 0
    int more = 0;
    while (!letter.IsFinished() && more < 100) {
        letter.Update(step);
        ++more;
    }
    // From 0.0125 to 1 at 0.0375 a step takes 27 updates, which is 4.05 s. The tolerance is
    // therefore just over one step.
    EXPECT_NEAR(more * step, 4.0f, 0.16f);
}

// At 0.5 three symbols are full and the fourth is at half, 127. The ramp is not a plain seventh of
// the meter: 0.875 x 7 = 6.125 would give the last symbol 0.125 x 255 = 31, but it shows 12. NAN
// has to be caught before the conversion, since turning it into an int is undefined.
TEST(FieldPanels, SymbolAlphasFollowTheMeter) {
    struct Case {
        float v;
        int alphas[7];
    } cases[] = {
        {0.0f, {0, 0, 0, 0, 0, 0, 0}},
        {0.5f, {255, 255, 255, 127, 0, 0, 0}},
        {0.875f, {255, 255, 255, 255, 255, 255, 12}},
        {1.0f, {255, 255, 255, 255, 255, 255, 255}},
        {NAN, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        int alphas[7];
        Match3Parts::FieldPanels::SymbolAlphas(c.v, alphas);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(alphas[i], c.alphas[i]) << i;
    }
}

// The box is 100 wide and 50 high. Its corner lies 15 right of the mouse and 21 below, or 25 and
// 20 for a custom cursor. At x 790 that would be 805, so it is pulled back to 795 - 100 = 695; at
// y 10 it would be -11 and is raised to 50.
TEST(FieldPanels, HintBoxStaysInsideTheWindow) {
    struct Case {
        Point mouse;
        bool custom;
        Point corner;
    } cases[] = {
        {Point(100, 300), false, Point(115, 279)},
        {Point(100, 300), true, Point(125, 280)},
        {Point(790, 300), false, Point(695, 279)},  // right edge: 795 - width
        {Point(100, 10), false, Point(115, 50)},    // bottom: at least the height
    };
    for (const Case& c : cases) {
        const Point corner = Match3Parts::FieldPanels::HintBoxCorner(c.mouse, c.custom, 100, 50);
        EXPECT_EQ(corner.x, c.corner.x);
        EXPECT_EQ(corner.y, c.corner.y);
        EXPECT_LE(corner.x + 100, 795);
    }
}

// The colours are ARGB words. 40 is halfway between the entries at 0 and 80, so its red is the
// mean of 238 and 205, rounded down to 221, while alpha stays full.
TEST(FieldPanels, TimeBarColourBlendsBetweenItsEntries) {
    TimeBar bar;
    EXPECT_EQ(bar.ColorAt(0.0f), 0xFFEE2500u);
    EXPECT_EQ(bar.ColorAt(80.0f), 0xFFCD4103u);
    EXPECT_EQ(bar.ColorAt(300.0f), 0xFF94FF6Cu);
    const std::uint32_t mid = bar.ColorAt(40.0f);
    EXPECT_EQ(mid >> 24, 0xFFu);
    EXPECT_EQ((mid >> 16) & 0xFF, (0xEEu + 0xCDu) / 2);
    // Past the last entry it is reported and the last colour used.
    EXPECT_EQ(bar.ColorAt(480.0f), 0xFF94FF6Cu);
}

}  // namespace

namespace {

// The panels drawn on a recording device: how many draws each picture of them makes.
struct PanelDrawing : ::testing::Test {
    testing_support::RecordingRenderDevice device;
    RectangleTexture squares;

    void SetUp() override {
        ASSERT_TRUE(device.Ready());
        squares._imageWidth = squares._textureWidth = 256;
        squares._imageHeight = squares._textureHeight = 256;
    }
    // The record is cleared and a new panel object made on each call, so a count holds the draws
    // of this call alone and nothing is carried over from the case before.
    int DrawsOf(const BonusSlot (&slots)[kBonusSlotCount]) {
        device.Device().ClearRecord();
        Match3Parts::FieldPanels panels;
        panels.DrawBonusSlots(slots, &squares);
        return static_cast<int>(device.Device().Draws().size());
    }
};

// One slot with a count and state 0 sets the measure, and the cases are given as differences from
// it. Slots without a count add nothing, so the first case expects icon - icon = 0 draws. States 1
// and 2 each add one draw for the glow, on slots 0 to 2 only.
TEST_F(PanelDrawing, BonusSlotsShowIconsOnlyWithACountAndGlowOnlyOnTheFirstThree) {
    BonusSlot plain[kBonusSlotCount];
    for (int k = 0; k < kBonusSlotCount; ++k) plain[k].kind = k;
    plain[0].count = 1;
    const int icon = DrawsOf(plain);
    ASSERT_GE(icon, 1);
    struct Case {
        int slot, count, state, extra;  // draws beyond one plain icon
    } cases[] = {
        {0, 0, 1, -icon},  // no count: no icon, glow nor count
        {0, 1, 0, 0},      {0, 1, 1, 1}, {1, 1, 2, 1}, {2, 1, 1, 1},
        {3, 1, 1, 0},      {3, 1, 2, 0},  // slot 3 never glows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " state " + std::to_string(c.state));
        BonusSlot slots[kBonusSlotCount];
        for (int k = 0; k < kBonusSlotCount; ++k) slots[k].kind = k;
        slots[c.slot].count = c.count;
        slots[c.slot].state = c.state;
        EXPECT_EQ(DrawsOf(slots), icon + c.extra);
    }
}

// Drawing is what hides a drop: at 0.1 the fill is 46 high, so the drop at 100 is hidden and the
// one at 20 stays. A later full bar does not bring it back. Only when its age reaches its life
// does UpdateDrops start it anew and show it.
TEST_F(PanelDrawing, ADropAboveTheFillIsGoneForGood) {
    TimeBar bar;
    bar.drops.resize(2);
    bar.drops[0].y = 73.0f + 100.0f;  // at a fifth of the bar
    bar.drops[1].y = 73.0f + 20.0f;
    bar.Draw(0.1f, false, 0.0f);  // fills 46 pixels
    EXPECT_TRUE(bar.drops[0].hidden);
    EXPECT_FALSE(bar.drops[1].hidden);
    bar.Draw(1.0f, false, 0.0f);
    EXPECT_TRUE(bar.drops[0].hidden);
    bar.UpdateDrops(0.01f, 1.0f);
    EXPECT_TRUE(bar.drops[0].hidden) << "only a new drop shows again";
    bar.drops[0].age = bar.drops[0].life;
    bar.UpdateDrops(0.01f, 1.0f);
    EXPECT_FALSE(bar.drops[0].hidden);
}

}  // namespace

namespace {

// The field, the delayed calls and the controllers, frame by frame.
struct LookAtBackground : FieldFixture {
    void TearDown() override {
        Run(3.0f);  // lets a running look end before the field goes
        FieldFixture::TearDown();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            // Controllers added since the last frame are let in before the update, so a look
            // started by a message is already running in the first frame after it.
            Core::controllerManager.FlushPending();
            Core::controllerManager.Update(kStep);
            Frame();
        }
    }
};

TEST_F(LookAtBackground, TheEyeSlidesThePanelsAwayAPressBringsThemBackAndOnlyThenTheFieldPlays) {
    LoadLevel();
    // The base class's Run steps no controllers. It only gives the panels time to finish sliding
    // in, because the look must start from offset 0.
    FieldFixture::Run(2.0f);
    ASSERT_FLOAT_EQ(field->AppearOffset(), 0.0f);
    // Known chips are drawn so that the cell pressed later surely holds one; otherwise an empty
    // selection would prove nothing.
    DrawGrid(field->Grid(), {"abcab", "cabca", "abcab"});
    field->AcceptMessage(Message("Eye", "down"));
    Run(2.5f);
    EXPECT_FLOAT_EQ(field->AppearOffset(), 300.0f);
    EXPECT_FLOAT_EQ(field->Panels().lookFieldFade, 0.0f);
    EXPECT_FLOAT_EQ(field->Panels().firstFade, 0.0f);
    // A second press on the eye while looking starts no second look.
    field->AcceptMessage(Message("Eye", "down"));
    Run(0.1f);
    EXPECT_EQ(Core::controllerManager.Controllers().size(), 1u);

    // The press that ends the look selects nothing.
    EXPECT_TRUE(field->MouseDown(CellPoint(1, 1)));
    Run(0.1f);
    field->MouseUp(CellPoint(1, 1));
    EXPECT_EQ(field->Grid().Selected(), nullptr);
    EXPECT_TRUE(field->MouseDown(CellPoint(1, 1))) << "still sliding back: the press is swallowed";
    field->MouseUp(CellPoint(1, 1));
    EXPECT_EQ(field->Grid().Selected(), nullptr);
    // The way back needs the same 2.5 s as the way out. Only when the offset is 0, both fades are
    // 1 and the controller has gone does a press reach the grid again.
    Run(2.5f);
    EXPECT_FLOAT_EQ(field->AppearOffset(), 0.0f);
    EXPECT_FLOAT_EQ(field->Panels().firstFade, 1.0f);
    EXPECT_FLOAT_EQ(field->Panels().lookFieldFade, 1.0f);
    EXPECT_TRUE(Core::controllerManager.Controllers().empty());
    field->MouseDown(CellPoint(1, 1));
    EXPECT_NE(field->Grid().Selected(), nullptr) << "the field plays again";
}

}  // namespace
