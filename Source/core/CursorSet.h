#pragma once

namespace Core {

// Which of the game's three cursor pictures shows. Widgets switch it while the
// mouse is over them or presses on them; the message loops put it back to
// normal for every window message they fetch, so the active and press
// pictures last only while some widget keeps asking for them.
class CursorSet {
public:
    enum Image { Normal, Active, Press };

    // The mouse is over an element that reacts to it.
    void ShowActive();
    // A button went down over such an element.
    void ShowPress();
    void Reset();

    Image Current() const { return _current; }
    bool OverActive() const { return _overActive; }
    bool Pressed() const { return _pressed; }

private:
    Image _current = Normal;
    bool _overActive = false;
    bool _pressed = false;
};

// Published by the application once the cursors are loaded; null before.
extern CursorSet* cursorSet;

}  // namespace Core
