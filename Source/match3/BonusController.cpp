/*
 * Keeps the state of the bonus slots and of the bonus in the hand, without touching the field.
 * Take puts a kind in the hand, and Drop, Cancel or Release empties it; counts change apart from
 * that, through Use and Arrived. UpdateHint and UpdateDrag are stepped with time and turn those
 * choices into fades and icon positions.
 */
#include "match3/BonusController.h"

#include <algorithm>

namespace Match3Parts {

BonusController::BonusController() {
    for (int kind = 0; kind < kBonusSlotCount; ++kind) {
        _slots[kind].kind = kind;
        _slots[kind].x = BonusInfo(kind).x;
        _slots[kind].y = BonusInfo(kind).y;
    }
}

// Counts, drag fade and cursor icon live outside Level, so this reset does not reach them.
void BonusController::ResetLevel() {
    _level = Level{};
    for (BonusSlot& slot : _slots) slot.state = BonusSlot::NORMAL;
}

void BonusController::Take(int kind) {
    if (kind < 0 || kind >= kBonusSlotCount) return;
    const int previous = _level.selected;
    // Done before the new slot is pressed, so taking the same kind again still ends as PRESSED.
    if (previous >= 0 && _slots[previous].count > 0) _slots[previous].state = BonusSlot::NORMAL;
    _level.selected = kind;
    _level.last = kind;
    _level.dragging = true;
    _level.used = false;
    _level.target = Point(-1, -1);
    _level.swapFirst = Point(-1, -1);
    _startPoint = FPoint(_slots[kind].x, _slots[kind].y);
    _slots[kind].state = BonusSlot::PRESSED;
}

void BonusController::Drop() {
    if (_level.selected >= 0 && _level.selected < kBonusSlotCount) _slots[_level.selected].state = BonusSlot::NORMAL;
    _level.selected = -1;
    _level.dragging = false;
    _level.target = Point(-1, -1);
    _level.swapFirst = Point(-1, -1);
}

// Target and first swap chip are left as they are here; Take and Drop clear them.
void BonusController::Cancel() {
    if (_level.selected >= 0 && _level.selected < kBonusSlotCount && _slots[_level.selected].count > 0) {
        _slots[_level.selected].state = BonusSlot::NORMAL;
    }
    Release();
}

bool BonusController::Use(int kind) {
    // Slot clamps the kind, so -1 would spend from slot 0.
    BonusSlot& slot = Slot(kind);
    if (slot.count <= 0) return false;
    --slot.count;
    return true;
}

// After StartSwapMovers the first call gives false and the second true; the count never drops
// below zero.
bool BonusController::SwapMoverFinished() {
    if (_level.swapMovers > 0) --_level.swapMovers;
    return _level.swapMovers == 0;
}

bool BonusController::FlashEnded() {
    if (_level.runningFlashes > 0) --_level.runningFlashes;
    return _level.runningFlashes == 0;
}

void BonusController::ShowHint(const std::string& text) {
    BonusHint& hint = _level.hint;
    // A text already visible is sent fading and the new one queued; a later call replaces the
    // queued text.
    if (!hint.text.empty() && hint.alpha > 0.0f) {
        hint.appearing = false;
        hint.next = text;
        return;
    }
    hint.text = text;
    hint.next.clear();
    hint.alpha = 0.0f;
    hint.appearing = true;
}

// Only turns the fade round; UpdateHint clears the text once it is invisible.
void BonusController::HideHint() {
    _level.hint.appearing = false;
    _level.hint.next.clear();
}

void BonusController::UpdateHint(float t) {
    BonusHint& hint = _level.hint;
    if (hint.appearing) {
        hint.alpha = std::min(1.0f, hint.alpha + 2.0f * t);
        return;
    }
    if (hint.alpha > 0.0f) {
        hint.alpha = std::max(0.0f, hint.alpha - 2.0f * t);
        // On reaching zero the same step goes on to the queued text.
        if (hint.alpha > 0.0f) return;
    }
    if (!hint.next.empty()) {
        hint.text = hint.next;
        hint.next.clear();
        hint.appearing = true;
    } else {
        hint.text.clear();
    }
}

void BonusController::UpdateDrag(float t, const Point& mouse, bool customCursor) {
    const int selected = _level.selected;
    // The time bonus is never carried to the pointer.
    const bool dragged = selected >= 0 && selected != TIME_BONUS_KIND;
    _dragAlpha = dragged ? std::min(1.0f, _dragAlpha + 8.0f * t) : std::max(0.0f, _dragAlpha - 8.0f * t);
    // A bonus taken instead fades the old icon out first.
    if (dragged) _nextCursorIcon = selected;
    if (_cursorIcon != _nextCursorIcon) {
        // A full fade of the icon takes about a quarter of a second.
        _cursorIconAlpha = std::max(0.0f, _cursorIconAlpha - 1024.0f * t);
        if (_cursorIconAlpha <= 0.0f) _cursorIcon = _nextCursorIcon;
    } else {
        _cursorIconAlpha = std::min(255.0f, _cursorIconAlpha + 1024.0f * t);
    }
    // The icon keeps clear of the pointer.
    _cursorIconPoint = FPoint(float(mouse.x + 15 + (customCursor ? 8 : 0)), float(mouse.y - 20));
    if (_cursorIcon < 0) _cursorIconPoint = FPoint(_cursorIconPoint._x - 2.0f, _cursorIconPoint._y - 5.0f);
    const FPoint& cursor = _cursorIconPoint;
    // Straight line from slot to pointer: slot at 400, pointer at 500 and fade 0.5 give 450. After
    // a drop the falling fade leads it back.
    _dragPoint = FPoint(_startPoint._x + (cursor._x - _startPoint._x) * _dragAlpha,
                        _startPoint._y + (cursor._y - _startPoint._y) * _dragAlpha);
}

}  // namespace Match3Parts
