// The camera of the menu's scene: up to the Pantheon and back down, at rest at
// either end, the view holding on the Pantheon while the sky passes by.
#include <gtest/gtest.h>

#include "menus/MenuTravel.h"

namespace {

// The path runs from 0 at the sea to -3000 at the far end, falling as the camera climbs. The
// gradients are computed once the four keys are in.
SplinePath<float> Heights() {
    SplinePath<float> heights;
    for (float y : {0.0f, -600.0f, -1800.0f, -3000.0f}) heights.addKey(y);
    heights.CalculateGradient(false);
    return heights;
}

TEST(MenuTravel, TheDrawnHeightHoldsOnThePantheonBetweenItsTwoEdges) {
    // Each pair is sky height, then drawn height. From -600 down to -2400 the view is held at
    // -600; beyond that it follows 1800 behind, so -2401 gives -601 and -3000 gives -1200.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},        {-599.0f, -599.0f},  {-600.0f, -600.0f},
                                             {-1500.0f, -600.0f}, {-2400.0f, -600.0f}, {-2401.0f, -601.0f},
                                             {-3000.0f, -1200.0f}};
    for (const auto& [sky, view] : cases) EXPECT_FLOAT_EQ(Menus::MenuTravel::ViewY(sky), view) << sky;
}

TEST(MenuTravel, UpToThePantheonAndBackDown) {
    const SplinePath<float> heights = Heights();
    Menus::MenuTravel travel;
    travel.Reset(true);
    const float dt = 0.02f;
    int steps = 0;
    float lastTravel = 0.0f;
    while (travel.moving) {
        travel.Step(dt, 1.3f, heights);
        EXPECT_GE(travel.travel, lastTravel);
        lastTravel = travel.travel;
        // A thousand steps are 20 s, so a journey that never ends fails here and does not hang.
        ASSERT_LT(++steps, 1000);
    }
    // 2 pi at 1.3 per second: about 4.8 s.
    EXPECT_NEAR(steps * dt, Menus::MenuTravel::kTwoPi / 1.3f, 2 * dt);
    EXPECT_TRUE(travel.AtPantheon());
    EXPECT_EQ(travel.direction, -1);
    EXPECT_FLOAT_EQ(travel.travel, 1.0f);
    EXPECT_FLOAT_EQ(travel.skyY, -3000.0f);
    EXPECT_FLOAT_EQ(travel.viewY, -1200.0f);

    // A step at rest changes nothing.
    travel.Step(dt, 1.3f, heights);
    EXPECT_TRUE(travel.AtPantheon());

    // Setting the flag is enough to go back, because the arrival has already turned the direction
    // to -1.
    travel.moving = true;
    steps = 0;
    while (travel.moving) {
        travel.Step(dt, 1.3f, heights);
        EXPECT_LE(travel.travel, lastTravel);
        lastTravel = travel.travel;
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_EQ(travel.direction, 1);
    EXPECT_EQ(travel.angle, 0.0f);
    EXPECT_FLOAT_EQ(travel.skyY, 0.0f);
    EXPECT_FLOAT_EQ(travel.viewY, 0.0f);
}

TEST(MenuTravel, WithoutHeightsTheViewStaysAtTheSea) {
    Menus::MenuTravel travel;
    travel.Reset(true);
    // 400 steps are 8 s, longer than the 6.28 s a full turn takes at speed 1.
    for (int i = 0; i < 400; ++i) travel.Step(0.02f, 1.0f, SplinePath<float>());
    EXPECT_FALSE(travel.moving);
    EXPECT_EQ(travel.viewY, 0.0f);
}

}  // namespace
