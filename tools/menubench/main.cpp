// Main menu timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by. Run it on the built game folder:
//
//   menubench <game folder> [frames]
//
// It starts the game on its main menu and times four scenes, each over the given number of frames (default
// 300) after a settling second: the menu at sea as it waits for the player (the scene behind every window the
// menu opens; timed after five seconds, once its light rays have faded in), the menu at sea in the intro's storm (the storm clouds, the thunder, the rain and the shaking
// sea under the menu's frame), the view travelling up from the sea to the Pantheon (every frame of the travel, however
// many frames were asked for), and the Pantheon at rest with all seven stones lit (the rays, the light masks,
// the energy flashes and the altar menu). It prints for each the medians and 95th percentiles
// of the whole frame and of the finished frame (the drawing done, before the swap) and what a frame sends to
// the graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a frame of each there ("menu-storm.png",
// "menu-pantheon.png", "menu-sea.png").
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "menus/MainMenuFon.h"
#include "platform/gpu/Device.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettle = 60;
// The menu's light rays fade in over its first seconds: the waiting menu is timed once they stand.
constexpr int kMenuSettle = 300;

MainMenuFon* Scene() {
    Layer* layer = Core::guiManager.getLayer("MainMenuFon");
    if (!layer || !layer->IsWidgetExists("MainMenuFon")) return nullptr;
    return dynamic_cast<MainMenuFon*>(layer->getWidget("MainMenuFon"));
}

class BenchHook : public FrameHook {
public:
    enum Phase { kStart, kCalm, kStorm, kRising, kPantheon, kDone };

    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        _frameStart = now;
        MainMenuFon* scene = Scene();
        // The loaded game waits on its loading screen for the click that starts it.
        if (_phase == kStart && !_started) {
            StartAsBenchPlayer();
            _started = true;
        }
        if (_phase == kStart && scene && Core::mainScreen.getMainLayerName() == "MyMainMenu") {
            _phase = kCalm;
            _phaseFrames = 0;
        }
        if (_phase == kCalm && _phaseFrames > kMenuSettle + _frames && scene) StartStorm(*scene);
        if (_phase == kRising && scene && scene->Travel().AtPantheon() && ++_rest > kSettle) {
            _phase = kPantheon;
            _phaseFrames = 0;
        }
        FrameTimes* times = Counting();
        _counted = times;
        if (times) {
            times->handOver.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) times->AddStats(device->LastFrameStats());
        }
        _last = now;
        ++_phaseFrames;
        if (_phase == kStorm && _phaseFrames > kSettle + _frames && scene) GoUp(*scene);
        if (_phase == kPantheon && _phaseFrames > _frames) {
            _phase = kDone;
            CloseGame();
        }
    }
    void FrameDrawn(bool splash) override {
        if (splash || !_counted) return;
        platform::gpu::Device* device = TheRenderDevice().GetDevice();
        if (!device) return;
        device->Finish();
        FrameTimes* times = _counted;
        times->finished.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _frameStart).count());
        if (times->finished.size() == 30)
            WriteBenchPicture(times == &calm    ? "menu-sea.png"
                              : times == &storm ? "menu-storm.png"
                              : times == &rising ? "menu-rising.png"
                                                 : "menu-pantheon.png");
    }
    float FixedStep() override { return kStep; }

    FrameTimes calm;
    FrameTimes storm;
    FrameTimes rising;
    FrameTimes pantheon;

private:
    FrameTimes* Counting() {
        if (_phase == kCalm && _phaseFrames > kMenuSettle && _phaseFrames <= kMenuSettle + _frames) return &calm;
        if (_phase == kStorm && _phaseFrames > kSettle && _phaseFrames <= kSettle + _frames) return &storm;
        if (_phase == kRising && _phaseFrames > 1) {
            MainMenuFon* scene = Scene();
            if (scene && scene->Travel().moving) return &rising;
        }
        if (_phase == kPantheon && _phaseFrames <= _frames) return &pantheon;
        return nullptr;
    }

    // The intro's storm over the sea, the view held at the sea.
    void StartStorm(MainMenuFon& scene) {
        scene.AcceptMessage(Message("StartMult"));
        scene.AcceptMessage(Message("MultStorm"));
        _phase = kStorm;
        _phaseFrames = 0;
    }

    // A player of the second journey: every stone lit, the view sent up to the Pantheon.
    void GoUp(MainMenuFon& scene) {
        DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
                 "gameInfo:setActivePlayer('Bench') gameInfo:setStage(3)");
        gameInfo.ActivePlayer().cycle = 2;
        scene.AcceptMessage(Message("EndMult"));
        scene.AcceptMessage(Message("Init"));
        DoString("Transition('MenuPopSlider', { Layer1 = 'MyMainMenu', NeedPopLayer = 'true' })");
        _phase = kRising;
        _phaseFrames = 0;
    }

    int _frames;
    Phase _phase = kStart;
    int _phaseFrames = 0;
    int _rest = 0;
    bool _started = false;
    FrameTimes* _counted = nullptr;  // the scene this frame is timed for
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: menubench <game folder> [frames]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.calm.finished.empty() || hook.storm.finished.empty() || hook.rising.finished.empty() ||
        hook.pantheon.finished.empty()) {
        std::fprintf(stderr, "menubench: the menu's scene never reached %s\n",
                     hook.calm.finished.empty()    ? "the menu"
                     : hook.storm.finished.empty() ? "its storm"
                     : hook.rising.finished.empty() ? "its travel up"
                                                   : "the Pantheon");
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("main menu (LP_NUM_THREADS=%s)\n", threads ? threads : "unset");
    hook.calm.Print("  at sea, waiting");
    hook.storm.Print("  at sea in the storm");
    hook.rising.Print("  travelling up to the Pantheon");
    hook.pantheon.Print("  at the Pantheon, seven stones lit");
    return 0;
}
