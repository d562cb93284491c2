// Start-up of the game, headless with SDL_VIDEODRIVER=offscreen. Not a test: numbers to compare machines and
// changes by (scripts/startup-time runs it several times and takes the median).
//
//   startupbench <game folder> [launch time]
//
// The launch time is the caller's wall clock (seconds since the epoch, as `date +%s.%N` prints it) taken just
// before the program was started; without it the time counts from main(). The bench runs the game for
// kFrames frames, reads every frame back and prints
//   - "first screen: <s> s": launch to the end of drawing the first frame that shows the screen, that is
//     whose mean brightness reaches half of the settled screen's (the last frame's); a black frame, or one
//     still fading in from black, does not count. The time spent reading frames back is left out.
//   - "CPU: <s> s": the processor time of all the process's threads until then (steadier than the
//     wall clock on a busy machine);
//   - "peak RSS: <MB> MB": the process's peak resident memory when that frame was drawn;
//   - "frames:": the time and mean brightness of the first frames, to see what came before;
//   - "first splash frame: <s> s": launch to the end of drawing the splash loop's first frame (the splash
//     pictures, or with none the loading background fading in);
//   - "click to start: <s> s": launch to the main loop's first frame: the game has loaded and its loading
//     screen takes the click that starts it (the words "Click to start" fade in over the next two seconds).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "benchsupport/HeadlessGame.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"

namespace {

using Wall = std::chrono::system_clock;

// Two seconds at the display's pace: the first screen has settled by then.
constexpr int kFrames = 120;

double SecondsSinceEpoch() { return std::chrono::duration<double>(Wall::now().time_since_epoch()).count(); }

// The peak resident memory so far ("VmHWM"), in kB; 0 when it cannot be read.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

double CpuSeconds() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Mean of R, G and B over every pixel, 0..255.
double MeanBrightness(const platform::gpu::FrameImage& image) {
    if (image.rgba.empty()) return 0.0;
    unsigned long long sum = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
    return static_cast<double>(sum) / (3.0 * (image.rgba.size() / 4));
}

struct FrameRecord {
    double seconds = 0.0;  // since launch, reading back left out
    double brightness = 0.0;
    double cpu = 0.0;
    long peakKb = 0;
    bool splash = false;
};

class StartupHook : public FrameHook {
public:
    explicit StartupHook(double launch) : _launch(launch) {}

    void FrameDrawn(bool splash) override {
        FrameRecord record;
        record.splash = splash;
        record.seconds = SecondsSinceEpoch() - _launch - _readingBack;
        record.peakKb = PeakResidentKb();
        record.cpu = CpuSeconds() - _readingBackCpu;
        const double readFrom = SecondsSinceEpoch();
        const double readFromCpu = CpuSeconds();
        platform::gpu::FrameImage image;
        if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) device->ReadBackBuffer(image);
        record.brightness = MeanBrightness(image);
        _readingBack += SecondsSinceEpoch() - readFrom;
        _readingBackCpu += CpuSeconds() - readFromCpu;
        frames.push_back(record);
        if (frames.size() == kFrames && application && application->GetMainWindow()) {
            application->GetMainWindow()->Window().InjectEvent(platform::WindowEvent::Make(platform::WindowEvent::Close));
        }
    }

    std::vector<FrameRecord> frames;

private:
    double _launch;
    double _readingBack = 0.0;
    double _readingBackCpu = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    const double entered = SecondsSinceEpoch();
    if (argc < 2) {
        std::fprintf(stderr, "usage: startupbench <game folder> [launch time, seconds since the epoch]\n");
        return 2;
    }
    const std::string gameFolder = std::filesystem::absolute(argv[1]).string();
    double launch = argc > 2 ? std::atof(argv[2]) : 0.0;
    if (launch <= 0.0 || launch > entered) launch = entered;
    StartupHook hook(launch);
    if (!RunGameInOwnHome(gameFolder, hook)) return 1;
    if (hook.frames.empty()) {
        std::fprintf(stderr, "startupbench: the game drew no frame\n");
        return 1;
    }
    const double settled = hook.frames.back().brightness;
    if (settled <= 0.0) {
        std::fprintf(stderr, "startupbench: the screen stayed black for %zu frames\n", hook.frames.size());
        return 1;
    }
    const auto shown = std::find_if(hook.frames.begin(), hook.frames.end(),
                                    [settled](const FrameRecord& f) { return f.brightness >= settled / 2; });
    std::printf("first screen: %.3f s (frame %d of the run; first frame drawn at %.3f s)\n", shown->seconds,
                static_cast<int>(shown - hook.frames.begin()), hook.frames.front().seconds);
    std::printf("CPU: %.3f s\n", shown->cpu);
    std::printf("peak RSS: %.1f MB\n", shown->peakKb / 1024.0);
    const auto splash = std::find_if(hook.frames.begin(), hook.frames.end(), [](const FrameRecord& f) { return f.splash; });
    if (splash != hook.frames.end()) std::printf("first splash frame: %.3f s\n", splash->seconds);
    const auto main = std::find_if(hook.frames.begin(), hook.frames.end(), [](const FrameRecord& f) { return !f.splash; });
    if (main != hook.frames.end()) std::printf("click to start: %.3f s\n", main->seconds);
    std::printf("frames:");
    for (size_t i = 0; i < hook.frames.size() && i < 6; ++i)
        std::printf(" %.3f s %.1f;", hook.frames[i].seconds, hook.frames[i].brightness);
    std::printf("\n");
    return 0;
}
