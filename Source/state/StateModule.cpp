/*
 * Connects the user interface, which knows just an abstract view, to the global game state. An
 * adapter object forwards each question to gameInfo and turns player profiles into small value
 * structs. RegisterTypes has to run before the interface can ask through the adapter.
 */
#include "state/StateModule.h"

#include "state/GameInfo.h"
#include "ui/GameStateView.h"

namespace State {

namespace {

// The result is a copy, so later changes to the profile need a fresh call. The round is computed
// here, not stored in the profile.
Ui::PlayerView ViewOf(const PlayerInfo& player) {
    Ui::PlayerView view;
    view.stage = player.stage;
    view.level = player.level;
    view.cycle = player.cycle;
    view.round = GetRoundNumber(player);
    return view;
}

// The game state as the screen and the controls see it.
class GameInfoView : public Ui::GameStateView {
public:
    bool IsScreensaver() const override { return gameInfo.isScreensaver(); }
    bool DevOption() const override { return gameInfo.getDevOption(); }
    int DebugScreen() const override { return gameInfo.getDebugScreen(); }
    bool ScriptsStarted() const override { return gameInfo.getScriptsStarted(); }
    // Adds to the stored profile itself, found by the active player's name.
    void AddPlayTime(float dt) override { gameInfo.GetPlayer(gameInfo.getName()).totalTime += dt; }
    int MaxStage() const override { return gameInfo.getMaxStage(); }
    Ui::PlayerView ActivePlayer() const override { return ViewOf(gameInfo.GetPlayer(gameInfo.getName())); }
    Ui::PlayerView Player(const std::string& name) const override { return ViewOf(gameInfo.GetPlayer(name)); }
    bool HintsEnabled() const override { return gameInfo.getHintsEnabled(); }
    bool IsHintShown(const std::string& hint) const override { return gameInfo.IsHintShow(hint); }
    void MarkHintShown(const std::string& hint) override { gameInfo.ShowHint(hint); }
};

// Has static lifetime because RegisterTypes hands out its address.
GameInfoView g_view;

}  // namespace

void RegisterTypes() { Ui::SetGameStateView(&g_view); }

}  // namespace State
