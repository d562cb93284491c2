/*
 * Checks the statistics of a level: counting hits, misses, hints and times, the accuracy bonus,
 * saving to the player's XML and back, and two text logs. Counters go into an XML element, while
 * the single finds go into a log of their own, and loading joins the two by the player's name. The
 * level log takes its row from the active player's stage, level and total time, so those tests
 * call Place first. Global state such as folders, constants and the save option is set up for each
 * test and undone afterwards.
 */
#include "state/ISpyStat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "ReportLog.h"
#include "TestFonts.h"
#include "TestSupport.h"
#include "core/SafeFileName.h"
#include "core/Xml.h"
#include "state/ISpyConstants.h"
#include "state/ISpyConstants.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"

namespace {

// Stage 1: match-3 slots of four, four and two levels, then the hidden-object level "L.xml"; stage 7 ends in
// a bonus level.
const char* kLevels = R"(<LevelsList>
  <Stage>
    <Levels type="Match3"><level id="1"/><level id="2"/><level id="3"/><level id="4"/><artefact id="a1"/><artefact id="a2"/><artefact id="a3"/><artefact id="a4"/></Levels>
    <Levels type="Match3"><level id="5"/><level id="6"/><level id="7"/><level id="8"/><artefact id="a5"/><artefact id="a6"/><artefact id="a7"/><artefact id="a8"/></Levels>
    <Levels type="Match3"><level id="9"/><level id="10"/><artefact id="a9"/><artefact id="a10"/></Levels>
    <Levels type="ISpy" file="L.xml"><level id="I1"/>
      <artefact id="i1"/><artefact id="i2"/><artefact id="i3"/><artefact id="i4"/></Levels>
  </Stage>
  <Stage><Levels type="Match3"><level id="S2a"/><level id="S2b"/><artefact id="aS2a"/><artefact id="aS2b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S3a"/><level id="S3b"/><artefact id="aS3a"/><artefact id="aS3b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S4a"/><level id="S4b"/><artefact id="aS4a"/><artefact id="aS4b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S5a"/><level id="S5b"/><artefact id="aS5a"/><artefact id="aS5b"/></Levels></Stage>
  <Stage><Levels type="Match3"><level id="S6a"/><level id="S6b"/><artefact id="aS6a"/><artefact id="aS6b"/></Levels></Stage>
  <Stage>
    <Levels type="Match3"><level id="S7a"/><level id="S7b"/><artefact id="aS7a"/><artefact id="aS7b"/></Levels>
    <Levels type="Bonus" file="B7.xml" actions="B7a.xml"><level id="B7"/><artefact id="Crystal7"/></Levels>
  </Stage>
</LevelsList>)";

// The game state's statistics folder and levels in places of the test's own, "saveStat" on; the shared
// "Common" constants from the test's own constants file.
struct ISpyStatTest : ::testing::Test {
    // Holds the constants file and serves as the working folder.
    testing_support::TempDir game;
    // Receives the logs that the statistics write.
    testing_support::TempDir user;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
    std::unique_ptr<testing_support::ReportLog> log;

    void SetUp() override {
        log.reset(new testing_support::ReportLog());
        gameInfo.SetFolders(game.Path(), user.Path());
        // The log files go into this folder, so it is made before any test saves.
        std::filesystem::create_directories(user / "Log");
        Core::guiManager.AddProperty("ActivePlayer");
        ASSERT_TRUE(gameInfo.LoadLevelsListFromText(kLevels));
        gameInfo.setSaveStat(true);
        testing_support::WriteFile(game / "GameplayConst.xml", R"(<GameplayConst><Common>
            <AccuracyBonusQuant value="50"/><AccuracyMaxBonus value="1000"/>
            <AccuracyOutstandingMinPercent value="90"/><AccuracyOutstandingBonus value="500"/>
            </Common></GameplayConst>)");
        // The shared constants are found through the working folder. Releasing the table
        // afterwards makes the next access read the file just written, not values kept from
        // another test.
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
        ISpyConstants::ReleaseCommon();
    }
    // The working folder is restored here, while the temporary folders still exist: as members
    // they are removed only after this method.
    void TearDown() override {
        ISpyConstants::ReleaseCommon();
        cwd.reset();
        gameInfo.setSaveStat(false);
        gameInfo.SetFolders("", "");
        log.reset();
    }

    // Makes the player active at the given place, and creates the player only on the first call.
    // The returned reference lets a test set more fields, such as the total time. Stage 1, level 4
    // is the hidden-object level "L.xml".
    PlayerInfo& Place(const std::string& name, int stage, int level) {
        if (!gameInfo.isPlayerExist(name)) gameInfo.AddNewPlayer(name);
        gameInfo.setActivePlayer(name);
        PlayerInfo& p = gameInfo.GetPlayer(name);
        p.stage = stage;
        p.level = level;
        p.number = 1;
        return p;
    }

    // Each hit gets a different key, so each makes its own record of a find. No time is added, so
    // the level time stays 0.
    static ISpyStat Counted(int hits, int misses, int hints = 0) {
        ISpyStat stat;
        stat.ResetISpy();
        for (int i = 0; i < hits; ++i) stat.AddHit("L.xml#" + std::to_string(i));
        for (int i = 0; i < misses; ++i) stat.AddMiss();
        for (int i = 0; i < hints; ++i) stat.AddHint();
        return stat;
    }
};

TEST_F(ISpyStatTest, TheAccuracyBonusIsTheShareOfTheMaximumInWholeQuantaPlusTheExtraForOutstandingAccuracy) {
    struct Case {
        int hits, misses, hints;
        float accuracy;
        bool outstanding;
        int bonus;
    };
    // The share is rounded up to whole quanta of 50. For 9 of 10, 900 points are 18 quanta, and
    // the extra 500 give 1400. For 2 of 3, 666.7 / 50 = 13.3 becomes 14 quanta, or 700. For 89 of
    // 100, 890 becomes 900, without the extra, as 89 is below 90 percent.
    const Case cases[] = {
        {9, 1, 0, 0.9f, true, 1400},     // exactly the minimum counts as outstanding
        {2, 1, 0, 2.0f / 3.0f, false, 700},  // 666.7 points: fourteen quanta
        {10, 0, 0, 1.0f, true, 1500},
        {10, 10, 7, 0.5f, false, 500},   // hints do not count
        {1, 99, 0, 0.01f, false, 50},    // any accuracy above 0 earns a quantum
        {89, 11, 0, 0.89f, false, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + " hits, " + std::to_string(c.misses) + " misses");
        ISpyStat stat = Counted(c.hits, c.misses, c.hints);
        EXPECT_FLOAT_EQ(stat.GetAccuracy(), c.accuracy);
        EXPECT_EQ(stat.IsOutstandingAccuracy(), c.outstanding);
        EXPECT_EQ(stat.GetAccuracyBonus(), c.bonus);
    }
    EXPECT_EQ(log->Total(), 0) << log->Text();
}

TEST_F(ISpyStatTest, WithoutHitsOrMissesTheAccuracyIsZeroAndSoIsTheBonus) {
    // Hints alone do not make a click, so there is nothing to divide by; the result is 0 and a
    // report.
    ISpyStat stat = Counted(0, 0, 3);
    EXPECT_EQ(stat.GetAccuracy(), 0.0f);
    EXPECT_EQ(stat.GetAccuracyBonus(), 0);
    EXPECT_FALSE(stat.IsOutstandingAccuracy());
    // At least one, because the bonus and the outstanding check may each ask for the accuracy.
    EXPECT_GE(log->Count("_hits + _missed > 0"), 1);
}

TEST_F(ISpyStatTest, StreaksAndBeforeHitCountersFollowTheClicks) {
    ISpyStat stat;
    stat.ResetISpy();
    stat.AddLevelTime(10.0f);
    stat.AddHit("L.xml#a");
    stat.AddHit("L.xml#b");
    stat.AddHit("L.xml#c");
    EXPECT_EQ(stat.GetHitsInSuccession(), 3);
    stat.AddMiss();
    stat.AddMiss();
    stat.AddHint();
    EXPECT_EQ(stat.GetHitsInSuccession(), 0);
    EXPECT_EQ(stat.GetMissedBeforeHit(), 2);
    EXPECT_EQ(stat.GetHintsBeforeHit(), 1);
    // Times add up: 10 + 27.5 = 37.5 s, the time stored with the next find.
    stat.AddLevelTime(27.5f);
    stat.AddHit("L.xml#d");
    EXPECT_EQ(stat.GetHitsInSuccession(), 1);
    EXPECT_EQ(stat.GetMissedBeforeHit(), 0);
    // The record holds the counters as they stood before this hit set them back to 0.
    const ISpyStat::Find& d = stat.Clicks().at("L.xml#d");
    EXPECT_EQ(d.levelTime, 37.5f);
    EXPECT_EQ(d.missedBeforeHit, 2);
    EXPECT_EQ(d.hintsBeforeHit, 1);
    // A piece found again counts, but its first record stays.
    stat.AddMiss();
    stat.AddHit("L.xml#d");
    // Four different finds and one repeat make five hits.
    EXPECT_EQ(stat.GetHits(), 5);
    EXPECT_EQ(stat.GetMissedBeforeHit(), 0);
    EXPECT_EQ(stat.Clicks().at("L.xml#d").missedBeforeHit, 2);

    // The bonus1 counters keep a streak of their own, and a hint ends it.
    stat.AddBonus1Hit();
    stat.AddBonus1Hit();
    EXPECT_EQ(stat.GetBonus1HitsInSuccession(), 2);
    stat.AddBonus1Hint();
    EXPECT_EQ(stat.GetBonus1HitsInSuccession(), 0);
}

TEST_F(ISpyStatTest, TheSavedElementReadsBackWithWholeSecondsAndTheFindsComeBackFromTheirLog) {
    Place("Ann Lee", 1, 4);
    // These are the names under which the three record types are saved.
    const char* types[] = {"ispy", "bonus", "altar"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ISpyStat stat;
        if (std::string(type) == "ispy") stat.ResetISpy();
        if (std::string(type) == "bonus") stat.ResetBonus();
        if (std::string(type) == "altar") stat.ResetAltar();
        stat.AddLevelTime(59.9f);
        stat.AddBonus1Time(12.7f);
        stat.AddHit("L.xml#a2e3");
        stat.AddMiss();
        stat.AddHint();
        stat.AddBonus1Hit();
        stat.AddBonus1Miss();
        stat.AddBonus1Hint();
        Xml::TiXmlElement player("Player");
        // An element that is already there shows that Save appends and does not replace.
        player.LinkEndChild(new Xml::TiXmlElement("Other"));
        stat.Save(&player, "Ann Lee");
        const Xml::TiXmlElement* saved = player.LastChild()->ToElement();
        ASSERT_NE(saved, nullptr);
        EXPECT_STREQ(saved->Value(), "ISpyStat") << "the record's element comes last";
        // The fraction is cut, not rounded: 59.9 s becomes 59 and 12.7 s becomes 12.
        EXPECT_STREQ(saved->Attribute("levelTime"), "59");
        EXPECT_STREQ(saved->Attribute("bonus1Time"), "12");
        EXPECT_STREQ(saved->Attribute("type"), type);
        // Joins the attribute names so that their order in the file is checked too, not just their
        // presence.
        std::string order;
        for (const Xml::TiXmlAttribute* a = saved->FirstAttribute(); a; a = a->Next()) order += std::string(a->Name()) + " ";
        EXPECT_EQ(order, "levelTime hits missed hints bonus1Time bonus1Hits bonus1Missed bonus1Hints type "
                         "missedBeforeHit hintsBeforeHit hitsInSuccession bonus1HitsInSuccession ");

        ISpyStat loaded;
        loaded.Load(&player, "Ann Lee");
        EXPECT_FALSE(loaded.IsEmpty());
        EXPECT_EQ(loaded.GetType(), stat.GetType());
        // The fraction was lost in the element, so the loaded time is 59 and not 59.9.
        EXPECT_EQ(loaded.GetLevelTime(), 59.0f);
        EXPECT_EQ(loaded.GetBonus1Time(), 12.0f);
        EXPECT_EQ(loaded.GetHits(), 1);
        EXPECT_EQ(loaded.GetMissed(), 1);
        EXPECT_EQ(loaded.GetHints(), 1);
        EXPECT_EQ(loaded.GetBonus1Hits(), 1);
        EXPECT_EQ(loaded.GetBonus1Missed(), 1);
        EXPECT_EQ(loaded.GetBonus1Hints(), 1);
        EXPECT_EQ(loaded.GetHintsBeforeHit(), 1);
        EXPECT_EQ(loaded.GetMissedBeforeHit(), 1);
        // The hit was followed by a miss, so the streak was already 0 when it was saved.
        EXPECT_EQ(loaded.GetHitsInSuccession(), 0);
        ASSERT_EQ(loaded.Clicks().count("L.xml#a2e3"), 1u);
        // Finds come from the separate log and so keep their decimal, although the level time
        // beside them was cut to 59.
        EXPECT_EQ(loaded.Clicks().at("L.xml#a2e3").levelTime, 59.9f) << "the find's time has one decimal";
    }
    EXPECT_EQ(log->Total(), 0) << log->Text();
}

TEST_F(ISpyStatTest, AnEmptyRecordWritesNoElementAndAMissingElementLeavesItEmpty) {
    ISpyStat stat;
    Xml::TiXmlElement player("Player");
    stat.Save(&player, "Ann");
    // A record that was never reset or counted leaves no trace in the player's element.
    EXPECT_EQ(player.FirstChild(), nullptr);
    stat.ResetBonus();
    stat.AddLevelTime(5.0f);
    // The player has no saved element, so the 5 s counted before are wiped, but the type set by
    // ResetBonus is not.
    stat.Load(&player, "Ann");
    EXPECT_TRUE(stat.IsEmpty());
    EXPECT_EQ(stat.GetLevelTime(), 0.0f);
    EXPECT_TRUE(stat.IsBonus()) << "the type stays as it was";
    EXPECT_EQ(log->Total(), 0);
}

TEST_F(ISpyStatTest, ABrokenSavedElementIsReportedAndReadsZeroWhereItIsBroken) {
    struct Case {
        const char* element;
        const char* report;
        int hits;
        int type;
    };
    // A missing attribute reads as 0, and a missing or unknown type as unset. "4x" keeps the
    // digits before the letter and gives 4. The eleven nines stop at nine digits, because a tenth
    // would pass the largest value.
    const Case cases[] = {
        {R"(<ISpyStat levelTime="3" missed="1" hints="0" bonus1Time="0" bonus1Hits="0" bonus1Missed="0" type="ispy"/>)",
         R"(statXml->Attribute("hits"))", 0, ISpyStat::TYPE_ISPY},
        {R"(<ISpyStat levelTime="3" hits="4" missed="1" hints="0" bonus1Time="0" bonus1Hits="0" bonus1Missed="0"/>)",
         R"(statXml->Attribute("type"))", 4, ISpyStat::TYPE_UNSET},
        {R"(<ISpyStat levelTime="3" hits="4" missed="1" hints="0" bonus1Time="0" bonus1Hits="0" bonus1Missed="0" type="match3"/>)",
         "false", 4, ISpyStat::TYPE_UNSET},
        {R"(<ISpyStat levelTime="3" hits="4x" missed="1" hints="0" bonus1Time="0" bonus1Hits="0" bonus1Missed="0" type="bonus"/>)",
         "image == ToString(value)", 4, ISpyStat::TYPE_BONUS},
        {R"(<ISpyStat levelTime="3" hits="99999999999" missed="1" hints="0" bonus1Time="0" bonus1Hits="0" bonus1Missed="0" type="altar"/>)",
         "value <= (MAX_VALUE - d) / 10", 999999999, ISpyStat::TYPE_ALTAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        testing_support::ReportLog caseLog;
        Xml::TiXmlDocument doc;
        // Load looks for the element inside the player's element, so each case is wrapped in one.
        doc.Parse((std::string("<Player>") + c.element + "</Player>").c_str());
        ISpyStat stat;
        stat.Load(doc.RootElement(), "Ann");
        EXPECT_FALSE(stat.IsEmpty());
        EXPECT_EQ(stat.GetHits(), c.hits);
        EXPECT_EQ(stat.GetType(), c.type);
        // Damage to one attribute leaves the others readable.
        EXPECT_EQ(stat.GetMissed(), 1);
        EXPECT_GE(caseLog.Count(c.report), 1) << caseLog.Text();
    }
    ISpyStat stat;
    // A null parent counts as having nothing saved.
    stat.Load(nullptr, "Ann");
    EXPECT_TRUE(stat.IsEmpty());
}

TEST_F(ISpyStatTest, TheFindsLogHasOneLineAFindInKeyOrderAndReadsBackItsOwnText) {
    ISpyStat stat = Counted(0, 0);
    stat.AddMiss();
    stat.AddMiss();
    stat.AddLevelTime(37.5f);
    stat.AddHit("L.xml#a2e3");
    stat.AddHint();
    stat.AddLevelTime(1.04f);
    stat.AddHit("A.xml#z");
    // The second find comes first because lines are sorted by key, not by time. Its time is 37.5 +
    // 1.04 = 38.54, written as 38.5. The third column counts the misses before the find and the
    // fourth the hints: 2 and 0 for the first find, 0 and 1 for the second.
    EXPECT_EQ(stat.ClicksText(), "ID;Time;Clicks;Hints;\nA.xml#z;38.5;0;1;\nL.xml#a2e3;37.5;2;0;\n");

    ISpyStat read;
    read.LoadClicksFromText(stat.ClicksText());
    // The texts are compared, not the times, since 38.54 comes back as 38.5.
    EXPECT_EQ(read.ClicksText(), stat.ClicksText());
    EXPECT_EQ(log->Total(), 0);
}

TEST_F(ISpyStatTest, ReadingTheFindsLogStopsAtAnEmptyLineAndKeepsWhatItHasAlready) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> keys;
        const char* report;
    };
    // A line with three fields is dropped and reported, and reading goes on with the next one. A
    // line whose fields are no numbers is kept under its key without a report.
    const Case cases[] = {
        {"an empty line ends it", "ID;Time;Clicks;Hints;\na;1.5;0;2;\n\nb;2;0;0;\n", {"a"}, nullptr},
        {"the last ';' may be missing", "ID;Time;Clicks;Hints;\na;1.5;0;2\n", {"a"}, nullptr},
        {"Windows line ends", "ID;Time;Clicks;Hints;\r\na;1.5;0;2;\r\nb;3;1;1;\r\n", {"a", "b"}, nullptr},
        {"a line of three fields", "ID;Time;Clicks;Hints;\na;1.5;0;\nb;3;1;1;\n", {"b"}, "values.size() == 4"},
        {"a key read twice", "ID;Time;Clicks;Hints;\na;1.5;0;2;\na;9;9;9;\n", {"a"}, "wasInserted"},
        {"only the header", "ID;Time;Clicks;Hints;", {}, nullptr},
        {"no number", "ID;Time;Clicks;Hints;\na;x;y;z;\n", {"a"}, nullptr},
        {"a time beyond any number", "ID;Time;Clicks;Hints;\na;1e99;0;0;\n", {"a"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ReportLog caseLog;
        ISpyStat stat;
        stat.LoadClicksFromText(c.text);
        std::vector<std::string> keys;
        for (const auto& entry : stat.Clicks()) keys.push_back(entry.first);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(caseLog.Total(), c.report ? 1 : 0) << caseLog.Text();
        if (c.report) {
            EXPECT_EQ(caseLog.Count(c.report), 1);
        }
        // A time such as 1e99 does not fit a float; without this check an infinite value could
        // pass unseen.
        for (const auto& entry : stat.Clicks()) EXPECT_TRUE(std::isfinite(entry.second.levelTime));
    }
    ISpyStat twice;
    // The first line is skipped whatever it says: "h" serves as a header here.
    twice.LoadClicksFromText("h\na;1.5;0;2;\n");
    EXPECT_EQ(twice.Clicks().at("a").levelTime, 1.5f);
    EXPECT_EQ(twice.Clicks().at("a").hintsBeforeHit, 2);
}

TEST_F(ISpyStatTest, FieldsAreTheTextsBeforeEachSemicolon) {
    using Fields = std::vector<std::string>;
    // A semicolon closes a field, so a trailing one adds no empty field, and both spellings give
    // four.
    EXPECT_EQ(ISpyStat::SplitFields("a;1.5;0;2;"), (Fields{"a", "1.5", "0", "2"}));
    EXPECT_EQ(ISpyStat::SplitFields("a;1.5;0;2"), (Fields{"a", "1.5", "0", "2"}));
    EXPECT_EQ(ISpyStat::SplitFields(";;x"), (Fields{"", "", "x"}));
    // Even an empty text gives one field, which is empty.
    EXPECT_EQ(ISpyStat::SplitFields(""), (Fields{""}));
}

TEST_F(ISpyStatTest, TheLevelLogRowHasItsColumnsByLevelKind) {
    PlayerInfo& player = Place("Ann", 1, 4);
    // 37 minutes and 59 seconds appear as 37: play time is written in whole minutes, with the rest
    // cut.
    player.totalTime = 37 * 60 + 59.0f;
    ISpyStat stat = Counted(24, 3, 1);
    stat.AddLevelTime(125.5f);
    // The ten match-3 levels before it make this level number 11. The time of 125.5 s is written
    // as 126, whereas the saved element would cut it to 125. The four bonus columns stay empty for
    // this kind of level.
    EXPECT_EQ(stat.LogRow(), "37;11;L.xml;126;24;3;1;;;;;\n");

    PlayerInfo& bonus = Place("Bea", 7, 2);
    bonus.totalTime = 600.0f;
    ISpyStat placed;
    placed.ResetBonus();
    placed.AddLevelTime(59.9f);
    placed.AddBonus1Time(30.5f);
    placed.AddBonus1Hit();
    placed.AddBonus1Miss();
    placed.AddBonus1Hint();
    placed.AddHit("B7.xml#1");
    // The bonus level is the third round of its stage, so its number is 3 + 6 + 50 = 59. This kind
    // fills all eleven columns.
    EXPECT_EQ(placed.LogRow(), "10;59;B7.xml;60;1;0;0;31;1;1;1;\n") << "stage 7: the round, 6 and five tens";

    Place("Cid", 0, 1);
    ISpyStat altar;
    altar.ResetAltar();
    altar.AddBonus1Hit();
    altar.AddHit("x");
    // An altar has no level file, so its name is fixed. The ordinary hit is counted but not
    // written: those columns stay empty, and only the bonus1 hits and misses appear.
    EXPECT_EQ(altar.LogRow(), "0;1;Altar;0;;;;;1;0;;\n");
}

TEST_F(ISpyStatTest, TheLevelLogGrowsByARowAndStartsAfreshWhenItsHeaderDiffers) {
    PlayerInfo& player = Place("Ann Lee", 1, 4);
    player.totalTime = 60.0f;
    ISpyStat stat = Counted(2, 0);
    const std::string path = ISpyStat::LogPath("Ann Lee");
    EXPECT_EQ(path, user / "Log/StatISpy_" + SafeFileName("Ann Lee") + ".ods");
    const std::string header = "PlayT;Lvl;Name;Time;T;L;Hint;BTime;BT;BL;BHint\n";
    const std::string row = "1;11;L.xml;0;2;0;0;;;;;\n";

    // The method takes no name and writes to the log of the active player, set by Place above.
    stat.SaveLog();
    EXPECT_EQ(testing_support::ReadFile(path), header + row);
    stat.SaveLog();
    EXPECT_EQ(testing_support::ReadFile(path), header + row + row);
    // A different first line means other columns, so the old rows are thrown away and not mixed
    // with new ones.
    testing_support::WriteFile(path, "PlayT;Lvl;Name;Time\nold;row;\n");
    stat.SaveLog();
    EXPECT_EQ(testing_support::ReadFile(path), header + row);
    EXPECT_TRUE(testing_support::FileExists(ISpyStat::ClicksPath("Ann Lee"))) << "the finds are written with it";

    gameInfo.setSaveStat(false);
    stat.SaveLog();
    EXPECT_EQ(testing_support::ReadFile(path), header + row) << "nothing is written without the option";
}

TEST_F(ISpyStatTest, APlayersNameBecomesOneFileInsideTheLogFolder) {
    // The names hold path separators, parent folders, a space and nothing at all; each has to end
    // up as a single usable file name.
    const std::string names[] = {"../../escape", "/etc/passwd", "a\\b", "Ann Lee", ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (const std::string& path : {ISpyStat::LogPath(name), ISpyStat::ClicksPath(name)}) {
            const std::string folder = user / "Log/";
            // Three checks together confine the path: it begins with the log folder, has no
            // further separator behind it, and contains no step to a parent folder.
            ASSERT_EQ(path.compare(0, folder.size(), folder), 0);
            EXPECT_EQ(path.find('/', folder.size()), std::string::npos);
            EXPECT_EQ(path.find(".."), std::string::npos);
        }
        ISpyStat stat;
        stat.AddHit("k");
        stat.SaveClicks(name);
        // The path is also tried for real, so a name the file system refuses would fail here, the
        // empty one included.
        EXPECT_TRUE(testing_support::FileExists(ISpyStat::ClicksPath(name)));
    }
    // Replacing odd characters must not merge two players: a space and an underscore give
    // different files.
    EXPECT_NE(ISpyStat::ClicksPath("Ann Lee"), ISpyStat::ClicksPath("Ann_Lee"));
}

}  // namespace
