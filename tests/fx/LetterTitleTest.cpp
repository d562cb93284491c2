// The round title's letters through their phases, and the ribbon's travelling band, with a fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "FxFixture.h"
#include "fx/AnimatedLetterText.h"
#include "fx/EffectsContainer.h"
#include "fx/SplineRibbon.h"
#include "render/TexturedVertex.h"
#include "ui/TextResources.h"

namespace {

using platform::gpu::RenderState;
using platform::gpu::TransformState;

// Gives the title its "Round" string and a game at round 12, so the caption has eight characters,
// seven of them letters.
class LetterTitleTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        strings["Round"] = "Round";
        _saved = StringResourceTable();
        SetTextResourceTables(&strings, nullptr);
        game.SetRound(12);
        // Loaded after the base SetUp, whose Fx::Shutdown clears the effect definitions.
        ASSERT_TRUE(LoadEffectsFromText(
            Doc("<Effect name=\"OneWildDot\"><ParticleSystem numOfParticles=\"2\" lifeInitial=\"1\"/></Effect>")));
    }
    void TearDown() override {
        // The tables point into this fixture's own map, so the saved one goes back before the map
        // is destroyed.
        SetTextResourceTables(_saved, nullptr);
        FxTest::TearDown();
    }

    static void Run(AnimatedLetterText& title, float seconds, float step = 0.01f) {
        // Rounded, because a float quotient just under a whole number would otherwise lose a step.
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) title.Update(step);
    }

    std::map<std::string, std::string> strings;
    TestGame game{folder.Path()};

private:
    const std::map<std::string, std::string>* _saved = nullptr;
};

TEST_F(LetterTitleTest, EveryLetterButTheSpacesGetsARecordInCaptionOrder) {
    AnimatedLetterText title;
    title.Start(1.0f, 1.0f);
    EXPECT_EQ(title.Caption(), "Round 12");
    const auto& letters = title.Letters();
    ASSERT_EQ(letters.size(), 7u);
    // Timers and flight offsets go by the place in the caption, not in the letter list. The space
    // is place 5, so the sixth record has index 6 and a timer of -1.3.
    const int index[] = {0, 1, 2, 3, 4, 6, 7};  // the space still counts
    std::string joined;
    for (size_t k = 0; k < letters.size(); ++k) {
        const auto& l = letters[k];
        const int i = index[k];
        joined += l.letter;
        EXPECT_EQ(l.first, k == 0);
        EXPECT_FLOAT_EQ(l.timer, -(1.0f + 0.05f * i));
        // Ten whole offsets are possible for each letter: the one at index 2 starts between -45
        // and -36.
        EXPECT_GE(l.flyX, -55 + 5 * i);
        EXPECT_LE(l.flyX, -55 + 5 * i + 9);
        EXPECT_GE(l.flyY, -30);
        EXPECT_LE(l.flyY, 29);
        // The outer letters land first.
        EXPECT_FLOAT_EQ(l.landing, -1.0f - 0.08f * std::min(i, 7 - i));
        // The glow begins 0.5 to 0.8 behind the landing value, so for the first letter it lies
        // between -1.8 and -1.5.
        EXPECT_LT(l.glowProgress, l.landing - 0.5f + 1e-6f);
        EXPECT_GT(l.glowProgress, l.landing - 0.8f);
        EXPECT_GE(l.baseAlpha, 0.0f);
        EXPECT_LT(l.baseAlpha, 0.5f);
    }
    EXPECT_EQ(joined, "Round12");
}

TEST_F(LetterTitleTest, LettersWaitTheirTurnThenLandAndGlowOut) {
    AnimatedLetterText title;
    title.Start(1.0f, 1.0f);
    const auto& first = title.Letters()[0];
    // At speed 1 the first timer goes from -1 to -0.01 here, then to 0.01 after the next run. The
    // second starts at -1.05, stands at -0.04 by then and passes zero only with the third run.
    Run(title, 0.99f);
    EXPECT_LT(first.timer, 0.0f);
    EXPECT_FLOAT_EQ(first.landing, -1.0f) << "nothing moves while the letter waits";
    Run(title, 0.02f);
    EXPECT_GT(first.timer, 0.0f) << "the first letter shows after one unit";
    EXPECT_LT(title.Letters()[1].timer, 0.0f) << "the next one 0.05 later";
    Run(title, 0.05f);
    EXPECT_GT(title.Letters()[1].timer, 0.0f);
    // Landed after one unit of its own, then turning on towards its last key, never past 1.
    Run(title, 1.0f);
    EXPECT_GE(first.landing, 0.0f);
    Run(title, 3.0f);
    EXPECT_FLOAT_EQ(first.landing, 1.0f);
    EXPECT_TRUE(first.glowStarted);
    EXPECT_GT(first.glowPhase, 1.0f);
    title.Draw();
    EXPECT_TRUE(title.IsFinished());
    title.Start(1.0f, 1.0f);
    title.Draw();
    EXPECT_FALSE(title.IsFinished()) << "a new start is a new cycle";
}

TEST_F(LetterTitleTest, TheTitleIsOverOnlyWhenEveryGlowHasFaded) {
    AnimatedLetterText title;
    title.Start(1.0f, 0.0f);
    bool glowing = false;
    // The limit of 400 steps, 4 seconds, makes a title that never ends fail the last check instead
    // of hanging the test.
    for (int i = 0; i < 400 && !title.IsFinished(); ++i) {
        title.Update(0.01f);
        title.Draw();
        // Records that a started glow was seen before its end at 0.55, so the title cannot pass by
        // finishing without any glow.
        for (const auto& l : title.Letters()) glowing = glowing || (l.glowStarted && l.glowProgress < 0.55f);
        if (title.IsFinished()) {
            for (const auto& l : title.Letters()) {
                EXPECT_TRUE(l.glowStarted);
                EXPECT_GE(l.glowProgress, 0.55f);
            }
        }
    }
    EXPECT_TRUE(glowing);
    EXPECT_TRUE(title.IsFinished());
}

TEST_F(LetterTitleTest, ASlowerSpeedStretchesEveryTime) {
    AnimatedLetterText title;
    title.Start(0.8f, 1.0f);
    // 1.24 seconds at 0.8 is 0.992 units, just short of the first letter's turn; 0.02 more makes
    // 1.008.
    Run(title, 1.24f);
    EXPECT_LT(title.Letters()[0].timer, 0.0f);
    Run(title, 0.02f);
    EXPECT_GT(title.Letters()[0].timer, 0.0f) << "one unit at 0.8 a second is 1.25 seconds";
}

TEST_F(LetterTitleTest, SparklesComeOnlyFromLettersAllowedToSparkle) {
    AnimatedLetterText title;
    for (int attempt = 0; attempt < 20; ++attempt) {
        title.Start(1.0f, 0.0f);
        int allowed = 0;
        // Counted before the run, because a letter that has sparkled is marked noSparkle as well.
        // The sparkle count carries over from one start to the next, hence the difference taken
        // below.
        for (const auto& l : title.Letters()) allowed += l.noSparkle ? 0 : 1;
        const size_t before = title.Sparkles().Count();
        Run(title, 4.0f);
        EXPECT_EQ(title.Sparkles().Count() - before, static_cast<size_t>(allowed));
        for (const auto& l : title.Letters()) EXPECT_TRUE(l.noSparkle) << "each sparkles once at most";
    }
    // Over 20 titles of 7 letters the total must lie strictly between 0 and 140: some letters
    // sparkle and some do not.
    EXPECT_GT(title.Sparkles().Count(), 0u);
    EXPECT_LT(title.Sparkles().Count(), 20u * 7u);
}

TEST_F(LetterTitleTest, DrawingBalancesEveryPushAndLeavesNormalBlending) {
    AnimatedLetterText title;
    title.Start(1.0f, 0.0f);
    Run(title, 1.3f);
    title.Draw();
    // An unbalanced stack shows up as a report, not as a failure, so the reports are counted next.
    render->CheckMatrixStacksEmpty();
    EXPECT_EQ(reports->Count("_viewMatrixStack.size() == 0"), 0);
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha);
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
}

// ---- The ribbon ----

class RibbonTest : public FxTest {
protected:
    // The keys must all be in before Build. They describe a level line at y 50, from x 0 to 200,
    // with a half width of 10.
    void SetUp() override {
        FxTest::SetUp();
        for (float x : {0.0f, 100.0f, 200.0f}) ribbon._x.addKey(x);
        for (int i = 0; i < 3; ++i) ribbon._y.addKey(50.0f);
        for (float w : {10.0f, 10.0f, 10.0f}) ribbon._width.addKey(w);
        ribbon.Build();
    }
    // Pair i is vertices 2i and 2i + 1, one on each edge of the strip; the alpha is the top byte
    // of the colour.
    int Alpha(int pair) const { return static_cast<int>(ribbon.Vertices()[2 * pair].diffuse >> 24); }
    SplineRibbon ribbon;
};

TEST_F(RibbonTest, TheStripFollowsTheCurveAtItsHalfWidth) {
    // 51 pairs make 102 vertices, and a strip has two triangles fewer than vertices, so 100.
    ASSERT_EQ(ribbon.Vertices().size(), 102u);
    EXPECT_EQ(ribbon.PrimitiveCount(), 100);
    for (int i = 0; i <= 50; ++i) {
        const TexturedVertex& a = ribbon.Vertices()[2 * i];
        const TexturedVertex& b = ribbon.Vertices()[2 * i + 1];
        EXPECT_NEAR(a.y, 40.0f, 1e-3f) << i;  // the normal of a curve running right points down
        EXPECT_NEAR(b.y, 60.0f, 1e-3f) << i;
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_FLOAT_EQ(a.u, i * 0.02f);
        EXPECT_EQ(a.v, 0.0f);
        EXPECT_EQ(b.v, 1.0f);
    }
}

TEST_F(RibbonTest, TheBandStartsBeforeTheStripAndEndsAfterIt) {
    for (float p : {0.0f, 1.0f}) {
        ribbon.SetProgress(p);
        for (int i = 0; i <= 50; ++i) EXPECT_EQ(Alpha(i), 0) << p << " " << i;
    }
    ribbon.SetProgress(0.5f);
    // The band's centre 0.5 against the pairs at i / 51: opaque there, falling by 255 over 0.25 each side.
    for (int i = 0; i <= 50; ++i) {
        const float a = 255.0f - std::fabs(0.5f - i / 51.0f) * 1020.0f;
        EXPECT_NEAR(Alpha(i), a > 0 ? a : 0.0f, 1.0f) << i;
    }
    // Pair 25 is at 0.490, which costs 10 of the 255. Pair 12, at 0.235, is beyond the 0.25 reach,
    // while pair 14, at 0.275, still has about 25.
    EXPECT_GE(Alpha(25), 245);
    EXPECT_EQ(Alpha(12), 0);
    EXPECT_GT(Alpha(14), 0);
    ribbon.SetProgressColored(0.5f, 0x123456);
    // Vertex 51 belongs to pair 25, near the band's centre. The alpha is masked off because the
    // band sets it, not the colour given.
    EXPECT_EQ(ribbon.Vertices()[51].diffuse & 0xFFFFFF, 0x123456u);
    ribbon.SetSolidColor(0x80FF0000u, 0.3f);
    // A solid colour brings its own alpha, even to the first pair, which the band had left clear.
    EXPECT_EQ(ribbon.Vertices()[0].diffuse, 0x80FF0000u);
    EXPECT_FLOAT_EQ(ribbon.Progress(), 0.3f);
}

// A half width of -5 counts as zero, so both edges lie on the curve. A curve whose keys are all
// one point has no direction to take a normal from, and its vertices must still land on that
// point.
TEST_F(RibbonTest, ANegativeHalfWidthOrAStandingCurveCollapsesThePair) {
    SplineRibbon r;
    for (float x : {0.0f, 100.0f}) r._x.addKey(x);
    for (float y : {0.0f, 0.0f}) r._y.addKey(y);
    for (float w : {-5.0f, -5.0f}) r._width.addKey(w);
    r.Build();
    for (const TexturedVertex& v : r.Vertices()) EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    SplineRibbon still;
    for (int i = 0; i < 2; ++i) {
        still._x.addKey(10.0f);
        still._y.addKey(20.0f);
        still._width.addKey(5.0f);
    }
    still.Build();
    for (const TexturedVertex& v : still.Vertices()) {
        EXPECT_FLOAT_EQ(v.x, 10.0f);
        EXPECT_FLOAT_EQ(v.y, 20.0f);
    }
}

TEST_F(RibbonTest, TheHeadPointLeadsTheBandToTheCurvesEnd) {
    float x = 0, y = 0, end = 0;
    ribbon.SetProgress(0.2f);
    ribbon.GetHeadPoint(x, y, end);
    // The head runs at 1.5 times the progress: 0.2 gives 0.3 of the curve, x 60, and 1 / 1.5
    // brings it to the end, where the end value turns from 0 to 1.
    EXPECT_NEAR(x, 200.0f * 0.3f, 0.5f);
    EXPECT_EQ(end, 0.0f);
    ribbon.SetProgress(1.0f / 1.5f);
    ribbon.GetHeadPoint(x, y, end);
    EXPECT_FLOAT_EQ(x, 200.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    EXPECT_EQ(end, 1.0f);
}

TEST_F(RibbonTest, DrawingScrollsTheTextureAndTestsDepthForThatDrawOnly) {
    ribbon.SetProgress(0.25f);
    // Cleared so that the single draw counted below is the ribbon's own.
    device->ClearRecord();
    ribbon.Draw();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& draw = device->Draws()[0];
    EXPECT_EQ(draw.type, platform::gpu::PrimitiveType::TriangleStrip);
    EXPECT_EQ(draw.primitiveCount, 100);
    // The recorded draw holds the state in force when it was made, while the device shows what is
    // left afterwards. Comparing the two proves that depth testing and the texture transform were
    // set for the draw and then put back.
    EXPECT_EQ(draw.state.Get(RenderState::ZEnable), 1u);
    EXPECT_EQ(draw.state.Get(RenderState::ZFunc), platform::gpu::CmpLessEqual);
    const auto& t = draw.state.Get(TransformState::Texture0);
    EXPECT_FLOAT_EQ(t.m[0][0], 6.0f) << "the texture repeats six times along the strip";
    // A progress of 0.25 times 16 moves the texture by 4.
    EXPECT_FLOAT_EQ(t.m[2][0], 0.25f * 16.0f) << "and moves on as the band travels";
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 0u);
    const auto& after = device->GetTransform(TransformState::Texture0);
    EXPECT_FLOAT_EQ(after.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(after.m[2][0], 0.0f);
}

}  // namespace
