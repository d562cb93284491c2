// The artefacts' lights and the timed effects drawn from them.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "core/Random.h"

namespace {

// Checks the lights' random colour curves and the timed drawings built on them by reading back
// recorded draw calls instead of pixels. A test uploads the textures, draws at a chosen time, then
// picks the recorded draws by texture and compares corners or alpha. The record keeps growing
// until it is cleared, so a test clears it before a drawing it wants to measure alone. The light
// texture is shared, so a light's draw does not tell which element it came from.
struct LightsTest : LevelFixture {
    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
    }
    Artefact& Jug() { return *artefacts.FindById("Jug"); }
    std::vector<platform::gpu::RecordedDraw> LightDraws() { return DrawsOf(Artefact::LightTexture()); }
};

TEST_F(LightsTest, EveryPaletteHasAtLeastFourBrightMomentsAndRunsRound) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The seed is set before the artefact is built, so a failing palette can be made again
        // from the seed in the message.
        RandomSeed(seed);
        Artefact artefact(0);
        int bright = 0;
        // Samples 0 to 15/16 only: 1.0 would count the start of the closed curve twice. Each
        // comparison adds 0 or 1.
        for (int k = 0; k < 16; ++k) bright += artefact.AlphaCurve().getGlobalFrame(k / 16.0f) > 128.0f;
        EXPECT_GE(bright, 4) << seed;
        EXPECT_EQ(artefact.AlphaCurve().getSectors(), 16);
        EXPECT_FLOAT_EQ(artefact.RedCurve().getGlobalFrame(0.0f), artefact.RedCurve().getGlobalFrame(1.0f)) << seed;
        for (float f = 0.0f; f <= 1.0f; f += 0.01f) {
            // The bound is 90, not 128, because the curve may dip below its keys between them.
            EXPECT_GE(artefact.GreenCurve().getGlobalFrame(f), 90.0f) << "green keys lie at 128 and above";
        }
    }
}

TEST_F(LightsTest, AnElementsLightsAreDrawnAdditivelyWhereItsPointsAre) {
    Jug().UploadTextures();
    Jug().UploadElementTextures();
    ASSERT_NE(Artefact::LightTexture(), nullptr);
    Jug().DrawElementLights(0, 0.0f, 1.0f, 1.0f, 100, 200);
    auto draws = LightDraws();
    // Asserted, not expected, because draws[0] is read next.
    ASSERT_EQ(draws.size(), 1u) << "element 0 has one light point";
    EXPECT_EQ(draws[0].state.Get(platform::gpu::RenderState::DestBlend), platform::gpu::BlendOne);
    // The 64-unit square at 0.3 of the caller's scale, centred near (10, 10) + (100, 200).
    const std::vector<FPoint> corners = ScreenCorners(draws[0]);
    // Corners 0 and 3 are opposite: their difference gives the size, 19.2, and their mean the
    // centre.
    EXPECT_NEAR(corners[3]._x - corners[0]._x, 64 * 0.3f, 0.01f);
    EXPECT_NEAR((corners[0]._x + corners[3]._x) / 2, 110.0f, 2.0f);
    EXPECT_NEAR((corners[0]._y + corners[3]._y) / 2, 210.0f, 2.0f);

    // Without clearing, the light drawn above would still be found. The three calls below must add
    // none between them.
    device.Device().ClearRecord();
    Jug().DrawElementLights(0, 0.0f, -0.5f, 1.0f, 0, 0);
    Jug().DrawElementLights(1, 0.0f, 1.0f, 1.0f, 0, 0);
    Jug().DrawElementLights(0, 0.0f, 0.0f, 1.0f, 0, 0);
    EXPECT_TRUE(LightDraws().empty()) << "no lights for a negative factor, none without points, none at alpha 0";
}

// How far element 0's picture lies from its own place in a flash drawn at (0, 0). At the times asked its shake
// is at rest (its angle is a whole number of half turns of the sine), so the offset is the push alone.
FPoint FlashShift(LightsTest& test, float t) {
    test.device.Device().ClearRecord();
    test.Jug().DrawCollectedFlash(t, Point(0, 0), false);
    const auto draws = test.DrawsOf(&test.Jug().GetElement(0).bigTexture);
    // A far-off value makes the caller's comparison fail instead of indexing an empty list.
    if (draws.empty()) return FPoint(-1000.0f, -1000.0f);
    const FPoint corner = LevelFixture::ScreenCorners(draws[0])[0];
    const ArtefactElement& e = test.Jug().GetElement(0);
    return FPoint(corner._x - e.x, corner._y - e.y);
}

// Whether every light drawn since the record was cleared has shrunk to nothing.
bool LightsGone(LightsTest& test) {
    // With no lights recorded the answer is also true, so a false answer proves that a light was
    // drawn with some width.
    for (const auto& draw : test.LightDraws()) {
        const std::vector<FPoint> corners = LevelFixture::ScreenCorners(draw);
        if (std::fabs(corners[3]._x - corners[0]._x) > 1e-4f) return false;
    }
    return true;
}

TEST_F(LightsTest, TheCollectedFlashPushesTheElementsOutAndSettlesThemOnTheWholePicture) {
    Jug().UploadTextures();
    Jug().UploadElementTextures();
    // Element 0 sits up and left of the picture's middle: (0 + 35 - 70, 71 + 35 - 70) = (-35, 36).
    const float length = std::sqrt(35.0f * 35.0f + 36.0f * 36.0f);
    struct {
        // The push is a distance along the unit vector from the middle. At 0.5 it is 8 * sin(pi /
        // 4) = 5.66, and with a length of 50.21 the shift is about (-3.94, 4.06).
        float t, push;
    } cases[] = {{0.5f, 8.0f * std::sin(3.1415925f / 4)}, {0.95f, 7.9f * 0.75f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        const FPoint shift = FlashShift(*this, c.t);
        EXPECT_NEAR(shift._x, -35.0f / length * c.push, 0.02f) << c.t;
        EXPECT_NEAR(shift._y, 36.0f / length * c.push, 0.02f) << c.t;
    }
    device.Device().ClearRecord();
    Jug().DrawCollectedFlash(1.15f, Point(0, 0), false);
    EXPECT_EQ(DrawsOf(Jug().GetFullTexture()).size(), 1u) << "from t = 1 the whole picture lies under them";
    // The top byte of the diffuse colour is alpha. Half-way from t = 1 to 1.3 a linear fade leaves
    // 127.5, hence the tolerance of 1.
    EXPECT_NEAR(static_cast<int>(DrawsOf(&Jug().GetElement(1).bigTexture)[0].At<TexturedVertex>(0).diffuse >> 24),
                127, 1);
    EXPECT_FALSE(LightsGone(*this));
    device.Device().ClearRecord();
    Jug().DrawCollectedFlash(1.3f, Point(0, 0), false);
    EXPECT_TRUE(DrawsOf(&Jug().GetElement(1).bigTexture).empty()) << "invisible from 1.3 on";
    device.Device().ClearRecord();
    Jug().DrawCollectedFlash(1.4f, Point(0, 0), false);
    EXPECT_TRUE(LightsGone(*this)) << "the lights are gone at 1.4";
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

// By the sum used for the jug, 30 + 20 - 50 = 0 on both axes, so the direction outwards has no
// length. Dividing by it would give coordinates that are not finite.
TEST_F(LightsTest, AnElementCentredOnThePictureStaysInPlaceInsteadOfGoingNowhere) {
    Artefacts catalogue;
    WriteArtefactPictures("Disc", 100, 100, {Point(40, 40)}, false);
    ASSERT_TRUE(catalogue.LoadFromText(R"(<Artefacts><Artefact idArtefact="Disc" path="pics/Disc_" hasSmallElements="false" isPrepareLevel="false">
        <element x="30" y="30" cx="20" cy="20" small_cx="10" small_cy="10"/></Artefact></Artefacts>)"));
    Artefact& disc = catalogue.GetArtefact(0);
    disc.UploadTextures();
    disc.UploadElementTextures();
    disc.DrawCollectedFlash(0.5f, Point(0, 0), false);
    disc.DrawAssembleEffect(0.5f, Point(0, 0));
    const auto draws = DrawsOf(&disc.GetElement(0).bigTexture);
    // One draw from the flash and one from the assemble effect, as the record is not cleared
    // between them.
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& draw : draws) {
        for (const FPoint& p : ScreenCorners(draw)) {
            ASSERT_TRUE(std::isfinite(p._x) && std::isfinite(p._y));
        }
        EXPECT_NEAR(ScreenCorners(draw)[0]._x, 30.0f, 0.01f) << "where it lies in the picture";
    }
    disc.ReleaseTextures();
    disc.ReleaseElementTextures();
}

TEST_F(LightsTest, TheAssembleEffectRestsItsElementsFromPointEightAndStopsShakingAtOne) {
    Jug().UploadTextures();
    Jug().UploadElementTextures();
    device.Device().ClearRecord();
    Jug().DrawAssembleEffect(0.8f, Point(0, 0));
    const auto resting = ScreenCorners(DrawsOf(&Jug().GetElement(0).bigTexture)[0]);
    EXPECT_NEAR(resting[0]._x, 0.0f, 0.01f) << "in place: the push is over and element 0's shake at rest";
    EXPECT_NEAR(resting[0]._y, 71.0f, 0.01f);
    device.Device().ClearRecord();
    Jug().DrawAssembleEffect(1.0f, Point(0, 0));
    const auto still = ScreenCorners(DrawsOf(&Jug().GetElement(1).bigTexture)[0]);
    // Compared almost exactly, unlike the 0.01 allowed at 0.8, so no remainder of the shake can
    // pass.
    EXPECT_FLOAT_EQ(still[0]._x, 71.0f);
    EXPECT_FLOAT_EQ(still[0]._y, 71.0f);
    EXPECT_TRUE(LightsGone(*this)) << "the lights have gone at 1";
}

}  // namespace
