// The sea world behind the main menu: boats on their course, lightning of the storm, waves, gulls, people,
// trees, cloud bands, storm clouds and sky pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PantheonPictures.h"
#include "fx/EffectsContainer.h"
#include "map/FonBoat.h"
#include "map/FonShore.h"
#include "map/FonSky.h"
#include "platform/gpu/GpuTypes.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

using namespace pantheon_test;

namespace {

constexpr float kPi = 3.14159265f;

// The course runs from (100, 50) to (500, 70), so a quarter of a lap moves a boat by 100 in x and
// 5 in y; the position checks below rest on these numbers. The attributes land inside the opening
// tag, and children such as PosVolna before the closing one.
FonBoat ReadBoat(const std::string& attributes, const std::string& children = "") {
    const Xml::TiXmlElement elem = ParseElement("<Boat " + attributes +
                                                "><PosStart x='100' y='50'/><PosEnd x='500' y='70'/>"
                                                "<PositionMirror x='0' y='-20'/>" + children + "</Boat>");
    // A failed Read is reported but does not stop the helper, so the caller still gets a boat
    // back. The XML element dies on return, which means a boat may not lean on it later.
    FonBoat boat;
    EXPECT_TRUE(boat.Read(&elem));
    return boat;
}

}  // namespace

// The lap length is 1 / (speed x timeScale), here 1 / (0.5 x 1) = 2 s. At 0.5 s the boat is at 100
// + 0.25 x 400 = 200 and 50 + 0.25 x 20 = 55.
TEST(PantheonBoats, LapTakesOneOverSpeedTimesTimeScale) {
    FonBoat boat = ReadBoat("amp='2' speed='0.5' timeScale='1' StartTime='0'");
    EXPECT_FLOAT_EQ(boat.position._x, 100.0f);
    struct Case {
        float time, x, y;
    };
    // 2 seconds a lap: a quarter of the course every half second, then back to the start.
    const Case cases[] = {{0.5f, 200.0f, 55.0f}, {1.0f, 300.0f, 60.0f}, {1.5f, 400.0f, 65.0f},
                          {2.0f, 100.0f, 50.0f}, {2.5f, 200.0f, 55.0f}, {3.0f, 300.0f, 60.0f}};
    // The clock and the boat carry on from one case to the next, so the cases must stay in rising
    // order of time. A step of 0.125 is exact in binary and divides every case time, so the loop
    // stops right on it.
    float t = 0.0f;
    for (const Case& c : cases) {
        while (t < c.time - 1e-4f) {
            boat.Update(0.125f);
            t += 0.125f;
        }
        EXPECT_NEAR(boat.position._x, c.x, 0.05f) << "at " << c.time;
        EXPECT_NEAR(boat.position._y, c.y, 0.05f) << "at " << c.time;
    }
}

TEST(PantheonBoats, NewLapClearsTheMirroring) {
    FonBoat boat = ReadBoat("amp='2' speed='0.5' timeScale='1' StartTime='0'");
    // Set by hand here, so the checks show two things: an ordinary update leaves the flag alone,
    // and the step that wraps the lap clears it. 1.875 + 0.25 = 2.125 s is past the 2 s lap.
    boat.leftwards = true;
    for (int i = 0; i < 15; ++i) boat.Update(0.125f);  // 1.875 s: still the first lap
    EXPECT_TRUE(boat.leftwards);
    boat.Update(0.25f);  // past 2 s: a new lap
    EXPECT_FALSE(boat.leftwards);
}

TEST(PantheonBoats, StartTimeAndStillBoats) {
    struct Case {
        const char* attributes;
        float phase;
    };
    // In the first case the starting phase is StartTime over speed, 1 / 0.5 = 2. With a speed of 0
    // the same division would give infinity for StartTime 3 and not-a-number for StartTime 0, so a
    // still boat has to begin at phase 0.
    const Case cases[] = {{"amp='1' speed='0.5' timeScale='1' StartTime='1'", 2.0f},
                          {"amp='1' speed='0' timeScale='1' StartTime='3'", 0.0f},  // a still boat
                          {"amp='1' speed='0' timeScale='1' StartTime='0'", 0.0f}};
    for (const Case& c : cases) {
        FonBoat boat = ReadBoat(c.attributes);
        EXPECT_FLOAT_EQ(boat.phase, c.phase) << c.attributes;
        boat.Update(0.5f);
        // A phase that is not finite would spread into the position on the first update, so both
        // are checked after a step and not just after reading.
        EXPECT_TRUE(std::isfinite(boat.phase)) << c.attributes;
        EXPECT_TRUE(std::isfinite(boat.position._x) && std::isfinite(boat.position._y)) << c.attributes;
    }
    FonBoat still = ReadBoat("amp='1' speed='0' timeScale='1' StartTime='3'");
    // Four seconds of updates, longer than StartTime, so the boat has had time to leave if its
    // start time alone could set it moving.
    for (int i = 0; i < 8; ++i) still.Update(0.5f);
    EXPECT_FLOAT_EQ(still.position._x, 100.0f);  // it stays at its start
    EXPECT_FLOAT_EQ(still.position._y, 50.0f);
}

// The third child has no amp and acts as the end of the list: the boat with amp 3 behind it is
// dropped, not moved up. The vector begins with five boats and ends with two, so ReadAll replaces
// what was there before.
TEST(PantheonBoats, ListEndsAtTheFirstBoatWithoutAmplitude) {
    const Xml::TiXmlElement outer = ParseElement(
        "<Boat><Boat amp='1' speed='1'/><Boat amp='2' speed='1'/><Boat speed='1'/><Boat amp='3' speed='1'/></Boat>");
    std::vector<FonBoat> boats(5);
    FonBoat::ReadAll(&outer, boats);
    ASSERT_EQ(boats.size(), 2u);
    EXPECT_FLOAT_EQ(boats[1].amplitude, 2.0f);
}

TEST_F(PantheonFixture, SplashesOnlyWithASplashName) {
    // PosVolna is present but volnaName is not, so the place is ignored and splashPoint keeps its
    // default value.
    FonBoat plain = ReadBoat("amp='2' speed='0.5' timeScale='1' StartTime='0'", "<PosVolna x='9' y='9'/>");
    EXPECT_EQ(plain.splashPoint, Point());
    FonBoat splashing = ReadBoat("amp='2' speed='0.5' timeScale='1' StartTime='0' volnaName='BoatSplash'",
                                 "<PosVolna x='300' y='40'/>");
    EXPECT_EQ(splashing.splashPoint, Point(300, 40));
    int splashes = 0;
    // One swing a 2 pi of the clock: from above 0.3 to below -0.3 once a swing.
    for (int i = 0; i < 100; ++i) {
        plain.Update(0.1f);
        // A splash is recognised by splashEffect pointing somewhere else after the update. Any
        // change of the pointer counts, including one to null, so clearing it between splashes
        // would raise the total.
        const ParticleEffect* before = splashing.splashEffect;
        splashing.Update(0.1f);
        if (splashing.splashEffect != before) ++splashes;
    }
    EXPECT_EQ(plain.effects->Count(), 0u);
    EXPECT_EQ(plain.staticEffect, nullptr);
    EXPECT_NE(splashing.staticEffect, nullptr);
    // 10 s of clock: swings start at pi/2 + 2 pi k, so one splash in each of the first two cycles (and none
    // left half-way at the end of the second).
    EXPECT_EQ(splashes, 2);
}

// The timeline has two clocks: the pause of 3 s runs in real time, while the flare runs at
// scaleTime 0.5 and ends at 1. The particle effect belongs to the flare and starts once its time
// is past 0.3.
TEST_F(PantheonFixture, ThunderWaitsFlaresAndStartsItsEffectOnce) {
    const Xml::TiXmlElement elem = ParseElement(
        "<Thunder texture='#PantheonRay' addBlending='true' pause='3' scaleTime='0.5' effect='Lightning'>"
        "<Position x='10' y='20'/><PositionEffect x='30' y='40'/></Thunder>");
    FonThunder thunder;
    thunder.Read(&elem);
    EXPECT_TRUE(thunder.additive);
    EXPECT_FLOAT_EQ(thunder.wait, 3.0f);
    // Twelve steps of 0.25 s use up the pause exactly. The flare does not begin in the step that
    // empties it but in the next one, which gives 0.25 x 0.5 = 0.125.
    for (int i = 0; i < 12; ++i) thunder.Update(0.25f);  // the pause
    EXPECT_FLOAT_EQ(thunder.time, 0.0f);
    EXPECT_EQ(thunder.CurrentAlpha(), 0);
    thunder.Update(0.25f);  // the flare begins
    EXPECT_FLOAT_EQ(thunder.time, 0.125f);
    EXPECT_GT(thunder.CurrentAlpha(), 0);
    // 0.125 + 0.35 x 0.5 = 0.3, right on the threshold, where the effect must still be missing.
    // The 0.1 s step after it brings the time to 0.35 and starts the effect.
    thunder.Update(0.35f);
    EXPECT_FLOAT_EQ(thunder.time, 0.3f);
    EXPECT_EQ(thunder.effect, nullptr);  // not past 0.3 yet
    thunder.Update(0.1f);
    ASSERT_NE(thunder.effect, nullptr);
    const ParticleEffect* first = thunder.effect;
    // Five more seconds would add 2.5 to the flare's time, but it is held at 1. The same pointer
    // and a count of 1 show that staying past 0.3 does not start the effect again.
    for (int i = 0; i < 10; ++i) thunder.Update(0.5f);
    EXPECT_FLOAT_EQ(thunder.time, 1.0f);
    EXPECT_EQ(thunder.effect, first);
    EXPECT_EQ(thunder.effects->Count(), 1u);
    // Reset has to empty the effects container as well as the pointer and restore the full pause,
    // so that the next flare can wait and start its effect afresh.
    thunder.Reset();
    EXPECT_EQ(thunder.effect, nullptr);
    EXPECT_EQ(thunder.effects->Count(), 0u);
    EXPECT_FLOAT_EQ(thunder.wait, 3.0f);
    EXPECT_FLOAT_EQ(thunder.time, 0.0f);
}

TEST_F(PantheonFixture, FullLightningDrawsItsPictureOpaqueAndLightsTheScreenAtHalf) {
    namespace gpu = platform::gpu;
    struct Case {
        bool additive;
        std::uint32_t destBlend;
    };
    const Case cases[] = {{true, gpu::BlendOne}, {false, gpu::BlendInvSrcAlpha}};
    for (const Case& c : cases) {
        FonThunder thunder;
        thunder.texture = Core::resourceManager.GetTexture("#PantheonRay");
        thunder.position = Point(10, 20);
        thunder.additive = c.additive;
        // Two equal keys make the curve constant, so the opacity is 255 whatever the flare's time
        // is.
        thunder.alphaCurve.addKey(255.0f);
        thunder.alphaCurve.addKey(255.0f);
        thunder.time = 1.0f;
        EXPECT_EQ(thunder.CurrentAlpha(), 255);
        // Each case starts from normal blending, so the blend factor found on the flash comes from
        // this thunder's own flag and not from the case before.
        device.Render().SetBlendMode(RenderDevice::BLEND_NORMAL);
        // Ending the frame before the mark sends off quads that are still waiting, so the draws
        // after the mark belong to this thunder alone.
        device.Render().EndFrame();
        const size_t mark = device.Device().Draws().size();
        thunder.Draw();
        device.Render().EndFrame();
        const auto& draws = device.Device().Draws();
        // The order matters: the picture is the first draw and the flash over the screen the
        // second. The flash has half the picture's opacity, 255 / 2 cut down to 127.
        ASSERT_EQ(draws.size(), mark + 2) << c.additive;
        const TexturedVertex picture = draws[mark].At<TexturedVertex>(0);
        // Vertex 3 of a quad is the corner opposite vertex 0, so its coordinates give the far end
        // of the screen, 800 by 600.
        const TexturedVertex flash = draws[mark + 1].At<TexturedVertex>(3);
        EXPECT_EQ(picture.diffuse >> 24, 255u);
        EXPECT_EQ(flash.diffuse >> 24, 127u);
        EXPECT_EQ(flash.x, 800.0f);  // the whole screen
        EXPECT_EQ(flash.y, 600.0f);
        EXPECT_EQ(draws[mark + 1].state.Get(gpu::RenderState::DestBlend), c.destBlend);
        EXPECT_EQ(device.Render().GetCurrentColor(), 0xFFFFFFFFu);  // the colour is white again after
    }
}

TEST_F(PantheonFixture, LightningInsideTheOwnersColourGivesItBackUntold) {
    FonThunder thunder;
    thunder.texture = Core::resourceManager.GetTexture("#PantheonRay");
    thunder.alphaCurve.addKey(200.0f);
    thunder.alphaCurve.addKey(200.0f);
    thunder.time = 1.0f;
    RenderDevice& render = device.Render();
    // Draw must leave the colour stack as it found it. If it reset the colour to white, or popped
    // one entry too many, whatever the owner draws next would lose its grey and its 40 %.
    render.PushColor(Color(141, 141, 141, 102));  // the storm's grey at 40 %
    const std::uint32_t owners = render.GetCurrentColor();
    const size_t mark = device.Device().Draws().size();
    thunder.Draw();
    EXPECT_EQ(render.GetCurrentColor(), owners);
    render.PopColor();
    render.EndFrame();
    // An empty log shows that nesting the colours this way raises no complaint, neither from Draw
    // nor from the owner's own PopColor.
    EXPECT_EQ(log.Total(), 0);
    const auto& draws = device.Device().Draws();
    ASSERT_EQ(draws.size(), mark + 2);
    // 40 % of the picture's 200: the owner's alpha still counts.
    EXPECT_NEAR(static_cast<int>(draws[mark].At<TexturedVertex>(0).diffuse >> 24), 80, 1);
    EXPECT_EQ(draws[mark].At<TexturedVertex>(0).diffuse & 0xFFFFFFu, 0xFFFFFFu);  // the picture in its own colours
}

// Both shapes are one picture cut into quads, 15 strips across for the flag and 16 bands upwards
// for the blind. In a quad, vertices 0 and 1 are the bottom corners and 2 and 3 the top ones, left
// before right.
TEST_F(PantheonFixture, FlagHangsFromItsPoleAndBlindFromItsRod) {
    const Xml::TiXmlElement flagElem = ParseElement(
        "<Flags tex='#PantheonRay' amp1='2' amp2='3' Shade='0.5' timeScale='1'><Position x='40' y='50'/></Flags>");
    FonFlag flag;
    flag.Read(&flagElem);
    flag.Update(0.7f);
    device.Render().EndFrame();
    size_t mark = device.Device().Draws().size();
    flag.Draw(Color(200, 100, 50));
    device.Render().EndFrame();
    // Taken by value because the same variable is filled again for the blind further down; a
    // reference could not be pointed at the new list.
    auto draws = device.Device().Draws();
    ASSERT_EQ(draws.size(), mark + 15);  // 15 strips between 16 lines
    const TexturedVertex poleBottom = draws[mark].At<TexturedVertex>(0), poleTop = draws[mark].At<TexturedVertex>(2);
    // The vertices are local to the picture: the Position (40, 50) does not appear in them, and
    // the pole runs from 0 to the picture's height of 64 even after 0.7 s of fluttering.
    EXPECT_EQ(poleBottom.x, 0.0f);  // the pole edge does not move
    EXPECT_EQ(poleBottom.y, 0.0f);
    EXPECT_EQ(poleTop.x, 0.0f);
    EXPECT_EQ(poleTop.y, 64.0f);
    // The colour passed to Draw is multiplied by Shade channel by channel: 200, 100, 50 times 0.5
    // gives 100, 50, 25. The opacity is not shaded and stays 255.
    EXPECT_EQ(poleBottom.diffuse, Color(100, 50, 25, 255).ToArgb());  // the tint times the shade
    EXPECT_FLOAT_EQ(draws[mark].At<TexturedVertex>(1).u, 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(draws[mark + 14].At<TexturedVertex>(3).u, 1.0f);
    // The free end flutters about the picture's width.
    EXPECT_NEAR(draws[mark + 14].At<TexturedVertex>(3).x, 16.0f, 6.0f);

    // Position2 lifts the right end by 12 over the whole height: the rod's right end is at 64 + 12
    // = 76 and the hem's at 12. The left side keeps 64 and 0.
    const Xml::TiXmlElement blindElem = ParseElement(
        "<Blind texture='#PantheonRay' amp1='1' amp2='2' Shade='0.8' timeScale='1'><Position x='100' y='200'/>"
        "<Position2 x='0' y='12'/></Blind>");
    FonBlind blind;
    blind.Read(&blindElem);
    mark = device.Device().Draws().size();
    blind.Draw();
    device.Render().EndFrame();
    draws = device.Device().Draws();
    ASSERT_EQ(draws.size(), mark + 16);  // 16 bands between 17 lines
    // The bands are drawn from the hem upwards, so the rod is the top edge of the last band,
    // number 15.
    const TexturedVertex rodLeft = draws[mark + 15].At<TexturedVertex>(2);
    const TexturedVertex rodRight = draws[mark + 15].At<TexturedVertex>(3);
    EXPECT_EQ(rodLeft.x, 0.0f);  // the rod stays straight, its right end raised
    EXPECT_EQ(rodLeft.y, 64.0f);
    EXPECT_EQ(rodRight.x, 16.0f);
    EXPECT_EQ(rodRight.y, 76.0f);
    EXPECT_EQ(draws[mark].At<TexturedVertex>(0).y, 0.0f);   // the hem's left end
    EXPECT_EQ(draws[mark].At<TexturedVertex>(1).y, 12.0f);  // and its raised right end
    EXPECT_FLOAT_EQ(draws[mark].At<TexturedVertex>(2).v, 1.0f / 16.0f);
    // Without a tint the blind takes its Shade as a grey: 0.8 x 255 = 204 in each colour channel.
    EXPECT_EQ(draws[mark].At<TexturedVertex>(0).diffuse, Color(204, 204, 204, 255).ToArgb());  // grey of the shade
}

// Two waits are involved: pauseTime delays the very first cycle by 3 s, and pause is the 2 s rest
// after each finished cycle. The phase starts at -pi/2, the trough of the sine.
TEST(PantheonWaves, WaitOneCycleThenPause) {
    const Xml::TiXmlElement elem =
        ParseElement("<Volna tex='' alpha='100' timeScale='1' h='10' w='20' pause='2' pauseTime='3'>"
                     "<Position x='5' y='6'/></Volna>");
    FonWave wave;
    wave.Read(&elem);
    EXPECT_FLOAT_EQ(wave.phase, -kPi / 2.0f);
    EXPECT_FLOAT_EQ(wave.CurrentAlpha(), 100.0f);  // the trough
    // Twelve steps bring the timer to 0 and the thirteenth takes it below 0, and the phase has
    // still not moved. The wave sets off with the step after that.
    for (int i = 0; i < 13; ++i) wave.Update(0.25f);  // 3 s of waiting and the step that goes below 0
    EXPECT_FLOAT_EQ(wave.phase, -kPi / 2.0f);
    wave.Update(0.25f);
    // From here the timer stays negative while the wave runs and is set to the pause once the
    // cycle closes. The loop below has no limit on its steps and relies on that change of sign to
    // end.
    EXPECT_NEAR(wave.phase, -kPi / 2.0f + 0.25f, 1e-4f);
    while (wave.pauseTimer < 0.0f) wave.Update(0.01f);
    // Steps of 0.01 overshoot the end of the cycle by less than 0.02, so the phase must have been
    // brought back by a full turn instead of growing on.
    EXPECT_LT(wave.phase, -kPi / 2.0f + 0.02f);  // one whole cycle, back at the trough
    EXPECT_NEAR(wave.pauseTimer, 2.0f, 1e-6f);
    const float rested = wave.phase;
    // One second of the 2 s rest, so the phase has to stay exactly where the cycle left it.
    wave.Update(1.0f);
    EXPECT_FLOAT_EQ(wave.phase, rested);

    struct Case {
        float phase, alpha;
    };
    // Opacity from alpha at the trough to 287 at the crest, cut at 255.
    const Case cases[] = {{-kPi / 2.0f, 100.0f}, {kPi / 2.0f, 255.0f}, {0.0f, 193.5f}};
    for (const Case& c : cases) {
        wave.phase = c.phase;
        EXPECT_NEAR(wave.CurrentAlpha(), c.alpha, 0.01f) << c.phase;
    }
}

// At phase pi a sine would put x back at 0, while a sea wave has travelled its full width of 20.
// An ordinary wave reaches 20 at pi/2, where the sine peaks and a linear drift would be only
// half-way.
TEST(PantheonWaves, SeaWaveDriftsLinearly) {
    FonWave wave;
    wave.sea = true;
    wave.w = 20.0f;
    wave.h = 10.0f;
    wave.phase = kPi;
    EXPECT_NEAR(wave.Offset()._x, 20.0f, 1e-4f);
    EXPECT_NEAR(wave.Offset()._y, 10.0f, 1e-4f);
    wave.sea = false;
    wave.phase = kPi / 2.0f;
    EXPECT_NEAR(wave.Offset()._x, 20.0f, 1e-4f);
}

TEST(PantheonGulls, GlideBetweenTheirBounds) {
    const Xml::TiXmlElement elem = ParseElement("<Gull texture=''><Position x='480' y='300'/></Gull>");
    FonGull gull;
    gull.Read(&elem);
    EXPECT_FLOAT_EQ(gull.x, 480.0f);
    EXPECT_GE(gull.speed, 10.0f);
    EXPECT_LT(gull.speed, 20.0f);
    int turnsRight = 0, turnsLeft = 0;
    float lastSpeed = gull.speed;
    // 1000 s of flight in small steps. Even the slowest gull, at 10 a second, covers 10000 units,
    // which leaves room for the turns counted at the end.
    for (int i = 0; i < 20000; ++i) {
        gull.Update(0.05f);
        ASSERT_GE(gull.x, FonGull::kLeft) << "step " << i;
        ASSERT_LE(gull.x, FonGull::kRight) << "step " << i;
        // The height swings about the starting height, and the amplitude is below 15, so the gull
        // can never be further off than that.
        ASSERT_LE(std::fabs(gull.y - 300.0f), 15.0f) << "step " << i;
        // The speed changes at a turn and nowhere else, so an exact comparison is enough to find
        // one. The gull is put right on the bound it reached, gets a new frequency and amplitude,
        // and its clock restarts at 0.
        if (gull.speed != lastSpeed) {
            EXPECT_FLOAT_EQ(gull.speed, -lastSpeed);  // it turns back at the same pace
            EXPECT_FLOAT_EQ(gull.clock, 0.0f);
            EXPECT_GE(gull.frequency, 0.1f);
            EXPECT_LT(gull.frequency, 1.1f);
            EXPECT_GE(gull.amplitude, 5.0f);
            EXPECT_LT(gull.amplitude, 15.0f);
            (lastSpeed > 0.0f ? turnsRight : turnsLeft)++;
            EXPECT_FLOAT_EQ(gull.x, lastSpeed > 0.0f ? FonGull::kRight : FonGull::kLeft);
            lastSpeed = gull.speed;
        }
    }
    EXPECT_GE(turnsRight, 2);
    EXPECT_GE(turnsLeft, 2);
}

// Whether a person begins by waiting or by walking, the first walk must lead from PositionStart to
// PositionEnd. A person who waits first must not have the two ends swapped when the pause runs
// out.
TEST(PantheonPeople, FirstWalkGoesFromStartToEnd) {
    for (const char* isPause : {"true", "false"}) {
        const Xml::TiXmlElement elem = ParseElement(std::string("<Human texture='' isPause='") + isPause +
                                                    "'><PositionStart x='10' y='0'/><PositionEnd x='110' y='0'/>"
                                                    "</Human>");
        FonHuman human;
        human.Read(&elem);
        SCOPED_TRACE(isPause);
        const bool waitsFirst = std::string(isPause) == "true";
        EXPECT_EQ(human.paused, waitsFirst);
        // Step until the first walk has begun, then follow it to its end.
        float lastX = human.x;
        // One counter serves both loops and caps them at 1000 and 2000 steps, so a person who
        // never sets off or never arrives fails the test instead of hanging it.
        int steps = 0;
        while (human.paused && steps < 1000) {
            human.Update(0.05f);
            ++steps;
        }
        ASSERT_FALSE(human.paused);
        EXPECT_EQ(human.from, Point(10, 0));
        EXPECT_EQ(human.to, Point(110, 0));
        while (!human.paused && steps < 2000) {
            human.Update(0.05f);
            // The walk may not go backwards; the small allowance covers rounding.
            EXPECT_GE(human.x, lastX - 1e-3f);
            lastX = human.x;
            ++steps;
        }
        EXPECT_GT(human.x, 100.0f);  // it reached the end (the last step before the duration)
        // On arrival a new pause is drawn from 5 up to, but not including, 8 seconds.
        EXPECT_GE(human.pause, 5.0f);
        EXPECT_LT(human.pause, 8.0f);
    }
}

TEST(PantheonTrees, StillTreeStandsAtItsPosition) {
    FonTree tree;
    tree.phase = 1.3f;
    // The outputs start at 1, so the zeros below prove that Pose writes all three even for a tree
    // that does not sway.
    float angle = 1.0f, dx = 1.0f, dy = 1.0f;
    tree.Pose(angle, dx, dy);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
    tree.timeScale = 2.0f;
    // The phase moves by five times the scaled step: 0.1 x 2 = 0.2 s adds 1.0, from 1.3 to 2.3.
    tree.Update(0.1f);
    EXPECT_FLOAT_EQ(tree.phase, 2.3f);
}

// The tag name picks the list a band goes into. All but the bare last element name a textureStorm,
// so a null storm picture in the other lists comes from the tag and not from a missing attribute.
TEST_F(PantheonFixture, OnlyCloudBandsNamedCloudCarryAStorm) {
    const Xml::TiXmlElement outer = ParseElement(
        "<Clouds><Cloud texture='#PantheonRay' textureStorm='#PantheonRay' x='5' y='300' v='10' vVariation='0'/>"
        "<CloudBack texture='#PantheonRay' textureStorm='#PantheonRay' v='1'/>"
        "<CloudPhanteon texture='#PantheonRay' textureStorm='#PantheonRay'/>"
        "<CloudMainMenu texture='#PantheonRay' textureStorm='#PantheonRay'/><CloudMainMenu/></Clouds>");
    std::vector<FonCloud> clouds, back, pantheon, menu;
    FonCloud::ReadAll(&outer, clouds, back, pantheon, menu);
    ASSERT_EQ(clouds.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(pantheon.size(), 1u);
    // The CloudMainMenu without any attributes still counts as a band.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_NE(clouds[0].stormTexture, nullptr);
    EXPECT_EQ(back[0].stormTexture, nullptr);
    EXPECT_EQ(pantheon[0].stormTexture, nullptr);
    EXPECT_EQ(menu[0].stormTexture, nullptr);
    // (a variation of 0 still takes up to a thousandth off the speed)
    EXPECT_FLOAT_EQ(clouds[0].xStorm, 5.0f);        // defaults to x
    EXPECT_NEAR(clouds[0].vStorm, 10.0f, 0.002f);   // defaults to v
    // 5 + 10 x 2 = 25. The speed may be up to 0.002 off and two seconds double that, hence the
    // tolerance of 0.004.
    clouds[0].Step(2.0f);
    EXPECT_NEAR(clouds[0].x, 25.0f, 0.004f);
    clouds[0].storming = true;
    clouds[0].Step(2.0f);
    EXPECT_NEAR(clouds[0].x, 25.0f, 0.004f);  // a storm moves the storm picture instead
    EXPECT_NEAR(clouds[0].xStorm, 25.0f, 0.004f);
    // Two seconds of storm leave the timer at 0.2, a tenth of the time passed.
    EXPECT_FLOAT_EQ(clouds[0].stormTimer, 0.2f);
}

TEST_F(PantheonFixture, ACloudBandScrollsByWholeTexelsAndIsCutWhereItWraps) {
    FonCloud cloud;
    cloud.texture = Core::resourceManager.GetTexture("#PantheonRay");  // 16 x 64, as wide as its texture
    // The arithmetic below needs a picture that fills its texture's width: one texel is then 1/16
    // in u, and wrapping at the picture's edge is the same as wrapping at the texture's.
    ASSERT_NE(cloud.texture, nullptr);
    ASSERT_EQ(cloud.texture->_imageWidth, 16);
    ASSERT_EQ(cloud.texture->_textureWidth, 16);
    cloud.y = 20;
    struct Case {
        float x;
        int shift;  // the column at the band's left edge
    };
    // The shift is x rounded to a whole number and brought into 0 to 15. For -3.2 that is -3 + 16
    // = 13, and for 37.5 it is 38 - 32 = 6. Negative positions must not give a negative column.
    const Case cases[] = {{0.0f, 0}, {5.4f, 5}, {5.6f, 6}, {-3.2f, 13}, {16.0f, 0}, {37.5f, 6}, {-16.4f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FonCloud::ScrollTexels(c.x, 16), c.shift);
        device.Render().EndFrame();
        const size_t mark = device.Device().Draws().size();
        cloud.x = c.x;
        cloud.Draw(0.0f, 0.0f);
        device.Render().EndFrame();
        const auto& draws = device.Device().Draws();
        // With a shift of 5 the first quad covers pixels 0 to 11 with texels 5 to 16, and the
        // second covers 11 to 16 with texels 0 to 5. At shift 0 the second would have no width, so
        // a single draw is expected.
        ASSERT_EQ(draws.size(), mark + (c.shift > 0 ? 2u : 1u));
        // Every pixel column x of the band shows the texel column (x + shift) mod 16, whole, and each once.
        int covered = 0;
        for (size_t d = mark; d < draws.size(); ++d) {
            const TexturedVertex left = draws[d].At<TexturedVertex>(0), right = draws[d].At<TexturedVertex>(3);
            EXPECT_EQ(left.y, 20.0f);
            EXPECT_EQ(right.y, 84.0f);
            // Each quad must begin where the one before it ended, which rules out both gaps and
            // overlaps.
            EXPECT_EQ(left.x, static_cast<float>(covered));
            EXPECT_EQ(left.u * 16.0f, static_cast<float>((covered + c.shift) % 16));
            EXPECT_EQ((right.u * 16.0f) - left.u * 16.0f, right.x - left.x);  // one texel a pixel
            covered = static_cast<int>(right.x);
        }
        EXPECT_EQ(covered, 16);
    }
    // Drifting less than a texel draws the same band.
    cloud.x = 5.2f;
    device.Render().EndFrame();
    size_t mark = device.Device().Draws().size();
    cloud.Draw(0.0f, 0.0f);
    device.Render().EndFrame();
    ASSERT_GT(device.Device().Draws().size(), mark);
    // A copy, because the list of draws grows before the comparison. Both 5.2 and 5.4 round to 5,
    // so u has to be identical.
    const TexturedVertex before = device.Device().Draws()[mark].At<TexturedVertex>(0);
    // This step uses the default speed. The final 5.4 is 5.2 + 2 x 0.1 from the second step alone,
    // so a band without a speed stands still.
    cloud.Step(0.1f);
    cloud.v = 2.0f;
    cloud.Step(0.1f);
    device.Render().EndFrame();
    mark = device.Device().Draws().size();
    cloud.Draw(0.0f, 0.0f);
    device.Render().EndFrame();
    ASSERT_GT(device.Device().Draws().size(), mark);
    EXPECT_NEAR(cloud.x, 5.4f, 1e-5f);
    EXPECT_EQ(device.Device().Draws()[mark].At<TexturedVertex>(0).u, before.u);
    EXPECT_EQ(log.Total(), 0);
}

TEST(PantheonClouds, StormPictureSlidesInAndWraps) {
    struct Wrap {
        float x, wrapped;
    };
    // Beyond 800 on either side the picture jumps by 1600 to the other side: 801 - 1600 = -799.
    // Exactly 800 is still inside and stays.
    const Wrap wraps[] = {{801.0f, -799.0f}, {-801.0f, 799.0f}, {800.0f, 800.0f}, {0.0f, 0.0f}};
    for (const Wrap& w : wraps) EXPECT_FLOAT_EQ(FonCloud::WrapStormX(w.x), w.wrapped) << w.x;
    FonCloud cloud;
    cloud.vStorm = 30.0f;
    cloud.stormTimer = 0.0f;
    EXPECT_EQ(FonCloud::StormAlpha(cloud.stormTimer), 0);
    // The slide begins 700 units behind the direction of travel, so its sign is opposite to
    // vStorm, and it shrinks to 0 while the opacity grows from 0 to 255.
    EXPECT_FLOAT_EQ(cloud.StormSlide(), -700.0f);  // against its travel
    cloud.vStorm = -30.0f;
    EXPECT_FLOAT_EQ(cloud.StormSlide(), 700.0f);
    cloud.stormTimer = 1.0f;
    EXPECT_EQ(FonCloud::StormAlpha(cloud.stormTimer), 255);
    EXPECT_NEAR(cloud.StormSlide(), 0.0f, 1e-4f);
}

TEST(PantheonStormClouds, TravelOnceAndStay) {
    const Xml::TiXmlElement elem = ParseElement(
        "<Cloud texture='' scaleMove='0.5' scaleAlpha='2'><PositionStart x='0' y='400'/>"
        "<PositionEnd x='200' y='300'/></Cloud>");
    FonStormCloud cloud;
    cloud.Read(&elem);
    EXPECT_EQ(cloud.lightTexture, nullptr);
    // Half of the way after 1 s at scaleMove 0.5 gives (100, 350). The fade-in runs on its own
    // scale: 1 x 2 would be 2, and it is held at 1.
    cloud.Update(1.0f);
    EXPECT_EQ(cloud.Current(), Point(100, 350));
    EXPECT_FLOAT_EQ(cloud.appear, 1.0f);
    cloud.Update(1.0f);
    EXPECT_EQ(cloud.Current(), Point(200, 300));
    // The progress is held at the end too, so the cloud neither overshoots nor starts its journey
    // again.
    cloud.Update(5.0f);
    EXPECT_EQ(cloud.Current(), Point(200, 300));
}

TEST(PantheonSkyPieces, ReadEveryChildAndTurnOnlyWithASpeed) {
    // The two tags have different names and both are read. A has just a speedScale, which must not
    // turn it; B turns by 10 x 3 = 30 and is read even without a Position.
    const Xml::TiXmlElement outer = ParseElement(
        "<SkyBetweens><A texture='' speedScale='0.5'><Position x='1' y='2'/></A>"
        "<B texture='' speedScale='0' speedRotate='10'/></SkyBetweens>");
    std::vector<FonSkyBetween> pieces;
    FonSkyBetween::ReadAll(&outer, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].position, Point(1, 2));
    pieces[0].Turn(3.0f);
    pieces[1].Turn(3.0f);
    EXPECT_FLOAT_EQ(pieces[0].rotation, 0.0f);
    EXPECT_FLOAT_EQ(pieces[1].rotation, 30.0f);
}
