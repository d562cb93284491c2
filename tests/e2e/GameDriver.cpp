#include "GameDriver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "map/CountryClock.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/CrossFade.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

using namespace testing_support;

namespace {

// The game's time in milliseconds by the driver's fixed steps.
std::uint32_t g_stepTicks = 0;
std::uint32_t StepTicks() { return g_stepTicks; }

}  // namespace

std::string BuiltGameFolder() { return ORVANDEL_GAME_DIR; }

int CountIn(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::string CopyGameFolder(const std::string& to) {
    namespace fs = std::filesystem;
    const fs::path from = BuiltGameFolder();
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = fs::path(to) / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        // A developer's run in another test writes its picture-size cache here at its close (and swaps it in
        // through a backup): not part of the game, and it may vanish under the copy.
        if (entry.path().filename().string().rfind("GfxFileInfo.xml", 0) == 0) continue;
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    return to;
}

GameDriver::GameDriver(const std::string& gameFolder) : GameDriver(gameFolder, std::string()) {}

GameDriver::GameDriver(const std::string& gameFolder, const GameDriver& first)
    : GameDriver(gameFolder, first._homePath) {}

GameDriver::GameDriver(const std::string& gameFolder, const std::string& home)
    : _gameFolder(gameFolder),
      _homePath(home.empty() ? _home.Path() : home),
      _dataHome("XDG_DATA_HOME", _homePath + "/data"),
      _configHome("XDG_CONFIG_HOME", _homePath + "/config"),
      _runtime("XDG_RUNTIME_DIR", _homePath + "/runtime"),
      _userData(_homePath + "/data/Kestomi Entertainment/Orvandel Quest") {
    std::filesystem::create_directories(_homePath + "/runtime");
    ::chmod((_homePath + "/runtime").c_str(), 0700);
    // The country scenes follow the hour of the clock: a whole-game run sees the same scenes whenever it runs.
    Country::SetUtcClock([](int& hour, int& minute) {
        hour = 12;
        minute = 0;
    });
}

GameDriver::~GameDriver() {
    Application::SetFrameHook(nullptr);
    Country::SetUtcClock(nullptr);
}

void GameDriver::SetDevOption() {
    std::string saved = ReadFile(_gameFolder + "/GameInfoDefault.xml");
    const std::string off = "dev=\"false\"";
    const size_t at = saved.find(off);
    ASSERT_NE(at, std::string::npos) << "the default saved game names no developer option";
    saved.replace(at, off.size(), "dev=\"true\"");
    std::filesystem::create_directories(_userData);
    WriteFile(_userData + "/GameInfo.xml", saved);
}

void GameDriver::At(int frame, std::function<void()> action) { _actions.emplace(frame, std::move(action)); }

void GameDriver::ClickAt(int frame, int x, int y) {
    At(frame, [this, x, y] { MoveMouse(x, y); });
    At(frame + 1, [this, x, y] { Press(x, y); });
    At(frame + 3, [this, x, y] { Release(x, y); });
}

void GameDriver::OpenGalleryAt(int frame) {
    At(frame + 3, [this] { TapKey("G"); });
}

void GameDriver::CaptureAt(int frame) { _captureFrames.push_back(frame); }

int GameDriver::Run(int frameLimit) {
    _frameLimit = frameLimit;
    Application::SetFrameHook(this);
    // Every run draws on a device of its own, as every start of the program does.
    RenderDevice device;
    SetTheRenderDevice(&device);
    App::ProgramOptions options;
    options.args = {_gameFolder + "/orvandel"};
    options.args.insert(options.args.end(), _arguments.begin(), _arguments.end());
    options.programFolder = _gameFolder;
    options.installCrashHandler = false;
    // A cross-fade holds its picture less the time its change took on the wall clock: counted in the driver's
    // steps, a level starts on the same frame however busy the machine is.
    g_stepTicks = 0;
    const CrossFade::TickSource wallClock = CrossFade::SetTickSource(&StepTicks);
    _start = std::chrono::steady_clock::now();
    int code = App::RunProgram(options);
    CrossFade::SetTickSource(wallClock);
    Application::SetFrameHook(nullptr);
    SetTheRenderDevice(nullptr);
    return code;
}

platform::Window* GameDriver::GameWindow() const {
    if (!application || !application->GetMainWindow()) return nullptr;
    return &application->GetMainWindow()->Window();
}

void GameDriver::MoveMouse(int x, int y) {
    if (platform::Window* w = GameWindow()) w->InjectMouseMove(x, y);
}

void GameDriver::Press(int x, int y) {
    if (platform::Window* w = GameWindow()) w->InjectMouseButton(false, true, x, y);
}

void GameDriver::Release(int x, int y) {
    if (platform::Window* w = GameWindow()) w->InjectMouseButton(false, false, x, y);
}

void GameDriver::TapKey(const std::string& name, int modifiers) {
    if (platform::Window* w = GameWindow()) {
        w->InjectKey(name, true, modifiers);
        w->InjectKey(name, false, modifiers);
    }
}

void GameDriver::TypeText(const std::string& utf8) {
    if (platform::Window* w = GameWindow()) w->InjectText(utf8);
}

void GameDriver::CloseWindow() {
    if (platform::Window* w = GameWindow()) w->InjectEvent(platform::WindowEvent::Make(platform::WindowEvent::Close));
}

void GameDriver::BeforeFrame(bool splash) {
    if (splash) return;
    if (_frames >= _frameLimit && !_hitLimit) {
        _hitLimit = true;
        CloseWindow();
        return;
    }
    // The program seeds its chances from the clock; a run here plays the same levels every time.
    if (_frames == 0) {
        // What the loading left of the chances, for a test to compare between runs; the seed follows anyway.
        _chancesAtFirstFrame = RandomRaw() << 15 | RandomRaw();
        RandomSeed(kSeed);
    }
    g_stepTicks = static_cast<std::uint32_t>(_frames * 1000.0 * FixedStep());
    // What the click on "click to start" queues; its handler puts the first screen up in this same frame.
    if (!_keepPlayersWindow && !_playersWindowPutAway && gameInfo.NoPlayers() && TopLayerName() == "Players") {
        Core::mainScreen.popLayer();
        _playersWindowPutAway = true;
    }
    if (_frames == 0 && _clickToStart) Core::messageManager.putMessage(Message("Start"));
    // Taken out before any runs: an action that plans a later one must not see it run now as well.
    std::vector<std::function<void()>> due;
    auto range = _actions.equal_range(_frames);
    for (auto it = range.first; it != range.second; ++it) due.push_back(it->second);
    for (const std::function<void()>& action : due) action();
}

void GameDriver::FrameDrawn(bool splash) {
    if (splash) {
        ++_splashFrames;
        return;
    }
    if (_firstFrameSeconds < 0) {
        _firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }
    if (Captures(_frames)) {
        if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) device->ReadBackBuffer(_captures[_frames]);
    }
    ++_frames;
}

bool GameDriver::Captures(int frame) const {
    return std::find(_captureFrames.begin(), _captureFrames.end(), frame) != _captureFrames.end();
}

void GameDriver::LoadingStepDrawn(int step) {
    ++_loadingSteps;
    if (std::find(_loadingCaptureSteps.begin(), _loadingCaptureSteps.end(), step) == _loadingCaptureSteps.end()) return;
    if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) device->ReadBackBuffer(_loadingCaptures[step]);
}

const platform::gpu::FrameImage* GameDriver::CapturedLoadingStep(int step) const {
    auto it = _loadingCaptures.find(step);
    return it == _loadingCaptures.end() ? nullptr : &it->second;
}

void GameDriver::Repainted() {
    platform::gpu::Device* device = TheRenderDevice().GetDevice();
    if (!device) return;
    _repaints.emplace_back();
    device->ReadBackBuffer(_repaints.back());
}

const platform::gpu::FrameImage* GameDriver::Captured(int frame) const {
    auto it = _captures.find(frame);
    return it == _captures.end() ? nullptr : &it->second;
}

std::string GameDriver::LogText() const { return ReadFile(_userData + "/Log/log.htm"); }

std::vector<testing_support::LogEntry> GameDriver::LogEntries() const {
    return testing_support::ReadLogEntries(_userData + "/Log/log.htm");
}

std::vector<std::string> ScreenLayerNames() {
    std::vector<std::string> names;
    for (Layer* layer : Core::mainScreen.Layers()) names.push_back(layer->GetName());
    return names;
}

std::string TopLayerName() {
    const std::vector<std::string> names = ScreenLayerNames();
    return names.empty() ? std::string() : names.back();
}

std::vector<std::string> PeekQueue() {
    std::vector<Message> messages;
    while (!Core::messageManager.IsEmpty()) messages.push_back(Core::messageManager.PopMessage());
    std::vector<std::string> words;
    for (const Message& m : messages) {
        words.push_back(m.getPublisher());
        Core::messageManager.putMessage(m);
    }
    return words;
}
