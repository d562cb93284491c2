#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "match3/ChipAnimation.h"
#include "match3/FieldConstants.h"

class Chip;
class FrameAnimation;

// The chips' pictures by type: the two sheets ("ChipAnim" + type + "_r" and "_b") of each type that has
// them; a field without pictures answers null.
class ChipPictures {
public:
    virtual ~ChipPictures() = default;
    virtual const FrameAnimation* Sheet(int type, bool selection) const = 0;
};

// What the chips of one field share: the level's chip-type list, the debris counters, the column tables,
// the selection and the knock flag. One field owns it; its chips point to it and must not outlive it.
struct ChipContext {
    std::vector<int> chipTypes;  // the level's list, at most MAX_CHIP_TYPES
    int debrisCount = 0;         // debris chips that exist
    int debrisLimit = 0;
    // The chip the player selected; a chip's destruction clears it, so it never names a deleted chip.
    Chip* selectedChip = nullptr;
    bool chipKnock = false;  // a chip landed again: the frame plays one knock for all
    int columnTop[Field::WIDTH] = {};      // field pixels above the highest square of each column
    float dropHeight[Field::WIDTH] = {};   // where the next refill chip of each column starts
    int originY = 0;                       // the field's bottom edge on screen
    const ChipPictures* pictures = nullptr;

    bool TypeIsValid(int type) const;
    // Position of the type in the list, -1 when it is not there.
    int LevelChipTypeIndex(int type) const;
    // "chips" of a level: one character per type, "1".."9" types 0..8, any other character c type c - 56.
    void SetLevelChipTypes(const std::string& text);
};

// One piece on the match-3 field. Positions are field pixels: (x, y) is the lower-left corner of its
// square, (x + 20, y + 20) its centre; it is drawn at origin + (x, y) + offset.
class Chip {
public:
    // Types of the special chips; a piece of the level's artefact n is ARTEFACT_FIRST - n.
    enum Type { DEBRIS = -1, LIGHT = -3, BOMB = -4, SWAP = -5, TIME_BONUS = -6, ARTEFACT_FIRST = -10 };
    // Locks belong to the chip, not to its square.
    enum Lock { FREE = 0, LOCK = 1, DOUBLE_LOCK = 2, ICE = 3, DOUBLE_ICE = 4 };
    enum State {
        IDLE = 0,
        FALLING = 1,
        FLYING_OFF = 2,
        SLIDING_BACK = 3,
        SWAPPING_BACK = 4,
        SELECTED = 5,
        TRANSFORMING = 6,
        WAITING_REMOVAL = 7,
        TO_SUN = 8,
        REMOVED = 9
    };
    // What one update reports to the field.
    enum Event { NOTHING = 0, MOTION_ENDED = 1, REACHED_SUN = 2, LOCK_LOWERED = 4 };

    Chip(ChipContext& context, int i, int j, int type);
    ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    int getType() const { return _type; }
    // The type must be on the level's list; a special type drops the lock.
    void SetType(int type);
    void SetLock(int lock);
    int GetLock() const { return _lock; }
    // Lock 4 -> 3, 3 -> 0, 2 -> 1, 1 -> 0.
    void LowerLock();

    // The square under the chip's position.
    int SquareI() const;
    int SquareJ() const;
    bool Contains(int px, int py) const;
    void Blink(float delay);
    void SetAlpha(float value) { alpha = value; }
    void StartFalling(float speed, float delay);
    // To another square, keeping where it is drawn: it falls from there.
    void MoveTo(float speed, float delay, int i, int j);
    // Selection by the player: the selection picture loops while selected.
    void Select();
    // Back to rest from the selection, the selection picture held at its first frame.
    void Unselect();
    // The bounce of an invalid swap: towards the neighbour, then back home.
    void StartSwapBack(int targetX, int targetY);
    // A valid swap: the chip already stands on its new square and slides over from where it was.
    void StartSwapSlide(int fromX, int fromY);
    void StartRemoval(float delay = 0.5f);
    // Four or more in a match fly to the sun, one after another.
    void StartFlightToSun(float delay, float targetX, float targetY);
    void StartFlyingOff(float angularSpeed);
    void StartTransform(int newType);
    // A lock to be lowered after the delay, counted while the chip rests; 0 lowers it now.
    void ScheduleLockLowering(float delay);

    // One frame of the chip's state; returns Event bits.
    int Update(float dt);

    // A highlighted artefact piece rises towards the viewer (mode RISING, its progress 0..1), hovers there
    // trembling (HOVERING) and, when the highlight ends, settles back (SETTLING) to rest at RISING with
    // progress 0.
    enum PieceHighlight { RISING = 0, HOVERING = 1, SETTLING = 2 };
    // Where the highlight lifts piece n of the field at the animation clock, in field pixels.
    FPoint PieceLift(int piece, float clock) const;
    // How far across the cell the blink's shine stands.
    float ShinePosition() const;

    bool IsArtefactPiece() const { return _type < -9; }
    bool IsColour() const { return _type >= 0; }
    bool IsSettled() const;
    bool IsFallingStarted() const { return _state == FALLING && fallTime > 0.1f; }
    bool IsFallingUnlanded() const { return _state == FALLING && !landed; }
    bool IsSelected() const { return _state == SELECTED; }
    bool IsRemoved() const { return _state == REMOVED; }
    // Unlocked and at rest or selected: the player may move it.
    bool IsMovable() const { return _lock == FREE && (_state == IDLE || _state == SELECTED); }
    int GetState() const { return _state; }
    void SetState(int state) { _state = state; }

    // The selection sheet ("_r") or the blink sheet ("_b") plays; the chip draws the current one.
    Match3Parts::ChipAnimation& SelectionAnimation() { return _animR; }
    Match3Parts::ChipAnimation& BlinkAnimation() { return _animB; }
    const Match3Parts::ChipAnimation* CurrentAnimation() const { return _current; }
    void ShowSelectionAnimation();

    int x = 0;
    int y = 0;
    float blinkTimer = 0.0f;
    int targetX = 0;
    int targetY = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float angularSpeed = 0.0f;
    float angle = 0.0f;
    float delay = 0.0f;
    float lockCountdown = 0.0f;
    bool landed = false;
    float alpha = 255.0f;
    int newType = 0;
    bool bounced = false;
    float fallSpeed = 0.0f;
    float fallTime = 0.0f;
    float fallStartOffset = 0.0f;
    bool highlighted = false;
    float highlightTime = 0.0f;
    int pieceHighlightMode = RISING;
    float pieceHighlightProgress = 0.0f;
    float phase = 0.0f;
    bool landingMarker = false;
    bool matched = false;  // taken by the running match search
    TimeSpline flightX;    // the flight to the sun over progress 0..1
    TimeSpline flightY;

private:
    void LoadPictures();
    void UpdateFalling(float dt, int& events);
    void UpdatePieceHighlight(float dt);
    bool SlideTowards(float& value, float target, float step) const;

    ChipContext* _context;
    int _type;
    int _lock = FREE;
    int _state = IDLE;
    bool _lockPending = false;
    Match3Parts::ChipAnimation _animR;
    Match3Parts::ChipAnimation _animB;
    Match3Parts::ChipAnimation* _current = nullptr;
};
