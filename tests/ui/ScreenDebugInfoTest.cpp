/*
 * Checks the debug overlay as plain data, a list of texts with position and colour, without
 * drawing anything. Line positions count y upwards, so a list starts at 580 and goes down in
 * value, while the mouse's y counts from the top of the screen. Lines are looked up by their text,
 * so the tests fix where a line stands and not its index in the list.
 */
#include "ui/ScreenDebugInfo.h"

#include <gtest/gtest.h>

namespace {

using ScreenDebugInfo::Line;
using ScreenDebugInfo::Overlay;

// Gives the first line with that text, as a pointer into the overlay, which must therefore outlive
// it.
const Line* Find(const Overlay& overlay, const std::string& text) {
    for (const Line& line : overlay.lines)
        if (line.text == text) return &line;
    return nullptr;
}

// The ASSERT leaves only this helper, which is enough to keep the null line from being read; the
// calling test goes on with its next line.
void ExpectLine(const Overlay& overlay, const std::string& text, int x, int y, std::uint32_t colour) {
    const Line* line = Find(overlay, text);
    ASSERT_NE(line, nullptr) << text;
    EXPECT_EQ(line->x, x) << text;
    EXPECT_EQ(line->y, y) << text;
    EXPECT_EQ(line->colour, colour) << text;
}

}  // namespace

// Entries start 20 under their heading and follow each other by 15. The fadeScreens line leaves
// one row free after the last layer: with two layers at 560 and 545, row 530 stays empty and the
// line stands at 515.
TEST(ScreenDebugInfoTest, ListsOfControllersLayersGroupsAndEffects) {
    Overlay o = ScreenDebugInfo::Lists({"Fader", "PushLayer"}, {"Top", "Bottom"}, 4, {"Common", "Menu"}, {"Fire"});
    ExpectLine(o, "Controllers (2):", 30, 580, 0xFFFFFFFF);
    ExpectLine(o, "Fader", 30, 560, 0xFF00FF00);
    ExpectLine(o, "PushLayer", 30, 545, 0xFF00FF00);
    ExpectLine(o, "Layers(2):", 280, 580, 0xFFFFFFFF);
    ExpectLine(o, "Top", 280, 560, 0xFFFFFF00);
    ExpectLine(o, "Bottom", 280, 545, 0xFF00FF00);
    ExpectLine(o, "fadeScreens: 4", 280, 515, 0xFF00FF00);
    ExpectLine(o, "Resource groups(2):", 400, 580, 0xFFFFFFFF);
    ExpectLine(o, "Menu", 400, 545, 0xFF00FF00);
    ExpectLine(o, "Particle Effects(1):", 600, 580, 0xFFFFFFFF);
    ExpectLine(o, "Fire", 600, 560, 0xFF00FF00);
    EXPECT_FALSE(o.bar);
}

// The line's y is 545 less 15 for each layer, so three layers give 500. Its colour is that of
// whatever was listed last: the heading's with no layers, the top layer's with one, the ordinary
// layer's with more.
TEST(ScreenDebugInfoTest, FadeScreensLineFollowsTheLastLayerColour) {
    struct Case {
        std::vector<std::string> layers;
        int y;
        std::uint32_t colour;
    } cases[] = {
        {{}, 545, 0xFFFFFFFF},
        {{"Only"}, 530, 0xFFFFFF00},
        {{"A", "B", "C"}, 500, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        Overlay o = ScreenDebugInfo::Lists({}, c.layers, 0, {}, {});
        ExpectLine(o, "fadeScreens: 0", 280, c.y, c.colour);
    }
}

TEST(ScreenDebugInfoTest, ResourceViewMarksGroupsWithUploadsAndOpensTheOneUnderTheMouse) {
    std::vector<ScreenDebugInfo::Group> groups = {{"Common", {"Sky", "Sea"}}, {"Level", {}}, {"Menu", {"Logo"}}};
    Overlay closed = ScreenDebugInfo::Resources(groups, 200, 10);
    EXPECT_FALSE(closed.bar);
    EXPECT_EQ(closed.lines.size(), 3u);
    ExpectLine(closed, "Common", 10, 580, 0xFFFFFF00);
    ExpectLine(closed, "Level", 10, 560, 0xFF808020);
    ExpectLine(closed, "Menu", 10, 540, 0xFFFFFF00);

    // Rows are 20 high from the top: mouse y 5 is row 0, at 580, and 45 below is row 2, at 540.
    // The names' column ends before x 120, where the opened list begins.
    Overlay open = ScreenDebugInfo::Resources(groups, 50, 5);
    EXPECT_TRUE(open.bar);
    EXPECT_EQ(open.barY, 580);
    EXPECT_EQ(open.barAt, 3u) << "over the group names, under the opened list";
    ExpectLine(open, "Sky", 120, 580, 0xFF00FF00);
    ExpectLine(open, "Sea", 120, 568, 0xFF00FF00);

    Overlay third = ScreenDebugInfo::Resources(groups, 119, 45);
    EXPECT_TRUE(third.bar);
    EXPECT_EQ(third.barY, 540);
    ExpectLine(third, "Logo", 120, 580, 0xFF00FF00);

    EXPECT_FALSE(ScreenDebugInfo::Resources(groups, 50, 60).bar) << "no group on the fourth row";
    // Tested apart from the rest because integer division rounds towards zero: -5 / 20 is 0 and
    // would pick the first row.
    EXPECT_FALSE(ScreenDebugInfo::Resources(groups, 50, -5).bar) << "above the screen";
}

TEST(ScreenDebugInfoTest, LongGroupListsWrapIntoColumns) {
    ScreenDebugInfo::Group big{"Big", {}};
    for (int i = 0; i < 50; ++i) big.uploaded.push_back("r" + std::to_string(i));
    // The mouse at (0, 0) is over the first row, so the only group is open.
    Overlay o = ScreenDebugInfo::Resources({big}, 0, 0);
    // 580, 568, ... 16 fit in a column (48 entries); the next one would fall below 12.
    ExpectLine(o, "r47", 120, 580 - 47 * 12, 0xFF00FF00);
    ExpectLine(o, "r48", 240, 580, 0xFF00FF00);
    ExpectLine(o, "r49", 240, 568, 0xFF00FF00);
}
