/*
 * Turns a country's ambient sound text into a list of sounds and runs a timer for each that
 * decides when it is heard. ParseAmbientSounds opens a sound at each bracketed header and
 * ReadKeyLine fills it from the lines below. SetState switches a sound on with a random delay;
 * from then on Update counts the timer down and draws pauses, lengths, pans and volumes through
 * PickFromRanges. What is heard goes out through AmbientSoundOutput, so the timing does not depend
 * on the sound system.
 */
#include "map/CountryAmbientSound.h"

#include <cctype>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "platform/paths/DataFile.h"
#include "sound/SoundSystem.h"

namespace {

class SoundSystemOutput : public AmbientSoundOutput {
public:
    void FadeInTrack(const std::string& id, float seconds) override {
        Sound::soundSystem.FadeInTrack(id, seconds, true);
    }
    void FadeOutTrack(const std::string& id, float seconds) override { Sound::soundSystem.FadeOutTrack(id, seconds); }
    void SetTrackPan(const std::string& id, float pan) override { Sound::soundSystem.SetTrackPan(id, pan); }
    void SetTrackScaleVolume(const std::string& id, float factor) override {
        Sound::soundSystem.SetTrackScaleVolume(id, factor);
    }
    void SetSamplePan(const std::string& id, float pan) override { Sound::soundSystem.SetSamplePan(id, pan); }
    void PlayEnvironmentSample(const std::string& id, float factor) override {
        Sound::soundSystem.PlayEnvironmentSample(id, factor);
    }
    void ReloadSounds() override { Sound::soundSystem.Reload(); }
};

// The cast matters: isalnum is undefined for negative values, which a plain char above 127 can
// have.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// One number of a range item: what "%f" reads; false for no number or one that is not finite.
bool ReadRangeNumber(const std::string& text, float& value) {
    float v = 0.0f;
    // Numbers that are not finite are refused because they would break the timers: an infinite
    // pause never runs out, and a NaN timer fails the "still waiting" test on every update. The
    // output is left untouched on failure.
    if (!ScanFloat(text.c_str(), v) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void ReportBadLine(const std::string& fileName, const std::string& what) {
    Log::WriteErrorOnce("ambient sound file", fileName + ": " + what, "Ambient sounds",
                        fileName + ": " + what + " passed over");
}

// Appends to the list, so a key given twice adds its ranges together. "0.5/1,-0.3" gives 0.5 to 1
// and the fixed value -0.3.
void ReadRanges(const std::string& value, AmbientRanges& ranges, const std::string& fileName,
                const std::string& key) {
    size_t start = 0;
    while (start < value.size() && !IsWordChar(value[start]) && value[start] != '-') ++start;
    if (start == value.size()) return;
    const std::string list = value.substr(start);
    size_t pos = 0;
    // Items are judged one by one: in "1,,2" the empty middle one is reported, while 1 and 2 are
    // kept.
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(pos, comma - pos);
        AmbientRange range;
        const size_t slash = item.find('/');
        bool good = false;
        if (slash == std::string::npos) {
            good = ReadRangeNumber(item, range.low);
            range.high = range.low;
        } else {
            // Exactly one slash is allowed, so "1/2/3" is refused as a whole.
            good = item.find('/', slash + 1) == std::string::npos && ReadRangeNumber(item.substr(0, slash), range.low) &&
                   ReadRangeNumber(item.substr(slash + 1), range.high);
        }
        if (good) ranges.push_back(range);
        else ReportBadLine(fileName, "a malformed range \"" + item + "\" of \"" + key + "\"");
        pos = comma + 1;
    }
}

// Punctuation before the key and after the value is dropped: "pan=-1/1;" gives "pan" and "-1/1".
// The key runs right up to the equals sign, so "pan =" matches nothing, and lines with unknown
// keys are ignored.
void ReadKeyLine(const std::string& line, CountryAmbientSound& sound, const std::string& fileName) {
    size_t keyStart = 0;
    while (keyStart < line.size() && !IsWordChar(line[keyStart])) ++keyStart;
    const size_t equals = line.find('=', keyStart);
    if (keyStart == line.size() || equals == std::string::npos) return;
    const std::string key = line.substr(keyStart, equals - keyStart);
    size_t valueEnd = line.size();
    while (valueEnd > equals + 1 && !IsWordChar(line[valueEnd - 1])) --valueEnd;
    const std::string value = valueEnd > equals + 1 ? line.substr(equals + 1, valueEnd - equals - 1) : std::string();

    if (key == "volume") ReadRanges(value, sound.volume, fileName, key);
    else if (key == "pan") ReadRanges(value, sound.pan, fileName, key);
    else if (key == "pause") ReadRanges(value, sound.pause, fileName, key);
    else if (key == "playtime") ReadRanges(value, sound.playtime, fileName, key);
    else if (key == "delay") ReadRanges(value, sound.delay, fileName, key);
    else if (key == "loop") sound.loop = value == "true" || value == "1";
    else if (key == "fade") {
        float fade = StringToFloat(value);
        sound.fade = std::isfinite(fade) ? fade : 0.0f;
    } else if (key == "type") {
        // An unknown number keeps the type as it was, which is Day for a new sound.
        switch (StringToInt(value)) {
        case 0: sound.type = AmbientType::Always; break;
        case 1: sound.type = AmbientType::Day; break;
        case 2: sound.type = AmbientType::Night; break;
        default: break;
        }
    }
}

}  // namespace

AmbientSoundOutput& GameAmbientOutput() {
    static SoundSystemOutput output;
    return output;
}

float PickFromRanges(const AmbientRanges& ranges) {
    if (ranges.empty()) return 0.0f;
    const float r = static_cast<float>(RandomRaw()) / 32767.0f;
    // Taking 0.001 off keeps r = 1 inside the list: with three ranges it gives 2.999 and so index
    // 2, and r = 0.5 gives 1.4995 and index 1. The clamps below hold the index in bounds should
    // rounding swallow the 0.001.
    int index = static_cast<int>(r * (static_cast<float>(ranges.size()) - 0.001f));
    if (index < 0) index = 0;
    if (index >= static_cast<int>(ranges.size())) index = static_cast<int>(ranges.size()) - 1;
    const AmbientRange& range = ranges[static_cast<size_t>(index)];
    // A fixed value is returned without drawing a second random number.
    if (range.low == range.high) return range.low;
    return RandomFloat(range.low, range.high);
}

// Both tests let the edges through: at exactly 7.0 and 19.5 day and night sounds may both play.
bool CountryAmbientSound::InHours(float h) const {
    switch (type) {
    case AmbientType::Day: return !(h > 19.5f || h < 7.0f);
    case AmbientType::Night: return !(h > 7.0f && h < 19.5f);
    default: return true;
    }
}

// The hours are checked before the timer, so outside them the countdown stands still. A loop
// caught playing is faded out with a new pause, which starts to count once its hours return.
void CountryAmbientSound::Update(float dt, float h, AmbientSoundOutput& out) {
    if (!InHours(h)) {
        if (loop && playing) {
            playing = false;
            timer = PickFromRanges(pause);
            out.FadeOutTrack(id, fade);
        }
        return;
    }
    // Switched off, a sound waits for the next switch on as it waited before the first.
    if (state != AmbientState::On) return;
    if (!loop) {
        timer -= dt;
        // The timer has to fall below 0, not just reach it. Without pause ranges it restarts at 0,
        // and the sample fires on each update with a dt above 0.
        if (timer >= 0.0f) return;
        timer = PickFromRanges(pause);
        out.SetSamplePan(id, PickFromRanges(pan));
        out.PlayEnvironmentSample(id, PickFromRanges(volume));
        return;
    }
    // A negative playtime marks the track as endless; while it plays, only leaving its hours or
    // being switched off stops it.
    if (endless && playing) return;
    timer -= dt;
    if (timer >= 0.0f) return;
    if (!playing) {
        playing = true;
        timer = PickFromRanges(playtime);
        if (timer < 0.0f) endless = true;
        out.SetTrackPan(id, PickFromRanges(pan));
        out.FadeInTrack(id, fade);
        out.SetTrackScaleVolume(id, PickFromRanges(volume));
    } else {
        playing = false;
        timer = PickFromRanges(pause);
        out.FadeOutTrack(id, fade);
    }
}

// Switching on draws a new delay, so time left over from an earlier run is lost. Asking for Idle
// changes nothing.
void CountryAmbientSound::SetState(AmbientState newState, AmbientSoundOutput& out) {
    if (newState == AmbientState::On) {
        state = AmbientState::On;
        timer = PickFromRanges(delay);
        playing = false;
    } else if (newState == AmbientState::Off) {
        state = AmbientState::Off;
        if (loop && playing) {
            playing = false;
            out.FadeOutTrack(id, fade);
        }
    }
}

std::vector<CountryAmbientSound> ParseAmbientSounds(const std::string& text, const std::string& fileName) {
    std::vector<CountryAmbientSound> sounds;
    CountryAmbientSound current;
    bool inSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Dropped before the length test, so a full 255 character line with a Windows line end
        // still fits.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kAmbientLineLimit) {
            ReportBadLine(fileName, "a line longer than " + ToString(static_cast<int>(kAmbientLineLimit)) +
                                        " characters");
            continue;
        }
        const size_t open = line.find('[');
        const size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
        if (close != std::string::npos) {
            // A sound is stored only when the next header or the end of the text closes it; the
            // fresh one then starts from the defaults, so no key carries over. Lines before the
            // first header are ignored.
            if (inSection) sounds.push_back(current);
            current = CountryAmbientSound();
            current.id = line.substr(open + 1, close - open - 1);
            inSection = true;
            continue;
        }
        if (inSection) ReadKeyLine(line, current, fileName);
    }
    if (inSection) sounds.push_back(current);
    return sounds;
}

std::vector<CountryAmbientSound> LoadAmbientSounds(const std::string& country) {
    const std::string fileName = country + ".txt";
    std::string text;
    if (!platform::ReadDataFile(fileName, text, 1 << 20)) return {};
    return ParseAmbientSounds(text, fileName);
}
