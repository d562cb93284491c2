/*
 * Pairs clock readings taken at the start and end of a frame, keeps the differences, and formats
 * them as text when asked. FrameStarted and FrameFinished are meant to alternate, with _started
 * linking them. Layer names are stored once in _layers, and a frame holds an index that Text turns
 * back into the name.
 */
#include "app/FrameTimeRecord.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "core/Log.h"
#include "platform/paths/AtomicFile.h"

namespace App {

std::string FrameTimeRecord::FileFromEnvironment() {
    const char* file = std::getenv(kVariable);
    return file ? std::string(file) : std::string();
}

FrameTimeRecord::Clocks FrameTimeRecord::Now() {
    Clocks now;
    now.steadyMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec cpu{};
    // If the clock can't be read cpuMs stays 0. Otherwise 1 s and 500000000 ns give 1500 ms.
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
        now.cpuMs = static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1.0e6;
    return now;
}

// A second start before a finish replaces the first, so the abandoned frame leaves no entry.
void FrameTimeRecord::FrameStarted(const Clocks& now, double wallSeconds) {
    _started = true;
    _start = now;
    _startWall = wallSeconds;
}

void FrameTimeRecord::FrameFinished(const Clocks& now, const std::string& topLayer) {
    if (!_started) return;
    _started = false;
    // A clock that stepped back costs nothing rather than a negative time.
    const double ms = std::max(0.0, now.steadyMs - _start.steadyMs);
    const double cpuMs = std::max(0.0, now.cpuMs - _start.cpuMs);
    _frames.push_back(Frame{_startWall, LayerIndex(topLayer), static_cast<float>(ms), static_cast<float>(cpuMs)});
}

// The name is cleaned before the search, so "Main Menu" and "Main_Menu" share one entry. Entries
// are never removed or moved, which keeps the indexes in _frames valid.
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
    std::string text = "# frame start (s since the epoch), top layer, frame time (ms), processor time (ms)\n";
    char line[64];
    for (const Frame& frame : _frames) {
        std::snprintf(line, sizeof(line), "%.3f ", frame.wallSeconds);
        text += line;
        // Appended directly, not through line, so a long layer name isn't cut at 64 characters.
        text += _layers[frame.layer];
        std::snprintf(line, sizeof(line), " %.3f %.3f\n", static_cast<double>(frame.milliseconds),
                      static_cast<double>(frame.cpuMilliseconds));
        text += line;
    }
    return text;
}

bool FrameTimeRecord::Write() const {
    // Without a file name this is false too, but nothing is logged.
    if (_file.empty()) return false;
    if (!platform::WriteFileAtomically(_file, Text())) {
        Log::WriteError("Frame times", "Can't write the frame times to " + _file);
        return false;
    }
    Log::Write("Frame times of " + std::to_string(_frames.size()) + " frames written to " + _file);
    return true;
}

}  // namespace App
