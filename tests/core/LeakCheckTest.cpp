// The sanitizer build looks for leaks as a test program ends: a block of ours that nothing frees fails the run,
// while one that is freed does not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__)
void* volatile lastBlock = nullptr;

// Blocks whose last pointer is dropped: unreachable when the program ends.
__attribute__((noinline)) void DropBlocks(bool free) {
    for (int i = 0; i < 8; ++i) {
        lastBlock = std::malloc(100 + i);
        if (free) std::free(lastBlock);
        lastBlock = nullptr;
    }
}

// The exit status of a copy of this program that drops the blocks (freed or not) and ends as a test program does.
int ExitStatusAfterDropping(bool free) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        DropBlocks(free);
        std::exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

TEST(LeakCheck, ABlockOfOursThatNothingFreesFailsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(ExitStatusAfterDropping(true), 0) << "nothing left behind";
    EXPECT_NE(ExitStatusAfterDropping(false), 0) << "the dropped blocks are found";
#else
    GTEST_SKIP() << "leaks are looked for in the sanitizer build";
#endif
}

}  // namespace
