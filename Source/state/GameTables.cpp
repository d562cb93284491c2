// The game state's tables of the data files: the levels list, the match-3 level table, the stage music
// and the gameplay constants.
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "platform/paths/AtomicFile.h"
#include "platform/paths/DataFile.h"
#include "state/GameInfo.h"

namespace {

// The music table is also the sound system's track list, and lives where the sound system reads it.
const char kMusicFile[] = "Music.xml";
const char kLevelMapFile[] = "levelnew.xml";

template <class T>
const T* TableEntry(const std::vector<T>& table, int i) {
    return i >= 0 && i < static_cast<int>(table.size()) ? &table[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void GameInfo::LoadLevelsList() {
    std::string text;
    platform::ReadDataFile(GameFile("LevelsList.xml"), text);
    LoadLevelsListFromText(text);
}

bool GameInfo::LoadLevelsListFromText(const std::string& text) { return GameData::ParseLevelsList(text, _allStageInfo); }

void GameInfo::LoadLevelMap() {
    std::string text;
    if (ReadLevelMapText(text)) LoadLevelMapFromText(text);
}

bool GameInfo::ReadLevelMapText(std::string& text) const {
    // The editor's table lies beside the saves; once written it is the one played and edited again.
    const auto isDocument = [](const std::string& content) {
        Xml::TiXmlDocument doc;
        return GameData::ParseXml(content, doc);
    };
    if (platform::ReadFileOrBackup(UserFile(kLevelMapFile), text, isDocument) != platform::ReadSource::None) return true;
    return platform::ReadDataFile(GameFile(kLevelMapFile), text);
}

bool GameInfo::LoadLevelMapFromText(const std::string& text) { return GameData::ParseLevelMap(text, _levelMap); }

void GameInfo::SaveLevelMap() {
    // The game's folder is the installation's, not the player's: the edited table goes beside the saves.
    const std::string path = UserFile(kLevelMapFile);
    if (platform::WriteFileAtomically(path, GameData::FormatLevelMap(_levelMap))) {
        Log::Write("The level table was written to " + path);
    }
}

void GameInfo::LoadMusicInfo() {
    // Without the file the stages have no music of their own; a file that is there must be whole.
    if (!platform::DataFileExists(GameFile(kMusicFile))) {
        _stageMusic.clear();
        Log::Write(std::string("No stage music: ") + kMusicFile + " is missing");
        return;
    }
    std::string text;
    platform::ReadDataFile(GameFile(kMusicFile), text);
    LoadMusicInfoFromText(text);
}

bool GameInfo::LoadMusicInfoFromText(const std::string& text) { return GameData::ParseMusicInfo(text, _stageMusic); }

std::string GameInfo::getStageStartMusicName(int i) const {
    const StageMusicInfo* stage = TableEntry(_stageMusic, i);
    return stage ? stage->startMusic : std::string();
}

std::string GameInfo::getStageMainMusicName(int i) const {
    const StageMusicInfo* stage = TableEntry(_stageMusic, i);
    return stage ? stage->mainMusic : std::string();
}

float GameInfo::getStageMainMusicDelay(int i) const {
    const StageMusicInfo* stage = TableEntry(_stageMusic, i);
    return stage ? stage->mainMusicDelay : 0.0f;
}

float GameInfo::getStageStartFadeSpeed(int i) const {
    const StageMusicInfo* stage = TableEntry(_stageMusic, i);
    return stage ? stage->startFadeSpeed : 0.0f;
}

float GameInfo::getStageMainFadeSpeed(int i) const {
    const StageMusicInfo* stage = TableEntry(_stageMusic, i);
    return stage ? stage->mainFadeSpeed : 0.0f;
}

void GameInfo::LoadGameplayConst() {
    const std::string file = GameFile("GameplayConst.xml");
    std::string text;
    const bool read = platform::ReadDataFile(file, text);
    // The screens' tables read the same file: a broken one is told once by its name, whoever reads it first.
    if (!LoadGameplayConstFromText(text))
        ReportBrokenDataFile(file, read ? XmlFailureText(text, *_constantsDoc) : "the file is missing");
}

bool GameInfo::LoadGameplayConstFromText(const std::string& text) {
    const bool loaded = GameData::ParseXml(text, *_constantsDoc);
    GameData::ReadGameplayConst(*_constantsDoc, _constants);
    return loaded;
}
