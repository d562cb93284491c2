#pragma once

#include <string>

#include "core/Geometry.h"
#include "match3/BonusSlot.h"

namespace Match3Parts {

// The four bonus slots of a match-3 level and the bonus in the player's hand: which one is taken, where it
// is aimed, the Swap bonus's first chip, the tip over the field, and the icon that follows the pointer. It
// keeps the slots' states and counts; the widget applies a bonus to the field, plays the sounds and writes
// the player's stock.
class BonusController {
public:
    BonusController();

    // A new level: nothing in the hand, no tip, every slot back to normal. Counts and the icon stay.
    void ResetLevel();

    BonusSlot& Slot(int kind) { return _slots[Clamp(kind)]; }
    const BonusSlot& Slot(int kind) const { return _slots[Clamp(kind)]; }
    BonusSlot (&Slots())[kBonusSlotCount] { return _slots; }

    // The slot of this kind is pressed and its bonus taken; the bonus taken before goes back to its slot.
    void Take(int kind);
    // The taken bonus goes back to its slot: aim and Swap's first chip are forgotten.
    void Drop();
    // As Drop, but an empty slot keeps its state.
    void Cancel();
    // The bonus was released and used: the hand is empty.
    void Release() {
        _level.selected = -1;
        _level.dragging = false;
    }
    // One bonus of the kind is spent: false when the slot had none.
    bool Use(int kind);
    // A collected bonus reached its slot.
    void Arrived(int kind) { ++Slot(kind).count; }

    int Selected() const { return _level.selected; }
    int Last() const { return _level.last; }
    bool IsDragging() const { return _level.dragging; }
    void SetDragging(bool dragging) { _level.dragging = dragging; }
    const Point& Target() const { return _level.target; }
    void SetTarget(const Point& cell) { _level.target = cell; }
    bool IsUsed() const { return _level.used; }
    void SetUsed() { _level.used = true; }
    const Point& SwapFirst() const { return _level.swapFirst; }
    void SetSwapFirst(const Point& cell) { _level.swapFirst = cell; }

    // The two chips a Swap bonus carries: the last of them to arrive frees the field.
    void StartSwapMovers() { _level.swapMovers = 2; }
    // True when no mover runs any more.
    bool SwapMoverFinished();
    int SwapMovers() const { return _level.swapMovers; }
    // The running lightnings of a Flash; FlashEnded is true for the last one.
    void FlashStarted() { ++_level.runningFlashes; }
    bool FlashEnded();
    int RunningFlashes() const { return _level.runningFlashes; }

    // The tip over the field: the text on screen fades out before the next one fades in.
    void ShowHint(const std::string& text);
    void HideHint();
    void UpdateHint(float t);
    const BonusHint& Hint() const { return _level.hint; }

    // The taken bonus's icon grows in from its slot towards the pointer; the icon by the pointer shows the
    // bonus in the hand. customCursor: the game's own cursor is wider than the system's.
    void UpdateDrag(float t, const Point& mouse, bool customCursor);
    float DragAlpha() const { return _dragAlpha; }
    const FPoint& DragPoint() const { return _dragPoint; }
    float DragScale() const { return 1.0f - 0.4f * _dragAlpha; }
    int CursorIcon() const { return _cursorIcon; }
    float CursorIconAlpha() const { return _cursorIconAlpha; }
    const FPoint& CursorIconPoint() const { return _cursorIconPoint; }

private:
    static int Clamp(int kind) { return kind < 0 ? 0 : kind > kBonusSlotCount - 1 ? kBonusSlotCount - 1 : kind; }

    struct Level {
        int selected = -1;
        int last = -1;
        bool dragging = false;
        Point target{-1, -1};
        bool used = false;
        Point swapFirst{-1, -1};
        int swapMovers = 0;
        int runningFlashes = 0;
        BonusHint hint;
    };
    Level _level;
    BonusSlot _slots[kBonusSlotCount];

    FPoint _startPoint;  // the taken bonus's slot
    float _dragAlpha = 0.0f;
    FPoint _dragPoint;
    int _cursorIcon = -1;
    int _nextCursorIcon = -1;
    float _cursorIconAlpha = 0.0f;
    FPoint _cursorIconPoint;
};

}  // namespace Match3Parts
