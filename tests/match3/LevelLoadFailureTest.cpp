// A level that cannot be loaded: the field says why (the text the player's window shows) and the log names
// the file; broken constants files are named once, and each constant missed names itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FieldFixture.h"

namespace {

using LevelLoadFailure = FieldFixture;

std::string Failure(Match3& field) { return field.QueryState(Message("LoadFailure")).getData(); }

TEST_F(LevelLoadFailure, TheFieldSaysWhyItHasNoLevel) {
    struct Case {
        const char* what;
        const char* levels;      // the text of "levelnew.xml"; null: no file
        const char* stages;      // the levels list; null: the fixture's
        const char* failure;     // the text id the window shows
        const char* file;        // the file the log names
    };
    const std::string truncated = std::string(kLevels).substr(0, 120);
    const Case cases[] = {
        {"truncated level file", truncated.c_str(), nullptr, "LevelFailedFile", "levelnew.xml"},
        {"empty level file", "", nullptr, "LevelFailedFile", "levelnew.xml"},
        {"no level file", nullptr, nullptr, "LevelFailedFile", "levelnew.xml"},
        {"no such level", "<Levels><Level name=\"Other\" chips=\"123\"><Line>111</Line></Level></Levels>", nullptr,
         "LevelFailedMissing", "levelnew.xml"},
        {"a field with no cells",
         "<Levels><Level name=\"Plain\" chips=\"123\"><Line>000</Line><Line>000</Line></Level></Levels>", nullptr,
         "LevelFailedField", "Plain"},
        {"a levels list with no stages", kLevels, "<LevelsList/>", "LevelFailedList", "LevelsList.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ReportLog caseLog;
        std::filesystem::remove(game / "levelnew.xml");
        if (c.levels) testing_support::WriteFile(game / "levelnew.xml", c.levels);
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(c.stages ? c.stages : kLevelsList));
        field->AcceptMessage(Message("LoadLevel"));
        EXPECT_FALSE(field->HasLevel());
        EXPECT_EQ(Failure(*field), c.failure);
        EXPECT_GE(testing_support::CountMentions(caseLog.Entries(), c.file), 1) << caseLog.Text();
        EXPECT_EQ(caseLog.Count("false"), 0) << "no nameless assertion: " << caseLog.Text();
        field->Draw();
        Run(0.5f);
    }
    // A level that loads has nothing to say.
    testing_support::WriteFile(game / "levelnew.xml", kLevels);
    ASSERT_TRUE(gameInfo.LoadLevelsListFromText(kLevelsList));
    field->AcceptMessage(Message("LoadLevel"));
    EXPECT_TRUE(field->HasLevel());
    EXPECT_EQ(Failure(*field), "");
}

// Every stage's field reads "GameConstants.xml": an empty one is told once by its name, and the constants the
// fields then miss are named, not left for the player to guess.
TEST_F(LevelLoadFailure, AnEmptyConstantsFileIsToldOnceAndEachMissedConstantNamed) {
    testing_support::ReportLog caseLog;
    testing_support::WriteFile(game / "GameConstants.xml",
                               testing_support::ReadFile(testing_support::FixturePath("hostile/GameConstants-empty.xml")));
    for (int stage = 0; stage < 7; ++stage) field = std::make_unique<Match3>("GameField", nullptr);
    field->AcceptMessage(Message("LoadLevel"));
    const auto entries = caseLog.Entries();
    int fileReports = 0;
    for (const auto& entry : entries) {
        if (entry.title == gameInfo.GameFile("GameConstants.xml")) {
            ++fileReports;
            EXPECT_EQ(entry.text, "the file is empty");
        }
        if (!entry.IsAssertion() || entry.text.find("_constants") == std::string::npos) continue;
        // "Assertion failed: <check>", then the constant it missed, then the source line.
        const size_t firstBreak = entry.text.find('\n');
        EXPECT_NE(firstBreak, entry.text.find("\n\n")) << "an assertion naming nothing: " << entry.text;
        EXPECT_NE(entry.text.find("constant \""), std::string::npos) << entry.text;
    }
    EXPECT_EQ(fileReports, 1) << caseLog.Text();
    EXPECT_GE(testing_support::CountMentions(entries, "AssemblingCenterPos"), 1) << caseLog.Text();
}

}  // namespace
