// The levels list, the match-3 level table, the stage music and the gameplay constants, and the game
// folder's own files read through them.
#include <filesystem>
#include <map>
#include <set>

#include "StateFixture.h"
#include "core/Xml.h"
#include "platform/paths/AtomicFile.h"

namespace {

using testing_support::ReadFile;
using DataTablesTest = StateFixture;

// Builds one slot with numbered ids: two levels become L0 and L1, two artefacts a0 and a1. The
// extra text goes straight after the type attribute, so it has to begin with a space.
std::string Slot(const std::string& type, int levels, int artefacts, const std::string& extra = "") {
    std::string text = "<Levels type=\"" + type + "\"" + extra + ">";
    for (int i = 0; i < levels; ++i) text += "<level id=\"L" + std::to_string(i) + "\"/>";
    for (int i = 0; i < artefacts; ++i) text += "<artefact id=\"a" + std::to_string(i) + "\"/>";
    return text + "</Levels>";
}

// The report is the text of the condition that fails, which is the key the log counts assertions
// by.
struct SlotCase {
    std::string slot;
    const char* report;  // "" when the slot is as it should be
};

TEST_F(DataTablesTest, SlotsAreCheckedAndKeptAllTheSame) {
    // Each bad row breaks a single rule. Three levels with three artefacts agree in number but are
    // neither 2 nor 4; three levels with two artefacts have a permitted count but do not agree.
    // The row "match3" shows that the type is compared with regard to case.
    const SlotCase cases[] = {
        {Slot("Match3", 2, 2), ""},
        {Slot("Match3", 4, 4), ""},
        {Slot("Match3", 3, 3), "artefactsCount == 4 || artefactsCount == 2"},
        {Slot("Match3", 3, 2), "levelsCount == artefactsCount"},
        {Slot("ISpy", 1, 4, " file=\"f\""), ""},
        {Slot("ISpy", 1, 4), "levelsXml->Attribute(\"file\") != NULL"},
        {Slot("ISpy", 2, 4, " file=\"f\""), "levelsCount == 1"},
        {Slot("ISpy", 1, 3, " file=\"f\""), "artefactsCount == 4"},
        {Slot("Bonus", 1, 1, " file=\"f\" actions=\"g\""), ""},
        {Slot("Bonus", 2, 1, " file=\"f\" actions=\"g\""), "levelsCount == 1"},
        {Slot("Bonus", 1, 1, " file=\"f\""), "levelsXml->Attribute(\"actions\") != NULL"},
        {Slot("match3", 2, 2), "false"},
        {Slot("", 2, 2), "false"},
    };
    for (const SlotCase& c : cases) {
        // The log keeps growing over the rows, and some conditions, such as levelsCount == 1, turn
        // up in more than one. Each row is therefore measured against the counts just before its
        // load.
        const int before = log.Total();
        const int reportsBefore = *c.report ? log.Count(c.report) : 0;
        ASSERT_TRUE(info.LoadLevelsListFromText("<L><S>" + c.slot + "</S></L>"));
        ASSERT_EQ(info.StageList().size(), 1u);
        // Holds for the bad rows too: a reported slot stays in the list, so the slots after it
        // would keep their numbers.
        ASSERT_EQ(info.StageList()[0]._levels.size(), 1u) << c.slot;
        if (*c.report) {
            EXPECT_EQ(log.Count(c.report), reportsBefore + 1) << c.slot;
        } else {
            // A good slot is held to the total, so a report of any other condition would be
            // noticed as well.
            EXPECT_EQ(log.Total(), before) << c.slot;
        }
    }
    // A bonus slot with one level too many keeps both names, its type and its actions; nothing is
    // cut down to the permitted count.
    ASSERT_TRUE(info.LoadLevelsListFromText("<L><S>" + Slot("Bonus", 2, 1, " file=\"f\" actions=\"g\"") + "</S></L>"));
    EXPECT_EQ(info.StageList()[0]._levels[0]._levelNames, (std::vector<std::string>{"L0", "L1"}));
    EXPECT_EQ(info.StageList()[0]._levels[0]._type, MyLevelInfo::TYPE_BONUS);
    EXPECT_EQ(info.StageList()[0]._levels[0]._actions, "g");
}

TEST_F(DataTablesTest, AStageWithoutSlotsKeepsItsPlace) {
    // The stages are told by position and not by element name. If the empty first one were
    // dropped, the list would have a single stage and the place set below would not exist.
    ASSERT_TRUE(info.LoadLevelsListFromText("<L><First/><Second>" + Slot("Match3", 2, 2) + "</Second></L>"));
    ASSERT_EQ(info.StageList().size(), 2u);
    EXPECT_TRUE(info.StageList()[0]._levels.empty());
    Place("Abe", 2, 1, 2);
    // Places count from 1 while the ids made by Slot count from 0, so level 2 of the second
    // stage's first slot is L1.
    EXPECT_EQ(info.getLevelFileName(), "L1");
}

// Twenty thousand slots of a bad type are one assertion naming the first, and one line with the count of the
// rest; the next load of the list tells its faults again.
TEST_F(DataTablesTest, ThousandsOfBadSlotsAreToldOnceWithTheCountOfTheRest) {
    std::string text = "<L><S>";
    // One more than twenty thousand: the first slot is told in full and the remaining 20000 are
    // only counted.
    for (int i = 0; i < 20001; ++i) text += Slot("Nonsense", 2, 2);
    text += "</S></L>";
    // Every expected count equals the number of the load, so each load must add exactly one
    // report. A limit that lasted beyond one load would leave the second round at 1.
    for (int load = 1; load <= 2; ++load) {
        ASSERT_TRUE(info.LoadLevelsListFromText(text));
        ASSERT_EQ(info.StageList()[0]._levels.size(), 20001u);
        EXPECT_EQ(log.Count("false\nstage 1, slot 1, type \"Nonsense\""), load);
        EXPECT_EQ(log.Total(), load);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), "a slot of an unknown type: and 20000 more"), load);
    }
    // The bound covers both loads together. Even a single character per bad slot would exceed it.
    EXPECT_LT(log.Text().size(), 4000u);
}

TEST_F(DataTablesTest, ABrokenListIsReportedAndEmpty) {
    // Four ways of failing: nothing at all, elements left open, text without markup, and a
    // declaration followed by the first two bytes of a three-byte UTF-8 character.
    for (const char* text : {"", "<L><S>", "no xml at all", "<?xml version=\"1.0\"?>\xE2\x82"}) {
        // A good list with one stage is loaded before each bad text, so that the empty list
        // afterwards proves the failed load cleared it.
        info.LoadLevelsListFromText("<L><S/></L>");
        const int before = log.Count("isLoaded");
        EXPECT_FALSE(info.LoadLevelsListFromText(text)) << text;
        EXPECT_TRUE(info.StageList().empty()) << text;
        EXPECT_EQ(log.Count("isLoaded"), before + 1) << text;
    }
}

TEST_F(DataTablesTest, LevelTableEntriesAndTheirDefaults) {
    // The first entry leaves out rainVolume, BGTime and BGStartTime to show their defaults. The
    // second has another element name and odd values in the same attributes.
    ASSERT_TRUE(info.LoadLevelMapFromText(R"(<Levels>
        <Level name="One" time="90" chips="123" sun_inc4="0.1" sun_inc5="0.2" sun_inc6="0.3" tip_time="5" qMusor="1" addBonusK="2" alpha="200">
            <Line>111</Line><Line/><Line>1A1</Line></Level>
        <Other name="Two" rainVolume="12abc" BGTime="" BGStartTime="7" time="1" chips="1" sun_inc4="0" sun_inc5="0" sun_inc6="0" tip_time="0" qMusor="0" addBonusK="0" alpha="0"/>
    </Levels>)"));
    ASSERT_EQ(info.LevelMap().size(), 2u) << "every element after the first Level";
    const Match3LevelParams& one = info.LevelMap()[0];
    EXPECT_EQ(one.rainVolume, "0");
    EXPECT_EQ(one.BGTime, "1000");
    EXPECT_EQ(one.BGStartTime, "350");
    EXPECT_EQ(one.sun_inc6, "0.3");
    // An empty Line stays as an empty row, so the rows after it keep their index.
    EXPECT_EQ(one.Line, (std::vector<std::string>{"111", "", "1A1"}));
    const Match3LevelParams& two = info.LevelMap()[1];
    // Of "12abc" the leading number is kept.
    EXPECT_EQ(two.rainVolume, "12");
    // An attribute that is present but empty stays empty; the default of 1000 is for an absent
    // one.
    EXPECT_EQ(two.BGTime, "");
    EXPECT_EQ(two.BGStartTime, "7");

    // Unlike the levels list, which a failed load empties, this table keeps its two entries.
    EXPECT_FALSE(info.LoadLevelMapFromText("<Levels><Level"));
    EXPECT_EQ(info.LevelMap().size(), 2u) << "a table that does not load changes nothing";
    EXPECT_EQ(log.Total(), 0) << "nor says anything";
}

TEST_F(DataTablesTest, TheEditorsTableIsWrittenBesideTheSavesInItsOwnOrder) {
    // The attributes stand in a different order from the one expected below, so the test shows
    // that the writer follows a fixed order and not that of the input.
    ASSERT_TRUE(info.LoadLevelMapFromText(R"(<Levels><Level alpha="9" BGTime="800" rainVolume="3" BGStartTime="100" name="One" time="90" chips="12" sun_inc4="a" sun_inc5="b" sun_inc6="c" tip_time="5" qMusor="1" addBonusK="2"><Line>11</Line></Level></Levels>)"));
    info.SaveLevelMap();
    EXPECT_FALSE(testing_support::FileExists(game / "levelnew.xml"));
    // The text is compared exactly, including the indentation by four spaces and the final line
    // break.
    EXPECT_EQ(ReadFile(user / "levelnew.xml"),
              "<Levels>\n    <Level name=\"One\" time=\"90\" chips=\"12\" sun_inc4=\"a\" sun_inc5=\"b\" sun_inc6=\"c\" "
              "tip_time=\"5\" qMusor=\"1\" addBonusK=\"2\" rainVolume=\"3\" BGStartTime=\"100\" BGTime=\"800\" "
              "alpha=\"9\">\n        <Line>11</Line>\n    </Level>\n</Levels>\n");
}

TEST_F(DataTablesTest, TheTableTheEditorWroteIsTheOneLoadedAgain) {
    testing_support::WriteFile(game / "levelnew.xml", R"(<Levels><Level name="One" time="90" chips="12" sun_inc4="0" sun_inc5="0" sun_inc6="0" tip_time="5" qMusor="1" addBonusK="2" alpha="9"><Line>11</Line></Level></Levels>)");
    // There is no table beside the saves yet, so this load falls back to the game folder's, whose
    // time is 90.
    info.LoadLevelMap();
    ASSERT_EQ(info.LevelMap().size(), 1u);
    EXPECT_EQ(info.LevelMap()[0].time, "90");
    // The three times tell the sources apart later on: 90 is the game folder's table, 45 the first
    // save and 30 the second.
    info.LevelMap()[0].time = "45";
    info.LevelMap()[0].Line = {"111", "1A1"};
    info.SaveLevelMap();
    info.LoadLevelMap();
    ASSERT_EQ(info.LevelMap().size(), 1u);
    EXPECT_EQ(info.LevelMap()[0].time, "45") << "the edited table, not the game folder's";
    EXPECT_EQ(info.LevelMap()[0].Line, (std::vector<std::string>{"111", "1A1"}));

    // A copy that is no document gives way to its backup, and with none to the game folder's table.
    info.LevelMap()[0].time = "30";
    // The second save replaces an existing file, and the one it replaces, with time 45, becomes
    // the backup.
    info.SaveLevelMap();
    // Only the newest copy is spoilt. The load must pass over it and take 45 from the backup, not
    // 90 from the game folder.
    testing_support::WriteFile(user / "levelnew.xml", "<Levels><Level");
    info.LoadLevelMap();
    EXPECT_EQ(info.LevelMap()[0].time, "45") << "the backup";
    // With the backup gone and the newest copy still unreadable, the game folder's table is the
    // last resort.
    std::filesystem::remove(platform::BackupPath(user / "levelnew.xml"));
    info.LoadLevelMap();
    EXPECT_EQ(info.LevelMap()[0].time, "90");
}

TEST_F(DataTablesTest, StageMusicByEntry) {
    // Entries are numbered from 0 in the order of the Stage elements. The second has no names, and
    // neither its delay nor its start fade speed is a usable number.
    ASSERT_TRUE(info.LoadMusicInfoFromText(R"(<Resources><MusicInfo>
        <Stage startMusic="Start1" mainMusic="Main1" mainMusicDelay="4.5" startFadeSpeed="1" mainFadeSpeed="2"/>
        <Stage mainMusicDelay="nan" startFadeSpeed="x" mainFadeSpeed="3"/>
    </MusicInfo></Resources>)"));
    EXPECT_EQ(info.getStageStartMusicName(0), "Start1");
    EXPECT_EQ(info.getStageMainMusicName(0), "Main1");
    EXPECT_FLOAT_EQ(info.getStageMainMusicDelay(0), 4.5f);
    EXPECT_FLOAT_EQ(info.getStageStartFadeSpeed(0), 1.0f);
    EXPECT_FLOAT_EQ(info.getStageMainFadeSpeed(1), 3.0f);
    EXPECT_EQ(info.getStageMainMusicName(1), "");
    // The text "nan" is read as 0, so a value that is not a number does not reach the timing of
    // the music.
    EXPECT_EQ(info.getStageMainMusicDelay(1), 0.0f);
    // One index below the range, the first one past the two entries, and one far beyond. All give
    // an empty name or 0.
    for (int i : {-1, 2, 1000000}) {
        EXPECT_EQ(info.getStageStartMusicName(i), "") << i;
        EXPECT_EQ(info.getStageMainMusicName(i), "") << i;
        EXPECT_EQ(info.getStageMainMusicDelay(i), 0.0f) << i;
        EXPECT_EQ(info.getStageStartFadeSpeed(i), 0.0f) << i;
        EXPECT_EQ(info.getStageMainFadeSpeed(i), 0.0f) << i;
    }
    EXPECT_FALSE(info.LoadMusicInfoFromText("<Resources>"));
    EXPECT_EQ(log.Count("isLoaded"), 1);
    // A failed load also drops the entries read before, so Start1 is gone.
    EXPECT_EQ(info.getStageStartMusicName(0), "");
}

TEST_F(DataTablesTest, WithoutTheMusicFileTheStagesHaveNoMusicOfTheirOwn) {
    // Music is loaded first so that the empty name after the next load shows that a missing file
    // clears it.
    ASSERT_TRUE(info.LoadMusicInfoFromText(R"(<R><MusicInfo><Stage startMusic="S" mainMusicDelay="1" startFadeSpeed="1" mainFadeSpeed="1"/></MusicInfo></R>)"));
    info.LoadMusicInfo();
    EXPECT_EQ(info.getStageStartMusicName(0), "");
    // A missing file is mentioned in the log's text but is no assertion, so the total stays at 0.
    EXPECT_EQ(log.Total(), 0);
    EXPECT_NE(log.Text().find("No stage music: Music.xml is missing"), std::string::npos);
    testing_support::WriteFile(game / "Music.xml", "<R><MusicInfo><Stage startMusic=\"T\" mainMusicDelay=\"1\" "
                                                   "startFadeSpeed=\"1\" mainFadeSpeed=\"1\"/></MusicInfo></R>");
    info.LoadMusicInfo();
    EXPECT_EQ(info.getStageStartMusicName(0), "T");
    // Now the file exists but its elements are left open, which is reported where a missing file
    // was not.
    testing_support::WriteFile(game / "Music.xml", "<R><MusicInfo>");
    info.LoadMusicInfo();
    EXPECT_EQ(log.Count("isLoaded"), 1) << "a file that is there must be whole";
}

TEST_F(DataTablesTest, GameplayConstantsAndTheirDefaults) {
    ASSERT_TRUE(info.LoadGameplayConstFromText(R"(<C><TimeBonus value="2.5"/><LifeBonusScores scores="5000"/>
        <MaxTrashOnField count="3"/><AddMaxTrashOnCycle count="2"/><TimeShowHint time="6"/><TimeButtonBlock time="1.5"/>
        <FinalScrollSpeed value="30"/><CreditsScrollSpeed value="40"/><ChangePlaceLevel value="1"/>
        <PosWelcomeInMainMenu x="10" y="20"/><Common><Other value="1"/></Common></C>)"));
    const GameplayConst& c = info.Constants();
    EXPECT_FLOAT_EQ(c.timeBonus, 2.5f);
    EXPECT_EQ(c.lifeBonusScores, 5000);
    EXPECT_EQ(c.maxTrashOnField, 3);
    EXPECT_EQ(c.addMaxTrashOnCycle, 2);
    EXPECT_FLOAT_EQ(c.timeShowHint, 6.0f);
    EXPECT_FLOAT_EQ(c.timeButtonBlock, 1.5f);
    EXPECT_FLOAT_EQ(c.finalScrollSpeed, 30.0f);
    EXPECT_FLOAT_EQ(c.creditsScrollSpeed, 40.0f);
    EXPECT_TRUE(c.changePlaceLevel);
    EXPECT_EQ(c.posWelcomeInMainMenu, Point(10, 20));
    EXPECT_EQ(c.posShowHint, Point(50, 7)) << "absent: the default";
    // The parsed document stays available beside the struct, for elements such as Common that have
    // no field in it.
    EXPECT_NE(info.GameplayConstDocument().RootElement()->FirstChildElement("Common"), nullptr);

    // A new object is needed here: the values loaded above would otherwise be hard to tell from
    // defaults.
    GameInfo fresh;
    fresh.LoadGameplayConstFromText("<C/>");
    EXPECT_FALSE(fresh.Constants().changePlaceLevel);
    EXPECT_EQ(fresh.Constants().posWelcomeInMainMenu, Point(122, 67));
}

// The time-to-score count steps by this constant: below 1 it would never end.
TEST_F(DataTablesTest, TheTimeBonusIsNeverBelowOne) {
    // Values below 1 are raised to 1 and text that is no number gives 1. Infinity also becomes 1
    // instead of passing as a large value. 2.5 is kept, and 1 itself is the boundary.
    const std::pair<const char*, float> cases[] = {{"0", 1.0f},   {"0.5", 1.0f}, {"-3", 1.0f},   {"nan", 1.0f},
                                                   {"abc", 1.0f}, {"inf", 1.0f}, {"2.5", 2.5f}, {"1", 1.0f}};
    for (const auto& [text, value] : cases) {
        GameInfo fresh;
        fresh.LoadGameplayConstFromText(std::string("<C><TimeBonus value=\"") + text + "\"/></C>");
        EXPECT_FLOAT_EQ(fresh.Constants().timeBonus, value) << text;
    }
}

// The game folder's own tables: what they name exists and holds together.
TEST_F(DataTablesTest, TheGameFolderTablesHoldTogether) {
    // The macro has to expand to a string literal, because it is joined with the literal after it
    // at compile time.
    const std::string data = ORVANDEL_SOURCE_DIR "/data";
    // Only the game folder is switched to the data folder of the source tree; the user folder
    // remains the fixture's own.
    info.SetFolders(data, user.Path());
    info.LoadLevelsList();
    info.LoadLevelMap();
    info.LoadGameplayConst();
    EXPECT_EQ(log.Total(), 0) << log.Text();
    ASSERT_EQ(info.StageList().size(), 7u);
    // Filled from the level table first, then used below to look up the names the match-3 slots
    // give.
    std::set<std::string> levels;
    for (const Match3LevelParams& level : info.LevelMap()) {
        EXPECT_TRUE(levels.insert(level.name).second) << level.name;
        // Fatal, since the width of each row is compared with that of row 0.
        ASSERT_FALSE(level.Line.empty()) << level.name;
        ASSERT_LE(level.Line.size(), 11u) << level.name;
        int pieces = 0;
        for (const std::string& row : level.Line) {
            // All rows of a level must be equally long, which makes the board a rectangle of at
            // most 11 by 11.
            EXPECT_EQ(row.size(), level.Line[0].size()) << level.name;
            EXPECT_LE(row.size(), 11u) << level.name;
            // The search returns npos when the row holds nothing but the listed characters. A new
            // kind of cell has to be added to this list.
            EXPECT_EQ(row.find_first_not_of("0*1V-+ZXMLBRTA"), std::string::npos) << level.name << ": " << row;
            // The letter A is counted over the whole board, and the total must lie between 1 and
            // 19.
            pieces += static_cast<int>(std::count(row.begin(), row.end(), 'A'));
        }
        EXPECT_GE(pieces, 1) << level.name;
        EXPECT_LT(pieces, 20) << level.name;
        EXPECT_GE(level.chips.size(), 3u) << level.name;
        // The rain's scale.
        EXPECT_TRUE(level.rainVolume >= "0" && level.rainVolume <= "3" && level.rainVolume.size() == 1)
            << level.name << ": rainVolume " << level.rainVolume;
    }
    // Declared outside the stage loop, so an artefact id must be unique over all seven stages and
    // not just within its own.
    std::set<std::string> artefacts;
    for (int stage = 1; stage <= 7; ++stage) {
        // The artefact count is asked for without naming a stage, so the player has to be placed
        // in the stage beforehand.
        Place("Abe", stage, 1, 1);
        EXPECT_EQ(info.GetStageArtefactCount() % 4, 0) << stage;
        for (const MyLevelInfo& slot : info.StageList()[stage - 1]._levels) {
            for (const std::string& id : slot._artId) EXPECT_TRUE(artefacts.insert(id).second) << id;
            // Only the names in match-3 slots are looked up in the level table; the names in the
            // other types of slot are not checked here.
            if (slot._type == MyLevelInfo::TYPE_MATCH3) {
                for (const std::string& name : slot._levelNames) EXPECT_TRUE(levels.count(name)) << name;
            }
        }
    }
    // Checked a second time because the first check came before the players were placed and the
    // counts taken.
    EXPECT_EQ(log.Total(), 0) << log.Text();
    EXPECT_FLOAT_EQ(info.Constants().timeBonus, 5.0f);
}

// Every element of a document, depth first.
template <class F>
void ForEachElement(const Xml::TiXmlElement* elem, F f) {
    // Starts with the given element and goes on through its siblings, so passing null does
    // nothing. The function object is copied at each depth, so a caller that collects something
    // must capture it by reference, as the callers below do.
    for (; elem; elem = elem->NextSiblingElement()) {
        f(elem);
        ForEachElement(elem->FirstChildElement(), f);
    }
}

Xml::TiXmlDocument ReadDocument(const std::string& path) {
    Xml::TiXmlDocument doc;
    // A parse failure is recorded but does not stop the test, as a function with a return value
    // cannot use the fatal macros. The document may then have no root, and the callers have to
    // allow for that.
    EXPECT_TRUE(GameData::ParseXml(ReadFile(path), doc)) << path;
    return doc;
}

// A picture a constant names must be one some resource file declares, or the screen that falls back to it
// draws nothing; a text defined twice shows whichever the loader met last.
TEST_F(DataTablesTest, EveryPictureTheConstantsNameIsDeclaredAndEveryTextIsDefinedOnce) {
    const std::string data = ORVANDEL_SOURCE_DIR "/data";
    std::set<std::string> declared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".xml") continue;
        Xml::TiXmlDocument doc = ReadDocument(entry.path().string());
        // Other XML files in the folder are skipped by the name of their root element, so a
        // resource file is recognised by its content and not by its file name.
        if (!doc.RootElement() || std::string(doc.RootElement()->Value()) != "Resources") continue;
        ForEachElement(doc.RootElement(), [&](const Xml::TiXmlElement* e) {
            const std::string kind = e->Value();
            if ((kind == "texture2D" || kind == "bigtexture") && e->Attribute("id")) declared.insert(e->Attribute("id"));
        });
    }
    // Makes sure that resource files were found at all before the names are looked up in them.
    ASSERT_GT(declared.size(), 100u);
    int named = 0;
    Xml::TiXmlDocument constants = ReadDocument(data + "/GameplayConst.xml");
    ForEachElement(constants.RootElement(), [&](const Xml::TiXmlElement* e) {
        const char* value = e->Attribute("value");
        // A value that begins with '#' names a picture and the rest is its id: "#Abc" is looked up
        // as "Abc". Other values are plain constants.
        if (!value || value[0] != '#') return;
        ++named;
        EXPECT_TRUE(declared.count(value + 1)) << e->Value() << " names " << value << ", which no resource file declares";
    });
    // Keeps the test from passing when the constants were not read or no value carried the mark.
    EXPECT_GT(named, 5);

    // One map serves both files, so an id defined once in each of them counts as 2 and fails.
    std::map<std::string, int> texts;
    for (const char* file : {"Texts.xml", "ArtefactTexts.xml"}) {
        Xml::TiXmlDocument doc = ReadDocument(data + "/" + file);
        ASSERT_NE(doc.RootElement(), nullptr) << file;
        for (const Xml::TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // The map creates a new entry with 0, so the first sighting makes it 1. Only direct
            // children of the root are counted.
            if (e->Attribute("id")) ++texts[e->Attribute("id")];
        }
    }
    ASSERT_GT(texts.size(), 100u);
    for (const auto& text : texts) EXPECT_EQ(text.second, 1) << text.first << " is defined " << text.second << " times";
}

TEST_F(DataTablesTest, TheDefaultGameStateHoldsTenLinesAndEveryOption) {
    const std::string text = ReadFile(ORVANDEL_SOURCE_DIR "/data/GameInfoDefault.xml");
    ASSERT_TRUE(info.LoadGameStateFromText(text));
    EXPECT_TRUE(info.NoPlayers());
    // The high-score lines are numbered from 1 to 10, not from 0.
    for (int line = 1; line <= 10; ++line) EXPECT_FALSE(info.getHiScoresLine(line).name.empty()) << line;
    // Starts at 2 because each line is compared with the one above it. Equal scores are allowed; a
    // rising one is not.
    for (int line = 2; line <= 10; ++line) {
        EXPECT_GE(info.getHiScoresLine(line - 1).score, info.getHiScoresLine(line).score) << line;
    }
    Xml::TiXmlDocument doc;
    // The same text is parsed again to look at the attributes themselves, which the loaded state
    // is not asked about here.
    ASSERT_TRUE(GameData::ParseXml(text, doc));
    const Xml::TiXmlElement* options = doc.RootElement()->FirstChildElement("Options");
    ASSERT_NE(options, nullptr);
    for (const char* name : {"fullscreen", "relaxedmode", "environment", "sound", "music", "customCursor", "sitePath",
                             "dev", "goToSite", "saveStat", "autoChangeDif"}) {
        EXPECT_NE(options->Attribute(name), nullptr) << name;
    }
    EXPECT_NE(doc.RootElement()->Attribute("version"), nullptr);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

}  // namespace
