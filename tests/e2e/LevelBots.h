#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/Geometry.h"

class GameDriver;
class ISpyArtefactsAssembled;
class ISpyBonusField;
class ISpyFieldControl;
class ISpyItems;
class ISpyLayers;
class ISpyRegions;
class PrepareAltarLevel;

// Bots that play a level of the running game by real input through the window: each reads its level's state
// to choose where to press, then presses there as a player would. One class per level kind, each used the same
// way: made for one visit of its level, told of every main-loop frame (from a GameDriver action) while the
// level is played, and asked whether the level has been won.
namespace LevelBots {

// --- Match-3 (bot)

// --- Hidden-object, bonus, altar (bot2)

// The levels' fields ("GameField" of the layers "ISpyFieldControl", "ISpyBonusField", "PrepareAltar"); null
// while there is none.
ISpyFieldControl* HiddenObjectField();
ISpyBonusField* BonusField();
PrepareAltarLevel* AltarLevel();

// A player's hand on the mouse and the keys: gestures queued as input events through the window (window
// pixels from the top-left), one event a frame, so that the game sees each as it would from the system.
class SceneHand {
public:
    explicit SceneHand(GameDriver& game) : _game(game) {}
    // Moved there, pressed, let go.
    void Click(const Point& pixel);
    // Pressed on from, moved to `to` in `moves` steps with the button held, let go there.
    void Drag(const Point& from, const Point& to, int moves = 8);
    // A key pressed and let go ("Return" ...).
    void Key(const std::string& name);
    // Frames with nothing sent.
    void Wait(int frames);
    // Sends the next queued event; false when nothing was queued.
    bool Step();

private:
    struct Event {
        enum Kind { Move, Press, Release, Key, Idle } kind;
        Point at;
        std::string key;
    };
    GameDriver& _game;
    std::deque<Event> _events;
};

// What the three scene bots share: the level's layer on the screen, the tutorial windows the level puts over
// itself (one with an OK button is read a while and closed with Enter, one without asks for the play it
// names, so the bot plays on under it), the clicks on pieces to find and the drags of artefacts from the
// panel onto their places. Frame is safe on any frame: it does nothing while the level is not on the screen.
class SceneBot {
public:
    virtual ~SceneBot() = default;
    SceneBot(const SceneBot&) = delete;
    SceneBot& operator=(const SceneBot&) = delete;

    // Before a main-loop frame: reads the level and plans or sends the next input event.
    void Frame(int frame);
    // The level's own state says it is won; the bot then sends nothing more.
    bool Won() const { return _won; }
    // The main-loop frame at which the bot saw the level won; -1 before.
    int WonAt() const { return _wonAt; }
    // Frames the bot has seen its level on the screen, up to the win.
    int Frames() const { return _frames; }
    // Presses on pieces to find, and drags of artefacts from the panel onto their places.
    int Clicks() const { return _clicks; }
    int Drags() const { return _drags; }
    // Presses that found no piece and drops that left the artefact unplaced.
    int Misses() const { return _misses; }
    // The tutorial windows closed with Enter, in order.
    const std::vector<std::string>& WindowsClosed() const { return _windowsClosed; }

protected:
    SceneBot(GameDriver& game, const std::string& layer);
    // The level's state says it is won.
    virtual bool IsWon() = 0;
    // Plans the next gesture when there is one to make now.
    virtual void Play() = 0;

    // Clicks the first piece of the list that can still be found, where no piece drawn over it (drawList: the
    // scene's draw order) takes the press if there is such a place; false when no piece can be found.
    bool ClickNextPiece(ISpyItems* items, ISpyLayers* drawList);
    // Drags the first artefact of the panel that can be taken onto its place; false when none can.
    bool DragNextArtefact(ISpyArtefactsAssembled& panel, ISpyRegions* regions);

private:
    // Did the last gesture do what it meant to? Counts a miss when not.
    void CheckLastGesture();
    // Answers a tutorial window on top; false when the bot may play (the level itself on top, or a window
    // without an OK button over it).
    bool AnswerWindow();

    GameDriver& _game;
    SceneHand _hand;
    std::string _layer;
    bool _won = false;
    int _wonAt = -1;
    int _frames = 0;
    int _clicks = 0;
    int _drags = 0;
    int _misses = 0;
    int _windowFrames = 0;
    std::vector<std::string> _windowsClosed;
    // The piece or slot the last gesture was for, and where it pressed: a retry presses elsewhere.
    ISpyItems* _pieces = nullptr;
    std::string _piece;
    std::vector<std::string> _clickable;
    ISpyArtefactsAssembled* _panel = nullptr;
    std::string _artefact;
    std::map<std::string, std::vector<Point>> _tried;
};

// The hidden-object level (layer "ISpyFieldControl"): clicks each piece still to be found where its picture
// is opaque. Expects the level started ("InitLevel" sent; its cross-fade may still run). Won once the field
// reports the level complete; the level then asks for its statistics and leaves by itself.
class HiddenObjectBot : public SceneBot {
public:
    explicit HiddenObjectBot(GameDriver& game);

protected:
    bool IsWon() override;
    void Play() override;
};

// The bonus level (layer "ISpyBonusField"): drags each artefact of the panel onto its place, then clicks the
// broken crystal's pieces. Won once the field reports the level complete (the crystal assembled); the
// statistics, the crystal's departure and the leave follow by themselves.
class BonusBot : public SceneBot {
public:
    explicit BonusBot(GameDriver& game);

protected:
    bool IsWon() override;
    void Play() override;
};

// The altar level (layer "PrepareAltar"): drags each stone of the side panel onto its socket, lets the amulet
// charge and closes the closing window. Won once the level has asked to go ("KillMe" queued); the altar screen
// follows by itself.
class AltarBot : public SceneBot {
public:
    explicit AltarBot(GameDriver& game);

protected:
    bool IsWon() override;
    void Play() override;
};

}  // namespace LevelBots
