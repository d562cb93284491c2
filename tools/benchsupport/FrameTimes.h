#pragma once

#include <string>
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
    // Frames drawn over the kept still part, its commands and the share of it drawn again.
    long long baseFrames = 0, baseCommands = 0, baseRedrawnPercent = 0;
    int statFrames = 0;
    // The process's CPU time at the first and the last frame counted, in milliseconds.
    double cpuFirst = 0.0, cpuLast = 0.0;

    void AddStats(const platform::gpu::DrawStats& stats);
    // "<what>: median .. p95 ..; finished frame median .. p95 ..", then the drawing per frame when counted.
    void Print(const char* what) const;
};

// The p-th percentile (0..100) of the values, nearest rank; 0 when there are none.
double Percentile(std::vector<double> values, double p);

// The timing a benchmark's frame hook does each frame: from the frame's start (BeginFrame, told whether this frame
// counts) to the next frame's start (hand-over) and to the end of the drawing with the device finished (EndFrame),
// with what the frame sent to the graphics library. EndFrame answers whether it counted the frame.
class FrameTimer {
public:
    void BeginFrame(bool counted);
    bool EndFrame();
    bool Counting() const { return _counted; }

    FrameTimes times;

private:
    bool _counted = false;
    double _last = 0.0;
    double _start = 0.0;
};

// A benchmark's arguments "<game folder> [frames]": false (the usage printed) without a folder; frames defaults to
// the given number.
bool ReadBenchArguments(int argc, char** argv, const char* name, std::string& gameFolder, int& frames);
