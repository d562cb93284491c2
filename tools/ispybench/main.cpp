// Hidden-object level timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare
// machines and changes by. Run it on the built game folder:
//
//   ispybench <game folder> [frames]
//
// It starts the game, picks the stage whose hidden-object scene holds the most pictures (the busiest
// scene), puts a trained player on that level and prints
//   - the level load: the median time the field takes to build the level ("InitLevel"), over 20 loads;
//   - a busy scene: a piece is found every few frames as a click would find it, so that several pieces
//     pulse and fly to the assembling row at once and the artefacts fly into the panel; when every piece is
//     found the level is loaded afresh (that frame is not counted). The median and 95th percentile of the
//     whole-frame time and of the finished frame (the drawing done, before the swap) over the given frames
//     (default 600), and what a frame sends to the graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a busy frame there ("ispy-busy.png").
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
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItems.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kOpenAt = 120;
constexpr int kLoads = 20;
// A piece found every this many frames keeps three or four in the air.
constexpr int kFindEvery = 12;
constexpr int kBusyFrom = kOpenAt + 30;


ISpyFieldControl* Field() {
    Layer* layer = Core::guiManager.getLayer("ISpyFieldControl");
    if (!layer || !layer->IsWidgetExists("GameField")) return nullptr;
    return dynamic_cast<ISpyFieldControl*>(layer->getWidget("GameField"));
}

// The stage (1..7) whose hidden-object level file names the most pictures, and that count.
int BusiestStage(const std::string& gameFolder, int& pictures) {
    int best = 1;
    pictures = -1;
    for (int stage = 1; stage <= 7; ++stage) {
        gameInfo.setStage(stage);
        gameInfo.setLevel(2);
        gameInfo.setNumber(1);
        std::string path = gameInfo.GetCurrentISpyLevelFile();
        std::replace(path.begin(), path.end(), '\\', '/');
        FILE* file = std::fopen((gameFolder + "/" + path).c_str(), "rb");
        if (!file) continue;
        std::string text;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
        int count = 0;
        for (size_t at = text.find("<picture"); at != std::string::npos; at = text.find("<picture", at + 1)) ++count;
        if (count > pictures) {
            pictures = count;
            best = stage;
        }
    }
    return best;
}

class BenchHook : public FrameHook {
public:
    BenchHook(const std::string& gameFolder, int frames) : _gameFolder(gameFolder), _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        _frameStart = now;
        _counted = _field && _frame > kBusyFrom && _frame <= kBusyFrom + _frames && !_reloaded;
        if (_counted) {
            frameTimes.handOver.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice())
                frameTimes.AddStats(device->LastFrameStats());
        }
        _last = now;
        _reloaded = false;
        if (_frame == kOpenAt) Open();
        if (_field && _frame > kBusyFrom && _frame % kFindEvery == 0) FindOne();
        if (_frame == kBusyFrom + _frames + 1) CloseGame();
        ++_frame;
    }
    void FrameDrawn(bool splash) override {
        if (splash || !_counted) return;
        platform::gpu::Device* device = TheRenderDevice().GetDevice();
        if (!device) return;
        device->Finish();
        frameTimes.finished.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _frameStart).count());
        if (_frame == kBusyFrom + 60) WriteBenchPicture("ispy-busy.png");
    }
    float FixedStep() override { return kStep; }

    std::vector<double> loadTimes;
    FrameTimes frameTimes;
    int stage = 0;
    int pictures = 0;
    int found = 0;
    int reloads = 0;

private:
    void Open() {
        DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
                 "gameInfo:setActivePlayer('Bench')");
        stage = BusiestStage(_gameFolder, pictures);
        gameInfo.setStage(stage);
        gameInfo.setLevel(2);
        gameInfo.setNumber(1);
        gameInfo.SetTrainedISpy();
        DoString("StartISpyLevel('MyMainMenu', 'StartCrossCycle')");
        // The won level stays on screen: the bench loads it afresh instead of leaving.
        DoString("function ISpyLevelHandler(message) end");
        _field = Field();
        if (!_field) return;
        for (int k = 1; k < kLoads; ++k) {
            _field->AcceptMessage(Message("ReleaseResources"));
            const Clock::time_point start = Clock::now();
            _field->AcceptMessage(Message("InitLevel"));
            loadTimes.push_back(MillisecondsSince(start));
        }
    }

    // The next piece found as a click finds it; a won level is loaded afresh.
    void FindOne() {
        if (_field->GetGameState() == ISpyFieldControl::STATE_PLAY && _field->Items() &&
            _field->Items()->FindNextItem()) {
            ++found;
            return;
        }
        if (_field->GetGameState() == ISpyFieldControl::STATE_PLAY) return;  // the last pieces still fly
        _field->AcceptMessage(Message("ReleaseResources"));
        gameInfo.ClearSavedData();
        gameInfo.SetTrainedISpy();
        gameInfo.setStage(stage);
        gameInfo.setLevel(2);
        gameInfo.setNumber(1);
        _field->AcceptMessage(Message("InitLevel"));
        ++reloads;
        _reloaded = true;
    }

    std::string _gameFolder;
    int _frames;
    int _frame = 0;
    bool _counted = false;
    bool _reloaded = false;
    ISpyFieldControl* _field = nullptr;
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ispybench <game folder> [frames]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    BenchHook hook(gameFolder, frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.loadTimes.empty() || hook.frameTimes.handOver.empty()) {
        std::fprintf(stderr, "ispybench: the hidden-object level did not run\n");
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("busiest scene: stage %d, %d pictures (LP_NUM_THREADS=%s)\n", hook.stage, hook.pictures,
                threads ? threads : "unset");
    std::printf("level load: median %.2f ms over %zu loads\n", Percentile(hook.loadTimes, 50), hook.loadTimes.size());
    std::printf("busy scene: %d pieces found, %d fresh loads\n", hook.found, hook.reloads);
    hook.frameTimes.Print("  busy scene frames");
    return 0;
}
