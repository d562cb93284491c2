#include "hidden_object/ISpyConstants.h"

#include <gtest/gtest.h>

#include "ReportLog.h"
#include "TestSupport.h"

namespace {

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

struct ISpyConstantsTest : ::testing::Test {
    testing_support::TempDir dir;
    ReportLog log;

    std::string Write(const std::string& text) {
        std::string path = dir / "GameplayConst.xml";
        testing_support::WriteFile(path, text);
        return path;
    }
};

TEST_F(ISpyConstantsTest, TheNamedSectionIsReadAndOtherSectionsAreNot) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_EQ(constants.Size(), 4u);
    EXPECT_FLOAT_EQ(constants.GetFloat("TooltipShowDelayDefault"), 0.25f) << "the Common value, not HiddenObject's";
}

TEST_F(ISpyConstantsTest, FloatsReadAsTheyAreWrittenAndWordsReadAsZero) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_FLOAT_EQ(constants.GetFloat("Pos"), 7.5f);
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
    EXPECT_EQ(log.Count("iter != _constants.end()"), 2);
    ASSERT_NE(constants.Find("Pos"), nullptr);
    EXPECT_EQ(constants.Find("Pos")->GetAttribute("x"), "10");
    EXPECT_EQ(constants.Find("Pos")->GetAttribute("z"), "");
    EXPECT_EQ(log.Count("iter != _attributes.end()"), 1);
}

TEST_F(ISpyConstantsTest, ADefaultStandsInForAMissingConstantOrValueButNotForAWord) {
    ISpyConstants constants(Write(kGameplayConst), "Common");
    EXPECT_FLOAT_EQ(constants.GetFloat("NoSuchConstant", 0.15f), 0.15f);
    EXPECT_EQ(log.Count("iter != _constants.end()"), 1) << "the missing constant is still reported";
    testing_support::WriteFile(dir / "novalue.xml", "<G><Common><Delay x=\"3\"/></Common></G>");
    ISpyConstants noValue(dir / "novalue.xml", "Common");
    EXPECT_FLOAT_EQ(noValue.GetFloat("Delay", 0.15f), 0.15f);
    EXPECT_FLOAT_EQ(constants.GetFloat("Words", 0.15f), 0.0f) << "a value that is no number reads as 0";
    EXPECT_FLOAT_EQ(constants.GetFloat("TooltipShowDelayDefault", 0.15f), 0.25f);
}

TEST_F(ISpyConstantsTest, BrokenFilesLeaveAnEmptyTableAndAreReported) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        const char* report;
    };
    const Case cases[] = {
        {"missing file", nullptr, "isLoaded"},
        {"not XML", "<GameplayConst><Common>", "isLoaded"},
        {"empty", "", "isLoaded"},
        {"no section", "<GameplayConst><Quest><A value=\"1\"/></Quest></GameplayConst>", "elemXml != NULL"},
        {"section deeper down", "<G><X><Common><A value=\"1\"/></Common></X></G>", "elemXml != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLog caseLog;
        std::string path = dir / "absent.xml";
        if (c.text) path = Write(c.text);
        ISpyConstants constants(path, "Common");
        EXPECT_EQ(constants.Size(), 0u);
        EXPECT_EQ(caseLog.Count(c.report), 1);
        EXPECT_FLOAT_EQ(constants.GetFloat("A"), 0.0f);
    }
}

}  // namespace
