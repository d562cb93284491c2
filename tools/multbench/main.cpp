// Cut-scene timings, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and changes
// by. Run it on the built game folder:
//
//   multbench <game folder> [frames]
//
// It starts the game, makes a player of the first journey standing in the country whose story plays a video
// (the first laying naming a registered video player; the first country when none does) and plays that story
// as a stage's first visit plays it, timing every frame while the video (or the scene's movie) plays in the
// frame: the whole frame and the finished frame (the drawing done, before the swap). It prints the medians and
// 95th percentiles over the given number of frames (default 300; a story shorter than that is played again) and
// what a frame sends to the graphics library.
// With ORVANDEL_BENCH_PICTURES set to a folder it also writes a frame there ("mult-video.png").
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
