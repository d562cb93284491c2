#pragma once

#include <string>

namespace Ui {

// What a player's record tells the controls.
struct PlayerView {
    int stage = 0;  // 0 the altar, 1 to 7 the countries
    int level = 1;
    int cycle = 1;  // 1 during the first pass through the countries
    int round = 1;
};

// What the screen and the controls ask of the game state. The game state sits above this floor and
// installs its own view at start; until then (and in tests of the controls) these defaults answer.
class GameStateView {
public:
    virtual ~GameStateView() = default;
    virtual bool IsScreensaver() const { return false; }
    virtual bool DevOption() const { return false; }
    // 0 no developer overlay, 1 the overlay, 2 the resource view.
    virtual int DebugScreen() const { return 0; }
    virtual bool ScriptsStarted() const { return false; }
    // The active player's play time grows by every frame's step.
    virtual void AddPlayTime(float /*dt*/) {}
    virtual int MaxStage() const { return 0; }
    virtual PlayerView ActivePlayer() const { return PlayerView(); }
    virtual PlayerView Player(const std::string& /*name*/) const { return PlayerView(); }
    // The active player's hint marks.
    virtual bool HintsEnabled() const { return true; }
    virtual bool IsHintShown(const std::string& /*hint*/) const { return false; }
    virtual void MarkHintShown(const std::string& /*hint*/) {}
};

// Null puts the defaults back.
void SetGameStateView(GameStateView* view);
GameStateView& GameState();
bool GameStateViewInstalled();

}  // namespace Ui
