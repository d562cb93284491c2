// Match-3 timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by. Run it on the built game folder:
//
//   match3bench <game folder> [frames]
//   match3bench <game folder> idle [seconds]
//
// It starts the game, times the first screen's frames for comparison, opens the first stage's largest level
// as the first screen's "Play" would, and prints
//   - the level load: the median time the field takes to build a level ("LoadLevel"), over 20 loads;
//   - a busy field: once the level's intro is over the bench swaps by the game's own hint whenever the
//     field rests, so matches, falls and refills run all the time; the median and 95th percentile of the
//     whole-frame time (start of one frame to the start of the next) and of the finished frame (start of
//     the frame until the drawing is done, before the swap), over the given frames (default 600), and what
//     a frame sends to the graphics library.
// With "idle" the game runs at its own pace (as a player sees it) and nothing is swapped: once the intro is
// over it prints the share of one core the whole process takes while the level stands still, over the given
// seconds (default 10). With ORVANDEL_BENCH_PICTURES set to a folder it also writes the first screen and the
// standing level there ("first-screen.png", "level.png"), to compare the pictures of two builds.
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "match3/Match3.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"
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


double Median(std::vector<double> ms) { return Percentile(std::move(ms), 50); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

Match3* StageField() {
    Layer* layer = Core::guiManager.getLayer("StageLayer_1");
    if (!layer || !layer->IsWidgetExists("GameField")) return nullptr;
    return dynamic_cast<Match3*>(layer->getWidget("GameField"));
}

class BenchHook : public FrameHook {
public:
    BenchHook(int frames, bool idle, double seconds) : _frames(frames), _idle(idle), _seconds(seconds) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        _frameStart = now;
        if (_idle) {
            Idle(now);
            return;
        }
        const int busyFrom = kOpenAt + kIntroFrames;
        if (_frame > busyFrom && _frame <= busyFrom + _frames) {
            frameTimes.handOver.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice())
                frameTimes.AddStats(device->LastFrameStats());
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
        if (_frame == busyFrom + _frames + 1) CloseGame();
        ++_frame;
    }
    void FrameDrawn(bool splash) override {
        const int busyFrom = kOpenAt + kIntroFrames;
        if (!splash && _idle) {
            // BeforeFrame has counted this frame already.
            if (_frame - 1 == kOpenAt - 1) WriteBenchPicture("first-screen.png");
            if (_frame - 1 == kOpenAt + kIntroFrames + 60) WriteBenchPicture("level.png");
        }
        if (splash || _idle || _frame <= busyFrom + 1 || _frame > busyFrom + _frames + 1) return;
        platform::gpu::Device* device = TheRenderDevice().GetDevice();
        if (!device) return;
        device->Finish();
        frameTimes.finished.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _frameStart).count());
    }
    // At the game's own pace when idling.
    float FixedStep() override { return _idle ? 0.0f : kStep; }

    std::vector<double> loadTimes, firstScreenTimes;
    FrameTimes frameTimes;
    FrameTimes idleStats;
    int movingFrames = 0;
    int swaps = 0;
    double idleCpuShare = -1.0;

private:
    // The level opens once the first screen has stood for a while, and is timed once its intro is over.
    void Idle(Clock::time_point now) {
        if (_frame == kOpenAt) Open();
        if (_field && _frame == kOpenAt + kIntroFrames) {
            _idleStart = now;
            _idleCpu = ProcessCpuSeconds();
        }
        if (_field && _frame > kOpenAt + kIntroFrames && idleCpuShare < 0) {
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice())
                idleStats.AddStats(device->LastFrameStats());
            const double wall = std::chrono::duration<double>(now - _idleStart).count();
            if (wall >= _seconds) {
                idleCpuShare = (ProcessCpuSeconds() - _idleCpu) / wall * 100.0;
                CloseGame();
            }
        }
        if (_frame == kOpenAt && !_field) CloseGame();
        ++_frame;
    }

    void Open() {
        // The field's pictures and the stage's scenery are in memory only while a level is played.
        DoString("gameInfo:setStage(1) gameInfo:setLevel(3) gameInfo:setNumber(1) "
                 "UploadResourceGroup('Match3') UploadResourceGroup('StageLayer_1') "
                 "Screen:pushLayer(GUI:getLayer('StageLayer_1'))");
        _field = StageField();
        if (!_field) return;
        for (int k = 0; k < kLoads; ++k) {
            const Clock::time_point start = Clock::now();
            _field->AcceptMessage(Message("LoadLevel"));
            loadTimes.push_back(MillisecondsSince(start));
            if (k + 1 < kLoads) _field->AcceptMessage(Message("ReleaseResources"));
        }
    }

    int _frames;
    bool _idle;
    double _seconds;
    int _frame = 0;
    Match3* _field = nullptr;
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = Clock::now();
    Clock::time_point _idleStart = Clock::now();
    double _idleCpu = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: match3bench <game folder> [frames] | match3bench <game folder> idle [seconds]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    const bool idle = argc > 2 && std::string(argv[2]) == "idle";
    const int frames = !idle && argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    const double seconds = idle && argc > 3 ? std::max(1.0, std::atof(argv[3])) : 10.0;
    BenchHook hook(frames, idle, seconds);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;

    const char* threads = std::getenv("LP_NUM_THREADS");
    if (idle) {
        if (hook.idleCpuShare < 0) {
            std::fprintf(stderr, "match3bench: the first stage's field did not run\n");
            return 1;
        }
        std::printf("idle in a match-3 level for %.0f s: CPU %.0f %% of one core (LP_NUM_THREADS=%s)\n", seconds,
                    hook.idleCpuShare, threads ? threads : "unset");
        hook.idleStats.Print("  frames of the standing level");
        return 0;
    }
    if (hook.loadTimes.empty() || hook.frameTimes.handOver.empty()) {
        std::fprintf(stderr, "match3bench: the first stage's field did not run\n");
        return 1;
    }
    std::printf("first screen: median frame %.2f ms over %zu frames\n", Median(hook.firstScreenTimes),
                hook.firstScreenTimes.size());
    std::printf("level load: median %.2f ms over %zu loads\n", Median(hook.loadTimes), hook.loadTimes.size());
    std::printf("busy field: chips moving in %d of %zu frames, %d swaps\n", hook.movingFrames,
                hook.frameTimes.handOver.size(), hook.swaps);
    hook.frameTimes.Print("  busy field frames");
    return 0;
}
