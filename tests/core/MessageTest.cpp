/*
 * Exercises a set of named values of seven kinds, a message that carries such a set beside its
 * publisher, data and integer, and a first-in, first-out queue of messages. The per-kind tests run
 * from one table of lambdas, so each kind goes through the same write, read-back, wrong-kind and
 * missing-name steps. Queue tests get their own queue from a fixture, while the last test uses the
 * global one and must leave it empty. Tests that provoke a report create a ReportLog first and
 * then count the reports by their text.
 */
#include "core/MessageManager.h"

#include <gtest/gtest.h>

#include <boost/variant/get.hpp>

#include <functional>
#include <string>
#include <vector>

#include "ReportLog.h"

namespace {

// An invented address, good for comparing pointers and nothing else; it must never be
// dereferenced.
Widget* const kWidget = reinterpret_cast<Widget*>(0x1000);

// One setter and one getter check per kind, in the kinds' order.
struct Kind {
    // Doubles as the variable's name in the read-back test, so two kinds with the same name would
    // overwrite each other there.
    const char* name;
    std::function<void(VariableSet&, const std::string&)> set;
    // Expects the exact value that set wrote. Asked of a value of another kind, the getter throws
    // before the comparison is made.
    std::function<void(const VariableSet&, const std::string&)> getAndCheck;
    std::function<void(const VariableSet&, const std::string&)> getMissing;
};

// Builds a new table on each call. For bool, int, float, string and Widget the written value
// differs from the empty one, so a getter that gave just the default would fail the read-back.
std::vector<Kind> Kinds() {
    return {
        {"bool", [](VariableSet& s, const std::string& n) { s.setBool(n, true); },
         [](const VariableSet& s, const std::string& n) { EXPECT_TRUE(s.getBool(n)); },
         [](const VariableSet& s, const std::string& n) { EXPECT_FALSE(s.getBool(n)); }},
        {"int", [](VariableSet& s, const std::string& n) { s.setInt(n, -42); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getInt(n), -42); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getInt(n), 0); }},
        {"float", [](VariableSet& s, const std::string& n) { s.setFloat(n, 2.5f); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getFloat(n), 2.5f); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getFloat(n), 0.0f); }},
        {"string", [](VariableSet& s, const std::string& n) { s.setString(n, "Вода"); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getString(n), "Вода"); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getString(n), ""); }},
        {"Color", [](VariableSet& s, const std::string& n) { s.setColor(n, Color(1, 2, 3, 4)); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getColor(n), Color(1, 2, 3, 4)); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getColor(n), Color()); }},
        {"Point", [](VariableSet& s, const std::string& n) { s.setPoint(n, Point(400, -300)); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getPoint(n), Point(400, -300)); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getPoint(n), Point()); }},
        {"Widget", [](VariableSet& s, const std::string& n) { s.setWidget(n, kWidget); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getWidget(n), kWidget); },
         [](const VariableSet& s, const std::string& n) { EXPECT_EQ(s.getWidget(n), nullptr); }},
    };
}

TEST(VariableSet, EveryKindReadsBackWhatWasSet) {
    VariableSet set;
    // All seven values are written before the first is read, which also shows that they live side
    // by side in one set.
    for (const Kind& k : Kinds()) k.set(set, k.name);
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(set.findName(k.name));
        k.getAndCheck(set, k.name);
    }
}

TEST(VariableSet, GetterOfAnotherKindThrowsBadGetWithItsText) {
    // One table serves both loops because the skip below compares addresses; a second call to
    // Kinds() would give elements that never match.
    std::vector<Kind> kinds = Kinds();
    for (const Kind& stored : kinds) {
        VariableSet set;
        stored.set(set, "v");
        for (const Kind& asked : kinds) {
            // Leaves 7 x 6 = 42 mismatched pairs, int read as float and as bool among them, so not
            // even numeric conversions are accepted.
            if (&asked == &stored) continue;
            SCOPED_TRACE(std::string(stored.name) + " read as " + asked.name);
            try {
                asked.getAndCheck(set, "v");
                // Without this line, a getter that converted the value to just what getAndCheck
                // expects would pass unnoticed.
                ADD_FAILURE() << "no exception";
            } catch (const boost::bad_get& e) {
                EXPECT_STREQ(e.what(), "boost::bad_get: failed value get using boost::get");
            }
        }
    }
}

TEST(VariableSet, GetterOfMissingNameReportsAndGivesEmptyValue) {
    testing_support::ReportLog log;
    VariableSet set;
    // Differs from the name asked for below only in its capital S, so the lookups also prove that
    // case matters.
    set.setInt("Speed", 3);
    int asked = 0;
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_NO_THROW(k.getMissing(set, "speed"));
        // Each getter must add exactly one report: the count is 1 after bool, 2 after int and 7
        // after Widget.
        EXPECT_EQ(log.Count("findName(varName)"), ++asked);
    }
    EXPECT_EQ(log.Total(), asked);
    EXPECT_NE(log.Text().find("Source/core/VariableSet.cpp"), std::string::npos);
}

TEST(VariableSet, SetterReplacesValueOfAnyKind) {
    VariableSet set;
    set.setInt("a", 1);
    // The second setter changes the stored kind as well as the value, so asking for the int now
    // throws instead of giving 1.
    set.setString("a", "x");
    EXPECT_EQ(set.getString("a"), "x");
    EXPECT_THROW(set.getInt("a"), boost::bad_get);
    set.setFloat("speed", 2.5f);
    EXPECT_EQ(set.getFloat("speed"), 2.5f);
    EXPECT_THROW(set.getInt("speed"), boost::bad_get);
    set.setFloat("speed", 4.0f);
    EXPECT_EQ(set.getFloat("speed"), 4.0f);
}

TEST(VariableSet, EmptySetHoldsNoName) {
    VariableSet set;
    for (const char* name : {"", "a", "Speed", "EndHandler"}) EXPECT_FALSE(set.findName(name)) << name;
}

TEST(Message, ConstructorsFillWhatIsGivenAndLeaveTheRestEmpty) {
    struct Case {
        Message m;
        const char* publisher;
        const char* data;
        int integerParam;
    };
    // A lone second argument is sorted by its type: "press" must land in the data and leave the
    // integer 0, while 75 must land in the integer and leave the data empty.
    const Case cases[] = {
        {Message(), "", "", 0},
        {Message("Play"), "Play", "", 0},
        {Message("Play", "press"), "Play", "press", 0},
        {Message("Slider", 75), "Slider", "", 75},
        {Message("Slider", "up", -3), "Slider", "up", -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.getPublisher(), c.publisher);
        EXPECT_EQ(c.m.getData(), c.data);
        EXPECT_EQ(c.m.getIntegerParam(), c.integerParam);
        EXPECT_FALSE(c.m.getVariables().findName(""));
    }
}

// With one argument, is() looks at the publisher alone, so a message with data still matches
// "Button". Case and a trailing space count, and the data is not accepted in the publisher's
// place.
TEST(Message, IsComparesPublisherAndDataExactly) {
    Message m("Button", "Click");
    EXPECT_TRUE(m.is("Button"));
    EXPECT_TRUE(m.is("Button", "Click"));
    EXPECT_FALSE(m.is("Button", "Press"));
    EXPECT_FALSE(m.is("button"));
    EXPECT_FALSE(m.is("Button "));
    EXPECT_FALSE(m.is("Click"));
    EXPECT_FALSE(m.is("Button", "click"));
}

TEST(Message, VariablesAreOwnAndCopiedDeeply) {
    Message m("Fader");
    m.variables.setFloat("time", 1.5f);
    // Equal addresses show that the getter hands out the member itself, so writes through
    // variables are visible through it.
    EXPECT_EQ(&m.getVariables(), &m.variables);
    // Taken before the two writes that follow: the copy must keep 1.5 and lack EndHandler, which
    // would fail if both messages shared one set.
    Message copy = m;
    m.variables.setFloat("time", 9.0f);
    m.variables.setString("EndHandler", "OnEnd");
    EXPECT_EQ(copy.getVariables().getFloat("time"), 1.5f);
    EXPECT_FALSE(copy.getVariables().findName("EndHandler"));
}

// GoogleTest constructs the fixture anew for each TEST_F, so no message carries over from one test
// to the next.
struct QueueFixture : ::testing::Test {
    Core::MessageManagerImpl queue;
};

TEST_F(QueueFixture, FirstInFirstOut) {
    EXPECT_TRUE(queue.IsEmpty());
    queue.putMessage(Message("A"));
    queue.putMessage(Message("B", "x", 2));
    EXPECT_FALSE(queue.IsEmpty());
    EXPECT_TRUE(queue.PopMessage().is("A"));
    Message b = queue.PopMessage();
    EXPECT_TRUE(b.is("B", "x"));
    EXPECT_EQ(b.getIntegerParam(), 2);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(QueueFixture, MessagesPutWhileDrainingComeAfterThoseWaiting) {
    queue.putMessage(Message("A"));
    queue.putMessage(Message("B"));
    std::vector<std::string> seen;
    while (!queue.IsEmpty()) {
        // The message is already out of the queue and held locally, so adding C and D while
        // handling A does not disturb it. B was waiting before them and must come out first.
        Message m = queue.PopMessage();
        seen.push_back(m.getPublisher());
        if (m.is("A")) {
            queue.putMessage(Message("C"));
            queue.putMessage(Message("D"));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(QueueFixture, ClearDiscardsEverything) {
    queue.putMessage(Message("A"));
    queue.putMessage(Message("B"));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    // The queue must stay usable after Clear, with neither A nor B coming out ahead of C.
    queue.putMessage(Message("C"));
    EXPECT_TRUE(queue.PopMessage().is("C"));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(QueueFixture, QueuedCopyIsIndependentOfTheSender) {
    Message m("Button", "press");
    m.variables.setInt("n", 1);
    queue.putMessage(m);
    // Writes to the sender's object after the put must not reach the queued message, which keeps n
    // = 1 and "press".
    m.variables.setInt("n", 2);
    m.data = "down";
    Message out = queue.PopMessage();
    EXPECT_EQ(out.getVariables().getInt("n"), 1);
    EXPECT_EQ(out.getData(), "press");
}

TEST_F(QueueFixture, PopOnEmptyIsReportedAndGivesAnEmptyMessage) {
    testing_support::ReportLog log;
    Message m = queue.PopMessage();
    EXPECT_EQ(log.Count("!_messages.empty()"), 1);
    EXPECT_EQ(m.getPublisher(), "");
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(GlobalQueue, IsOneSharedInstance) {
    // This queue outlives a single test, so leftovers are dropped first; otherwise the pop below
    // could return one of them instead of "Global".
    Core::messageManager.Clear();
    Core::messageManager.putMessage(Message("Global"));
    Core::MessageManagerImpl& again = Core::messageManager;
    EXPECT_FALSE(again.IsEmpty());
    EXPECT_TRUE(again.PopMessage().is("Global"));
    EXPECT_TRUE(Core::messageManager.IsEmpty());
}

}  // namespace
