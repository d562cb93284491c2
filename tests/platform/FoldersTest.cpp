/*
 * Checks where the platform layer finds the user's folders and the program's own, and that folders
 * it creates or tightens are open to their owner alone. The lookup tests set environment variables
 * through scoped helpers and compare the returned paths. The permission tests work in a temporary
 * folder with the umask cleared, so that a private mode can only come from the function under
 * test. Failures show as an empty path from the lookups and as false from the functions that
 * change folders.
 */
#include "platform/paths/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"

using namespace testing_support;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    // The lstat call reports a link itself, not its target. A path that cannot be examined gives
    // 0, which no test here expects, so it fails the comparison.
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Makes sure the modes seen are the ones asked for, not what the umask left.
struct OpenUmask {
    // Calling umask sets the new mask and returns the old one, so this initializer does both at
    // construction. The mask belongs to the whole process and must be put back for later tests.
    mode_t old = ::umask(0);
    ~OpenUmask() { ::umask(old); }
};

}  // namespace

TEST(Folders, XdgVariablesAndTheirDefaults) {
    struct Case {
        const char* what;
        // Both lookups have the same signature, so one loop runs the same rules on each.
        std::string (*get)();
        const char* variable;
        const char* homeRelative;
    };
    const Case cases[] = {
        {"data", platform::DataHome, "XDG_DATA_HOME", "/.local/share"},
        {"config", platform::ConfigHome, "XDG_CONFIG_HOME", "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            ScopedEnv home("HOME", "/home/someone");
            ScopedEnv xdg(c.variable, "/elsewhere/x");
            EXPECT_EQ(c.get(), "/elsewhere/x");
        }
        {
            // The slash at the end of HOME must not be doubled: the data folder is still
            // /home/someone/.local/share.
            ScopedEnv home("HOME", "/home/someone/");
            ScopedEnv xdg(c.variable, "", true);
            EXPECT_EQ(c.get(), std::string("/home/someone") + c.homeRelative);
        }
        {
            // A relative or empty value is invalid and falls back to the default.
            ScopedEnv home("HOME", "/home/someone");
            ScopedEnv xdg(c.variable, "relative/x");
            EXPECT_EQ(c.get(), std::string("/home/someone") + c.homeRelative);
            ScopedEnv empty(c.variable, "");
            EXPECT_EQ(c.get(), std::string("/home/someone") + c.homeRelative);
        }
    }
}

TEST(Folders, WithoutHomeVariableTheAccountsHomeIsUsed) {
    ScopedEnv home("HOME", "", true);
    std::string found = platform::HomeFolder();
    ASSERT_FALSE(found.empty());
    // The account's home differs from machine to machine, so only an absolute path can be asked
    // for.
    EXPECT_EQ(found[0], '/');
}

TEST(Folders, RuntimeFolderOnlyWhenPrivate) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0700);
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path());
        EXPECT_EQ(platform::RuntimeFolder(), dir.Path());
        ::chmod(dir.Path().c_str(), 0777);
        // The variable is unchanged and only the mode differs, so the permissions must be looked
        // at on each call and not remembered from the first.
        EXPECT_EQ(platform::RuntimeFolder(), "") << "a folder others can write is no runtime folder";
        ::chmod(dir.Path().c_str(), 0700);
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "missing");
        EXPECT_EQ(platform::RuntimeFolder(), "");
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "", true);
        EXPECT_EQ(platform::RuntimeFolder(), "");
    }
}

TEST(Folders, ProgramFolderHoldsTheRunningProgram) {
    std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder[0], '/');
    struct stat self, there;
    ASSERT_EQ(::stat("/proc/self/exe", &self), 0);
    // This needs the test program to be named test_platform in the folder found.
    ASSERT_EQ(::stat((folder + "/test_platform").c_str(), &there), 0);
    // Inode and device together identify a file, however its path is spelled. An inode number
    // alone is unique only within one file system.
    EXPECT_EQ(self.st_ino, there.st_ino);
    EXPECT_EQ(self.st_dev, there.st_dev);
}

TEST(Folders, NewFoldersArePrivateWhateverTheUmask) {
    OpenUmask open;
    TempDir dir;
    // Three levels are missing, one with a space in its name. Each level created on the way must
    // be private, not just the last.
    std::string deep = dir / "a/b c/d";
    ASSERT_TRUE(platform::CreatePrivateFolders(deep));
    EXPECT_EQ(ModeOf(dir / "a"), 0700u);
    EXPECT_EQ(ModeOf(dir / "a/b c"), 0700u);
    EXPECT_EQ(ModeOf(deep), 0700u);
    // Already there: nothing changes, still a success.
    ASSERT_TRUE(platform::CreatePrivateFolders(deep));
    EXPECT_EQ(ModeOf(deep), 0700u);
}

TEST(Folders, CreatingThroughAFileFails) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    // A regular file stands where a folder is needed, so nothing can be created below it.
    EXPECT_FALSE(platform::CreatePrivateFolders(dir / "file/sub"));
    EXPECT_FALSE(platform::CreatePrivateFolders(""));
}

TEST(Folders, MakeFolderPrivateTakesAwayOthersAccess) {
    OpenUmask open;
    TempDir dir;
    std::string folder = dir / "open";
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // Confirms the starting point: under an ordinary umask such as 022 the folder would begin at
    // 0755.
    ASSERT_EQ(ModeOf(folder), 0777u);
    EXPECT_TRUE(platform::MakeFolderPrivate(folder));
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(Folders, MakeFolderPrivateDoesNotFollowLinks) {
    OpenUmask open;
    TempDir dir;
    std::string target = dir / "target";
    // The target starts at 0755 so that a change made through the link would show as 0700.
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(target.c_str(), (dir / "link").c_str()), 0);
    EXPECT_FALSE(platform::MakeFolderPrivate(dir / "link"));
    EXPECT_EQ(ModeOf(target), 0755u);
    WriteFile(dir / "file", "x");
    // Only a real folder is accepted: a file and a missing path are refused like the link.
    EXPECT_FALSE(platform::MakeFolderPrivate(dir / "file"));
    EXPECT_FALSE(platform::MakeFolderPrivate(dir / "missing"));
}
