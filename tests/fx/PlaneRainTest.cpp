// The rain's dry and rainy periods, its lightning and thunder, splashes, drops and drawing, with a
// fixed step and the game's seeded generator.
#include "fx/PlaneRain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FxFixture.h"
#include "RecordingOutput.h"
#include "sound/SoundSystem.h"
#include "fx/RainView.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

namespace {

using platform::gpu::RenderState;

// Several expectations rest on these numbers: 40 drops make 80 triangles in one draw, and the
// lengths and angles bound the drops made by Init.
const char* const kSettings =
    "<Rain numOfDrops=\"40\" dropLengthFrom=\"20\" dropLengthTo=\"40\" dropSpeedFrom=\"300\" dropSpeedTo=\"400\" "
    "dropAngleFrom=\"0.1\" dropAngleTo=\"0.2\" dropSpinFrom=\"0\" dropSpinTo=\"0.01\"/>";
// Only stages 1, 5 and 6 have points. The gaps let the tests check a stage without any, and the
// stages are numbered from 1 while the list that is read starts at 0.
const char* const kSplashPoints =
    "<CountryRain><Stage_1><Point x=\"100\" y=\"100\"/><Point x=\"300\" y=\"400\"/></Stage_1>"
    "<Stage_5><Point x=\"50\" y=\"20\"/></Stage_5><Stage_6><Point x=\"60\" y=\"60\"/></Stage_6></CountryRain>";

struct Thunder {
    std::string id;
    float factor;
    float at;  // seconds of rain when it was played
};

// SetUp writes the files and loads the effects before Init, which reads them. Tests then set the
// public state directly or through Storm, move time with Step, and look at the recorded draws and
// the thunder list. What the rain asks of the game, such as stage, round and menu, is set on the
// game object.
class PlaneRainTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        Write("RainSettings.xml", kSettings);
        Write("CountryRain.xml", kSplashPoints);
        WritePicture("textures\\rain2.png", 64, 64);
        ASSERT_TRUE(LoadEffectsFromText(Doc(
            "<Effect name=\"RainBlow\"><ParticleSystem numOfParticles=\"3\" lifeInitial=\"1\"/></Effect>"
            "<Effect name=\"Rain\"><ParticleSystem numOfParticles=\"3\" lifeInitial=\"1\"/></Effect>"
            "<Effect name=\"RainNoise\"><ParticleSystem numOfParticles=\"3\" lifeInitial=\"1\"/></Effect>")));
        // The player is replaced before any step, so thunder is noted with its time and does not
        // go to the sound system.
        rain.SetThunderPlayer([this](const std::string& id, float factor) { thunder.push_back({id, factor, clock}); });
        rain.Init();
        ClearLog();
    }

    // The storm at its height, as the main menu holds it: intensity 1, the phase standing still.
    void Storm(float intensity = 1.0f) {
        // This only sets the state; the intensity follows on the next Update. At phase 0.5 the arc
        // gives sin(pi / 2) x 2.5 = 2.5, well above the cap, so the intensity becomes exactly the
        // value asked for. Tests that draw at once call Step(0) first for this reason.
        rain._raining = true;
        rain._paused = true;
        rain._phase = 0.5f;
        rain._maxIntensity = intensity;
    }

    // The rain drawn once: its streak layers, the draws of one quad not from the drop buffer.
    std::vector<const platform::gpu::RecordedDraw*> DrawStreakLayers() {
        // The pointers refer into the device's record, so they are good only until it is cleared
        // or drawn into again. A second call makes the first result stale.
        device->ClearRecord();
        rain.Draw();
        std::vector<const platform::gpu::RecordedDraw*> streaks;
        for (const auto& draw : device->Draws())
            if (!draw.fromBuffer && draw.primitiveCount == 2) streaks.push_back(&draw);
        return streaks;
    }

    void Step(float dt) {
        // The clock moves before the rain does, so thunder played during an update is stamped with
        // the time at the end of that step, the same time the tests read after Step.
        clock += dt;
        rain.Update(dt);
    }

    // Members are built in the order they are declared and destroyed in reverse, so the game
    // exists before the rain and outlasts it.
    TestGame game{folder.Path()};
    PlaneRain rain;
    std::vector<Thunder> thunder;
    float clock = 0.0f;
};

TEST_F(PlaneRainTest, SettingsFilesAreReadWithTheirDropCountKeptInBounds) {
    struct Case {
        const char* name;
        const char* text;
        bool parsed;
        int drops;
    };
    // The count starts at 7 to show what is left alone: text that cannot be parsed and a root
    // without the attribute keep it. A value that is present is always taken, clamped to 0 and
    // MAX_DROPS, and one that is no number reads as 0.
    const Case cases[] = {
        {"empty", "", false, 7},
        {"junk", "<Rain numOfDrops=", false, 7},
        {"root only", "<Rain/>", true, 7},
        {"negative", "<Rain numOfDrops=\"-5\"/>", true, 0},
        {"huge", "<Rain numOfDrops=\"2000000000\"/>", true, PlaneRain::MAX_DROPS},
        {"text", "<Rain numOfDrops=\"many\"/>", true, 0},
    };
    for (const Case& c : cases) {
        RainSettings s;
        s.numOfDrops = 7;
        EXPECT_EQ(LoadRainSettingsFromText(c.text, s), c.parsed) << c.name;
        EXPECT_EQ(s.numOfDrops, c.drops) << c.name;
    }
    RainSettings s;
    ASSERT_TRUE(LoadRainSettingsFromText(kSettings, s));
    EXPECT_FLOAT_EQ(s.dropSpeedTo, 400.0f);
    EXPECT_FLOAT_EQ(s.dropAngleFrom, 0.1f);
}

TEST_F(PlaneRainTest, SplashPointsAreReadForEachStage) {
    std::vector<std::vector<Point>> stages;
    ASSERT_TRUE(LoadSplashPointsFromText(kSplashPoints, stages));
    // The list has seven entries although the file names three stages, so a stage without an
    // element is an empty list and not a missing index.
    ASSERT_EQ(stages.size(), 7u);
    EXPECT_EQ(stages[0], (std::vector<Point>{Point(100, 100), Point(300, 400)}));
    EXPECT_TRUE(stages[1].empty());
    EXPECT_EQ(stages[4], (std::vector<Point>{Point(50, 20)}));
    EXPECT_FALSE(LoadSplashPointsFromText("<<", stages));
    // A text that cannot be parsed leaves the list from the earlier read as it was.
    EXPECT_EQ(stages.size(), 7u);
    // A point without "y" is reported by the point reader and keeps 0 there.
    ASSERT_TRUE(LoadSplashPointsFromText("<R><Stage_2><Point x=\"5\"/></Stage_2></R>", stages));
    EXPECT_EQ(stages[1], (std::vector<Point>{Point(5, 0)}));
    EXPECT_EQ(reports->Count("false"), 1);
}

TEST_F(PlaneRainTest, MissingFilesAreReportedAndTheRainGoesOnWithoutDrops) {
    std::remove("RainSettings.xml");
    std::remove("CountryRain.xml");
    // The fixture's rain has already read its files in SetUp, so a fresh one is needed to meet the
    // missing ones.
    PlaneRain bare;
    bare.Init();
    EXPECT_EQ(reports->Count("isLoaded"), 2);
    EXPECT_TRUE(bare.Drops().empty());
    EXPECT_TRUE(bare.SplashPoints(1).empty());
    bare._raining = true;
    bare._phase = 0.5f;
    // The frames check nothing themselves: the rain has to get through stepping and drawing in
    // mid-shower with no drops and no splash points.
    for (int i = 0; i < 10; ++i) {
        bare.Update(0.1f);
        bare.Draw();
        bare.DrawFlash();
    }
}

TEST_F(PlaneRainTest, InitStartsADrySpellWithTheScreenFullOfDrops) {
    EXPECT_TRUE(rain._enabled);
    EXPECT_FALSE(rain._raining);
    EXPECT_EQ(rain._intensity, 0.0f);
    ASSERT_EQ(rain.Drops().size(), 40u);
    float lowest = 600.0f;
    for (const RainDrop& d : rain.Drops()) {
        EXPECT_GE(d.length, 20.0f);
        EXPECT_LT(d.length, 40.0f);
        EXPECT_NEAR(std::hypot(d.vx, d.vy), d.speed, 0.01f);
        // An angle of 0 is straight down, and y grows upwards, so the fall is a negative vy and is
        // negated before the angle is taken back from the velocity.
        EXPECT_NEAR(std::atan2(d.vx, -d.vy), d.angle, 1e-4f) << "its velocity points along its angle";
        lowest = std::min(lowest, d.y);
    }
    // The search starts at 600, the top of the picture. A drop in the lower half shows that the
    // drops begin spread over the height and do not all start at the top edge.
    EXPECT_LT(lowest, 300.0f);
    EXPECT_NE(rain.RainEffect(), nullptr);
    EXPECT_NE(rain.NoiseEffect(), nullptr);
    EXPECT_FLOAT_EQ(rain.RainEffect()->posX, 400.0f);
    EXPECT_FLOAT_EQ(rain.RainEffect()->posY, 600.0f);
}

TEST_F(PlaneRainTest, ADrySpellLastsAccordingToTheStageTheRoundAndTheScreens) {
    struct Case {
        int stage, round;
        bool preview, menu;
        float from, to;  // seconds
    };
    // In round 1 the spell has the fixed length of 1000 s, but the preview's 10 to 30 s wins over
    // it. In later rounds stages 1 and 9 stay dry longer than stage 3, and the menu has its own
    // short range.
    const Case cases[] = {
        {3, 2, false, false, 100, 250}, {1, 2, false, false, 240, 480}, {9, 2, false, false, 240, 480},
        {3, 1, false, false, 1000, 1000}, {3, 1, true, false, 10, 30}, {3, 2, false, true, 25, 45},
    };
    for (const Case& c : cases) {
        game.SetStage(c.stage);
        game.SetRound(c.round);
        game.SetPreview(c.preview);
        game.SetMenu(c.menu);
        // The length is drawn at random, so each case is drawn twenty times against its bounds.
        // The rate is the share of the period that passes in a second, hence its inverse is the
        // length.
        for (int i = 0; i < 20; ++i) {
            rain.StartDrySpell();
            const float length = 1.0f / rain.Rate();
            EXPECT_GE(length, c.from - 0.01f) << c.stage << " " << c.round;
            EXPECT_LE(length, c.to + 0.01f) << c.stage << " " << c.round;
            EXPECT_FALSE(rain._raining);
            EXPECT_EQ(rain._intensity, 0.0f);
        }
    }
}

TEST_F(PlaneRainTest, AfterResetTheNextUpdateStartsAShowerCappedByTheLevelsRainVolume) {
    struct Case {
        int volume;
        bool menu;
        float from, to;  // the shower's maximum intensity
    };
    // The volume raises only the upper end of the range, from 0.425 at 1 to 1.0 at 3, and 0 allows
    // no rain. In the menu the volume does not matter: 3 and 5 give the same range.
    const Case cases[] = {{0, false, 0.0f, 0.0f},     {1, false, 0.3625f, 0.425f}, {2, false, 0.3625f, 0.675f},
                          {3, false, 0.3625f, 1.0f}, {3, true, 0.875f, 1.0f},     {5, true, 0.875f, 1.0f}};
    for (const Case& c : cases) {
        game.SetRainVolume(c.volume);
        game.SetMenu(c.menu);
        rain.Reset();
        // Reset leaves the old rate in force and the next update still moves by it, so the rate
        // has to be read before the step. The new shower then begins at that small overshoot and
        // not at 0.
        const float oldRate = rain.Rate();
        Step(0.1f);
        EXPECT_TRUE(rain._raining) << c.volume;
        EXPECT_GE(rain._maxIntensity, c.from) << c.volume;
        EXPECT_LE(rain._maxIntensity, c.to) << c.volume;
        const float length = 1.0f / rain.Rate();
        EXPECT_GE(length, c.menu ? 25.0f : 180.0f);
        EXPECT_LE(length, c.menu ? 35.0f : 300.0f);
        EXPECT_NEAR(rain._phase, oldRate * 0.1f, 1e-7f) << "the old rate's step into the new period";
        // The shower follows its sine arc under its cap.
        rain._phase = 0.3f;
        Step(0.0f);
        // At phase 0.3 the arc is 0.809 x 2.5, about 2.02, so here the cap decides. The test of
        // the paused rain checks the rising part of the arc.
        EXPECT_NEAR(rain._intensity, std::min(std::sin(3.14159f * 0.3f) * 2.5f, rain._maxIntensity), 1e-5f);
    }
    // A volume outside the table keeps the last maximum.
    game.SetMenu(false);
    game.SetRainVolume(9);
    const float kept = rain._maxIntensity;
    rain.Reset();
    Step(0.1f);
    EXPECT_EQ(rain._maxIntensity, kept);
}

TEST_F(PlaneRainTest, WhilePausedTheIntensityStaysWhereThePhaseLeftIt) {
    Storm(0.8f);
    rain._phase = 0.05f;
    for (int i = 0; i < 100; ++i) Step(1.0f);
    EXPECT_FLOAT_EQ(rain._phase, 0.05f);
    // At phase 0.05 the arc gives about 0.39, under the cap of 0.8, so the value comes from the
    // phase itself. A hundred seconds of steps must not move it.
    EXPECT_NEAR(rain._intensity, std::sin(3.14159f * 0.05f) * 2.5f, 1e-5f);
    rain._paused = false;
    Step(1.0f);
    EXPECT_GT(rain._phase, 0.05f);
}

TEST_F(PlaneRainTest, AShowerOfNoVolumeDrawsNothingAndNeverFlashes) {
    game.SetRainVolume(0);
    rain.Reset();
    // Lightning is made due at once, so the missing flash comes from the intensity of 0 and not
    // from a wait that has not run out.
    rain._nextLightning = 0.0f;
    device->ClearRecord();
    for (int i = 0; i < 600; ++i) {
        Step(1.0f / 60);
        rain.Draw();
        rain.DrawFlash();
    }
    EXPECT_TRUE(rain._raining);
    EXPECT_EQ(rain._intensity, 0.0f);
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_TRUE(thunder.empty());
}

TEST_F(PlaneRainTest, HeavyRainFlashesAndThunderFollowsEachFlashOnce) {
    Storm();
    rain._lightningTimer = 0.0f;
    rain._nextLightning = 0.5f;
    float flashStart = -1.0f, flashEnd = -1.0f;
    for (int i = 0; i < 180; ++i) {
        // The state before and after each step is compared to catch the moment a flash begins or
        // ends. These times are exact only to one step, 1/60 s, which the margins of 0.02 s below
        // allow for.
        const bool was = rain._lightningActive;
        Step(1.0f / 60);
        if (!was && rain._lightningActive) flashStart = clock;
        if (was && !rain._lightningActive) flashEnd = clock;
    }
    ASSERT_GT(flashStart, 0.5f);
    EXPECT_LT(flashStart, 0.55f);
    ASSERT_GT(flashEnd, 0.0f);
    EXPECT_GE(flashEnd - flashStart, 0.7f - 0.02f);
    EXPECT_LE(flashEnd - flashStart, 1.2f + 0.02f);
    // The next flash is at least 15 s away, so the 3 s run here holds a single flash and so a
    // single thunder.
    EXPECT_GE(rain._nextLightning, 15.0f);
    EXPECT_LT(rain._nextLightning, 40.0f);
    // The flash curve: dark, full, then fading keys back to dark.
    EXPECT_GE(rain.FlashCurve().getSectors(), 4);
    EXPECT_LE(rain.FlashCurve().getSectors(), 6);
    EXPECT_FLOAT_EQ(rain.FlashCurve().getGlobalFrame(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(rain.FlashCurve().getGlobalFrame(1.0f), 0.0f);

    ASSERT_EQ(thunder.size(), 1u);
    const std::string& id = thunder[0].id;
    ASSERT_EQ(id.size(), 8u);
    EXPECT_EQ(id.substr(0, 7), "Thunder");
    EXPECT_GE(id[7], '1');
    EXPECT_LE(id[7], '5');
    EXPECT_EQ(thunder[0].factor, 1.0f);
    // Thunder is measured from the beginning of the flash, not its end: it comes 0.1 to 0.5 s
    // later, while a flash lasts at least 0.7 s, so it is heard while the sky is still lit.
    EXPECT_GE(thunder[0].at - flashStart, 0.1f - 0.02f);
    EXPECT_LE(thunder[0].at - flashStart, 0.5f + 0.02f);
    EXPECT_FALSE(rain.ThunderPending());
}

// Thunder is weather: heard at the environment volume, whatever the effects' volume is.
TEST_F(PlaneRainTest, ThunderIsAnEnvironmentSampleAtFullFactor) {
    RecordingOutput* out = nullptr;
    Sound::soundSystem.SetOutputFactory(RecordingOutput::Factory(&out));
    Sound::soundSystem.ReleaseAndInit();
    ASSERT_NE(out, nullptr);
    // The rain picks one of the five names at random, so all of them must exist for the thunder to
    // be played whatever is drawn.
    for (int k = 1; k <= 5; ++k) {
        Sound::soundSystem.AddSample("Thunder" + std::to_string(k), "thunder.wav", 2, 1.0f, -1.0f, 0.0f, 0);
    }
    // The two volumes are set far apart so that the 70 found below can only come from the
    // environment setting.
    Sound::soundSystem.SetSoundVolume(10);
    Sound::soundSystem.SetEnvironmentVolume(70);
    out->calls.clear();
    // With no player set, thunder goes to the sound system, which is the way this test needs to
    // follow.
    rain.SetThunderPlayer(nullptr);
    Storm();
    rain._nextLightning = 0.0f;
    for (int i = 0; i < 60; ++i) Step(1.0f / 60);
    // The calls are copied before the sound system lets go of its output, and the factory is put
    // back before the first assertion, so a failure there does not leave the recording output in
    // place.
    const std::vector<RecordingOutput::Call> played = out->Of("PlaySample");
    Sound::soundSystem.Release();
    Sound::soundSystem.SetOutputFactory(nullptr);
    ASSERT_EQ(played.size(), 1u) << "one flash, one thunder";
    EXPECT_EQ(played[0].volume, 70);
}

TEST_F(PlaneRainTest, LightRainNeverFlashes) {
    Storm(0.7f);
    // Lightning is due from the start and the rain runs for 5 s, so only the intensity of 0.7
    // holds it back.
    rain._nextLightning = 0.0f;
    for (int i = 0; i < 300; ++i) Step(1.0f / 60);
    EXPECT_FALSE(rain._lightningActive);
    EXPECT_TRUE(thunder.empty());
}

TEST_F(PlaneRainTest, TheSixthStageFlashesWithoutThunderAndTheMenuStormFlashesOftenInSilence) {
    game.SetStage(6);
    Storm();
    rain._nextLightning = 0.0f;
    for (int i = 0; i < 120; ++i) Step(1.0f / 60);
    EXPECT_TRUE(rain.ThunderPending()) << "it stays pending for good";
    EXPECT_TRUE(thunder.empty());

    game.SetStage(3);
    game.SetMenu(true);
    // A second rain is used because the first one still has its thunder pending from the sixth
    // stage.
    PlaneRain menu;
    menu.SetThunderPlayer([this](const std::string& id, float f) { thunder.push_back({id, f, clock}); });
    menu.Init();
    menu._raining = true;
    menu._paused = true;
    menu._phase = 0.5f;
    menu._maxIntensity = 1.0f;
    menu._nextLightning = 0.0f;
    int flashes = 0;
    // Twenty seconds are run. One flash and the wait after it take at most 1.7 + 1.3 = 3 s, so at
    // least five flashes fit in easily.
    for (int i = 0; i < 60 * 20; ++i) {
        const bool was = menu._lightningActive;
        menu.Update(1.0f / 60);
        if (!was && menu._lightningActive) {
            ++flashes;
            EXPECT_GE(menu._flashDuration, 0.3f);
            EXPECT_LT(menu._flashDuration, 1.7f);
        }
        if (was && !menu._lightningActive) {
            EXPECT_GE(menu._nextLightning, 0.3f);
            EXPECT_LT(menu._nextLightning, 1.3f);
        }
    }
    EXPECT_GE(flashes, 5);
    EXPECT_TRUE(thunder.empty());
}

TEST_F(PlaneRainTest, SplashesComeEveryHundredthOfThreeSecondsWhileTheRainIsDrawn) {
    game.SetStage(1);
    Storm();
    Step(0.0f);
    rain.Update(0.1f);
    EXPECT_EQ(rain.Splashes().Count(), 0u) << "not drawn: no splashes";
    rain.Draw();
    rain.Update(0.1f);
    // A splash is due every 0.03 s: 0.1 s gives three and leaves 0.01 s over. That rest plus the
    // next 0.04 s makes 0.05 s, enough for a fourth, where 0.04 s alone would prove nothing about
    // the rest being kept.
    EXPECT_EQ(rain.Splashes().Count(), 3u);
    rain.Draw();
    rain.Update(0.04f);
    EXPECT_EQ(rain.Splashes().Count(), 4u) << "the hundredth kept from the frame before counts";
    for (size_t i = 0; i < rain.Splashes().Count(); ++i) {
        const ParticleEffect* e = rain.Splashes().At(i);
        const bool near = e->posY == 100.0f;
        EXPECT_TRUE(near || e->posY == 400.0f);
        // Nearer the bottom of the picture a splash is drawn bigger.
        const float scale = near ? 1.5f - 0.8f * 0.5f : 1.5f - 0.8f;
        // The factor is 1.1 for the point at y 100 and 0.7 for the one at y 400. It scales the
        // spread in both directions and the opacity alike, so distant splashes are smaller and
        // fainter.
        EXPECT_FLOAT_EQ(e->_emitters[0].Param(PARAM_X).scale, scale);
        EXPECT_FLOAT_EQ(e->_emitters[0].Param(PARAM_Y).scale, scale);
        EXPECT_FLOAT_EQ(e->_emitters[0]._alphaFactor, scale);
    }
    // A stage without points has no splashes.
    game.SetStage(2);
    const size_t before = rain.Splashes().Count();
    rain.Draw();
    rain.Update(0.5f);
    EXPECT_EQ(rain.Splashes().Count(), before);
}

TEST_F(PlaneRainTest, DropsFallFasterInHeavyRainAndStartAgainOnceWhollyBelowTheScreen) {
    Storm(0.5f);
    Step(0.0f);
    // This is a copy and keeps the position before the step, while the reference taken below shows
    // the same drop after it.
    RainDrop first = rain.Drops()[0];
    Step(0.01f);
    const RainDrop& moved = rain.Drops()[0];
    EXPECT_FLOAT_EQ(moved.speedFactor, 1.5f);
    EXPECT_NEAR(moved.y - first.y, 1.5f * 0.01f * first.vy, 0.01f);
    EXPECT_NEAR(moved.x - first.x, 1.5f * 0.01f * first.vx, 0.01f);
    // Five seconds at 300 units a second or more, times the factor of 1.5, is over 2000 units of
    // fall. Each drop therefore passes the bottom of the 600 high picture several times.
    for (int i = 0; i < 300; ++i) {
        Step(1.0f / 60);
        for (const RainDrop& d : rain.Drops()) EXPECT_GE(d.y, -d.length - 1e-3f) << "reset once below -length";
    }
}

TEST_F(PlaneRainTest, LightRainDrawsDropsButNoStreaks) {
    Storm(0.1f);
    Step(0.0f);
    device->ClearRecord();
    rain.Draw();
    int drops = 0, streaks = 0;
    for (const auto& draw : device->Draws()) {
        // Each of the 40 drops is a quad of two triangles, so 80 in a buffered draw means the
        // whole set. Streak layers are told apart by being single quads outside the buffer.
        if (draw.fromBuffer && draw.primitiveCount == 80) ++drops;
        if (!draw.fromBuffer && draw.primitiveCount == 2) ++streaks;
    }
    EXPECT_EQ(drops, 1) << "every drop in one draw";
    EXPECT_EQ(streaks, 0);
    EXPECT_FLOAT_EQ(rain.AudibleLevel(), 0.1f);
}

TEST_F(PlaneRainTest, HeavyRainScrollsTwoStreakLayersOverTheScreen) {
    Storm(0.6f);
    Step(0.0f);
    const std::vector<const platform::gpu::RecordedDraw*> streaks = DrawStreakLayers();
    ASSERT_EQ(streaks.size(), 2u);
    // Streaks begin at intensity 0.2 and reach full strength at 1. At 0.6 the factor is 0.5, which
    // gives opacities of 82 and 100 from the layers' own maxima of 164 and 200.
    const float f = (0.6f - 0.2f) / 0.8f;
    const int expectedAlpha[] = {static_cast<int>(f * 164), static_cast<int>(f * 200)};
    const float expectedScale[] = {4.4f, 3.0f};
    for (int i = 0; i < 2; ++i) {
        const auto corner = streaks[i]->At<TexturedVertex>(3);
        EXPECT_FLOAT_EQ(corner.x, 800.0f);
        EXPECT_FLOAT_EQ(corner.y, 600.0f);
        EXPECT_EQ(static_cast<int>(corner.diffuse >> 24), expectedAlpha[i]);
        const auto& t = streaks[i]->state.Get(platform::gpu::TransformState::Texture0);
        EXPECT_NEAR(std::hypot(t.m[0][0], t.m[0][1]), expectedScale[i], 1e-4f);
    }
    // The texture transform is back to none once the layers are drawn.
    const auto& after = device->GetTransform(platform::gpu::TransformState::Texture0);
    // Other drawing uses the same texture stage, so a scale or shift left behind would distort
    // whatever is drawn after the rain.
    EXPECT_FLOAT_EQ(after.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(after.m[2][0], 0.0f);
}

// What a layer shows is its picture scaled and slid by two of the phases, nothing else: the first layer's tilt
// never shows, as the shift replaces the turned transform. Held here so that a change in how the transform is
// built cannot change the rain's look unnoticed.
TEST_F(PlaneRainTest, EachStreakLayerIsItsPictureScaledAndSlidByItsPhasesWithoutATurn) {
    struct Layer {
        float su, sv, uShift;
        int slow, fast;  // the phases that slide it across and down
    };
    const Layer layers[] = {{4.4f, 2.7f, -0.2f, 3, 1}, {3.0f, 1.4f, 0.0f, 2, 0}};
    Storm(0.6f);
    // The first step moves nothing and the other two do, so the shift is compared with the phases
    // at three different moments.
    for (float dt : {0.0f, 0.25f, 0.4f}) {
        Step(dt);
        SCOPED_TRACE(clock);
        const std::vector<const platform::gpu::RecordedDraw*> streaks = DrawStreakLayers();
        ASSERT_EQ(streaks.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto& t = streaks[i]->state.Get(platform::gpu::TransformState::Texture0);
            EXPECT_FLOAT_EQ(t.m[0][0], layers[i].su);
            EXPECT_FLOAT_EQ(t.m[1][1], layers[i].sv);
            EXPECT_FLOAT_EQ(t.m[0][1], 0.0f);
            EXPECT_FLOAT_EQ(t.m[1][0], 0.0f);
            // The phase is subtracted across and added down. The third row of the transform holds
            // the shift, the first two the scale, and their zero cross terms show that there is no
            // turn.
            EXPECT_FLOAT_EQ(t.m[2][0], layers[i].uShift - rain.ScrollPhase(layers[i].slow));
            EXPECT_FLOAT_EQ(t.m[2][1], rain.ScrollPhase(layers[i].fast));
        }
    }
}

// The streak layers show a texel of their picture over several pixels: from the first heavy rain on they are
// drawn texel for texel from the picture filtered eight times finer across and twice down, which shows the
// same streaks as filtering the picture itself does (the headless scene test compares the two).
TEST_F(PlaneRainTest, HeavyRainDrawsItsStreaksTexelForTexelFromAFinerPicture) {
    Storm(0.6f);
    Step(0.0f);
    // The second frame checks that the finer picture stays in use after the draw that first needed
    // it. From 64 x 64 it becomes 512 x 128, and point filtering keeps its texels from being
    // smoothed a second time.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<const platform::gpu::RecordedDraw*> streaks = DrawStreakLayers();
        ASSERT_EQ(streaks.size(), 2u);
        for (const platform::gpu::RecordedDraw* draw : streaks) {
            ASSERT_NE(draw->state.texture, nullptr);
            EXPECT_EQ(draw->state.texture->Width(), 64 * 8);
            EXPECT_EQ(draw->state.texture->Height(), 64 * 2);
            EXPECT_EQ(draw->state.Get(platform::gpu::TextureStageState::MagFilter), platform::gpu::FilterPoint);
            EXPECT_EQ(draw->state.Get(platform::gpu::TextureStageState::MinFilter), platform::gpu::FilterPoint);
        }
    }
}

TEST_F(PlaneRainTest, TheRainIsHeardWhileItIsDrawnAndFallsSilentWithinASecond) {
    Storm(0.9f);
    Step(0.0f);
    EXPECT_EQ(rain.AudibleLevel(), 0.0f);
    rain.Draw();
    EXPECT_FLOAT_EQ(rain.AudibleLevel(), 0.9f);
    EXPECT_FLOAT_EQ(rain.LowerAudibleLevel(0.25f), 0.65f);
    rain.Draw();
    // Without the second Draw the level would have gone on falling from 0.65 to 0.4. Drawing sets
    // it back to the intensity of 0.9, from which one lowering gives 0.65 again.
    EXPECT_FLOAT_EQ(rain.LowerAudibleLevel(0.25f), 0.65f) << "drawing raised it again";
    // From 0.65 the level goes to 0.4, 0.15 and then 0. The fourth call checks that it stops there
    // and does not turn negative.
    for (int i = 0; i < 4; ++i) rain.LowerAudibleLevel(0.25f);
    EXPECT_EQ(rain.AudibleLevel(), 0.0f);
    rain._enabled = false;
    rain.Draw();
    EXPECT_EQ(rain.AudibleLevel(), 0.0f) << "a rain switched off is not heard";
}

TEST_F(PlaneRainTest, TheScreensaverShowsTheRainOnlyWhenForced) {
    Storm();
    game.SetScreensaver(true);
    // The scroll phase moves with each update that the rain takes part in, so an unchanged value
    // shows that the step was skipped.
    const float phase = rain.ScrollPhase(0);
    Step(0.1f);
    EXPECT_EQ(rain.ScrollPhase(0), phase);
    rain.ToggleForced();
    rain.ToggleForced();
    Step(0.1f);
    EXPECT_EQ(rain.ScrollPhase(0), phase) << "toggled twice: as it was";
    rain.ToggleForced();
    Step(0.1f);
    EXPECT_NE(rain.ScrollPhase(0), phase);
}

TEST_F(PlaneRainTest, AFlashLightsTheWholeScreenAdditively) {
    Storm();
    rain._nextLightning = 0.0f;
    Step(1.0f / 60);
    // The first step starts the flash and this one goes 0.2 s into it, which is less than the
    // shortest flash of 0.7 s, so it is still burning when it is drawn.
    Step(0.2f);
    ASSERT_TRUE(rain._lightningActive);
    platform::gpu::Texture* before = render->GetCurrentTexture();
    device->ClearRecord();
    rain.DrawFlash();
    ASSERT_EQ(device->Draws().size(), 1u);
    const auto& draw = device->Draws()[0];
    EXPECT_EQ(draw.state.texture, nullptr);
    EXPECT_EQ(draw.state.Get(RenderState::DestBlend), platform::gpu::BlendOne);
    const float value = rain.FlashCurve().getGlobalFrame(rain._lightningTimer / rain._flashDuration);
    const int brightness = std::clamp(static_cast<int>(value), 0, 255);
    // The curve is read at the share of the flash that has passed and clamped to a colour byte.
    // The screen gets only 35 percent of that brightness, while the bolt in the next test gets all
    // of it.
    EXPECT_EQ(static_cast<int>(draw.At<TexturedVertex>(0).diffuse >> 24), static_cast<int>(brightness * 0.35f));
    EXPECT_EQ(render->GetCurrentTexture(), before);
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha);
}

// The bolt of a flash stands with its foot at the bolt point, in the flash's brightness, added to the sky; a
// bolt that would reach above y 580 is shrunk about its foot.
TEST_F(PlaneRainTest, TheBoltOfAFlashIsShrunkUnderTheTop) {
    Storm();
    rain._nextLightning = 0.0f;
    Step(1.0f / 60);
    Step(0.2f);
    ASSERT_TRUE(rain._lightningActive);
    EXPECT_GE(rain._boltPoint._x, 60.0f);
    EXPECT_LT(rain._boltPoint._x, 640.0f);
    EXPECT_GE(rain._boltPoint._y, 300.0f);
    EXPECT_LT(rain._boltPoint._y, 420.0f);
    RectangleTexture bolt;
    bolt._textureWidth = 128;
    bolt._textureHeight = 256;
    bolt._imageWidth = 100;
    // The bolt made here is a local object, so the rain's own texture is kept and given back
    // before the local one goes out of scope.
    RectangleTexture* const saved = rain._boltTexture;
    rain._boltTexture = &bolt;
    struct Case {
        float y;
        int imageHeight;
        float scale;
    };
    // Foot plus picture height is compared with 580. 300 + 200 = 500 fits. 400 + 256 leaves room
    // for 180, so the scale is 180/256 - 0.05, about 0.65. 420 + 160 reaches 580 exactly and is
    // already shrunk, to 1 - 0.05.
    const Case cases[] = {{300.0f, 200, 1.0f},                     // room enough: as it is
                          {400.0f, 256, 180.0f / 256.0f - 0.05f}, // shrunk
                          {420.0f, 160, 0.95f}};
    const float value = rain.FlashCurve().getGlobalFrame(rain._lightningTimer / rain._flashDuration);
    const int alpha = std::clamp(static_cast<int>(value), 0, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        bolt._imageHeight = c.imageHeight;
        rain._boltPoint = FPoint(100.0f, c.y);
        device->ClearRecord();
        rain.DrawLightning();
        ASSERT_EQ(device->Draws().size(), 1u);
        const auto& draw = device->Draws()[0];
        EXPECT_EQ(draw.state.Get(RenderState::DestBlend), platform::gpu::BlendOne);
        EXPECT_EQ(static_cast<int>(draw.At<TexturedVertex>(0).diffuse >> 24), alpha);
        float low[4], high[4];
        float xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
            const TexturedVertex v = draw.At<TexturedVertex>(i);
            float out[4];
            // The vertices are recorded before the world transform, which holds the bolt's place
            // and scale, so they must be sent through it to get positions on the screen.
            draw.state.Get(platform::gpu::TransformState::World).Transform(v.x, v.y, v.z, out);
            xs[i] = out[0];
            ys[i] = out[1];
        }
        low[0] = *std::min_element(xs, xs + 4);
        low[1] = *std::min_element(ys, ys + 4);
        high[0] = *std::max_element(xs, xs + 4);
        high[1] = *std::max_element(ys, ys + 4);
        EXPECT_NEAR(low[0], 100.0f, 0.01f);
        EXPECT_NEAR(low[1], c.y, 0.01f);
        // The picture's height decides the scale, but the quad drawn is the whole texture, 128 x
        // 256, which is why the sizes are measured against those numbers.
        EXPECT_NEAR(high[0] - low[0], 128.0f * c.scale, 0.05f);
        EXPECT_NEAR(high[1] - low[1], 256.0f * c.scale, 0.05f);
    }
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha);
    // Without a flash nothing is drawn.
    rain._lightningActive = false;
    device->ClearRecord();
    rain.DrawLightning();
    EXPECT_TRUE(device->Draws().empty());
    rain._boltTexture = saved;
}

// The rain's widget of a layer steps the game's rain only while it shows: a screen that keeps one put away (the
// gallery shows it with one country only) leaves the rain to the others.
TEST_F(PlaneRainTest, TheRainWidgetPutAwayLeavesTheRainAlone) {
    PlaneRain& shared = ThePlaneRain();
    const PlaneRain::ThunderPlayer quiet = [](const std::string&, float) {};
    // The shared rain is set to a silent player before the storm begins, so a flash during the
    // steps cannot reach the sound system.
    shared.SetThunderPlayer(quiet);
    shared._enabled = true;
    shared._raining = true;
    shared._paused = true;
    shared._phase = 0.5f;
    shared._maxIntensity = 1.0f;
    Fx::RainView view("Rain", nullptr);
    view.Update(0.1f);
    // The phase is taken after a step while the widget shows. It must then stand still while the
    // widget is hidden and move again once it is shown, which proves that the widget does the
    // stepping.
    const float phase = shared.ScrollPhase(0);
    view.setVisible(false);
    view.Update(0.1f);
    EXPECT_EQ(shared.ScrollPhase(0), phase);
    device->ClearRecord();
    view.Draw();
    EXPECT_TRUE(device->Draws().empty());
    view.setVisible(true);
    view.Update(0.1f);
    EXPECT_NE(shared.ScrollPhase(0), phase);
    // This rain is shared and outlives the test, so the storm is ended and the default thunder
    // player put back for whatever uses it next.
    shared._raining = false;
    shared._enabled = false;
    shared.SetThunderPlayer(nullptr);
}

}  // namespace
