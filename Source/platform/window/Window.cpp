/*
 * Runs a single SDL2 window and turns what SDL reports about it into a queue of Windows-style
 * messages. Create and CreateInside both start video first and end in FinishCreate, and Destroy
 * takes everything down again with the video share last. SDL events pass through Translate, which
 * appends to _pending as many messages as an event is worth, often none; callers take them from
 * the front. The Inject methods other than InjectEvent push raw SDL events, so they travel the
 * same path. Under X11 the size last learned from the display is kept and answers the size
 * questions, while a lost display or vanished host ends in one Close message.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/report/Report.h"
#include "platform/text/Utf8.h"
#include "platform/window/X11Watch.h"

namespace platform {

namespace {

// SDL counts its subsystem users, so every user opens and closes its own share.
class VideoScope {
public:
    VideoScope() : _ok(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    // Only a start that succeeded is given back; an unmatched quit could take away the share that
    // an open window holds.
    ~VideoScope() {
        if (_ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ok() const { return _ok; }

private:
    bool _ok;
};

// Maps a key to its Windows code, or 0 when there is none. The order matters: letters and digits
// go by what the layout prints, the rest by the key's place. On a French keyboard the key in the Q
// position has the keycode 'a' and so gives VK_A.
int VirtualKeyOf(SDL_Keycode key, SDL_Scancode scan, Uint16 mod) {
    if (key >= 'a' && key <= 'z') return VK_A + (key - 'a');
    if (key >= '0' && key <= '9') return VK_0 + (key - '0');
    // Keys outside the Latin layout keep the code of their place on the keyboard.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) return VK_A + (scan - SDL_SCANCODE_A);
    // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own line. This serves layouts
    // whose digit row prints signs without Shift: scancode 3 gives VK_0 + 1 + 2, which is VK_0 +
    // 3.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) return VK_0 + 1 + (scan - SDL_SCANCODE_1);
    if (scan == SDL_SCANCODE_0) return VK_0;
    if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) return VK_F1 + (scan - SDL_SCANCODE_F1);

    const bool numLock = (mod & KMOD_NUM) != 0;
    // The keypad has its own keycodes, so the digit test above does not catch it. Its scancodes
    // run 1 to 9 and then 0, the order both tables follow.
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_0) {
        static const int digits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
        static const int navigation[] = {VK_END, VK_DOWN, VK_NEXT, VK_LEFT, 0x0C /* clear */,
                                         VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR, VK_INSERT};
        // Keypad 7 gives i = 6, so VK_NUMPAD7 with Num Lock and VK_HOME without; keypad 0 gives i
        // = 9, so VK_NUMPAD0 or VK_INSERT.
        const int i = scan - SDL_SCANCODE_KP_1;
        return numLock ? VK_NUMPAD0 + digits[i] : navigation[i];
    }

    switch (scan) {
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    // Left and right Shift, Ctrl and Alt fall together into one code each; the two Windows keys
    // stay apart.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    // Punctuation goes by position, whatever sign the layout prints there.
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    // 0 tells TranslateKey to drop the key, both its press and its release.
    default: return 0;
    }
}

// The characters Windows makes from key presses but SDL's text input leaves out.
int ControlCharacterOf(SDL_Scancode scan) {
    // Each code returned here is below 32, and Translate drops such characters from SDL's text, so
    // no character comes twice.
    switch (scan) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 8;
    default: return 0;
    }
}

}  // namespace

Window::Window() = default;

Window::~Window() { Destroy(); }

// Opens this window's share of video and sets what must stand before a window is made. hostWindow
// is 0 when there is no host. On failure _videoStarted stays false, so there is nothing for
// StopVideo to give back.
bool Window::StartVideo(unsigned long hostWindow) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform::ReportError("Window", std::string("SDL video: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    x11::WatchRequests(hostWindow);

    // The pixel format is fixed when the window is made, so the drawing
    // context's needs are stated here: a depth buffer, double buffering.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    // The colour and depth sizes are the least that will do; SDL may pick a format with more.
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The version counts only when the OpenGL context is made on the window, and SDL holds it
    // until then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    return true;
}

// The shared end of both ways to make a window. It needs a successful StartVideo and the result of
// SDL's call in _window, which may be null; what names that call in the report.
bool Window::FinishCreate(const char* what) {
    if (!_window) {
        // The error text is read before StopVideo, whose own SDL calls could replace it.
        platform::ReportError("Window", std::string(what) + ": " + SDL_GetError());
        StopVideo();
        return false;
    }
    x11::WatchConnection(_window);
    x11::WatchResizes();
    _windowId = SDL_GetWindowID(_window);
    // The display is asked first because GetDrawableSize prefers the kept size. The starting size
    // then counts as already told: a window made at 800 x 600 sends no Resized until its size
    // differs from that.
    AskDisplaySize();
    GetDrawableSize(_reportedWidth, _reportedHeight);
    // Starting inactive lets the first focus gain produce an Activate message; clearing
    // _closeAsked lets a window made again report a loss of its own.
    _active = false;
    _closeAsked = false;
    // SDL sends text events only while text input is on, and Char messages for printable
    // characters are made from those.
    SDL_StartTextInput();
    return true;
}

// Gives back the video share of StartVideo. The flag is cleared before the return for a lost
// display, so a second call does nothing on either path.
void Window::StopVideo() {
    if (!_videoStarted) return;
    x11::Settle();
    x11::Forget();
    _videoStarted = false;
    // SDL keeps a second connection to the display of its own; closing it would knock on a server that is
    // gone through a connection that has not noticed yet, and Xlib ends the process there. The process is
    // ending anyway: the connections stay as they are.
    if (x11::DisplayLost()) return;
    // This takes back one count only; video keeps running while another user, such as a
    // VideoScope, holds its own.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With a window already there this returns true and ignores the arguments: size, title and mode
// stay as they were.
bool Window::Create(const std::string& title, int width, int height, bool fullscreen, bool visible) {
    if (_window) return true;
    if (!StartVideo(0)) return false;
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    // A null window is not tested here; FinishCreate reports it and gives the video share back.
    return FinishCreate("SDL_CreateWindow");
}

// Unlike Create, this has to find out whether the host exists, which SDL's result alone does not
// settle.
bool Window::CreateInside(unsigned long hostWindow) {
    if (_window) return true;
    if (!StartVideo(hostWindow)) return false;
    // Which driver is in use is known only once video has started, so the question comes after
    // StartVideo and a refusal has to give the share back.
    if (!x11::IsX11()) {
        platform::ReportError("Window", "This display lends no windows of other programs to draw in");
        StopVideo();
        return false;
    }
    // The host's window was not made for OpenGL: SDL is told to draw on it all the same.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    // The host's number travels as a pointer-sized value because SDL's parameter is a pointer; it
    // is not an address and is not to be followed.
    _window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(hostWindow)));
    // X answers requests late, so SDL can return a window although the number is wrong. The order
    // counts: watch the connection, settle it, and only then ask whether the host is gone.
    if (_window) {
        x11::WatchConnection(_window);
        x11::Settle();
    }
    if (_window && x11::HostWindowGone()) {
        platform::ReportError("Window", "There is no window " + std::to_string(hostWindow) + " to draw in");
        // Destroy is not used here: it would run the destroy listeners for a window that was never
        // finished.
        SDL_DestroyWindow(_window);
        _window = nullptr;
        StopVideo();
        return false;
    }
    return FinishCreate("SDL_CreateWindowFrom");
}

// The scope is opened before the question, so this works with no window made; its share is given
// back on return.
bool Window::CanDrawInsideOtherWindows() {
    VideoScope video;
    return video.Ok() && x11::IsX11();
}

// The order is the rule here: listeners and cursors go while the window and video still exist, and
// video stops last.
void Window::Destroy() {
    if (!_window) return;
    // A listener may remove itself while it runs.
    std::vector<DestroyListener> listeners = _destroyListeners;
    for (auto& l : listeners) l.run();
    // Listeners belong to one window's life. An owner that wants to hear about the next window has
    // to add itself again.
    _destroyListeners.clear();
    ReleaseCursors();
    // SDL hides a window before it destroys it, and waits for the display to say it is hidden; a display
    // that is gone never says so. The process is ending: the window goes with the connection.
    if (!x11::DisplayLost()) SDL_DestroyWindow(_window);
    _window = nullptr;
    _windowId = 0;
    // A zero width makes KeptDisplaySize answer false, so a later window does not inherit this
    // one's size.
    _displayWidth = _displayHeight = 0;
    _reportedWidth = _reportedHeight = 0;
    // Messages not yet taken are dropped with the window they were about.
    _pending.clear();
    StopVideo();
}

// Cursors belong to SDL's video, so they are freed before StopVideo. The null pointers make
// SetSystemCursor create them anew.
void Window::ReleaseCursors() {
    for (SDL_Cursor*& cursor : _cursors) {
        if (cursor) SDL_FreeCursor(cursor);
        cursor = nullptr;
    }
    // -1 matches neither shape, so the next SetSystemCursor call applies its shape even if it is
    // the same as before.
    _cursorApplied = -1;
}

void Window::SetTitle(const std::string& title) {
    if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

// Without a window, pixels or a positive size nothing happens, and the earlier icon and its width
// remain.
void Window::SetIcon(const std::uint8_t* pixels, int width, int height) {
    if (!_window || !pixels || width <= 0 || height <= 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    // ARGB8888 is B, G, R, A in memory; only the row order differs.
    for (int y = 0; y < height; ++y) {
        // Rows are read from the last to the first. For a 32 x 32 icon, y = 0 reads from byte 31 *
        // 32 * 4 = 3968 and y = 31 from byte 0.
        const std::uint8_t* src = pixels + static_cast<size_t>(height - 1 - y) * width * 4;
        // The target steps by pitch, since SDL may make a surface row longer than width * 4 bytes.
        std::copy(src, src + width * 4, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    }
    // SDL makes its own copy of the icon, which is why the surface can be freed right after.
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
    _iconWidth = width;
}

void Window::ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

// SDL_QUERY only asks for the state and leaves the pointer as it is.
bool Window::IsSystemCursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// The wish is remembered even without a window, but a shape is set only when one exists and the
// shape differs from the one applied. Calling this every frame is therefore cheap.
void Window::SetSystemCursor(SystemCursor cursor) {
    _systemCursor = cursor;
    const int i = cursor == SystemCursor::Hand ? 1 : 0;
    if (!_window || _cursorApplied == i) return;
    // Each shape is made on first use and kept until ReleaseCursors.
    if (!_cursors[i]) _cursors[i] = SDL_CreateSystemCursor(i ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    // A driver without pointer shapes (the headless one) is asked once, not in every frame.
    _cursorApplied = i;
    if (_cursors[i]) SDL_SetCursor(_cursors[i]);
}

// On refusal the error is reported and the kept size is not asked again.
bool Window::SetFullscreen(bool fullscreen, int width, int height) {
    if (!_window) return false;
    if (fullscreen) {
        // Only the size is asked for; the zeros leave pixel format and refresh rate to SDL.
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        SDL_DisplayMode mode{};
        // SDL answers -1 when it cannot tell the display; the first one is used then.
        int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
        // The mode must be set before the switch to take effect in it. If the display has no mode
        // as large as the one wanted, SDL returns null and the switch goes ahead with the mode the
        // window already had.
        if (SDL_GetClosestDisplayMode(display, &wanted, &mode)) SDL_SetWindowDisplayMode(_window, &mode);
        if (SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN) != 0) {
            platform::ReportError("Window", std::string("full screen: ") + SDL_GetError());
            return false;
        }
        // This refreshes the kept size at once but queues nothing; the Resized message comes when
        // SDL's or the display's event is translated.
        AskDisplaySize();
        return true;
    }
    if (SDL_SetWindowFullscreen(_window, 0) != 0) {
        platform::ReportError("Window", std::string("windowed: ") + SDL_GetError());
        return false;
    }
    // The size is set after leaving full screen, so that it applies to the window itself.
    SDL_SetWindowSize(_window, width, height);
    AskDisplaySize();
    return true;
}

bool Window::IsFullscreen() const {
    // SDL's desktop full screen includes this bit too, so the test holds for both kinds.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetClientSize(int width, int height) {
    if (!_window) return;
    SDL_SetWindowSize(_window, width, height);
    AskDisplaySize();
}

// Writes both values even when it returns false, so callers then ask SDL. Testing the width is
// enough because both are always stored together.
bool Window::KeptDisplaySize(int& width, int& height) const {
    width = _displayWidth;
    height = _displayHeight;
    return _displayWidth > 0;
}

void Window::GetClientSize(int& width, int& height) const {
    width = height = 0;
    // On X11 the window's pixels are the drawable's.
    if (_window && !KeptDisplaySize(width, height)) SDL_GetWindowSize(_window, &width, &height);
}

// With a kept size this gives the same numbers as GetClientSize; the two can differ only where SDL
// answers, as on scaled displays.
void Window::GetDrawableSize(int& width, int& height) const {
    width = height = 0;
    if (_window && !KeptDisplaySize(width, height)) SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::AskDisplaySize() {
    // Asked only when the size may have changed: a request a frame would knock on the display
    // far too often, and on one that went away.
    int width = 0, height = 0;
    // When the display gives no size, the values kept before stay in place.
    if (_window && x11::WindowSize(_window, width, height)) {
        _displayWidth = width;
        _displayHeight = height;
    }
}

void Window::ReportSize(int width, int height) {
    // One resize can be announced twice, by SDL and by the display itself. If both say 1024 x 768,
    // the first queues a message and the second is dropped here, as are empty sizes.
    if (width <= 0 || height <= 0 || (width == _reportedWidth && height == _reportedHeight)) return;
    _reportedWidth = width;
    _reportedHeight = height;
    _pending.push_back(WindowEvent::Make(WindowEvent::Resized, 0, width, height));
}

void Window::Show() {
    if (_window) SDL_ShowWindow(_window);
}

void Window::Hide() {
    // Hiding waits for the display's answer, which a lost display never gives.
    if (_window && !x11::DisplayLost()) SDL_HideWindow(_window);
}

// A hidden or minimized window cannot come to the front, so it is shown and restored before it is
// raised.
void Window::BringToFront() {
    if (!_window) return;
    SDL_ShowWindow(_window);
    SDL_RestoreWindow(_window);
    SDL_RaiseWindow(_window);
}

void Window::CenterOnDesktop() {
    if (_window) SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool Window::IsMinimized() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::HasFocus() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Asks about the first display. On failure both values are 0; the scope lets it work before any
// window exists.
bool Window::GetDesktopSize(int& width, int& height) {
    width = height = 0;
    VideoScope video;
    SDL_DisplayMode mode;
    if (!video.Ok() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool Window::GetWorkArea(Rect& area) {
    area = Rect();
    VideoScope video;
    SDL_Rect r;
    if (!video.Ok() || SDL_GetDisplayUsableBounds(0, &r) != 0) return false;
    // The origin need not be 0: with a 30 pixel panel on top of a 1920 x 1080 screen the area is
    // 0, 30, 1920, 1050.
    area.x = r.x;
    area.y = r.y;
    area.width = r.w;
    area.height = r.h;
    return true;
}

float Window::GetDpiScale() {
    VideoScope video;
    float hdpi = 0;
    if (!video.Ok() || SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) != 0 || hdpi <= 0) return 1.0f;
    // 144 dots per inch give 1.5. Only the horizontal density counts, and an unknown one is taken
    // as 1.0 above.
    return hdpi / 96.0f;
}

namespace {

// The Shift of the key event being handled: the key's own record, which also
// holds for keys that did not come from the keyboard.
bool eventShift = false;

}  // namespace

// The queue must not be empty. The result is always true, so that callers can return it directly.
bool Window::TakePending(WindowEvent& event) {
    event = _pending.front();
    _pending.pop_front();
    eventShift = event.shift;
    return true;
}

// _closeAsked makes this report and queue only once per window, though it runs at every event
// call. The Close goes to the end, so messages already waiting are handled first.
void Window::CheckConnection() {
    if (_closeAsked || !_window) return;
    if (x11::DisplayLost()) {
        platform::ReportError("Window", "The connection to the display was lost");
    } else if (x11::HostWindowGone()) {
        platform::ReportError("Window", "The window the game was drawn in is gone");
    } else {
        return;
    }
    // Nothing more can be shown: the game ends as if the window had been closed.
    _closeAsked = true;
    _pending.push_back(WindowEvent::Make(WindowEvent::Close));
}

// Loops because many SDL events translate to no message at all; it stops at the first that does,
// or when SDL has no more.
bool Window::PollEvent(WindowEvent& event) {
    CheckConnection();
    while (_pending.empty()) {
        SDL_Event e;
        if (!SDL_PollEvent(&e)) {
            // Reading SDL's queue talks to the display and may be what reveals the loss, so the
            // check is repeated before saying that nothing waits.
            CheckConnection();
            if (_pending.empty()) return false;
            break;
        }
        Translate(&e);
    }
    return TakePending(event);
}

bool Window::WaitEvent(WindowEvent& event, int timeoutMs) {
    // The time is taken once, so the limit covers the whole call and not each SDL event.
    Uint32 start = SDL_GetTicks();
    CheckConnection();
    while (_pending.empty()) {
        SDL_Event e;
        int got;
        if (timeoutMs < 0) {
            got = SDL_WaitEvent(&e);
        } else {
            // With a limit of 100, an event after 30 ms that yields no message leaves 70. The
            // unsigned difference stays right when SDL's counter wraps.
            int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
            // SDL takes a negative timeout as no limit, so an overrun must become 0.
            if (left < 0) left = 0;
            got = SDL_WaitEventTimeout(&e, left);
        }
        CheckConnection();
        // Nothing came from SDL, by timeout or error, but the check just made may have queued a
        // Close, which is still handed out.
        if (!got) {
            if (_pending.empty()) return false;
            break;
        }
        Translate(&e);
    }
    return TakePending(event);
}

// This does work, not just a look: it translates SDL events until one yields a message, which
// stays queued for the next PollEvent or WaitEvent.
bool Window::HasPendingEvent() {
    CheckConnection();
    while (_pending.empty()) {
        SDL_Event e;
        if (!SDL_PollEvent(&e)) return false;
        Translate(&e);
    }
    return true;
}

// Goes straight into the queue, past Translate and its window and focus checks.
void Window::InjectEvent(const WindowEvent& event) { _pending.push_back(event); }

// Injected keys do not change SDL's own modifier state, so the Shift of the message last taken is
// asked as well.
bool Window::IsShiftDown() { return eventShift || (SDL_GetModState() & KMOD_SHIFT) != 0; }

// False when SDL does not know the name or does not accept the event. The message itself appears
// only when the event is read and translated.
bool Window::InjectKey(const std::string& keyName, bool down, int modifiers, bool repeat) {
    SDL_Scancode scan = SDL_GetScancodeFromName(keyName.c_str());
    if (scan == SDL_SCANCODE_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = _windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scan;
    // The keycode comes from the current layout, just as for a pressed key.
    e.key.keysym.sym = SDL_GetKeyFromScancode(scan);
    Uint16 mod = 0;
    if (modifiers & ModShift) mod |= KMOD_LSHIFT;
    if (modifiers & ModCtrl) mod |= KMOD_LCTRL;
    if (modifiers & ModAlt) mod |= KMOD_LALT;
    if (modifiers & ModNumLock) mod |= KMOD_NUM;
    // The modifiers live in the event alone. "Keypad 5" with ModNumLock becomes VK_NUMPAD5,
    // without it the clear key.
    e.key.keysym.mod = mod;
    return SDL_PushEvent(&e) == 1;
}

void Window::InjectText(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = _windowId;
    // SDL's text event holds one short piece; longer text goes in several.
    const size_t room = sizeof(e.text.text) - 1;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // If the first byte left out continues a character, the cut moves back to that character's
        // start. With room for 31 bytes, 30 letters and a two-byte character would be cut in its
        // middle, so n becomes 30 and the character goes into the next piece.
        size_t n = std::min(room, utf8.size() - pos);
        while (n > 0 && pos + n < utf8.size() && (static_cast<unsigned char>(utf8[pos + n]) & 0xC0) == 0x80) --n;
        // The same event serves every piece; clearing it ends a shorter piece properly and removes
        // the rest of the one before.
        std::fill(std::begin(e.text.text), std::end(e.text.text), '\0');
        std::copy(utf8.begin() + pos, utf8.begin() + pos + n, e.text.text);
        SDL_PushEvent(&e);
        pos += n;
    }
}

void Window::InjectMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Translate drops mouse events for any other window, so the id has to be this window's.
    e.motion.windowID = _windowId;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void Window::InjectMouseButton(bool right, bool down, int x, int y, int clicks) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = _windowId;
    e.button.button = right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The count is one byte in SDL: without the limit, 256 would wrap to 0.
    e.button.clicks = static_cast<Uint8>(std::max(1, std::min(clicks, 255)));
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Whether a message follows is up to Translate: a second FocusGained, for example, gives none
// while the window is already active.
void Window::InjectWindowChange(WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = _windowId;
    switch (change) {
    case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowChange::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
    case WindowChange::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
    case WindowChange::Exposed: e.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowChange::Close: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case WindowChange::PointerEntered: e.window.event = SDL_WINDOWEVENT_ENTER; break;
    case WindowChange::PointerLeft: e.window.event = SDL_WINDOWEVENT_LEAVE; break;
    }
    SDL_PushEvent(&e);
}

// owner is only compared, never followed. Listeners run in the order they were added.
void Window::AddDestroyListener(const void* owner, std::function<void()> listener) {
    _destroyListeners.push_back({owner, std::move(listener)});
}

// Removes every listener of this owner; with none there, nothing happens.
void Window::RemoveDestroyListener(const void* owner) {
    _destroyListeners.erase(std::remove_if(_destroyListeners.begin(), _destroyListeners.end(),
                                           [owner](const DestroyListener& l) { return l.owner == owner; }),
                            _destroyListeners.end());
}

// In a window of 800 x 600 with a drawable of 1600 x 1200, the point 100, 50 becomes 200, 100.
// Equal or empty sizes leave the point alone.
void Window::ToDrawablePixels(int& x, int& y) const {
    int ww, wh, dw, dh;
    GetClientSize(ww, wh);
    GetDrawableSize(dw, dh);
    if (ww > 0 && wh > 0 && (ww != dw || wh != dh)) {
        // The product is formed in 64 bits so that a large position times a large width cannot
        // overflow.
        x = static_cast<int>(static_cast<long long>(x) * dw / ww);
        y = static_cast<int>(static_cast<long long>(y) * dh / wh);
    }
}

// Takes an SDL_Event as a plain pointer, which keeps SDL's header out of the class's own. It only
// appends to _pending; events with no meaning here vanish.
void Window::Translate(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_QUIT:
        _pending.push_back(WindowEvent::Make(WindowEvent::Close));
        break;
    case SDL_WINDOWEVENT: {
        if (e.window.windowID != _windowId) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _pending.push_back(WindowEvent::Make(WindowEvent::Close));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            _pending.push_back(WindowEvent::Make(WindowEvent::Paint));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The kept size must be renewed first, or GetDrawableSize would answer with the old
            // one.
            AskDisplaySize();
            int width = 0, height = 0;
            GetDrawableSize(width, height);
            ReportSize(width, height);
            break;
        }
        case SDL_WINDOWEVENT_LEAVE:
            _pending.push_back(WindowEvent::Make(WindowEvent::MouseLeave));
            break;
        // Focus and restore often come as a pair; _active lets only the first that counts become
        // an Activate.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // A restore without the focus does not activate, as on Windows.
            if (!_active && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || HasFocus())) {
                _active = true;
                WindowEvent a = WindowEvent::Make(WindowEvent::Activate);
                a.minimized = IsMinimized();
                _pending.push_back(a);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimizing usually takes the focus as well, so two events come for one change; only
            // the first finds _active set and queues a message.
            if (_active) {
                _active = false;
                WindowEvent d = WindowEvent::Make(WindowEvent::Deactivate);
                d.minimized = e.window.event == SDL_WINDOWEVENT_MINIMIZED || IsMinimized();
                _pending.push_back(d);
            }
            break;
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Keys and text with window id 0 are accepted too, as SDL uses it when no window has the
        // keyboard focus.
        if (e.key.windowID == _windowId || e.key.windowID == 0) TranslateKey(&e, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (e.text.windowID != _windowId && e.text.windowID != 0) break;
        for (char32_t c : text::Characters(e.text.text)) {
            // Enter, Escape and Backspace get their characters from TranslateKey, so control
            // characters are left out here.
            if (c >= 32 && c != 127) _pending.push_back(WindowEvent::Make(WindowEvent::Char, static_cast<int>(c)));
        }
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.windowID != _windowId) break;
        int x = e.motion.x, y = e.motion.y;
        ToDrawablePixels(x, y);
        _pending.push_back(WindowEvent::Make(WindowEvent::MouseMove, 0, x, y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.windowID == _windowId) TranslateMouseButton(&e, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_SYSWMEVENT: {
        int width = 0, height = 0;
        if (x11::ResizeOf(&e, _window, width, height)) {
            // The event carries the new size, so the display need not be asked. It is stored
            // before the report, so whoever handles Resized finds GetDrawableSize in agreement.
            _displayWidth = width;
            _displayHeight = height;
            ReportSize(width, height);
        }
        break;
    }
    default:
        break;
    }
}

void Window::TranslateKey(const void* sdlEvent, bool down) {
    const SDL_KeyboardEvent& k = static_cast<const SDL_Event*>(sdlEvent)->key;
    const Uint16 mod = k.keysym.mod;
    const int vk = VirtualKeyOf(k.keysym.sym, k.keysym.scancode, mod);
    if (vk == 0) return;
    if (!down) {
        // Releases have one kind of message, even for Alt and F10, whose presses are system keys.
        _pending.push_back(WindowEvent::Make(WindowEvent::KeyUp, vk));
        return;
    }
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    // Alt with Ctrl is AltGr on many layouts: an ordinary key, as Windows treats it.
    const bool system = (alt && !ctrl) || vk == VK_MENU || vk == VK_F10;
    // Alt+A and F10 alone become SysKeyDown, while Ctrl+Alt+E stays a KeyDown.
    WindowEvent keyDown = WindowEvent::Make(system ? WindowEvent::SysKeyDown : WindowEvent::KeyDown, vk);
    keyDown.shift = (mod & KMOD_SHIFT) != 0;
    _pending.push_back(keyDown);
    // The character follows its key press in the queue: Enter gives KeyDown with VK_RETURN and
    // then Char 13. Held with Ctrl or Alt, the key gives no character from here.
    if (!ctrl && !alt) {
        int c = ControlCharacterOf(k.keysym.scancode);
        if (c) _pending.push_back(WindowEvent::Make(WindowEvent::Char, c));
    }
}

void Window::TranslateMouseButton(const void* sdlEvent, bool down) {
    const SDL_MouseButtonEvent& b = static_cast<const SDL_Event*>(sdlEvent)->button;
    const bool right = b.button == SDL_BUTTON_RIGHT;
    // Only the left and right buttons have messages; the others are dropped.
    if (!right && b.button != SDL_BUTTON_LEFT) return;
    int x = b.x, y = b.y;
    ToDrawablePixels(x, y);
    // Presses counted 1, 2, 3, 4 give down, double click, down, double click. A release is a plain
    // up whatever its count.
    WindowEvent::Type type;
    if (!down) {
        type = right ? WindowEvent::RightButtonUp : WindowEvent::LeftButtonUp;
    } else if (b.clicks >= 2 && b.clicks % 2 == 0) {
        // Windows reports every second press of a quick series as a double click.
        type = right ? WindowEvent::RightButtonDoubleClick : WindowEvent::LeftButtonDoubleClick;
    } else {
        type = right ? WindowEvent::RightButtonDown : WindowEvent::LeftButtonDown;
    }
    _pending.push_back(WindowEvent::Make(type, 0, x, y));
}

}  // namespace platform

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build looks for leaks at exit. Under X11 SDL reaches the session bus, whose library keeps a
// block until exit that only it could free; the check leaves that library's blocks out, and no other.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
