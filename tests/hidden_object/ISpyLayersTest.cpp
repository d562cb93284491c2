/*
 * Checks the ordered list of scene objects and the lock that their base class keeps. The list runs
 * from bottom to top: it draws in that order, while presses and moves walk it from the top down.
 * Test objects write each call into a shared trace, so both the order and the end of a walk can be
 * compared. The lock test needs no list and steps a single object through valid and invalid calls.
 */
#include "hidden_object/ISpyLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ReportLog.h"
#include "hidden_object/ISpyObject.h"

namespace {

// A scene object that takes presses inside its square and notes what reached it.
class Square : public ISpyObject {
public:
    // The trace is borrowed and shared by all squares of a test, so it has to outlive them.
    Square(const std::string& name, Rect area, std::vector<std::string>* trace) : _name(name), _area(area), _trace(trace) {}
    // An exclamation mark in the trace shows that the highlight flag reached the object.
    void Draw(bool highlight) override { _trace->push_back("draw " + _name + (highlight ? "!" : "")); }
    std::string GetName() const override { return _name; }
    void MouseMove(const Point& p) override { _trace->push_back("move " + _name); }
    bool MouseDown(const Point& p) override {
        // Noted before the area is tested, so an object that was asked and refused shows up as
        // well.
        _trace->push_back("down " + _name);
        // The left and lower bounds belong to the area, the opposite ones do not: a square from 0
        // with width 100 takes x = 99 but not x = 100.
        return _area.x <= p.x && p.x < _area.x + _area.width && _area.y <= p.y && p.y < _area.y + _area.height;
    }

private:
    std::string _name;
    Rect _area;
    std::vector<std::string>* _trace;
};

// Only the lock protocol of the base.
class Plain : public ISpyObject {
public:
    void Draw(bool) override {}
    std::string GetName() const override { return "plain"; }
};

// The objects are owned here and the list gets plain pointers. Members are destroyed in reverse
// order, so the list goes first, then the objects, then the trace they write to.
struct ISpyLayersTest : ::testing::Test {
    std::vector<std::string> trace;
    std::vector<std::unique_ptr<Square>> objects;
    ISpyLayers layers;

    // The default area is empty and takes no press, which suits tests that look at the order
    // alone. Each object has its own allocation, so the pointer stays valid while the vector
    // grows.
    Square* Make(const std::string& name, Rect area = Rect(0, 0, 0, 0)) {
        objects.emplace_back(new Square(name, area, &trace));
        return objects.back().get();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (ISpyObject* object : layers) names.push_back(object->GetName());
        return names;
    }
};

TEST_F(ISpyLayersTest, InsertionNextToANamedObjectTakesTheFirstOfThatName) {
    struct Case {
        const char* what;
        bool before;
        const char* reference;
        std::vector<std::string> order;
        int reports;
    };
    // The list starts as a, b, a, c. "After a" lands behind the first a, giving a, new, b, a, c.
    // An unknown name doesn't lose the object: it goes to the end for "before", to the front for
    // "after", and is reported.
    const Case cases[] = {
        {"before the first", true, "a", {"new", "a", "b", "a", "c"}, 0},
        {"before a repeated name", true, "b", {"a", "new", "b", "a", "c"}, 0},
        {"after a repeated name", false, "a", {"a", "new", "b", "a", "c"}, 0},
        {"after the last", false, "c", {"a", "b", "a", "c", "new"}, 0},
        {"before a missing name: at the end", true, "zz", {"a", "b", "a", "c", "new"}, 1},
        {"after a missing name: at the front", false, "zz", {"new", "a", "b", "a", "c"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ReportLog log;
        // Starts each row with an empty list; the objects of earlier rows stay alive in the
        // fixture.
        layers = ISpyLayers();
        for (const char* name : {"a", "b", "a", "c"}) layers.Append(Make(name));
        Square* added = Make("new");
        if (c.before) {
            layers.InsertBefore(added, c.reference);
        } else {
            // The argument order follows the reading order: here the reference comes first, above
            // the new object does.
            layers.InsertAfter(c.reference, added);
        }
        EXPECT_EQ(Names(), c.order);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), std::string("Cannot find layer #") + c.reference),
                  c.reports);
    }
}

TEST_F(ISpyLayersTest, APressGoesToTheTopmostObjectUnderItAndMovesReachEveryObject) {
    layers.Append(Make("bottom", Rect(0, 0, 100, 100)));
    layers.Append(Make("top", Rect(50, 50, 100, 100)));
    layers.Append(Make("aside", Rect(500, 500, 10, 10)));
    // The point lies in both "bottom" and "top". "aside" was appended last, so it is asked first
    // and refuses.
    EXPECT_TRUE(layers.MouseDown(Point(60, 60)));
    EXPECT_EQ(trace, (std::vector<std::string>{"down aside", "down top"})) << "the walk ends at the first taker";
    trace.clear();
    EXPECT_TRUE(layers.MouseDown(Point(10, 10)));
    EXPECT_EQ(trace.back(), "down bottom");
    EXPECT_FALSE(layers.MouseDown(Point(300, 300)));
    trace.clear();
    layers.MouseMove(Point(1, 1));
    // Unlike a press, a move is not used up by the first object that could take it.
    EXPECT_EQ(trace, (std::vector<std::string>{"move aside", "move top", "move bottom"}));
    trace.clear();
    layers.Draw(true);
    // Lower objects are drawn first, so later ones cover them.
    EXPECT_EQ(trace, (std::vector<std::string>{"draw bottom!", "draw top!", "draw aside!"}));
}

TEST_F(ISpyLayersTest, ANullObjectIsNeverListed) {
    testing_support::ReportLog log;
    layers.Append(Make("a"));
    layers.Append(nullptr);
    layers.InsertBefore(nullptr, "a");
    layers.InsertAfter("a", nullptr);
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    // Null is skipped silently, with no report.
    EXPECT_EQ(log.Total(), 0);
}

TEST(ISpyObjectTest, TheLockIsTakenOnceAndGivenBackOnce) {
    struct Step {
        const char* call;
        bool lockedAfter;
        const char* report;  // null: none
    };
    // The rows build on each other, as one object goes through all of them. Progress and unlock
    // need a held lock, and a second lock is refused and reported. Locks do not nest: after lock,
    // lock, a single unlock frees the object.
    const Step steps[] = {
        {"progress", false, "_isLocked"},  {"unlock", false, "_isLocked"}, {"lock", true, nullptr},
        {"progress", true, nullptr},       {"lock", true, "!_isLocked"},   {"unlock", false, nullptr},
        {"lock", true, nullptr},
    };
    Plain object;
    EXPECT_FALSE(object.IsLocked());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call);
        testing_support::ReportLog log;
        const std::string call = step.call;
        if (call == "lock") object.Lock(true);
        if (call == "unlock") object.Unlock(true);
        if (call == "progress") object.SetProgress(0.5f);
        EXPECT_EQ(object.IsLocked(), step.lockedAfter);
        EXPECT_EQ(log.Total(), step.report ? 1 : 0);
        if (step.report) {
            EXPECT_EQ(log.Count(step.report), 1);
        }
    }
}

}  // namespace
