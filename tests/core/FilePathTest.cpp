/*
 * Checks the folder and path helpers of FilePath against real folders on disk. The user data tests
 * share a fixture that points XDG_DATA_HOME into a temporary folder, call InitUserDataPath and
 * then look at the path, the folder modes and the files left behind. The other tests cover
 * splitting of path strings and the current folder. Environment, umask and working folder belong
 * to the whole process, so tests that change them also put them back.
 */
#include "core/FilePath.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "core/Log.h"

using namespace testing_support;

namespace {

// Gives 0 for a path that is missing or no folder, so a match with 0700 also proves that the
// folder exists. The mask keeps the setuid, setgid and sticky bits, which must be clear too.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    return st.st_mode & 07777;
}

struct UserDataFixture : ::testing::Test {
    TempDir home;
    // Members are built in the order written: data needs home, and both xdg and expected need
    // data.
    std::string data = home / "share";
    ScopedEnv xdg{"XDG_DATA_HOME", data};
    std::string expected = data + "/Kestomi Entertainment/Orvandel Quest";
    // With a umask of 0 the folders show just the mode the code asks for; 077 would turn even 0777
    // into 0700 and hide a mistake.
    mode_t oldUmask = ::umask(0);
    void TearDown() override { ::umask(oldUmask); }
};

}  // namespace

TEST_F(UserDataFixture, FoldersAreMadePrivateBelowTheDataFolder) {
    ASSERT_TRUE(FilePath::InitUserDataPath());
    EXPECT_EQ(FilePath::GetUserDataPath(), expected);
    for (const std::string& folder : {data, data + "/Kestomi Entertainment", expected, expected + "/Log"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ModeOf(folder), 0700u);
    }
}

TEST_F(UserDataFixture, TrailingSlashGivesOneSeparator) {
    ScopedEnv slashed("XDG_DATA_HOME", data + "/");
    ASSERT_TRUE(FilePath::InitUserDataPath());
    EXPECT_EQ(FilePath::GetUserDataPath(), expected);
}

TEST_F(UserDataFixture, DefaultsToTheHomeDataFolder) {
    ScopedEnv noXdg("XDG_DATA_HOME", "", true);
    // Keeps the folders made here inside the temporary folder instead of the real home.
    ScopedEnv otherHome("HOME", home.Path());
    ASSERT_TRUE(FilePath::InitUserDataPath());
    EXPECT_EQ(FilePath::GetUserDataPath(), home.Path() + "/.local/share/Kestomi Entertainment/Orvandel Quest");
    EXPECT_EQ(ModeOf(FilePath::GetUserDataPath() + "/Log"), 0700u);
}

TEST_F(UserDataFixture, SecondStartKeepsFilesAndClosesOpenedFolders) {
    ASSERT_TRUE(FilePath::InitUserDataPath());
    WriteFile(expected + "/GameInfo.xml", "<x/>");
    WriteFile(expected + "/Log/log.htm", "log");
    // Opened up on purpose: the second start must bring 0777 and 0755 back to 0700 on folders that
    // already exist, which mkdir alone would leave as they are.
    ASSERT_EQ(::chmod(expected.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((expected + "/Log").c_str(), 0755), 0);

    ASSERT_TRUE(FilePath::InitUserDataPath());
    EXPECT_EQ(ReadFile(expected + "/GameInfo.xml"), "<x/>");
    EXPECT_EQ(ReadFile(expected + "/Log/log.htm"), "log");
    EXPECT_EQ(ModeOf(expected), 0700u);
    EXPECT_EQ(ModeOf(expected + "/Log"), 0700u);
}

TEST_F(UserDataFixture, FolderThatCannotBeMadeIsNoFailure) {
    WriteFile(home / "file", "x");
    // A regular file stands where a folder is needed, so nothing can be made below it; the path is
    // set all the same.
    ScopedEnv blocked("XDG_DATA_HOME", home / "file");
    EXPECT_TRUE(FilePath::InitUserDataPath());
    EXPECT_EQ(FilePath::GetUserDataPath(), home / "file/Kestomi Entertainment/Orvandel Quest");
}

TEST(FilePath, CreateDirectoriesMakesEveryLevel) {
    TempDir dir;
    mode_t old = ::umask(0);
    FilePath::CreateDirectories(dir / "a/b/c");
    ::umask(old);
    EXPECT_EQ(ModeOf(dir / "a"), 0700u);
    EXPECT_EQ(ModeOf(dir / "a/b/c"), 0700u);
    WriteFile(dir / "f", "x");
    FilePath::CreateDirectories(dir / "f/g");  // ignored
    EXPECT_EQ(ModeOf(dir / "f/g"), 0u);
}

TEST(FilePath, GetFileName) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Separators at the end are skipped, then the name reaches back to the separator before it.
    // Both kinds of slash count, even mixed in one path.
    const Case cases[] = {
        {"C:\\Game\\Levels\\", "Levels"},
        {"/home/u/Orvandel Quest/GameInfo.xml", "GameInfo.xml"},
        {"data/levels//", "levels"},
        {"a/b\\c", "c"},
        {"GameInfo.xml", "GameInfo.xml"},
        {"/x", "x"},
        {"x/", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePath::GetFileName(c.path), c.name) << c.path;
}

TEST(FilePath, GetFileNameOfNothingIsReported) {
    TempDir logDir;
    for (const char* path : {"", "/", "\\\\//"}) {
        SCOPED_TRACE(path);
        Log::Init(logDir / "log.htm", true);
        EXPECT_EQ(FilePath::GetFileName(path), "");
        EXPECT_NE(ReadFile(logDir / "log.htm").find("Assertion failed: endPos != std::string::npos"),
                  std::string::npos);
    }
    Log::Init("");
}

TEST(FilePath, RemoveTrailingSlashTakesOneAtMost) {
    struct Case {
        const char* path;
        const char* result;
    };
    const Case cases[] = {{"C:\\Data\\", "C:\\Data"}, {"/data/", "/data"}, {"/data//", "/data/"},
                          {"/data", "/data"},         {"", ""},             {"/", ""}};
    for (const Case& c : cases) EXPECT_EQ(RemoveTrailingSlash(c.path), c.result) << c.path;
}

TEST(FilePath, CurrentDirIsWhereTheProgramStands) {
    TempDir dir;
    std::string before = FilePath::GetCurrentDir();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    char real[PATH_MAX];
    // The current folder is reported with symbolic links resolved, so the temporary path has to be
    // resolved before comparing.
    ASSERT_NE(::realpath(dir.Path().c_str(), real), nullptr);
    EXPECT_EQ(FilePath::GetCurrentDir(), real);
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

TEST(FilePath, LongCurrentDirIsReadWhole) {
    TempDir dir;
    std::string before = FilePath::GetCurrentDir();
    char real[PATH_MAX];
    ASSERT_NE(::realpath(dir.Path().c_str(), real), nullptr);
    std::string deep = real;
    // Six names of 60 letters with a slash each add 366 characters, while a single name stays
    // below the usual limit of 255.
    for (int i = 0; i < 6; ++i) deep += "/" + std::string(60, 'a' + i);
    FilePath::CreateDirectories(deep);
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    EXPECT_EQ(FilePath::GetCurrentDir(), deep);
    ASSERT_EQ(::chdir(before.c_str()), 0);
}
