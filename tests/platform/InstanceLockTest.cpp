/*
 * Checks a lock that lets one copy of a program run at a time, across real process boundaries. A
 * forked child takes the lock with its own InstanceLock, sends one byte back over a pipe and holds
 * on until the parent closes a second pipe. The fixture points the runtime folder at a fresh
 * directory, so a lock file from one test is not met by the next. Start has to come before Finish,
 * and Finish is what makes the child give up its lock.
 */
#include "platform/instance/InstanceLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ReportCapture.h"

using namespace testing_support;
using platform::InstanceLock;

namespace {

const char kName[] = "Orvandel-94D7159F-AC7A-4f66-8A1B-EFF7E0EAAA2F";

struct InstanceFixture : ::testing::Test {
    TempDir runtime;
    TempDir data;
    // Must stay below runtime: members are built in the order they are declared, and this one
    // reads runtime.Path().
    ScopedEnv env{"XDG_RUNTIME_DIR", runtime.Path()};
    void SetUp() override { ::chmod(runtime.Path().c_str(), 0700); }
};

// Another copy of the program: takes the lock, says whether it saw a running
// copy, and keeps its lock until told to go.
struct OtherCopy {
    pid_t pid = -1;
    int told = -1;   // closed to let the other copy end
    char saw = '?';  // 'r' when it found a running copy, 'f' when it is the first

    // Returns only once the child has answered, so a caller can rely on the lock being taken or
    // refused. A failed ASSERT leaves this function but not the test; saw then stays '?' and
    // matches neither expected answer.
    void Start(const std::string& fallback) {
        int report[2], go[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(report[0]);
            ::close(go[1]);
            char answer;
            {
                // The braces destroy the lock before _exit, which runs no destructors.
                InstanceLock lock;
                answer = lock.AnotherInstanceRunning(kName, fallback) ? 'r' : 'f';
                if (::write(report[1], &answer, 1) != 1) ::_exit(3);
                char c;
                // Nothing is ever written to this pipe: read blocks until the last write end
                // closes, then returns 0. That is why the child closed its own copy of go[1]
                // first; with it open, the wait would never end.
                while (::read(go[0], &c, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(go[0]);
        told = go[1];
        ASSERT_EQ(::read(report[0], &saw, 1), 1);
        ::close(report[0]);
    }

    void Finish() {
        // Close before waiting: the child ends only on this end of file, so the other order would
        // deadlock.
        if (told >= 0) ::close(told);
        told = -1;
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        pid = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Reaps the child when a test leaves early or never calls Finish. Finish resets pid, so it
    // does not run twice.
    ~OtherCopy() {
        if (pid > 0) Finish();
    }
};

}  // namespace

TEST_F(InstanceFixture, SecondCopySeesTheFirstUntilItEnds) {
    OtherCopy first;
    first.Start(data.Path());
    EXPECT_EQ(first.saw, 'f');

    InstanceLock second;
    EXPECT_TRUE(second.AnotherInstanceRunning(kName, data.Path()));
    // The refused object stays alive while third takes the lock below, so a refusal must not leave
    // any hold on the file.
    EXPECT_FALSE(second.Held());

    first.Finish();
    InstanceLock third;
    EXPECT_FALSE(third.AnotherInstanceRunning(kName, data.Path()));
    EXPECT_TRUE(third.Held());
    EXPECT_EQ(third.FilePath(), runtime.Path() + "/" + kName + ".lock");
}

TEST_F(InstanceFixture, FirstCopyIsSeenByALaterProcess) {
    InstanceLock mine;
    ASSERT_FALSE(mine.AnotherInstanceRunning(kName, data.Path()));
    OtherCopy later;
    later.Start(data.Path());
    EXPECT_EQ(later.saw, 'r');
    later.Finish();
}

TEST_F(InstanceFixture, LockIsNotHandedToStartedPrograms) {
    auto lock = std::make_unique<InstanceLock>();
    ASSERT_FALSE(lock->AnotherInstanceRunning(kName, data.Path()));

    // A program started by the game (a browser, say) outlives the game's lock.
    int input[2], started[2];
    ASSERT_EQ(::pipe(input), 0);
    // With O_CLOEXEC a successful exec closes the child's write end, so reading end of file here
    // means the fork stage is over. Until then the child still has copies of all the parent's
    // descriptors.
    ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(input[0], 0);
        ::close(input[1]);
        ::execl("/bin/cat", "cat", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(started[1]);
    char c;
    ASSERT_EQ(::read(started[0], &c, 1), 0) << "the program has replaced the forked copy";
    ::close(started[0]);
    lock.reset();

    // cat is still running, blocked on its input, so a lock descriptor that had survived exec
    // could still hold the lock here.
    InstanceLock next;
    EXPECT_FALSE(next.AnotherInstanceRunning(kName, data.Path()));
    ::close(input[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed exec also ends the read above with 0, but exits with 127 and is caught here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(InstanceFixture, WithoutRuntimeFolderTheFallbackFolderIsUsed) {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "", true);
    // With no mask, the modes checked below come from what the lock asks for, not from the user's
    // settings.
    mode_t old = ::umask(0);
    std::string fallback = data / "Kestomi Entertainment/Orvandel Quest";
    InstanceLock lock;
    EXPECT_FALSE(lock.AnotherInstanceRunning(kName, fallback));
    ::umask(old);
    EXPECT_EQ(lock.FilePath(), fallback + "/" + kName + ".lock");
    struct stat st;
    ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(lock.FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    OtherCopy other;
    other.Start(fallback);
    EXPECT_EQ(other.saw, 'r');
}

TEST_F(InstanceFixture, NoLockPossibleLetsTheGameRunAndIsLogged) {
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "", true);
    ReportCapture reports;
    // A plain file where a folder is needed makes creation fail even for root, which permission
    // bits would not.
    WriteFile(data / "file", "x");
    InstanceLock lock;
    // False means only that no other copy was seen; Held tells whether the lock was really taken.
    EXPECT_FALSE(lock.AnotherInstanceRunning(kName, data / "file/sub"));
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(ReportCapture::Text().find("Can't open the lock file"), std::string::npos);
}
