// World map timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by. Run it on the built game folder:
//
//   mapbench <game folder> [frames]
//
// It starts the game, opens the map for a player of the first journey and sends the flag on its journey from
// one round to the next again and again (the wait, the flight with the scroll following, the splash), timing
// every frame while the flag travels: the whole frame and the finished frame (the drawing done, before the
// swap). It prints the medians and 95th percentiles over the given number of travelling frames (default 300)
// and what a frame sends to the graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a travelling frame there ("map-journey.png").
// LP_NUM_THREADS sets llvmpipe's rasterizer threads; pin the run with taskset to compare like with like.
#include <cstdio>
#include <string>

#include "app/Application.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "map/Map.h"
#include "platform/gpu/Device.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kOpenAt = 120;

Map::Map* TheMap() {
    Layer* layer = Core::guiManager.getLayer("Map");
    if (!layer || !layer->IsWidgetExists("Map")) return nullptr;
    return dynamic_cast<Map::Map*>(layer->getWidget("Map"));
}

// The rounds the flag travels between, in turn: stage, level, number (the first country's rounds).
const int kRounds[][3] = {{1, 1, 2}, {1, 2, 1}, {1, 3, 1}, {1, 3, 2}, {1, 4, 1}};

class BenchHook : public FrameHook {
public:
    explicit BenchHook(int frames) : _frames(frames) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const int done = static_cast<int>(timer.times.finished.size());
        timer.BeginFrame(_map && _map->FlagMoving() && _map->FlagDelay() <= 0.0f && done < _frames);
        if (_frame == kOpenAt) Open();
        if (_map && !_map->FlagMoving()) NextJourney();
        if (_map && done >= _frames) CloseGame();
        ++_frame;
    }
    void FrameDrawn(bool splash) override {
        if (!splash && timer.EndFrame() && timer.times.finished.size() == 30) WriteBenchPicture("map-journey.png");
    }
    float FixedStep() override { return kStep; }

    FrameTimer timer;
    int journeys = 0;

private:
    void Place(int index) {
        const int* round = kRounds[index];
        gameInfo.setStage(round[0]);
        gameInfo.setLevel(round[1]);
        gameInfo.setNumber(round[2]);
    }

    void Open() {
        DoString("if not gameInfo:isPlayerExist('Bench') then gameInfo:AddNewPlayer('Bench') end "
                 "gameInfo:setActivePlayer('Bench')");
        Place(0);
        DoString("UploadResourceGroup('Map') UploadResourceGroup('Artefacts') Screen:pushLayer(GUI:getLayer('Map'))");
        _map = TheMap();
        if (!_map) return;
        _map->AcceptMessage(Message("SetFlag"));
        _map->AcceptMessage(Message("InitLevel"));
    }

    // The flag has arrived: it goes on to the next round, and from the last one back to the first.
    void NextJourney() {
        _next = (_next + 1) % 5;
        Place(_next);
        if (_next == 0) {
            _map->AcceptMessage(Message("SetFlag"));
            _map->AcceptMessage(Message("InitLevel"));
            return;
        }
        for (const char* word : {"SetMoveFlag", "SetFlag", "InitLevel", "MoveFlag"}) _map->AcceptMessage(Message(word));
        ++journeys;
    }

    int _frames;
    int _frame = 0;
    int _next = 0;
    Map::Map* _map = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::string gameFolder;
    int frames = 300;
    if (!ReadBenchArguments(argc, argv, "mapbench", gameFolder, frames)) return 2;
    BenchHook hook(frames);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.timer.times.finished.empty()) {
        std::fprintf(stderr, "mapbench: the flag never travelled\n");
        return 1;
    }
    std::printf("world map, the flag's journey: %d journeys\n", hook.journeys);
    hook.timer.times.Print("  travelling frames");
    return 0;
}
