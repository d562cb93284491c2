#pragma once

namespace platform {

// One message for the game's window procedure, in the shape it was written for.
struct WindowEvent {
    enum Type {
        None,
        Close,         // the user asked to close the window (the window stays until destroyed)
        Activate,      // the window got the focus; `minimized` tells whether it is still iconic
        Deactivate,    // the window lost the focus or was minimised
        Paint,         // the window's contents must be drawn again
        KeyDown,       // `key`: a virtual-key code; repeats while the key is held
        KeyUp,         // `key`: a virtual-key code
        SysKeyDown,    // a key pressed with Alt held (or F10), `key` as for KeyDown
        Char,          // `key`: the typed character (a Unicode code point; 13, 27, 8 for Enter, Escape, Backspace)
        MouseMove,     // `x`, `y`: back-buffer pixels from the top-left corner
        MouseLeave,    // the pointer left the window; a MouseMove tells when it is back
        LeftButtonDown,
        LeftButtonUp,
        LeftButtonDoubleClick,  // comes in place of the second press of a double click
        RightButtonDown,
        RightButtonUp,
        RightButtonDoubleClick,
        Resized,       // `x`, `y`: the drawable's new size in pixels, as the display has made it
    };

    Type type = None;
    int key = 0;
    int x = 0;
    int y = 0;
    bool minimized = false;
    bool shift = false;  // key events: a Shift key was held when the key went down

    static WindowEvent Make(Type type, int key = 0, int x = 0, int y = 0) {
        WindowEvent e;
        e.type = type;
        e.key = key;
        e.x = x;
        e.y = y;
        return e;
    }
};

}  // namespace platform
