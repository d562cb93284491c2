/*
 * Holds the running game's state: the player profiles by name, the volumes, the folders and the
 * hi-score table. Per-player calls work on the active profile's record; GetPlayer finds records by
 * name, remembers the last one found and falls back to a default record when there is no match.
 * Whatever removes a profile has to drop that remembered pointer first. The hi-score table is kept
 * in falling order of score, with one line per uid, which is why setUID looks for a number that
 * neither the profiles nor the table use.
 */
#include "state/GameInfo.h"

#include <algorithm>
#include <climits>

#include "core/FilePath.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "state/ISpyStat.h"

namespace {

// Guards the indexing of the bonus arrays: for a kind outside 0..kBonusKinds - 1 the getters below
// return 0 and the setters do nothing.
bool IsBonusKind(int kind) { return kind >= 0 && kind < kBonusKinds; }

}  // namespace

PlayerInfo::PlayerInfo(const std::string& name_, bool devMode) : name(name_) {
    if (devMode) {
        bonusCount.fill(500);
        bonusBeforeStageCount.fill(500);
    }
    // Called for its side effect: it creates the record, so a new profile starts with one.
    ISpyStatRecord();
}

// Creates the record on first use, so the Init methods can use the result without a null check.
// The profile keeps ownership of the returned pointer.
ISpyStat* PlayerInfo::ISpyStatRecord() {
    if (!iSpyStat) iSpyStat = std::make_shared<ISpyStat>();
    return iSpyStat.get();
}

// Must stay the mirror of RestoreRestartInfo: a value handled in only one of them would come back
// stale or not at all after a restart. Each call overwrites the previous snapshot.
void PlayerInfo::SaveRestartInfo() {
    restartInfo.tiles = tiles;
    restartInfo.matches = numMatches;
    restartInfo.score = score;
    restartInfo.pieces = pieces;
    restartInfo.lives = lives;
    restartInfo.bonusCount = bonusCount;
}

void PlayerInfo::RestoreRestartInfo() {
    score = restartInfo.score;
    pieces = restartInfo.pieces;
    numMatches = restartInfo.matches;
    tiles = restartInfo.tiles;
    lives = restartInfo.lives;
    bonusCount = restartInfo.bonusCount;
}

int GetRoundNumber(const PlayerInfo& player) { return gameInfo.GetRoundNumber(player); }

GameInfo::GameInfo() : _stateDoc(new Xml::TiXmlDocument), _constantsDoc(new Xml::TiXmlDocument) {}

// Defined here, where TiXmlDocument is a complete type, as destroying the two documents requires.
GameInfo::~GameInfo() = default;

void GameInfo::SetFolders(const std::string& gameFolder, const std::string& userFolder) {
    _gameFolder = gameFolder;
    _userFolder = userFolder;
}

// A folder given to SetFolders wins over the platform's user-data path. If both are empty, the
// bare name is returned, which is relative to the working directory.
std::string GameInfo::UserFile(const std::string& name) const {
    const std::string folder = _userFolder.empty() ? FilePath::GetUserDataPath() : _userFolder;
    return folder.empty() ? name : folder + "/" + name;
}

std::string GameInfo::GameFile(const std::string& name) const {
    return _gameFolder.empty() ? name : _gameFolder + "/" + name;
}

void GameInfo::setMusicVolume(int volume) { _music = std::clamp(volume, 0, 100); }
void GameInfo::setSoundVolume(int volume) { _sound = std::clamp(volume, 0, 100); }
void GameInfo::setEnvironmentVolume(int volume) { _environment = std::clamp(volume, 0, 100); }

// Steps through 0, 1, 2 and back to 0.
void GameInfo::ToggleDebugScreen() { _debugScreenMode = (_debugScreenMode + 1) % 3; }

// --- Profiles.

PlayerInfo& GameInfo::GetPlayer(const std::string& name) {
    if (_players.empty()) return _defaultPlayer;
    // Nearly every field access asks for the active name: one comparison instead of a map search.
    if (_cachedPlayer && name == _cachedName) return *_cachedPlayer;
    _cachedName = name;
    auto it = _players.find(name);
    // A miss is stored as null, which the test above does not accept, so a profile added later
    // under this name is found by the next call.
    _cachedPlayer = it == _players.end() ? nullptr : &it->second;
    return _cachedPlayer ? *_cachedPlayer : _defaultPlayer;
}

void GameInfo::ClearPlayerCache() {
    _cachedName.clear();
    _cachedPlayer = nullptr;
}

// Changes the name inside the record only. The key in _players, which getPlayerName returns, stays
// as it was.
void GameInfo::setName(const std::string& name) { ActivePlayer().name = name; }

std::string GameInfo::getPlayerName(int i) const {
    if (i < 0 || i >= getNumberOfPlayers()) return std::string();
    auto it = _players.begin();
    std::advance(it, i);
    return it->first;
}

void GameInfo::DeletePlayer(const std::string& name) {
    // Has to come before the erase: the cache may point at the very record being removed.
    ClearPlayerCache();
    _players.erase(name);
}

void GameInfo::setUID() {
    // Two games never share an identity: the hi-score table tells them apart by it.
    std::set<int> used;
    for (const auto& entry : _players) used.insert(entry.second.uid);
    for (const HiScoresElem& elem : _hiScores) used.insert(elem.uid);
    int candidate = 1;
    for (int draw = 0; draw < 100000; ++draw) {
        // A raw draw of 0 gives 1 and one of 32767 gives 31999; the .999 lets the top value be
        // reached without ever giving 32000.
        candidate = 1 + static_cast<int>(RandomRaw() / 32767.0 * 31998.999);
        if (!used.count(candidate)) break;
    }
    // A saved game can hold more identities than there are: the first free one, else the last draw.
    for (int uid = 1; used.count(candidate) && uid <= 31999; ++uid) {
        if (!used.count(uid)) candidate = uid;
    }
    ActivePlayer().uid = candidate;
}

void GameInfo::InitISpy() {
    ISpyStat* stat = ActivePlayer().ISpyStatRecord();
    stat->ResetISpy();
}

void GameInfo::InitBonus() {
    ISpyStat* stat = ActivePlayer().ISpyStatRecord();
    stat->ResetBonus();
}

void GameInfo::InitAltar() {
    ISpyStat* stat = ActivePlayer().ISpyStatRecord();
    stat->ResetAltar();
}

int GameInfo::getBonusCount(int kind) { return IsBonusKind(kind) ? ActivePlayer().bonusCount[kind] : 0; }

void GameInfo::setBonusCount(int kind, int count) {
    if (IsBonusKind(kind)) ActivePlayer().bonusCount[kind] = count;
}

int GameInfo::getBonusBeforeStageCount(int kind) {
    return IsBonusKind(kind) ? ActivePlayer().bonusBeforeStageCount[kind] : 0;
}

void GameInfo::setBonusBeforeStageCount(int kind, int count) {
    if (IsBonusKind(kind)) ActivePlayer().bonusBeforeStageCount[kind] = count;
}

void GameInfo::ShowHint(const std::string& hint) {
    // Without an active profile there is nobody to remember it for; the default record stays clean.
    auto it = _players.find(_activePlayerName);
    // The hints are a set, so showing the same one again changes nothing.
    if (it != _players.end()) it->second.Hints.insert(hint);
}

void GameInfo::KillShowHints() {
    PlayerInfo& player = ActivePlayer();
    player.Hints.clear();
    player.isArtefactSwapped = false;
    player.needShowMapAltarTip = false;
}

// --- Hi-scores.

void GameInfo::WriteResultToHiScores() {
    const PlayerInfo& player = ActivePlayer();
    HiScoresElem entry;
    entry.name = getName();
    entry.uid = player.uid;
    entry.score = player.score;
    entry.cycle = player.cycle;
    entry.round = GetRoundNumber(player);
    // The same mapping as in ChangeDifficultyLevel: stage 8 and above is entered as 1.
    entry.stage = player.stage >= 8 ? 1 : player.stage;

    // One line per game: a later result replaces the earlier one, whatever the scores.
    auto same = std::find_if(_hiScores.begin(), _hiScores.end(),
                             [&entry](const HiScoresElem& elem) { return elem.uid == entry.uid; });
    // Removed before the place is sought, so that the game's old line neither counts in the order
    // nor takes up one of the limited lines.
    if (same != _hiScores.end()) _hiScores.erase(same);

    // Below every line that holds at least the same score.
    size_t place = _hiScores.size();
    while (place > 0 && _hiScores[place - 1].score < entry.score) --place;
    // With 900, 700, 700, 500 in the table, a new 700 goes to index 3, between the second 700 and
    // the 500. In a full table a score that lands at the very end is dropped again by the trimming
    // below.
    _hiScores.insert(_hiScores.begin() + static_cast<long>(place), entry);
    while (_hiScores.size() > kHiScoreLines) _hiScores.pop_back();
}

HiScoresElem GameInfo::getHiScoresLine(int line) const {
    if (line < 1 || line > static_cast<int>(_hiScores.size())) return HiScoresElem();
    return _hiScores[static_cast<size_t>(line) - 1];
}
