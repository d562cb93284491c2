/*
 * Checks when and in which order an EventScheduler runs its callbacks. The tests add callbacks
 * with a delay in milliseconds, move time on with Update in seconds, and read from a Journal what
 * ran. Named writes its own name there, and Chain also adds a further event while Update is still
 * running. Time passes only through Update, so no test has to wait for a real clock.
 */
#include "core/EventScheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the callbacks saw, in order.
struct Journal {
    std::vector<std::string> runs;
};

// One callback with its own name; the scheduler hands back its data pointer.
struct Named {
    // Not owned: the scheduler hands back a raw pointer, so the journal and this object have to be
    // alive whenever Update may run the callback.
    Journal* journal;
    std::string name;
    // Static, so that it fits a plain function pointer; the cast is right only when the data given
    // to AddCallback is a Named.
    static void Run(void* data) {
        auto* self = static_cast<Named*>(data);
        self->journal->runs.push_back(self->name);
    }
};

}  // namespace

TEST(EventScheduler, IdsCountUpFromOne) {
    EventScheduler scheduler;
    Journal journal;
    Named a{&journal, "a"};
    EXPECT_EQ(scheduler.AddCallback(Named::Run, &a, 10), 1);
    EXPECT_EQ(scheduler.AddCallback(Named::Run, &a, 0), 2);
    scheduler.Update(1.0f);
    EXPECT_EQ(scheduler.AddCallback(Named::Run, &a, 0), 3) << "ids of finished events are not reused";
}

TEST(EventScheduler, ZeroDelayRunsAtTheNextUpdateWhateverTheStep) {
    for (float dt : {0.0f, 0.016f, 5.0f}) {
        SCOPED_TRACE(dt);
        EventScheduler scheduler;
        Journal journal;
        Named a{&journal, "a"};
        scheduler.AddCallback(Named::Run, &a, 0);
        EXPECT_TRUE(journal.runs.empty()) << "nothing runs when it is added";
        scheduler.Update(dt);
        EXPECT_EQ(journal.runs, (std::vector<std::string>{"a"}));
        scheduler.Update(dt);
        EXPECT_EQ(journal.runs.size(), 1u) << "runs once";
    }
}

TEST(EventScheduler, DueTimesWithFixedSteps) {
    struct Case {
        int delayMs;
        float dt;
        int runsInUpdate;  // the first Update (1-based) in which it runs
    };
    // 500 ms at 0.3 s leaves 0.2 s after the first Update and is used up in the second.
    const Case cases[] = {
        {100, 0.03f, 4},   // 0.1 - 3 x 0.03 = 0.01 left, then due
        {500, 0.3f, 2},
        {1000, 0.25f, 4},  // exactly used up counts as due
        {1000, 0.5f, 2},
        {16, 0.017f, 1},
        {2000, 0.125f, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delayMs) + " ms at " + std::to_string(c.dt));
        EventScheduler scheduler;
        Journal journal;
        Named a{&journal, "a"};
        scheduler.AddCallback(Named::Run, &a, c.delayMs);
        int ranIn = 0;
        // An event that never runs leaves ranIn at 0 after 100 steps and fails the check below
        // instead of looping for ever.
        for (int update = 1; update <= 100 && ranIn == 0; ++update) {
            scheduler.Update(c.dt);
            if (!journal.runs.empty()) ranIn = update;
        }
        EXPECT_EQ(ranIn, c.runsInUpdate);
    }
}

TEST(EventScheduler, DueEventsRunInTheOrderTheyWereAdded) {
    EventScheduler scheduler;
    Journal journal;
    Named late{&journal, "late"}, early{&journal, "early"}, zero{&journal, "zero"}, waits{&journal, "waits"};
    scheduler.AddCallback(Named::Run, &late, 300);
    scheduler.AddCallback(Named::Run, &early, 100);
    scheduler.AddCallback(Named::Run, &waits, 900);
    scheduler.AddCallback(Named::Run, &zero, 0);
    // Half a second covers 300, 100 and 0 ms and leaves 0.4 s of the 900; the later steps bring
    // that to 0.1 s and then below zero.
    scheduler.Update(0.5f);
    EXPECT_EQ(journal.runs, (std::vector<std::string>{"late", "early", "zero"})) << "by id, not by delay";
    scheduler.Update(0.3f);
    EXPECT_EQ(journal.runs.size(), 3u);
    scheduler.Update(0.2f);
    EXPECT_EQ(journal.runs.back(), "waits");
}

TEST(EventScheduler, NoTimeMeansNoProgress) {
    EventScheduler scheduler;
    Journal journal;
    Named a{&journal, "a"};
    scheduler.AddCallback(Named::Run, &a, 200);
    for (int i = 0; i < 50; ++i) scheduler.Update(0.0f);
    EXPECT_TRUE(journal.runs.empty());
    scheduler.Update(0.25f);
    EXPECT_EQ(journal.runs.size(), 1u);
}

namespace {

// A callback that schedules another event from inside the running Update.
struct Chain {
    EventScheduler* scheduler;
    // Held by value but handed over by address, so the Chain must stay alive until the added event
    // has run.
    Named next;
    int delayMs;
    Journal* journal;
    static void Run(void* data) {
        auto* self = static_cast<Chain*>(data);
        self->journal->runs.push_back("chain");
        self->scheduler->AddCallback(Named::Run, &self->next, self->delayMs);
    }
};

}  // namespace

TEST(EventScheduler, EventAddedByACallbackJoinsTheSamePass) {
    struct Case {
        int delayMs;
        bool sameUpdate;
    };
    const Case cases[] = {{0, true}, {100, true}, {250, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delayMs);
        EventScheduler scheduler;
        Journal journal;
        Named after{&journal, "after"};
        Chain chain{&scheduler, Named{&journal, "added"}, c.delayMs, &journal};
        scheduler.AddCallback(Chain::Run, &chain, 0);
        scheduler.AddCallback(Named::Run, &after, 0);
        scheduler.Update(0.2f);
        // The added event has the highest id, so it comes last. The running step counts against it
        // in full: 100 ms is used up by 0.2 s, while 250 ms has 0.05 s left and waits.
        std::vector<std::string> expected{"chain", "after"};
        if (c.sameUpdate) expected.push_back("added");
        EXPECT_EQ(journal.runs, expected);
        if (!c.sameUpdate) {
            scheduler.Update(0.04f);  // 0.25 - 0.2 - 0.04 = 0.01 left
            EXPECT_EQ(journal.runs.size(), 2u);
            scheduler.Update(0.02f);
            EXPECT_EQ(journal.runs.back(), "added");
        }
    }
}

TEST(EventScheduler, PendingEventsAreDroppedWithTheScheduler) {
    Journal journal;
    Named a{&journal, "a"};
    {
        // The inner block destroys the scheduler while its event still waits; a destructor that
        // ran leftovers would fill the journal.
        EventScheduler scheduler;
        scheduler.AddCallback(Named::Run, &a, 10);
    }
    EXPECT_TRUE(journal.runs.empty());
}
