/*
 * Gathers a benchmark's frame times and drawing counts and prints them as medians, 95th
 * percentiles and averages per frame. A frame hook calls BeginFrame when a frame starts and
 * EndFrame once it is drawn, and both add to the same FrameTimes. Nothing is averaged while frames
 * run: AddStats keeps plain sums, and Print divides them by the frames counted.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/gpu/Device.h"
#include "render/RenderDevice.h"

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank: of 10 values, p 95 gives ceil(9.5) = 10 and so index 9, while p 50 gives index
    // 4, the lower of the two middle values.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // Rank 0, from p = 0, must not reach the subtraction: being unsigned it would wrap round and
    // pick the largest value.
    const size_t index = rank < 1.0 ? 0 : std::min(values.size() - 1, static_cast<size_t>(rank) - 1);
    return values[index];
}

namespace {
// The whole process's CPU time, the rasterizer's threads included: on a loaded machine it says what a frame
// costs better than the clock on the wall does.
double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}
}  // namespace

void FrameTimes::AddStats(const platform::gpu::DrawStats& stats) {
    const double cpu = ProcessCpuMilliseconds();
    // This test needs statFrames from before this frame, so the count goes up last.
    if (statFrames == 0) cpuFirst = cpu;
    cpuLast = cpu;
    drawCalls += stats.drawCalls;
    commands += stats.commands;
    redrawnPercent += stats.redrawnPercent;
    textureBinds += stats.textureBinds;
    stateCalls += stats.stateCalls;
    blendedPixels += stats.blendedPixels;
    if (stats.baseCommands > 0) {
        ++baseFrames;
        baseCommands += stats.baseCommands;
        baseRedrawnPercent += stats.baseRedrawnPercent;
    }
    ++statFrames;
}

void FrameTimes::Print(const char* what) const {
    const char* threads = std::getenv("LP_NUM_THREADS");
    if (handOver.empty() && finished.empty()) {
        std::printf("%s:\n", what);
    } else {
        std::printf("%s: median %.2f ms, p95 %.2f ms", what, Percentile(handOver, 50), Percentile(handOver, 95));
        if (!finished.empty())
            std::printf("; finished frame median %.2f ms, p95 %.2f ms", Percentile(finished, 50),
                        Percentile(finished, 95));
        std::printf(" over %zu frames (LP_NUM_THREADS=%s)\n", std::max(handOver.size(), finished.size()),
                    threads ? threads : "unset");
    }
    if (statFrames > 0) {
        const double n = statFrames;
        std::printf("  per frame: %.0f draws and clears made, %.0f %% of the picture drawn again; %.0f draw calls, "
                    "%.0f texture binds, %.0f texture-environment calls; %.0f pixels covered blended\n",
                    commands / n, redrawnPercent / n, drawCalls / n, textureBinds / n, stateCalls / n,
                    blendedPixels / n);
        if (baseFrames > 0)
            std::printf("  still part kept in %lld of %d frames: %.0f commands, %.0f %% of it drawn again\n", baseFrames,
                        statFrames, static_cast<double>(baseCommands) / baseFrames,
                        static_cast<double>(baseRedrawnPercent) / baseFrames);
        // Between n readings lie n - 1 intervals: 5 frames read from 100 ms to 180 ms give 80 / 4
        // = 20 ms. A single frame has no interval and would divide by zero.
        if (statFrames > 1)
            std::printf("  CPU per frame (all threads): %.2f ms\n", (cpuLast - cpuFirst) / (statFrames - 1));
    }
}

namespace {
double NowMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void FrameTimer::BeginFrame(bool counted) {
    const double now = NowMilliseconds();
    _start = now;
    _counted = counted;
    if (_counted) {
        // Each BeginFrame sets _last, counted or not, so an uncounted frame must come before the
        // first counted one; from the initial 0 the entry would be the clock's whole reading.
        times.handOver.push_back(now - _last);
        if (platform::gpu::Device* device = TheRenderDevice().GetDevice()) times.AddStats(device->LastFrameStats());
    }
    _last = now;
}

bool FrameTimer::EndFrame() {
    if (!_counted) return false;
    platform::gpu::Device* device = TheRenderDevice().GetDevice();
    if (!device) return false;
    // The clock is read only after Finish, so the entry holds the drawing as well as the handing
    // over.
    device->Finish();
    times.finished.push_back(NowMilliseconds() - _start);
    return true;
}

bool ReadBenchArguments(int argc, char** argv, const char* name, std::string& gameFolder, int& frames) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <game folder> [frames]\n", name);
        return false;
    }
    gameFolder = std::filesystem::absolute(argv[1]).string();
    // Text that atoi can't read gives 0 and becomes 1 frame; without the argument the caller's
    // number stays.
    if (argc > 2) frames = std::max(1, std::atoi(argv[2]));
    return true;
}
