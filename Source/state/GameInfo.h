#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Message.h"
#include "state/GameData.h"
#include "state/PlayerInfo.h"
#include "state/ScreensaverOptions.h"

class TiXmlDocument;
class TiXmlElement;

// One hi-score entry.
struct HiScoresElem {
    std::string name;
    int score = 0;
    int stage = 0;
    int round = 0;
    int cycle = 0;
    int uid = 0;
};

// The hi-score table never holds more lines; a file with more keeps its first ones.
constexpr size_t kHiScoreLines = 10;

class Timer;

// The layer of the screensaver's background of country index + 1: "StageLayer_1" and on.
std::string ScreensaverStageLayer(int index);

// The one game-state object: the player profiles and the active player, progress through the stages,
// options, hi-scores, statistics, the screensaver settings and the tables of the game's data files.
// Per-player operations work on the active player's record; when no profile has the active name a
// built-in default record answers, so they never fail. Every lookup from outside (a stage, a slot, a
// number, a line, a bonus kind) that lies outside its table answers "" or 0 and changes nothing.
class GameInfo {
public:
    GameInfo();
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;
    virtual ~GameInfo();

    // Where the data files are read ("" the working folder) and where the player's files live ("" the
    // user-data folder). Tests and tools point them elsewhere.
    void SetFolders(const std::string& gameFolder, const std::string& userFolder);
    std::string UserFile(const std::string& name) const;
    std::string GameFile(const std::string& name) const;
    // The frame timer stands still while the game is saved, so that writing is not counted as play; not
    // owned, null (the default) when there is none.
    void SetFrameTimer(Timer* timer) { _frameTimer = timer; }

    // --- Program-wide flags set by the start-up.
    bool isScreensaver() const { return _screensaver; }
    void setScreensaver(bool on = true) { _screensaver = on; }
    bool isScreensaverPreview() const { return _screensaverPreview; }
    void setScreensaverPreview(bool on) { _screensaverPreview = on; }
    bool getVerticalSync() const { return _verticalSync; }
    void setVerticalSync(bool on) { _verticalSync = on; }
    bool getDeveloper() const { return _devMode; }  // "devkestomi" of settings.ini
    void setDeveloper(bool on) { _devMode = on; }
    // False until the application has run its first script.
    bool getScriptsStarted() const { return _scriptsStarted; }
    void setScriptsStarted(bool on) { _scriptsStarted = on; }

    // --- Options.
    bool getFullscreen() const { return _fullscreen; }
    void setFullscreen(bool on) { _fullscreen = on; }
    bool getRelaxedMode() const { return _relaxedMode; }
    void setRelaxedMode(bool on) { _relaxedMode = on; }
    // Volumes are percentages: a value outside 0..100 is brought to its nearest end.
    int getMusicVolume() const { return _music; }
    void setMusicVolume(int volume);
    int getSoundVolume() const { return _sound; }
    void setSoundVolume(int volume);
    int getEnvironmentVolume() const { return _environment; }
    void setEnvironmentVolume(int volume);
    bool getCustomCursor() const { return _customCursor; }
    void setCustomCursor(bool on) { _customCursor = on; }
    bool getAutoChangeDif() const { return _autoChangeDif; }
    void setAutoChangeDif(bool on) { _autoChangeDif = on; }
    bool getDevOption() const { return _dev; }  // the saved option "dev"
    void setDevOption(bool on) { _dev = on; }
    bool getSaveStat() const { return _saveStat; }
    void setSaveStat(bool on) { _saveStat = on; }
    bool getPreviewSSMode() const { return _previewSSMode; }
    void setPreviewSSMode(bool on) { _previewSSMode = on; }

    // 0 no developer overlay, 1 the overlay, 2 the resource view.
    int getDebugScreen() const { return _debugScreenMode; }
    void ToggleDebugScreen();

    // --- Profiles.
    // The record of that player; the built-in default record when no player has that name.
    PlayerInfo& GetPlayer(const std::string& name);
    PlayerInfo& ActivePlayer() { return GetPlayer(_activePlayerName); }
    std::string getName() const { return _activePlayerName; }
    void setName(const std::string& name);
    bool isPlayerExist(const std::string& name) const { return _players.count(name) != 0; }
    int getNumberOfPlayers() const { return static_cast<int>(_players.size()); }
    // The i-th name in name order from 0; "" outside.
    std::string getPlayerName(int i) const;
    bool NoPlayers() const { return _players.empty(); }
    void DeletePlayer(const std::string& name);
    // Makes the name active (a profile need not exist), shows it and reloads the statistics logs.
    void setActivePlayer(const std::string& name);
    // False when the name exists; else a new profile, active, with a new game identity.
    bool AddNewPlayer(const std::string& name);
    void setUID();
    ISpyStat* GetISpyStat() { return ActivePlayer().ISpyStatRecord(); }
    void InitISpy();
    void InitBonus();
    void InitAltar();

    // --- Fields of the active record.
    int getLives() { return ActivePlayer().lives; }
    void setLives(int lives) { ActivePlayer().lives = lives; }
    int getScore() { return ActivePlayer().score; }
    void setScore(int score) { ActivePlayer().score = score; }
    int GetLastScore() { return ActivePlayer().lastScore; }
    void SetPieces(int pieces) { ActivePlayer().pieces = pieces; }
    // The level-end counters the statistics panel shows.
    int GetTiles() { return ActivePlayer().tiles; }
    int GetPieces() { return ActivePlayer().pieces; }
    int GetNumMatches() { return ActivePlayer().numMatches; }
    int GetMatch3Counter() { return ActivePlayer().timeBonus; }
    int getCycle() { return ActivePlayer().cycle; }
    int getMenuParam1() { return ActivePlayer().menuParam1; }
    void setMenuParam1(int value) { ActivePlayer().menuParam1 = value; }
    bool getViewHistory() { return ActivePlayer().viewHistory; }
    void setViewHistory(bool on) { ActivePlayer().viewHistory = on; }
    bool getShowHelp() { return ActivePlayer().showHelp; }
    void setShowHelp(bool on) { ActivePlayer().showHelp = on; }
    bool getHintsEnabled() { return ActivePlayer().hintsEnabled; }
    void setHintsEnabled(bool on) { ActivePlayer().hintsEnabled = on; }
    bool& HintsEnabled() { return ActivePlayer().hintsEnabled; }
    bool IsArtefactSwapped() { return ActivePlayer().isArtefactSwapped; }
    void ArtefactSwapped() { ActivePlayer().isArtefactSwapped = true; }
    float getLevelTime() { return ActivePlayer().levelTime; }
    void setLevelTime(float seconds) { ActivePlayer().levelTime = seconds; }
    float getSunEnergy() { return ActivePlayer().sunEnergy; }
    void setSunEnergy(float energy) { ActivePlayer().sunEnergy = energy; }
    // Bonus kinds 0..3; another kind reads 0 and is not written.
    int getBonusCount(int kind);
    void setBonusCount(int kind, int count);
    int getBonusBeforeStageCount(int kind);
    void setBonusBeforeStageCount(int kind, int count);
    int getNumShowSS() { return ActivePlayer().numShowSS; }
    void setNumShowSS(int count) { ActivePlayer().numShowSS = count; }
    void setNeedShowSSTip(bool on) { ActivePlayer().needShowSSTip = on; }
    bool isNeedShowFinalTextOnMap() { return ActivePlayer().needShowFinalTextOnMap; }
    void setNeedShowFinalTextOnMap(bool on) { ActivePlayer().needShowFinalTextOnMap = on; }
    void SetNeedShowAltarTip(bool on) { ActivePlayer().needShowAltarTip = on; }
    void SetNumPromoTip(int count) { ActivePlayer().numPromoTip = count; }
    bool getNeedShowMapAltarTip() { return ActivePlayer().needShowMapAltarTip; }
    void SetNeedShowMapAltarTip(bool on) { ActivePlayer().needShowMapAltarTip = on; }
    void ResetISpyPieces() { ActivePlayer().iSpyPieces = 1; }
    int GetISpyPieces() { return ActivePlayer().iSpyPieces; }
    bool IsTrainedISpy() { return ActivePlayer().isTrainedISpy; }
    bool IsTrainedBonus() { return ActivePlayer().isTrainedBonus; }
    void SetTrainedBonus() { ActivePlayer().isTrainedBonus = true; }
    void SetTrainedBonusCrystal() { ActivePlayer().isTrainedBonusCrystal = true; }

    // --- Progress through stages and levels.
    int getStage();  // 8 or more counts as 1
    void setStage(int stage) { ActivePlayer().stage = stage; }
    int getLevel() { return ActivePlayer().level; }
    void setLevel(int level) { ActivePlayer().level = level; }
    int getNumber() { return ActivePlayer().number; }
    void setNumber(int number) { ActivePlayer().number = number; }
    int getMaxLevel() { return ActivePlayer().maxLevel; }
    int getMaxStage();  // 7 from the second cycle on, else the stage
    int GetRound() { return GetRoundNumber(ActivePlayer()); }
    int GetRoundNumber(const PlayerInfo& player) const;
    bool IsFirstStageFirstCycle();
    int GetLevelNumber();  // the active player's level counted through the whole journey
    int GetLevelEndTipNumber();
    void CompleteLevel();
    void StartNewGame();
    void KillProgress();

    std::string getLevelFileName();
    std::string getTypeLevel();
    std::vector<std::string> GetCurrentLevelArtefactIds();
    std::string GetCurrentMatch3ArtefactId();
    std::string GetCurrentISpyLevelFile();
    std::string GetBonusLevelFile();
    std::string GetBonusLevelActionsFile();
    std::string GetBonusLevelArtefactId();
    std::vector<std::string> GetStageArtefactIds();
    int GetStageArtefactCount();
    // Indexes from 0: stage, slot and artefact.
    std::string GetStageTableString(int stageIndex, int slotIndex, int i) const;
    int GetStageTableCount(int stageIndex, int slotIndex) const;
    int GetLevelRainVolume();

    std::string GetCurrentGameType() { return ActivePlayer().currentGameType; }
    void SetCurrentGameType(const std::string& type) { ActivePlayer().currentGameType = type; }
    // "" means the current game type.
    std::string GetGameTrackName(const std::string& gameType);
    // The track the level type now played fades in with: "" for none.
    std::string GameTrack();

    void AddUsedArtefact(const std::string& id);
    void RemoveUsedArtefact(const std::string& id);
    bool HasUsedArtefacts() { return !ActivePlayer().UsedArtefacts.empty(); }
    void AddFoundArtefact(const std::string& id);
    void AddFoundElement(const std::string& id, int n);
    bool HasFoundElements() { return !ActivePlayer().ElementsFound.empty(); }
    bool IsElementFound(const std::string& id, int n) { return ActivePlayer().ElementsFound.count({id, n}) != 0; }
    void SetTrainedISpy();
    void ClearSavedData();
    void SaveMatch3State(const std::string& artefactBegin, const std::string& sunEnergy, const std::string& time,
                         const std::string& score);
    std::string GetSavedArtefactBegin() { return ActivePlayer().savedMatch3.artefact_begin; }
    std::string GetSavedSunEnergy() { return ActivePlayer().savedMatch3.sun_energy; }
    std::string GetSavedTime() { return ActivePlayer().savedMatch3.Time; }
    std::string GetSavedScore() { return ActivePlayer().savedMatch3.Score; }
    void ClearSavedLines() { ActivePlayer().savedMatch3.Line.clear(); }
    bool IsHintShow(const std::string& hint) { return ActivePlayer().Hints.count(hint) != 0; }
    // Remembered for a profile; with no active profile the default record stays clean.
    void ShowHint(const std::string& hint);
    void KillShowHints();
    void ResetInfoToBeginLevel() { ActivePlayer().RestoreRestartInfo(); }
    bool NeedDecLivesOnExit() const { return false; }
    bool IsGameOver() const { return false; }

    // --- Play statistics of the active record (the current, last record of each list).
    void IncLevelStat(const std::string& key);
    void SetLevelStat(const std::string& key, const std::string& value);
    std::string GetLevelStat(const std::string& key);
    void IncButtonClickStat(const std::string& key);
    void SetButtonClickStat(const std::string& key, const std::string& value);
    // A new level record for the player, filled from the active record; none at the altar.
    void BeginLevelStatistics(PlayerInfo& player);
    void FillNewLevelStatistics(StatRecord& record);
    void SaveMatch3Stats(const PlayerInfo& player);
    void SaveButtonClickStats(const PlayerInfo& player);
    void LoadMatch3Stats(PlayerInfo& player);
    void LoadButtonClickStats(PlayerInfo& player);
    void LoadAllMatch3Stats();
    void LoadAllButtonClickStats();
    std::string Match3StatsPath(const std::string& playerName) const;
    std::string ButtonClickStatsPath(const std::string& playerName) const;

    // --- Hi-scores, best first.
    std::vector<HiScoresElem>& HiScores() { return _hiScores; }
    void WriteResultToHiScores();
    // Line from 1; an empty entry for a line the table does not have.
    HiScoresElem getHiScoresLine(int line) const;

    // --- The saved game state, "GameInfo.xml" in the user-data folder.
    void Load();
    void Save();
    // The document's content into the game state; false (and nothing changed) without a root element.
    bool LoadGameStateFromText(const std::string& text);
    std::string SaveGameStateToText();
    const std::string& GetVersion() const { return _version; }
    int GetExpectedLoadingSteps() const { return _expectedLoadingSteps; }
    bool IsLoadingScreenActive() const { return _loadingScreenActive; }
    void SetLoadingScreenActive(bool on) { _loadingScreenActive = on; }

    // --- Tables of the data files.
    void LoadLevelsList();
    bool LoadLevelsListFromText(const std::string& text);
    void LoadLevelMap();
    bool LoadLevelMapFromText(const std::string& text);
    // The text of "levelnew.xml" as the game reads it: the copy the editor wrote into the user-data folder
    // where there is a usable one (or its backup), else the game folder's. False when neither reads.
    bool ReadLevelMapText(std::string& text) const;
    // The table written for the developer's level editor; into the user-data folder, never the game's.
    void SaveLevelMap();
    std::vector<Match3LevelParams>& LevelMap() { return _levelMap; }
    const std::vector<StageInfo>& StageList() const { return _allStageInfo; }
    void LoadMusicInfo();
    bool LoadMusicInfoFromText(const std::string& text);
    // Entries from 0; outside the table "" or 0.
    std::string getStageStartMusicName(int i) const;
    std::string getStageMainMusicName(int i) const;
    float getStageMainMusicDelay(int i) const;
    float getStageStartFadeSpeed(int i) const;
    float getStageMainFadeSpeed(int i) const;
    void LoadGameplayConst();
    bool LoadGameplayConstFromText(const std::string& text);
    const GameplayConst& Constants() const { return _constants; }
    // The second document: the sections other screens read with their own readers.
    const TiXmlDocument& GameplayConstDocument() const { return *_constantsDoc; }

    // --- Automatic difficulty.
    void ChangeDifficultyLevel(float percentOfTimeUsed);

    // --- Screensaver options, backgrounds and installation.
    ScreensaverOptions& SSOptions() { return _ssOptions; }
    ScreensaverOptions& SSOptionsBuffer() { return _ssOptionsBuffer; }
    void CopySSOptionsToBuff() { _ssOptionsBuffer = _ssOptions; }
    void CopySSOptionsFromBuff() { _ssOptions = _ssOptionsBuffer; }
    bool isScreensaverEnabled() const { return _ssOptions.ssEnable; }
    bool isAnyBackgroundSelected();
    void NewSSOptions();
    void EnableScreensaver();
    void DisableScreensaver();
    void UpdateInstallSSInfo();
    Message RunFirstScreensaverBG();
    Message RunNextScreensaverBG();
    // The background shown before the last switch, and the one shown now; -1 for none.
    int PreviousScreensaverBG() const { return _ssPrevious; }
    int ShownScreensaverBG() const { return _ssNext; }
    int GetPreviewStage() const { return _previewStage; }
    float GetCountryDriftFactor() const { return _countryDriftFactor; }
    void RandomizeDriftFactor();

    // --- Plain values of other screens.
    bool introStormMode = false;  // the cut-scene's intro storm; the rain reads it
    int rainIntensity = 1;        // read by the rain
    int artefactsPlaced = 0;      // the last bonus or altar level's placed artefacts, for the statistics panel
    void SetArtefactsPlaced(int count) { artefactsPlaced = count; }
    // The cross-promotion switches, set by the main menu from the advertisement files (all off until then); the
    // page of more games reads them too.
    struct PromoSettings {
        bool promoExists = false;           // the more-games button, its panel and its tip
        bool mbExists = false;              // the banner carousel
        bool promoLinks = false;            // the more-games page's links
        bool promoBigButtonIsDraw = false;  // the more-games page's big button
    };
    PromoSettings promo;
    void SetBannerButtonPath(const std::string& path) { _bannerButtonPath = path; }
    std::string GetBannerButtonPath() const { return _bannerButtonPath; }
    void SetBannerTrackingLink(const std::string& link) { _bannerTrackingLink = link; }
    std::string GetBannerTrackingLink() const { return _bannerTrackingLink; }

private:
    void ClearPlayerCache();
    const MyLevelInfo* CurrentSlot();  // the active player's slot, or null outside the levels list
    const MyLevelInfo* SlotByIndex(int stageIndex, int slotIndex) const;
    void Install(bool install);
    void SavePlayer(const PlayerInfo& player, TiXmlElement* elem);
    void LoadPlayer(PlayerInfo& player, const TiXmlElement* elem, GameData::MissingValues& missing);
    std::string ChooseGameStateText();

    bool _loadingScreenActive = true;
    std::string _bannerButtonPath;
    std::string _bannerTrackingLink;
    std::string _version;
    std::map<std::string, PlayerInfo> _players;
    std::string _cachedName;
    PlayerInfo* _cachedPlayer = nullptr;
    std::unique_ptr<TiXmlDocument> _stateDoc;
    std::unique_ptr<TiXmlDocument> _constantsDoc;
    std::string _activePlayerName;
    GameplayConst _constants;
    std::vector<StageMusicInfo> _stageMusic;
    std::vector<HiScoresElem> _hiScores;
    PlayerInfo _defaultPlayer;
    int _expectedLoadingSteps = 0;
    float _countryDriftFactor = 1.0f;
    bool _fullscreen = false;
    bool _relaxedMode = false;
    int _music = 0;
    int _sound = 0;
    int _environment = 0;
    bool _customCursor = false;
    bool _autoChangeDif = false;
    bool _screensaver = false;
    bool _screensaverPreview = false;
    ScreensaverOptions _ssOptions;
    ScreensaverOptions _ssOptionsBuffer;
    bool _previewSSMode = false;
    int _debugScreenMode = 0;
    std::vector<StageInfo> _allStageInfo;
    bool _dev = false;
    std::string _sitePath;
    bool _goToSite = false;
    bool _saveStat = false;
    bool _verticalSync = false;
    bool _devMode = false;
    std::vector<Match3LevelParams> _levelMap;
    bool _scriptsStarted = false;

    int _ssCurrent = -1;
    int _ssPrevious = -1;
    int _ssNext = -1;
    int _previewStage = 1;

    std::string _gameFolder;
    std::string _userFolder;
    Timer* _frameTimer = nullptr;
};

// The game state of the running game.
extern GameInfo gameInfo;

// The level statistics' columns and the button-click columns, as their files' header lines give them.
extern const char* const kLevelStatHeader;
extern const char* const kButtonClickStatHeader;
// The fields of a header or a record line: the first starts at the first letter, digit or "_", the others
// lie between ";", the last is the text after the last ";".
std::vector<std::string> SplitStatFields(const std::string& line);
// A header's keys: its fields up to the first empty one.
std::vector<std::string> StatKeys(const char* header);
std::string FormatStatLine(const char* header, const StatRecord& record);
std::string FormatMatch3StatLine(const StatRecord& record);
std::string FormatButtonClickStatLine(const StatRecord& record);
// A log the game writes holds a line for each level begun; a file of millions of lines is no log of play and
// as records would not fit in memory, so only the latest records are read.
constexpr size_t kMaxStatRecords = 10000;
// A whole statistics file into records; the header and the last line are not records.
std::vector<StatRecord> ReadStatFile(const char* header, const std::string& text);
StatRecord NewButtonClickRecord();
