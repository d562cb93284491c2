// The moving parts of the country scenes: cloud keys, the hour windows of lights and flames, Troy's night fire
// and owl, the water colour, the bent strips, and the water widget's mover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "core/Xml.h"
#include "map/CountryCloud.h"
#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/Troy.h"
#include "map/Water.h"
#include "render/RectangleTexture.h"
#include "ui/ControllerManager.h"

namespace {

// Returns the root by value: the element belongs to the local document and dies with it, so a
// pointer or reference would dangle. The text must hold a root element, since the pointer is
// dereferenced unchecked.
Xml::TiXmlElement ParseElement(const std::string& text) {
    Xml::TiXmlDocument doc;
    doc.Parse(text.c_str());
    return *doc.RootElement();
}

TEST(CloudKeys, KeyColoursAtChosenHours) {
    // Three list entries span the 24 hours, so they stand 24 / (3 - 1) = 12 hours apart: key 0 at
    // midnight, key 1 at noon, key 0 again at 24.
    const Xml::TiXmlElement elem = ParseElement(
        "<Cloud x='0' y='100' v='10' vVariation='0'><Normal><Keys>"
        "<Key r='0' g='0' b='0' a='0'/><Key r='200' g='100' b='50' a='250'/></Keys>"
        "<KeyList><KeyID value='0'/><KeyID value='1'/><KeyID value='0'/></KeyList></Normal></Cloud>");
    CountryCloud cloud = CountryCloud::Read(&elem);
    ASSERT_EQ(cloud.keyList.size(), 3u);
    struct Case {
        float hour;
        Color color;
    };
    // Between entries the colour is interpolated linearly. Hour 6 is half-way from key 0 to key 1,
    // so red is 200 / 2 = 100 and alpha 250 / 2 = 125; hour 18 is the same distance on the way
    // back.
    const Case cases[] = {{0.0f, Color(0, 0, 0, 0)},
                          {12.0f, Color(200, 100, 50, 250)},
                          {6.0f, Color(100, 50, 25, 125)},
                          {18.0f, Color(100, 50, 25, 125)},
                          {30.0f, Color(0, 0, 0, 0)}};  // clamped to 24: the last key wraps to the first
    for (const Case& c : cases) {
        cloud.UpdateKeys(c.hour);
        SCOPED_TRACE(c.hour);
        // One unit of tolerance allows for the rounding to whole colour channels.
        EXPECT_NEAR(cloud.normalColor.red, c.color.red, 1);
        EXPECT_NEAR(cloud.normalColor.green, c.color.green, 1);
        EXPECT_NEAR(cloud.normalColor.alpha, c.color.alpha, 1);
    }
}

TEST(CloudKeys, DriftAndReading) {
    // With no variation the speed is exactly 10, so the drift can be predicted: 5 + 10 x 1 s = 15.
    // The second argument scales the movement, and -1 turns it round, back to 5.
    const Xml::TiXmlElement elem = ParseElement("<Cloud x='5' y='100' v='10' vVariation='0'/>");
    CountryCloud cloud = CountryCloud::Read(&elem);
    EXPECT_EQ(cloud.nightTexture, nullptr);
    EXPECT_EQ(cloud.dayTexture, nullptr);
    cloud.Drift(1.0f, 1.0f);
    EXPECT_NEAR(cloud.x, 15.0f, 0.01f);
    cloud.Drift(1.0f, -1.0f);
    EXPECT_NEAR(cloud.x, 5.0f, 0.01f);
    cloud.UpdateKeys(12.0f);  // no keys: the colours stay
    EXPECT_EQ(cloud.normalColor, Color(255, 255, 255, 255));

    // The list sits two levels down, in a "Clouds" inside a "Clouds". The leading "Other" is
    // skipped, which leaves the elements with y 1 and y 2.
    const Xml::TiXmlElement section = ParseElement(
        "<Troy><Clouds><Clouds><Other/><Cloud y='1'/><Other y='2'/></Clouds></Clouds></Troy>");
    const auto clouds = CountryCloud::ReadSection(&section);
    ASSERT_EQ(clouds.size(), 2u);  // from the first "Cloud" on, whatever the names after it
    EXPECT_EQ(clouds[1].y, 2);
}

TEST(LightWindows, MaskHours) {
    struct Case {
        float start, end, hour;
        bool active;
    };
    // The start hour belongs to the window and the end hour does not. A start later than the end
    // runs over midnight, so 22..6 covers 23 and 5.99 but not 6. Equal hours make an empty window,
    // not a whole day.
    const Case cases[] = {{22, 6, 23.0f, true},  {22, 6, 5.99f, true},  {22, 6, 6.0f, false},
                          {22, 6, 21.99f, false}, {22, 6, 22.0f, true}, {8, 8, 8.0f, false},
                          {8, 8, 20.0f, false},  {6, 18, 6.0f, true},   {6, 18, 18.0f, false},
                          {6, 18, 12.0f, true},  {6, 18, 0.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CountryLightMask::InWindow(c.start, c.end, c.hour), c.active)
            << c.start << ".." << c.end << " at " << c.hour;
}

TEST(LightWindows, FlameHours) {
    struct Case {
        float start, duration, hour;
        bool burns;
    };
    // Unlike a light mask, a flame does not burn at its exact start hour: 20.0 is out and 20.01 is
    // in. The end is exclusive as well.
    const Case cases[] = {{20, 9, 20.0f, false}, {20, 9, 20.01f, true}, {20, 9, 23.5f, true}, {20, 9, 4.99f, true},
                          {20, 9, 5.0f, false},  {20, 9, 12.0f, false}, {6, 10, 6.0f, false}, {6, 10, 6.01f, true},
                          {6, 10, 15.99f, true}, {6, 10, 16.0f, false}, {6, 10, 2.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CountryFlame::Burns(c.start, c.duration, c.hour), c.burns)
            << c.start << "+" << c.duration << " at " << c.hour;
    // The end is brought back into the day: 20 + 9 = 29, less 24, gives 5.
    EXPECT_FLOAT_EQ(CountryFlame::WindowEnd(20, 9), 5.0f);
}

TEST(LightWindows, FlameLightTakesTheFlameWindow) {
    // The mask carries no hours of its own, so its window has to come from the enclosing flame.
    // The second flame has no mask, hence two flames but one mask. A flame without an effect still
    // takes its place in the list.
    const Xml::TiXmlElement group = ParseElement(
        "<Flames><Flame effect='' x='5' y='6' startTime='20' duration='9'>"
        "<LightMask texture='' alphaMin='100' alphaMax='100' timeScale='1' addBlending='true'><Position x='1' y='2'/>"
        "</LightMask></Flame><Flame effect='Fire' x='5' y='6' startTime='6' duration='10'/></Flames>");
    std::vector<CountryLightMask> masks;
    std::vector<CountryFlame> flames;
    CountryFlame::ReadAll(masks, flames, &group);
    ASSERT_EQ(flames.size(), 2u);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_FLOAT_EQ(masks[0].start, 20.0f);
    EXPECT_FLOAT_EQ(masks[0].end, 5.0f);
    EXPECT_TRUE(masks[0].additive);
    EXPECT_EQ(flames[0].x, 0.0f);  // no effect: the place is not read
    EXPECT_EQ(flames[1].x, 5.0f);
}

TEST(LightMasks, FadeAndSteadyFlicker) {
    // Equal minimum and maximum alpha all but remove the flicker, so the measured alpha follows
    // the fade alone.
    const Xml::TiXmlElement elem = ParseElement(
        "<LightMask texture='' timeStart='22' timeEnd='6' alphaMin='100' alphaMax='100' timeScale='5' "
        "addBlending='false'><Position x='3' y='4'/></LightMask>");
    CountryLightMask mask = CountryLightMask::Read(&elem);
    EXPECT_EQ(mask.position.x, 3);
    EXPECT_EQ(mask.CurrentAlpha(), 0);  // invisible until it fades in
    std::vector<CountryLightMask> list{mask};
    // The fade moves by 2 per second: 0.25 s inside the window takes it from 0 to 0.5, and 100 x
    // 0.5 gives the alpha of about 50. The list holds a copy, so the results are read from it and
    // not from the local mask.
    CountryLightMask::UpdateAll(list, 0.25f, 23.0f);
    EXPECT_TRUE(list[0].active);
    EXPECT_FLOAT_EQ(list[0].fade, 0.5f);
    EXPECT_NEAR(list[0].CurrentAlpha(), 50, 1);  // half faded, the steady 99..100
    // A full second would carry the fade past 1. It stops there, which the fade-out below depends
    // on: 1 - 0.25 x 2 = 0.5.
    CountryLightMask::UpdateAll(list, 1.0f, 23.0f);
    for (int i = 0; i < 20; ++i) {
        CountryLightMask::UpdateAll(list, 0.037f, 23.0f);
        EXPECT_GE(list[0].CurrentAlpha(), 99);
        EXPECT_LE(list[0].CurrentAlpha(), 100);
    }
    // Noon is outside 22..6. The mask turns inactive at once, but its light dies away gradually.
    CountryLightMask::UpdateAll(list, 0.25f, 12.0f);
    EXPECT_FALSE(list[0].active);
    EXPECT_FLOAT_EQ(list[0].fade, 0.5f);
}

TEST(TroyScreen, NightFireAtItsBoundaryMinutes) {
    struct Case {
        float hour;
        bool burns;
    };
    // The fire is still out at 19:00 sharp and burns at 19:30. It burns through midnight up to
    // 4:59 and is out at 5:00.
    const Case cases[] = {{19.5f, true}, {19.0f, false}, {4.0f + 59.0f / 60.0f, true}, {5.0f, false}, {0.0f, true},
                          {12.0f, false}};
    for (const Case& c : cases) EXPECT_EQ(Troy::NightFireBurns(c.hour), c.burns) << c.hour;
}

TEST(TroyScreen, OwlBlinkTiming) {
    // The first open time is already drawn from the 4 to 6 second range on construction.
    TroyOwlEyes owl(728.0f, 418.0f);
    EXPECT_GE(owl.openTime, 4.0f);
    EXPECT_LT(owl.openTime, 6.0f);
    // Fixed steps of 10 ms over a minute: every blink closes, stays shut and opens within its bounds.
    const float dt = 0.01f;
    int blinks = 0;
    float openFor = 0.0f, closingFor = 0.0f, closedFor = 0.0f, openingFor = 0.0f;
    TroyOwlEyes::State last = owl.state;
    for (int i = 0; i < 6000; ++i) {
        owl.Update(dt);
        EXPECT_GE(owl.openness, -0.001f);
        EXPECT_LE(owl.openness, 1.001f);
        // Chosen by the state after the update, so the step is credited to the state it ended in.
        float* span = owl.state == TroyOwlEyes::Open      ? &openFor
                      : owl.state == TroyOwlEyes::Closing ? &closingFor
                      : owl.state == TroyOwlEyes::Closed  ? &closedFor
                                                          : &openingFor;
        // A finished state's time is checked on the step that leaves it. The counters are cleared
        // before this step is added, so the new state starts with one dt. The bounds are widened
        // by dt because a state can change only at the end of a step.
        if (owl.state != last) {
            if (last == TroyOwlEyes::Open) {
                EXPECT_GE(openFor, 4.0f - dt);
                EXPECT_LE(openFor, 6.0f + dt);
            } else if (last == TroyOwlEyes::Closing) {
                EXPECT_GE(closingFor, 0.05f - dt);
                EXPECT_LE(closingFor, 0.15f + dt);
            } else if (last == TroyOwlEyes::Closed) {
                EXPECT_GE(closedFor, 0.1f - dt);
                EXPECT_LE(closedFor, 0.5f + dt);
                EXPECT_NEAR(owl.openness, 0.0f, 0.05f);  // shut, as far as its last step of 10 ms took it
            } else {
                // A blink counts only once the eyes have opened again, so one cut off by the end
                // of the minute is left out.
                EXPECT_LE(openingFor, 0.15f + dt);
                ++blinks;
            }
            openFor = closingFor = closedFor = openingFor = 0.0f;
            last = owl.state;
        }
        *span += dt;
    }
    // The longest cycle is 6 + 0.15 + 0.5 + 0.15 = 6.8 s, which fits 8 times into 60 s. The
    // shortest is a little over 4.15 s, which fits 14 times, so 15 leaves one to spare.
    EXPECT_GE(blinks, 8);  // one every 4 to 6 seconds and a little
    EXPECT_LE(blinks, 15);
}

TEST(Ripples, ColourOfTheHour) {
    EXPECT_EQ(CountryRipple::ColorAt(0.0f), Color(40, 40, 40, 77));
    EXPECT_EQ(CountryRipple::ColorAt(12.0f), Color(60, 60, 60, 120));
    // Strict bounds on both sides: the colour must be blended, not switched from one key to the
    // other.
    const Color dawn = CountryRipple::ColorAt(5.0f);  // e = 3.54: from key 0 towards key 1
    EXPECT_GT(dawn.alpha, 77);
    EXPECT_LT(dawn.alpha, 120);
}

TEST(WindStrips, StraightAndBent) {
    RectangleTexture texture;
    // The image fills only part of its texture, so the far edge's coordinate is 100 / 128 and not
    // 1.
    texture._imageWidth = 20;
    texture._imageHeight = 100;
    texture._textureWidth = 32;
    texture._textureHeight = 128;
    // Four pieces of 100 / 4 = 25 each, so the last one ends at the full height of 100. The last
    // argument picks the direction: true builds towards positive y, false towards negative y.
    auto straight = CountryWindStrip::BentQuads(texture, 4, 0.0f, true);
    ASSERT_EQ(straight.size(), 4u);
    EXPECT_NEAR(straight[3].topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(straight[3].topRight.x, 20.0f, 1e-3f);
    EXPECT_NEAR(straight[3].topLeft.y, 100.0f, 1e-3f);
    EXPECT_NEAR(straight[3].vTop, 100.0f / 128.0f, 1e-5f);
    const auto hanging = CountryWindStrip::BentQuads(texture, 4, 0.0f, false);
    EXPECT_NEAR(hanging[3].topLeft.y, -100.0f, 1e-3f);
    const auto curled = CountryWindStrip::BentQuads(texture, 10, 90.0f, true);
    EXPECT_LT(curled.back().topLeft.x, 0.0f);  // a quarter turn to the left
    EXPECT_TRUE(CountryWindStrip::BentQuads(texture, 0, 0.0f, true).empty());
}

TEST(WaterWidget, MoverCyclesInFiftySeconds) {
    WaterMover mover;
    // 2500 steps of 0.01 s make 25 s, half of the 50 second cycle.
    for (int i = 0; i < 2500; ++i) mover.Update(0.01f);  // 25 s
    EXPECT_NEAR(mover._phase, 0.5f, 1e-3f);
    for (int i = 0; i < 2500; ++i) mover.Update(0.01f);
    // The phase wraps at 1, and summed rounding may leave it just below 1 or just above 0. The
    // distance to the nearer end accepts both.
    EXPECT_LT(std::min(mover._phase, 1.0f - mover._phase), 1e-3f);
    EXPECT_FALSE(mover.IsFinished());
}

TEST(WaterWidget, DestroyedWhileItsMoverRuns) {
    const Xml::TiXmlElement elem =
        ParseElement("<Water name='Sea'><color r='255' g='255' b='255' a='128'/><rectangle x='1' y='2' "
                     "width='30' height='40'/></Water>");
    // Created on the heap so that the test can destroy it while the manager still runs its mover.
    auto* water = new Water("Sea", &elem);
    EXPECT_EQ(water->_x, 1);
    EXPECT_EQ(water->_height, 40);
    EXPECT_EQ(water->_color.alpha, 128);
    EXPECT_TRUE(water->_static);
    // The widget handed its mover to the program's manager.
    const WaterMover* mover = water->Mover();
    ASSERT_NE(mover, nullptr);
    // The flush has to come before the update, so that the newly added mover is among those
    // updated. Half a second of a 50 second cycle is 0.01 of a phase.
    Core::controllerManager.FlushPending();
    Core::controllerManager.Update(0.5f);
    EXPECT_NEAR(water->Phase(), 0.01f, 1e-4f);
    // From here on the mover's pointer serves only for comparing addresses and is not followed.
    delete water;
    // The mover left the manager with its widget (at shut-down no update follows that could delete it), and
    // the manager's next update reads neither.
    for (IController* c : Core::controllerManager.Controllers()) EXPECT_NE(c, mover);
    Core::controllerManager.Update(0.5f);
}

}  // namespace
