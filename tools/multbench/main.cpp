// Cut-scene timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and changes
// by. Run it on the built game folder:
//
//   multbench <game folder> [frames] [intro]
//
// It starts the game, makes a player of the first journey standing in the country whose story plays a video
// (the first laying naming a registered video player; the first country when none does) and plays that story
// as a stage's first visit plays it, timing every frame while the video (or the scene's movie) plays in the
// frame: the whole frame and the finished frame (the drawing done, before the swap). It prints the medians and
// 95th percentiles over the given number of frames (default 300; a story shorter than that is played again) and
// what a frame sends to the graphics library.
// With "intro" it plays a new player's intro instead, from start to end, and prints its frames step by step (the
// sea, Poseidon, the way down, the map, the altar, the zoom out) and the cross-fade from the menu into it; the
// frames argument is then left unused.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a frame there ("mult-video.png"; in the intro a
// frame of each step, "mult-intro-<step>.png").
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "menus/MultCountry.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettle = 60;

MultCountry* Story() {
    Layer* layer = Core::guiManager.getLayer("MultCountry");
    if (!layer || !layer->IsWidgetExists("MultCountry")) return nullptr;
    return dynamic_cast<MultCountry*>(layer->getWidget("MultCountry"));
}

// The first country whose story plays a video, else the first country.
int VideoStage(MultCountry& screen) {
    const auto& layings = screen.Layings();
    for (size_t i = 1; i < layings.size(); ++i)
        if (!layings[i]._videoName.empty() && screen.Player().HasVideo(layings[i]._videoName)) return static_cast<int>(i);
    return 1;
}

// The intro's steps as the cut-scene screen counts them, each timed on its own.
constexpr int kIntroSteps = 8;
// After its steps, the cross-fade from the menu into the intro.
constexpr int kRows = kIntroSteps + 1;
const char* const kRowNames[kRows] = {"sea at rest", "sea, the camera flies", "Poseidon", "back from Poseidon",
                                      "the sea moves down", "the map", "the altar", "zoom out", "cross-fade"};

class IntroHook : public FrameHook {
public:
    void BeforeFrame(bool splash) override {
        if (splash) return;
        MultCountry* screen = Story();
        const bool intro = screen && screen->IsIntro() && !screen->IntroDone() &&
                           Core::mainScreen.getMainLayerName() == "MultCountry";
        const bool crossing = (_playing || _seen) && Core::mainScreen.getMainLayerName() == "CrossCycle";
        const int step = intro ? screen->IntroStep() : crossing ? kIntroSteps : -1;
        // Frames of a step once it has stood a moment: a step's first frames load and wake its scene.
        _stepFrames = step == _step ? _stepFrames + 1 : 0;
        _step = step;
        _timer = step >= 0 && step < kRows ? &timers[step] : nullptr;
        if (_timer) _timer->BeginFrame(_stepFrames >= kIntroSettle);
        if (!_started) {
            StartAsBenchPlayer();
            _started = true;
        } else if (!_playing && screen && Core::mainScreen.getMainLayerName() == "MyMainMenu") {
            DoString("PlayCutScene(nil)");
            _playing = true;
        } else if (_playing && intro) {
            _seen = true;
        } else if (_seen && !intro && !crossing) {
            CloseGame();
        }
    }
    void FrameDrawn(bool splash) override {
        if (splash || !_timer) return;
        if (_timer->EndFrame() && _timer->times.finished.size() == 30)
            WriteBenchPicture("mult-intro-" + std::to_string(_timer - timers.data()) + ".png");
    }
    float FixedStep() override { return kStep; }

    std::vector<FrameTimer> timers = std::vector<FrameTimer>(kRows);

private:
    static constexpr int kIntroSettle = 10;
    bool _started = false;
    bool _playing = false;
    bool _seen = false;
    int _step = -1;
    int _stepFrames = 0;
    FrameTimer* _timer = nullptr;
};

int RunIntro(const std::string& gameFolder) {
    IntroHook hook;
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    int timed = 0;
    std::printf("the intro, step by step\n");
    for (int i = 0; i < kRows; ++i) {
        if (hook.timers[i].times.finished.empty()) continue;
        ++timed;
        hook.timers[i].times.Print((std::to_string(i) + " " + kRowNames[i]).c_str());
    }
    if (timed == 0) {
        std::fprintf(stderr, "multbench: the intro never played\n");
        return 1;
    }
    return 0;
}

class BenchHook : public FrameHook {
public:
    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const int done = static_cast<int>(timer.times.finished.size());
        MultCountry* screen = Story();
        const bool playing = screen && screen->Phase() == 2 && (screen->IsVideo() || screen->Player()._loaded);
        if (playing) ++_playing;
        timer.BeginFrame(playing && _playing > kSettle && done < _frames);
        if (!_started) {
            StartAsBenchPlayer();
            _started = true;
        } else if (!_playedOnce && screen && Core::mainScreen.getMainLayerName() == "MyMainMenu") {
            Play(*screen);
        } else if (_playedOnce && screen && screen->Phase() >= 4) {
            // The roll has started: the story again, for more frames of its video.
            _playing = 0;
            Play(*screen);
        }
        if (done >= _frames) CloseGame();
    }
    void FrameDrawn(bool splash) override {
        if (!splash && timer.EndFrame() && timer.times.finished.size() == 30) WriteBenchPicture("mult-video.png");
    }
    float FixedStep() override { return kStep; }

    FrameTimer timer;
    int stage = 0;
    bool video = false;

private:
    void Play(MultCountry& screen) {
        stage = VideoStage(screen);
        gameInfo.setStage(stage);
        DoString("PlayCutScene(nil)");
        video = screen.IsVideo();
        _playedOnce = true;
    }

    int _frames;
    int _playing = 0;
    bool _started = false;
    bool _playedOnce = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string gameFolder;
    int frames = 300;
    if (!ReadBenchArguments(argc, argv, "multbench", gameFolder, frames)) return 2;
    if (argc > 3 && std::string(argv[3]) == "intro") return RunIntro(gameFolder);
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.timer.times.finished.empty()) {
        std::fprintf(stderr, "multbench: no story played in the frame\n");
        return 1;
    }
    std::printf("cut-scene of stage %d, %s\n", hook.stage, hook.video ? "its video playing" : "its scene's movie playing");
    hook.timer.times.Print("  frames of the scene");
    return 0;
}
