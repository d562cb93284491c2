// The rules of play: swaps, matches and their score, hits on chips, the collapse, the move hint and the
// reshuffle of a field without moves.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/TutorialWindow.h"

namespace {

// Where chips that go to the sun fly, in game space.
constexpr int kSunTargetX = 490;
constexpr int kSunTargetY = 20;
// A field that reshuffled this often in a row and still offers no move never will.
constexpr int kMaxFruitlessReshuffles = 8;

}  // namespace

// The selection pointer is cleared in every case, but only a free chip still in its selected state
// is told to unselect. Call this before a selected chip leaves its square, or the grid would keep
// pointing at a chip about to be destroyed.
void Match3::Deselect() {
    Chip* chip = _grid.Selected();
    if (chip && chip->GetLock() == Chip::FREE && chip->IsSelected()) chip->Unselect();
    _grid.Context().selectedChip = nullptr;
}

// Returns true only for a swap that makes a match. Even a refused attempt ends the running chain,
// starts the level's clock and drops the selection, because that happens before the cells are
// checked.
bool Match3::TrySwap(int x1, int y1, int x2, int y2) {
    _state.chain = 0;
    _state.timerRunning = true;
    Deselect();
    if (!Field::ValidCell(x1, y1) || !Field::ValidCell(x2, y2)) return false;
    Chip* a = _grid.At(x1, y1).chip.get();
    Chip* b = _grid.At(x2, y2).chip.get();
    if (!a || !b || !a->IsMovable() || !b->IsMovable()) return false;
    // The distance is 1 only for cells sharing a side; a diagonal pair gives 2, plays no slide and
    // still counts as a wrong move.
    if (std::abs(x1 - x2) + std::abs(y1 - y2) == 1) {
        if (_grid.WouldMatch(x1, y1, x2, y2)) {
            const int ax = a->x, ay = a->y;
            a->x = b->x;
            a->y = b->y;
            b->x = ax;
            b->y = ay;
            // The positions have already been exchanged, so each chip is given the place it came
            // from: ax, ay for the first, and a's new position, which was b's old one, for the
            // second.
            a->StartSwapSlide(ax, ay);
            b->StartSwapSlide(a->x, a->y);
            // Ownership follows the positions, so that a square and the coordinates of its chip
            // agree again.
            std::swap(_grid.At(x1, y1).chip, _grid.At(x2, y2).chip);
            ++_state.movesMade;
            Sound::soundSystem.PlaySample("ChipMove");
            _state.wrongMoves = 0;
            return true;
        }
        // The chips only act out the move: their positions and squares stay as they were.
        a->StartSwapBack(b->x, b->y);
        b->StartSwapBack(a->x, a->y);
        Sound::soundSystem.PlaySample("ChipWrongMove");
    }
    ++_state.wrongMoves;
    // Three wrong moves without a good one between them bring the move tutorial back. Attempts on
    // missing or immovable chips returned earlier and are not counted.
    if (_state.wrongMoves >= 3 && _tutorialWindow && !_tutorialWindow->IsHintDone("TutorialMatch3")) {
        RequestTutorial("TutorialMatch3", FPoint(0.0f, 0.0f), 0);
        _state.wrongMoves = 0;
    }
    return false;
}

void Match3::AddScore(int points) {
    for (AccelValue& counter : _scoreShown) counter.AddToTarget(float(points));
    // The score stored is the counter's target, not the number still rolling towards it on screen.
    gameInfo.setScore(TruncateToInt(_scoreShown[0].Target()));
}

// True tells the caller to take the chip out of its square. A locked chip has its lock lowered
// instead and stays, so the answer is false.
bool Match3::HitLock(Chip* chip, bool toSun, float delay, bool delayedLock, float targetX, float targetY) {
    if (!chip) return false;
    const int type = chip->getType();
    if (type < 0) return type == Chip::DEBRIS;
    const Point centre(chip->x + Field::CELL / 2, chip->y + Field::CELL / 2);
    const int lock = chip->GetLock();
    if (lock != Chip::FREE) {
        // The break effect gets the delay in either case; the lock itself waits for it only when
        // delayedLock is set.
        chip->ScheduleLockLowering(delayedLock ? delay : 0.0f);
        const bool ice = lock == Chip::ICE || lock == Chip::DOUBLE_ICE;
        _fieldEffects.Add(FieldEffects::LockBreak(*this, ice ? -2 : -3, ice ? "IceBreak" : "ChipUnlock", delay,
                                                  chip->SquareI(), chip->SquareJ(), centre));
        return false;
    }
    if (!toSun) {
        _fieldEffects.Add(FieldEffects::ChipBurst(*this, centre));
        chip->StartRemoval(0.5f);
        return true;
    }
    chip->StartFlightToSun(delay, targetX, targetY);
    return true;
}

// Handles the matches of one pass: score, chain, sun energy and the hits on the chips. Matched
// chips that give way move to the removed list, where they stay alive until their motion is over.
// The falling of the others is left to Collapse.
bool Match3::FindMatches() {
    Match3Parts::MatchSearch found = _grid.SearchMatches();
    if (found.matched.empty()) return false;
    Assert(found.matched.size() >= 3);
    ++_state.chain;

    PlayerInfo& player = gameInfo.ActivePlayer();
    Point centre[Match3Parts::MatchSearch::kTypeSlots];
    int types = 0;
    long long sumCentreX = 0, sumCentreY = 0;
    for (int type = 0; type < Match3Parts::MatchSearch::kTypeSlots; ++type) {
        const int n = found.count[type];
        if (n <= 0) continue;
        // The average cell, turned into the pixel at its middle. Columns 2, 3 and 4 sum to 9,
        // giving 20 + 360 / 3 = 140, the middle of column 3. Multiplying before dividing keeps the
        // fraction of uneven averages.
        centre[type] = Point(20 + (40 * found.sumX[type]) / n, 20 + (40 * found.sumY[type]) / n);
        ++player.numMatches;
        ++types;
        sumCentreX += centre[type].x;
        sumCentreY += centre[type].y;
    }
    // Halfway between the average of the match centres and 156, so the text leans to that point: a
    // centre at 140 gives 148. The division relies on matched chips having been counted under at
    // least one type.
    const Point roundPoint(int((sumCentreX / types + 156) / 2), int((sumCentreY / types + 156) / 2));

    const int stage = player.stage;
    const int* chainValues = nullptr;
    static const int kFirstStage[3] = {6, 10, 13};
    static const int kOtherStages[3] = {5, 9, 12};
    // Only these exact chain lengths earn a named text and sound. Other chains from 2 upwards show
    // a plain "x" with the number.
    chainValues = stage > 7 || stage == 1 ? kFirstStage : kOtherStages;
    std::string chainName;
    for (int k = 0; k < 3; ++k) {
        if (_state.chain == chainValues[k]) chainName = "Chain" + std::to_string(k + 1);
    }
    if (!chainName.empty()) {
        _fieldEffects.Add(FieldEffects::ComboText(*this, roundPoint,
                                                  Core::resourceManager.GetTexture("#" + chainName + "Tex")));
        Sound::soundSystem.PlaySample(chainName);
    } else if (_state.chain > 1) {
        _fieldEffects.Add(FieldEffects::ScoreLevitation(
            *this, Point(found.leftmost.x * Field::CELL, found.leftmost.y * Field::CELL + Field::CELL),
            "x" + std::to_string(_state.chain), false, _state.chain));
    }

    bool toSun = false;
    for (int type = 0; type < Match3Parts::MatchSearch::kTypeSlots; ++type) {
        const int n = found.count[type];
        if (n <= 0) continue;
        // Longer matches pay more per chip: 3 chips give 15 points, 4 give 40 and 5 give 75.
        const int points = n * (n - 2) * 5;
        _fieldEffects.Add(FieldEffects::ScoreLevitation(*this, centre[type], "+" + std::to_string(points), true, _state.chain));
        AddScore(points);
        if (n >= 4) {
            toSun = true;
            _sun.QueueChips(n);
            // TakeSun pops one queued number per run, so each number queued needs its own call.
            Schedule<&Match3::TakeSun>(666);
        }
    }
    if (toSun) {
        Sound::soundSystem.PlaySample("ChipToSun");
    } else {
        // The sound rises with the chain and stays at "Match10" from the tenth step on.
        Sound::soundSystem.PlaySample("Match" + std::to_string(std::min(_state.chain, 10)));
    }

    const Point& origin = _grid.Origin();
    // One delay per type, so the chips of a big match leave one after another while a second big
    // match keeps its own rhythm.
    float runningDelay[Match3Parts::MatchSearch::kTypeSlots] = {};
    for (Chip* chip : found.matched) {
        const int type = chip->getType();
        const bool big = type >= 0 && type < Match3Parts::MatchSearch::kTypeSlots && found.count[type] >= 4;
        if (chip == _grid.Selected()) Deselect();
        if (chip->GetLock() == Chip::LOCK || chip->GetLock() == Chip::DOUBLE_LOCK) {
            if (ParticleEffect* unlock = _fieldParticles.AddEffect("ChipUnlock")) {
                unlock->posX = chip->x + chip->offsetX + 20.0f;
                unlock->posY = chip->y + chip->offsetY + 20.0f;
                unlock->Reset();
            }
        }
        const int i = chip->SquareI();
        const int j = chip->SquareJ();
        const float delay = big ? runningDelay[type] : 0.0f;
        // The sun's place is in game space while chips use field space, hence the origin is
        // subtracted.
        if (HitLock(chip, big, delay, false, float(kSunTargetX - origin.x), float(kSunTargetY - origin.y))) {
            Square* sq = _grid.GetSquare(i, j);
            if (sq && sq->chip.get() == chip) {
                // Ownership moves to the removed list, which lets the chip finish its motion while
                // its square is already empty. The short wait on the square later triggers the
                // collapse.
                _grid.Removed().push_back(std::move(sq->chip));
                sq->removalWait = 0.1f;
            }
        }
        if (big) runningDelay[type] += 0.05f + 0.249f * float(RandomUnit());
    }
    return true;
}

void Match3::Collapse() {
    if (_grid.Collapse()) FindHint();
}

// More than a lookup: it closes the shown hint and restarts its clock, and when no pair exists it
// may reshuffle the field or end the level. Callers must test hintFirst.x for -1 afterwards.
void Match3::FindHint() {
    HideHint();
    _state.hintFirst = _state.hintSecond = Point(-1, -1);
    if (_grid.FindHintPair(_state.hintFirst, _state.hintSecond)) {
        _state.fruitlessReshuffles = 0;
    } else {
        _state.hintFirst = _state.hintSecond = Point(-1, -1);
        CheckNoMoves();
    }
}

void Match3::CheckNoMoves() {
    // Between the removal and the refill the field is largely empty, so a missing move means
    // nothing yet.
    if (_state.refillPending) return;
    if (_grid.CheckMoves() != Match3Parts::FieldGrid::Moves::NO_MOVE) return;
    Deselect();
    // New chips never gave this field a move: it cannot offer one (only debris, only locked chips), and
    // reshuffling on would hold the player there for good.
    if (_state.fruitlessReshuffles >= kMaxFruitlessReshuffles) {
        Log::WriteErrorOnce("Match3Level", _level.name + ":stuck", "levelnew.xml",
                            "Level \"" + _level.name + "\": the field never offers a move; the level ends");
        FinishLevel(1);
        return;
    }
    ++_state.fruitlessReshuffles;
    Reshuffle();
}

void Match3::Reshuffle() {
    Deselect();
    _state.fieldBusy = true;
    const Point& origin = _grid.Origin();
    _fieldEffects.Add(FieldEffects::LetterText(*this, Text("NoMovesReshuffle"), Point(525 - origin.x, 315 - origin.y),
                                               0.5f, 1, "ActiveFont"));
    _state.refillPending = true;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            if (sq.bg == Square::CELL && sq.chip && sq.chip->getType() >= 0) {
                // The lock is noted before the chip is moved out, as the square's pointer is null
                // afterwards. Debris and artefact pieces have negative types, so they stay in
                // place and get no refill lock.
                sq.refillLock = sq.chip->GetLock();
                sq.chip->StartRemoval(0.5f);
                _grid.Removed().push_back(std::move(sq.chip));
            } else {
                sq.refillLock = 0;
            }
        }
    }
    // The refill comes first and the release of the field later, so the new chips are in place
    // before matching resumes.
    Schedule<&Match3::RefillAfterReshuffle>(500);
    Schedule<&Match3::ReshuffleEnded>(1000);
}

void Match3::RefillAfterReshuffle() { RefillEmptySquares(); }

void Match3::RefillEmptySquares() {
    _grid.RefillEmptySquares();
    // Lets CheckNoMoves judge the field again, now that it has its new chips.
    _state.refillPending = false;
}

void Match3::ReshuffleEnded() {
    _state.fieldBusy = false;
    // Makes the next frame search the new chips for matches and, failing a move, count another
    // reshuffle.
    _state.collapsePending = true;
}
