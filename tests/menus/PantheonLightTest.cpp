// The Pantheon's light: rays and their lean, light masks and their shine, energy flashes from the key stones, and
// the hot spots that explain parts of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PantheonPictures.h"
#include "fx/ParticleEffect.h"
#include "map/FonLight.h"
#include "map/FonToolTip.h"
#include "ui/ToolTip.h"

using namespace pantheon_test;

namespace {

FonRay ReadRay(const Point& start, const Point& end) {
    const Xml::TiXmlElement elem = ParseElement(
        "<Ray texture='#PantheonRay' angle='33'><PositionStart x='" + std::to_string(start.x) + "' y='" +
        std::to_string(start.y) + "'/><PositionEnd x='" + std::to_string(end.x) + "' y='" + std::to_string(end.y) +
        "'/><Color r='255' g='200' b='100'/></Ray>");
    FonRay ray;
    ray.Read(&elem);
    return ray;
}

int RayEntries(const testing_support::ReportLog& log) {
    int told = 0;
    for (const testing_support::LogEntry& e : log.Entries())
        if (e.title == "Pantheon scene" && e.Mentions("ends where it starts")) ++told;
    return told;
}

}  // namespace

TEST(PantheonRays, AngleFromTheVerticalWhicheverSide) {
    struct Case {
        Point start, end;
        float angle;
    };
    const Case cases[] = {
        {Point(400, 500), Point(400, 100), 0.0f},   // straight below
        {Point(400, 500), Point(700, 500), 90.0f},  // level
        {Point(400, 500), Point(100, 500), 90.0f},
        {Point(400, 500), Point(500, 400), 45.0f},  // to the right
        {Point(400, 500), Point(300, 400), 45.0f},  // its mirror to the left
        {Point(400, 500), Point(500, 600), 45.0f},  // upwards leans the same
        {Point(0, 0), Point(1, 1000), 0.0573f},
    };
    for (const Case& c : cases) {
        float angle = -1.0f;
        ASSERT_TRUE(FonRay::AngleOf(c.start, c.end, angle));
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.end.x << "," << c.end.y;
    }
    float untouched = 7.0f;
    EXPECT_FALSE(FonRay::AngleOf(Point(5, 5), Point(5, 5), untouched));
    EXPECT_FLOAT_EQ(untouched, 7.0f);
}

TEST_F(PantheonFixture, RayReadsItsLengthAgainstThePicture) {
    FonRay ray = ReadRay(Point(400, 500), Point(400, 372));
    EXPECT_TRUE(ray.valid);
    EXPECT_FLOAT_EQ(ray.lengthRatio, 2.0f);  // 128 units over a 64-high picture
    EXPECT_FLOAT_EQ(ray.angle, 0.0f);
    EXPECT_EQ(ray.colour, Color(255, 200, 100, 255));
    EXPECT_FLOAT_EQ(ray.alpha, 0.0f);
    EXPECT_GE(ray.phase, 0.0f);
    EXPECT_LT(ray.phase, 5.0f);
}

TEST_F(PantheonFixture, RayWithoutLengthIsSkippedAndToldOnce) {
    std::vector<FonRay> pantheon, menu;
    const Xml::TiXmlElement outer = ParseElement(
        "<Rays><Ray texture='#PantheonRay'><PositionStart x='5' y='5'/><PositionEnd x='5' y='5'/></Ray>"
        "<RayMenu texture='#PantheonRay'><PositionStart x='5' y='5'/><PositionEnd x='5' y='5'/></RayMenu>"
        "<RayMenu texture='#PantheonRay'><PositionStart x='5' y='5'/><PositionEnd x='9' y='2'/></RayMenu></Rays>");
    FonRay::ReadAll(&outer, pantheon, menu);
    FonRay::ReadAll(&outer, pantheon, menu);  // read again, as a developer reload does
    ASSERT_EQ(pantheon.size(), 1u);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_FALSE(pantheon[0].appear);
    EXPECT_TRUE(menu[0].appear);
    EXPECT_FALSE(menu[0].valid);
    EXPECT_TRUE(menu[1].valid);
    EXPECT_TRUE(std::isfinite(menu[0].angle));
    EXPECT_EQ(RayEntries(log), 1);

    for (int i = 0; i < 10; ++i) menu[0].Update(1.0f);  // fully shown, yet nothing to draw
    EXPECT_FLOAT_EQ(menu[0].alpha, 1.0f);
    const size_t before = device.Device().Draws().size();
    menu[0].Draw();
    device.Render().EndFrame();
    EXPECT_EQ(device.Device().Draws().size(), before);
    EXPECT_EQ(log.Count("scale >= 0"), 0);
}

TEST_F(PantheonFixture, RaysSwingAndFlickerInStepsTheyAllTakeTogether) {
    // Two shown rays read with their own random phases, drawn frame by frame at 60 frames a second.
    std::vector<FonRay> rays{ReadRay(Point(400, 500), Point(300, 372)), ReadRay(Point(200, 500), Point(260, 300))};
    for (FonRay& ray : rays) {
        ray.alpha = 1.0f;
        ray.appear = true;
    }
    ASSERT_NE(rays[0].phase, rays[1].phase);
    // What a ray's draw puts on the screen: its vertices, its placement and its colour.
    auto drawn = [&](const FonRay& ray) {
        device.Render().EndFrame();
        const size_t mark = device.Device().Draws().size();
        ray.Draw();
        device.Render().EndFrame();
        const auto& draws = device.Device().Draws();
        EXPECT_EQ(draws.size(), mark + 1);
        if (draws.size() <= mark) return std::vector<std::uint8_t>();
        std::vector<std::uint8_t> bytes = draws[mark].vertices;
        const platform::gpu::Matrix world = draws[mark].state.Get(platform::gpu::TransformState::World);
        const auto* m = reinterpret_cast<const std::uint8_t*>(&world);
        bytes.insert(bytes.end(), m, m + sizeof world);
        return bytes;
    };
    constexpr int kFrames = 120;
    std::vector<std::vector<std::uint8_t>> last{drawn(rays[0]), drawn(rays[1])};
    std::vector<int> changes[2];
    for (int frame = 1; frame <= kFrames; ++frame) {
        for (size_t r = 0; r < rays.size(); ++r) {
            rays[r].Update(1.0f / 60.0f);
            // Never more than half a step from where it swings and flickers.
            EXPECT_LE(std::fabs(rays[r].DrawnPhase() - rays[r].phase), FonRay::kSwingStep / 2.0f + 1e-4f);
            std::vector<std::uint8_t> now = drawn(rays[r]);
            if (now != last[r]) changes[r].push_back(frame);
            last[r] = now;
        }
    }
    // The phase runs 0.3 a second: a step every six frames, the same frames for both rays.
    EXPECT_GE(changes[0].size(), 17u);
    EXPECT_LE(changes[0].size(), 21u);
    EXPECT_EQ(changes[0], changes[1]);
    EXPECT_EQ(log.Total(), 0);
}

TEST(PantheonRays, FadeAndHide) {
    FonRay ray;
    ray.appear = true;
    ray.Update(1.0f);
    EXPECT_FLOAT_EQ(ray.alpha, 0.3f);
    ray.Hide(0.0f);  // keeps its fade speed
    EXPECT_FLOAT_EQ(ray.fadeSpeed, 0.3f);
    ray.Update(0.5f);
    EXPECT_NEAR(ray.alpha, 0.15f, 1e-6f);
    ray.Hide(1.0f);
    ray.Update(1.0f);
    EXPECT_FLOAT_EQ(ray.alpha, 0.0f);
    EXPECT_EQ(ray.AlphaByte(), 0);
    const float phase = ray.phase;
    ray.Update(1.0f);  // a hidden ray still flickers
    EXPECT_FLOAT_EQ(ray.phase, phase + 0.3f);
    ray.alpha = 1.0f;
    ray.phase = 0.0f;
    EXPECT_EQ(ray.AlphaByte(), 77);
}

// The star over a stone, on the menu's Pantheon and on the altar screen alike, shines in its stone's ray colour.
TEST(PantheonRays, StarTakesItsStonesRayColour) {
    std::vector<FonRay> rays(2);
    rays[0].colour = Color(255, 51, 0, 255);
    rays[1].colour = Color(0, 102, 255, 255);
    struct Case {
        int index;
        float red, green, blue;  // the factors every emitter has afterwards
    } cases[] = {
        {0, 1.0f, 0.2f, 0.0f},
        {1, 0.0f, 0.4f, 1.0f},
        {-1, 0.5f, 0.5f, 0.5f},  // no such stone: untouched
        {2, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ParticleEffect star;
        star._emitters.resize(3);
        for (size_t e = 0; e < star._emitters.size(); ++e) ASSERT_TRUE(star.TintEmitter(e, 0.5f, 0.5f, 0.5f));
        FonRay::TintStar(&star, rays, c.index);
        for (const ParticleSystem& emitter : star._emitters) {
            EXPECT_FLOAT_EQ(emitter._redFactor, c.red);
            EXPECT_FLOAT_EQ(emitter._greenFactor, c.green);
            EXPECT_FLOAT_EQ(emitter._blueFactor, c.blue);
        }
    }
    FonRay::TintStar(nullptr, rays, 0);  // no effect to tint: nothing happens
}

TEST(PantheonLightMasks, ShineDuringTheFirstPartOfEachCycle) {
    FonLightMask mask;
    mask.pause = 5.0f;
    mask.clock = 0.0f;
    mask.timeScale = 0.5f;
    EXPECT_TRUE(mask.Shining());
    mask.Update(1.4f);
    EXPECT_TRUE(mask.Shining());
    mask.Update(0.2f);
    EXPECT_FALSE(mask.Shining());
    mask.Update(5.0f);  // 6.6 s: past pause + shine, a new cycle
    EXPECT_FLOAT_EQ(mask.clock, 0.0f);
    EXPECT_GE(mask.pause, 5.0f);
    EXPECT_LT(mask.pause, 10.0f);
    EXPECT_LT(mask.time, 1.0f);  // the curve position wraps
    mask.on = false;
    mask.Update(2.0f);
    EXPECT_FLOAT_EQ(mask.alphaFactor, 0.6f);
    mask.on = true;
    mask.Update(10.0f);
    EXPECT_FLOAT_EQ(mask.alphaFactor, 1.0f);
}

TEST(PantheonKeyStones, KeysAndColour) {
    const Xml::TiXmlElement outer = ParseElement(
        "<FlashStone><KeyStone><Key x='1' y='2' Height='30'/><Key x='3.5' y='4' Height='20'/>"
        "<Color r='10' g='20' b='30'/></KeyStone><KeyStone/></FlashStone>");
    std::vector<FonKeyStone> stones(3);
    FonKeyStone::ReadAll(&outer, stones);
    ASSERT_EQ(stones.size(), 2u);
    ASSERT_EQ(stones[0].keys.size(), 2u);
    EXPECT_EQ(stones[0].keys[1], Vector3(3.5f, 4.0f, 20.0f));
    EXPECT_EQ(stones[0].colour, Color(10, 20, 30, 255));
    EXPECT_TRUE(stones[1].keys.empty());
}

TEST(PantheonEnergyFlashes, PathRunsToTheTarget) {
    const std::vector<Vector3> keys{Vector3(0, 0, 30), Vector3(50, 100, 20)};
    struct Case {
        float targetX;
        size_t between;  // keys added between the last key and the target
    };
    const Case cases[] = {{120.0f, 0}, {-300.0f, 0}, {150.0f, 1}, {399.0f, 3}, {450.0f, 4}};
    for (const Case& c : cases) {
        const std::vector<Vector3> path = FonEnergyFlash::PathKeys(keys, c.targetX, 500.0f);
        ASSERT_EQ(path.size(), keys.size() + c.between + 1) << c.targetX;
        EXPECT_EQ(path.back(), Vector3(c.targetX, 500.0f, 5.0f));
        for (size_t k = 1; k <= c.between; ++k) {
            const Vector3& key = path[keys.size() + k - 1];
            EXPECT_FLOAT_EQ(key.x, 50.0f + 100.0f * k);
            EXPECT_FLOAT_EQ(key.z, 25.0f);
            const float line = 100.0f + k * (500.0f - 100.0f) / 3.0f;
            EXPECT_GE(key.y, line - 30.0f);
            EXPECT_LT(key.y, line + 100.0f);
        }
    }
}

TEST(PantheonEnergyFlashes, KeyStoneFarFromItsTargetMakesABoundedPath) {
    // A key stone of a hostile file a million units left of the target: the path still has a sane length.
    const std::vector<Vector3> path = FonEnergyFlash::PathKeys({Vector3(-1.0e6f, 0.0f, 10.0f)}, 285.0f, 539.0f);
    EXPECT_LE(path.size(), 66u);
    EXPECT_EQ(path.back(), Vector3(285.0f, 539.0f, 5.0f));
}

TEST_F(PantheonFixture, EnergyFlashEndsWhenBothRibbonsArrive) {
    for (int run = 0; run < 5; ++run) {
        FonEnergyFlash flash(Color(255, 128, 0), 4, {Vector3(100, 300, 20), Vector3(150, 350, 20)}, 285.0f, 539.0f);
        ASSERT_EQ(flash.Ribbons().size(), 2u);
        const float s1 = flash.Ribbons()[0].speed, s2 = flash.Ribbons()[1].speed;
        EXPECT_GE(s1, 0.6f);
        EXPECT_LT(s1, 1.0f);
        EXPECT_FLOAT_EQ(flash.Ribbons()[1].delay, 0.5f);
        // The first needs 1 / s1 seconds, the second starts half a second late and needs 1 / s2.
        const float expected = std::max(1.0f / s1, 0.5f + 1.0f / s2);
        const float dt = 0.01f;
        float t = 0.0f;
        bool over = false;
        while (!over && t < 10.0f) {
            over = flash.Update(dt);
            t += dt;
            if (t < 0.49f) {
                ASSERT_EQ(flash.Ribbons().size(), 2u);
                EXPECT_FLOAT_EQ(flash.Ribbons()[1].progress, 0.0f);  // the second waits
            }
        }
        EXPECT_TRUE(over);
        EXPECT_TRUE(flash.Ribbons().empty());
        EXPECT_NEAR(t, expected, 2.5f * dt) << s1 << " " << s2;
    }
    FonEnergyFlash nowhere(Color(255, 255, 255), 0, {}, 285.0f, 539.0f);  // no key stone path
    EXPECT_TRUE(nowhere.Update(0.01f));
}

TEST_F(PantheonFixture, EnergyFlashDrawsOnlyForItsTarget) {
    FonEnergyFlash flash(Color(255, 128, 0), 4, {Vector3(100, 300, 20)}, 285.0f, 539.0f);
    flash.Update(0.3f);
    struct Case {
        int index;
        bool draws;
    };
    const Case cases[] = {{3, false}, {5, false}, {4, true}, {-1, true}};
    for (const Case& c : cases) {
        device.Render().EndFrame();
        const size_t before = device.Device().Draws().size();
        flash.Draw(c.index);
        device.Render().EndFrame();
        EXPECT_EQ(device.Device().Draws().size() > before, c.draws) << c.index;
    }
}

TEST_F(PantheonFixture, HotSpotsShowOnTheirMaskOnly) {
    const Xml::TiXmlElement outer = ParseElement(
        "<SlotToolTips><ToolTips Texture='#PantheonSpot' Text='SpotOne'><Position x='100' y='100'/></ToolTips>"
        "<ToolTips Texture='#PantheonSpot' Text='SpotTwo'><Position x='110' y='100'/></ToolTips></SlotToolTips>");
    std::vector<std::unique_ptr<FonToolTip>> spots;
    FonToolTip::ReadAll(&outer, spots);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0]->rect, Rect(100, 100, 32, 32));
    EXPECT_FLOAT_EQ(spots[0]->toolTip->_showDelay, 0.5f);
    struct Case {
        Point mouse;
        bool first, second;
    };
    // The masks are solid in their lower halves; the second lies 10 units right of the first.
    const Case cases[] = {
        {Point(105, 105), true, false},   // only the first
        {Point(120, 105), true, false},   // both: the first in the list wins
        {Point(135, 105), false, true},   // only the second
        {Point(120, 120), false, false},  // inside both rectangles, on clear pixels
        {Point(50, 50), false, false},
    };
    for (const Case& c : cases) {
        FonToolTip::MouseMoveAll(spots, c.mouse);
        EXPECT_EQ(spots[0]->toolTip->IsShown(), c.first) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(spots[1]->toolTip->IsShown(), c.second) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST_F(PantheonFixture, HotSpotPassedQuicklyShowsNothing) {
    const Xml::TiXmlElement elem =
        ParseElement("<ToolTips Texture='#PantheonSpot' Text='SpotOne'><Position x='100' y='100'/></ToolTips>");
    FonToolTip spot;
    spot.Read(&elem);
    for (int i = 0; i < 4; ++i) {  // 0.4 s over the spot
        spot.MouseMove(Point(105, 105));
        spot.Update(0.1f);
    }
    spot.MouseMove(Point(50, 50));
    for (int i = 0; i < 20; ++i) spot.Update(0.1f);
    EXPECT_FLOAT_EQ(spot.toolTip->_alpha, 0.0f);
    for (int i = 0; i < 20; ++i) {  // resting on it
        spot.MouseMove(Point(105, 105));
        spot.Update(0.1f);
    }
    EXPECT_GT(spot.toolTip->_alpha, 0.5f);
}
