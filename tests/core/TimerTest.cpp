/*
 * These tests check the steps a Timer measures and the assertions it writes to the log when its
 * calls come in the wrong order. The fixture gives each test a counter moved by hand and a log
 * file in a temporary folder, which is read back as text. A step runs from Start to Stop, less the
 * time between Pause and Resume. Timers also share a static count of living instances, so tests
 * keep them local.
 */
#include "core/Timer.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Log.h"

using namespace testing_support;

namespace {

// A counter the test moves by hand: 1000 ticks a second.
struct FakeCounter {
    int64_t now = 5000;
    Timer::Counter Make() {
        // The function reads now through this, so the FakeCounter must stay in place and outlive
        // the timer.
        return Timer::Counter{[this] { return now; }, 1000};
    }
};

struct TimerFixture : ::testing::Test {
    TempDir logDir;
    FakeCounter clock;
    void SetUp() override { Log::Init(logDir / "log.htm", true); }
    // TearDown runs before the members are destroyed, so the log is set up anew while the folder
    // still exists.
    void TearDown() override { Log::Init(""); }
    std::string LogText() { return ReadFile(logDir / "log.htm"); }
    size_t Count(const std::string& needle) {
        std::string text = LogText();
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(TimerFixture, StepIsTheTimeBetweenStartAndStop) {
    Timer timer(clock.Make());
    timer.Start();
    clock.now += 16;
    EXPECT_FLOAT_EQ(timer.Stop(), 0.016f);
    EXPECT_FALSE(timer.IsStarted());
    timer.Start();
    clock.now += 2500;
    EXPECT_FLOAT_EQ(timer.Stop(), 2.5f);
    EXPECT_EQ(LogText().find("Assertion failed"), std::string::npos) << LogText();
}

TEST_F(TimerFixture, PausedTimeIsLeftOut) {
    Timer timer(clock.Make());
    timer.Start();
    clock.now += 100;
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    clock.now += 2000;
    timer.Resume();
    clock.now += 50;
    // 100 + 50 ticks ran and the 2000 paused ones are left out: 150 / 1000 = 0.15.
    EXPECT_FLOAT_EQ(timer.Stop(), 0.15f);

    // Two pauses in one frame.
    timer.Start();
    timer.Pause();
    clock.now += 700;
    timer.Resume();
    clock.now += 10;
    timer.Pause();
    clock.now += 300;
    timer.Resume();
    EXPECT_FLOAT_EQ(timer.Stop(), 0.01f);
    EXPECT_EQ(LogText().find("Assertion failed"), std::string::npos) << LogText();
}

TEST_F(TimerFixture, AStepIsNeverZeroOrLess) {
    Timer timer(clock.Make());
    timer.Start();
    EXPECT_FLOAT_EQ(timer.Stop(), 0.001f) << "the counter did not advance";
    timer.Start();
    clock.now -= 40;
    EXPECT_FLOAT_EQ(timer.Stop(), 0.001f) << "the counter went back";
    EXPECT_EQ(LogText().find("Assertion failed"), std::string::npos) << LogText();
}

TEST_F(TimerFixture, MisuseIsReportedAndCarriedOut) {
    struct Case {
        // The asserted condition exactly as the log prints it.
        const char* expression;
        void (*misuse)(Timer& timer, FakeCounter& clock);
        float expectedStep;  // of a Stop that follows, < 0 for none
    };
    // A second Start begins the step again, so the first case loses 30 ticks and keeps 20. In the
    // last case it is the Stop in the loop below that reports, and the 60 paused ticks count: 40 +
    // 60 = 100.
    const Case cases[] = {
        {"!_isStarted", [](Timer& t, FakeCounter& c) { t.Start(); c.now += 30; t.Start(); c.now += 20; }, 0.02f},
        {"_isStarted", [](Timer& t, FakeCounter& c) { c.now += 10; t.Pause(); }, -1},
        // The second Resume takes out the time since the pause once more.
        {"_isPaused",
         [](Timer& t, FakeCounter& c) {
             // 160 ticks pass in all; the first Resume takes out 20 and the second 50, which
             // leaves 90.
             t.Start(); c.now += 10; t.Pause(); c.now += 20; t.Resume(); c.now += 30; t.Resume(); c.now += 100;
         },
         0.09f},
        {"!_isPaused", [](Timer& t, FakeCounter& c) { t.Start(); c.now += 40; t.Pause(); c.now += 60; }, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Log::Init(logDir / "log.htm", true);
        // Being local to the loop body, each timer is gone before the next is made, so the
        // instance count stays at one.
        Timer timer(clock.Make());
        c.misuse(timer, clock);
        if (c.expectedStep > 0) {
            EXPECT_FLOAT_EQ(timer.Stop(), c.expectedStep);
            EXPECT_FALSE(timer.IsStarted());
        }
        // The prefix up to the space keeps "_isPaused" from matching a report of "!_isPaused".
        EXPECT_NE(LogText().find(std::string("Assertion failed: ") + c.expression + "\n\nSource/core/Timer.cpp"),
                  std::string::npos)
            << LogText();
    }
}

TEST_F(TimerFixture, OnlyOneTimerMayExist) {
    {
        Timer first(clock.Make());
        EXPECT_EQ(Timer::GetCallCount(), 1);
        EXPECT_EQ(Count("GetCallCount() == 1"), 0u);
        Timer second(clock.Make());
        EXPECT_EQ(Timer::GetCallCount(), 2);
        EXPECT_EQ(Count("GetCallCount() == 1"), 1u);
    }
    EXPECT_EQ(Timer::GetCallCount(), 0);
    Timer later(clock.Make());
    // The log still holds the one report from the second timer; a new one would make it two.
    EXPECT_EQ(Count("GetCallCount() == 1"), 1u) << "a timer made after the others are gone is fine";
}

TEST_F(TimerFixture, RealCounterGivesPositiveSteps) {
    Timer timer;
    for (int i = 0; i < 3; ++i) {
        timer.Start();
        // Stop follows Start at once, so the counter may not have moved; the step must be positive
        // even then.
        float step = timer.Stop();
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, 60.0f);
    }
    EXPECT_EQ(LogText().find("Assertion failed"), std::string::npos) << LogText();
}
