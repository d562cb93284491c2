#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace App {

// What each frame of a run cost, for the table of every screen's frame time (scripts/frametable): from the
// frame's start (messages, controllers, updates) until its drawing is finished on the device, which the present
// would wait for anyway. Nothing drawn changes; the frames are kept in memory and written when the game ends, so
// that the measuring adds no file work to the frames it measures.
class FrameTimeRecord {
public:
    // The environment variable that names the file; unset or empty, nothing is recorded.
    static constexpr const char* kVariable = "ORVANDEL_FRAMETIMES";
    static std::string FileFromEnvironment();

    explicit FrameTimeRecord(std::string file) : _file(std::move(file)) {}

    // A moment of the run in milliseconds: of one steady clock, and of the processor time the whole process has
    // used (the rasterizer's threads too), which a busy machine does not inflate.
    struct Clocks {
        double steadyMs = 0.0;
        double cpuMs = 0.0;
    };
    // Now, by the process's clocks.
    static Clocks Now();

    // The wall clock in seconds since the epoch, so that the frames can be laid beside the times a driver outside
    // the game acted at.
    void FrameStarted(const Clocks& now, double wallSeconds);
    // The drawing is finished on the device, `topLayer` the screen's top layer ("" with none). Only a frame
    // that was started is counted, once.
    void FrameFinished(const Clocks& now, const std::string& topLayer);

    size_t Frames() const { return _frames.size(); }
    // The text of the file: a comment line, then one line a frame, in order:
    // "<wall-clock seconds at its start> <top layer> <milliseconds> <processor milliseconds>". A layer name's
    // blanks become "_" and a screen without layers is "-", so that every line has four fields.
    std::string Text() const;
    // Writes Text() to the file; false, logged, when it cannot be written.
    bool Write() const;

private:
    struct Frame {
        double wallSeconds;
        int layer;  // into _layers
        float milliseconds;
        float cpuMilliseconds;
    };
    int LayerIndex(const std::string& name);

    std::string _file;
    std::vector<std::string> _layers;
    std::vector<Frame> _frames;
    bool _started = false;
    Clocks _start;
    double _startWall = 0.0;
};

}  // namespace App
