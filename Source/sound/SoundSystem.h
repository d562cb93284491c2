#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Output.h"

class TiXmlElement;

namespace platform {
class Window;
}

namespace Sound {

// The game's one sound object: samples (sound effects) and streamed tracks (music and ambient
// loops) by identifier, three volume groups (sound, music, environment; 0..100), fades and delayed
// starts stepped once a frame by Update.
//
// Failures: an identifier that is not registered is reported once per identifier and the call
// does nothing. Without a sound device the game runs silent: the missing device is reported once
// (by Init), and every later call keeps the bookkeeping of tracks and volumes but sounds nothing.
// A sound file that cannot be read is reported once per file; its playbacks fail silently.
class SoundSystemImpl {
public:
    enum Group { SoundGroup = 0, MusicGroup = 1, EnvironmentGroup = 2 };
    enum TrackState { FadeIn = 0, FadeOut = 1, Playing = 2, Delayed = 3, Stopped = 4 };

    struct Variant {
        platform::audio::Handle handle = 0;  // 0 when the file did not load
        int rate = 0;                        // the file's own rate in Hz
    };
    struct Sample {
        std::string id;
        std::vector<std::string> variants;  // file names below "sound"
        std::vector<Variant> handles;       // one per variant, in the same order
        int mix = 2;
        float volumeFactor = 1.0f;  // below 0: the sample's own volume
        float freqFactor = -1.0f;   // below 0: the sample's own rate
        float freqFactorVariation = 0.0f;
        int pan = -101;  // -100..100; -101 leaves the pan as it is
    };
    struct Track {
        std::string id;
        std::string tag = "Common";
        std::string path;
        bool useSoundVolume = false;  // as registered
        bool useMusicVolume = false;
        platform::audio::Handle stream = 0;
        platform::audio::Handle channel = 0;
        unsigned volume = 0;  // as last given to the channel
        unsigned startVolume = 0;
        int state = Stopped;
        bool playing = false;
        bool loop = false;
        int group = MusicGroup;
        float elapsed = 0.0f;
        float fadeTime = 0.0f;
        float delay = 0.0f;
        int pan = -101;
        float scaleVolume = 1.0f;
    };

    // Where the output comes from; by default the back end this machine can run.
    using OutputFactory = std::function<std::unique_ptr<platform::audio::Output>()>;
    // The screensaver options' music and environment volumes, when the screensaver preview runs;
    // false otherwise. The game state that knows them lives on a floor above.
    using PreviewVolumes = std::function<bool(unsigned& music, unsigned& environment)>;

    SoundSystemImpl();
    SoundSystemImpl(const SoundSystemImpl&) = delete;
    SoundSystemImpl& operator=(const SoundSystemImpl&) = delete;
    virtual ~SoundSystemImpl();

    void SetOutputFactory(OutputFactory factory) { _outputFactory = std::move(factory); }
    void SetPreviewVolumes(PreviewVolumes volumes) { _previewVolumes = std::move(volumes); }
    bool HasPreviewVolumes() const { return static_cast<bool>(_previewVolumes); }

    // The device: opened with the window, closed when it goes, held while it is inactive.
    void Init(platform::Window* window);
    platform::Window* GetWindow() const { return _window; }
    void Release();
    void Pause();
    void Resume();
    // Fades and delayed starts; once a frame after the controllers.
    void Update(float dt);
    // The "Rain" track follows the rain's audible level (0..1) of this frame.
    void SetRainLevel(float level);

    void AddSample(const std::string& id, const std::string& path, int mix, float volumeFactor, float freqFactor,
                   float freqFactorVariation, int pan);
    void AddTrack(const std::string& id, const std::string& tag, const std::string& path, bool useSoundVolume,
                  bool useMusicVolume, float scaleVolume);
    // The samples and tracks of a resource file's "Sounds" section (its root "Resources" element; null
    // reads nothing). Each sample is one loading step.
    void AddResources(const TiXmlElement* resources);
    // A sound list of its own ("Sound.xml"): one read of the file; a missing or broken one is told once.
    void LoadResourceFile(const std::string& fileName);

    void PlaySample(const std::string& id);
    void PlayEnvironmentSample(const std::string& id, float factor);
    void SetSampleVolume(const std::string& id, float factor);
    void SetSamplePan(const std::string& id, float pan);

    void PlayTrack(const std::string& id, bool loop);
    void StopTrack(const std::string& id);
    void FadeInTrack(const std::string& id, float seconds, bool loop);
    void FadeInTrackContinue(const std::string& id, float seconds, bool loop);
    void FadeOutTrack(const std::string& id, float seconds);
    void FadeOutAllTracks(float seconds);
    void DelayPlayTrack(const std::string& id, float delay, float fadeSeconds, bool loop);

    void SetSoundVolume(int volume);
    void SetMusicVolume(int volume);
    void SetEnvironmentVolume(int volume);
    // One track's volume (0..100) as if its group were at that volume.
    void SetEnvironmentTrackVolume(const std::string& id, int volume);
    void SetMusicTrackVolume(const std::string& id, int volume);
    void SetTrackScaleVolume(const std::string& id, float factor);
    void SetTrackPan(const std::string& id, float pan);
    unsigned GetSoundVolume() const { return _soundVolume; }
    unsigned GetMusicVolume() const { return _musicVolume; }
    unsigned GetEnvironmentVolume() const { return _environmentVolume; }

    // Forgets every sample and track and reads the four sound lists again; an open device stays
    // open, one that is not open is opened.
    void Reload();
    void ReleaseAndInit();
    void SaveState();
    void RestoreState();
    // Ambient sounds: each entry becomes a sample and an environment track of the same identifier.
    void LoadFonSound(const std::string& fileName);
    // The same from the file's text; false when it is not a document.
    bool LoadFonSoundFromText(const std::string& text);

    // The record of a registered identifier, reported (once) when there is none.
    const Track* GetTrack(const std::string& id);
    // Every record, in the order of registration.
    const std::vector<Sample>& Samples() const { return _sample; }
    const std::vector<Track>& Tracks() const { return _track; }
    // Null when nothing is registered under the identifier; no report.
    const Sample* FindSample(const std::string& id) const;
    const Track* FindTrack(const std::string& id) const;

    bool IsAudioOpen() const { return _bassInited; }
    bool IsPaused() const { return _paused; }
    bool HasSample(const std::string& id) const { return FindSample(id) != nullptr; }
    bool HasTrack(const std::string& id) const { return FindTrack(id) != nullptr; }
    bool IsTrackPlaying(const std::string& id) const;
    bool IsTrackLooping(const std::string& id) const;
    // The channel of the sample's most recent playback (0 when it never played).
    platform::audio::Handle LastChannel(const std::string& id) const;
    // The last sample ids asked for, oldest first: a trace of what the game asked to hear.
    const std::deque<std::string>& PlayedSamples() const { return _playedSamples; }
    void ClearPlayedSamples() { _playedSamples.clear(); }

private:
    Sample* SampleToChange(const std::string& id);
    Track* TrackToChange(const std::string& id);
    unsigned GroupVolume(int group) const;
    unsigned TargetVolume(const Track& track) const;
    platform::audio::Handle StartSample(Sample& sample, int volume);
    void SetTrackVolume(Track& track, int group, int volume);
    void StartFadeIn(Track& track, float seconds, bool loop, bool restart);
    void StartFadeOut(Track& track, float seconds);
    bool SetChannel(platform::audio::Handle channel, int volume, int pan);
    void StopChannel(Track& track);
    // A failed call on an open device, for a track whose file did load, is worth a report.
    bool DeviceCallCounts(const Track& track) const { return _bassInited && track.stream != 0; }
    void ReportClosedDevice(const char* expression, int line);
    void ForgetAll();

    std::vector<Sample> _sample;
    std::vector<Track> _track;
    std::vector<std::string> _savedTracks;
    std::map<std::string, platform::audio::Handle> _lastChannel;
    // The audio device is open.
    bool _bassInited = false;
    bool _paused = false;
    unsigned _soundVolume = 75;
    unsigned _musicVolume = 75;
    unsigned _environmentVolume = 0;
    platform::Window* _window = nullptr;

    std::unique_ptr<platform::audio::Output> _output;
    OutputFactory _outputFactory;
    PreviewVolumes _previewVolumes;
    std::string _deviceDescription;
    bool _initTried = false;
    bool _deviceFailureReported = false;
    std::deque<std::string> _playedSamples;
};

// The one sound system of the game.
extern SoundSystemImpl soundSystem;

}  // namespace Sound
