// Decoding benchmark (not a test): pictures per second that the video layer decodes from an 800 x 600 clip,
// with the whole process held on one processor core. videobench [pictures, 150 when not given]
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoManager.h"
#include "videomaker/ClipEncoder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Processor time, which other programs on a busy machine do not inflate as they do the wall clock.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The decoding thread inherits the mask, so main thread and decoder share the one core.
int HoldOnOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int pictures = argc > 1 ? std::max(10, std::atoi(argv[1])) : 150;
    ClipSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.frames = pictures;
    spec.quality = 48;
    std::vector<std::uint8_t> bytes;
    std::string error;
    std::printf("Encoding an %d x %d clip of %d pictures...\n", spec.width, spec.height, pictures);
    if (!EncodeClip(spec, [&](int n, std::vector<std::uint8_t>& rgb) { PaintGameClip(n, pictures, 800, 600, rgb); },
                    nullptr, bytes, error)) {
        std::fprintf(stderr, "videobench: %s\n", error.c_str());
        return 1;
    }
    const std::string path = "/tmp/videobench-" + std::to_string(::getpid()) + ".ogv";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "videobench: can't write %s\n", path.c_str());
        return 1;
    }
    const int core = HoldOnOneCore();
    std::printf("Clip: %zu bytes; held on core %d\n", bytes.size(), core);

    // Through the layer: the manager's thread decodes ahead, the main thread takes each picture as soon as it
    // is queued and moves the clock on by one picture, so that none is ever late.
    int taken = 0;
    double layerSeconds = 0.0, layerCpu = 0.0;
    {
        platform::video::VideoManager manager;
        platform::video::VideoClip* clip = manager.CreateClip(path, &error);
        if (!clip) {
            std::fprintf(stderr, "videobench: %s\n", error.c_str());
            return 1;
        }
        const float step = 1.0f / clip->GetFps();
        const Clock::time_point start = Clock::now();
        const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        clip->GetTimer().Play();
        while (!clip->IsDone()) {
            if (clip->GetNextFrame()) {
                clip->PopFrame();
                ++taken;
                clip->Update(step);
            } else if (clip->QueuedFrames() > 0) {
                // Steps added up in float can fall a hair short of the next picture's time.
                clip->Update(step / 1000.0f);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        layerSeconds = Seconds(start);
        layerCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        if (clip->DroppedFrames() != 0) std::printf("(%d pictures dropped)\n", clip->DroppedFrames());
    }
    std::remove(path.c_str());

    // The decoder alone, on this thread.
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    int decoded = 0;
    platform::video::DecodeClipFromBytes(bytes.data(), bytes.size(), &decoded);
    const double directSeconds = Seconds(start), directCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;

    std::printf("Video layer: %d pictures in %.3f s = %.1f pictures/s wall clock, %.1f per second of processor time\n"
                "  (decoding thread and main thread held on one core)\n",
                taken, layerSeconds, taken / layerSeconds, taken / layerCpu);
    std::printf("Decoder alone: %d pictures in %.3f s = %.1f pictures/s wall clock, %.1f per second of processor time\n"
                "  (decoding and conversion to BGRA on the calling thread)\n",
                decoded, directSeconds, decoded / directSeconds, decoded / directCpu);
    return taken == pictures && decoded == pictures ? 0 : 1;
}
