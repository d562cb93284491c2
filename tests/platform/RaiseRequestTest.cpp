/*
 * Follows a request from a second copy to the running one: the lock file's path gives a socket
 * address, the running copy listens there, the second copy sends, and TakeRequest reports it. The
 * address is a socket file beside the lock, or an abstract name starting with '@' when that path
 * would be too long. Both sides derive it from the lock path alone, so they must agree without
 * exchanging anything else.
 */
#include "platform/instance/RaiseRequest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance/InstanceLock.h"

#include "TestSupport.h"

using namespace testing_support;
using namespace platform;

namespace {

// Abstract names are shared by the whole machine: each test process takes its own.
std::string UniqueName(const std::string& name) { return name + "-" + std::to_string(::getpid()); }

TEST(RaiseRequest, TheListeningCopyHearsEachRequestOnce) {
    TempDir dir;
    std::string path = RaiseSocketPath(dir / "Orvandel.lock");
    EXPECT_EQ(path, dir / "Orvandel.raise");
    RaiseRequestListener listener;
    ASSERT_TRUE(listener.Listen(path));
    // With nothing waiting, TakeRequest returns false at once instead of blocking.
    EXPECT_FALSE(listener.TakeRequest());
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(SendRaiseRequest(path));
    // One call takes both requests sent above: the answer is whether anybody asked, not how many
    // times.
    EXPECT_TRUE(listener.TakeRequest());
    EXPECT_FALSE(listener.TakeRequest());
}

TEST(RaiseRequest, NobodyListeningMeansTheRequestFails) {
    TempDir dir;
    std::string path = dir / "Orvandel.raise";
    EXPECT_FALSE(SendRaiseRequest(path));
    {
        RaiseRequestListener listener;
        ASSERT_TRUE(listener.Listen(path));
    }
    // The copy that went took its socket with it.
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(SendRaiseRequest(path));
}

TEST(RaiseRequest, ASocketLeftByADeadCopyIsReplaced) {
    TempDir dir;
    std::string path = dir / "Orvandel.raise";
    // A plain file is enough to occupy the name. Binding a socket fails when its path exists, so
    // Listen has to remove what is there first.
    WriteFile(path, "left over");
    RaiseRequestListener listener;
    ASSERT_TRUE(listener.Listen(path));
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(listener.TakeRequest());
}

TEST(RaiseRequest, AnOverlongPathIsRefused) {
    TempDir dir;
    RaiseRequestListener listener;
    // A Linux socket address holds 108 bytes of path. The listener must refuse a longer one rather
    // than cut it short, and must still accept TakeRequest afterwards.
    EXPECT_FALSE(listener.Listen(dir.Path() + "/" + std::string(200, 'x')));
    EXPECT_FALSE(listener.IsListening());
    EXPECT_FALSE(listener.TakeRequest());
}

}  // namespace

namespace {

// The lock beside the saves when there is no runtime folder: a deep home folder makes its
// socket file's path longer than a socket address can hold.
TEST(RaiseRequest, ASecondCopyIsHeardWhateverTheLengthOfTheHomePath) {
    TempDir dir;
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", "", true);
    const std::string lockName = UniqueName("Orvandel-94D7159F-AC7A-4f66-8A1B-EFF7E0EAAA2F");
    const std::string shortHome = dir / "h";
    const std::string longHome = dir / ("home/" + std::string(60, 'u'));
    for (const std::string& home : {shortHome, longHome}) {
        SCOPED_TRACE(home);
        std::string folder = home + "/.local/share/Kestomi Entertainment/Orvandel Quest";
        InstanceLock first;
        ASSERT_FALSE(first.AnotherInstanceRunning(lockName, folder));
        ASSERT_TRUE(first.Held());
        std::string path = RaiseSocketPath(first.FilePath());
        // Staying below 108 leaves room for a closing zero byte.
        EXPECT_LT(path.size(), 108u);
        RaiseRequestListener listener;
        ASSERT_TRUE(listener.Listen(path));

        InstanceLock second;
        ASSERT_TRUE(second.AnotherInstanceRunning(lockName, folder));
        // A copy that was refused the lock still has to know the lock file's path, since that is
        // how it finds the listener.
        EXPECT_EQ(RaiseSocketPath(second.FilePath()), path);
        EXPECT_TRUE(SendRaiseRequest(RaiseSocketPath(second.FilePath())));
        EXPECT_TRUE(listener.TakeRequest());
    }
}

TEST(RaiseRequest, AnOverlongLockPathGivesAnAbstractNameOfTheUser) {
    const std::string name = UniqueName("Orvandel");
    std::string path = RaiseSocketPath("/" + std::string(120, 'd') + "/" + name + ".lock");
    // The folder is dropped and the user id added, as in "@Orvandel-4711.raise.1000" for process
    // 4711 of user 1000. The id keeps users apart in a namespace the whole machine shares.
    EXPECT_EQ(path, "@" + name + ".raise." + std::to_string(::geteuid()));
    {
        RaiseRequestListener listener;
        ASSERT_TRUE(listener.Listen(path));
        // One listener per name: the first copy's socket is not taken over.
        RaiseRequestListener another;
        EXPECT_FALSE(another.Listen(path));
        // The failed attempt must leave the first listener working.
        EXPECT_TRUE(SendRaiseRequest(path));
        EXPECT_TRUE(listener.TakeRequest());
    }
    // An abstract name goes when its socket closes, so there is no file to clean up.
    EXPECT_FALSE(SendRaiseRequest(path));
}

// Anyone on the machine can reach an abstract name; another user's request must not raise the game.
TEST(RaiseRequest, AnotherUsersRequestIsNotHeard) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can send as another user";
    std::string path = "@" + UniqueName("Orvandel-raise-test");
    RaiseRequestListener listener;
    ASSERT_TRUE(listener.Listen(path));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Done in the child, so the parent stays root. Exit code 2 means the switch failed, 1 that
        // the request could not be sent.
        if (::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
        ::_exit(SendRaiseRequest(path) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Abstract names have no file permissions, so sending succeeds and the listener has to do the
    // rejecting. Without this check, the silence expected below would prove nothing.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's request was sent";
    EXPECT_FALSE(listener.TakeRequest());
    // Ignoring a stranger must not stop the listener from hearing its own user.
    EXPECT_TRUE(SendRaiseRequest(path));
    EXPECT_TRUE(listener.TakeRequest());
}

}  // namespace
