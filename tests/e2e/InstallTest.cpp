// The installed game as a desktop finds it: a menu entry and the game's icon in the sizes desktops use.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <string>

#include "GameDriver.h"
#include "GamePictures.h"

using namespace testing_support;

namespace {

// Runs the build's own install step into a temporary prefix, then checks the files that land
// there, from menu entry to icons. Shell hides a command's output and returns its exit code, or -1
// when it did not exit normally, so only a real exit with 0 counts as success.
int Shell(const std::string& command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, PutsTheMenuEntryAndTheIconsWhereDesktopsLook) {
    TempDir prefix;
    // The single quotes keep a path with spaces in one argument.
    ASSERT_EQ(Shell(std::string("'") + ORVANDEL_CMAKE_COMMAND + "' --install '" + ORVANDEL_BUILD_DIR + "' --prefix '" +
                  prefix.Path() + "'"),
              0);
    const std::string share = prefix / "share";
    const std::string entry = share + "/applications/orvandel-quest.desktop";
    ASSERT_TRUE(FileExists(entry));
    const std::string text = ReadFile(entry);
    // The newline on both sides demands the whole line: "Exec=orvandel-quest --foo" would not
    // match.
    EXPECT_NE(text.find("\nExec=orvandel-quest\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=orvandel-quest\n"), std::string::npos) << text;
    EXPECT_TRUE(FileExists(prefix / "bin/orvandel-quest")) << "the entry's command";

    GamePicture windowIcon;
    ASSERT_TRUE(windowIcon.Load(BuiltGameFolder() + "/textures/icon_128.png"));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        GamePicture icon;
        ASSERT_TRUE(icon.Load(share + "/icons/hicolor/" + side + "x" + side + "/apps/orvandel-quest.png")) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        // Painted, not empty: the corners are clear, the middle is not.
        EXPECT_EQ(icon.At(0, 0) & 0xFF, 0u) << size;
        // The low byte is the pixel's opacity; for size 16 this reads (8, 8), which must be fully
        // opaque.
        EXPECT_EQ(icon.At(size / 2, size / 2) & 0xFF, 0xFFu) << size;
    }
    EXPECT_EQ(windowIcon.width, 128) << "the window shows the same picture";

    // The validator is optional; as the last check, returning here skips nothing else.
    if (Shell("command -v desktop-file-validate") != 0) {
        std::printf("desktop-file-validate is not installed: the entry's form is not checked\n");
        return;
    }
    EXPECT_EQ(Shell("desktop-file-validate '" + entry + "'"), 0) << text;
}

}  // namespace
