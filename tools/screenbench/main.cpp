// Frame times of the screens over the main menu and of the cut-scene screen, headless with
// SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and changes by. Run it on the built game
// folder:
//
//   screenbench <game folder> [frames]
//
// It starts the game on its main menu with a player saved (so the first start's players window stays away)
// and times, each over the given number of frames (default 300) after a settling second: the menu alone, the
// players, options and screensaver windows over it, the hi-scores, the credits and the help, then the intro
// under the cut-scene's frame. It prints for each the medians and 95th percentiles of the whole frame and of the
// finished frame (the drawing done, before the swap), the CPU time a frame and what a frame sends to the
// graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a frame of each there ("screen-<name>.png").
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "core/MessageManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettle = 60;

struct Screen {
    const char* name;
    const char* open;   // the script that shows it over the menu
    const char* top;    // the layer on top while it is timed
    const char* close;  // the script that leads back to the menu
};

const Screen kScreens[] = {
    {"menu", "", "MyMainMenu", ""},
    {"players", "OpenPlayers()", "Players", "Screen:popLayer()"},
    {"options", "OpenOptions()", "Options", "Screen:popLayer()"},
    {"screensaver-options", "OpenScreensaverOptions()", "SSOptions", "Screen:popLayer()"},
    {"hi-scores",
     "Screen:pushLayer(GUI:getLayer('HiScores')) "
     "GUI:getLayer('HiScores'):getWidget('HiScores'):AcceptMessage(Message('Start'))",
     "HiScores", "Screen:popLayer()"},
    {"credits", "OpenCredits()", "Credits", "Screen:popLayer()"},
    {"help", "OpenHelp()", "Help", "Screen:popLayer()"},
    // A new player's first game: the intro flies over the menu's sea under the cut-scene's frame.
    {"intro", "PlayCutScene(nil)", "MultCountry", ""},
};
constexpr int kScreenCount = static_cast<int>(sizeof kScreens / sizeof kScreens[0]);

std::string TopLayer() {
    Layer* top = Core::mainScreen.GetTopLayer();
    return top ? top->GetName() : std::string();
}

class BenchHook : public FrameHook {
public:
    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        if (!_started) {
            DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
                     "gameInfo:setActivePlayer('Bench')");
            Core::messageManager.putMessage(Message("Start"));
            _started = true;
        }
        if (_screen < 0 && TopLayer() == "MyMainMenu" && ++_wait > kSettle) Next();
        bool counted = false;
        if (_screen >= 0 && _screen < kScreenCount) {
            const Screen& s = kScreens[_screen];
            if (TopLayer() == s.top) ++_onTop;
            counted = _onTop > kSettle && _counted < _frames;
            if (counted) ++_counted;
            if (_counted >= _frames) {
                if (*s.close) DoString(s.close);
                Next();
            }
        }
        _timer = _screen >= 0 && _screen < kScreenCount ? &timers[_screen] : nullptr;
        if (_timer) _timer->BeginFrame(counted);
        if (_screen >= kScreenCount) CloseGame();
    }
    void FrameDrawn(bool splash) override {
        if (splash || !_timer) return;
        if (_timer->EndFrame() && _timer->times.finished.size() == 30)
            WriteBenchPicture(std::string("screen-") + kScreens[_timer - timers.data()].name + ".png");
    }
    float FixedStep() override { return kStep; }

    std::vector<FrameTimer> timers = std::vector<FrameTimer>(kScreenCount);

private:
    void Next() {
        ++_screen;
        _onTop = 0;
        _counted = 0;
        if (_screen < kScreenCount && *kScreens[_screen].open) DoString(kScreens[_screen].open);
    }

    int _frames;
    int _screen = -1;
    int _wait = 0;
    int _onTop = 0;
    int _counted = 0;
    bool _started = false;
    FrameTimer* _timer = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::string gameFolder;
    int frames = 300;
    if (!ReadBenchArguments(argc, argv, "screenbench", gameFolder, frames)) return 2;
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("screens over the main menu (LP_NUM_THREADS=%s)\n", threads ? threads : "unset");
    int missing = 0;
    for (int i = 0; i < kScreenCount; ++i) {
        if (hook.timers[i].times.finished.empty()) {
            std::fprintf(stderr, "screenbench: %s (layer %s) was never timed\n", kScreens[i].name, kScreens[i].top);
            ++missing;
            continue;
        }
        hook.timers[i].times.Print((std::string("  ") + kScreens[i].name).c_str());
    }
    return missing ? 1 : 0;
}
