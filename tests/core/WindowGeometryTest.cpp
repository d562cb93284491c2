#include "core/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowGeometry, WindowFollowsTheDesktopScaleAndFitsTheWorkArea) {
    struct Case {
        float dpi;
        int workWidth, workHeight;
        int width, height;
    } cases[] = {
        {1.0f, 1920, 1040, 800, 600},
        {1.25f, 1920, 1040, 1000, 750},  // 120 DPI
        {1.25f, 1000, 750, 1000, 750},   // exactly fits
        {1.25f, 1024, 700, 933, 700},    // too high: the height decides
        {1.0f, 700, 1000, 700, 525},     // too wide: the width decides
        {2.0f, 1280, 720, 960, 720},
    };
    for (const Case& c : cases) {
        Core::WindowSize size = Core::FitWindowToWorkArea(800, 600, c.dpi, c.workWidth, c.workHeight);
        EXPECT_EQ(size.width, c.width) << c.dpi << " in " << c.workWidth << "x" << c.workHeight;
        EXPECT_EQ(size.height, c.height) << c.dpi << " in " << c.workWidth << "x" << c.workHeight;
    }
}

TEST(WindowGeometry, MousePixelsBecomeLogicalUnits) {
    // A plain 800 x 600 window.
    EXPECT_EQ(Core::PixelsToLogical(0, 0, 0, 800, 0, 600, 800, 600), Point(0, 0));
    EXPECT_EQ(Core::PixelsToLogical(799, 599, 0, 800, 0, 600, 800, 600), Point(799, 599));
    // Twice the size: every two pixels make a unit.
    EXPECT_EQ(Core::PixelsToLogical(1000, 300, 0, 1600, 0, 1200, 800, 600), Point(500, 150));
    // Pillarboxed 1920 x 1080: the picture is 1440 wide from pixel 240.
    EXPECT_EQ(Core::PixelsToLogical(240, 0, 240, 1680, 0, 1080, 800, 600), Point(0, 0));
    EXPECT_EQ(Core::PixelsToLogical(960, 540, 240, 1680, 0, 1080, 800, 600), Point(400, 300));
    EXPECT_EQ(Core::PixelsToLogical(1679, 1079, 240, 1680, 0, 1080, 800, 600), Point(799, 599));
    // The bars map outside the picture, to the left below zero.
    EXPECT_LT(Core::PixelsToLogical(100, 540, 240, 1680, 0, 1080, 800, 600).x, 0);
    EXPECT_GT(Core::PixelsToLogical(1800, 540, 240, 1680, 0, 1080, 800, 600).x, 800);
    // Letterboxed 800 x 700: the picture is 600 high from row 50.
    EXPECT_EQ(Core::PixelsToLogical(400, 50, 0, 800, 50, 650, 800, 600), Point(400, 0));
    EXPECT_EQ(Core::PixelsToLogical(400, 349, 0, 800, 50, 650, 800, 600), Point(400, 299));
}

}  // namespace
