/*
 * Follows the start settings from a line of text to the values the program uses. Lines are split
 * into key and value, the file reader collects the pairs into a map, and InterpretSettings turns
 * that map into typed settings, with defaults for absent keys. The folder setting is checked
 * separately, since it must not lead out of the program's folder. The last test runs the whole
 * path on the file in the data folder.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "TestSupport.h"

using namespace testing_support;

namespace {

// One line and what it should give; key and value are compared only when the line is accepted.
struct LineCase {
    const char* line;
    bool accepted;
    const char* key;
    const char* value;
};

// The key is the first word, and whatever stands before it is skipped, even a semicolon. Anything
// between the key and the equals sign is dropped, as in "path x = y". Further equals signs and
// spaces before the value are skipped too, so "==  3" gives 3, but once the value has begun
// everything is kept: "a=b" and trailing spaces stay. A line with no value left after that is
// rejected.
const LineCase kLines[] = {
    {"fullscreen=1", true, "fullscreen", "1"},
    {"fullscreen = true", true, "fullscreen", "true"},
    {"path x = y", true, "path", "y"},
    {";path=x", true, "path", "x"},
    {"  numOfSplashes==  3", true, "numOfSplashes", "3"},
    {"path=data  ", true, "path", "data  "},
    {"dev_key2=a=b", true, "dev_key2", "a=b"},
    {"[section]", false, "", ""},
    {"", false, "", ""},
    {"   ", false, "", ""},
    {"fullscreen", false, "", ""},
    {"fullscreen 1", false, "", ""},
    {"fullscreen=", false, "", ""},
    {"fullscreen=  = ", false, "", ""},
};

TEST(ParseSettingsLine, AcceptsPairsAndRejectsTheRest) {
    for (const LineCase& c : kLines) {
        std::string key = "unchanged", value = "unchanged";
        bool accepted = ParseSettingsLine(c.line, key, value);
        EXPECT_EQ(accepted, c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

// The carriage return must not end up in the value, or "1" would no longer count as true. The
// section, the blank line and the line without a pair leave no entry, so two pairs remain.
TEST(SettingsFile, FirstPairOfAKeyWinsAndWindowsLineEndsAreRead) {
    TempDir dir;
    WriteFile(dir / "settings.ini", "[main]\r\nfullscreen=1\r\nfullscreen=0\r\nnumOfSplashes=2\r\n\r\nbogus\r\n");
    auto pairs = App::ReadSettingsFile(dir / "settings.ini");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs["fullscreen"], "1");
    EXPECT_EQ(pairs["numOfSplashes"], "2");
}

// A missing file is no error: it gives an empty map, and that gives every setting its default.
TEST(SettingsFile, MissingFileGivesTheDefaults) {
    TempDir dir;
    auto pairs = App::ReadSettingsFile(dir / "settings.ini");
    EXPECT_TRUE(pairs.empty());
    App::StartSettings s = App::InterpretSettings(pairs);
    EXPECT_FALSE(s.hasPath);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(s.numOfSplashes, 0);
    EXPECT_FALSE(s.useCompressedData);
    EXPECT_FALSE(s.reCreateLog);
    EXPECT_FALSE(s.verticalSync);
    EXPECT_FALSE(s.developer);
}

// Keys match only exactly as spelled here, including case: "FullScreen" with 0 does not undo
// "fullscreen". A number may be followed by text, so "4 pictures" is 4.
TEST(SettingsFile, EveryKeyReachesItsSetting) {
    App::StartSettings s = App::InterpretSettings({{"path", "data"},
                                         {"fullscreen", "true"},
                                         {"numOfSplashes", "4 pictures"},
                                         {"useComressedData", "1"},
                                         {"reCreateLog", "1"},
                                         {"verticalSync", "true"},
                                         {"devkestomi", "1"},
                                         {"FullScreen", "0"}});
    EXPECT_TRUE(s.hasPath);
    EXPECT_EQ(s.path, "data");
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.numOfSplashes, 4);
    EXPECT_TRUE(s.useCompressedData);
    EXPECT_TRUE(s.reCreateLog);
    EXPECT_TRUE(s.verticalSync);
    EXPECT_TRUE(s.developer);
}

// Only "true" and "1" are true, without other capitals or a trailing space. Numbers are read from
// the front up to the first character that does not fit, and text with no number in front is 0.
TEST(SettingsValues, TruthAndNumbers) {
    EXPECT_TRUE(App::SettingIsTrue("true"));
    EXPECT_TRUE(App::SettingIsTrue("1"));
    EXPECT_FALSE(App::SettingIsTrue("TRUE"));
    EXPECT_FALSE(App::SettingIsTrue("True"));
    EXPECT_FALSE(App::SettingIsTrue("yes"));
    EXPECT_FALSE(App::SettingIsTrue("1 "));
    EXPECT_EQ(App::SettingNumber("12"), 12);
    EXPECT_EQ(App::SettingNumber("3x"), 3);
    EXPECT_EQ(App::SettingNumber("x3"), 0);
    EXPECT_EQ(App::SettingNumber("-2"), -2);
}

struct FolderCase {
    const char* value;
    const char* folder;  // "" when refused
};

// Backslashes count as separators and become slashes. A ".." is refused only as a whole part of
// the path, so "a..b" passes while "data/../../etc" does not. Absolute paths and drive letters are
// refused as well.
const FolderCase kFolders[] = {
    {"data", "/game/data"},
    {"data\\levels", "/game/data/levels"},
    {"./data", "/game/./data"},
    {"a..b", "/game/a..b"},
    {"..", ""},
    {"../other", ""},
    {"data/../../etc", ""},
    {"data\\..\\..", ""},
    {"/etc", ""},
    {"\\etc", ""},
    {"C:\\Game", ""},
};

TEST(WorkingFolder, StaysBelowTheProgramFolder) {
    for (const FolderCase& c : kFolders) {
        EXPECT_EQ(App::WorkingFolderBelow("/game", c.value), c.folder) << c.value;
    }
    // A slash already at the end of the program folder is not doubled.
    EXPECT_EQ(App::WorkingFolderBelow("/game/", "data"), "/game/data");
}

}  // namespace

// The file the game ships with: its notes are no settings, and every setting line counts as it reads.
TEST(SettingsFile, TheShippedFileGivesTheValuesItShows) {
    const std::string path = std::string(ORVANDEL_SOURCE_DIR) + "/data/settings.ini";
    auto pairs = App::ReadSettingsFile(path);
    // The expected pairs are split here by plain means, without the parser under test, so the two
    // readings check each other.
    std::map<std::string, std::string> shown;
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (line.empty() || line[0] == ';') {
            // The parser skips a leading semicolon, so a note with an equals sign could be taken
            // for a setting.
            EXPECT_EQ(equals, std::string::npos) << "a note that reads as a setting: " << line;
            continue;
        }
        ASSERT_NE(equals, std::string::npos) << line;
        // emplace keeps the first value of a repeated key, the same rule the reader follows.
        shown.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    EXPECT_EQ(pairs, shown);

    App::StartSettings s = App::InterpretSettings(pairs);
    EXPECT_TRUE(s.verticalSync);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_FALSE(s.reCreateLog);
    EXPECT_FALSE(s.developer);
    EXPECT_FALSE(s.useCompressedData);
    EXPECT_EQ(s.numOfSplashes, 0);
    EXPECT_FALSE(s.hasPath);
}
