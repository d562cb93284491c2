/*
 * Keeps the state of samples and tracks by identifier while the game runs without audio output.
 * AddSample and AddTrack fill the two tables, and the play and fade calls then only change a
 * track's flags or note a sample's identifier. Update counts down delayed tracks and starts them
 * when their time is up. Calls that name an unknown track do nothing, and the queries answer false
 * for it.
 */
#include "fx/SoundSystem.h"

#include <algorithm>

#include "core/Log.h"

namespace Sound {

namespace {

// Clamping comes before the cast, since a negative int would turn into a huge unsigned value: -5
// gives 0 and 150 gives 100.
unsigned ClampVolume(int volume) { return static_cast<unsigned>(std::clamp(volume, 0, 100)); }

// Splits at semicolons and skips empty pieces: "a;;b" gives "a" and "b", and an empty path gives
// no variants.
std::vector<std::string> SplitVariants(const std::string& path) {
    std::vector<std::string> variants;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(';', begin);
        if (end == std::string::npos) end = path.size();
        if (end > begin) variants.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return variants;
}

}  // namespace

SoundSystemImpl::SoundSystemImpl() = default;
SoundSystemImpl::~SoundSystemImpl() = default;

void SoundSystemImpl::Init(platform::Window* window) {
    _window = window;
    _audioOpen = false;
    _paused = false;
    // Reload and ReleaseAndInit run Init again, so the flag keeps the message to one line in the
    // log.
    if (!_toldSilent) {
        _toldSilent = true;
        Log::Write("Sound: no audio output, the game runs silent", "DarkBlue");
    }
}

void SoundSystemImpl::Release() {
    if (!_audioOpen) return;
    _audioOpen = false;
}

void SoundSystemImpl::Pause() {
    if (_audioOpen && !_paused) _paused = true;
}

void SoundSystemImpl::Resume() {
    if (_audioOpen && _paused) _paused = false;
}

void SoundSystemImpl::Update(float dt) {
    for (auto& item : _tracks) {
        Track& track = item.second;
        if (!track.delayed) continue;
        track.delayLeft -= dt;
        if (track.delayLeft <= 0) {
            // Cleared before the start, or every later update would start the track again. A delay
            // of 0.5 with dt 0.2 leaves 0.3, 0.1 and -0.1, so the third update starts it.
            track.delayed = false;
            Start(track, track.loop);
        }
    }
}

void SoundSystemImpl::AddSample(const std::string& id, const std::string& path, int mix, float volumeFactor,
                                float freqFactor, float freqFactorVariation, int pan) {
    Sample& sample = _samples[id];
    sample.variants = SplitVariants(path);
    sample.mix = mix;
    sample.volumeFactor = volumeFactor;
    sample.freqFactor = freqFactor;
    sample.freqFactorVariation = freqFactorVariation;
    sample.pan = pan;
}

void SoundSystemImpl::AddTrack(const std::string& id, const std::string& tag, const std::string& path,
                               bool useSoundVolume, bool useMusicVolume, float scaleVolume) {
    Track& track = _tracks[id];
    // Adding an identifier again replaces the whole entry, so a running or delayed track loses
    // that state too.
    track = Track();
    track.tag = tag;
    track.path = path;
    track.useSoundVolume = useSoundVolume;
    track.useMusicVolume = useMusicVolume;
    track.scaleVolume = scaleVolume;
}

SoundSystemImpl::Track* SoundSystemImpl::TrackToChange(const std::string& id) {
    // Casting const away is fine here because this method is not const, so the table itself may be
    // changed. The pointer must not be kept past ReleaseAndInit, which empties the table.
    return const_cast<Track*>(static_cast<const SoundSystemImpl*>(this)->FindTrack(id));
}

const SoundSystemImpl::Track* SoundSystemImpl::FindTrack(const std::string& id) const {
    auto it = _tracks.find(id);
    return it == _tracks.end() ? nullptr : &it->second;
}

const SoundSystemImpl::Sample* SoundSystemImpl::FindSample(const std::string& id) const {
    auto it = _samples.find(id);
    return it == _samples.end() ? nullptr : &it->second;
}

bool SoundSystemImpl::IsTrackPlaying(const std::string& id) const {
    const Track* track = FindTrack(id);
    // A track still waiting out its delay does not count as playing.
    return track && track->playing;
}

bool SoundSystemImpl::IsTrackLooping(const std::string& id) const {
    const Track* track = FindTrack(id);
    return track && track->playing && track->loop;
}

void SoundSystemImpl::Start(Track& track, bool loop) {
    track.playing = true;
    track.loop = loop;
}

void SoundSystemImpl::PlaySample(const std::string& id) {
    constexpr size_t kKeptPlays = 64;
    // One entry is added per call, so the list stops at 64: the 65th play pushes out the oldest.
    if (_playedSamples.size() == kKeptPlays) _playedSamples.pop_front();
    _playedSamples.push_back(id);
}

void SoundSystemImpl::PlayTrack(const std::string& id, bool loop) {
    Track* track = TrackToChange(id);
    // A track already playing is left alone, its loop flag included.
    if (track && !track->playing) Start(*track, loop);
}

void SoundSystemImpl::FadeInTrack(const std::string& id, float seconds, bool loop) {
    Track* track = TrackToChange(id);
    if (!track) return;
    // A looping track is not started anew; it only takes over the new loop flag.
    if (track->playing && track->loop) {
        track->loop = loop;
        return;
    }
    // Drops a pending delay, which would otherwise make Update start the track a second time.
    track->delayed = false;
    Start(*track, loop);
}

void SoundSystemImpl::FadeInTrackContinue(const std::string& id, float seconds, bool loop) {
    FadeInTrack(id, seconds, loop);
}

void SoundSystemImpl::FadeOutTrack(const std::string& id, float seconds) {
    if (Track* track = TrackToChange(id)) track->playing = false;
}

void SoundSystemImpl::FadeOutAllTracks(float seconds) {
    for (auto& item : _tracks) {
        // The rain runs on through a general fade-out, as its volume follows the weather's audible
        // level.
        if (item.first == "Rain") continue;
        item.second.playing = false;
        // Without this a waiting track would still start after everything was faded out.
        item.second.delayed = false;
    }
}

void SoundSystemImpl::DelayPlayTrack(const std::string& id, float delay, float fadeSeconds, bool loop) {
    Track* track = TrackToChange(id);
    if (!track) return;
    track->playing = false;
    track->delayed = true;
    track->delayLeft = delay;
    // Kept for Update, which passes it to Start when the delay ends. A delay of 0 or less starts
    // the track at the next update.
    track->loop = loop;
}

void SoundSystemImpl::SetSoundVolume(int volume) { _soundVolume = ClampVolume(volume); }
void SoundSystemImpl::SetMusicVolume(int volume) { _musicVolume = ClampVolume(volume); }
void SoundSystemImpl::SetEnvironmentVolume(int volume) { _environmentVolume = ClampVolume(volume); }

void SoundSystemImpl::SetEnvironmentTrackVolume(const std::string& id, int volume) {
    if (Track* track = TrackToChange(id)) track->environmentVolume = static_cast<int>(ClampVolume(volume));
}

// Both tables survive this, so tracks and samples need not be added again.
void SoundSystemImpl::Reload() {
    Release();
    Init(_window);
}

void SoundSystemImpl::ReleaseAndInit() {
    Release();
    // Unlike Reload this forgets all tracks and samples, which must be added again before they can
    // play.
    _tracks.clear();
    _samples.clear();
    Init(_window);
}

void SoundSystemImpl::SaveState() {
    // Each save replaces the one before. Identifiers are stored rather than pointers, so
    // RestoreState can look them up again and pass over tracks that are gone.
    _savedTracks.clear();
    for (const auto& item : _tracks)
        if (item.second.playing) _savedTracks.push_back(item.first);
}

void SoundSystemImpl::RestoreState() {
    for (const std::string& id : _savedTracks)
        if (Track* track = TrackToChange(id)) Start(*track, true);
}

}  // namespace Sound
