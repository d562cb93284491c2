#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "platform/paths/AtomicFile.h"
#include "core/Log.h"

class TiXmlDocument;
class TiXmlElement;

// One level slot of a stage in "LevelsList.xml".
struct MyLevelInfo {
    enum { TYPE_NONE = 0, TYPE_MATCH3 = 1, TYPE_ISPY = 2, TYPE_BONUS = 3 };
    int _type = TYPE_NONE;
    std::string _file;                    // the hidden-object level of an ISpy or Bonus slot
    std::string _actions;                 // the actions file of a Bonus slot
    std::vector<std::string> _artId;      // artefact ids, in file order
    std::vector<std::string> _levelNames; // a match-3 slot's levels by number; one for the other kinds
};

struct StageInfo {
    std::vector<MyLevelInfo> _levels;
};

// One "Level" of "levelnew.xml", every value kept as the file's text.
struct Match3LevelParams {
    std::string name;
    std::string time;
    std::string chips;
    std::string sun_inc4;
    std::string sun_inc5;
    std::string sun_inc6;
    std::string tip_time;
    std::string qMusor;
    std::string addBonusK;
    std::string rainVolume = "0";
    std::string BGTime = "1000";
    std::string BGStartTime = "350";
    std::string alpha;
    std::vector<std::string> Line;
};

// One "Stage" of the music table in "Music.xml".
struct StageMusicInfo {
    std::string startMusic;
    std::string mainMusic;
    float mainMusicDelay = 0.0f;
    float startFadeSpeed = 0.0f;
    float mainFadeSpeed = 0.0f;
};

// The values of "GameplayConst.xml" the game state keeps for the screens that ask.
struct GameplayConst {
    float timeBonus = 1.0f;  // never below 1: the time-to-score count steps by it
    float finalScrollSpeed = 0.0f;
    float creditsScrollSpeed = 0.0f;
    int lifeBonusScores = 0;
    int maxTrashOnField = 0;
    int addMaxTrashOnCycle = 0;
    float timeShowHint = 0.0f;
    float timeButtonBlock = 0.0f;
    bool changePlaceLevel = false;
    Point posWelcomeInMainMenu = Point(122, 67);
    Point posShowHint = Point(50, 7);
};

// The readers behind the game state's tables. Each takes the file's whole text, reports what the game's
// data lacks, and never reads outside what the text holds.
namespace GameData {

// False (after the report) when the text holds no root element; the list is then empty.
bool ParseLevelsList(const std::string& text, std::vector<StageInfo>& stages);
// False when the text is no document: the table is then left as it was.
bool ParseLevelMap(const std::string& text, std::vector<Match3LevelParams>& table);
std::string FormatLevelMap(const std::vector<Match3LevelParams>& table);
bool ParseMusicInfo(const std::string& text, std::vector<StageMusicInfo>& stages);
// Fills the constants from an already parsed document; missing sections keep their defaults.
void ReadGameplayConst(const TiXmlDocument& doc, GameplayConst& constants);

// A data file lacking many values is one fault, not a screen of log lines: the first missing value is
// logged with its place, the rest only counted ("and 20 more" when the reading ends).
class MissingValues {
public:
    explicit MissingValues(std::string file) : _file(std::move(file)) {}
    MissingValues(const MissingValues&) = delete;
    MissingValues& operator=(const MissingValues&) = delete;
    void Report(const TiXmlElement* elem, const std::string& what);
    int Count() const { return _count; }

private:
    Log::RepeatCount _repeats;
    std::string _file;
    int _count = 0;
};

// Every XML text the game state reads goes through here; fileName names it in the log.
bool ParseXml(const std::string& text, TiXmlDocument& doc, const std::string& fileName = std::string());
// A file the game saved in the user-data folder: its text when it is an XML document with a root, else its
// backup's. A present main file that cannot be used is put aside as path + ".broken" (and logged), so that
// the next save does not make it the backup in place of the good copy. None (and text empty) when neither
// can be used.
// fileName names it in the log; a file larger than maxBytes is not read.
platform::ReadSource ReadSavedDocument(const std::string& path, std::string& text,
                                       const std::string& fileName = std::string(),
                                       size_t maxBytes = platform::kMaxOwnFileBytes);

}  // namespace GameData
