#include <cstdlib>

#include <gtest/gtest.h>

// Controllers still running when a test program ends (a transition the game was closed in) are left to the
// end of the process on purpose, and look leaked then; until they are freed at the close, leaks are looked
// for in the game's own runs (the end-to-end children) only.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // Every test runs headless unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
