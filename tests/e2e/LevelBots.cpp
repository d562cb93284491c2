#include "LevelBots.h"

#include <algorithm>
#include <cstdlib>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "match3/Match3.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TutorialWindow.h"

namespace LevelBots {

// --- Match-3 (bot)

namespace {

// Worth of a piece brought to the bottom (collected), of a row a piece falls, of a lock or ice loosened under a
// piece, of a lock or ice loosened anywhere, and of a stone taken out (more the lower it lies).
constexpr int kCollectWorth = 400;
constexpr int kDropWorth = 100;
constexpr int kLoosenUnderPieceWorth = 40;
constexpr int kLoosenWorth = 5;
constexpr int kStoneWorth = 1;
// Worth of each stone past three in the lines of one swap: they feed the sun, which strikes under the pieces.
constexpr int kSunWorth = 30;
// How much of the best swap the field then offers counts for the swap that leads there.
constexpr int kNextSwapShare = 2;  // a half
// How many of the best swaps are weighed with what they leave.
constexpr size_t kLookAheadSwaps = 8;

// What the bot knows of the field: each square's chip by kind, colour and lock; what falls in from above is
// not known yet.
struct Board {
    enum Kind { NONE, BLOCK, EMPTY, STONE, UNKNOWN, PIECE, OTHER };
    int columns = 0, rows = 0;
    Kind kind[Field::WIDTH][Field::HEIGHT] = {};
    int colour[Field::WIDTH][Field::HEIGHT] = {};
    int lock[Field::WIDTH][Field::HEIGHT] = {};

    explicit Board(const Match3Parts::FieldGrid& grid) : columns(grid.Columns()), rows(grid.Rows()) {
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const Square& sq = grid.At(i, j);
                Kind& k = kind[i][j];
                if (sq.bg == Square::BLOCK) k = BLOCK;
                else if (sq.bg != Square::CELL) k = NONE;
                else if (!sq.chip) k = EMPTY;
                else if (sq.chip->IsArtefactPiece()) k = PIECE;
                else if (sq.chip->IsColour()) k = STONE;
                else k = OTHER;
                colour[i][j] = k == STONE ? sq.chip->getType() : -1;
                lock[i][j] = sq.chip ? sq.chip->GetLock() : Chip::FREE;
            }
        }
    }
    bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < columns && j < rows; }
    int Colour(int i, int j) const { return Inside(i, j) && kind[i][j] == STONE ? colour[i][j] : -1; }
    // A free stone at rest: the player may take it.
    bool Movable(int i, int j) const { return Inside(i, j) && kind[i][j] == STONE && lock[i][j] == Chip::FREE; }
    bool Iced(int i, int j) const { return lock[i][j] == Chip::ICE || lock[i][j] == Chip::DOUBLE_ICE; }

    void Swap(const Point& a, const Point& b) {
        std::swap(kind[a.x][a.y], kind[b.x][b.y]);
        std::swap(colour[a.x][a.y], colour[b.x][b.y]);
        std::swap(lock[a.x][a.y], lock[b.x][b.y]);
    }

    // The cells of the lines of three or more through (i, j), added to cells once each.
    void LinesThrough(int i, int j, std::vector<Point>& cells) const {
        const int c = Colour(i, j);
        if (c < 0) return;
        const int steps[2][2] = {{1, 0}, {0, 1}};
        for (const auto& step : steps) {
            std::vector<Point> line{Point(i, j)};
            for (int sign = -1; sign <= 1; sign += 2) {
                for (int a = i + sign * step[0], b = j + sign * step[1]; Colour(a, b) == c;
                     a += sign * step[0], b += sign * step[1]) {
                    line.emplace_back(a, b);
                }
            }
            if (line.size() < 3) continue;
            for (const Point& cell : line) {
                if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
            }
        }
    }
    std::vector<Point> AllLines() const {
        std::vector<Point> cells;
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) LinesThrough(i, j, cells);
        }
        return cells;
    }

    int PiecesAbove(int i, int j) const {
        int pieces = 0;
        for (int k = j + 1; k < rows; ++k) pieces += kind[i][k] == PIECE;
        return pieces;
    }

    // The taken stones leave (a locked or iced one loses a lock instead); returns what that is worth.
    int Take(const std::vector<Point>& cells) {
        int worth = 0;
        for (const Point& cell : cells) {
            int& l = lock[cell.x][cell.y];
            const int pieces = PiecesAbove(cell.x, cell.y);
            if (l != Chip::FREE) {
                l = l == Chip::DOUBLE_LOCK ? Chip::LOCK : l == Chip::DOUBLE_ICE ? Chip::ICE : Chip::FREE;
                worth += pieces * kLoosenUnderPieceWorth + kLoosenWorth;
            } else {
                kind[cell.x][cell.y] = EMPTY;
                worth += pieces * kDropWorth + kStoneWorth * (rows - cell.y);
            }
        }
        return worth;
    }

    // The chips fall into the empty cells below them (iced ones hold), what comes in from above is unknown,
    // and the pieces that reach the bottom leave; returns what the collected pieces are worth.
    int Fall() {
        int worth = 0;
        for (bool collected = true; collected;) {
            collected = false;
            for (int i = 0; i < columns; ++i) {
                for (int j = 0; j < rows; ++j) {
                    if (kind[i][j] != EMPTY) continue;
                    int k = j + 1;
                    while (k < rows && (kind[i][k] == NONE || kind[i][k] == EMPTY)) ++k;
                    if (k >= rows) {
                        kind[i][j] = UNKNOWN;
                        lock[i][j] = Chip::FREE;
                        continue;
                    }
                    if (kind[i][k] == BLOCK || Iced(i, k)) continue;
                    kind[i][j] = kind[i][k];
                    colour[i][j] = colour[i][k];
                    lock[i][j] = lock[i][k];
                    kind[i][k] = EMPTY;
                }
                // The pieces and bonuses lying at the bottom of the column are taken out.
                for (int j = 0; j < rows; ++j) {
                    if (kind[i][j] == NONE) continue;
                    if (kind[i][j] != PIECE && kind[i][j] != OTHER) break;
                    if (kind[i][j] == PIECE) worth += kCollectWorth;
                    kind[i][j] = EMPTY;
                    collected = true;
                }
            }
        }
        return worth;
    }

    // The swaps that make a line, each with what it takes out.
    template <typename Each>
    void ForEachSwap(Each each) const {
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < rows; ++j) {
                const Point neighbours[2] = {Point(i + 1, j), Point(i, j + 1)};
                for (const Point& other : neighbours) {
                    if (!Movable(i, j) || !Movable(other.x, other.y)) continue;
                    Board swapped = *this;
                    swapped.Swap(Point(i, j), other);
                    std::vector<Point> taken;
                    swapped.LinesThrough(i, j, taken);
                    swapped.LinesThrough(other.x, other.y, taken);
                    if (!taken.empty()) each(Point(i, j), other, swapped, taken);
                }
            }
        }
    }
};

// Seconds left on the clock under which its bonus is used.
constexpr float kShortTime = 30.0f;

// A bonus slot's middle in window pixels (the slot stands in game space, y up).
Point SlotPixel(const BonusSlot& slot) {
    return Point(int(slot.x) + slot.size / 2, 600 - (int(slot.y) + slot.size / 2));
}

// What a swap does for the level: its stones taken out, the falls and the lines they make in turn (as far as
// the known stones tell), and then a share of the best swap the field offers next.
int SwapWorth(Board board, const std::vector<Point>& taken, bool lookAhead) {
    // Four and more in a line feed the sun.
    int worth = taken.size() > 3 ? kSunWorth * int(taken.size() - 3) : 0;
    worth += board.Take(taken) + board.Fall();
    for (std::vector<Point> lines = board.AllLines(); !lines.empty(); lines = board.AllLines()) {
        worth += board.Take(lines) + board.Fall();
    }
    if (!lookAhead) return worth;
    int next = 0;
    board.ForEachSwap([&next](const Point&, const Point&, const Board& swapped, const std::vector<Point>& cells) {
        next = std::max(next, SwapWorth(swapped, cells, false));
    });
    return worth + next / kNextSwapShare;
}

}  // namespace

Match3BonusUse BestMatch3Bonus(Match3& field) {
    const Board board(field.Grid());
    Match3BonusUse best;
    auto weigh = [&best, &board](int kind, const Point& cell, std::vector<Point> taken) {
        if (taken.empty()) return;
        const int worth = SwapWorth(board, taken, false);
        if (worth > best.worth) best = Match3BonusUse{kind, cell, worth};
    };
    if (field.Slot(BOMB_BONUS).count > 0) {
        // The blast's diamond of two cells each way; pieces and bonuses stand it.
        for (int i = 0; i < board.columns; ++i) {
            for (int j = 0; j < board.rows; ++j) {
                if (board.kind[i][j] == Board::NONE || board.kind[i][j] == Board::BLOCK) continue;
                std::vector<Point> taken;
                for (int dx = -2; dx <= 2; ++dx) {
                    for (int dy = -2; dy <= 2; ++dy) {
                        if (std::abs(dx) + std::abs(dy) > 2 || !board.Inside(i + dx, j + dy)) continue;
                        if (board.kind[i + dx][j + dy] == Board::STONE) taken.emplace_back(i + dx, j + dy);
                    }
                }
                weigh(BOMB_BONUS, Point(i, j), taken);
            }
        }
    }
    if (field.Slot(FLASH_BONUS).count > 0) {
        // Every stone of the struck one's colour is hit.
        for (int i = 0; i < board.columns; ++i) {
            for (int j = 0; j < board.rows; ++j) {
                const int colour = board.Colour(i, j);
                if (colour < 0) continue;
                std::vector<Point> taken;
                for (int a = 0; a < board.columns; ++a) {
                    for (int b = 0; b < board.rows; ++b) {
                        if (board.Colour(a, b) == colour) taken.emplace_back(a, b);
                    }
                }
                weigh(FLASH_BONUS, Point(i, j), taken);
            }
        }
    }
    return best;
}

std::vector<Match3Move> RankMatch3Moves(const Match3& field) {
    const Board board(field.Grid());
    std::vector<Match3Move> moves;
    board.ForEachSwap([&moves](const Point& first, const Point& second, const Board& swapped,
                               const std::vector<Point>& taken) {
        moves.push_back(Match3Move{first, second, SwapWorth(swapped, taken, false)});
    });
    auto better = [](const Match3Move& a, const Match3Move& b) { return a.worth > b.worth; };
    std::stable_sort(moves.begin(), moves.end(), better);
    // The best few are weighed again with what they leave for the next swap.
    const size_t weighed = std::min(moves.size(), kLookAheadSwaps);
    for (size_t k = 0; k < weighed; ++k) {
        Board swapped = board;
        swapped.Swap(moves[k].first, moves[k].second);
        std::vector<Point> taken;
        swapped.LinesThrough(moves[k].first.x, moves[k].first.y, taken);
        swapped.LinesThrough(moves[k].second.x, moves[k].second.y, taken);
        moves[k].worth = SwapWorth(swapped, taken, true);
    }
    std::stable_sort(moves.begin(), moves.begin() + weighed, better);
    return moves;
}

std::string Match3Bot::NotReady(Match3& field) const {
    if (!field.HasLevel()) return "no level";
    if (field.IsBusy()) return "field busy";
    if (field.IsLevelOver()) return "level over";
    if (field.IsLevelEnded()) return "level ending";
    if (field.IsMouseDown()) return "mouse held down";
    if (field.AppearOffset() != 0.0f) return "panels sliding in";
    if (field.LookingAtBackground()) return "looking at the background";
    if (!field.Grid().AtRest()) return "chips moving";
    if (field.IsCollapsePending()) return "collapse pending";
    if (field.IsRefillPending()) return "refill pending";
    // The flights of pieces and bonuses hold the player's hand, as the field itself does.
    for (const char* effect : {"ArtefactMover", "Flash"}) {
        if (field.FieldEffects().Contains(effect)) return std::string("field effect ") + effect;
    }
    for (const char* effect : {"BonusMover", "TimeBonus"}) {
        if (field.ScreenEffects().Contains(effect)) return std::string("screen effect ") + effect;
    }
    // A lesson that comes or goes takes no press; one that stands goes away at the next one.
    if (TutorialWindow* lesson = field.Tutorial()) {
        const int state = lesson->GetState();
        if (state != TutorialWindow::HIDDEN && state != TutorialWindow::SHOWN) {
            return "lesson coming or going (state " + std::to_string(state) + ")";
        }
    }
    return std::string();
}

void Match3Bot::Frame(int frame) {
    ++_frames;
    Match3* field = Match3::Active();
    if (!field || !field->HasLevel()) return;
    if (field->IsLevelOver()) {
        // Won when every piece has been collected (a bit each) or is on its way into the artefact.
        int mask = field->CollectedPieces();
        for (int piece : field->PiecesInFlight()) mask |= 1 << piece;
        _won = field->PieceTotal() > 0 && mask == (1 << field->PieceTotal()) - 1;
        return;
    }
    if (frame < _waitUntil) return;
    _holding = NotReady(*field);
    if (!_holding.empty()) return;
    // The clock as the bot last had the field in hand (the level's end counts what is left into the score).
    _timeLeft = field->RemainingTime();
    if (_movesBefore >= 0 && field->MovesMade() == _movesBefore) ++_refused;
    _movesBefore = -1;
    // A stone left selected would take the next press as its own deselection.
    if (const Chip* selected = field->Grid().Selected()) {
        const Point at = CellPixel(*field, Point(selected->SquareI(), selected->SquareJ()));
        _game.MoveMouse(at.x, at.y);
        _game.Press(at.x, at.y);
        _game.At(frame + 1, [this, at] { _game.Release(at.x, at.y); });
        _waitUntil = frame + 3;
        return;
    }
    // A bonus left in the hand goes back to its slot.
    if (field->SelectedBonus() >= 0) {
        const Point slot = SlotPixel(field->Slot(field->SelectedBonus()));
        Drag(frame, slot, slot);
        return;
    }
    // The ready sun strikes the stones under the pieces first.
    if (field->IsSunReady()) {
        const Point sun(Match3Parts::FieldPanels::kSunCentreX, 600 - Match3Parts::FieldPanels::kSunCentreY);
        Drag(frame, sun, sun);
        ++_bonuses;
        return;
    }
    // The clock's bonus when little time is left: taken from its slot and let go there.
    if (field->Slot(TIME_BONUS_KIND).count > 0 && field->RemainingTime() < kShortTime) {
        const Point slot = SlotPixel(field->Slot(TIME_BONUS_KIND));
        Drag(frame, slot, slot);
        ++_bonuses;
        return;
    }
    const std::vector<Match3Move> moves = RankMatch3Moves(*field);
    const Match3BonusUse bonus = BestMatch3Bonus(*field);
    // A bonus is kept for where a swap does less for the pieces.
    if (bonus.kind >= 0 && bonus.worth >= kDropWorth && (moves.empty() || bonus.worth > moves.front().worth)) {
        Drag(frame, SlotPixel(field->Slot(bonus.kind)), CellPixel(*field, bonus.cell));
        ++_bonuses;
        return;
    }
    // Without a move the field reshuffles itself.
    if (moves.empty()) {
        _holding = "no move";
        return;
    }
    _movesBefore = field->MovesMade();
    Drag(frame, CellPixel(*field, moves.front().first), CellPixel(*field, moves.front().second));
    ++_swaps;
}

void Match3Bot::Drag(int frame, const Point& from, const Point& to) {
    _game.MoveMouse(from.x, from.y);
    _game.Press(from.x, from.y);
    _game.At(frame + 1, [this, to] { _game.MoveMouse(to.x, to.y); });
    _game.At(frame + 2, [this, to] { _game.Release(to.x, to.y); });
    _waitUntil = frame + 4;
}

// --- Hidden-object, bonus, altar (bot2)

namespace {

// A tutorial window stands this long before the bot closes it, as a player would read it first.
constexpr int kReadFrames = 40;
// An answer the window did not take is given again after this long.
constexpr int kAnswerAgainFrames = 60;
// After a click the piece starts its pulse at once; a few frames let the field take the next one apart.
constexpr int kAfterClick = 2;
// After a drop the place plays its reaction; the panel settles meanwhile.
constexpr int kAfterDrag = 6;
// Presses on one piece or drops of one artefact, each at another point, before the bot gives it up.
constexpr size_t kTries = 4;
// A retry presses at least this far from the earlier presses (a click finds a piece within 5 units).
constexpr int kRetryDistance = 12;

// Game space (y up) to the window's pixels (y down) of the 800 by 600 window the driver opens.
Point WindowPixel(const Point& game) { return Point(game.x, 600 - game.y); }

bool FarFrom(const std::vector<Point>& tried, const Point& p) {
    return std::all_of(tried.begin(), tried.end(), [&p](const Point& q) {
        return std::max(std::abs(q.x - p.x), std::abs(q.y - p.y)) >= kRetryDistance;
    });
}

// The level's widget "GameField" of that layer, of that type; null while there is none.
template <typename Field>
Field* GameFieldOf(const std::string& layerName) {
    Layer* layer = Core::guiManager.getLayer(layerName);
    return layer && layer->IsWidgetExists("GameField") ? dynamic_cast<Field*>(layer->getWidget("GameField")) : nullptr;
}

// The tutorial window on top of the screen; null when the top layer holds none.
ISpyTrainWindow* TopWindow() {
    Layer* top = Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer();
    return top && top->IsWidgetExists("TrainWindow") ? dynamic_cast<ISpyTrainWindow*>(top->getWidget("TrainWindow"))
                                                     : nullptr;
}

// A press there lands on the window on top, not on the level under it.
bool UnderTopWindow(const Point& p) {
    const ISpyTrainWindow* window = TopWindow();
    if (!window) return false;
    const Rect r = window->WindowRect();
    return r.x <= p.x && p.x <= r.x + r.width && r.y <= p.y && p.y <= r.y + r.height;
}

bool OnScreen(const std::string& layerName) {
    const std::vector<std::string> names = ScreenLayerNames();
    return std::find(names.begin(), names.end(), layerName) != names.end();
}

bool Clickable(const ISpyItem& item) {
    return item.IsElement() && item.HasTarget() && item.GetState() == ISpyItem::ITEM_ACTIVE;
}

std::vector<std::string> ClickablePieces(const ISpyItems& items) {
    std::vector<std::string> names;
    for (const auto& entry : items.Items())
        if (Clickable(*entry.second)) names.push_back(entry.first);
    return names;
}

// Would a press at p find another piece, drawn over this one? A piece takes a press within 5 units of its
// opaque pixels; pieces far from p are not looked at.
bool Covered(const ISpyItem* piece, const Point& p, ISpyLayers* drawList) {
    if (!drawList) return false;
    auto it = std::find(drawList->begin(), drawList->end(), static_cast<const ISpyObject*>(piece));
    if (it == drawList->end()) return false;
    for (++it; it != drawList->end(); ++it) {
        const ISpyItem* above = dynamic_cast<const ISpyItem*>(*it);
        if (!above || !Clickable(*above) || !above->GetPicture()) continue;
        const FPoint& c = above->GetPicture()->GetCenter();
        if (std::abs(c._x - p.x) > 150 || std::abs(c._y - p.y) > 150) continue;
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy)
                if (above->GetPicture()->HitTest(Point(p.x + dx, p.y + dy))) return true;
    }
    return false;
}

bool Placed(int state) {
    return state == ISpyArtefactAssembled::STATE_PLACED || state == ISpyArtefactAssembled::STATE_FADING ||
           state == ISpyArtefactAssembled::STATE_FADED;
}

}  // namespace

ISpyFieldControl* HiddenObjectField() { return GameFieldOf<ISpyFieldControl>("ISpyFieldControl"); }
ISpyBonusField* BonusField() { return GameFieldOf<ISpyBonusField>("ISpyBonusField"); }
PrepareAltarLevel* AltarLevel() { return GameFieldOf<PrepareAltarLevel>("PrepareAltar"); }

void SceneHand::Click(const Point& pixel) {
    _events.push_back({Event::Move, pixel, {}});
    _events.push_back({Event::Press, pixel, {}});
    _events.push_back({Event::Release, pixel, {}});
}

void SceneHand::Drag(const Point& from, const Point& to, int moves) {
    _events.push_back({Event::Move, from, {}});
    _events.push_back({Event::Press, from, {}});
    for (int k = 1; k <= moves; ++k)
        _events.push_back({Event::Move, Point(from.x + (to.x - from.x) * k / moves, from.y + (to.y - from.y) * k / moves), {}});
    _events.push_back({Event::Release, to, {}});
}

void SceneHand::Key(const std::string& name) { _events.push_back({Event::Key, Point(), name}); }

void SceneHand::Wait(int frames) {
    for (int i = 0; i < frames; ++i) _events.push_back({Event::Idle, Point(), {}});
}

bool SceneHand::Step() {
    if (_events.empty()) return false;
    const Event e = _events.front();
    _events.pop_front();
    switch (e.kind) {
        case Event::Move:
            _game.MoveMouse(e.at.x, e.at.y);
            break;
        case Event::Press:
            _game.Press(e.at.x, e.at.y);
            break;
        case Event::Release:
            _game.Release(e.at.x, e.at.y);
            break;
        case Event::Key:
            _game.TapKey(e.key);
            break;
        case Event::Idle:
            break;
    }
    return true;
}

SceneBot::SceneBot(GameDriver& game, const std::string& layer) : _game(game), _hand(game), _layer(layer) {}

void SceneBot::Frame(int frame) {
    if (_won || !OnScreen(_layer)) return;
    ++_frames;
    // A gesture is played out whole: a press is never left without its release.
    if (_hand.Step()) return;
    CheckLastGesture();
    if (IsWon()) {
        _won = true;
        _wonAt = frame;
        return;
    }
    if (AnswerWindow()) return;
    Play();
}

void SceneBot::CheckLastGesture() {
    if (_pieces && !_piece.empty()) {
        // A press finds the piece drawn on top there: another than the one meant is still a find.
        const std::vector<std::string> now = ClickablePieces(*_pieces);
        const bool foundOne = std::any_of(_clickable.begin(), _clickable.end(), [&now](const std::string& name) {
            return std::find(now.begin(), now.end(), name) == now.end();
        });
        if (!foundOne) ++_misses;
    }
    if (_panel && !_artefact.empty()) {
        ISpyArtefactsAssembled::Slot slot = _panel->FindSlotById(_artefact);
        if (slot && !Placed(slot->_state)) ++_misses;
    }
    _pieces = nullptr;
    _piece.clear();
    _clickable.clear();
    _panel = nullptr;
    _artefact.clear();
}

bool SceneBot::AnswerWindow() {
    if (TopLayerName() == _layer) {
        _windowFrames = 0;
        return false;
    }
    ISpyTrainWindow* window = TopWindow();
    // Something else over the level (a transition's layer): wait for it.
    if (!window) return true;
    // No OK button: the window asks for the play it names and goes when it is done.
    if (!window->HasOkButton()) return false;
    if (window->IsHiding() || window->IsKilled()) {
        _windowFrames = 0;
        return true;
    }
    if (++_windowFrames >= kReadFrames) {
        _hand.Key("Return");
        _windowsClosed.push_back(TopLayerName());
        _windowFrames = -kAnswerAgainFrames;
    }
    return true;
}

bool SceneBot::ClickNextPiece(ISpyItems* items, ISpyLayers* drawList) {
    if (!items) return false;
    for (const auto& entry : items->Items()) {
        const ISpyItem* item = entry.second;
        if (!Clickable(*item)) continue;
        const ISpyPicture* picture = item->GetPicture();
        std::vector<Point>& tried = _tried[entry.first];
        if (!picture || tried.size() >= kTries) continue;
        auto onPiece = [&](const Point& q) { return picture->HitTest(q) && FarFrom(tried, q) && !UnderTopWindow(q); };
        // Where no piece drawn over it would take the press; else anywhere on it.
        Point p = PointNear(picture->GetCenter(), [&](const Point& q) { return onPiece(q) && !Covered(item, q, drawList); });
        if (p.x < 0) p = PointNear(picture->GetCenter(), onPiece);
        if (p.x < 0) {
            // Nowhere left to press on it; a window over it may go.
            if (!TopWindow()) tried.resize(kTries);
            continue;
        }
        tried.push_back(p);
        _hand.Click(WindowPixel(p));
        _hand.Wait(kAfterClick);
        ++_clicks;
        _pieces = items;
        _piece = entry.first;
        _clickable = ClickablePieces(*items);
        return true;
    }
    return false;
}

bool SceneBot::DragNextArtefact(ISpyArtefactsAssembled& panel, ISpyRegions* regions) {
    if (!regions || panel.IsDragging()) return false;
    // A place plays its reaction while it stays current: the next drop waits for its end.
    if (ISpyRegion* current = regions->GetCurrent(); current && current->AreActionsRunning()) return false;
    for (int i = 0; i < panel.SlotCount(); ++i) {
        ISpyArtefactsAssembled::Slot slot = panel.GetSlot(i);
        if (!slot || slot->_state != ISpyArtefactAssembled::STATE_NORMAL) continue;
        const std::string id = slot->GetArtefactId();
        std::vector<Point>& tried = _tried[id];
        if (tried.size() >= kTries) continue;
        ISpyRegion* region = regions->GetRegionByArtefact(id);
        if (!region || !region->IsEnabled() || !region->GetMask()) continue;
        // The artefact is taken from its cell and put on a point of its place that no other place claims.
        const Point from = slot->GetCenterPoint();
        const Point to = PointNear(region->GetMask()->GetCenter(), [&](const Point& q) {
            return regions->FindRegionAt(q, true) == region && FarFrom(tried, q) && !UnderTopWindow(q);
        });
        if (to.x < 0 || UnderTopWindow(from)) {
            if (!TopWindow()) tried.resize(kTries);
            continue;
        }
        tried.push_back(to);
        _hand.Drag(WindowPixel(from), WindowPixel(to));
        _hand.Wait(kAfterDrag);
        ++_drags;
        _panel = &panel;
        _artefact = id;
        return true;
    }
    return false;
}

HiddenObjectBot::HiddenObjectBot(GameDriver& game) : SceneBot(game, "ISpyFieldControl") {}

bool HiddenObjectBot::IsWon() {
    ISpyFieldControl* field = HiddenObjectField();
    if (!field) return false;
    const int state = field->GetGameState();
    return state == ISpyFieldControl::STATE_LEVEL_COMPLETE || state == ISpyFieldControl::STATE_STATISTICS;
}

void HiddenObjectBot::Play() {
    ISpyFieldControl* field = HiddenObjectField();
    if (!field || field->GetGameState() != ISpyFieldControl::STATE_PLAY || field->IsPaused()) return;
    // The tutorial's first windows keep the scene from being played until they are closed.
    const int train = field->GetTrainState();
    if (train == ISpyFieldControl::TrainState::TRAIN_HELLO || train == ISpyFieldControl::TrainState::TRAIN_SHOW_ARTEFACTS)
        return;
    ClickNextPiece(field->Items(), field->Layers());
}

BonusBot::BonusBot(GameDriver& game) : SceneBot(game, "ISpyBonusField") {}

bool BonusBot::IsWon() {
    ISpyBonusField* field = BonusField();
    if (!field) return false;
    const int state = field->GetGameState();
    return state == ISpyBonusField::STATE_LEVEL_COMPLETE || state == ISpyBonusField::STATE_STATISTICS;
}

void BonusBot::Play() {
    ISpyBonusField* field = BonusField();
    if (!field || field->IsPaused()) return;
    if (field->GetGameState() == ISpyBonusField::STATE_PLAY) {
        DragNextArtefact(field->Assembled(), field->Regions());
    } else if (field->GetGameState() == ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
        ClickNextPiece(field->Items(), field->Layers());
    }
}

AltarBot::AltarBot(GameDriver& game) : SceneBot(game, "PrepareAltar") {}

bool AltarBot::IsWon() {
    PrepareAltarLevel* level = AltarLevel();
    return level && level->IsFinished();
}

void AltarBot::Play() {
    PrepareAltarLevel* level = AltarLevel();
    if (!level || level->GetGameState() != PrepareAltarLevel::STATE_PLAY || level->IsPaused() ||
        !level->IsInputAllowed())
        return;
    DragNextArtefact(level->Assembled(), level->Regions());
}

}  // namespace LevelBots
