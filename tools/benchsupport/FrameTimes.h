#pragma once

#include <vector>

namespace platform {
namespace gpu {
struct DrawStats;
}
}  // namespace platform

// Frame times of a benchmark, in milliseconds. Offscreen a swap does not wait for the drawing, so the time
// from one frame's start to the next mostly measures how fast frames are handed over; the finished frame
// (from the start until everything drawn is on the back buffer, before the swap) is what drawing costs.
struct FrameTimes {
    std::vector<double> handOver;
    std::vector<double> finished;
    // Sums over the frames counted, for the figures per frame.
    long long drawCalls = 0, commands = 0, redrawnPercent = 0, textureBinds = 0, stateCalls = 0, blendedPixels = 0;
    int statFrames = 0;

    void AddStats(const platform::gpu::DrawStats& stats);
    // "<what>: median .. p95 ..; finished frame median .. p95 ..", then the drawing per frame when counted.
    void Print(const char* what) const;
};

// The p-th percentile (0..100) of the values, nearest rank; 0 when there are none.
double Percentile(std::vector<double> values, double p);
