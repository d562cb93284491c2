#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// One hi-score entry.
struct HiScoresElem {
    std::string name;
    int score = 0;
    int stage = 0;
    int round = 0;
    int cycle = 0;
    int uid = 0;
};

// One player's record.
struct PlayerInfo {
    PlayerInfo() = default;
    explicit PlayerInfo(const std::string& name) : name(name) {}

    std::string name;
    float totalTime = 0.0f;  // seconds of play
    int stage = 0;           // 0 the altar, 1 to 7 the countries
    int level = 1;
    int number = 1;
    int cycle = 1;           // 1 during the first pass through the countries
    bool hintsEnabled = true;
    std::set<std::string> Hints;  // hint identifiers already shown to the player
};

// The one game-state object: program-wide flags, options, the players and the hi-scores.
// So far it holds what the engine and the screens read; the saved game, progress and statistics grow here.
class GameInfo {
public:
    GameInfo();
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;
    virtual ~GameInfo();

    // Program-wide flags set by the start-up.
    bool isScreensaver() const { return _screensaver; }
    void setScreensaver() { _screensaver = true; }
    bool isScreensaverPreview() const { return _screensaverPreview; }
    void setScreensaverPreview(bool on) { _screensaverPreview = on; }
    bool getVerticalSync() const { return _verticalSync; }
    void setVerticalSync(bool on) { _verticalSync = on; }
    bool getDeveloper() const { return _developer; }  // "devkestomi" of settings.ini
    void setDeveloper(bool on) { _developer = on; }

    // Options.
    bool getFullscreen() const { return _fullscreen; }
    void setFullscreen(bool on) { _fullscreen = on; }
    bool getCustomCursor() const { return _customCursor; }
    void setCustomCursor(bool on) { _customCursor = on; }
    int getEnvironmentVolume() const { return _environmentVolume; }
    void setEnvironmentVolume(int volume);
    bool getDevOption() const { return _devOption; }  // the saved option "dev"
    void setDevOption(bool on) { _devOption = on; }

    // False until the application has run its first script.
    bool getScriptsStarted() const { return _scriptsStarted; }
    void setScriptsStarted(bool on) { _scriptsStarted = on; }

    // 0 no developer overlay, 1 the overlay, 2 the resource view.
    int getDebugScreen() const { return _debugScreen; }
    void ToggleDebugScreen();

    // Players.
    std::string getName() const { return _activePlayer; }
    bool AddNewPlayer(const std::string& name);
    void setActivePlayer(const std::string& name);
    bool NoPlayers() const { return _players.empty(); }
    // The record of that player; the built-in default record when no player has that name.
    PlayerInfo& GetPlayer(const std::string& name);
    int getMaxStage();
    bool IsHintShow(const std::string& hint);
    // The active player's hint mode.
    bool getHintsEnabled() { return GetPlayer(_activePlayer).hintsEnabled; }
    void ShowHint(const std::string& hint);

    // Hi-scores, best first.
    std::vector<HiScoresElem>& HiScores() { return _hiScores; }
    // Line from 1; an empty entry for a line the table does not have.
    HiScoresElem getHiScoresLine(int line) const;

private:
    bool _screensaver = false;
    bool _screensaverPreview = false;
    bool _verticalSync = false;
    bool _developer = false;
    bool _fullscreen = false;
    bool _customCursor = false;
    int _environmentVolume = 0;
    bool _devOption = false;
    bool _scriptsStarted = false;
    int _debugScreen = 0;
    std::string _activePlayer;
    std::map<std::string, PlayerInfo> _players;
    PlayerInfo _defaultPlayer;
    std::vector<HiScoresElem> _hiScores;
};

// The game state of the running game.
extern GameInfo gameInfo;

// The round shown after a country's name: the levels of the stage's slots before the player's slot, plus
// the player's number in its slot. The levels list is not kept here yet, so only the number counts; that
// is the whole answer in the first slot.
int GetRoundNumber(const PlayerInfo& player);
