/*
 * Checks how a table of named constants is filled from one section of an XML file, from a level's
 * own element, or from both, and how its getters convert the attributes. Problems don't stop a
 * read: they go to a report log, and the getter answers zero, an empty text or the caller's
 * default. The tests therefore compare both the value and the reports, which are matched by the
 * text of the failed condition. The first fixture covers files alone, the second a level's element
 * laid over a file and the shared "Common" table.
 */
#include "state/ISpyConstants.h"

#include <gtest/gtest.h>

#include <functional>

#include "ReportLog.h"
#include "TestFonts.h"
#include "TestSupport.h"
#include "core/Geometry.h"
#include "core/Xml.h"

namespace {

// "Common" holds five elements under four names, since TutorialNotKillTime comes twice. The
// comment and the loose text between them must not count as constants, and the value 9 in the
// other section must not leak in.
const char* kGameplayConst = R"(<?xml version="1.0"?>
<GameplayConst>
  <HiddenObject>
    <TooltipShowDelayDefault value="9"/>
  </HiddenObject>
  <Common>
    <!-- the tool-tips' wait -->
    <TooltipShowDelayDefault value="0.25"/>
    <TutorialNotKillTime value="1"/>
    text between constants
    <Words value="soon"/>
    <Pos x="10" y="20" value="7.5"/>
    <TutorialNotKillTime value="5"/>
  </Common>
</GameplayConst>)";

// The log lives as long as the test, so it also catches what a table reports while it is
// constructed.
struct ISpyConstantsTest : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::ReportLog log;

    // Uses the same file name each time, so a second call in one test replaces the first text.
    std::string Write(const std::string& text) {
        std::string path = dir / "GameplayConst.xml";
        testing_support::WriteFile(path, text);
        return path;
    }
};

TEST_F(ISpyConstantsTest, TheNamedSectionIsReadAndOtherSectionsAreNot) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    // The repeated name adds no entry: five elements make four constants.
    EXPECT_EQ(constants.Size(), 4u);
    EXPECT_FLOAT_EQ(constants.GetFloat("TooltipShowDelayDefault"), 0.25f) << "the Common value, not HiddenObject's";
}

TEST_F(ISpyConstantsTest, FloatsReadAsTheyAreWrittenAndWordsReadAsZero) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_FLOAT_EQ(constants.GetFloat("Pos"), 7.5f);
    // The word "soon" reads as 0 without a report, so the one entry in the log stems from loading
    // the table.
    EXPECT_FLOAT_EQ(constants.GetFloat("Words"), 0.0f);
    EXPECT_EQ(log.Total(), 1) << "only the repeated constant is reported";
}

TEST_F(ISpyConstantsTest, ARepeatedConstantKeepsItsFirstValueAndIsReported) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_FLOAT_EQ(constants.GetFloat("TutorialNotKillTime"), 1.0f);
    EXPECT_EQ(log.Count("result.second"), 1);
}

TEST_F(ISpyConstantsTest, AMissingConstantOrAttributeIsReportedAndReadsZero) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_EQ(constants.Find("NoSuchConstant"), nullptr);
    EXPECT_FLOAT_EQ(constants.GetFloat("NoSuchConstant"), 0.0f);
    // Find and GetFloat have both asked for the same name by now, and together they make one
    // report.
    EXPECT_EQ(log.Count("iter != _constants.end()"), 1) << "a screen may ask every frame: told once";
    EXPECT_EQ(constants.Find("AnotherMissing"), nullptr);
    EXPECT_EQ(log.Count("iter != _constants.end()"), 2) << "each missing name is told";
    // Asserted, because the lines below use the pointer.
    ASSERT_NE(constants.Find("Pos"), nullptr);
    EXPECT_EQ(constants.Find("Pos")->GetAttribute("x"), "10");
    // A missing attribute gives an empty text, and it is reported under a condition of its own.
    EXPECT_EQ(constants.Find("Pos")->GetAttribute("z"), "");
    EXPECT_EQ(log.Count("iter != _attributes.end()"), 1);
}

TEST_F(ISpyConstantsTest, ADefaultStandsInForAMissingConstantOrValueButNotForAWord) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_FLOAT_EQ(constants.GetFloat("NoSuchConstant", 0.15f), 0.15f);
    EXPECT_EQ(log.Count("iter != _constants.end()"), 1) << "the missing constant is still reported";
    // Here the constant exists but has no "value" attribute, which is a different gap from a
    // missing constant.
    testing_support::WriteFile(dir / "novalue.xml", "<G><Common><Delay x=\"3\"/></Common></G>");
    ISpyConstants noValue(dir / "novalue.xml", "Common");
    EXPECT_FLOAT_EQ(noValue.GetFloat("Delay", 0.15f), 0.15f);
    // The default covers what is absent, not what is malformed: "soon" is present, so the result
    // is 0 and not 0.15.
    EXPECT_FLOAT_EQ(constants.GetFloat("Words", 0.15f), 0.0f) << "a value that is no number reads as 0";
    EXPECT_FLOAT_EQ(constants.GetFloat("TooltipShowDelayDefault", 0.15f), 0.25f);
}

TEST_F(ISpyConstantsTest, BrokenFilesLeaveAnEmptyTableAndAreReported) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* report;
    };
    // The last row has a "Common" element one level too deep: only direct children of the root are
    // taken as sections.
    const Case cases[] = {
        {"missing file", nullptr, "isLoaded"},
        {"not XML", "<GameplayConst><Common>", "isLoaded"},
        {"empty", "", "isLoaded"},
        {"no section", "<GameplayConst><Quest><A value=\"1\"/></Quest></GameplayConst>", "elemXml != NULL"},
        {"section deeper down", "<G><X><Common><A value=\"1\"/></Common></X></G>", "elemXml != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log for each case keeps the count of one row free of the reports of the rows before
        // it.
        testing_support::ReportLog caseLog;
        // No test writes this name, so a row without text really opens a file that does not exist.
        std::string path = dir / "absent.xml";
        if (c.text) path = Write(c.text);
        ISpyConstants constants(path, "Common");
        EXPECT_EQ(constants.Size(), 0u);
        EXPECT_EQ(caseLog.Count(c.report), 1);
        // A table that failed to load can still be asked, and answers 0.
        EXPECT_FLOAT_EQ(constants.GetFloat("A"), 0.0f);
    }
}

// Every table of a level reads "GameplayConst.xml": a truncated one is told once, by its name and where its XML
// breaks, however many tables read it; a constant looked up in vain names itself.
TEST_F(ISpyConstantsTest, ATruncatedFileReadByEveryTableIsToldOnceByName) {
    const std::string path =
        Write(testing_support::ReadFile(testing_support::FixturePath("hostile/GameplayConst-truncated.xml")));
    // Odd rounds read "Common" and even rounds "HiddenObject", so four tables of each kind meet
    // the same broken file.
    for (int table = 0; table < 8; ++table) {
        ISpyConstants constants(path, table % 2 ? "Common" : "HiddenObject");
        EXPECT_EQ(constants.Size(), 0u);
        EXPECT_EQ(constants.GetInt("TimeHint"), 0);
    }
    // Eight failed loads and eight failed lookups leave two reports: one for the file and one for
    // the constant.
    EXPECT_EQ(log.Total(), 2) << log.Text();
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), path + ": the file is no well-formed XML"), 1)
        << log.Text();
    // The entry holds the failed condition and, on the next line, the constant's name with the
    // file it was sought in.
    EXPECT_EQ(log.Count("iter != _constants.end()\nconstant \"TimeHint\" of " + path), 1) << log.Text();
}

}  // namespace

namespace {

// HintFillTime is also in the sections below, so it shows which source wins. ScoreCounterPos has
// both coordinates and a value, so it can be read as a point or as a number.
const char* kLevelLayer = R"(<ISpyFieldControl name="GameField">
  <Constants>
    <!-- the level's own values -->
    <HintFillTime value="12"/>
    <ScoreCounterPos x="70" y="540" value="3"/>
    <PanelBackground value="#LeftPanel"/>
  </Constants>
</ISpyFieldControl>)";

// Holds one constant for each conversion and several that fail it. TimeBonus stands outside any
// section, and "Quest" has its own HintFillTime, so a table that reads too widely shows up.
const char* kSections = R"(<GameplayConst>
  <TimeBonus value="5"/>
  <HiddenObject>
    <HintFillTime value="30"/>
    <FindElementPointsBase value="100"/>
    <FindElementPointsStep value="-25"/>
    <InactionTimeHint value="0.25"/>
    <LeftTooltipsOnItems value="true"/>
    <IsAdditiveOutline value="false"/>
    <Broken value="maybe"/>
    <Huge value="1e40"/>
    <NotANumber value="nan"/>
    <Padded value="007"/>
  </HiddenObject>
  <Quest><HintFillTime value="99"/></Quest>
</GameplayConst>)";

// The document owns the element that Constants() returns, so it has to stay alive while a table is
// built from it.
struct LevelConstantsTest : ::testing::Test {
    testing_support::TempDir dir;
    Xml::TiXmlDocument layer;
    std::string file;
    void SetUp() override {
        layer.Parse(kLevelLayer);
        file = dir / "GameplayConst.xml";
        testing_support::WriteFile(file, kSections);
    }
    const TiXmlElement* Constants() { return layer.RootElement()->FirstChildElement("Constants"); }
};

TEST_F(LevelConstantsTest, TheLayersOwnValueOverridesTheSectionsAndTheDuplicateIsReported) {
    testing_support::ReportLog log;
    // The layer's 12 enters first. The section's 30 then meets a name already taken, is dropped
    // and is reported, just like a repeat within one file.
    ISpyConstants constants(Constants(), file, "HiddenObject");
    EXPECT_FLOAT_EQ(constants.GetFloat("HintFillTime"), 12.0f);
    EXPECT_EQ(constants.GetInt("FindElementPointsBase"), 100) << "what the layer lacks comes from the section";
    EXPECT_EQ(log.Count("result.second"), 1);
    ISpyConstants quest(Constants(), file, "Quest");
    // The 99 of "Quest" loses to the layer's 12 in the same way.
    EXPECT_FLOAT_EQ(quest.GetFloat("HintFillTime"), 12.0f);
    EXPECT_FALSE(quest.Contains("FindElementPointsBase")) << "only the named section is read";
}

TEST_F(LevelConstantsTest, EachGetterConvertsItsAttributes) {
    ISpyConstants constants(Constants(), file, "HiddenObject");
    // Each check returns a bool, so getters of different result types fit into one table.
    struct Case {
        const char* name;
        std::function<bool()> check;
        const char* report;  // the one report the read makes, or null
    };
    // "007" parses to 7, but 7 written back is "7" and not "007", so the integer getter reports it
    // and gives 0. HintFillTime has no x or y and reads as the point (0, 0).
    const Case cases[] = {
        {"int", [&] { return constants.GetInt("FindElementPointsStep") == -25; }, nullptr},
        {"int that is no canonical number", [&] { return constants.GetInt("Padded") == 0; }, "image == ToString(value)"},
        {"float", [&] { return constants.GetFloat("InactionTimeHint") == 0.25f; }, nullptr},
        {"float written as an int", [&] { return constants.GetFloat("HintFillTime") == 12.0f; }, nullptr},
        {"bool true", [&] { return constants.GetBool("LeftTooltipsOnItems"); }, nullptr},
        {"bool false", [&] { return !constants.GetBool("IsAdditiveOutline"); }, nullptr},
        {"bool neither", [&] { return !constants.GetBool("Broken"); }, "false"},
        {"string", [&] { return constants.GetString("PanelBackground") == "#LeftPanel"; }, nullptr},
        {"point ignores its value", [&] { return constants.GetPoint("ScoreCounterPos") == Point(70, 540); }, nullptr},
        {"point without x and y", [&] { return constants.GetPoint("HintFillTime") == Point(0, 0); },
         "iter != _attributes.end()"},
        {"missing constant", [&] { return constants.GetString("Nowhere").empty(); }, "iter != _constants.end()"},
        {"a point may carry a scalar too", [&] { return constants.GetInt("ScoreCounterPos") == 3; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table was built before this log exists, so the duplicate HintFillTime is not counted
        // here.
        testing_support::ReportLog log;
        EXPECT_TRUE(c.check());
        if (c.report) {
            // At least one, because a single read may report more than once: a point can lack both
            // x and y.
            EXPECT_GE(log.Count(c.report), 1) << log.Text();
        } else {
            EXPECT_EQ(log.Total(), 0) << log.Text();
        }
    }
}

TEST_F(LevelConstantsTest, AFloatBeyondTheRangeOrNoNumberReadsZero) {
    testing_support::ReportLog log;
    // Without a layer element the table is filled from the file's section alone.
    ISpyConstants constants(nullptr, file, "HiddenObject");
    EXPECT_EQ(constants.GetFloat("Huge"), 0.0f);
    EXPECT_EQ(constants.GetFloat("NotANumber"), 0.0f);
    // 1e40 is above the largest float, about 3.4e38. The constant is present, so even with a
    // default of 2 the result is 0.
    EXPECT_EQ(constants.GetFloat("Huge", 2.0f), 0.0f);
    EXPECT_NE(log.Text().find("Huge is no finite number"), std::string::npos);
}

TEST_F(LevelConstantsTest, TheSharedCommonTableIsReadOnceFromTheWorkingFolder) {
    // The shared table is looked up by file name in the working folder, so the test's folder has
    // to be the current one.
    test_fonts::ScopedWorkingDir cwd(dir.Path());
    testing_support::WriteFile(file, "<G><Common><AccuracyBonusQuant value=\"50\"/></Common></G>");
    // Another test may already have loaded the shared table; without this release its values would
    // be read here.
    ISpyConstants::ReleaseCommon();
    EXPECT_EQ(ISpyConstants::GetCommon().GetInt("AccuracyBonusQuant"), 50);
    testing_support::WriteFile(file, "<G><Common><AccuracyBonusQuant value=\"70\"/></Common></G>");
    EXPECT_EQ(ISpyConstants::GetCommon().GetInt("AccuracyBonusQuant"), 50) << "kept for the rest of the run";
    ISpyConstants::ReleaseCommon();
    EXPECT_EQ(ISpyConstants::GetCommon().GetInt("AccuracyBonusQuant"), 70);
    // Leaves no table from this temporary folder behind for later tests.
    ISpyConstants::ReleaseCommon();
}

TEST_F(LevelConstantsTest, TextThatIsNoConstantsDocumentAddsNothing) {
    // The texts fail at different depths: nothing to parse, XML that breaks off, and sound XML
    // without the section. Each gives false and exactly one report.
    const char* texts[] = {"", "<", "<G/>", "<G><Other/></G>", "\xEF\xBB\xBF<G><Common", "<G><Common><a value="};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        testing_support::ReportLog log;
        ISpyConstants constants;
        EXPECT_FALSE(constants.LoadText(text, "Common"));
        EXPECT_EQ(constants.Size(), 0u);
        EXPECT_EQ(log.Total(), 1);
    }
}

}  // namespace
