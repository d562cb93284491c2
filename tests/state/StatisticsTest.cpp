// The level and button-click statistics and their logs in the "Log" folder.
#include <algorithm>
#include <filesystem>

#include "StateFixture.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

using StatisticsTest = StateFixture;

// A semicolon follows each column, the last one included, so their number equals the number of
// columns.
size_t Semicolons(const std::string& line) { return static_cast<size_t>(std::count(line.begin(), line.end(), ';')); }

// Every file below the folder, by path relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // The directory iterator promises no order, so the list is sorted to give the same result on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(StatisticsTest, RecordLinesHaveAColumnForEveryKeyOfTheirHeader) {
    EXPECT_EQ(StatKeys(kLevelStatHeader).size(), 42u);
    EXPECT_EQ(StatKeys(kButtonClickStatHeader).size(), 7u);
    EXPECT_EQ(Semicolons(FormatMatch3StatLine(StatRecord())), 42u);
    // "Other" is no key of the header: its value is left out and adds no column.
    EXPECT_EQ(Semicolons(FormatButtonClickStatLine({{"AMap", "3"}, {"Other", "x"}})), 7u);
    // AMap is the second column and SkipScene3 the seventh; the four between them stay empty but
    // keep their semicolons.
    EXPECT_EQ(FormatButtonClickStatLine({{"AMap", "3"}, {"SkipScene3", "1"}}), ";3;;;;;1;");
}

TEST_F(StatisticsTest, ANewLevelRecordStartsFromThePlayersState) {
    UseExampleLevels();
    // Stage 1 of the example holds 3 + 1 + 2 = 6 levels, so number 2 of stage 2 is level 8
    // overall, and its id is S2b.
    PlayerInfo& p = Place("Abe", 2, 1, 2);
    p.totalTime = 150.0f;  // two and a half minutes
    p.lives = 2;
    p.difficultyLevel = 1.25f;
    p.timeToLevel = 96.9f;
    p.bonusCount = {10, 11, 12, 13};
    p.hintsEnabled = false;
    info.BeginLevelStatistics(p);
    ASSERT_EQ(p.levelStats.size(), 1u);
    const StatRecord& r = p.levelStats.back();
    // The 2.5 minutes are written as 3, while 96.9 is cut to 96. The four bonus counts go to L, T,
    // S and B in that order, so B gets the last one, 13.
    const std::pair<const char*, const char*> expected[] = {
        {"playT", "3"}, {"Lvl", "8"}, {"Name", "S2b"}, {"Live", "2"}, {"Dif", "1.25"}, {"DTime", "96"},
        {"B", "13"},    {"L", "10"},  {"T", "11"},     {"S", "12"},   {" ", " "},      {"Time", "0"},
        {"F>", "0"},    {"Complete", "0"}, {"Tip", "0"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(r.at(key), value) << key;

    // Moves the same profile, which p still refers to, to stage 0, where beginning a level must
    // add no record to the one already there.
    Place("Abe", 0, 1, 1);
    info.BeginLevelStatistics(p);
    EXPECT_EQ(p.levelStats.size(), 1u) << "nothing at the altar";
}

TEST_F(StatisticsTest, CountersOfTheCurrentRecords) {
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    info.IncLevelStat("Time");
    EXPECT_TRUE(p.levelStats.empty()) << "no record to count into";
    EXPECT_EQ(info.GetLevelStat("Time"), "");
    // Text that is no number counts as 0, so the one increment below leaves "1".
    p.levelStats.push_back({{"gB", "not a number"}});
    p.buttonClickStats = {NewButtonClickRecord()};
    info.IncButtonClickStat("AMap");
    info.IncButtonClickStat("AMap");
    info.IncLevelStat("gB");
    info.SetLevelStat("Time", "61");
    EXPECT_EQ(p.buttonClickStats.back().at("AMap"), "2");
    EXPECT_EQ(info.GetLevelStat("gB"), "1");
    EXPECT_EQ(info.GetLevelStat("Time"), "61");
    // Reading an unknown key returns an empty text and also inserts that key into the current
    // record, which the next check pins down. A reader of the statistics can thus make the record
    // grow.
    EXPECT_EQ(info.GetLevelStat("Unknown"), "");
    EXPECT_EQ(p.levelStats.back().count("Unknown"), 1u) << "asked for, now present and empty";
    info.SetButtonClickStat("ScreenSaver", "1");
    EXPECT_EQ(p.buttonClickStats.back().at("ScreenSaver"), "1");
}

TEST_F(StatisticsTest, ALineReadsBackUnderTheHeadersKeys) {
    // The line has 42 columns, the single spaces among them being columns of their own. Formatting
    // the parsed record must give back the same text, character for character.
    std::string line = "12;7;Level_1_1;3;0;0.5;0;90;0;0;0;0;1;2;3;4; ;0;0;0;0; ;0;0;0;0; ;0;0;0;0;0; ;0;0;0;0;0;0;0;1;1;";
    const std::vector<StatRecord> records = ReadStatFile(kLevelStatHeader, std::string(kLevelStatHeader) + "\n" + line + "\nend");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("playT"), "12");
    EXPECT_EQ(records[0].at("Lvl"), "7");
    EXPECT_EQ(records[0].at("Name"), "Level_1_1");
    EXPECT_EQ(records[0].at(" "), " ");
    EXPECT_EQ(records[0].at("Tip"), "1");
    EXPECT_EQ(FormatMatch3StatLine(records[0]), line);

    // Short lines leave the missing columns empty; the line the file ends at is no record.
    const std::vector<StatRecord> shortLines = ReadStatFile(kButtonClickStatHeader, "h\n1;2\n\n5;\n");
    // The first line is skipped whatever it says, since the keys come from the first argument. The
    // blank line in the middle still counts, as a record with empty columns, which makes three
    // with "1;2" and "5;".
    ASSERT_EQ(shortLines.size(), 3u);
    EXPECT_EQ(shortLines[0].at("AMap"), "2");
    EXPECT_EQ(shortLines[0].at("SkipScene3"), "");
    EXPECT_EQ(shortLines[1].at("AMenu"), "");
    EXPECT_EQ(shortLines[2].at("AMenu"), "5");
    // The largest case is three line ends: the first closes the header, the other two close blank
    // records, and nothing follows them, so two is the limit.
    for (const char* text : {"", "header only", "header\nend", "\n\n\n"}) {
        EXPECT_LE(ReadStatFile(kButtonClickStatHeader, text).size(), 2u) << text;
    }
    EXPECT_TRUE(ReadStatFile(kButtonClickStatHeader, "header\nend").empty());
}

TEST_F(StatisticsTest, AnOverlongLogKeepsItsLatestRecords) {
    std::string text = std::string(kButtonClickStatHeader) + "\n";
    // Records are numbered from 1, so with three too many, numbers 1 to 3 fall away and 4 becomes
    // the first one kept.
    const size_t written = kMaxStatRecords + 3;
    for (size_t i = 1; i <= written; ++i) text += std::to_string(i) + ";\n";
    text += "end";
    // Reads the log afresh at each call and counts from the start of the test, so the later check
    // expects the sum of all reads so far.
    auto reports = [this] { return testing_support::CountMentions(log.Entries(), "only the latest"); };
    const std::vector<StatRecord> records = ReadStatFile(kButtonClickStatHeader, text);
    ASSERT_EQ(records.size(), kMaxStatRecords);
    EXPECT_EQ(records.front().at("AMenu"), "4") << "the three oldest are left out";
    EXPECT_EQ(records.back().at("AMenu"), std::to_string(written));
    EXPECT_EQ(reports(), 1);

    // A file of nothing but line ends is as many records as it has lines, within the same bound.
    EXPECT_EQ(ReadStatFile(kButtonClickStatHeader, std::string(3 * kMaxStatRecords, '\n')).size(), kMaxStatRecords);
    text = std::string(kButtonClickStatHeader) + "\n" + std::string(kMaxStatRecords, '\n') + "end";
    EXPECT_EQ(ReadStatFile(kButtonClickStatHeader, text).size(), kMaxStatRecords) << "a log at the bound is read whole";
    EXPECT_EQ(reports(), 2);
}

TEST_F(StatisticsTest, WithoutTheOptionNoLogIsWritten) {
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    // There is a record to save, so an empty folder shows that the option held the writing back.
    p.levelStats.push_back({{"playT", "1"}});
    info.setSaveStat(false);
    info.SaveMatch3Stats(p);
    info.SaveButtonClickStats(p);
    EXPECT_TRUE(FilesBelow(user / "Log").empty());
}

TEST_F(StatisticsTest, AFirstRunAtTheAltarWritesTheHeaderAndEndOnly) {
    Place("Abe", 0, 1, 1);
    // With no log files yet, loading starts a fresh button-click record of zeros, but no level
    // record, because the profile stands at stage 0.
    info.LoadAllMatch3Stats();
    info.LoadAllButtonClickStats();
    PlayerInfo& p = info.GetPlayer("Abe");
    EXPECT_TRUE(p.levelStats.empty());
    ASSERT_EQ(p.buttonClickStats.size(), 1u);
    EXPECT_EQ(p.buttonClickStats[0].at("SkipIntro"), "0");
    info.setSaveStat(true);
    info.SaveMatch3Stats(p);
    info.SaveButtonClickStats(p);
    // "end" closes the file without a line end, so reading it back yields no record from that
    // line.
    EXPECT_EQ(ReadFile(user / "Log/StatMatch3_Abe.ods"), std::string(kLevelStatHeader) + "\nend");
    EXPECT_EQ(ReadFile(user / "Log/StatButtonClick_Abe.ods"),
              std::string(kButtonClickStatHeader) + "\n0;0;0;0;0;0;0;\nend");
}

TEST_F(StatisticsTest, LogsReadBackAndTheirLastRecordStaysCurrent) {
    UseExampleLevels();
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    info.setSaveStat(true);
    info.BeginLevelStatistics(p);
    // Setting a value reaches only the latest record, so the first keeps 55 when the second gets
    // 66.
    info.SetLevelStat("Time", "55");
    info.BeginLevelStatistics(p);
    info.SetLevelStat("Time", "66");
    p.buttonClickStats = {NewButtonClickRecord()};
    info.IncButtonClickStat("AMenu");
    info.SaveMatch3Stats(p);
    info.SaveButtonClickStats(p);
    // Emptied so that what is checked below can only have come from the files.
    p.levelStats.clear();
    p.buttonClickStats.clear();
    info.LoadMatch3Stats(p);
    info.LoadButtonClickStats(p);
    ASSERT_EQ(p.levelStats.size(), 2u) << "no fresh record for a file that was there";
    EXPECT_EQ(info.GetLevelStat("Time"), "66");
    EXPECT_EQ(p.levelStats[0].at("Time"), "55");
    EXPECT_EQ(p.buttonClickStats.back().at("AMenu"), "1");
}

// Whatever a player is called, the logs stay in the "Log" folder, one pair of files per name.
TEST_F(StatisticsTest, EveryNameWritesInsideTheLogFolder) {
    // The names try path separators, dots, blanks, control characters, letters outside ASCII and
    // lengths over the 255 checked below. The one with a zero character needs its length of 6
    // given, or the string would end after "nul".
    const std::string names[] = {"../../x", "   ", "", "a/b", "..\\..\\y", ".", "..", "tab\tand\nline",
                                 std::string("nul\0in", 6), "Ωμέγα", std::string(300, 'z'), std::string(300, '/'),
                                 "ok_name-1"};
    info.setSaveStat(true);
    for (const std::string& name : names) {
        PlayerInfo& p = Place(name, 1, 1, 1);
        p.buttonClickStats = {NewButtonClickRecord()};
        // Marks each file with the length of its name, to be recognised on loading. Some lengths
        // repeat, "a/b" and the three blanks both having 3, so the count of files below is also
        // needed to show that no two names share one.
        p.buttonClickStats[0]["AMap"] = std::to_string(name.size());
        info.SaveButtonClickStats(p);
        info.SaveMatch3Stats(p);
    }
    // Lists the whole user folder and not just "Log", so a file written beside that folder would
    // show up as well.
    const std::vector<std::string> files = FilesBelow(user.Path());
    EXPECT_EQ(files.size(), 2 * std::size(names));
    for (const std::string& file : files) {
        EXPECT_EQ(file.rfind("Log/", 0), 0u) << file;
        // The search starts behind "Log/", so another slash would mean a subfolder.
        EXPECT_EQ(file.find('/', 4), std::string::npos) << file;
        EXPECT_LE(std::filesystem::path(file).filename().string().size(), 255u) << file;
    }
    EXPECT_TRUE(FileExists(user / "Log/StatButtonClick_ok_name-1.ods"));
    for (const std::string& name : names) {
        PlayerInfo& p = info.GetPlayer(name);
        p.buttonClickStats.clear();
        info.LoadButtonClickStats(p);
        ASSERT_EQ(p.buttonClickStats.size(), 1u);
        EXPECT_EQ(p.buttonClickStats[0].at("AMap"), std::to_string(name.size())) << "its own file";
    }
}

TEST_F(StatisticsTest, AnUnwritableLogIsReportedAndTheGameGoesOn) {
    PlayerInfo& p = Place("Abe", 1, 1, 1);
    p.buttonClickStats = {NewButtonClickRecord()};
    info.setSaveStat(true);
    // A folder standing where the file belongs makes opening it for writing fail.
    std::filesystem::create_directories(user / "Log/StatButtonClick_Abe.ods");
    info.SaveButtonClickStats(p);
    EXPECT_EQ(log.Count("false"), 1);
}

}  // namespace
