#include "state/GameInfo.h"

#include <algorithm>

GameInfo::GameInfo() = default;
GameInfo::~GameInfo() = default;

void GameInfo::setEnvironmentVolume(int volume) { _environmentVolume = std::clamp(volume, 0, 100); }

void GameInfo::ToggleDebugScreen() { _debugScreen = (_debugScreen + 1) % 3; }

bool GameInfo::AddNewPlayer(const std::string& name) {
    if (_players.count(name)) return false;
    _players[name] = PlayerInfo(name);
    _activePlayer = name;
    return true;
}

void GameInfo::setActivePlayer(const std::string& name) { _activePlayer = name; }

PlayerInfo& GameInfo::GetPlayer(const std::string& name) {
    auto it = _players.find(name);
    return it == _players.end() ? _defaultPlayer : it->second;
}

int GameInfo::getMaxStage() {
    const PlayerInfo& player = GetPlayer(_activePlayer);
    return player.cycle != 1 ? 7 : player.stage;
}

bool GameInfo::IsHintShow(const std::string& hint) { return GetPlayer(_activePlayer).Hints.count(hint) > 0; }

void GameInfo::ShowHint(const std::string& hint) {
    // Without an active profile there is nobody to remember it for; the default record stays clean.
    auto it = _players.find(_activePlayer);
    if (it != _players.end()) it->second.Hints.insert(hint);
}

HiScoresElem GameInfo::getHiScoresLine(int line) const {
    if (line < 1 || line > static_cast<int>(_hiScores.size())) return HiScoresElem();
    return _hiScores[line - 1];
}

int GetRoundNumber(const PlayerInfo& player) { return player.number; }
