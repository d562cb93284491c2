#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LogEntries.h"
#include "TestSupport.h"
#include "app/Application.h"
#include "platform/gpu/Device.h"

// Plays the whole game inside the test's own process: the program's entry
// from a game folder, headless, with user folders of its own, a fixed frame
// step and actions at chosen frames of the main loop.
class GameDriver : public FrameHook {
public:
    // The folder the program treats as its own: the built game folder, or a copy of it.
    explicit GameDriver(const std::string& gameFolder);
    // The program started again by the same user: the user folders (saved game, settings, log) of `first`, which
    // must outlive this driver.
    GameDriver(const std::string& gameFolder, const GameDriver& first);
    ~GameDriver() override;
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Before Run: what to do when main-loop frame number `frame` (from 0) is about to run.
    void At(int frame, std::function<void()> action);
    // A click there, the mouse arriving at `frame`, pressed a frame later and let go two after.
    void ClickAt(int frame, int x, int y);
    // The developer's key G, which opens the gallery (with the developer option), tapped when a click at
    // `frame` would let go.
    void OpenGalleryAt(int frame);
    // Keep the picture of that frame as it is drawn.
    void CaptureAt(int frame);
    // Keep the loading screen as the loaders' step after `step` earlier steps draws it.
    void CaptureLoadingStep(int step) { _loadingCaptureSteps.push_back(step); }
    // Before Run: the command line after the program's name ("/p", "1234" ...).
    void SetArguments(const std::vector<std::string>& args) { _arguments = args; }
    // Before Run: the saved game the program finds is the game folder's default one with the developer
    // option "dev" on, as a developer sets it in GameInfo.xml.
    void SetDevOption();
    // Before Run: the started game waits on its loading screen for the click to start, as a player sees it.
    // Without this the driver starts the game at once, so that frame 0 shows the first screen.
    void KeepClickToStart() { _clickToStart = false; }
    // Before Run: a game without players keeps the players window that its first start puts over the menu.
    // Without this the driver puts that window away unanswered as soon as it stands, as Escape would, so that
    // a run begins on the menu itself.
    void KeepPlayersWindow() { _keepPlayersWindow = true; }
    // Before Run: the frames nobody captures run the game's drawing without making pixels, the window keeping
    // its last picture. A long run spends most of its time making pixels.
    void MakeOnlyCapturedPictures() { _onlyCapturedPictures = true; }

    // Runs the program to its end. A run that is still going after frameLimit
    // frames is closed as the user would close the window.
    int Run(int frameLimit = 600);

    // Input through the window, in window pixels, as the system would give it.
    void MoveMouse(int x, int y);
    void Press(int x, int y);
    void Release(int x, int y);
    // A key pressed and let go, by its name in the window layer ("Return", "K" ...).
    void TapKey(const std::string& name, int modifiers = 0);
    // Typed text, as the system gives a typed character ("+" ...).
    void TypeText(const std::string& utf8);
    void CloseWindow();

    const platform::gpu::FrameImage* Captured(int frame) const;
    const platform::gpu::FrameImage* CapturedLoadingStep(int step) const;
    // How many loading steps drew the loading screen.
    int LoadingStepsDrawn() const { return _loadingSteps; }
    // Every picture the window drew for the system between frames, in order.
    const std::vector<platform::gpu::FrameImage>& Repaints() const { return _repaints; }
    int MainLoopFrames() const { return _frames; }
    // Two draws of the game's chances as the loading left them, taken before the first main-loop frame; the same
    // in every run when the loading draws from the fixed seed. -1 before that frame.
    int ChancesAtFirstFrame() const { return _chancesAtFirstFrame; }
    int SplashFrames() const { return _splashFrames; }
    bool HitFrameLimit() const { return _hitLimit; }
    // Seconds from the program's entry to the end of drawing its first main-loop frame.
    double SecondsToFirstFrame() const { return _firstFrameSeconds; }

    std::string LogText() const;
    std::vector<testing_support::LogEntry> LogEntries() const;
    const std::string& UserDataFolder() const { return _userData; }

    void BeforeFrame(bool splash) override;
    void FrameDrawn(bool splash) override;
    bool MakesPicture() override { return !_onlyCapturedPictures || Captures(_frames); }
    float FixedStep() override { return 1.0f / 60.0f; }
    unsigned FixedSeed() override { return kSeed; }
    void Repainted() override;
    void LoadingStepDrawn(int step) override;

private:
    // The chances of every driven run, from the program's start and again at its first frame.
    static constexpr unsigned kSeed = 20261217u;

    platform::Window* GameWindow() const;
    bool Captures(int frame) const;

    GameDriver(const std::string& gameFolder, const std::string& home);

    std::string _gameFolder;
    testing_support::TempDir _home;
    // The user's home: this driver's own, or the first driver's on a second start.
    std::string _homePath;
    testing_support::ScopedEnv _dataHome;
    testing_support::ScopedEnv _configHome;
    testing_support::ScopedEnv _runtime;
    std::string _userData;
    std::multimap<int, std::function<void()>> _actions;
    std::map<int, platform::gpu::FrameImage> _captures;
    std::vector<int> _captureFrames;
    std::vector<platform::gpu::FrameImage> _repaints;
    std::vector<std::string> _arguments;
    int _frames = 0;
    int _chancesAtFirstFrame = -1;
    int _splashFrames = 0;
    int _frameLimit = 600;
    bool _hitLimit = false;
    bool _clickToStart = true;
    bool _keepPlayersWindow = false;
    bool _playersWindowPutAway = false;
    bool _onlyCapturedPictures = false;
    std::vector<int> _loadingCaptureSteps;
    std::map<int, platform::gpu::FrameImage> _loadingCaptures;
    int _loadingSteps = 0;
    std::chrono::steady_clock::time_point _start;
    double _firstFrameSeconds = -1.0;
};

// The main menu's buttons by their centres, window pixels from the top-left (the menu's layout in
// "MenuEffect.xml" gives them in game space, y up).
constexpr int kMenuButtonX = 674;
constexpr int kContinueY = 600 - 469;
constexpr int kNewGameY = 600 - 407;
constexpr int kHiScoresY = 600 - 283;
constexpr int kCreditsY = 600 - 159;
constexpr int kExitY = 600 - 97;
// The layers of the main menu on the screen, bottom first.
inline std::vector<std::string> MainMenuLayers() { return {"MainMenuFon", "MyMainMenu"}; }

// A copy of the built game folder that a test may change.
std::string CopyGameFolder(const std::string& to);

// The names of the layers on the screen, bottom first.
std::vector<std::string> ScreenLayerNames();
// The name of the top layer; empty with none.
std::string TopLayerName();
// The publishers of the queued messages, the queue left as it was.
std::vector<std::string> PeekQueue();

// The built game folder.
std::string BuiltGameFolder();

// How often piece stands in text.
int CountIn(const std::string& text, const std::string& piece);
