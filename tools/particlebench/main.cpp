// Frame times of the particle effects, headless with SDL_VIDEODRIVER=offscreen. Not a test: a number to
// compare machines and changes by. Run it from the built game folder (it reads the particle pictures there).
//
//   particlebench systems [frames]             10 systems of 300 live particles each, 32 x 32 soft round
//                                              sprites shrinking from 1 to 0.5 over a 1-2 s life, alpha-blended,
//                                              800 x 600: the effects' update, drawing and present
//   particlebench screen <game folder> [frames]  the whole game showing the gallery's effects screen
//   particlebench field <game folder> [frames]   the whole game showing the gallery's match-3 field with
//                                                every game effect and panel of the field in turn
//   particlebench country <game folder> [frames] [country]
//                                                the whole game showing a country of the gallery (Troy unless
//                                                named: Babylon, Rome, Greece, Phoenicia, EgyptNew, Karfagen) at
//                                                night in a shower held at its height
//   particlebench countrydry <game folder> [frames] [country] [hour]
//                                                the same country in dry weather (at night unless an hour
//                                                0..24 is given): what its own animation redraws each frame
//
// All print the median and the mean frame time: the time from the start of one frame to the start of the
// next in a steady loop, so that a frame the software rasterizer is still drawing after the present holds
// up the frames behind it. LP_NUM_THREADS sets llvmpipe's rasterizer threads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "benchsupport/FrameTimes.h"
#include "benchsupport/HeadlessGame.h"
#include "core/LuaState.h"
#include "core/Random.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "fx/ParticleSystem.h"
#include "fx/PlaneRain.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"

namespace gpu = platform::gpu;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A soft dot of 32 x 32 drawn at full size (size 16: half the quad) shrinking to half over its life.
const char* const kBenchEffects = R"(<Bench>
  <ParticleSystem name="BenchDots" texture="dot.png" numOfParticles="300" lifeInitial="1.5" lifeVariation="0.5"
                  emitterType="rect" rectWidth="140" rectHeight="140" additive="false">
    <Param name="x" initial="0" d="0" dVariation="60"/>
    <Param name="y" initial="0" d="0" dVariation="60"/>
    <Param name="size"><spline><key initial="16"/><key initial="8"/></spline></Param>
    <Param name="red" initial="255"/><Param name="green" initial="180" variation="60"/>
    <Param name="blue" initial="120" variation="100"/><Param name="alpha" initial="255"/>
  </ParticleSystem>
  <Effect name="Bench"><ParticleSystem name="BenchDots"/></Effect>
</Bench>)";

void Report(const char* what, std::vector<double> ms) {
    FrameTimes times;
    times.handOver = std::move(ms);
    times.Print(what);
}

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

int Systems(int frames) {
    platform::Window window;
    if (!window.Create("particlebench", 800, 600, false, false)) return 1;
    RenderDevice render;
    SetTheRenderDevice(&render);
    if (!render.Init(&window, 800, 600)) return 1;
    // As fast as it can draw: the game itself would wait for the display's next frame.
    render.GetDevice()->SetFramePacing(false);
    RandomSeed(1);
    if (!LoadParticlesFromText(kBenchEffects) || !LoadEffectsFromText(kBenchEffects)) return 1;
    if (!GetParticleSystemDefinition("BenchDots").GetTexture()._texture) {
        std::fprintf(stderr, "particlebench: textures/Particles/dot.png not found: run it from the game folder\n");
        return 1;
    }

    EffectsContainer effects;
    for (int i = 0; i < 10; ++i) {
        ParticleEffect* e = effects.AddEffect("Bench");
        e->posX = 100.0f + 150.0f * (i % 5);
        e->posY = 180.0f + 240.0f * (i / 5);
        e->Reset();
    }
    FrameTimes times;
    std::vector<double> ours, steps;
    const int warmUp = 120;  // two seconds: every particle has been born and the lives are mixed
    Clock::time_point last = Clock::now();
    for (int f = 0; f <= warmUp + frames; ++f) {
        const Clock::time_point start = Clock::now();
        if (f > warmUp) times.handOver.push_back(std::chrono::duration<double, std::milli>(start - last).count());
        last = start;
        Core::TheEffectObserver().Update(kStep);
        if (f > warmUp) steps.push_back(Since(start));
        render.GetDevice()->SetRenderState(gpu::RenderState::AlphaBlendEnable, 1);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.BeginFrame();
        render.ResetViewport();
        render.Begin2D();
        effects.Draw();
        render.End2D();
        if (f > warmUp) ours.push_back(Since(start));
        if (f > warmUp) {
            render.GetDevice()->Finish();
            times.finished.push_back(Since(start));
        }
        render.EndFrame();
        if (f > warmUp) times.AddStats(render.GetDevice()->LastFrameStats());
    }
    int live = 0;
    for (size_t i = 0; i < effects.Count(); ++i)
        for (const Particle& p : effects.At(i)->_emitters[0].Particles()) live += p.alive && p.age >= 0 ? 1 : 0;
    gpu::FrameImage image;
    render.GetDevice()->ReadBackBuffer(image);
    char what[96];
    std::snprintf(what, sizeof what, "10 systems, %d live particles", live);
    times.Print(what);
    Report("  of which the effects' step and the draw calls, up to the present", ours);
    Report("  of which the effects' step", steps);
    effects.Clear();
    Fx::Shutdown();
    SetTheRenderDevice(nullptr);
    return 0;
}

// Opens a gallery screen (the Lua that opens it) a few frames into the main loop and times the frames that
// follow.
class ScreenHook : public FrameHook {
public:
    enum class Weather { AsItComes, Shower, Dry };
    ScreenHook(int frames, std::string open, Weather weather)
        : _frames(frames), _open(std::move(open)), _weather(weather) {}

    void BeforeFrame(bool splash) override {
        if (splash) return;
        const Clock::time_point now = Clock::now();
        _frameStart = now;
        if (Timed(_frame)) {
            times.handOver.push_back(Since(_last));
            if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) times.AddStats(device->LastFrameStats());
        }
        _last = now;
        if (_frame == kOpenAt) DoString(_open);
        if (_frame == kOpenAt && _weather != Weather::AsItComes) {
            PlaneRain& rain = ThePlaneRain();
            const bool shower = _weather == Weather::Shower;
            rain._raining = shower;
            rain._paused = true;
            rain._phase = shower ? 0.5f : 0.0f;
            rain._intensity = shower ? rain._intensity : 0.0f;
            rain._maxIntensity = 2.5f;
        }
        if (_frame == kOpenAt + kWarmUp + _frames + 1 && application && application->GetMainWindow())
            application->GetMainWindow()->Window().InjectEvent(
                platform::WindowEvent::Make(platform::WindowEvent::Close));
        ++_frame;
    }
    void FrameDrawn(bool splash) override {
        platform::gpu::Device* device = TheRenderDevice().GetDevice();
        // BeforeFrame has counted this frame already.
        if (splash || !device || !Timed(_frame - 1)) return;
        device->Finish();
        times.finished.push_back(Since(_frameStart));
    }
    float FixedStep() override { return kStep; }

    FrameTimes times;

private:
    bool Timed(int frame) const { return frame > kOpenAt + kWarmUp && frame <= kOpenAt + kWarmUp + _frames; }

    static constexpr int kOpenAt = 5;
    static constexpr int kWarmUp = 120;
    int _frames;
    std::string _open;
    Weather _weather;
    int _frame = 0;
    Clock::time_point _last = Clock::now();
    Clock::time_point _frameStart = Clock::now();
};

// The screens the benchmark opens, by the name on its command line.
struct BenchScreen {
    const char* mode;
    const char* open;
    const char* what;
    ScreenHook::Weather weather = ScreenHook::Weather::AsItComes;
};
const BenchScreen kScreens[] = {
    {"screen",
     "GUI:getLayer('Effects'):getWidget('Stage'):AcceptMessage(Message('Init')) "
     "Screen:pushLayer(GUI:getLayer('Effects')) StartDemoEffects()",
     "the effects screen, whole frames"},
    // A match-3 level with every game effect of the field and its panels running in turn.
    {"field",
     "GUI:getLayer('FieldShow'):getWidget('Field'):AcceptMessage(Message('Init')) "
     "Screen:pushLayer(GUI:getLayer('FieldShow'))",
     "the field screen, whole frames"},
    // The busiest country screen: Troy by night (its fires, lights and worms) under the heaviest rain.
    {"country",
     "GUI:getLayer('Countries'):getWidget('Troy'):AcceptMessage(Message('SetTime', '0.0')) "
     "Screen:pushLayer(GUI:getLayer('Countries')) ShowCountry(1)",
     "Troy by night in the rain, whole frames", ScreenHook::Weather::Shower},
    {"countrydry",
     "GUI:getLayer('Countries'):getWidget('Troy'):AcceptMessage(Message('SetTime', '0.0')) "
     "Screen:pushLayer(GUI:getLayer('Countries')) ShowCountry(1)",
     "Troy by night, dry, whole frames", ScreenHook::Weather::Dry},
};

// The country screens the "country" mode can show, as the gallery names them.
const char* const kCountries[] = {"Troy", "Babylon", "Rome", "Greece", "Phoenicia", "EgyptNew", "Karfagen"};

int Screen(const BenchScreen& screen, const std::string& gameFolder, int frames, const std::string& open,
           const std::string& what) {
    ScreenHook hook(frames, open, screen.weather);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    hook.times.Print(what.c_str());
    return hook.times.handOver.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "systems";
    if (mode == "systems") return Systems(argc > 2 ? std::max(1, std::atoi(argv[2])) : 600);
    for (const BenchScreen& screen : kScreens) {
        if (mode == screen.mode && argc > 2) {
            const std::string folder = std::filesystem::absolute(argv[2]).string();
            const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 600;
            const bool country = mode == "country" || mode == "countrydry";
            if (!country || argc <= 4) return Screen(screen, folder, frames, screen.open, screen.what);
            // Only a name of the list and a number reach the script.
            const std::string name = argv[4];
            if (std::find(std::begin(kCountries), std::end(kCountries), name) == std::end(kCountries)) break;
            std::string open = "Screen:pushLayer(GUI:getLayer('Countries')) ShowCountryNamed('" + name + "')";
            std::string when = "by night";
            if (argc > 5) {
                const double hour = std::clamp(std::atof(argv[5]), 0.0, 24.0);
                char set[160];
                std::snprintf(set, sizeof set, " GUI:getLayer('Countries'):getWidget('%s'):AcceptMessage(Message('SetTime', '%.6f'))",
                              name.c_str(), hour / 24.0);
                open += set;
                when = "at " + std::to_string(hour).substr(0, 5) + " h";
            }
            const std::string weather = mode == "country" ? " in the rain" : ", dry";
            return Screen(screen, folder, frames, open, name + " " + when + weather + ", whole frames");
        }
    }
    std::fprintf(stderr, "usage: particlebench systems [frames] | particlebench screen|field <game folder> [frames] | particlebench country|countrydry <game folder> [frames] [Troy|Babylon|Rome|Greece|Phoenicia|EgyptNew|Karfagen] [hour]\n");
    return 2;
}
