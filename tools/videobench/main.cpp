// Decoding benchmark (not a test): pictures per second that the video layer decodes from an 800 x 600 clip,
// with the whole process held on one processor core. videobench [pictures]
#include <sched.h>
#include <unistd.h>

#include <chrono>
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
    const int pictures = argc > 1 ? std::max(10, std::atoi(argv[1])) : 250;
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
    double layerSeconds = 0.0;
    {
        platform::video::VideoManager manager;
        platform::video::VideoClip* clip = manager.CreateClip(path, &error);
        if (!clip) {
            std::fprintf(stderr, "videobench: %s\n", error.c_str());
            return 1;
        }
        const float step = 1.0f / clip->GetFps();
        const Clock::time_point start = Clock::now();
        clip->GetTimer().Play();
        while (!clip->IsDone()) {
            if (clip->GetNextFrame()) {
                clip->PopFrame();
                ++taken;
                clip->Update(step);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        layerSeconds = Seconds(start);
        if (clip->DroppedFrames() != 0) std::printf("(%d pictures dropped)\n", clip->DroppedFrames());
    }
    std::remove(path.c_str());

    // The decoder alone, on this thread.
    const Clock::time_point start = Clock::now();
    int decoded = 0;
    platform::video::DecodeClipFromBytes(bytes.data(), bytes.size(), &decoded);
    const double directSeconds = Seconds(start);

    std::printf("Video layer: %d pictures in %.3f s = %.1f pictures/s (decoding thread and main thread on one core)\n",
                taken, layerSeconds, taken / layerSeconds);
    std::printf("Decoder alone: %d pictures in %.3f s = %.1f pictures/s (decoding and conversion to BGRA)\n", decoded,
                directSeconds, decoded / directSeconds);
    return taken == pictures && decoded == pictures ? 0 : 1;
}
