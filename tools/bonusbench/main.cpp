// Bonus level timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by. Run it on the built game folder:
//
//   bonusbench <game folder> [frames]
//
// It starts the game and puts a player of the first stage's first journey on the stage's bonus level with
// every artefact placed already: the level resumes in the crystal sequence, the darkened shrine with the
// crystal rising and breaking, the heaviest moment of the level. While the crystal breaks it times the
// whole frame and the finished frame (the drawing done, before the swap); when the sequence is over the level
// is loaded afresh. It prints the medians and 95th percentiles over the given number of breaking frames
// (default 300) and what a frame sends to the graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a breaking frame there ("bonus-breaking.png").
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFader.h"
#include "platform/gpu/Device.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kOpenAt = 120;

ISpyBonusField* Field() {
    Layer* layer = Core::guiManager.getLayer("ISpyBonusField");
    if (!layer || !layer->IsWidgetExists("GameField")) return nullptr;
    return dynamic_cast<ISpyBonusField*>(layer->getWidget("GameField"));
}

// The first stage's bonus level with every artefact of the stage placed before.
void PlaceEverything() {
    gameInfo.ClearSavedData();
    gameInfo.setStage(1);
    gameInfo.setLevel(4);
    gameInfo.setNumber(1);
    gameInfo.SetTrainedBonus();
    for (const std::string& id : gameInfo.GetStageArtefactIds()) gameInfo.AddUsedArtefact(id);
}

class BenchHook : public FrameHook {
public:
    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        _frameStart = now;
        _counted = _field && _field->Fader().GetState() == ISpyFader::STATE_BREAKING &&
                   static_cast<int>(frameTimes.finished.size()) < _frames;
        if (_counted) {
            frameTimes.handOver.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice())
                frameTimes.AddStats(device->LastFrameStats());
        }
        _last = now;
        if (_frame == kOpenAt) Open();
        if (_field && _field->GetGameState() != ISpyBonusField::STATE_SHOW_CRYSTAL) Again();
        if (_field && static_cast<int>(frameTimes.finished.size()) >= _frames) CloseGame();
        ++_frame;
    }
    void FrameDrawn(bool splash) override {
        if (splash || !_counted) return;
        platform::gpu::Device* device = TheRenderDevice().GetDevice();
        if (!device) return;
        device->Finish();
        frameTimes.finished.push_back(std::chrono::duration<double, std::milli>(Clock::now() - _frameStart).count());
        if (frameTimes.finished.size() == 30) WriteBenchPicture("bonus-breaking.png");
    }
    float FixedStep() override { return kStep; }

    FrameTimes frameTimes;
    int sequences = 0;

private:
    void Open() {
        DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
                 "gameInfo:setActivePlayer('Bench')");
        PlaceEverything();
        DoString("StartBonusLevel('MyMainMenu', 'StartCrossCycle')");
        _field = Field();
        if (_field) ++sequences;
    }

    // The crystal sequence is over (or its tip is open): the level is loaded afresh.
    void Again() {
        _field->AcceptMessage(Message("ReleaseResources"));
        PlaceEverything();
        _field->AcceptMessage(Message("InitLevel"));
        ++sequences;
    }

    int _frames;
    int _frame = 0;
    bool _counted = false;
    ISpyBonusField* _field = nullptr;
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bonusbench <game folder> [frames]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.frameTimes.finished.empty()) {
        std::fprintf(stderr, "bonusbench: the crystal never broke\n");
        return 1;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("first stage's crystal breaking, %d sequences (LP_NUM_THREADS=%s)\n", hook.sequences,
                threads ? threads : "unset");
    hook.frameTimes.Print("  breaking frames");
    return 0;
}
