#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "core/Geometry.h"
#include "core/KeyMap.h"
#include "core/Timer.h"
#include "menus/SplashHost.h"
#include "render/RectangleTexture.h"

class MainWindow;
namespace App {
class FrameTimeRecord;
}
namespace platform {
class RaiseRequestListener;
struct WindowEvent;
}  // namespace platform

// Lets a driver outside the game take part in its frames: a test feeds input
// before a frame, looks at the picture before it is shown, and may fix the
// frame step so that a run comes out the same every time.
class FrameHook {
public:
    virtual ~FrameHook() = default;
    // No window message waits and a frame is about to run.
    virtual void BeforeFrame(bool splash) {}
    // The frame is drawn and not yet shown.
    virtual void FrameDrawn(bool splash) {}
    // False: the coming main-loop frame runs its drawing code without making pixels (nobody looks at it) and
    // the window keeps its picture. Asked after BeforeFrame.
    virtual bool MakesPicture() { return true; }
    // A step above 0 replaces the measured one.
    virtual float FixedStep() { return 0.0f; }
    // A seed above 0 replaces the clock's for the whole run, the loading included: what the game draws by
    // chance before its first frame (effects on the menu, the rain) comes out the same every time.
    virtual unsigned FixedSeed() { return 0; }
    // The window was drawn again for the system, between frames; the picture is not yet shown.
    virtual void Repainted() {}
    // A loading step has drawn the loading screen after `step` earlier steps; the picture is not yet shown.
    virtual void LoadingStepDrawn(int step) {}
};

// The one application object: brings the game up, runs the main loop and
// takes the game down again, in that order.
class Application : public SplashHost {
public:
    // frameTimes, when given, is told every frame's cost (it outlives the application).
    Application(bool fullscreen, long hostWindow, platform::RaiseRequestListener* raiseRequests = nullptr,
                App::FrameTimeRecord* frameTimes = nullptr);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // One window message or one frame per pass, until the window closes.
    void Run();
    // Saves what must be saved and takes the engine down.
    void Shutdown();

    void LoadKeyMap();
    const std::string& KeyScript(int code) const { return _keyMap.Script(code); }

    // The cursor and the borders beside a 4:3 picture on a wide screen.
    void LoadCursors();
    void LoadBorders();
    void UpdateCursorVisibility();
    void DrawCursor(const Point& p);
    void DrawSideBorders();
    // One frame of the loading screen while the loaders work, after stepsDrawn earlier steps.
    void DrawLoadingStep(int stepsDrawn);

    // For the operations that must not count as game time.
    Timer& GetTimer() { return _timer; }
    MainWindow* GetMainWindow() { return _mainWindow.get(); }

    bool IsRunning() const { return _running; }
    // The window was closed or destroyed: both loops end.
    void StopRunning();
    bool IsInactive() const { return _inactive; }
    void SetInactive(bool inactive) { _inactive = inactive; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetFullscreenFlag(bool on) { _fullscreen = on; }
    void SetCustomCursorShown(bool on) { _customCursorShown = on; }
    bool IsCustomCursorShown() const { return _customCursorShown; }
    bool GetCustomCursorOption() const { return _customCursorOption; }
    void SetCustomCursorOption(bool on) { _customCursorOption = on; }
    void ToggleDebugOverlay() { _debugOverlay = !_debugOverlay; }
    bool IsDebugOverlay() const { return _debugOverlay; }
    int LogicalWidth() const { return _logicalWidth; }
    int LogicalHeight() const { return _logicalHeight; }
    // The preview takes the size of the window it is drawn in.
    void SetLogicalSize(int width, int height);
    // The system tells when the pointer leaves the window; any move inside brings it back.
    void SetPointerInside(bool inside) { _pointerInside = inside; }

    // 0 before the first splash, 1 while it shows, 2 from the last one on, 3 when they are over.
    int GetSplashState() const { return _splashState; }
    void SetSplashState(int state) override { _splashState = state; }
    bool IsInSplashLoop() const { return _inSplashLoop; }
    void EndSplashLoop() override { _inSplashLoop = false; }
    bool Windowed() const override { return !_fullscreen; }
    // How many splash pictures "settings.ini" asks for.
    int NumOfSplashes() const override;

    // What the scripts ask of the window: close it, switch the mode.
    void CloseFromScript();
    void SetWindowedMode(bool windowed);
    void SetWindowDestroyed(bool on) { _windowDestroyed = on; }

    // Every picture is laid over what is drawn by its alpha, in the frames and in the repaints alike.
    static void UseFrameBlending();

    static void SetFrameHook(FrameHook* hook);
    static FrameHook* GetFrameHook();

private:
    bool FetchMessage(platform::WindowEvent& event);
    bool SplashLayerReady();
    void RunFirstScript();
    // One window message (false), or the start of a frame with its step.
    bool StartFrame(bool splash, float& dt);
    void SplashPass();
    void FramePass(int& frameCounter, int& frameRate, float& accumulator);
    float FrameStep();
    void DrawCursorAndSystemCursor();
    void DrawOverlay(int frameRate, bool withMouse);
    void ReleaseDeviceObjects();
    // The frame's drawing finished on the device and its cost told to the frame-time record.
    void RecordFrameFinished();

    std::unique_ptr<MainWindow> _mainWindow;
    bool _fullscreen = false;
    // When the loading screen was last shown.
    bool _loadingShown = false;
    std::chrono::steady_clock::time_point _loadingShownAt;
    bool _customCursorShown = false;
    bool _running = false;
    KeyMap _keyMap;
    RectangleTexture _wideBorder;
    RectangleTexture _splashBorder;
    bool _debugOverlay = false;
    int _splashState = 2;
    bool _customCursorOption = false;
    bool _infoOverlay = true;
    bool _inactive = false;
    bool _inSplashLoop = false;
    Timer _timer;
    int _logicalWidth = 800;
    int _logicalHeight = 600;
    bool _windowDestroyed = false;
    bool _pointerInside = true;
    long _hostWindow = 0;
    platform::RaiseRequestListener* _raiseRequests = nullptr;
    App::FrameTimeRecord* _frameTimes = nullptr;
};

// The application while it exists; null before and after.
extern Application* application;
