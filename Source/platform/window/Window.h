#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowEvent.h"

struct SDL_Window;
struct SDL_Cursor;

namespace platform {

// The game's one window over SDL2: windowed or full screen, its events turned
// into the messages the game's window procedure handles. It is always made
// for OpenGL drawing, which the gpu module sets up on it.
class Window {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Client area of width x height pixels; full screen takes the display
    // mode nearest that size. False (logged) when no window can be made.
    bool Create(const std::string& title, int width, int height, bool fullscreen, bool visible = true);
    // Draws inside a window of another program (the host of the screensaver preview), named by the
    // display's own window number. False (logged) when the host is not there or the display lends
    // no windows (see CanDrawInsideOtherWindows). The host's window stays when this one is destroyed;
    // when the host goes away, a Close message follows.
    bool CreateInside(unsigned long hostWindow);
    // Only X11 lets a program draw into another's window; Wayland and the headless drivers do not.
    static bool CanDrawInsideOtherWindows();
    // The listeners run first, while the window still exists; a second call does nothing.
    void Destroy();
    bool IsCreated() const { return _window != nullptr; }

    void SetTitle(const std::string& title);
    // Pixels as the image loader gives them: rows bottom-up, bytes B, G, R, A.
    void SetIcon(const std::uint8_t* pixels, int width, int height);
    // The width of the icon last set; 0 while the window has none of its own.
    int IconWidth() const { return _iconWidth; }
    void ShowSystemCursor(bool show);
    static bool IsSystemCursorShown();
    // The system's own pointer shapes, for when the game draws no cursor of its own.
    enum class SystemCursor { Arrow, Hand };
    void SetSystemCursor(SystemCursor cursor);
    SystemCursor CurrentSystemCursor() const { return _systemCursor; }

    // Full screen switches the display to width x height; windowed gives the
    // client area that size. False when the system refuses.
    bool SetFullscreen(bool fullscreen, int width, int height);
    bool IsFullscreen() const;
    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    // The size of what OpenGL draws into, as the display has really made it; mouse positions are
    // given in these pixels. Every change of it comes as a Resized event.
    void GetDrawableSize(int& width, int& height) const;
    void Show();
    void Hide();
    void BringToFront();
    void CenterOnDesktop();
    bool IsMinimized() const;
    bool HasFocus() const;

    static bool GetDesktopSize(int& width, int& height);
    // The part of the desktop that windows may cover (without panels and docks).
    static bool GetWorkArea(Rect& area);
    // Desktop pixels per 96 logical ones.
    static float GetDpiScale();
    // Whether a Shift key is held at this moment (typed letters ask it).
    static bool IsShiftDown();

    // The next message, or false when none is waiting.
    bool PollEvent(WindowEvent& event);
    // Waits for the next message; timeoutMs < 0 waits without limit.
    bool WaitEvent(WindowEvent& event, int timeoutMs = -1);
    bool HasPendingEvent();

    // For tests and scripted runs. InjectEvent queues a message as it stands;
    // the others feed raw input through the same translation as real input.
    void InjectEvent(const WindowEvent& event);
    // keyName as SDL names keys: "Return", "Escape", "A", "F1", "Left", "Keypad 5" ...
    // modifiers: any of the Mod* flags below.
    bool InjectKey(const std::string& keyName, bool down, int modifiers = 0, bool repeat = false);
    void InjectText(const std::string& utf8);
    void InjectMouseMove(int x, int y);  // window pixels
    // clicks: 1 for a single press, 2 for the second press of a double click...
    void InjectMouseButton(bool right, bool down, int x, int y, int clicks = 1);
    enum class WindowChange { FocusGained, FocusLost, Minimized, Restored, Exposed, Close, PointerEntered, PointerLeft };
    void InjectWindowChange(WindowChange change);
    enum Modifier { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModNumLock = 8 };

    // Runs before the window goes, so that a drawing context on it can be let go first.
    void AddDestroyListener(const void* owner, std::function<void()> listener);
    void RemoveDestroyListener(const void* owner);

    // The SDL window, for the gpu module's back end only.
    void* NativeHandle() const { return _window; }

private:
    // Hands out the oldest translated event; its Shift holds while it is handled.
    bool TakePending(WindowEvent& event);
    // A lost display or a host window that went away asks for the window to close, once.
    void CheckConnection();
    void ReleaseCursors();
    bool StartVideo(unsigned long hostWindow);
    bool FinishCreate(const char* what);
    void StopVideo();
    void Translate(const void* sdlEvent);
    void TranslateKey(const void* sdlEvent, bool down);
    void TranslateMouseButton(const void* sdlEvent, bool down);
    void ToDrawablePixels(int& x, int& y) const;
    // Queues a Resized event when the size is not the one last told.
    void ReportSize(int width, int height);
    // Keeps the size the display gives the window (X11 only).
    void AskDisplaySize();
    bool KeptDisplaySize(int& width, int& height) const;

    struct DestroyListener {
        const void* owner;
        std::function<void()> run;
    };

    ::SDL_Window* _window = nullptr;
    std::uint32_t _windowId = 0;
    bool _videoStarted = false;
    bool _active = false;
    bool _closeAsked = false;
    int _iconWidth = 0;
    SystemCursor _systemCursor = SystemCursor::Arrow;
    ::SDL_Cursor* _cursors[2] = {nullptr, nullptr};
    int _cursorApplied = -1;
    std::deque<WindowEvent> _pending;
    std::vector<DestroyListener> _destroyListeners;
    int _reportedWidth = 0;
    int _reportedHeight = 0;
    // The window's size as the X display has it; 0 where SDL's own answer stands.
    int _displayWidth = 0;
    int _displayHeight = 0;
};

}  // namespace platform
