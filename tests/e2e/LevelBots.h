#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/Geometry.h"

class GameDriver;
class Match3;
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

// A swap of two neighbouring cells (columns from the left, rows from the bottom) and what it is worth.
struct Match3Move {
    Point first{-1, -1};
    Point second{-1, -1};
    int worth = 0;
};

// The swaps of the field's movable stones that make a line, the best first. A swap is worth what it does for
// the level's goal, the artefact's pieces brought down to the bottom row: pieces collected count most, then each
// row a piece falls, locks and ice loosened under a piece, stones fed to the sun, then any stone taken out, lower
// rows first. The lines the falls make in turn count too (as far as the stones on the field tell; what drops in
// is unknown), and the best few swaps are weighed again with half of the best swap they leave.
std::vector<Match3Move> RankMatch3Moves(const Match3& field);

// A bonus of the panel used on a cell (kind as the field's slots count them: 0 Flash, 1 Bomb) and what it is
// worth, reckoned as a swap is; kind -1 when no bonus helps.
struct Match3BonusUse {
    int kind = -1;
    Point cell{-1, -1};
    int worth = 0;
};
// The best use of a bonus the panel holds now: the Bomb where its blast lets most fall, the Flash on the
// colour whose stones lie under the pieces.
Match3BonusUse BestMatch3Bonus(Match3& field);

// Plays the match-3 field on top until its level is over: each time the field rests and takes input, the best
// swap of RankMatch3Moves by a drag from the first cell onto the second through the window, or a bonus of the
// panel dragged onto its cell where it does more; the clock's bonus when the time runs short.
class Match3Bot {
public:
    explicit Match3Bot(GameDriver& game) : _game(game) {}
    // Before main-loop frame `frame` while a match-3 field is the top layer.
    void Frame(int frame);
    // The level ended with every piece of its artefact collected.
    bool Won() const { return _won; }
    // Frames it was called in, swaps it made and swaps the field refused.
    int Frames() const { return _frames; }
    int Swaps() const { return _swaps; }
    int Refused() const { return _refused; }
    int BonusesUsed() const { return _bonuses; }
    // Seconds left on the level's clock when the bot last acted.
    float TimeLeft() const { return _timeLeft; }
    // What held the bot's hand when it last did not act ("" once it acts): the field's state that was not
    // ready, or no move; for the message of a run that stalls.
    const std::string& Holding() const { return _holding; }

private:
    // The reason the field takes no input now; "" when it is ready.
    std::string NotReady(Match3& field) const;
    // A press on one point, a move to another and the release there, over three frames.
    void Drag(int frame, const Point& from, const Point& to);

    GameDriver& _game;
    int _frames = 0;
    int _swaps = 0;
    int _refused = 0;
    int _bonuses = 0;
    float _timeLeft = 0.0f;
    bool _won = false;
    std::string _holding;
    // The frame from which the bot may act again, and the field's move count when it last dragged.
    int _waitUntil = 0;
    int _movesBefore = -1;
};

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
