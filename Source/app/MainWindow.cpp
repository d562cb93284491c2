/*
 * Opens the window, starts sound and rendering on it, and turns window events into calls on the
 * application, input, sound and render device. Create and CreateInside both make the window first,
 * then the sound, then the device at the window's drawable size. WindowProc handles one event at a
 * time, and its Alt+Enter branch leads back into SetWindowed. The application pointer may be null,
 * so it is tested before use.
 */
#include "app/MainWindow.h"

#include "app/Application.h"
#include "ui/Input.h"
#include "core/Log.h"
#include "core/LuaState.h"
#include "core/TimeScale.h"
#include "sound/SoundSystem.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/ScreenImpl.h"

namespace {

const char kTitle[] = "Orvandel Quest";

// Where the mouse was last seen, in back-buffer pixels: a button event at
// another place is a move first, as the system's own messages arrive.
int g_lastMouseX = -1;
int g_lastMouseY = -1;

// Passes a move on only when the place changed. The starting (-1, -1) lies outside the picture, so
// a first click at (0, 0) still sends its move.
void MoveMouseTo(int x, int y) {
    if (x == g_lastMouseX && y == g_lastMouseY) return;
    g_lastMouseX = x;
    g_lastMouseY = y;
    Input::OnMouseMove(x, y);
}

// The game's icon on its window, as the desktop's menu shows it.
void SetGameIcon(platform::Window& window) {
    ImageInfo icon;
    // The pixels are read from PixelBuffers right after the load, while icon supplies the size. A
    // picture that can't be loaded is skipped and the start goes on.
    if (LoadImageFile("textures\\icon_128.png", icon)) window.SetIcon(PixelBuffers::Pixels(), icon.width, icon.height);
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() { Destroy(); }

Core::WindowSize MainWindow::ComputeWindowSize(bool windowed) const {
    RenderDevice& device = TheRenderDevice();
    if (!windowed) {
        platform::gpu::DisplayMode mode = device.ChooseFullscreenMode(device.LogicalWidth(), device.LogicalHeight());
        return {static_cast<int>(mode.width), static_cast<int>(mode.height)};
    }
    // Each side falls back to the logical size on its own: a work area of 1920 by 0 with a logical
    // height of 768 counts as 1920 by 768.
    int workWidth = _workArea.width > 0 ? _workArea.width : device.LogicalWidth();
    int workHeight = _workArea.height > 0 ? _workArea.height : device.LogicalHeight();
    return Core::FitWindowToWorkArea(device.LogicalWidth(), device.LogicalHeight(), platform::Window::GetDpiScale(),
                               workWidth, workHeight);
}

bool MainWindow::Create(bool windowed) {
    // Must come before ComputeWindowSize, which fits a windowed game into this area.
    platform::Window::GetWorkArea(_workArea);
    if (application) application->SetWindowDestroyed(false);
    _windowMode = windowed ? 1 : 0;
    Core::WindowSize size = ComputeWindowSize(windowed);
    if (!_window.Create(kTitle, size.width, size.height, !windowed)) {
        Log::Error("MainWindow", "The game's window could not be made");
        return false;
    }
    SetGameIcon(_window);
    Sound::soundSystem.Init(&_window);
    if (windowed) _window.CenterOnDesktop();
    int width = 0, height = 0;
    // Asked of the window instead of reusing size, since the two can differ on a scaled display.
    _window.GetDrawableSize(width, height);
    TheRenderDevice().Init(&_window, width, height);
    return true;
}

bool MainWindow::CreateInside(long hostWindow) {
    if (application) application->SetWindowDestroyed(false);
    _windowMode = 1;
    // Zero and negative numbers are turned away before the cast, which would make a negative one a
    // huge window number.
    if (hostWindow <= 0 || !_window.CreateInside(static_cast<unsigned long>(hostWindow))) {
        Log::Error("MainWindow", "The preview cannot be drawn inside window " + std::to_string(hostWindow));
        return false;
    }
    int width = 0, height = 0;
    _window.GetDrawableSize(width, height);
    // Here the logical size follows the host window; Create leaves it as it is.
    if (application) application->SetLogicalSize(width, height);
    Sound::soundSystem.Init(&_window);
    TheRenderDevice().Init(&_window, width, height);
    return true;
}

void MainWindow::SetWindowed(int mode) {
    // Before the window exists the call is dropped whole, and _windowMode keeps its value.
    if (mode == _windowMode || !_window.IsCreated()) return;
    _windowMode = mode;
    if (application) application->SetFullscreenFlag(mode == 0);
    bool windowed = mode == 1;
    Core::WindowSize size = ComputeWindowSize(windowed);
    _window.SetFullscreen(!windowed, size.width, size.height);
    int width = 0, height = 0;
    // Read after the switch, so that the device is reset to the size the window really got.
    _window.GetDrawableSize(width, height);
    TheRenderDevice().Reset(width, height, windowed);
    if (windowed) _window.CenterOnDesktop();
    _window.BringToFront();
    // Going back to windowed play leaves the cursor setting as it is.
    if (!windowed && application) application->SetCustomCursorShown(true);
}

void MainWindow::Hide() { _window.Hide(); }

void MainWindow::Destroy() { _window.Destroy(); }

void WindowProc(MainWindow& window, const platform::WindowEvent& event) {
    using platform::WindowEvent;
    RenderDevice& device = TheRenderDevice();
    switch (event.type) {
    case WindowEvent::Close:
        // The device stays until the shut-down has let go of every picture drawn with it.
        Sound::soundSystem.Release();
        if (application) application->StopRunning();
        break;
    case WindowEvent::Activate:
        // An activation of a minimized window is ignored: the game stays inactive and its sound
        // paused.
        if (!event.minimized) {
            if (application) application->SetInactive(false);
            Sound::soundSystem.Resume();
        }
        break;
    case WindowEvent::Deactivate:
        Sound::soundSystem.Pause();
        if (application) application->SetInactive(true);
        device.RestoreLostDevice();
        break;
    case WindowEvent::Paint:
        // Since the window went inactive the device was reset to its first states.
        Application::UseFrameBlending();
        device.BeginFrame();
        device.ResetViewport();
        device.Begin2D();
        Core::mainScreen.Draw();
        device.End2D();
        if (application) application->DrawSideBorders();
        if (FrameHook* hook = Application::GetFrameHook()) hook->Repainted();
        device.EndFrame();
        break;
    case WindowEvent::KeyDown:
        // Key codes up to 90 can have a script; it runs before Input hears of the key.
        if (gameInfo.getDevOption() && event.key < 91 && application) {
            const std::string& script = application->KeyScript(event.key);
            if (!script.empty()) DoString(script);
        }
        // Keys are passed on negated and characters as they are, so OnKey can tell them apart: key
        // 13 arrives as -13, character 13 as 13.
        Input::OnKey(-event.key);
        if (gameInfo.getDevOption()) timeScale.OnKey(event.key);
        break;
    case WindowEvent::Char:
        // 0x60 is the backquote. It still reaches Input as a typed character.
        if (gameInfo.getDeveloper() && event.key == 0x60 && application) application->ToggleDebugOverlay();
        Input::OnKey(event.key);
        break;
    case WindowEvent::SysKeyDown:
        if (event.key == platform::VK_RETURN) {
            Log::Write("Alt+Enter pressed");
            // SetWindowed doesn't write the choice to gameInfo, so each branch does so after
            // switching.
            if (window.WindowMode() == 1) {
                window.SetWindowed(0);
                gameInfo.setFullscreen(true);
            } else {
                window.SetWindowed(1);
                gameInfo.setFullscreen(false);
            }
        }
        break;
    case WindowEvent::Resized:
        device.Resize(event.x, event.y);
        break;
    case WindowEvent::MouseLeave:
        if (application) application->SetPointerInside(false);
        break;
    case WindowEvent::MouseMove:
        if (application) application->SetPointerInside(true);
        // Remembered here so that a click at the same place doesn't send the move a second time.
        g_lastMouseX = event.x;
        g_lastMouseY = event.y;
        Input::OnMouseMove(event.x, event.y);
        break;
    case WindowEvent::LeftButtonDown:
    case WindowEvent::RightButtonDown:
        MoveMouseTo(event.x, event.y);
        // Stored first, because OnMouseDown takes no argument that tells which button it was.
        Input::Record().rightButton = event.type == WindowEvent::RightButtonDown;
        Input::OnMouseDown();
        break;
    case WindowEvent::LeftButtonUp:
    case WindowEvent::RightButtonUp:
        MoveMouseTo(event.x, event.y);
        Input::Record().rightButton = event.type == WindowEvent::RightButtonUp;
        Input::OnMouseUp();
        break;
    case WindowEvent::LeftButtonDoubleClick:
        // The double click leaves rightButton as the last button event set it.
        MoveMouseTo(event.x, event.y);
        Input::OnDoubleClick();
        break;
    default:
        break;
    }
}
