#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform {
class Window;
}

namespace Sound {

// The game's sound system: samples and tracks by identifier, the volumes of the sound, music and
// environment groups, and which tracks play. There is no audio output behind it yet, so it keeps all of
// that state and stays silent.
class SoundSystemImpl {
public:
    SoundSystemImpl();
    SoundSystemImpl(const SoundSystemImpl&) = delete;
    SoundSystemImpl& operator=(const SoundSystemImpl&) = delete;
    virtual ~SoundSystemImpl();

    void Init(platform::Window* window);
    void Release();
    void Pause();
    void Resume();
    void Update(float dt);

    void AddSample(const std::string& id, const std::string& path, int mix, float volumeFactor, float freqFactor,
                   float freqFactorVariation, int pan);
    void AddTrack(const std::string& id, const std::string& tag, const std::string& path, bool useSoundVolume,
                  bool useMusicVolume, float scaleVolume);

    void PlaySample(const std::string& id);
    void PlayTrack(const std::string& id, bool loop);
    void FadeInTrack(const std::string& id, float seconds, bool loop);
    void FadeInTrackContinue(const std::string& id, float seconds, bool loop);
    void FadeOutTrack(const std::string& id, float seconds);
    void FadeOutAllTracks(float seconds);
    void DelayPlayTrack(const std::string& id, float delay, float fadeSeconds, bool loop);

    void SetSoundVolume(int volume);
    void SetMusicVolume(int volume);
    void SetEnvironmentVolume(int volume);
    void SetEnvironmentTrackVolume(const std::string& id, int volume);
    unsigned GetSoundVolume() const { return _soundVolume; }
    unsigned GetMusicVolume() const { return _musicVolume; }
    unsigned GetEnvironmentVolume() const { return _environmentVolume; }

    void Reload();
    void ReleaseAndInit();
    void SaveState();
    void RestoreState();

    struct Sample {
        std::vector<std::string> variants;  // file names in the "sound" folder
        int mix = 2;
        float volumeFactor = 1.0f;
        float freqFactor = -1.0f;
        float freqFactorVariation = 0.0f;
        int pan = -101;
    };
    struct Track {
        std::string tag = "Common";
        std::string path;
        bool useSoundVolume = false;
        bool useMusicVolume = false;
        float scaleVolume = 1.0f;
        int environmentVolume = 100;  // relative to the environment group
        bool playing = false;
        bool loop = false;
        bool delayed = false;  // a start armed by DelayPlayTrack
        float delayLeft = 0.0f;
    };

    // Null when nothing is registered under the identifier.
    const Sample* FindSample(const std::string& id) const;
    const Track* FindTrack(const std::string& id) const;

    bool IsAudioOpen() const { return _audioOpen; }
    bool IsPaused() const { return _paused; }
    bool HasSample(const std::string& id) const { return _samples.count(id) > 0; }
    bool HasTrack(const std::string& id) const { return _tracks.count(id) > 0; }
    bool IsTrackPlaying(const std::string& id) const;
    bool IsTrackLooping(const std::string& id) const;
    // The last sample ids asked for, oldest first: with no output, the only trace that a sound was due.
    const std::deque<std::string>& PlayedSamples() const { return _playedSamples; }
    void ClearPlayedSamples() { _playedSamples.clear(); }

private:
    Track* TrackToChange(const std::string& id);
    void Start(Track& track, bool loop);

    platform::Window* _window = nullptr;
    bool _audioOpen = false;
    bool _paused = false;
    bool _toldSilent = false;
    unsigned _soundVolume = 100;
    unsigned _musicVolume = 100;
    unsigned _environmentVolume = 100;
    std::map<std::string, Sample> _samples;
    std::map<std::string, Track> _tracks;
    std::vector<std::string> _savedTracks;
    std::deque<std::string> _playedSamples;
};

// The one sound system of the game.
extern SoundSystemImpl soundSystem;

}  // namespace Sound
