/*
 * Dips a music track's volume and brings it back along half a sine wave. Several controllers may
 * work on one track in the same cycle; they share the static _requests, where the lowest factor
 * wins whatever their order. StartUpdateCycle has to empty that map before each round of Update
 * calls, which the hook set in InstallHooks provides for. The volume option is applied last, as
 * the full level the factor is taken from.
 */
#include "fx/MusicVolumeController.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/Log.h"
#include "core/Math.h"
#include "sound/SoundSystem.h"
#include "render/RenderDevice.h"
#include "ui/ControllerManager.h"
#include "ui/ScreenDebugInfo.h"

// By track name, the lowest factor asked for in the current cycle.
std::map<std::string, float> MusicVolumeController::_requests;
bool MusicVolumeController::_wasUpdateCycleStarted = false;

namespace {

// Keeps the report in Update to one until ResetCycle.
bool g_reportedEarlyStep = false;

// While these are null, the volume comes from the sound system and the debug overlay stays off.
int (*g_musicVolumeOption)() = nullptr;
bool (*g_developerOption)() = nullptr;

// NaN and both infinities give 0, so a broken factor means silence and not full volume.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace

MusicVolumeController::MusicVolumeController(const std::string& track, float seconds, float dipFactor,
                                             float normalFactor)
    : IController("MusicVolumeController"),
      _track(track),
      _dipFactor(dipFactor),
      _normalFactor(normalFactor),
      _speed(0.0f) {
    // A run without a length is over at once and only leaves the normal volume behind.
    if (std::isfinite(seconds) && seconds > 0.0f)
        _speed = 1.0f / seconds;
    else
        _time = 1.0f;
}

bool MusicVolumeController::OptionQueriesInstalled() { return g_musicVolumeOption && g_developerOption; }

void MusicVolumeController::SetOptionQueries(int (*musicVolumeOption)(), bool (*developerOption)()) {
    g_musicVolumeOption = musicVolumeOption;
    g_developerOption = developerOption;
}

void MusicVolumeController::InstallHooks() {
    Core::ControllerManager::SetFrameStartHook(&MusicVolumeController::StartUpdateCycle);
    ScreenDebugInfo::SetLastOverlay(&MusicVolumeController::DrawDebug);
}

void MusicVolumeController::StartUpdateCycle() {
    // Left in place, old factors would block every higher one, and a track could not get louder
    // again.
    _requests.clear();
    _wasUpdateCycleStarted = true;
}

void MusicVolumeController::ResetCycle() {
    _requests.clear();
    _wasUpdateCycleStarted = false;
    g_reportedEarlyStep = false;
}

int MusicVolumeController::VolumeFor(float factor) const {
    int option = g_musicVolumeOption ? g_musicVolumeOption() : static_cast<int>(Sound::soundSystem.GetMusicVolume());
    option = std::clamp(option, 0, 100);
    // Written this way round so that NaN ends here too.
    if (!(factor > 0.0f)) return 0;
    if (factor >= 1.0f) return option;
    // Factor 0.5 of option 75 is 37.5, cut to 37.
    return TruncateToInt(factor * static_cast<float>(option));
}

void MusicVolumeController::Update(float dt) {
    if (!_wasUpdateCycleStarted && !g_reportedEarlyStep) {
        g_reportedEarlyStep = true;
        AssertionReport("Assertion failed", "_wasUpdateCycleStarted", SourcePathOf(__FILE__), __LINE__);
    }
    // The speed is 1 / seconds: a run of 2 seconds moves on by 0.05 in a step of 0.1.
    if (std::isfinite(dt)) _time += _speed * dt;
    // Exactly 1 still passes, so a run without a length gets to set the normal volume.
    if (_time > 1.0f) return;

    // Near 0 at both ends and 1 in the middle. With normal 1 and dip 0.2, time 0.25 gives s =
    // 0.707 and a factor of 1 - 0.707 * 0.8 = 0.434.
    float s = std::fabs(std::sin(_time * 3.1415925f));
    float factor = s <= 0.0f ? _normalFactor : s >= 1.0f ? _dipFactor : _normalFactor + s * (_dipFactor - _normalFactor);
    factor = Clamp01(factor);

    const Sound::SoundSystemImpl::Track* track = Sound::soundSystem.GetTrack(_track);
    if (!track || !track->playing) return;
    auto it = _requests.find(_track);
    // After a request of 0.4 one of 0.7 is ignored; in the other order both are set and 0.4 stays.
    if (it != _requests.end() && it->second <= factor) return;
    _requests[_track] = factor;
    Sound::soundSystem.SetMusicTrackVolume(_track, VolumeFor(factor));
}

bool MusicVolumeController::IsFinished() {
    const Sound::SoundSystemImpl::Track* track = Sound::soundSystem.GetTrack(_track);
    if (!track) return true;
    if (!track->playing) {
        // Asking has an effect here: a track that stopped during the dip is put back to its normal
        // volume, past _requests, so that it does not start quiet next time.
        Sound::soundSystem.SetMusicTrackVolume(_track, VolumeFor(Clamp01(_normalFactor)));
        return true;
    }
    return _time >= 1.0f;
}

void MusicVolumeController::Save(std::ostream& out) const {
    // Load reads these four floats back in the same order; the track's name is not among them.
    const float values[4] = {_time, _speed, _dipFactor, _normalFactor};
    out.write(reinterpret_cast<const char*>(values), sizeof values);
}

bool MusicVolumeController::Load(std::istream& in) {
    float values[4];
    if (!in.read(reinterpret_cast<char*>(values), sizeof values)) return false;
    // All four are checked before the first is taken over, so a failed load leaves the controller
    // as it was.
    for (float value : values)
        if (!std::isfinite(value)) return false;
    _time = values[0];
    _speed = values[1];
    _dipFactor = values[2];
    _normalFactor = values[3];
    return true;
}

std::vector<std::pair<std::string, int>> MusicVolumeController::DebugLines() {
    std::vector<std::pair<std::string, int>> lines;
    int y = 400;
    for (const auto& request : _requests) {
        lines.emplace_back(request.first + ": " + ToString(request.second), y);
        // One row per track in the map's name order, 15 apart: 400, 385, 370.
        y -= 15;
    }
    return lines;
}

void MusicVolumeController::DrawDebug() {
    if (!g_developerOption || !g_developerOption()) return;
    std::vector<std::pair<std::string, int>> lines = DebugLines();
    if (lines.empty()) return;
    RenderDevice& device = TheRenderDevice();
    device.BindFont("arial");
    for (const auto& line : lines) device.DrawString(755, line.second, line.first, 1.0f, false, 0);
}
