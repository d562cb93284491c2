#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <list>


#include "app/CursorPictures.h"
#include "app/FrameTimeRecord.h"
#include "core/CursorSet.h"
#include "core/EventScheduler.h"
#include "app/Registration.h"
#include "app/Settings.h"
#include "ui/Input.h"
#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/LuaState.h"
#include "app/MainWindow.h"
#include "artefacts/Artefacts.h"
#include "core/Random.h"
#include "render/ResourceManager.h"
#include "core/TimeScale.h"
#include "fx/MusicVolumeController.h"
#include "fx/FxModule.h"
#include "sound/SoundSystem.h"
#include "core/LoadingProgress.h"
#include "menus/LoadScreen.h"
#include "menus/SplashesWidget.h"
#include "platform/clock/Clock.h"
#include "platform/instance/RaiseRequest.h"
#include "platform/paths/DataFile.h"
#include "platform/window/Window.h"
#include "render/GfxFileInfo.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "state/ISpyConstants.h"
#include "ui/EditBox.h"
#include "ui/ControllerManager.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextList.h"
#include "ui/UiHooks.h"
#include "ui/ToolTip.h"
#include "ui/Widget.h"
#include "ui/WidgetObserver.h"

Application* application = nullptr;

namespace {

FrameHook* g_frameHook = nullptr;

const char* const kDeclaredProperties[] = {"MaxCountry", "CountryName", "LevelName", "BonusCharged", "LivesLeftCount",
                                           "ActivePlayer"};

// How long an inactive window waits for a message before it looks for a raise request.
const int kInactiveWaitMs = 200;

void FlushPendingControllers() {
    if (Core::controllerManager.HasPending()) Core::controllerManager.FlushPending();
}

}  // namespace

void Application::UseFrameBlending() {
    platform::gpu::Device* device = TheRenderDevice().GetDevice();
    if (!device) return;
    using platform::gpu::RenderState;
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, platform::gpu::BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, platform::gpu::BlendInvSrcAlpha);
}

namespace {

// The loops deliver queued messages only to a layer that is there to take them.
void ProcessScreenMessages() {
    if (!Core::mainScreen.Layers().empty()) Core::mainScreen.ProcessMessages();
}

}  // namespace

void Application::SetFrameHook(FrameHook* hook) { g_frameHook = hook; }

FrameHook* Application::GetFrameHook() { return g_frameHook; }

Application::Application(bool fullscreen, long hostWindow, platform::RaiseRequestListener* raiseRequests,
                         App::FrameTimeRecord* frameTimes)
    : _hostWindow(hostWindow), _raiseRequests(raiseRequests), _frameTimes(frameTimes) {
    _logicalWidth = 800;
    _logicalHeight = 600;
    const unsigned fixedSeed = g_frameHook ? g_frameHook->FixedSeed() : 0;
    RandomSeed(fixedSeed ? fixedSeed : static_cast<unsigned>(platform::PerformanceCounter()));

    for (const char* name : kDeclaredProperties) Core::guiManager.AddProperty(name);
    Core::guiManager.SetProperty("ActivePlayer", gameInfo.getName());

    Log::Write("Application start!", "Green");
    // The time a save takes is not play.
    gameInfo.SetFrameTimer(&_timer);
    OpenLuaState();
    PixelBuffers::Allocate();
    GfxFileInfo::Load();

    application = this;
    SetSplashHost(this);
    // Loads the scripts ask for stand outside the frames' time.
    Core::resourceManager.SetTimer(&_timer);
    _infoOverlay = !gameInfo.isScreensaver();
    _inactive = false;
    _debugOverlay = false;
    _fullscreen = fullscreen;
    _customCursorOption = gameInfo.getCustomCursor() && !gameInfo.isScreensaverPreview();

    RenderDevice& device = TheRenderDevice();
    device.SetLogicalSize(_logicalWidth, _logicalHeight);
    device.SetStartWindowed(!fullscreen);
    device.SetVerticalSync(gameInfo.getVerticalSync());
    _mainWindow.reset(new MainWindow());
    const bool created = gameInfo.isScreensaverPreview() ? _mainWindow->CreateInside(_hostWindow)
                                                         : _mainWindow->Create(!fullscreen);
    if (!created) {
        // Without a window there is nothing to run; the shut-down still saves.
        _running = false;
        return;
    }

    LoadKeyMap();
    _customCursorShown = _customCursorOption;
    LoadCursors();
    UpdateCursorVisibility();
    LoadBorders();

    _splashState = 2;
    bool splashes = false;
    if (!gameInfo.isScreensaver()) {
        _splashState = 0;
        SetLoadingProgressEnabled(false);
        Core::guiManager.LoadLayers("Splashes.xml");
        SetLoadingProgressEnabled(true);
        splashes = SplashLayerReady();
        if (splashes) {
            Core::mainScreen.pushLayer(Core::guiManager.getLayer("Splashes"));
        } else {
            _splashState = 3;
        }
    }

    _timer.Start();
    _running = true;
    _inSplashLoop = splashes;
    for (;;) {
        bool passInLoop = _inSplashLoop;
        SplashPass();
        if (!passInLoop || !_running) break;
    }

    // The loading screen's pictures come once the splashes are up: their first frame waits for nothing else.
    Menus::LoadLoadingScreenTextures();
    // Emptied as it stands: no transition, nothing asked of the scripts, which have not run yet.
    while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
    if (splashes) {
        Layer* layer = Core::guiManager.getLayer("Splashes");
        if (Widget* widget = layer ? layer->getWidget("Splashes") : nullptr) widget->AcceptMessage(Message("Release"));
    }
    if (_running) RunFirstScript();
}

Application::~Application() {
    gameInfo.SetFrameTimer(nullptr);
    Core::resourceManager.SetTimer(nullptr);
    if (GetSplashHost() == this) SetSplashHost(nullptr);
    if (application == this) application = nullptr;
}

void Application::SetLogicalSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _logicalWidth = width;
    _logicalHeight = height;
    TheRenderDevice().SetLogicalSize(width, height);
}

int Application::NumOfSplashes() const { return App::GetNumOfSplashes(); }

bool Application::SplashLayerReady() {
    // A splash layer that cannot end its own loop would hold the game there for good.
    Layer* layer = Core::guiManager.getLayer("Splashes");
    if (!layer) {
        Log::WriteError("Splashes.xml", "No layer \"Splashes\": the splash pictures are skipped");
        return false;
    }
    if (!layer->IsWidgetExists("Splashes") || !dynamic_cast<SplashesWidget*>(layer->getWidget("Splashes"))) {
        Log::WriteError("Splashes.xml", "The layer \"Splashes\" has no splash widget \"Splashes\": skipped");
        return false;
    }
    return true;
}

void Application::RunFirstScript() {
    std::string script = "start.lua";
    if (gameInfo.isScreensaver()) {
        script = "start_ss.lua";
    } else if (FILE* local = platform::OpenDataFile("start_local.lua", "rb")) {
        std::fclose(local);
        script = "start_local.lua";
    }
    DoFile(script);
    gameInfo.setScriptsStarted(true);
    Sound::soundSystem.SetEnvironmentVolume(0);
    Sound::soundSystem.PlayTrack("Rain", true);
    Sound::soundSystem.SetEnvironmentVolume(gameInfo.getEnvironmentVolume());
    Sound::soundSystem.SetEnvironmentTrackVolume("Rain", 0);
}

void Application::LoadKeyMap() {
    if (!_keyMap.Load("KeyMap.xml")) Log::WriteError("ERROR", "Can't load KeyMap.xml!");
}

bool Application::FetchMessage(platform::WindowEvent& event) {
    if (!_mainWindow || !_mainWindow->Exists()) return false;
    platform::Window& window = _mainWindow->Window();
    if (_raiseRequests && _raiseRequests->TakeRequest()) window.BringToFront();
    if (!_inactive) return window.PollEvent(event);
    if (!_running) return false;
    // Asleep until the window hears something: no frames, no updates.
    for (;;) {
        if (window.WaitEvent(event, kInactiveWaitMs)) return true;
        if (_raiseRequests && _raiseRequests->TakeRequest()) window.BringToFront();
        if (!_running) return false;
    }
}

float Application::FrameStep() {
    float dt = _timer.Stop();
    _timer.Start();
    const bool fixedStep = g_frameHook && g_frameHook->FixedStep() > 0;
    if (fixedStep) dt = g_frameHook->FixedStep();
    // A driver that fixes the step wants its frames at once, not at the display's pace.
    if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) device->SetFramePacing(!fixedStep);
    if (dt > 0.1f) dt = 0.1f;
    return dt * timeScale.GetScale();
}

bool Application::StartFrame(bool splash, float& dt) {
    platform::WindowEvent event;
    if (FetchMessage(event)) {
        if (Core::cursorSet) Core::cursorSet->Reset();
        WindowProc(*_mainWindow, event);
        return false;
    }
    if (TheRenderDevice().IsDeviceLost()) return false;
    if (g_frameHook) g_frameHook->BeforeFrame(splash);
    if (_frameTimes) {
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        _frameTimes->FrameStarted(App::FrameTimeRecord::Now(), std::chrono::duration<double>(wall).count());
    }
    ProcessScreenMessages();
    FlushPendingControllers();
    dt = FrameStep();
    return true;
}

void Application::SplashPass() {
    float dt = 0.0f;
    if (!StartFrame(true, dt)) return;
    RenderDevice& device = TheRenderDevice();
    Core::mainScreen.Update(dt);
    device.BeginFrame();
    device.SetViewport(0, 0, _logicalWidth, _logicalHeight);
    device.Begin2D();
    Core::mainScreen.Draw();
    device.End2D();
    DrawSideBorders();
    if (g_frameHook) g_frameHook->FrameDrawn(true);
    RecordFrameFinished();
    device.EndFrame();
    device.CheckMatrixStacksEmpty();
    FlushPendingControllers();
}

void Application::DrawLoadingStep(int stepsDrawn) {
    if (!Menus::LoadingScreenDrawable()) return;
    // The window stays responsive: what the system says is kept for the main loop, not acted on here.
    if (_mainWindow && _mainWindow->Exists()) _mainWindow->Window().HasPendingEvent();
    // A display that waits for its refresh would hold every step for a whole frame: the bar is shown at
    // most once a refresh, the steps between only count. A driver that fixes the step sees every one.
    const bool everyStep = g_frameHook && g_frameHook->FixedStep() > 0;
    const auto now = std::chrono::steady_clock::now();
    if (!everyStep && _loadingShown && now - _loadingShownAt < std::chrono::milliseconds(16)) return;
    _loadingShown = true;
    _loadingShownAt = now;
    RenderDevice& device = TheRenderDevice();
    if (device.IsDeviceLost()) return;
    // The loaders are not held to the display's pace: the bar shows how far they are, it does not slow them.
    // The main loop's frames set the pace again.
    if (platform::gpu::Device* gpu = device.GetDevice()) gpu->SetFramePacing(false);
    UseFrameBlending();
    device.BeginFrame();
    device.SetViewport(0, 0, _logicalWidth, _logicalHeight);
    device.Begin2D();
    Menus::DrawLoadingStep(stepsDrawn, gameInfo.GetExpectedLoadingSteps());
    device.End2D();
    DrawSideBorders();
    if (g_frameHook) g_frameHook->LoadingStepDrawn(stepsDrawn);
    device.EndFrame();
    device.CheckMatrixStacksEmpty();
}

void Application::Run() {
    if (!_running) return;
    Core::controllerManager.FlushPending();
    Fx::StartEffectObserver();
    int frameCounter = 0;
    int frameRate = 0;
    float accumulator = 0.0f;
    for (;;) {
        bool passRunning = _running;
        FramePass(frameCounter, frameRate, accumulator);
        if (!passRunning) break;
    }
    if (!_windowDestroyed) CloseFromScript();
}

void Application::FramePass(int& frameCounter, int& frameRate, float& accumulator) {
    float dt = 0.0f;
    if (!StartFrame(false, dt)) return;
    RenderDevice& device = TheRenderDevice();
    accumulator += dt;
    if (accumulator >= 1.0f) {
        accumulator -= 1.0f;
        frameRate = frameCounter;
        frameCounter = 0;
    }
    if (dt < 0) dt = 0;
    Fx::UpdateRainTrack(dt);

    Core::controllerManager.Update(dt);
    Sound::soundSystem.Update(dt);
    Core::mainScreen.Update(dt);
    eventScheduler.Update(dt);
    FlushPendingControllers();

    // The game's drawing runs on every frame, seen or not: its buttons learn there where they stand and its
    // effects advance only once drawn.
    platform::gpu::Device* gpu = device.GetDevice();
    const bool skipPixels = g_frameHook && !g_frameHook->MakesPicture();
    if (gpu) gpu->SetDrawingSkipped(skipPixels);
    UseFrameBlending();
    device.BeginFrame();
    device.SetViewport(0, 0, _logicalWidth, _logicalHeight);
    device.Begin2D();
    device.PushMatrix();
    // The game's 800 by 600 fill the preview's host window.
    if (gameInfo.isScreensaverPreview()) device.Scale(_logicalWidth / 800.0f, _logicalHeight / 600.0f, 1.0f);
    Core::mainScreen.Draw();
    if (_debugOverlay) DrawOverlay(frameRate, true);
    DrawCursorAndSystemCursor();
    if (_infoOverlay && gameInfo.getDevOption()) DrawOverlay(frameRate, false);
    device.PopMatrix();
    device.End2D();
    DrawSideBorders();
    if (g_frameHook) g_frameHook->FrameDrawn(false);
    RecordFrameFinished();
    device.EndFrame();
    if (gpu && skipPixels) gpu->SetDrawingSkipped(false);
    device.CheckMatrixStacksEmpty();
    ++frameCounter;
    FlushPendingControllers();
}

void Application::RecordFrameFinished() {
    if (!_frameTimes) return;
    // The present waits for the drawing anyway: finished here, the drawing counts whole in the frame.
    if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) device->Finish();
    const std::list<Layer*>& layers = Core::mainScreen.Layers();
    _frameTimes->FrameFinished(App::FrameTimeRecord::Now(), layers.empty() ? std::string() : layers.back()->GetName());
}

void Application::DrawOverlay(int frameRate, bool withMouse) {
    RenderDevice& device = TheRenderDevice();
    device.BindFont("arial");
    device.DrawString(790, 570, std::to_string(frameRate), 1.0f, false, 1);
    device.DrawString(790, 540, CallLuaStringFunction("getCurrentLayer"), 1.0f, false, 1);
    if (!withMouse) return;
    device.DrawString(790, 510, "x: " + std::to_string(Input::Record().x), 1.0f, false, 1);
    device.DrawString(790, 480, "y: " + std::to_string(600 - Input::Record().y), 1.0f, false, 1);
}

void Application::DrawCursorAndSystemCursor() {
    if (Core::cursorSet && Input::Record().pressed && Core::cursorSet->OverActive()) Core::cursorSet->ShowPress();
    UseFrameBlending();
    UpdateCursorVisibility();
    if (_customCursorShown && !gameInfo.isScreensaver()) {
        DrawCursor(Input::GamePoint());
    } else if (_mainWindow) {
        const bool overActive = Core::cursorSet && Core::cursorSet->Current() != Core::CursorSet::Normal;
        _mainWindow->Window().SetSystemCursor(overActive ? platform::Window::SystemCursor::Hand
                                                         : platform::Window::SystemCursor::Arrow);
    }
}

void Application::StopRunning() {
    _running = false;
    _inSplashLoop = false;
}

void Application::CloseFromScript() {
    _windowDestroyed = true;
    Sound::soundSystem.Release();
    StopRunning();
    // The window goes at the end of the shut-down, when nothing drawn on it is left.
    if (_mainWindow) _mainWindow->Hide();
}

void Application::SetWindowedMode(bool windowed) {
    if (!_mainWindow) return;
    _timer.Pause();
    _mainWindow->SetWindowed(windowed ? 1 : 0);
    _timer.Resume();
}

void Application::Shutdown() {
    if (gameInfo.getScriptsStarted()) {
        std::string name = CallLuaStringFunction("getCurrentLayer");
        for (int i = 1; i <= 7; ++i) {
            if (name != "StageLayer_" + std::to_string(i)) continue;
            Layer* layer = Core::guiManager.getLayer(name);
            Widget* field = layer ? layer->getWidget("GameField") : nullptr;
            if (field) field->AcceptMessage(Message("SaveGame"));
            break;
        }
    }
    // The layers go before what they draw: each pop shows the layer below the mouse, and its widgets still
    // read their pictures.
    while (!Core::mainScreen.Layers().empty()) Core::mainScreen.popLayer();
    WidgetObserver::ClearLayer();
    Core::resourceManager.Release();
    Log::Write("Application shutdown!", "DarkBlue");
    if (gameInfo.getDevOption()) GfxFileInfo::Save();
    if (!gameInfo.isScreensaver()) gameInfo.Save();
    if (_mainWindow) _mainWindow->Window().ShowSystemCursor(true);
    GUI::TextList::ReleaseHintController();
    ISpyConstants::ReleaseCommon();
    CloseLuaState();
    Core::guiManager.Release();
    // The layers that pointed into the catalogue are gone: a next start in this process reads it again.
    artefacts.Clear();
    PixelBuffers::Free();
    ReleaseDeviceObjects();
    if (_mainWindow) {
        _mainWindow->Destroy();
        _mainWindow.reset();
    }
}

void Application::ReleaseDeviceObjects() {
    App::cursorPictures.Release();
    _wideBorder.Release();
    _splashBorder.Release();
    Fx::Shutdown();
    RenderDevice& device = TheRenderDevice();
    device.ParticleBuffer().Release();
    device.EffectsBuffer().Release();
    device.Release();
}
