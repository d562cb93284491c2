/*
 * These tests drive a TimeScale through key presses and read back its index, its factor and the
 * text it hands to a drawer. The object keeps its place in one list of factors between calls, so
 * each expectation depends on all the presses before it. Index 0 is 1.0, 1 to 4 are the slow
 * factors, and 5 to 8 the fast ones.
 */
#include "core/TimeScale.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<float> Presses(TimeScale& scale, int key, int count) {
    std::vector<float> seen;
    for (int i = 0; i < count; ++i) {
        scale.OnKey(key);
        seen.push_back(scale.GetScale());
    }
    return seen;
}

struct Drawn {
    std::string font, text;
    int right = 0, y = 0;
    float scale = 0;
};

}  // namespace

TEST(TimeScale, StartsAtOne) {
    TimeScale scale;
    EXPECT_EQ(scale.GetIndex(), 0);
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.0f);
}

TEST(TimeScale, SlowerKeyCyclesThroughSlowFactorsOnly) {
    TimeScale scale;
    // The fifth press wraps to 1.0 and the sixth starts the round again. Comparing vectors
    // compares floats exactly, so the factors must equal these literals.
    EXPECT_EQ(Presses(scale, TimeScale::kSlowerKey, 6), (std::vector<float>{0.5f, 0.3f, 0.2f, 0.1f, 1.0f, 0.5f}));
}

TEST(TimeScale, FasterKeyCyclesThroughFastFactorsOnly) {
    TimeScale scale;
    EXPECT_EQ(Presses(scale, TimeScale::kFasterKey, 6), (std::vector<float>{3.0f, 10.0f, 30.0f, 100.0f, 1.0f, 3.0f}));
}

TEST(TimeScale, KeysMixed) {
    TimeScale scale;
    Presses(scale, TimeScale::kSlowerKey, 4);
    ASSERT_EQ(scale.GetIndex(), 4);
    scale.OnKey(TimeScale::kSlowerKey);
    EXPECT_EQ(scale.GetIndex(), 0) << "from 0.1 back to 1.0, skipping the speed-ups";

    Presses(scale, TimeScale::kFasterKey, 4);
    ASSERT_EQ(scale.GetIndex(), 8);
    scale.OnKey(TimeScale::kFasterKey);
    EXPECT_EQ(scale.GetIndex(), 0);
    scale.OnKey(TimeScale::kSlowerKey);
    EXPECT_FLOAT_EQ(scale.GetScale(), 0.5f);

    // From a slow factor the faster key skips the remaining slow ones.
    scale.OnKey(TimeScale::kFasterKey);
    EXPECT_FLOAT_EQ(scale.GetScale(), 3.0f);
}

TEST(TimeScale, OtherKeysChangeNothing) {
    TimeScale scale;
    scale.OnKey(TimeScale::kSlowerKey);
    // Starting from index 1 rather than 0 lets a wrong reset to 1.0 show up as well as a wrong
    // step.
    for (int key : {0, 13, 18, 20, 27, 144, 146, -19})
        scale.OnKey(key);
    EXPECT_EQ(scale.GetIndex(), 1);
}

TEST(TimeScale, ReadoutOnlyAwayFromOne) {
    TimeScale scale;
    std::vector<Drawn> drawn;
    scale.SetTextDrawer([&](const std::string& font, const std::string& text, int right, int y, float s) {
        drawn.push_back({font, text, right, y, s});
    });
    scale.Draw();
    EXPECT_TRUE(drawn.empty());

    scale.OnKey(TimeScale::kSlowerKey);
    scale.OnKey(TimeScale::kSlowerKey);
    scale.Draw();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].font, "arial");
    EXPECT_EQ(drawn[0].text, "time scale 0.3");
    EXPECT_EQ(drawn[0].right, 790);
    EXPECT_EQ(drawn[0].y, 500);
    EXPECT_FLOAT_EQ(drawn[0].scale, 1.0f);

    // From 0.3 the first press jumps to 3.0, so the fourth lands on 100.
    Presses(scale, TimeScale::kFasterKey, 4);
    scale.Draw();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, "time scale 100.0") << "the entry's text as listed";
}

TEST(TimeScale, DrawWithoutRenderDeviceDoesNothing) {
    TimeScale scale;
    // At 1.0 Draw shows nothing anyway; the press is what makes it try, here with no drawer set.
    scale.OnKey(TimeScale::kFasterKey);
    scale.Draw();
    EXPECT_FLOAT_EQ(scale.GetScale(), 3.0f);
}
