/*
 * Checks the life of a controller inside the manager: it is handed over, waits as pending, gets an
 * update of zero when flushed, and is then asked in each frame whether it has finished before it
 * is updated or deleted. Scripted controllers write their calls into a journal shared by the whole
 * test, so one list comparison covers both what was called and in what order. Tests whose
 * controllers are still running at the end drain the manager themselves.
 */
#include "ui/ControllerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/IController.h"

namespace {

// Writes every call into a shared journal so that the order across
// controllers can be checked.
struct Journal {
    std::vector<std::string> calls;
};

// A controller whose end is set by a count of real updates. The journal is held by reference, so
// it has to outlive the controller; the tests declare it before the manager for that reason.
class ScriptedController : public IController {
public:
    // A negative finishAfterUpdates never finishes, 0 is finished the first time it is asked, and
    // 1 is finished when asked after one real update.
    ScriptedController(Journal& journal, const std::string& name, int finishAfterUpdates)
        : IController(name), _journal(journal), _finishAfterUpdates(finishAfterUpdates) {}
    ~ScriptedController() override { _journal.calls.push_back(_name + ".delete"); }

    void Update(float dt) override {
        // to_string gives six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5". Steps
        // that differ only after the first decimal would look the same in the journal.
        _journal.calls.push_back(_name + ".Update(" + std::to_string(dt).substr(0, 3) + ")");
        // The zero update given by the flush does not count, otherwise a limit of 1 would be
        // reached before the first frame.
        if (dt > 0.0f) ++_realUpdates;
        if (onUpdate) onUpdate();
    }
    bool IsFinished() override {
        _journal.calls.push_back(_name + ".IsFinished");
        return _finishAfterUpdates >= 0 && _realUpdates >= _finishAfterUpdates;
    }

    // Optional hook, run after the call is journalled, so whatever it sets off appears later in
    // the journal.
    std::function<void()> onUpdate;

private:
    Journal& _journal;
    int _finishAfterUpdates;
    int _realUpdates = 0;
};

// The manager leaves running controllers alone at its end; a test ends them itself.
void Drain(Core::ControllerManager& manager) {
    // Flushing first moves pending controllers into the running list; the loop below would miss
    // them otherwise. The update then deletes all that are marked, and its step of zero moves no
    // time on.
    manager.FlushPending();
    for (IController* c : manager.Controllers()) c->_killed = true;
    manager.Update(0.0f);
}

}  // namespace

TEST(IControllerTest, DefaultNameAndFields) {
    struct Bare : IController {
        void Update(float) override {}
        bool IsFinished() override { return false; }
    } bare;
    EXPECT_EQ(bare.GetName(), "noname");
    EXPECT_EQ(bare._time, 0.0f);
    EXPECT_FALSE(bare._killed);
    EXPECT_FALSE(bare._paused);
}

TEST(ControllerManagerTest, AddedControllerWaitsForFlushThenGetsZeroUpdate) {
    Journal j;
    Core::ControllerManager manager;
    manager.addController(new ScriptedController(j, "a", -1));
    EXPECT_TRUE(manager.HasPending());
    manager.Update(0.5f);
    EXPECT_TRUE(j.calls.empty()) << "a pending controller does not run";
    manager.FlushPending();
    EXPECT_FALSE(manager.HasPending());
    manager.Update(0.5f);
    // The zero update comes from FlushPending, the other two calls from the second Update. The
    // first Update left no trace.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Update(0.0)", "a.IsFinished", "a.Update(0.5)"}));
    EXPECT_EQ(manager.Controllers().size(), 1u);
    Drain(manager);
}

TEST(ControllerManagerTest, FinishedAtOnceIsDeletedWithoutRealUpdate) {
    Journal j;
    Core::ControllerManager manager;
    // With a limit of 0 the first question is already answered with yes (0 >= 0), so Update
    // deletes the controller instead of passing 0.1 on.
    manager.addController(new ScriptedController(j, "a", 0));
    manager.FlushPending();
    manager.Update(0.1f);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Update(0.0)", "a.IsFinished", "a.delete"}));
    EXPECT_TRUE(manager.Controllers().empty());
}

TEST(ControllerManagerTest, FinishingInUpdateIsNoticedInTheNextFrame) {
    Journal j;
    Core::ControllerManager manager;
    manager.addController(new ScriptedController(j, "a", 1));
    manager.FlushPending();
    manager.Update(0.1f);
    EXPECT_EQ(manager.Controllers().size(), 1u);
    manager.Update(0.1f);
    // The first frame asks at 0 real updates, gets no, and updates. The second asks at 1 of 1,
    // gets yes, and deletes without another update.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Update(0.0)", "a.IsFinished", "a.Update(0.1)", "a.IsFinished",
                                                 "a.delete"}));
    EXPECT_TRUE(manager.Controllers().empty());
}

TEST(ControllerManagerTest, PausedIsAskedButNotUpdatedAndKilledIsDropped) {
    Journal j;
    Core::ControllerManager manager;
    auto* paused = new ScriptedController(j, "p", -1);
    auto* killed = new ScriptedController(j, "k", -1);
    manager.addController(paused);
    manager.addController(killed);
    manager.FlushPending();
    // Drops the zero updates of the flush, leaving just the calls of the frame under test.
    j.calls.clear();
    paused->_paused = true;
    killed->_killed = true;
    manager.Update(0.2f);
    // The killed controller is not even asked whether it has finished; its destructor is its only
    // entry. From here on its pointer is dangling, so only the paused one is looked at.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"p.IsFinished", "k.delete"}));
    ASSERT_EQ(manager.Controllers().size(), 1u);
    EXPECT_EQ(manager.Controllers().front(), paused);
    Drain(manager);
}

TEST(ControllerManagerTest, PausedControllerIsRemovedWhenItFinishes) {
    Journal j;
    Core::ControllerManager manager;
    auto* c = new ScriptedController(j, "p", 0);
    manager.addController(c);
    c->_paused = true;
    manager.FlushPending();
    manager.Update(0.2f);
    EXPECT_TRUE(manager.Controllers().empty());
    EXPECT_EQ(j.calls.back(), "p.delete");
}

TEST(ControllerManagerTest, ControllersRunInTheOrderTheyWereAdded) {
    Journal j;
    Core::ControllerManager manager;
    manager.addController(new ScriptedController(j, "a", -1));
    manager.addController(new ScriptedController(j, "b", -1));
    manager.FlushPending();
    manager.Update(0.5f);
    // Zero updates for both come first, from the flush. In the frame itself each controller is
    // asked and updated before the next one has its turn, rather than all being asked first.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"a.Update(0.0)", "b.Update(0.0)", "a.IsFinished", "a.Update(0.5)",
                                                 "b.IsFinished", "b.Update(0.5)"}));
    Drain(manager);
}

TEST(ControllerManagerTest, AddedDuringUpdateRunsAfterTheNextFlush) {
    Journal j;
    Core::ControllerManager manager;
    auto* parent = new ScriptedController(j, "parent", -1);
    // Limits the parent to one child until the flag is cleared; without it every update of the
    // parent would add another.
    bool spawned = false;
    parent->onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        manager.addController(new ScriptedController(j, "child", -1));
    };
    manager.addController(parent);
    manager.FlushPending();  // parent's zero update spawns the child into the list being flushed
    EXPECT_EQ(manager.Controllers().size(), 2u);
    EXPECT_EQ(j.calls, (std::vector<std::string>{"parent.Update(0.0)", "child.Update(0.0)"}));

    // Arms the parent for exactly one more child, this time from a normal frame instead of a
    // flush.
    spawned = false;
    j.calls.clear();
    manager.Update(0.5f);  // parent spawns a second child: it waits
    EXPECT_TRUE(manager.HasPending());
    EXPECT_EQ(manager.Controllers().size(), 2u);
    // The flag is set again, so no third child appears, and the second still waits: frames alone
    // never let a pending controller in.
    manager.Update(0.5f);
    EXPECT_EQ(manager.Controllers().size(), 2u);
    manager.FlushPending();
    EXPECT_EQ(manager.Controllers().size(), 3u);
    Drain(manager);
}

TEST(ControllerManagerTest, NullControllerIsReportedAndIgnored) {
    Core::ControllerManager manager;
    manager.addController(nullptr);
    EXPECT_FALSE(manager.HasPending());
    manager.FlushPending();
    manager.Update(0.1f);
    EXPECT_TRUE(manager.Controllers().empty());
}

TEST(ControllerManagerTest, SameControllerHandedOverTwiceIsOwnedOnce) {
    Journal journal;
    Core::ControllerManager manager;
    // Handed over twice while pending and once more while running, to cover both lists. The limit
    // of 1 makes the first frame update it and the second delete it.
    auto* c = new ScriptedController(journal, "c", 1);
    manager.addController(c);
    manager.addController(c);
    manager.FlushPending();
    manager.addController(c);
    EXPECT_EQ(manager.Controllers().size(), 1u);
    manager.FlushPending();
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_TRUE(manager.Controllers().empty());
    // The destructor writes one entry per run, so counting them shows that the manager deleted the
    // object a single time. Each comparison adds 0 or 1.
    int deletes = 0;
    for (const std::string& call : journal.calls) deletes += call == "c.delete";
    EXPECT_EQ(deletes, 1);
}
