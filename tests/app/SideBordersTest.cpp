/*
 * Checks the geometry of the borders beside a 4:3 picture on a wider screen, and the offsets of
 * the cursor pictures. The layout is computed from the units per pixel and the picture's left edge
 * in pixels, and the quads are then derived from the layout and the sizes of the border pictures.
 */
#include "app/SideBorders.h"

#include <gtest/gtest.h>

#include "app/CursorPictures.h"

namespace {

TEST(SideBorders, ABarOfAHundredUnitsOrMoreTakesTheBorderAsItIs) {
    // 1920 x 1080: the 4:3 picture is 1440 pixels wide and starts at pixel 240.
    App::SideBorderLayout layout = App::LayoutSideBorders(800.0f / 1920.0f, 240.0f);
    // 240 pixels at 800 / 1920 units each make a bar of 100 units.
    EXPECT_FLOAT_EQ(layout.barWidth, 100.0f);
    EXPECT_FLOAT_EQ(layout.width, 100.0f);
    App::BorderQuads q;
    ASSERT_TRUE(App::BorderQuadsFor(layout, true, 128, 600, 128, 1024, 600, q));
    EXPECT_FLOAT_EQ(q.leftX, -1.0f);
    EXPECT_FLOAT_EQ(q.leftWidth, 128.0f * 100.0f / 117.0f);
    EXPECT_FLOAT_EQ(q.height, 1024.0f);
    EXPECT_FLOAT_EQ(q.rightX, -2.0f);
    EXPECT_FLOAT_EQ(q.rightWidth, 101.0f * 128.0f / 117.0f);
}

TEST(SideBorders, ANarrowBarPushesTheBorderOutwards) {
    // 1680 x 1050: the picture is 1400 pixels wide from pixel 140; the bar is two thirds of a hundred units.
    App::SideBorderLayout layout = App::LayoutSideBorders(800.0f / 1680.0f, 140.0f);
    // 140 * 800 / 1680 is 66.667. The border keeps its width of 100, so its left edge lies at
    // 66.667 - 100 = -33.333, partly off the screen. The flag then decides the last unit: one
    // further out when true (-34.333), one inwards when false (-32.333).
    EXPECT_NEAR(layout.barWidth, 66.667f, 1e-3);
    EXPECT_FLOAT_EQ(layout.width, 100.0f);
    App::BorderQuads wide;
    ASSERT_TRUE(App::BorderQuadsFor(layout, true, 128, 600, 128, 1024, 600, wide));
    EXPECT_NEAR(wide.leftX, 66.667f - 100.0f - 1.0f, 1e-3);
    App::BorderQuads splash;
    ASSERT_TRUE(App::BorderQuadsFor(layout, false, 128, 600, 128, 1024, 600, splash));
    EXPECT_NEAR(splash.leftX, 66.667f - 100.0f + 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(splash.leftWidth, 100.0f);
    EXPECT_FLOAT_EQ(splash.rightX, 2.0f);
    EXPECT_FLOAT_EQ(splash.rightWidth, splash.leftWidth);
}

TEST(SideBorders, APictureWithoutSizeDrawsNothing) {
    App::SideBorderLayout layout = App::LayoutSideBorders(0.5f, 400.0f);
    App::BorderQuads q;
    EXPECT_FALSE(App::BorderQuadsFor(layout, false, 0, 0, 0, 0, 600, q));
    // With the flag set, the tests above divide by 117 for a picture 128 wide, which is 11 less. A
    // width of 11 would leave nothing to divide by, so it is refused like an empty picture.
    EXPECT_FALSE(App::BorderQuadsFor(layout, true, 11, 600, 16, 1024, 600, q));
    EXPECT_FALSE(App::BorderQuadsFor(layout, false, 128, 0, 128, 1024, 600, q));
}

TEST(CursorPictures, EachPictureKeepsItsHotSpotOnTheMouse) {
    struct Case {
        Core::CursorSet::Image image;
        int dx, dy;
    } cases[] = {{Core::CursorSet::Normal, -1, 1}, {Core::CursorSet::Active, -12, 0}, {Core::CursorSet::Press, -13, 1}};
    for (const Case& c : cases) {
        App::CursorPlacement p = App::CursorPlacementOf(c.image);
        EXPECT_EQ(p.dx, c.dx) << c.image;
        EXPECT_EQ(p.dy, c.dy) << c.image;
    }
    App::CursorPictures pictures;
    // Addresses are compared because Picture must return the member itself, not a copy of it.
    EXPECT_EQ(&pictures.Picture(Core::CursorSet::Normal), &pictures.normal);
    EXPECT_EQ(&pictures.Picture(Core::CursorSet::Active), &pictures.active);
    EXPECT_EQ(&pictures.Picture(Core::CursorSet::Press), &pictures.press);
}

}  // namespace
