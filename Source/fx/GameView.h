#pragma once

namespace Fx {

// What the rain and the level title ask of the game state, which lives on a floor above the effects.
// The player's stage and round and the screensaver flag come from the view the game state gives the
// screens; the rest comes from the view the program installs at start-up. Without it, the level has no
// rain volume (0), the menu's storm background is not built, no screensaver preview shows.
class GameView {
public:
    virtual ~GameView() = default;
    // The active player's stage: 0 the altar, 1..7 the countries.
    virtual int Stage() const;
    // The active player's round number.
    virtual int Round() const;
    // The current level's rain volume, 0..3.
    virtual int LevelRainVolume() const { return 0; }
    // The main menu's storm background is built (and no country cut-scene has cleared the flag).
    virtual bool MenuBackground() const { return false; }
    // The game runs as the screensaver, or as its preview in a host window.
    virtual bool Screensaver() const;
    // The options page shows the screensaver's preview.
    virtual bool PreviewSSMode() const { return false; }
    // The stage whose background that preview shows.
    virtual int PreviewStage() const { return 1; }
};

// Not owned; null goes back to the answers above.
void SetGameView(const GameView* view);
bool GameViewInstalled();
const GameView& Game();

}  // namespace Fx
