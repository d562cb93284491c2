/*
 * Checks the base widget by itself: hit tests with and without a mask, presses and drags, cursors,
 * drawing, placement, colour and text. The widgets are built in code and linked to their children
 * by hand, and calls are read back from the shared journal. A press starts a drag, moves then
 * shift the widget, and a release ends it, so the drag tests have to send the events in that
 * order. Two ways of counting y meet here: setPosition takes it from the top of a 600 high screen,
 * while the stored fields, the mouse points and SetCenterPosition count from the bottom.
 */
#include "ui/Widget.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "UiTestSupport.h"
#include "core/CursorSet.h"
#include "render/ImageInfo.h"
#include "ui/TextResources.h"

using ui_test::Journal;

namespace {

// A widget placed directly in game space, recording its calls.
class Box : public Widget {
public:
    Box(const std::string& name, int x, int y, int w, int h, bool takesPress = true)
        : Widget(name), _takesPress(takesPress) {
        // The place is written straight into the fields, so y is not turned. The initial position
        // is left alone, and a later test counts on it still being 0.
        _x = _relX = x;
        _y = _relY = y;
        _width = w;
        _height = h;
        // Hit tests go by this rectangle and not by _x and _y, so it has to be set as well.
        _hitRect = Rect(x, y, w, h);
    }
    bool MouseDown(const Point& p) override {
        // The call is recorded before anything is decided, so presses that miss or are refused
        // show in the journal too.
        Journal().push_back(_name + ".MouseDown");
        return _takesPress && Widget::MouseDown(p);
    }
    void Draw() override { Journal().push_back(_name + ".Draw"); }

private:
    bool _takesPress;
};

struct WidgetFixture : ui_test::UiFixture {
    Core::CursorSet cursors;
    Core::CursorSet* saved = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        saved = Core::cursorSet;
        // The cursor set is reached through a program-wide pointer. Each test gets a fresh set of
        // its own, and TearDown puts the old pointer back before this one is destroyed with the
        // fixture.
        Core::cursorSet = &cursors;
    }
    void TearDown() override {
        Core::cursorSet = saved;
        UiFixture::TearDown();
    }
};

}  // namespace

TEST_F(WidgetFixture, DefaultsOfANewWidget) {
    Widget w("w");
    EXPECT_EQ(w._name, "w");
    EXPECT_TRUE(w._visible);
    EXPECT_TRUE(w._hoverCursor);
    EXPECT_FALSE(w._static);
    EXPECT_EQ(w._color, Color(255, 255, 255, 255));
    EXPECT_EQ(w._maskThreshold, 200);
    EXPECT_EQ(w._parent, nullptr);
    EXPECT_FALSE(w.HasEffects());
    // A plain widget answers any question with an empty message, so callers get blanks and a zero
    // instead of an error.
    Message answer = w.QueryState(Message("Anything"));
    EXPECT_EQ(answer.getPublisher(), "");
    EXPECT_EQ(answer.getData(), "");
    EXPECT_EQ(answer.getIntegerParam(), 0);
}

// Both edges belong to the rectangle: x from 100 to 150 and y from 200 to 240 hit, while 151 and
// 241 miss. A margin shrinks it on all sides, so 5 leaves 105 to 145 across and 205 to 235 up.
TEST_F(WidgetFixture, HitTestBoundsWithoutMask) {
    Box w("w", 100, 200, 50, 40);
    struct Case {
        Point p;
        int margin;
        bool hit;
    } cases[] = {
        {{100, 200}, 0, true},  {{150, 240}, 0, true},  {{151, 240}, 0, false}, {{150, 241}, 0, false},
        {{99, 220}, 0, false},  {{120, 199}, 0, false}, {{104, 220}, 5, false}, {{105, 205}, 5, true},
        {{145, 235}, 5, true},  {{146, 235}, 5, false},
    };
    for (const Case& c : cases) {
        w._hitMargin = c.margin;
        EXPECT_EQ(w.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y << " margin " << c.margin;
    }
}

TEST_F(WidgetFixture, HitTestWithMaskReadsFirstByteOfThePixel) {
    // 2 by 2 picture, 4 bytes a pixel; only the first byte of each pixel counts.
    std::vector<uint8_t> pixels = {200, 255, 255, 255, 201, 0, 0, 0,  //
                                   0,   0,   0,   0,   255, 0, 0, 0};
    ImageInfo mask;
    mask.pixels = pixels.data();
    mask.width = 2;
    mask.height = 2;
    mask.components = 4;
    Box w("w", 10, 20, 4, 4);
    // The widget only borrows the mask, which is a local of this test. The pixel read is the point
    // less the corner of the hit rectangle: (11, 20) is column 1 of row 0, whose first byte is
    // 201. The first row of the picture lies at the lowest y.
    w._inputMask = &mask;
    EXPECT_FALSE(w.HitTest({10, 20})) << "200 is not above the threshold";
    EXPECT_TRUE(w.HitTest({11, 20})) << "201 is";
    EXPECT_FALSE(w.HitTest({10, 21}));
    EXPECT_TRUE(w.HitTest({11, 21}));
    EXPECT_FALSE(w.HitTest({12, 20})) << "inside the hit rectangle but outside the picture reads 0";
    EXPECT_FALSE(w.HitTest({9, 20})) << "outside the hit rectangle";
    // The comparison is strict, so the byte 200 misses at a threshold of 200 and hits at 199.
    w._maskThreshold = 199;
    EXPECT_TRUE(w.HitTest({10, 20}));
    w._maskThreshold = 200;
    mask.pixels = nullptr;  // freed after upload: nothing hits, nothing is read
    EXPECT_FALSE(w.HitTest({11, 20}));
    mask.pixels = pixels.data();
    // With no components every pixel offset becomes 0. The point whose own byte is 255 then reads
    // the 200 at the start and misses.
    mask.components = 0;
    EXPECT_FALSE(w.HitTest({11, 21})) << "reads pixel 0's byte";
}

TEST_F(WidgetFixture, PressStartsDragAndShowsPressCursor) {
    Box w("w", 100, 100, 100, 50);
    EXPECT_TRUE(w.MouseDown({120, 120}));
    EXPECT_TRUE(w._dragging);
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Press);
    EXPECT_TRUE(cursors.Pressed());
    EXPECT_FALSE(w.MouseDown({10, 10})) << "a miss";
}

// The parent hears of the press first, as the journal shows, but offers it to its children before
// starting a drag of its own. Only the widget that took the press is dragged.
TEST_F(WidgetFixture, ChildTakingThePressKeepsTheParentFromDragging) {
    Box parent("parent", 100, 100, 200, 200);
    Box child("child", 150, 150, 20, 20);
    parent._children.push_back(&child);
    child._parent = &parent;
    EXPECT_TRUE(parent.MouseDown({155, 155}));
    EXPECT_TRUE(child._dragging);
    EXPECT_FALSE(parent._dragging);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.MouseDown", "child.MouseDown"}));
}

// A cursor once set stays until something changes it, so the case that ends in Active has to come
// last. _dragging is set by hand because a static widget never gets there through a press.
TEST_F(WidgetFixture, StaticWidgetRefusesPressAndHoverCursor) {
    Box w("w", 0, 0, 100, 100);
    w._static = true;
    EXPECT_FALSE(w.MouseDown({50, 50}));
    EXPECT_FALSE(w._dragging);
    w.MouseMove({50, 50});
    EXPECT_TRUE(w._mouseOver);
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Normal);
    // Without the hover cursor, a static widget shows the active cursor only while dragged.
    w._hoverCursor = false;
    w.MouseMove({50, 50});
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Normal);
    w._dragging = true;
    w.MouseMove({50, 50});
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
}

TEST_F(WidgetFixture, HoverShowsActiveCursorAndMissLeavesIt) {
    Box w("w", 0, 0, 100, 100);
    w.MouseMove({50, 50});
    EXPECT_TRUE(w._mouseOver);
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
    EXPECT_TRUE(cursors.OverActive());
    w.MouseMove({500, 500});
    EXPECT_FALSE(w._mouseOver);
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active) << "a miss leaves the cursor to others";
}

// The widget is 100 wide, so on an 800 wide screen x stops at 700. Each move is measured from the
// last mouse point, even when the widget was held at the edge. After the stop at mouse x 760,
// going back to 750 gives 690 at once, without first making up the 50 that were cut off.
TEST_F(WidgetFixture, DragIsClampedToTheScreenAndRestartsAtTheClamp) {
    Box w("w", 600, 100, 100, 50);
    ASSERT_TRUE(w.MouseDown({610, 110}));
    w.MouseMove({760, 110});  // would put x at 750
    EXPECT_EQ(w._x, 700);
    // While dragged, the hit rectangle moves along with the widget.
    EXPECT_EQ(w._hitRect, Rect(700, 100, 100, 50));
    w.MouseMove({750, 110});  // back left by 10: moves at once
    EXPECT_EQ(w._x, 690);
    w.MouseMove({750, -500});
    EXPECT_EQ(w._y, 0);
    w.MouseUp({750, -500});
    EXPECT_FALSE(w._dragging);
    w.MouseMove({0, 0});
    EXPECT_EQ(w._x, 690) << "no drag after the release";
}

// Freezing stops the movement but not the press, which is still taken.
TEST_F(WidgetFixture, FrozenWidgetDoesNotMove) {
    Box w("w", 100, 100, 100, 50);
    w._freeze = true;
    ASSERT_TRUE(w.MouseDown({110, 110}));
    w.MouseMove({300, 300});
    EXPECT_EQ(w._x, 100);
    EXPECT_EQ(w._y, 100);
}

// DrawAll checks visibility only before going on to the children. The widget's own Draw is called
// either way, so a class that should vanish has to look at _visible itself.
TEST_F(WidgetFixture, InvisibleWidgetDrawsItselfButNotItsChildren) {
    Box parent("parent", 0, 0, 10, 10);
    Box child("child", 0, 0, 5, 5);
    parent._children.push_back(&child);
    parent.DrawAll();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.Draw", "child.Draw"}));
    Journal().clear();
    parent.setVisible(false);
    parent.DrawAll();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent.Draw"}));
}

TEST_F(WidgetFixture, SetPositionTurnsYAndPlacesChildren) {
    Box w("w", 0, 0, 50, 40);
    Box child("child", 0, 0, 5, 5);
    child._relX = 10;
    child._relY = 20;
    w._children.push_back(&child);
    // A y of 100 from the top is stored as 600 - 100 = 500. The child is then placed from its
    // relative offset: 100 + 10 and 500 + 20.
    w.setPosition({100, 100});
    EXPECT_EQ(w._x, 100);
    EXPECT_EQ(w._y, 500);
    EXPECT_EQ(w._relY, 500);
    EXPECT_EQ(w._hitRect, Rect(100, 500, 50, 40));
    EXPECT_EQ(w.GetCenterPosition(), Point(125, 520));
    EXPECT_EQ(child._x, 110);
    EXPECT_EQ(child._y, 520);
    EXPECT_EQ(child._hitRect, Rect(110, 520, 5, 5));
    EXPECT_EQ(w._initX, 0) << "the initial position stays";

    // Stores (100, 500) as the place for ResetPosition to return to. Centring then moves the
    // widget by half its size, to 400 - 25 and 300 - 20, without turning y.
    w.setInitPosition();
    w.SetCenterPosition({400, 300});
    EXPECT_EQ(w._x, 375);
    EXPECT_EQ(w._y, 280);
    EXPECT_EQ(w._hitRect.x, 100) << "the hit rectangle does not follow";
    w.ResetPosition();
    EXPECT_EQ(w._x, 100);
    EXPECT_EQ(w._y, 500);
}

// Coordinates are limited to 100000 either way before y is turned, since 600 - INT_MIN would
// overflow. SetCenterPosition limits the centre first and then takes off half the size, so the
// stored y can end a little beyond the limit, at -100020.
TEST_F(WidgetFixture, PositionsFromScriptsAtTheEndsOfTheIntegerRangeStayInTheLayoutRange) {
    Box w("w", 0, 0, 50, 40);
    w.setPosition({INT_MIN, INT_MIN});
    EXPECT_EQ(w._x, -100000);
    EXPECT_EQ(w._y, 600 + 100000);
    w.setPosition({INT_MAX, INT_MAX});
    EXPECT_EQ(w._x, 100000);
    EXPECT_EQ(w._y, 600 - 100000);
    w.SetCenterPosition({INT_MAX, INT_MIN});
    EXPECT_EQ(w._x, 100000 - 25);
    EXPECT_EQ(w._y, -100000 - 20);
}

// The chain is three deep, so reaching c shows that the colour passes on from child to child and
// does not stop at the first level.
TEST_F(WidgetFixture, SetColorReachesEveryDescendant) {
    Box a("a", 0, 0, 1, 1), b("b", 0, 0, 1, 1), c("c", 0, 0, 1, 1);
    a._children.push_back(&b);
    b._children.push_back(&c);
    a.setColor(Color(1, 2, 3, 4));
    EXPECT_EQ(c._color, Color(1, 2, 3, 4));
    a.ApplyColor(Color(9, 9, 9, 9));
    EXPECT_EQ(b._color, Color(9, 9, 9, 9));
}

TEST_F(WidgetFixture, SetTextLooksUpStringResources) {
    const std::map<std::string, std::string> strings = {{"Play", "Играть"}};
    // The string table is program-wide and held by pointer, and the one set here is a local map.
    // The earlier table has to be put back before that map goes out of scope. The checks in
    // between are EXPECTs, so a failed one still gets there.
    const auto* saved = StringResourceTable();
    SetTextResourceTables(&strings, nullptr);
    Widget w("w");
    w.SetText("#Play");
    EXPECT_EQ(w._text, "Играть");
    w.SetText("plain");
    EXPECT_EQ(w._text, "plain");
    // The leading # asks for a lookup. An unknown id leaves the text empty and is reported in the
    // log, rather than showing the raw id.
    w.SetText("#Missing");
    EXPECT_EQ(w._text, "");
    EXPECT_TRUE(Logged("String #Missing# not found."));
    SetTextResourceTables(saved, nullptr);
}
