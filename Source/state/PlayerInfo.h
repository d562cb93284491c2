#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ISpyStat;

constexpr int kBonusKinds = 4;

// The counters taken when a level starts, so that a restart can put them back.
struct RestartInfo {
    int tiles = 0;
    int matches = 0;
    int score = 0;
    int pieces = 0;
    int lives = 0;
    std::array<int, kBonusKinds> bonusCount{};
};

namespace State {

// The state of an interrupted match-3 level, as texts the field wrote.
struct SavedMatch3 {
    std::string artefact_begin;
    std::string sun_energy;
    std::string Time;
    std::string Score;
    std::vector<std::string> Line;
};

}  // namespace State

// One statistics record: column name -> value text.
using StatRecord = std::map<std::string, std::string>;
// An artefact's piece: the artefact's id and the piece's number.
using FoundElement = std::pair<std::string, int>;

// One player profile. Fields keep the names of their attributes in the saved game.
struct PlayerInfo {
    // Profiles made while the developer key is set start with 500 of each bonus.
    explicit PlayerInfo(const std::string& name = std::string(), bool devMode = false);

    bool loadedFromFile = false;
    int uid = 0;
    std::string name;
    int lives = 3;
    int score = 0;
    int lastScore = 0;
    int tiles = 0;
    int pieces = 0;
    int cycle = 1;  // 1 during the first pass through the countries
    int menuParam1 = 0;
    int wiseTipNumber = 0;
    bool ignoreShowHints = false;
    bool viewHistory = false;
    bool showHelp = true;
    int match3Counter = 0;
    bool isArtefactSwapped = false;
    float levelTime = 0.0f;    // seconds
    float timeToLevel = 0.0f;  // seconds
    float totalTime = 0.0f;    // seconds of play
    float difficultyLevel = 0.0f;
    int completeLevelFactor = 0;
    int number = 1;
    int level = 1;
    int stage = 0;  // 0 the altar, 1 to 7 the countries
    int maxLevel = 1;
    int maxStage = 1;
    bool hintsEnabled = true;
    std::array<int, kBonusKinds> bonusCount{};
    std::array<int, kBonusKinds> bonusBeforeStageCount{};
    int bonusInLevel = 0;
    int numMatches = 0;
    int maxTakedBonus = -1;
    float sunEnergy = 0.0f;
    int sunCollected = 0;
    std::set<std::string> Hints;  // hint identifiers already shown to the player
    bool needShowSSTip = false;
    int numShowSS = 1;
    bool needShowFinalTextOnMap = false;
    bool needShowAltarTip = false;
    int numPromoTip = 0;
    bool needShowMapAltarTip = true;
    std::set<std::string> UsedArtefacts;
    std::vector<std::string> ArtefactsFound;  // in the order found
    std::set<FoundElement> ElementsFound;
    std::set<FoundElement> trainingElements;  // found during the hidden-object training
    bool isTrainedISpy = false;
    bool isTrainedBonus = false;
    bool isTrainedBonusCrystal = false;
    int iSpyPieces = 0;
    int timeBonus = 0;  // the time bonus of the last match-3 level; the field sets it, it is not saved
    std::string currentGameType;
    State::SavedMatch3 savedMatch3;
    std::vector<StatRecord> buttonClickStats;  // the last record is the current one
    std::vector<StatRecord> levelStats;        // the last record is the current one
    std::shared_ptr<ISpyStat> iSpyStat;
    RestartInfo restartInfo;

    // The hidden-object record, made on first use: a record built before the operations were installed
    // (the default player's) gets one as soon as they are. Null without them.
    ISpyStat* ISpyStatRecord();

    void SaveRestartInfo();
    void RestoreRestartInfo();
};

// The round shown after a country's name; the levels list is the game state's (GameInfo::GetRoundNumber).
int GetRoundNumber(const PlayerInfo& player);
