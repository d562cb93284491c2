#include "app/FrameTimeRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Log.h"
#include "platform/paths/AtomicFile.h"

namespace App {

std::string FrameTimeRecord::FileFromEnvironment() {
    const char* file = std::getenv(kVariable);
    return file ? std::string(file) : std::string();
}

void FrameTimeRecord::FrameStarted(double steadyMs, double wallSeconds) {
    _started = true;
    _startMs = steadyMs;
    _startWall = wallSeconds;
}

void FrameTimeRecord::FrameFinished(double steadyMs, const std::string& topLayer) {
    if (!_started) return;
    _started = false;
    const double ms = std::max(0.0, steadyMs - _startMs);
    _frames.push_back(Frame{_startWall, LayerIndex(topLayer), static_cast<float>(ms)});
}

int FrameTimeRecord::LayerIndex(const std::string& name) {
    std::string field = name.empty() ? std::string("-") : name;
    std::replace_if(field.begin(), field.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; },
                    '_');
    // A run shows few screens: the last one found is most often the one asked for.
    for (int i = static_cast<int>(_layers.size()) - 1; i >= 0; --i)
        if (_layers[i] == field) return i;
    _layers.push_back(field);
    return static_cast<int>(_layers.size()) - 1;
}

std::string FrameTimeRecord::Text() const {
    std::string text = "# frame start (s since the epoch), top layer, frame time (ms)\n";
    char line[64];
    for (const Frame& frame : _frames) {
        std::snprintf(line, sizeof(line), "%.3f ", frame.wallSeconds);
        text += line;
        text += _layers[frame.layer];
        std::snprintf(line, sizeof(line), " %.3f\n", static_cast<double>(frame.milliseconds));
        text += line;
    }
    return text;
}

bool FrameTimeRecord::Write() const {
    if (_file.empty()) return false;
    if (!platform::WriteFileAtomically(_file, Text())) {
        Log::WriteError("Frame times", "Can't write the frame times to " + _file);
        return false;
    }
    Log::Write("Frame times of " + std::to_string(_frames.size()) + " frames written to " + _file);
    return true;
}

}  // namespace App
