/*
 * Checks a store of named numbers and texts, kept one value a line in a file, by writing through
 * one key object and reading through the same or a fresh one. The fixture points XDG_CONFIG_HOME
 * into a temporary folder, so the game's key resolves there, and captures reports in a text that
 * the tests search for the expected message. Broken files are written directly, past the key, to
 * see what a reader makes of them and what the next write leaves behind.
 */
#include "platform/registry/RegistryKey.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include "TestSupport.h"
#include "ReportCapture.h"
#include "platform/paths/AtomicFile.h"

using namespace testing_support;
using platform::RegistryKey;

namespace {

struct RegistryFixture : ::testing::Test {
    // The order of the members matters: config and file are initialised from home, so home has to
    // be declared before them.
    TempDir home;
    std::unique_ptr<ReportCapture> reports;
    ScopedEnv config{"XDG_CONFIG_HOME", home / "config"};
    std::string file = home / "config/Kestomi Entertainment/Orvandel";
    // With no umask the mode bits of new files come from the code under test alone; umask returns
    // the old mask, which TearDown puts back for the rest of the process.
    mode_t oldUmask = ::umask(0);
    void SetUp() override { reports.reset(new ReportCapture); }
    void TearDown() override {
        reports.reset();
        ::umask(oldUmask);
    }
    std::string LogText() { return ReportCapture::Text(); }
};

// A path that can't be stat'ed gives 0, which differs from 0700 and so fails the folder check.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

TEST_F(RegistryFixture, GameKeyLivesUnderTheConfigFolder) {
    EXPECT_EQ(RegistryKey::GameKey().FilePath(), file);
    // The path follows the environment at the time of the call: without a config folder it falls
    // back to .config under HOME.
    ScopedEnv noConfig("XDG_CONFIG_HOME", "", true);
    ScopedEnv otherHome("HOME", "/home/someone");
    EXPECT_EQ(RegistryKey::GameKey().FilePath(), "/home/someone/.config/Kestomi Entertainment/Orvandel");
}

TEST_F(RegistryFixture, MissingKeyReadsNothing) {
    RegistryKey key = RegistryKey::GameKey();
    // A failed read must leave the output alone, so a caller can load its default first; 77 and
    // "kept" are such defaults.
    uint32_t number = 77;
    std::string text = "kept";
    EXPECT_FALSE(key.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_FALSE(key.ReadText(platform::kInstallPathValue, text));
    EXPECT_EQ(number, 77u);
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(FileExists(file)) << "reading creates nothing";
}

TEST_F(RegistryFixture, ValuesSurviveAndKeepTheirTypes) {
    {
        RegistryKey key = RegistryKey::GameKey();
        ASSERT_TRUE(key.WriteNumber(platform::kScreenSaverValue, 1));
        ASSERT_TRUE(key.WriteText(platform::kInstallPathValue, "/opt/Orvandel Quest"));
        // The largest 32-bit value, which a signed or narrower parse would spoil.
        ASSERT_TRUE(key.WriteNumber("Big", 0xFFFFFFFFu));
    }
    EXPECT_EQ(ModeOf(home / "config/Kestomi Entertainment"), 0700u);
    // The mask 077 picks the bits of group and others; none may be set, whatever the owner's bits
    // are.
    EXPECT_EQ(ModeOf(file) & 077, 0u);

    // A second key object, so the values have to come from the file and not from the memory of the
    // first.
    RegistryKey again = RegistryKey::GameKey();
    uint32_t number = 0;
    std::string text;
    ASSERT_TRUE(again.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_EQ(number, 1u);
    ASSERT_TRUE(again.ReadNumber("Big", number));
    EXPECT_EQ(number, 0xFFFFFFFFu);
    ASSERT_TRUE(again.ReadText(platform::kInstallPathValue, text));
    EXPECT_EQ(text, "/opt/Orvandel Quest");

    // A value read as the other type is not there.
    EXPECT_FALSE(again.ReadText(platform::kScreenSaverValue, text));
    EXPECT_FALSE(again.ReadNumber(platform::kInstallPathValue, number));

    // Rewriting one value keeps the others; a value may change its type.
    ASSERT_TRUE(again.WriteNumber(platform::kScreenSaverValue, 0));
    ASSERT_TRUE(again.WriteText("Big", "now text"));
    ASSERT_TRUE(again.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_EQ(number, 0u);
    ASSERT_TRUE(again.ReadText(platform::kInstallPathValue, text));
    EXPECT_EQ(text, "/opt/Orvandel Quest");
    // A name holds one value: once "Big" is text, its old number is gone.
    EXPECT_FALSE(again.ReadNumber("Big", number));
    ASSERT_TRUE(again.ReadText("Big", text));
    EXPECT_EQ(text, "now text");
}

// Texts that would upset a format of lines with '=' and ':' if written raw. "\\n" is a backslash
// and an n and must not come back as a line break; the zero byte needs the explicit length 9, as a
// plain literal would end at "zero".
TEST_F(RegistryFixture, AnyTextRoundTrips) {
    const std::string texts[] = {"", "C:\\Games\\Orvandel\\", "a=b=c", "line\none\r\nend", "\\n", "sz:dword:1",
                                 "Орвандел", std::string("zero\0byte", 9)};
    RegistryKey key = RegistryKey::GameKey();
    for (const std::string& written : texts) {
        SCOPED_TRACE(written);
        ASSERT_TRUE(key.WriteText(platform::kInstallPathValue, written));
        std::string read;
        ASSERT_TRUE(key.ReadText(platform::kInstallPathValue, read));
        EXPECT_EQ(read, written);
    }
}

TEST_F(RegistryFixture, UnusableNamesAreRefusedAndLogged) {
    RegistryKey key = RegistryKey::GameKey();
    ASSERT_TRUE(key.WriteNumber(platform::kScreenSaverValue, 5));
    // An empty name, one with the '=' that ends a name, and one with the line break that ends a
    // value can't be told apart again when the file is read.
    for (const std::string& name : {std::string(""), std::string("a=b"), std::string("two\nlines")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(key.WriteNumber(name, 1));
    }
    EXPECT_NE(LogText().find("Unusable value name"), std::string::npos);
    uint32_t number = 0;
    ASSERT_TRUE(key.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_EQ(number, 5u);
}

TEST_F(RegistryFixture, BrokenFileReadsAsEmptyAndIsLogged) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Several cases start with a good ScreenSaver line and still must read nothing: one bad line
    // spoils the whole file. A dword takes exactly eight hex digits, so "1" and "000000001" are
    // both refused.
    const Case cases[] = {
        {"junk line", "ScreenSaver=dword:00000001\nthis is not a value\n"},
        {"no name", "=dword:00000001\n"},
        {"unknown type", "ScreenSaver=qword:0000000000000001\n"},
        {"short number", "ScreenSaver=dword:1\n"},
        {"long number", "ScreenSaver=dword:000000001\n"},
        {"not hex", "ScreenSaver=dword:0000000g\n"},
        {"bad escape", "ScreenSaver=dword:00000001\nInstallPath=sz:a\\tb\n"},
        {"cut escape", "ScreenSaver=dword:00000001\nInstallPath=sz:a\\"},
        {"zero byte", std::string("ScreenSaver=dword:00000001\n\0", 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so no backup from an earlier one can stand in for the
        // broken file.
        TempDir place;
        RegistryKey key(place / "Orvandel");
        WriteFile(key.FilePath(), c.content);
        // The log is shared by the cases; cleared, it can match below just by this case's own
        // report.
        ReportCapture::Text().clear();
        uint32_t number = 9;
        EXPECT_FALSE(key.ReadNumber(platform::kScreenSaverValue, number));
        EXPECT_EQ(number, 9u);
        EXPECT_NE(LogText().find("Broken or unreadable file " + key.FilePath()), std::string::npos);
    }
}

TEST_F(RegistryFixture, ToleratedShapes) {
    RegistryKey key(home / "Orvandel");
    // 0x2A is 2 x 16 + 10 = 42. The later line with 3 is a duplicate and loses; blank lines are
    // skipped.
    WriteFile(key.FilePath(), "\nScreenSaver=dword:0000002A\n\nScreenSaver=dword:00000003\nInstallPath=sz:x");
    uint32_t number = 0;
    std::string text;
    ASSERT_TRUE(key.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_EQ(number, 42u) << "upper-case digits; the first of two lines counts";
    ASSERT_TRUE(key.ReadText(platform::kInstallPathValue, text));
    EXPECT_EQ(text, "x") << "the last line needs no line break";
}

TEST_F(RegistryFixture, BrokenFileFallsBackToBackup) {
    RegistryKey key = RegistryKey::GameKey();
    ASSERT_TRUE(key.WriteNumber(platform::kScreenSaverValue, 1));
    ASSERT_TRUE(key.WriteText(platform::kInstallPathValue, "/games"));  // the first version becomes the backup
    // The backup still holds the first version, with ScreenSaver = 1 and no InstallPath, so that
    // is what the reads below find.
    WriteFile(file, "garbage");
    uint32_t number = 0;
    std::string text;
    ASSERT_TRUE(key.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_EQ(number, 1u);
    EXPECT_FALSE(key.ReadText(platform::kInstallPathValue, text)) << "only in the broken version";

    // The next write starts from what could be read and repairs the file.
    ASSERT_TRUE(key.WriteNumber(platform::kScreenSaverValue, 0));
    // Comparing the whole file also pins the format: eight digits, a closing line break, and
    // neither the garbage nor the lost InstallPath.
    EXPECT_EQ(ReadFile(file), "ScreenSaver=dword:00000000\n");
}

TEST_F(RegistryFixture, WithoutAnyFolderNothingIsWritten) {
    // An empty path stands for a key with no place to live: both directions fail and the log says
    // why.
    RegistryKey key("");
    EXPECT_FALSE(key.WriteNumber(platform::kScreenSaverValue, 1));
    uint32_t number = 0;
    EXPECT_FALSE(key.ReadNumber(platform::kScreenSaverValue, number));
    EXPECT_NE(LogText().find("No folder"), std::string::npos);
}
