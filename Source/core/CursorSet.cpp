/*
 * Each call replaces the picture; a press keeps the over flag, while showing the active picture
 * ends a press.
 */
#include "core/CursorSet.h"

namespace Core {

CursorSet* cursorSet = nullptr;

void CursorSet::ShowActive() {
    _current = Active;
    _overActive = true;
    _pressed = false;
}

void CursorSet::ShowPress() {
    _current = Press;
    _pressed = true;
}

void CursorSet::Reset() {
    _current = Normal;
    _overActive = false;
    _pressed = false;
}

}  // namespace Core
