#pragma once

#include <memory>

#include "core/WindowGeometry.h"
#include "platform/window/Window.h"

// The program's one window: captioned for windowed play, covering the display
// for full screen. It makes the graphics device on itself when it is created
// and switches between the two modes on Alt+Enter and when the scripts ask.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Opens the window, the audio device and the graphics device on it.
    // False when no window could be made.
    bool Create(bool windowed);
    // The screensaver preview: drawn inside the host window the desktop named, at its size.
    bool CreateInside(long hostWindow);
    // 0 full screen, 1 windowed; nothing happens when the mode is already the one asked for.
    void SetWindowed(int mode);
    int WindowMode() const { return _windowMode; }

    // The outer size the window takes for the mode.
    Core::WindowSize ComputeWindowSize(bool windowed) const;

    // Hides the window at once; it goes for good in Destroy, once nothing drawn on it is left.
    void Hide();
    void Destroy();
    bool Exists() const { return _window.IsCreated(); }

    platform::Window& Window() { return _window; }

private:
    platform::Window _window;
    platform::Window::Rect _workArea;
    int _windowMode = 1;
};

// Handles one message of the window: what the window procedure does with it.
void WindowProc(MainWindow& window, const platform::WindowEvent& event);
