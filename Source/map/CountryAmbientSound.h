#pragma once

#include <string>
#include <vector>

// Where the ambient sounds go: the sound system in the game; a test listens in with its own.
class AmbientSoundOutput {
public:
    virtual ~AmbientSoundOutput() = default;
    virtual void FadeInTrack(const std::string& id, float seconds) = 0;  // from its beginning, looping
    virtual void FadeOutTrack(const std::string& id, float seconds) = 0;
    virtual void SetTrackPan(const std::string& id, float pan) = 0;
    virtual void SetTrackScaleVolume(const std::string& id, float factor) = 0;
    virtual void SetSamplePan(const std::string& id, float pan) = 0;
    virtual void PlayEnvironmentSample(const std::string& id, float factor) = 0;
    // The sound lists read again (the developer's reload).
    virtual void ReloadSounds() = 0;
};

// The sound system's own output.
AmbientSoundOutput& GameAmbientOutput();

struct AmbientRange {
    float low = 0.0f;
    float high = 0.0f;
};
using AmbientRanges = std::vector<AmbientRange>;

// A random value of one of the ranges, each range as likely; 0 for no ranges.
float PickFromRanges(const AmbientRanges& ranges);

enum class AmbientType { Always, Day, Night };
enum class AmbientState { Idle, On, Off };

// One sound of a country's ambient file: a looping track that fades in and out, or a sample fired at
// random intervals, each only in its hours.
struct CountryAmbientSound {
    std::string id = "TimeUp";
    AmbientRanges volume;
    AmbientRanges pan;
    AmbientRanges pause;
    AmbientRanges delay;
    AmbientRanges playtime;
    float fade = 1.0f;
    float timer = 0.0f;
    bool endless = false;
    bool loop = false;
    bool playing = false;
    AmbientType type = AmbientType::Day;
    AmbientState state = AmbientState::Idle;

    // Whether the sound may play at the hour h.
    bool InHours(float h) const;
    void Update(float dt, float h, AmbientSoundOutput& out);
    void SetState(AmbientState state, AmbientSoundOutput& out);
};

// The longest line the ambient file may hold; a longer one is logged once and passed over.
constexpr size_t kAmbientLineLimit = 255;

// The sounds of the file's text, in file order; fileName names the file in the log.
std::vector<CountryAmbientSound> ParseAmbientSounds(const std::string& text, const std::string& fileName);
// The sounds of "<country>.txt" in the working folder; none when it cannot be read.
std::vector<CountryAmbientSound> LoadAmbientSounds(const std::string& country);
