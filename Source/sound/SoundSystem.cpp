/*
 * Holds registered samples and tracks in two vectors searched by identifier and turns play, fade
 * and volume requests into calls on one replaceable audio back end. Plays and stops act at once,
 * while fades and delayed starts set a state and timers on the track record, which Update then
 * steps from elapsed time. A heard volume is a group volume in 0..100 times a factor kept on the
 * track or sample. A silent back end stands in before Init, after a failed open and after Release,
 * so methods call _output without a null check. Handles come from the back end current at
 * registration, so Init has to run before the sound lists are read.
 */
#include "sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "core/DataFileReport.h"
#include "core/LoadingProgress.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "platform/paths/DataFile.h"

namespace Sound {

using platform::audio::Handle;
using platform::audio::kKeepPan;
using platform::audio::kKeepRate;
using platform::audio::kKeepVolume;

namespace {

// SetRainLevel drives this track's volume, so SetSoundVolume, SetMusicVolume and FadeOutAllTracks
// pass over it, and PlayTrack starts it at 0.
const char* const kRain = "Rain";
const int kOutputRate = 44100;

// A volume worked out in floating point: truncated toward zero and kept within 0..100.
unsigned VolumeOf(double value) {
    // Written as a negated comparison so that NaN also gives 0 and never reaches the integer
    // conversion. A group at 75 with a factor of 0.5 gives 37.5 and so 37; a factor of 2 gives
    // 150, cut to 100.
    if (!(value > 0.0)) return 0;
    return static_cast<unsigned>(std::min(100, TruncateToInt(value)));
}

// Clamps while the value is still signed: -5 becomes 0, where a direct cast to unsigned would turn
// it into a huge number.
unsigned ClampVolume(int volume) { return static_cast<unsigned>(std::clamp(volume, 0, 100)); }

// Negative, infinite and NaN times become 0. For a fade that means it completes at the next
// Update.
float SaneSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// From a at t = 0 to b at t = 1.
unsigned Interpolate(unsigned a, unsigned b, float t) {
    // NaN falls in here too and keeps the starting value.
    if (!(t > 0.0f)) return a;
    if (t >= 1.0f) return b;
    // Rising and falling are separate branches because the difference of two unsigned values would
    // wrap if the smaller came first. Both build up from the lower end: 20 to 75 at t = 0.5 gives
    // 20 + 27 = 47, and 75 to 20 gives 47 as well.
    if (b >= a) return a + static_cast<unsigned>(TruncateToInt(t * static_cast<float>(b - a)));
    return b + static_cast<unsigned>(TruncateToInt((1.0f - t) * static_cast<float>(a - b)));
}

// One sample may name several files separated by semicolons; StartSample picks one of them at
// random for each playback.
std::vector<std::string> SplitVariants(const std::string& path) {
    std::vector<std::string> variants;
    SplitString(path, ";", variants);
    return variants;
}

// For a code outside the list the returned pointer refers to the text stored in other, so it holds
// only while the caller keeps that string alive and unchanged.
const char* OpenErrorName(platform::audio::OpenError error, std::string& other) {
    using platform::audio::OpenError;
    switch (error) {
    case OpenError::Memory: return "BASS_ERROR_MEM";
    case OpenError::Driver: return "BASS_ERROR_DRIVER";
    case OpenError::Format: return "BASS_ERROR_FORMAT";
    case OpenError::Already: return "BASS_ERROR_ALREADY";
    case OpenError::Device: return "BASS_ERROR_DEVICE";
    case OpenError::Unknown: return "BASS_ERROR_UNKNOWN";
    default:
        other = "BASS_ERROR_" + std::to_string(static_cast<int>(error));
        return other.c_str();
    }
}

// The caller passes its own line number, so the report points at the lookup that failed and not at
// this helper.
void ReportUnknown(const char* kind, const std::string& id, const char* expression, int line) {
    if (Log::FirstReport(kind, id))
        AssertionReport("Assertion failed", AssertionSubject(expression, std::string(kind) + " \"" + id + "\""),
                        SourcePathOf(__FILE__), line);
}

std::string SoundFilePath(const std::string& name) { return "sound\\" + name; }

}  // namespace

// A failed call reported with the words the sound system has always used for it.
#define SOUND_CHECK(ok, text) \
    do { \
        if (!(ok)) AssertionReport("Assertion failed", text, SourcePathOf(__FILE__), __LINE__); \
    } while (false)

SoundSystemImpl::SoundSystemImpl() : _output(platform::audio::CreateSilentOutput()) {
    _sample.reserve(200);
    _track.reserve(200);
}

SoundSystemImpl::~SoundSystemImpl() = default;

// --- lookups ---

const SoundSystemImpl::Sample* SoundSystemImpl::FindSample(const std::string& id) const {
    // The search runs in registration order and registration does not refuse duplicates, so the
    // first record under an identifier is the one found.
    for (const Sample& sample : _sample)
        if (sample.id == id) return &sample;
    return nullptr;
}

const SoundSystemImpl::Track* SoundSystemImpl::FindTrack(const std::string& id) const {
    for (const Track& track : _track)
        if (track.id == id) return &track;
    return nullptr;
}

// The pointer leads into the vector and is good only until a sample is added or the list is
// cleared. Callers use it at once and do not store it.
SoundSystemImpl::Sample* SoundSystemImpl::SampleToChange(const std::string& id) {
    for (Sample& sample : _sample)
        if (sample.id == id) return &sample;
    ReportUnknown("sound sample", id, "it != _sample.end()", __LINE__);
    return nullptr;
}

SoundSystemImpl::Track* SoundSystemImpl::TrackToChange(const std::string& id) {
    for (Track& track : _track)
        if (track.id == id) return &track;
    ReportUnknown("sound track", id, "it != _track.end()", __LINE__);
    return nullptr;
}

const SoundSystemImpl::Track* SoundSystemImpl::GetTrack(const std::string& id) { return TrackToChange(id); }

bool SoundSystemImpl::IsTrackPlaying(const std::string& id) const {
    const Track* track = FindTrack(id);
    // A track that is fading out still counts as playing; one waiting for its delayed start does
    // not.
    return track && track->playing;
}

bool SoundSystemImpl::IsTrackLooping(const std::string& id) const {
    const Track* track = FindTrack(id);
    // The loop flag stays on the record after a stop, so it means something only together with
    // playing.
    return track && track->playing && track->loop;
}

Handle SoundSystemImpl::LastChannel(const std::string& id) const {
    auto it = _lastChannel.find(id);
    return it == _lastChannel.end() ? 0 : it->second;
}

// --- volumes ---

unsigned SoundSystemImpl::GroupVolume(int group) const {
    if (group == SoundGroup) return _soundVolume;
    unsigned music = _musicVolume;
    unsigned environment = _environmentVolume;
    unsigned previewMusic = 0, previewEnvironment = 0;
    // The preview's values replace the stored ones only while the callback returns true. They come
    // from outside this class, so they are cut to 100 like the others. The sound group has already
    // returned and has no preview value.
    if (_previewVolumes && _previewVolumes(previewMusic, previewEnvironment)) {
        music = std::min(previewMusic, 100u);
        environment = std::min(previewEnvironment, 100u);
    }
    return group == MusicGroup ? music : environment;
}

unsigned SoundSystemImpl::TargetVolume(const Track& track) const {
    // A factor above 1 lifts the track over its group, but VolumeOf still ends at 100.
    return VolumeOf(static_cast<double>(GroupVolume(track.group)) * track.scaleVolume);
}

bool SoundSystemImpl::SetChannel(Handle channel, int volume, int pan) {
    // The rate is left alone here; a sample's rate is chosen once, when StartSample plays it.
    return _output->SetAttributes(channel, kKeepRate, volume, pan);
}

void SoundSystemImpl::SetSoundVolume(int volume) {
    _soundVolume = ClampVolume(volume);
    for (const auto& last : _lastChannel) SetChannel(last.second, static_cast<int>(_soundVolume), kKeepPan);
    for (Track& track : _track) {
        track.channel = track.stream;
        if (!track.playing || track.group != SoundGroup || track.id == kRain) continue;
        // The track's own scale is not applied here: the whole group follows the one volume.
        track.volume = _soundVolume;
        SetChannel(track.channel, static_cast<int>(track.volume), kKeepPan);
    }
}

void SoundSystemImpl::SetMusicVolume(int volume) {
    _musicVolume = ClampVolume(volume);
    for (Track& track : _track) {
        track.channel = track.stream;
        // A stopped track needs no update: PlayTrack and the fade-in steps work out the target
        // from the group volume of that moment.
        if (!track.playing || track.group != MusicGroup || track.id == kRain) continue;
        track.volume = VolumeOf(static_cast<double>(track.scaleVolume) * _musicVolume);
        SetChannel(track.channel, static_cast<int>(track.volume), kKeepPan);
    }
}

void SoundSystemImpl::SetEnvironmentVolume(int volume) {
    _environmentVolume = ClampVolume(volume);
    for (Track& track : _track) {
        track.channel = track.stream;
        if (!track.playing || track.group != EnvironmentGroup) continue;
        track.volume = VolumeOf(static_cast<double>(track.scaleVolume) * _environmentVolume);
        SetChannel(track.channel, static_cast<int>(track.volume), kKeepPan);
    }
}

// The reverse of TargetVolume: the wanted volume is turned into a factor of the group. A volume of
// 30 with the group at 75 stores 0.4, so a later group volume of 50 puts the track at 20.
void SoundSystemImpl::SetTrackVolume(Track& track, int group, int volume) {
    unsigned groupVolume = GroupVolume(group);
    unsigned value = ClampVolume(volume);
    // With the group silent no factor means anything: the track stays silent and keeps its scale
    // for when the group is heard again.
    if (groupVolume == 0)
        value = 0;
    else
        track.scaleVolume = static_cast<float>(value) / static_cast<float>(groupVolume);
    // By now the factor is stored even for a silent track, and its next start will use it.
    if (!track.playing) return;
    track.volume = value;
    if (track.group == group) SetChannel(track.channel, static_cast<int>(value), track.pan);
}

void SoundSystemImpl::SetEnvironmentTrackVolume(const std::string& id, int volume) {
    if (Track* track = TrackToChange(id)) SetTrackVolume(*track, EnvironmentGroup, volume);
}

void SoundSystemImpl::SetMusicTrackVolume(const std::string& id, int volume) {
    if (Track* track = TrackToChange(id)) SetTrackVolume(*track, MusicGroup, volume);
}

void SoundSystemImpl::SetRainLevel(float level) {
    float audible = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    SetEnvironmentTrackVolume(kRain, static_cast<int>(VolumeOf(GroupVolume(EnvironmentGroup) * audible)));
}

// Changes the factor alone. It is heard when the target is next worked out: at PlayTrack, in a
// fade-in step or when the group volume changes.
void SoundSystemImpl::SetTrackScaleVolume(const std::string& id, float factor) {
    if (Track* track = TrackToChange(id)) track->scaleVolume = std::isfinite(factor) ? std::max(factor, 0.0f) : 0.0f;
}

namespace {
// Maps -1..1 to -100..100, so 0.25 becomes 25, and a value that is not finite goes to the centre.
// The result can't be -101, the mark for leaving the pan as it is.
int PanOf(float value) {
    if (!std::isfinite(value)) return 0;
    return TruncateToInt(std::clamp(value, -1.0f, 1.0f) * 100.0f);
}
}  // namespace

// Only the record changes here; the channel receives the pan with the next call that passes it,
// such as PlayTrack or a fade-in step.
void SoundSystemImpl::SetTrackPan(const std::string& id, float pan) {
    if (Track* track = TrackToChange(id)) track->pan = PanOf(pan);
}

void SoundSystemImpl::SetSamplePan(const std::string& id, float pan) {
    if (Sample* sample = SampleToChange(id)) sample->pan = PanOf(pan);
}

// --- registration ---

void SoundSystemImpl::AddSample(const std::string& id, const std::string& path, int mix, float volumeFactor,
                                float freqFactor, float freqFactorVariation, int pan) {
    Sample sample;
    sample.id = id;
    sample.variants = SplitVariants(path);
    sample.mix = mix;
    sample.volumeFactor = volumeFactor;
    sample.freqFactor = freqFactor;
    sample.freqFactorVariation = freqFactorVariation;
    sample.pan = pan;
    // Each file adds exactly one entry to handles, loaded or not, which keeps the two lists in
    // step. An entry that failed can still be picked, and that playback is then silent.
    for (const std::string& file : sample.variants) {
        Variant variant;
        // A sound named outside the game folder is not read: the variant stays silent as a missing one.
        if (!NamedPathInGameFolder("Sound", id, SoundFilePath(file))) {
            sample.handles.push_back(variant);
            continue;
        }
        variant.handle = _output->LoadSample(SoundFilePath(file), mix);
        platform::audio::SampleInfo info;
        if (variant.handle && _output->GetSampleInfo(variant.handle, info)) variant.rate = info.rate;
        // While no device is open a failed load is expected and Init reports the cause, so the
        // file is blamed only when the device is open.
        if (!variant.handle && _bassInited)
            Log::WriteErrorOnce("sound file", file, "Sound", "Can't load sample sound\\" + file);
        sample.handles.push_back(variant);
    }
    _sample.push_back(std::move(sample));
}

void SoundSystemImpl::AddTrack(const std::string& id, const std::string& tag, const std::string& path,
                               bool useSoundVolume, bool useMusicVolume, float scaleVolume) {
    Track track;
    track.id = id;
    track.tag = tag;
    track.path = path;
    track.useSoundVolume = useSoundVolume;
    track.useMusicVolume = useMusicVolume;
    const bool inGameFolder = NamedPathInGameFolder("Sound", id, SoundFilePath(path));
    track.stream = inGameFolder ? _output->CreateStream(SoundFilePath(path)) : 0;
    // The stream's own handle also serves as its channel in the volume, pan and stop calls.
    track.channel = track.stream;
    if (track.stream == 0 && _bassInited && inGameFolder) {
        Log::WriteErrorOnce("sound file", path, "Sound", "Can't open track sound\\" + path);
        SOUND_CHECK(false, "sample != 0");
    }
    // The sound flag wins over the music flag, and a track with neither belongs to the environment
    // group.
    track.group = useSoundVolume ? SoundGroup : useMusicVolume ? MusicGroup : EnvironmentGroup;
    track.scaleVolume = scaleVolume;
    _track.push_back(std::move(track));
}

// --- samples ---

Handle SoundSystemImpl::StartSample(Sample& sample, int volume) {
    const int count = static_cast<int>(sample.handles.size());
    if (count == 0) return 0;
    // Taking 0.001 off the count keeps a random value of exactly 1 from landing one past the end.
    // With three variants, 0.5 gives 1.4995 and so index 1; the clamp guards the ends in any case.
    int index = std::clamp(TruncateToInt(RandomUnit() * (count - 0.001)), 0, count - 1);
    const Variant& variant = sample.handles[static_cast<size_t>(index)];
    int rate = kKeepRate;
    if (sample.freqFactor >= 0.0f) {
        float r2 = static_cast<float>(RandomUnit());
        // Spreads the factor evenly across plus or minus the variation. With a factor of 1, a
        // variation of 0.1 and r2 = 0.5 the spread is -0.0005, so a 44100 Hz file plays at 44077.
        float spread = -sample.freqFactorVariation + r2 * (2.0f * sample.freqFactorVariation - 0.001f);
        // The lower limit of 1 covers a variant whose rate was never learned and is still 0.
        rate = std::max(1, TruncateToInt((sample.freqFactor + spread) * static_cast<float>(variant.rate)));
    }
    Handle channel = _output->PlaySample(variant.handle, rate, volume, sample.pan);
    // One channel is kept per identifier, the newest. A failed play leaves the earlier entry in
    // place.
    if (channel) _lastChannel[sample.id] = channel;
    return channel;
}

void SoundSystemImpl::PlaySample(const std::string& id) {
    constexpr size_t kKeptPlays = 64;
    // The oldest entry goes first, so the trace stays at 64 at most. The identifier is recorded
    // before the lookup, so unregistered ones show up in it as well.
    if (_playedSamples.size() == kKeptPlays) _playedSamples.pop_front();
    _playedSamples.push_back(id);

    Sample* sample = SampleToChange(id);
    if (!sample) return;
    int volume = kKeepVolume;
    if (sample->volumeFactor >= 0.0f) volume = static_cast<int>(VolumeOf(_soundVolume * sample->volumeFactor));
    StartSample(*sample, volume);
}

// The sample's factor and the caller's are multiplied and the product is held at 1, so the group
// volume is the ceiling: 0.8 times 0.5 with the group at 50 gives 20. PlaySample, by contrast,
// lets a factor above 1 exceed its group. These plays are not added to the trace.
void SoundSystemImpl::PlayEnvironmentSample(const std::string& id, float factor) {
    Sample* sample = SampleToChange(id);
    if (!sample) return;
    int volume = kKeepVolume;
    if (sample->volumeFactor >= 0.0f) {
        float t = sample->volumeFactor * factor;
        unsigned group = GroupVolume(EnvironmentGroup);
        volume = !(t > 0.0f) ? 0 : t >= 1.0f ? static_cast<int>(group) : static_cast<int>(VolumeOf(t * group));
    }
    StartSample(*sample, volume);
}

// The factor is kept for later plays and also applied at once to the sample's latest channel, if
// there is one.
void SoundSystemImpl::SetSampleVolume(const std::string& id, float factor) {
    Sample* sample = SampleToChange(id);
    if (!sample) return;
    sample->volumeFactor = factor;
    int volume = !(factor > 0.0f) ? 0
                 : factor >= 1.0f ? static_cast<int>(_soundVolume)
                                  : static_cast<int>(VolumeOf(factor * _soundVolume));
    SetChannel(LastChannel(id), volume, sample->pan);
}

// --- tracks ---

void SoundSystemImpl::PlayTrack(const std::string& id, bool loop) {
    Track* track = TrackToChange(id);
    // A track in the middle of a fade-out is still playing, so this call neither restarts it nor
    // cancels the fade. A track waiting for a delayed start is not playing and starts now, which
    // drops the delay.
    if (!track || track->playing) return;
    track->playing = true;
    track->volume = track->id == kRain ? 0 : TargetVolume(*track);
    // Set before the start so that the first moment is not heard at a volume left from earlier
    // use.
    SetChannel(track->channel, static_cast<int>(track->volume), track->pan);
    _output->PlayStream(track->stream, true, loop);
    SetChannel(track->channel, static_cast<int>(track->volume), track->pan);
    track->loop = loop;
    track->state = Playing;
}

void SoundSystemImpl::StopTrack(const std::string& id) {
    Track* track = TrackToChange(id);
    if (!track || !track->playing) return;
    // The mixer stops a channel whether or not the output is held, so a paused output stays paused.
    track->playing = false;
    track->state = Stopped;
    StopChannel(*track);
}

void SoundSystemImpl::StopChannel(Track& track) {
    bool stopped = _output->StopChannel(track.channel);
    // Without an open device or a loaded file the stop is bound to fail, so only a failure in the
    // other cases is reported.
    if (DeviceCallCounts(track)) SOUND_CHECK(stopped, "bChannelStop != 0");
}

void SoundSystemImpl::FadeInTrack(const std::string& id, float seconds, bool loop) {
    // Reports but does not return: the record goes through the fade all the same, so the track's
    // state reads the same with or without a device.
    if (!_bassInited) ReportClosedDevice("_bassInited", __LINE__);
    if (Track* track = TrackToChange(id)) StartFadeIn(*track, seconds, loop, true);
}

void SoundSystemImpl::FadeInTrackContinue(const std::string& id, float seconds, bool loop) {
    if (Track* track = TrackToChange(id)) StartFadeIn(*track, seconds, loop, false);
}

// From the beginning with the track's pan, or on from where it stopped with the pan as it is.
void SoundSystemImpl::StartFadeIn(Track& track, float seconds, bool loop, bool restart) {
    track.fadeTime = SaneSeconds(seconds);
    // Starts from the volume reached so far. A fade-in that interrupts a fade-out at 30 climbs
    // from 30 without a jump.
    track.startVolume = track.volume;
    track.elapsed = 0.0f;
    track.state = FadeIn;
    // A looping track that is already sounding keeps its position and only its volume turns. One
    // that plays once goes through PlayStream again.
    if (track.playing && track.loop) {
        track.loop = loop;
        return;
    }
    const int pan = restart ? track.pan : kKeepPan;
    SetChannel(track.channel, static_cast<int>(track.startVolume), pan);
    _output->PlayStream(track.stream, restart, loop);
    SetChannel(track.channel, static_cast<int>(track.startVolume), pan);
    track.playing = true;
    track.loop = loop;
}

void SoundSystemImpl::StartFadeOut(Track& track, float seconds) {
    track.fadeTime = SaneSeconds(seconds);
    track.startVolume = track.volume;
    track.elapsed = 0.0f;
    track.state = FadeOut;
}

void SoundSystemImpl::FadeOutTrack(const std::string& id, float seconds) {
    if (!_bassInited) ReportClosedDevice("_bassInited", __LINE__);
    Track* track = TrackToChange(id);
    if (!track || (!track->playing && track->loop)) return;
    StartFadeOut(*track, seconds);
}

void SoundSystemImpl::FadeOutAllTracks(float seconds) {
    for (Track& track : _track) {
        if (track.id == kRain) continue;
        if (track.playing) {
            StartFadeOut(track, seconds);
        } else if (track.state == Delayed) {
            // A delayed track has made no sound yet, so changing its state is enough to cancel it:
            // Update skips tracks that are neither playing nor Delayed.
            track.state = Stopped;
            track.playing = false;
        }
    }
}

// A track that is sounding is cut off at once, without a fade. The loop flag and fade time wait on
// the record until Update starts the stream.
void SoundSystemImpl::DelayPlayTrack(const std::string& id, float delay, float fadeSeconds, bool loop) {
    Track* track = TrackToChange(id);
    if (!track) return;
    if (track->playing) {
        StopChannel(*track);
        track->playing = false;
    }
    track->elapsed = 0.0f;
    track->state = Delayed;
    track->loop = loop;
    track->fadeTime = SaneSeconds(fadeSeconds);
    track->delay = SaneSeconds(delay);
}

void SoundSystemImpl::Update(float dt) {
    // A NaN step would stay in elapsed for good and make each later comparison false, so the fade
    // would never end; a negative one would run it backwards.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    for (Track& track : _track) {
        if (!track.playing && track.state != Delayed) continue;
        track.elapsed += dt;
        track.channel = track.stream;
        // A fade time of 0 counts as complete, which also avoids dividing by zero.
        float t = track.fadeTime > 0.0f ? track.elapsed / track.fadeTime : 1.0f;
        switch (track.state) {
        case FadeIn:
            if (track.elapsed >= track.fadeTime) {
                track.state = Playing;
                track.volume = TargetVolume(track);
            } else {
                // The target is worked out afresh at each step, so a group volume changed during
                // the fade is followed. From 0 toward 75, one second into a two-second fade gives
                // 37.
                track.volume = Interpolate(track.startVolume, TargetVolume(track), t);
            }
            SetChannel(track.channel, static_cast<int>(track.volume), track.pan);
            break;
        case FadeOut:
            if (track.elapsed >= track.fadeTime) {
                track.state = Stopped;
                track.playing = false;
                // The record goes to 0 together with the channel, so a later fade-in begins from
                // silence.
                track.volume = 0;
                bool set = SetChannel(track.channel, 0, kKeepPan);
                if (DeviceCallCounts(track)) SOUND_CHECK(set, "bChannelSetAttr != 0");
                StopChannel(track);
            } else {
                // Here elapsed is below the fade time, so the part taken away can't exceed
                // startVolume and the unsigned result does not wrap. From 75 at t = 0.5 it is 75 -
                // 37 = 38.
                track.volume = track.startVolume - static_cast<unsigned>(TruncateToInt(t * track.startVolume));
                SetChannel(track.channel, static_cast<int>(track.volume), kKeepPan);
            }
            break;
        case Delayed:
            if (track.elapsed > track.delay) {
                track.volume = track.startVolume = 0;
                // The same counter timed the delay and now times the fade, so it starts over. The
                // stream begins at volume 0 and the next Update takes the first fade step.
                track.elapsed = 0.0f;
                track.state = FadeIn;
                if (!track.playing) {
                    track.playing = true;
                    SetChannel(track.channel, 0, kKeepPan);
                    _output->PlayStream(track.stream, false, track.loop);
                    SetChannel(track.channel, 0, kKeepPan);
                }
            }
            break;
        default:
            break;
        }
    }
}

// --- the device ---

void SoundSystemImpl::ReportClosedDevice(const char* expression, int line) {
    // A device that failed to open was reported when it failed; this is the same cause.
    if (_initTried) return;
    // Reached only when a fade is asked for before the first Init. The report is made once for
    // each expression.
    if (Log::FirstReport("sound device", expression))
        AssertionReport("Assertion failed", expression, SourcePathOf(__FILE__), line);
}

void SoundSystemImpl::Init(platform::Window* window) {
    _window = window;
    _initTried = true;
    std::string failure;
    if (_bassInited) {
        // The open device and everything loaded on it stay as they are.
        failure = _deviceDescription + ": BASS_ERROR_ALREADY\n";
    } else {
        // The old back end goes first: it may hold the system's audio in a state of its own.
        _output = platform::audio::CreateSilentOutput();
        _output = _outputFactory ? _outputFactory() : platform::audio::CreateOutput();
        if (!_output) _output = platform::audio::CreateSilentOutput();
        _deviceDescription = _output->DeviceDescription();
        const std::string& description = _deviceDescription;
        // An empty description means there is no device to open. The failure text then stays empty
        // too, and the message below says that none was found.
        if (!description.empty()) {
            platform::audio::OpenError error = platform::audio::OpenError::None;
            if (_output->Open(kOutputRate, error)) {
                // A failed start is reported, yet the device still counts as open, so Release will
                // close it.
                SOUND_CHECK(_output->Start(), "bStart != 0");
                _bassInited = true;
                _paused = false;
                return;
            }
            std::string other;
            failure = description + ": " + OpenErrorName(error, other) + "\n";
            // The reason has to be read now, because the back end that knows it is replaced just
            // below.
            std::string reason = _output->FailureText();
            if (!reason.empty()) Log::Write("Sound: " + reason, "DarkBlue");
        }
        // Later calls go to the silent back end and fail quietly.
        _output = platform::audio::CreateSilentOutput();
    }
    // Init may be called again, for example by each Reload without a device; the message appears
    // only the first time.
    if (_deviceFailureReported) return;
    _deviceFailureReported = true;
    const std::string text = failure.empty() ? "Sound devices not found" : "Sound device initialization error:\n" + failure;
    AssertionReport("Error", text, SourcePathOf(__FILE__), __LINE__);
}

// _initTried stays set, so fades asked for after a release do not report a closed device.
void SoundSystemImpl::Release() {
    if (!_bassInited) return;
    SOUND_CHECK(_output->Stop(), "bStop != 0");
    _output->Close();
    _output = platform::audio::CreateSilentOutput();
    _bassInited = false;
}

void SoundSystemImpl::Pause() {
    // The flag makes repeated calls harmless, and calls are not counted: after two pauses a single
    // Resume starts the output again.
    if (!_bassInited || _paused) return;
    _paused = true;
    SOUND_CHECK(_output->Pause(), "bPause != 0");
}

void SoundSystemImpl::Resume() {
    if (!_bassInited || !_paused) return;
    _paused = false;
    SOUND_CHECK(_output->Start(), "bStart != 0");
}

// Handles are freed before the vectors are cleared, because the records hold them. The remembered
// channels go too, since they came from the freed samples. Any pointer into the lists is invalid
// afterwards.
void SoundSystemImpl::ForgetAll() {
    for (Track& track : _track) _output->FreeStream(track.stream);
    for (Sample& sample : _sample)
        for (const Variant& variant : sample.handles) _output->FreeSample(variant.handle);
    _track.clear();
    _sample.clear();
    _lastChannel.clear();
}

void SoundSystemImpl::Reload() {
    // The device the window opened stays open: the start script reads the sound lists this way, and
    // closing and opening the device again would do the whole device start twice at every start. A
    // device that is not open (or failed) is opened again.
    if (!_bassInited) Init(_window);
    // Has to come before the lists are read: otherwise each entry would be added a second time,
    // behind an older record that lookups find first.
    ForgetAll();
    LoadResourceFile("Sound.xml");
    LoadResourceFile("Music.xml");
    LoadResourceFile("SoundBonusEffects.xml");
    LoadFonSound("FonSound.xml");
}

namespace {

std::string StringAttribute(const Xml::TiXmlElement* elem, const char* name, const char* fallback) {
    std::string value = fallback;
    ReadXmlStringAttribute(elem, value, name);
    return value;
}

}  // namespace

void SoundSystemImpl::AddResources(const TiXmlElement* resources) {
    const Xml::TiXmlElement* sounds = resources ? resources->FirstChildElement("Sounds") : nullptr;
    if (!sounds) return;
    for (const Xml::TiXmlElement* elem = sounds->FirstChildElement("sample"); elem;
         elem = elem->NextSiblingElement("sample")) {
        // These starting values describe an entry that names nothing but its file: full group
        // volume, the file's own rate and an unchanged pan.
        int mix = 2;
        float volumeFactor = 1.0f;
        float freqFactor = -1.0f;
        float freqFactorVariation = 0.0f;
        int pan = -101;
        ReadXmlIntAttribute(elem, mix, "mix");
        ReadXmlFloatAttribute(elem, volumeFactor, "volumeFactor");
        ReadXmlFloatAttribute(elem, freqFactor, "freqFactor");
        ReadXmlFloatAttribute(elem, freqFactorVariation, "freqFactorVariation");
        ReadXmlIntAttribute(elem, pan, "pan");
        AddSample(StringAttribute(elem, "id", ""), StringAttribute(elem, "path", ""), mix, volumeFactor, freqFactor,
                  freqFactorVariation, pan);
        LoadingProgressStep();
    }
    for (const Xml::TiXmlElement* elem = sounds->FirstChildElement("track"); elem;
         elem = elem->NextSiblingElement("track")) {
        bool useSoundVolume = false;
        bool useEnvVolume = false;
        float scaleVolume = 1.0f;
        ReadXmlBoolAttribute(elem, useSoundVolume, "useSoundVolume");
        ReadXmlBoolAttribute(elem, useEnvVolume, "useEnvVolume");
        ReadXmlFloatAttribute(elem, scaleVolume, "scaleVolume");
        // A track with neither flag set goes to the music group. With only useEnvVolume set, both
        // arguments are false and AddTrack picks the environment group.
        AddTrack(StringAttribute(elem, "id", ""), StringAttribute(elem, "tag", "Common"),
                 StringAttribute(elem, "path", ""), useSoundVolume, !useSoundVolume && !useEnvVolume, scaleVolume);
    }
}

void SoundSystemImpl::LoadResourceFile(const std::string& fileName) {
    Xml::TiXmlDocument doc;
    if (LoadDataXml(fileName, doc)) AddResources(doc.FirstChildElement("Resources"));
}

// Release has closed an open device along with the handles it gave out, so the records are dropped
// without freeing each one. The lists are not read again here; sounds have to be registered anew
// before they can play.
void SoundSystemImpl::ReleaseAndInit() {
    Release();
    _track.clear();
    _sample.clear();
    _lastChannel.clear();
    Init(_window);
}

// Identifiers are saved instead of pointers or handles, so the list outlives a Reload. Tracks
// still waiting for a delayed start are not included.
void SoundSystemImpl::SaveState() {
    _savedTracks.clear();
    for (const Track& track : _track)
        if (track.playing) _savedTracks.push_back(track.id);
}

void SoundSystemImpl::RestoreState() {
    // Each saved track starts from its beginning and loops, whatever its loop flag was when saved.
    // One that is already playing is left alone, and one no longer registered is reported and
    // skipped.
    for (const std::string& id : _savedTracks) PlayTrack(id, true);
}

void SoundSystemImpl::LoadFonSound(const std::string& fileName) {
    std::string text;
    // A file that can't be read and one that can't be parsed end in the same report, made once per
    // file name.
    if (platform::ReadDataFile(fileName, text) && LoadFonSoundFromText(text)) return;
    if (!Log::FirstReport("sound list", fileName)) return;
    Log::WriteError("Sound", "Can't load " + fileName);
    SOUND_CHECK(false, "false");
}

// Every Resources and Sounds element is walked, not just the first. A document that has none of
// them still returns true and registers nothing.
bool SoundSystemImpl::LoadFonSoundFromText(const std::string& text) {
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc)) return false;
    for (const Xml::TiXmlElement* resources = doc.FirstChildElement("Resources"); resources;
         resources = resources->NextSiblingElement("Resources")) {
        for (const Xml::TiXmlElement* sounds = resources->FirstChildElement("Sounds"); sounds;
             sounds = sounds->NextSiblingElement("Sounds")) {
            for (const Xml::TiXmlElement* entry = sounds->FirstChildElement("track"); entry;
                 entry = entry->NextSiblingElement("track")) {
                std::string id, path;
                int mix = 0;
                ReadXmlStringAttribute(entry, id, "id");
                ReadXmlStringAttribute(entry, path, "path");
                ReadXmlIntAttribute(entry, mix, "mix");
                AddSample(id, path, mix, 1.0f, 1.0f, 0.0f, 0);
                // The sample and the track can share an identifier because they live in separate
                // lists. With both volume flags false the track joins the environment group.
                AddTrack(id, "Common", path, false, false, 1.0f);
            }
        }
    }
    return true;
}

}  // namespace Sound
