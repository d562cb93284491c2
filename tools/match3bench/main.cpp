// Match-3 timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by. Run it on the built game folder:
//
//   match3bench <game folder> [frames]
//
// It starts the game, times the first screen's frames for comparison, opens the first stage's largest level
// as the first screen's "Play" would, and prints
//   - the level load: the median time the field takes to build a level ("LoadLevel"), over 20 loads;
//   - a busy field: once the level's intro is over the bench swaps by the game's own hint whenever the
//     field rests, so matches, falls and refills run all the time; the median whole-frame time (start of
//     one frame to the start of the next) over the given frames (default 600).
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "match3/Match3.h"
#include "platform/window/Window.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 1.0f / 60.0f;
// The first screen alone is timed before the level opens, as the floor under the field's own cost.
constexpr int kBaselineFrom = 5;
constexpr int kOpenAt = 245;
constexpr int kLoads = 20;
// The intro's titles hold the field for 4.5 seconds.
constexpr int kIntroFrames = 300;

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double Median(std::vector<double> ms) {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

Match3* StageField() {
    Layer* layer = Core::guiManager.getLayer("StageLayer_1");
    if (!layer || !layer->IsWidgetExists("GameField")) return nullptr;
    return dynamic_cast<Match3*>(layer->getWidget("GameField"));
}

class BenchHook : public FrameHook {
public:
    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        const int busyFrom = kOpenAt + kIntroFrames;
        if (_frame > busyFrom && _frame <= busyFrom + _frames) {
            frameTimes.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
        }
        if (_frame > kBaselineFrom && _frame < kOpenAt) {
            firstScreenTimes.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
        }
        _last = now;
        if (_frame == kOpenAt) Open();
        if (_field && _frame > busyFrom) {
            if (!_field->Grid().AtRest()) {
                ++movingFrames;
            } else if (!_field->IsBusy()) {
                _field->FindHint();
                const Point a = _field->HintFirst(), b = _field->HintSecond();
                if (a.x >= 0 && _field->TrySwap(a.x, a.y, b.x, b.y)) ++swaps;
            }
        }
        if (_frame == busyFrom + _frames + 1 && application && application->GetMainWindow()) {
            application->GetMainWindow()->Window().InjectEvent(platform::WindowEvent::Make(platform::WindowEvent::Close));
        }
        ++_frame;
    }
    float FixedStep() override { return kStep; }

    std::vector<double> loadTimes, frameTimes, firstScreenTimes;
    int movingFrames = 0;
    int swaps = 0;

private:
    void Open() {
        DoString("gameInfo:setStage(1) gameInfo:setLevel(3) gameInfo:setNumber(1) "
                 "Screen:pushLayer(GUI:getLayer('StageLayer_1'))");
        _field = StageField();
        if (!_field) return;
        for (int k = 0; k < kLoads; ++k) {
            const Clock::time_point start = Clock::now();
            _field->AcceptMessage(Message("LoadLevel"));
            loadTimes.push_back(Since(start));
            if (k + 1 < kLoads) _field->AcceptMessage(Message("ReleaseResources"));
        }
    }

    int _frames;
    int _frame = 0;
    Match3* _field = nullptr;
    Clock::time_point _last = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: match3bench <game folder> [frames]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;

    const char* threads = std::getenv("LP_NUM_THREADS");
    if (hook.loadTimes.empty() || hook.frameTimes.empty()) {
        std::fprintf(stderr, "match3bench: the first stage's field did not run\n");
        return 1;
    }
    std::printf("first screen: median frame %.2f ms over %zu frames\n", Median(hook.firstScreenTimes),
                hook.firstScreenTimes.size());
    std::printf("level load: median %.2f ms over %zu loads\n", Median(hook.loadTimes), hook.loadTimes.size());
    std::printf("busy field: median frame %.2f ms over %zu frames, chips moving in %d of them, %d swaps "
                "(LP_NUM_THREADS=%s)\n",
                Median(hook.frameTimes), hook.frameTimes.size(), hook.movingFrames, hook.swaps,
                threads ? threads : "unset");
    return 0;
}
