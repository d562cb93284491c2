// The program's list of the hooks it must install names each one that is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/LoadingProgress.h"
#include "core/LuaState.h"
#include "menus/WebLink.h"
#include "state/GameInfo.h"
#include "ui/EditBox.h"
#include "ui/UiHooks.h"

namespace {

// The name under which a hook is reported, with the call that takes it away.
struct UnplugCase {
    const char* seam;
    std::function<void()> unplug;
};

// Hooks that this test program does not install may be listed as missing from the start. That list
// is the baseline: taking one hook away must add its name and nothing else.
TEST(ProgramSeams, EachHookTakenAwayIsNamedUntilInstalledAgain) {
    InstallProgramSeams();
    const std::vector<std::string> before = MissingProgramSeams();
    for (const char* installedHere : {"pause question of the screen", "shift key of the edit boxes",
                                      "Lua API of the game", "frame start of the controllers",
                                      "loading screen of the loaders", "web link opener of the menus"}) {
        // The names used below must not be in the baseline, or their removal would not show.
        EXPECT_EQ(std::count(before.begin(), before.end(), installedHere), 0) << installedHere;
    }
    const UnplugCase cases[] = {
        {"pause question of the screen", [] { Ui::SetPausedQuery(nullptr); }},
        {"shift key of the edit boxes", [] { GUI::EditBox::SetShiftQuery(nullptr); }},
        {"Lua API of the game", [] { SetLuaApiRegistration(nullptr); }},
        {"loading screen of the loaders", [] { SetLoadingProgressView(nullptr); }},
        {"web link opener of the menus", [] { Menus::SetWebLinkOpener(nullptr); }},
    };
    for (const UnplugCase& c : cases) {
        c.unplug();
        std::vector<std::string> expected = before;
        expected.push_back(c.seam);
        std::vector<std::string> missing = MissingProgramSeams();
        // Both lists are sorted because the place of the new name in the report does not matter.
        std::sort(expected.begin(), expected.end());
        std::sort(missing.begin(), missing.end());
        EXPECT_EQ(missing, expected) << c.seam;
        // Each hook is put back before the next is taken, so the cases stay independent. Here the
        // list is compared unsorted: its order must be the same as before.
        InstallProgramSeams();
        EXPECT_EQ(MissingProgramSeams(), before) << c.seam << " installed again";
    }
}

}  // namespace
