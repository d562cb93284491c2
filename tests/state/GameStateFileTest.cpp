// "GameInfo.xml": layout, encodings, the version rule and what is kept when a file is broken.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "StateFixture.h"
#include "core/LoadingProgress.h"
#include "core/Timer.h"
#include "core/Xml.h"
#include "platform/paths/AtomicFile.h"
#include "state/ISpyStat.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The version here is the one a user's file must carry to be accepted. The text is also compared
// byte for byte with the copy made on a first start, so its spacing and final newline matter. It
// has no LoadScreenData element, which one test relies on.
const char kDefault[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<GameInfo version="test-1">
    <Profiles />
    <ActivePlayer name="" />
    <Options fullscreen="false" relaxedmode="false" environment="70" sound="60" music="50" customCursor="1" dev="false" saveStat="false" autoChangeDif="true" />
    <HiScores>
        <HiScoresElem name="Juno" score="500" uid="32010" cycle="1" stage="1" round="1" />
    </HiScores>
</GameInfo>
)";

struct GameStateFileTest : StateFixture {
    // The base class is built before this initialiser runs, so its user folder is already there to
    // be used.
    std::string stateFile = user / "GameInfo.xml";

    // The base set-up comes first; the default state must then be in the game folder before a test
    // calls Load.
    void SetUp() override {
        StateFixture::SetUp();
        WriteFile(game / "GameInfoDefault.xml", kDefault);
        WriteFile(game / "Music.xml", "<Resources><MusicInfo/></Resources>");
    }

    // A profile with something in every part of the record.
    PlayerInfo& FullProfile(const std::string& name) {
        // Adding the profile makes it the active one, so after several calls the last name is
        // active until a test chooses another.
        info.AddNewPlayer(name);
        PlayerInfo& p = info.GetPlayer(name);
        p.lives = 2;
        p.score = 12345;
        p.pieces = 3;
        p.tiles = 77;
        p.lastScore = 12000;
        p.numMatches = 41;
        p.bonusInLevel = 2;
        p.number = 2;
        p.level = 3;
        p.stage = 4;
        p.maxLevel = 3;
        p.maxStage = 4;
        p.hintsEnabled = false;
        p.viewHistory = true;
        p.showHelp = false;
        p.cycle = 2;
        p.uid = 4242;
        p.completeLevelFactor = 5;
        p.wiseTipNumber = 6;
        p.needShowSSTip = true;
        p.numShowSS = 3;
        p.maxTakedBonus = 9;
        p.needShowFinalTextOnMap = true;
        // The fractions are deliberate: they show that the file truncates. 59.9 seconds is written
        // as 59, 0.4567 as 456 thousandths and 1.239 as 123 hundredths.
        p.levelTime = 59.9f;
        p.timeToLevel = 120.0f;
        p.sunEnergy = 0.4567f;
        p.sunCollected = 8;
        p.difficultyLevel = 1.239f;
        p.totalTime = 3600.7f;
        p.restartInfo = {70, 40, 12000, 2, 3, {1, 2, 3, 4}};
        p.bonusCount = {5, 6, 7, 8};
        p.bonusBeforeStageCount = {1, 1, 2, 2};
        p.Hints = {"TutorialBomb", "TutorialLock"};
        p.isArtefactSwapped = true;
        p.UsedArtefacts = {"Artefact_1_1", "Artefact_1_2"};
        p.ArtefactsFound = {"Artefact_4_2", "Artefact_4_1"};
        p.ElementsFound = {{"Artefact_4_3", 2}, {"Artefact_4_3", 0}};
        // The game type has to be "Match3" for the saved level on the next line to be written at
        // all.
        p.currentGameType = "Match3";
        p.savedMatch3 = {"3", "0.250000", "81.500000", "1500.000000", {"E|B|V|-4|47|", "1|2|3|4|5|"}};
        p.isTrainedISpy = true;
        p.isTrainedBonus = true;
        p.needShowAltarTip = true;
        p.numPromoTip = 2;
        p.needShowMapAltarTip = false;
        return p;
    }

    // Every option that kDefault also sets gets a different value here, so after a reload a match
    // can only come from the saved file and not from the default.
    void FillOptions() {
        info.setFullscreen(true);
        info.setRelaxedMode(true);
        info.setMusicVolume(33);
        info.setSoundVolume(44);
        info.setEnvironmentVolume(55);
        info.setCustomCursor(false);
        info.setDevOption(true);
        info.setSaveStat(true);
        info.setAutoChangeDif(false);
        ScreensaverOptions& ss = info.SSOptions();
        ss.ssEnable = false;
        ss.backgrounds = {true, false, true, false, false, true, false};
        ss.musicVolume = 20;
        ss.environmentVolume = 30;
        ss.timeMode = ScreensaverOptions::FastTime;
        ss.rainMode = ScreensaverOptions::Always;
    }

    // This run's load screen has counted that many steps (the count lives as long as the program does).
    static void LoadScreenCounted(int steps) {
        // The count belongs to the whole process and this helper can only raise it, so a test
        // asking for fewer steps than an earlier one reached fails here. Both callers use 37; when
        // they share a process, the second finds the count already there and the loop does
        // nothing. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_LE(LoadingProgressStepsCounted(), steps);
        SetLoadingProgressEnabled(true);
        while (LoadingProgressStepsCounted() < steps) LoadingProgressStep();
        SetLoadingProgressEnabled(false);
    }

    // The folders must be set before Load, which looks for its files there. The same object is
    // returned so that a check can be chained to the call.
    GameInfo& Reloaded(GameInfo& other) {
        other.SetFolders(game.Path(), user.Path());
        other.Load();
        return other;
    }
};

// Compares a record in memory with the one read back, field by field, because some numbers lose
// digits on the way through the file. EXPECT is used throughout so that one run reports every
// field that differs.
void ExpectSameSavedProfile(const PlayerInfo& a, const PlayerInfo& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.lives, b.lives);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.pieces, b.pieces);
    EXPECT_EQ(a.tiles, b.tiles);
    EXPECT_EQ(a.lastScore, b.lastScore);
    EXPECT_EQ(a.numMatches, b.numMatches);
    EXPECT_EQ(a.bonusInLevel, b.bonusInLevel);
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.maxLevel, b.maxLevel);
    EXPECT_EQ(a.maxStage, b.maxStage);
    EXPECT_EQ(a.hintsEnabled, b.hintsEnabled);
    EXPECT_EQ(a.viewHistory, b.viewHistory);
    EXPECT_EQ(a.showHelp, b.showHelp);
    EXPECT_EQ(a.ignoreShowHints, b.ignoreShowHints);
    EXPECT_EQ(a.cycle, b.cycle);
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.completeLevelFactor, b.completeLevelFactor);
    EXPECT_EQ(a.wiseTipNumber, b.wiseTipNumber);
    EXPECT_EQ(a.needShowSSTip, b.needShowSSTip);
    EXPECT_EQ(a.numShowSS, b.numShowSS);
    EXPECT_EQ(a.maxTakedBonus, b.maxTakedBonus);
    EXPECT_EQ(a.needShowFinalTextOnMap, b.needShowFinalTextOnMap);
    // The file holds whole seconds, so both sides are cut to integers: 59.9 in memory matches 59
    // from the file.
    EXPECT_EQ(static_cast<int>(a.levelTime), static_cast<int>(b.levelTime));
    EXPECT_EQ(static_cast<int>(a.timeToLevel), static_cast<int>(b.timeToLevel));
    // The tolerance is one unit of the stored scale. 0.4567 comes back as 0.456, which is 0.0007
    // off; the difficulty below is kept in hundredths, so 1.239 comes back as 1.23, within 0.01.
    EXPECT_NEAR(a.sunEnergy, b.sunEnergy, 0.001f);
    EXPECT_EQ(a.sunCollected, b.sunCollected);
    EXPECT_NEAR(a.difficultyLevel, b.difficultyLevel, 0.01f);
    EXPECT_EQ(static_cast<int>(a.totalTime), static_cast<int>(b.totalTime));
    EXPECT_EQ(a.restartInfo.matches, b.restartInfo.matches);
    EXPECT_EQ(a.restartInfo.pieces, b.restartInfo.pieces);
    EXPECT_EQ(a.restartInfo.lives, b.restartInfo.lives);
    EXPECT_EQ(a.restartInfo.tiles, b.restartInfo.tiles);
    EXPECT_EQ(a.restartInfo.score, b.restartInfo.score);
    EXPECT_EQ(a.restartInfo.bonusCount, b.restartInfo.bonusCount);
    EXPECT_EQ(a.bonusCount, b.bonusCount);
    EXPECT_EQ(a.bonusBeforeStageCount, b.bonusBeforeStageCount);
    EXPECT_EQ(a.Hints, b.Hints);
    EXPECT_EQ(a.isArtefactSwapped, b.isArtefactSwapped);
    EXPECT_EQ(a.UsedArtefacts, b.UsedArtefacts);
    EXPECT_EQ(a.ArtefactsFound, b.ArtefactsFound);
    EXPECT_EQ(a.ElementsFound, b.ElementsFound);
    EXPECT_EQ(a.savedMatch3.artefact_begin, b.savedMatch3.artefact_begin);
    EXPECT_EQ(a.savedMatch3.sun_energy, b.savedMatch3.sun_energy);
    EXPECT_EQ(a.savedMatch3.Time, b.savedMatch3.Time);
    EXPECT_EQ(a.savedMatch3.Score, b.savedMatch3.Score);
    EXPECT_EQ(a.savedMatch3.Line, b.savedMatch3.Line);
    EXPECT_EQ(a.isTrainedISpy, b.isTrainedISpy);
    EXPECT_EQ(a.isTrainedBonus, b.isTrainedBonus);
    EXPECT_EQ(a.isTrainedBonusCrystal, b.isTrainedBonusCrystal);
    EXPECT_EQ(a.needShowAltarTip, b.needShowAltarTip);
    EXPECT_EQ(a.numPromoTip, b.numPromoTip);
    EXPECT_EQ(a.needShowMapAltarTip, b.needShowMapAltarTip);
    EXPECT_EQ(a.currentGameType, b.currentGameType);
}

TEST_F(GameStateFileTest, ASavedGameLoadsAsItWas) {
    // Loading first takes over the default's version, "test-1", which the save then writes.
    // Without it the version would be empty, and the reload would set the file aside as another
    // version's.
    info.Load();
    // This reference is used again after a second profile has been added, so the players'
    // container must not move its records when it grows.
    PlayerInfo& saved = FullProfile("Abe");
    // The name mixes Cyrillic letters with quotes, angle brackets and an ampersand, so it survives
    // only if the text is kept as UTF-8 and escaped in the attributes.
    FullProfile("Людмила \"<&>\"");
    info.setActivePlayer("Abe");
    // Choosing a player reads the logs again: the statistics go in afterwards.
    saved.levelStats = {{{"playT", "3"}, {"Time", "70"}}};
    saved.buttonClickStats = {NewButtonClickRecord()};
    saved.buttonClickStats[0]["AMap"] = "4";
    FillOptions();
    info.HiScores() = {{"Abe", 900, 4, 3, 2, 4242}, {"Other", 10, 1, 1, 1, 7}};
    info.Save();

    GameInfo other;
    Reloaded(other);
    other.LoadAllMatch3Stats();
    other.LoadAllButtonClickStats();
    EXPECT_EQ(other.GetVersion(), "test-1");
    EXPECT_EQ(other.getName(), "Abe");
    ASSERT_EQ(other.getNumberOfPlayers(), 2);
    for (const std::string name : {"Abe", "Людмила \"<&>\""}) {
        // GetPlayer answers an unknown name with the default record, so without this check a lost
        // profile would show up as a long list of differing fields.
        ASSERT_TRUE(other.isPlayerExist(name)) << name;
        ExpectSameSavedProfile(info.GetPlayer(name), other.GetPlayer(name));
        EXPECT_TRUE(other.GetPlayer(name).loadedFromFile);
    }
    EXPECT_EQ(other.GetPlayer("Abe").levelStats.back().at("Time"), "70");
    EXPECT_EQ(other.GetPlayer("Abe").buttonClickStats.back().at("AMap"), "4");
    EXPECT_TRUE(other.getFullscreen());
    EXPECT_TRUE(other.getRelaxedMode());
    EXPECT_EQ(other.getMusicVolume(), 33);
    EXPECT_EQ(other.getSoundVolume(), 44);
    EXPECT_EQ(other.getEnvironmentVolume(), 55);
    EXPECT_FALSE(other.getCustomCursor());
    EXPECT_TRUE(other.getDevOption());
    EXPECT_TRUE(other.getSaveStat());
    EXPECT_FALSE(other.getAutoChangeDif());
    const ScreensaverOptions& ss = other.SSOptions();
    EXPECT_FALSE(ss.ssEnable);
    EXPECT_EQ(ss.backgrounds, (std::array<bool, 7>{true, false, true, false, false, true, false}));
    EXPECT_EQ(ss.musicVolume, 20);
    EXPECT_EQ(ss.environmentVolume, 30);
    EXPECT_EQ(ss.timeMode, ScreensaverOptions::FastTime);
    EXPECT_EQ(ss.rainMode, ScreensaverOptions::Always);
    ASSERT_EQ(other.HiScores().size(), 2u);
    EXPECT_EQ(other.getHiScoresLine(1).name, "Abe");
    EXPECT_EQ(other.getHiScoresLine(1).round, 3);
    EXPECT_EQ(other.getHiScoresLine(2).uid, 7);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

// Every profile has its hidden-object record from the game state alone, and the record goes out and back in
// with the saved game.
TEST_F(GameStateFileTest, AProfilesHiddenObjectRecordIsSavedAndLoaded) {
    info.Load();
    info.AddNewPlayer("Abe");
    // The record is set up for the active player, so the profile has to be added before this call.
    info.InitISpy();
    ISpyStat* stat = info.GetISpyStat();
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->IsISpy());
    stat->AddLevelTime(12.0f);
    stat->AddHit("level.xml#3");
    stat->AddMiss();
    info.Save();
    EXPECT_NE(ReadFile(stateFile).find("<ISpyStat"), std::string::npos);

    GameInfo other;
    Reloaded(other);
    // InitISpy is not called on this object: loading alone has to bring the record back.
    ISpyStat* loaded = other.GetISpyStat();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetHits(), 1);
    EXPECT_EQ(loaded->GetMissed(), 1);
    EXPECT_FLOAT_EQ(loaded->GetLevelTime(), 12.0f);
    EXPECT_TRUE(loaded->IsISpy());
}

// The file as the game writes it, attribute by attribute, with its numbers scaled.
TEST_F(GameStateFileTest, TheWrittenFileHasTheGamesLayout) {
    info.Load();
    FullProfile("Abe");
    info.setActivePlayer("Abe");
    FillOptions();
    info.setSaveStat(false);
    info.HiScores() = {{"Abe", 900, 4, 3, 2, 4242}};
    // The step count is part of the written text, so it is fixed here; otherwise the result would
    // depend on which tests ran earlier in the same process.
    LoadScreenCounted(37);
    const std::string written = info.SaveGameStateToText();
    const std::string goldenPath = ORVANDEL_SOURCE_DIR "/tests/state/golden/GameInfo.xml";
    // With the variable set, the run rewrites the golden file and then compares the text with what
    // it has just written. Use it to accept an intended change of layout, then run without it to
    // compare for real.
    if (std::getenv("ORVANDEL_WRITE_GOLDEN")) WriteFile(goldenPath, written);
    EXPECT_EQ(written, ReadFile(goldenPath));
}

TEST_F(GameStateFileTest, ScaledValuesAreTruncated) {
    info.Load();
    PlayerInfo& p = FullProfile("Abe");
    p.sunEnergy = 0.4567f;
    p.difficultyLevel = 1.239f;
    p.levelTime = 59.9f;
    // A negative value tells truncation from rounding down: -3.7 is written as "-3", where a floor
    // would give "-4".
    p.totalTime = -3.7f;
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(GameData::ParseXml(info.SaveGameStateToText(), doc));
    const Xml::TiXmlElement* player = doc.RootElement()->FirstChildElement("Profiles")->FirstChildElement("Player");
    // 0.4567 times 1000 is 456.7, and the fraction is dropped; rounding would give 457. In the
    // same way 1.239 times 100 is 123.9 and becomes 123.
    EXPECT_STREQ(player->Attribute("sunEnergy"), "456");
    EXPECT_STREQ(player->Attribute("difficultyLevel"), "123");
    EXPECT_STREQ(player->Attribute("levelTime"), "59");
    EXPECT_STREQ(player->Attribute("totalTime"), "-3");
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("Options")->Attribute("customCursor"), "1") << "a flag";
    info.Save();
    GameInfo other;
    EXPECT_FLOAT_EQ(Reloaded(other).GetPlayer("Abe").sunEnergy, 0.456f);
    EXPECT_FLOAT_EQ(other.GetPlayer("Abe").difficultyLevel, 1.23f);
}

TEST_F(GameStateFileTest, WithoutAUserFileTheDefaultIsCopiedAndRead) {
    info.Load();
    // The user's file is a plain copy of the default, not a rewritten version of it, so the bytes
    // are equal.
    EXPECT_EQ(ReadFile(stateFile), kDefault);
    EXPECT_TRUE(info.NoPlayers());
    EXPECT_EQ(info.getEnvironmentVolume(), 70);
    EXPECT_EQ(info.getHiScoresLine(1).name, "Juno");
    EXPECT_EQ(info.GetExpectedLoadingSteps(), 100) << "no LoadScreenData";
}

TEST_F(GameStateFileTest, AnotherVersionGivesWayToTheDefaultAndIsKept) {
    // A missing version is treated like a different one. The second round also shows that a file
    // kept earlier under ".old-version" is replaced by the newer one.
    for (const char* root : {"<GameInfo version=\"old\">", "<GameInfo>"}) {
        const std::string old = std::string(root) +
                                "<Profiles><Player name=\"Abe\"/></Profiles><ActivePlayer name=\"Abe\"/></GameInfo>";
        WriteFile(stateFile, old);
        GameInfo other;
        Reloaded(other);
        EXPECT_TRUE(other.NoPlayers()) << root;
        EXPECT_EQ(ReadFile(stateFile), kDefault) << root;
        EXPECT_EQ(ReadFile(stateFile + ".old-version"), old) << root;
    }
}

TEST_F(GameStateFileTest, ABrokenFileFallsBackToTheBackupThenTheDefault) {
    // Load leaves a copy of the default, the first save writes "First", and the second writes both
    // names while the file with only "First" becomes the backup.
    info.Load();
    info.AddNewPlayer("First");
    info.Save();
    info.AddNewPlayer("Second");
    info.Save();
    ASSERT_TRUE(FileExists(platform::BackupPath(stateFile)));

    // The text carries the accepted version, so it is refused for being cut off and not by the
    // version rule.
    WriteFile(stateFile, "<GameInfo version=\"test-1\"><Profiles><Player name=\"Sec");
    GameInfo fromBackup;
    Reloaded(fromBackup);
    EXPECT_TRUE(fromBackup.isPlayerExist("First")) << "the version before the last save";
    EXPECT_FALSE(fromBackup.isPlayerExist("Second"));
    EXPECT_TRUE(FileExists(stateFile + ".broken"));
    // A save after the fallback must give a good file again, holding both the recovered profile
    // and the new one.
    fromBackup.AddNewPlayer("Third");
    fromBackup.Save();
    GameInfo afterwards;
    EXPECT_TRUE(Reloaded(afterwards).isPlayerExist("Third"));
    EXPECT_TRUE(afterwards.isPlayerExist("First"));

    // An empty file counts as broken too. With the backup unreadable as well, the default is the
    // last source left, and the game must still be able to save from there.
    WriteFile(stateFile, "");
    WriteFile(platform::BackupPath(stateFile), "\x01\x02 not xml");
    GameInfo fromDefault;
    Reloaded(fromDefault);
    EXPECT_TRUE(fromDefault.NoPlayers());
    EXPECT_EQ(fromDefault.getHiScoresLine(1).name, "Juno");
    fromDefault.AddNewPlayer("Fourth");
    fromDefault.Save();
    GameInfo last;
    EXPECT_TRUE(Reloaded(last).isPlayerExist("Fourth"));
}

// TinyXML reads nesting by recursion: 300,000 levels overflowed the stack at every start, and the file
// stayed where the next start would read it again.
TEST_F(GameStateFileTest, AFileNestedTooDeepIsKeptAsideAndTheBackupRead) {
    info.Load();
    info.AddNewPlayer("First");
    info.Save();
    // The first save's backup is only the copied default. The second save makes a backup that
    // contains "First", which the check below needs.
    info.Save();
    std::string deep = "<GameInfo version=\"test-1\"><Profiles>";
    // No element is closed, so each one lies a level deeper than the last. The depth has to be
    // checked before TinyXML parses the text, since the parsing itself is what would overflow the
    // stack.
    for (int i = 0; i < 300000; ++i) deep += "<Player>";
    WriteFile(stateFile, deep);

    GameInfo fromBackup;
    Reloaded(fromBackup);
    EXPECT_TRUE(fromBackup.isPlayerExist("First"));
    EXPECT_EQ(ReadFile(stateFile + ".broken"), deep);
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "GameInfo.xml nests its elements deeper than"), 1);
}

// 436,883 hi-score lines took 15 s and 1.7 GB to read, and were all written back.
TEST_F(GameStateFileTest, AHiScoreTableKeepsItsFirstTenLines) {
    std::string lines;
    // With Juno's line from the default the table holds 26 lines. The new ones go in front, so the
    // first ten in file order are P0 to P9 and Juno is among those dropped.
    for (int i = 0; i < 25; ++i) {
        lines += "<HiScoresElem name=\"P" + std::to_string(i) + "\" score=\"" + std::to_string(1000 - i) +
                 "\" uid=\"" + std::to_string(i) + "\" cycle=\"1\" stage=\"1\" round=\"1\" />";
    }
    std::string text = kDefault;
    const size_t table = text.find("<HiScores>") + std::string("<HiScores>").size();
    text.insert(table, lines);
    WriteFile(stateFile, text);
    info.Load();
    ASSERT_EQ(info.HiScores().size(), kHiScoreLines);
    EXPECT_EQ(info.getHiScoresLine(1).name, "P0");
    EXPECT_EQ(info.getHiScoresLine(10).name, "P9");
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "hi-score lines"), 1);
    info.Save();
    const std::string saved = ReadFile(stateFile);
    EXPECT_NE(saved.find("name=\"P9\""), std::string::npos);
    // The closing quote is part of the search, so the name has to match as a whole.
    EXPECT_EQ(saved.find("name=\"P10\""), std::string::npos) << "the rest are not written back";
}

// Far larger than any game's own state: refused unread, kept aside, and the backup read instead.
TEST_F(GameStateFileTest, AFileLargerThanAnyGamesStateIsKeptAside) {
    info.Load();
    info.AddNewPlayer("First");
    info.Save();
    info.Save();
    std::string huge = kDefault;
    // Five MiB of spaces before the closing tag leave the XML well formed and the version right,
    // so size is the only reason to refuse the file.
    huge.insert(huge.find("</GameInfo>"), std::string(5u << 20, ' '));
    WriteFile(stateFile, huge);
    GameInfo fromBackup;
    Reloaded(fromBackup);
    EXPECT_TRUE(fromBackup.isPlayerExist("First"));
    EXPECT_TRUE(FileExists(stateFile + ".broken"));
}

TEST_F(GameStateFileTest, WithoutAnythingToReadTheGameCanStillBeSaved) {
    // The fixture's set-up has written the default, so it is removed to leave neither file to
    // read.
    std::filesystem::remove(game / "GameInfoDefault.xml");
    info.Load();
    EXPECT_EQ(log.Count("isLoaded"), 2) << "the default, then the user file";
    info.AddNewPlayer("Abe");
    info.Save();
    const std::string written = ReadFile(stateFile);
    EXPECT_NE(written.find("<GameInfo version=\"\">"), std::string::npos) << written;
    EXPECT_NE(written.find("<Player name=\"Abe\""), std::string::npos);
}

TEST_F(GameStateFileTest, TheFirstProfileOfANameWins) {
    // Reading from text applies no version rule and does not insist on the root's name: a bare "G"
    // is accepted. A repeated name does not overwrite the earlier profile, so Abe keeps the score
    // 1.
    ASSERT_TRUE(info.LoadGameStateFromText(R"(<G><Profiles>
        <Player name="Abe" score="1"/><Player name="Abe" score="2"/><Player name="Bea" score="3"/>
      </Profiles><ActivePlayer name="Ghost"/><Options/><HiScores/></G>)"));
    EXPECT_EQ(info.getNumberOfPlayers(), 2);
    EXPECT_EQ(info.GetPlayer("Abe").score, 1);
    EXPECT_EQ(info.getName(), "Ghost") << "nothing checks that it exists";
}

TEST_F(GameStateFileTest, OptionalValuesTakeTheirDefaults) {
    // Abe covers absent attributes and a stage that is no number. Bea covers values a float cannot
    // hold as finite, since 1e39 is beyond its largest of about 3.4e38, as well as hints that are
    // to be ignored and bonus numbers out of range.
    ASSERT_TRUE(info.LoadGameStateFromText(R"(<G><Profiles><Player name="Abe" currentGameType="Map" stage="nan">
        <Match3 artefact_begin="1" sun_energy="0.5" Time="9" Score="10"><Line>1|</Line><Line/></Match3>
      </Player><Player name="Bea" totalTime="inf" sunEnergy="1e39" ignoreShowHints="1">
        <Hints isArtefactSwapped="1"><Hint name="Lost"/></Hints>
        <Bonuses><Bonus number="7" count="9"/><Bonus number="-1" count="9"/><Bonus number="2" count="4"/></Bonuses>
      </Player></Profiles><ActivePlayer/><Options/><HiScores><HiScoresElem name="x" score="5" uid="1" cycle="1"/></HiScores>
      <LoadScreenData callsNumber="0"/></G>)"));
    const PlayerInfo& abe = info.GetPlayer("Abe");
    EXPECT_TRUE(abe.needShowMapAltarTip);
    EXPECT_EQ(abe.numShowSS, 1);
    EXPECT_EQ(abe.currentGameType, "Map");
    EXPECT_EQ(abe.stage, 0) << "not a number";
    // The empty Line element becomes an empty string instead of being skipped, so the lines after
    // it would keep their positions.
    EXPECT_EQ(abe.savedMatch3.Line, (std::vector<std::string>{"1|", ""})) << "read whatever the game type";
    const PlayerInfo& bea = info.GetPlayer("Bea");
    EXPECT_EQ(bea.currentGameType, "NewGame");
    EXPECT_EQ(bea.totalTime, 0.0f) << "no finite number";
    EXPECT_EQ(bea.sunEnergy, 0.0f);
    // With ignoreShowHints set the whole Hints element is passed over: neither the hint "Lost" nor
    // its isArtefactSwapped arrives.
    EXPECT_TRUE(bea.Hints.empty());
    EXPECT_FALSE(bea.isArtefactSwapped);
    EXPECT_EQ(bea.bonusCount, (std::array<int, 4>{0, 0, 4, 0})) << "numbers outside 0..3 are ignored";
    EXPECT_EQ(info.getHiScoresLine(1).stage, 1);
    EXPECT_EQ(info.getHiScoresLine(1).round, 1);
    // A stored count of 0 is raised to 1, while a file without the element gives 100.
    EXPECT_EQ(info.GetExpectedLoadingSteps(), 1);
}

TEST_F(GameStateFileTest, TheSavedMatch3LevelIsWrittenOnlyDuringAMatch3Level) {
    info.Load();
    PlayerInfo& p = FullProfile("Abe");
    // The record still holds a saved level; the game type alone decides whether it is written.
    // Reading has no such condition.
    p.currentGameType = "Map";
    EXPECT_EQ(info.SaveGameStateToText().find("<Match3"), std::string::npos);
    p.currentGameType = "Match3";
    EXPECT_NE(info.SaveGameStateToText().find("<Match3"), std::string::npos);
}

TEST_F(GameStateFileTest, StrictSwitchesReportWhatTheyCannotRead) {
    ASSERT_TRUE(info.LoadGameStateFromText(
        R"(<G><Profiles><Player name="Abe" isTrainedISpy="yes" needShowMapAltarTip="false"/></Profiles></G>)"));
    // "yes" cannot be read, so the switch is false and one report is logged. The plain "false" is
    // understood, which shows because that switch is true by default, and adds no report.
    EXPECT_FALSE(info.GetPlayer("Abe").isTrainedISpy);
    EXPECT_FALSE(info.GetPlayer("Abe").needShowMapAltarTip);
    EXPECT_EQ(log.Count("false"), 1);
}

TEST_F(GameStateFileTest, TheLoadingCountWrittenBack) {
    info.Load();
    LoadScreenCounted(37);
    info.Save();
    std::string text = ReadFile(stateFile);
    const std::string written = "<LoadScreenData callsNumber=\"37\" />";
    // The check must stop the test here, because replacing at a position that was not found would
    // throw.
    ASSERT_NE(text.find(written), std::string::npos) << text;

    // The screensaver shows no load screen: what the game expects stays.
    text.replace(text.find(written), written.size(), "<LoadScreenData callsNumber=\"50\" />");
    WriteFile(stateFile, text);
    GameInfo screensaver;
    // The mode is set before loading and saving. The file now says 50 while this process has
    // counted 37 steps, so writing 37 back would show that the screensaver had been treated as the
    // game.
    screensaver.setScreensaver();
    Reloaded(screensaver);
    EXPECT_EQ(screensaver.GetExpectedLoadingSteps(), 50);
    screensaver.Save();
    EXPECT_NE(ReadFile(stateFile).find("<LoadScreenData callsNumber=\"50\" />"), std::string::npos);
}

TEST_F(GameStateFileTest, AnExistingNameIsNotAddedAgain) {
    info.AddNewPlayer("Abe");
    info.AddNewPlayer("Bea");
    info.setScore(50);
    // Refusing a known name also leaves the active player alone: Bea stays chosen and keeps her 50
    // points, and Abe is not switched to.
    EXPECT_FALSE(info.AddNewPlayer("Abe"));
    EXPECT_EQ(info.getName(), "Bea");
    EXPECT_EQ(info.getScore(), 50);
}

TEST_F(GameStateFileTest, ANewProfileIsANewGame) {
    info.AddNewPlayer("Abe");
    EXPECT_EQ(info.GetCurrentGameType(), "NewGame");
    EXPECT_GE(info.GetPlayer("Abe").uid, 1);
    EXPECT_NE(log.Text().find("Select player"), std::string::npos);
}

TEST_F(GameStateFileTest, TheSaveKeepsTheTimerOutOfPlay) {
    // Every reading of the counter moves it on by one second; the file's writing is seen by the reading
    // that resumes the timer. One timer lives at a time.
    std::int64_t now = 0;
    {
        std::vector<bool> written;
        // The counter runs at one tick per second. Each reading first notes whether the file
        // exists and then advances the clock, so the notes line up with the timer's calls. Load is
        // not called in this test, as it would put a file there before the save.
        Timer timer(Timer::Counter{[&] {
                                       written.push_back(FileExists(user / "GameInfo.xml"));
                                       return now += 1;
                                   },
                                   1});
        timer.Start();
        info.SetFrameTimer(&timer);
        info.Save();
        // The readings are 1 at the start, 2 at the pause, 3 at the resume and 4 here. Play is (2
        // - 1) + (4 - 3) = 2 seconds; the step from 2 to 3 belongs to the save.
        const float played = timer.Stop();
        EXPECT_EQ(written, (std::vector<bool>{false, false, true, true}))
            << "started, paused before the write, resumed after it, stopped";
        EXPECT_FLOAT_EQ(played, 2.0f) << "the second the save took is not play";
    }
    {
        // A timer something else paused is left paused.
        Timer paused(Timer::Counter{[&now] { return now += 1; }, 1});
        paused.Start();
        paused.Pause();
        info.SetFrameTimer(&paused);
        info.Save();
        // Save may resume only a timer that it paused itself; otherwise saving during a pause
        // would set play time running again.
        EXPECT_TRUE(paused.IsPaused());
    }
    // The timers were local to their blocks while info lives on in the fixture, so the pointer is
    // cleared before anything can use it again.
    info.SetFrameTimer(nullptr);
}

}  // namespace
