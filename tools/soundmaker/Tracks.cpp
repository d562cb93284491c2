#include "Tracks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "OutputList.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMusicPeak = -3.0f;

float Hz(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

// 0..1 from the noise generator, for the choices of a composition.
float Chance(Noise& random) { return 0.5f * (random.Next() + 1.0f); }

// A loop being written: whatever is added past its end comes round to its start.
class Loop {
public:
    explicit Loop(float seconds) : _size(std::max(1, SampleCount(seconds))), _left(_size), _right(_size) {}

    int Size() const { return _size; }
    float Seconds() const { return float(_size) / kSampleRate; }

    // signal(time from its start) for `seconds` from `at`, at pan -1 (left) .. 1 (right).
    void Add(float at, float seconds, float pan, const std::function<float(float)>& signal) {
        const int first = SampleCount(at);
        const int count = std::min(SampleCount(seconds), 4 * _size);
        for (int k = 0; k < count; ++k) Put(first + k, signal(float(k) / kSampleRate), pan);
    }

    // Noise through a band-pass whose centre and loudness follow the loop's phase (0..1). The
    // noise repeats with the loop and the filter runs through it twice, so the filter comes into
    // the second round exactly as it will leave it: no seam where the loop closes.
    void AddNoiseBed(std::uint32_t seed, float pan, float q, const std::function<float(float)>& centreHz,
                     const std::function<float(float)>& loudness) {
        Noise noise(seed);
        std::vector<float> source(static_cast<std::size_t>(_size));
        for (float& s : source) s = noise.Next();
        BandPass band;
        for (int i = 0; i < 2 * _size; ++i) {
            const int at = i % _size;
            const float phase = float(at) / float(_size);
            const float value = loudness(phase) * band.Process(source[at], centreHz(phase), q);
            if (i >= _size) Put(at, value, pan);
        }
    }

    StereoWave Finish(float peakDecibels) {
        float peak = 0.0f;
        for (int i = 0; i < _size; ++i) peak = std::max({peak, std::fabs(_left[i]), std::fabs(_right[i])});
        const float gain = peak > 0.0f ? std::pow(10.0f, peakDecibels / 20.0f) / peak : 0.0f;
        StereoWave wave;
        wave.left = _left;
        wave.right = _right;
        for (float& s : wave.left) s *= gain;
        for (float& s : wave.right) s *= gain;
        return wave;
    }

private:
    // Equal-power panning: a sound keeps its loudness wherever it stands.
    void Put(int at, float value, float pan) {
        const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi / 4.0f;
        const int i = at % _size;
        _left[i] += value * std::cos(angle);
        _right[i] += value * std::sin(angle);
    }

    int _size;
    Wave _left;
    Wave _right;
};

// --- instruments: each gives the signal of one note from its start ---

std::function<float(float)> Pluck(float hz, float amplitude, float decay) {
    return [=](float t) {
        const float body = std::min(1.0f, t / 0.004f) * std::exp(-t / decay);
        const float w = 2.0f * kPi * hz * t;
        return amplitude * body *
               (std::sin(w) + 0.35f * std::exp(-t / (0.5f * decay)) * std::sin(2.0f * w) + 0.12f * std::sin(3.0f * w));
    };
}

// A soft held chord tone that swells in and out over its length.
std::function<float(float)> Pad(float hz, float amplitude, float length) {
    return [=](float t) {
        const float x = std::clamp(t / length, 0.0f, 1.0f);
        const float swell = x < 0.3f ? 0.5f - 0.5f * std::cos(kPi * x / 0.3f)
                                     : x > 0.6f ? 0.5f + 0.5f * std::cos(kPi * (x - 0.6f) / 0.4f) : 1.0f;
        const float w = 2.0f * kPi * hz * t;
        return amplitude * swell * (std::sin(w) + 0.5f * std::sin(1.004f * w + 1.0f) + 0.25f * std::sin(2.0f * w));
    };
}

std::function<float(float)> Bass(float hz, float amplitude, float length) {
    return [=](float t) {
        const float body = std::min(1.0f, t / 0.01f) * std::exp(-2.0f * t / length) * std::min(1.0f, (length - t) / 0.02f);
        const float w = 2.0f * kPi * hz * t;
        return amplitude * std::max(body, 0.0f) * (std::sin(w) + 0.3f * std::sin(2.0f * w));
    };
}

// A frame drum: a thump whose pitch falls as it dies.
std::function<float(float)> Drum(float amplitude) {
    return [=](float t) {
        const float phase = 2.0f * kPi * (50.0f * t + 90.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        return amplitude * std::min(1.0f, t / 0.002f) * std::exp(-t / 0.12f) * std::sin(phase);
    };
}

std::function<float(float)> Shaker(std::uint32_t seed, float amplitude) {
    auto noise = std::make_shared<Noise>(seed);
    auto band = std::make_shared<BandPass>();
    return [=](float t) {
        const float body = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.025f);
        return amplitude * body * band->Process(noise->Next(), 6500.0f, 1.2f);
    };
}

std::function<float(float)> Chirp(float fromHz, float toHz, float seconds, float amplitude) {
    return [=](float t) {
        const float x = std::clamp(t / seconds, 0.0f, 1.0f);
        const float phase = 2.0f * kPi * (fromHz * t + 0.5f * (toHz - fromHz) * t * x);
        return amplitude * std::sin(kPi * x) * std::sin(phase);
    };
}

// --- music ---

struct Style {
    std::uint32_t seed;
    float bpm;
    int root;  // the key's tonic as a note number, in the bass register
    std::vector<int> scale;
    std::vector<int> chords;  // a scale degree per bar
    bool drums;
    bool shaker;
    float rest;   // the share of melody eighths left silent
    float decay;  // how long the melody's notes ring
};

const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};

int ScaleNote(const Style& style, int step) {
    const int size = int(style.scale.size());
    const int octave = step >= 0 ? step / size : -((-step + size - 1) / size);
    return style.root + 12 * octave + style.scale[std::size_t(step - octave * size)];
}

StereoWave Compose(const Style& style) {
    const float beat = 60.0f / style.bpm;
    const float bar = 4.0f * beat;
    const int bars = int(style.chords.size());
    Loop loop(bars * bar);
    Noise random(style.seed);
    int melody = 9;  // a step of the scale, an octave and more above the bass
    for (int b = 0; b < bars; ++b) {
        const float start = b * bar;
        const int degree = style.chords[std::size_t(b)];
        // The chord, held over the bar and a little into the next.
        for (int tone = 0; tone < 3; ++tone)
            loop.Add(start, 1.1f * bar, -0.4f + 0.4f * tone, Pad(Hz(ScaleNote(style, degree + 2 * tone) + 12), 0.10f, 1.1f * bar));
        const float root = Hz(ScaleNote(style, degree));
        loop.Add(start, 1.5f * beat, 0.0f, Bass(root, 0.35f, 1.5f * beat));
        loop.Add(start + 2.0f * beat, 1.5f * beat, 0.0f, Bass(root, 0.3f, 1.5f * beat));
        loop.Add(start + 3.5f * beat, 0.5f * beat, 0.0f, Bass(Hz(ScaleNote(style, degree + 4)), 0.2f, 0.5f * beat));
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = start + eighth * 0.5f * beat;
            if (style.drums && eighth % 2 == 0) loop.Add(at, 0.5f, 0.0f, Drum(eighth % 4 == 0 ? 0.5f : 0.25f));
            if (style.shaker)
                loop.Add(at, 0.15f, 0.3f, Shaker(style.seed * 31u + std::uint32_t(b * 8 + eighth), eighth % 2 ? 0.6f : 1.0f));
            if (Chance(random) < style.rest) continue;
            // The strong beats land on the chord; between them the tune walks the scale.
            if (eighth % 4 == 0) {
                const int chordTone = degree + 2 * int(Chance(random) * 2.99f) + 7;
                melody = chordTone + (melody - chordTone > 3 ? 7 : 0);
            } else {
                melody += int(std::lround(random.Next() * 2.0f));
            }
            melody = std::clamp(melody, 7, 16);
            loop.Add(at, 4.0f * style.decay, 0.3f * random.Next(), Pluck(Hz(ScaleNote(style, melody) + 12), 0.22f, style.decay));
        }
    }
    return loop.Finish(kMusicPeak);
}

// A short rising call for the start of a stage: a spread chord and a climbing arpeggio.
StereoWave StageStart() {
    Style style{0x57A27001u, 100.0f, 48, kMajor, {0, 4}, false, false, 0.0f, 0.35f};
    const float beat = 60.0f / style.bpm;
    Loop loop(8.0f * beat);
    for (int tone = 0; tone < 3; ++tone)
        loop.Add(0.0f, 8.0f * beat, -0.5f + 0.5f * tone, Pad(Hz(ScaleNote(style, 2 * tone) + 12), 0.1f, 8.0f * beat));
    const int climb[] = {7, 9, 11, 14, 11, 14, 16, 18};
    for (int i = 0; i < 8; ++i)
        loop.Add(i * beat, 1.2f, 0.4f * (i % 2 ? 1.0f : -1.0f), Pluck(Hz(ScaleNote(style, climb[i]) + 12), 0.25f, 0.3f));
    loop.Add(0.0f, 2.0f * beat, 0.0f, Bass(Hz(style.root), 0.35f, 2.0f * beat));
    loop.Add(4.0f * beat, 2.0f * beat, 0.0f, Bass(Hz(ScaleNote(style, 4)), 0.35f, 2.0f * beat));
    return loop.Finish(kMusicPeak);
}

// --- ambience ---

float Wave01(float phase, float cycles) { return 0.5f - 0.5f * std::cos(2.0f * kPi * cycles * phase); }

// A steady hiss of drops with single drops ticking on leaves here and there.
StereoWave Rain() {
    Loop loop(6.0f);
    loop.AddNoiseBed(0x2A170001u, -0.6f, 0.6f, [](float) { return 3200.0f; }, [](float p) { return 0.8f + 0.2f * Wave01(p, 2); });
    loop.AddNoiseBed(0x2A170002u, 0.6f, 0.6f, [](float) { return 2900.0f; }, [](float p) { return 0.8f + 0.2f * Wave01(p, 3); });
    loop.AddNoiseBed(0x2A170003u, 0.0f, 0.5f, [](float) { return 500.0f; }, [](float) { return 0.5f; });
    Noise drops(0x2A170004u);
    for (int i = 0; i < 160; ++i) {
        const float at = Chance(drops) * loop.Seconds();
        const float hz = 1800.0f + 2500.0f * Chance(drops);
        loop.Add(at, 0.03f, drops.Next(), Pluck(hz, 0.25f * Chance(drops), 0.004f));
    }
    return loop.Finish(-8.0f);
}

// Gusts: low bands of noise that rise, whistle a little higher and fall away.
StereoWave Wind() {
    Loop loop(8.0f);
    loop.AddNoiseBed(0x3B1D0001u, -0.5f, 1.5f, [](float p) { return 350.0f + 450.0f * Wave01(p, 1); },
                     [](float p) { return 0.3f + 0.7f * Wave01(p, 1); });
    loop.AddNoiseBed(0x3B1D0002u, 0.5f, 1.5f, [](float p) { return 450.0f + 350.0f * Wave01(p + 0.5f, 2); },
                     [](float p) { return 0.3f + 0.7f * Wave01(p + 0.25f, 2); });
    return loop.Finish(-6.0f);
}

// Waves that swell onto a shore twice a loop and hiss back.
StereoWave Sea() {
    Loop loop(8.0f);
    auto swell = [](float p) { return std::pow(Wave01(p, 2), 2.0f); };
    loop.AddNoiseBed(0x5EA00001u, -0.3f, 0.5f, [](float) { return 380.0f; }, [&](float p) { return 0.2f + swell(p); });
    loop.AddNoiseBed(0x5EA00002u, 0.3f, 0.8f, [&](float p) { return 1500.0f + 1500.0f * swell(p); },
                     [&](float p) { return 0.5f * swell(p + 0.05f); });
    return loop.Finish(-6.0f);
}

// The crystal rising over the darkened shrine: a held glassy chord that breathes, over a high shimmer of air.
StereoWave CrystalAppearing() {
    Loop loop(4.0f);
    loop.AddNoiseBed(0xC2A50001u, -0.4f, 2.0f, [](float p) { return 4200.0f + 1200.0f * Wave01(p, 2); },
                     [](float p) { return 0.08f + 0.06f * Wave01(p, 1); });
    loop.AddNoiseBed(0xC2A50002u, 0.4f, 2.0f, [](float p) { return 5200.0f - 1000.0f * Wave01(p + 0.5f, 2); },
                     [](float p) { return 0.08f + 0.06f * Wave01(p + 0.5f, 1); });
    const float tones[] = {523.25f, 783.99f, 1046.5f, 1318.5f};
    for (int i = 0; i < 4; ++i) {
        const float hz = tones[i], pan = -0.6f + 0.4f * i, level = 0.16f - 0.025f * i;
        // Each tone swells a whole number of times a loop, so the seam cannot be heard.
        loop.Add(0.0f, loop.Seconds(), pan, [=](float t) {
            const float swell = 0.6f + 0.4f * std::sin(2.0f * kPi * (i + 1) * t / 4.0f + i);
            return level * swell * std::sin(2.0f * kPi * hz * t);
        });
    }
    return loop.Finish(-9.0f);
}

// The light running over the map's marks: quick glassy notes climbing again and again over a thin shimmer.
StereoWave PointShimmer() {
    Loop loop(3.2f);
    loop.AddNoiseBed(0x9F1A0001u, 0.0f, 2.5f, [](float p) { return 5200.0f + 1500.0f * Wave01(p, 2); },
                     [](float p) { return 0.05f + 0.04f * Wave01(p, 4); });
    const float notes[] = {1046.5f, 1174.7f, 1318.5f, 1568.0f, 1760.0f, 2093.0f};
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 6; ++i) {
            const float at = round * 0.8f + i * 0.09f;
            loop.Add(at, 0.5f, -0.6f + 0.24f * i, Pluck(notes[i] * (round % 2 ? 1.0f : 1.5f), 0.12f, 0.18f));
        }
    return loop.Finish(-10.0f);
}

// A stone of the Pantheon under the mouse: a low glassy hum on the stone's own chord, breathing slowly, over a
// faint air. Each stone stands a step higher than the one before it.
StereoWave StoneHum(int stone) {
    Loop loop(4.0f);
    const float roots[7] = {220.0f, 246.94f, 261.63f, 293.66f, 329.63f, 349.23f, 392.0f};
    loop.AddNoiseBed(0x570E0001u + unsigned(stone), 0.0f, 2.0f, [](float p) { return 2600.0f + 600.0f * Wave01(p, 1); },
                     [](float p) { return 0.04f + 0.03f * Wave01(p, 1); });
    const float ratios[3] = {1.0f, 1.5f, 2.0f};
    for (int i = 0; i < 3; ++i) {
        // A whole number of cycles a loop, so that the loop closes without a click.
        const float hz = std::round(roots[stone % 7] * ratios[i] * loop.Seconds()) / loop.Seconds();
        const float pan = -0.4f + 0.4f * i, level = 0.2f - 0.05f * i;
        loop.Add(0.0f, loop.Seconds(), pan, [=](float t) {
            const float swell = 0.55f + 0.45f * std::sin(2.0f * kPi * (i + 1) * t / 4.0f + i);
            // Each tone starts part-way round, so that no moment has them all rising steepest together.
            const float phase = 2.0f * kPi * hz * t + 1.1f + 1.7f * i;
            return level * swell * (std::sin(phase) + 0.2f * std::sin(2.0f * phase));
        });
    }
    return loop.Finish(-12.0f);
}

// One syllable of a bird's song: a whistle gliding from `from` to `to` Hz with a quick warble, swelling
// in and out over its length, with a trace of its octave.
std::function<float(float)> Syllable(float from, float to, float length, float warbleHz, float warbleDepth,
                                     float amplitude) {
    return [=](float t) {
        if (t >= length) return 0.0f;
        const float x = t / length;
        const float envelope = std::pow(std::sin(kPi * x), 1.5f);
        const float phase = 2.0f * kPi * (from * t + (to - from) * t * t / (2.0f * length)) +
                            (warbleHz > 0 ? warbleDepth / warbleHz * (1.0f - std::cos(2.0f * kPi * warbleHz * t)) : 0.0f);
        return amplitude * envelope * (std::sin(phase) + 0.12f * std::sin(2.0f * phase));
    };
}

// A song heard in the open: every syllable also comes back a little later and softer from the other side.
void Sing(Loop& loop, float at, float pan, const std::function<float(float)>& syllable, float length) {
    loop.Add(at, length, pan, syllable);
    loop.Add(at + 0.07f, length, -0.6f * pan, [syllable](float t) { return 0.22f * syllable(t); });
}

// Birds in the trees round about: a few kinds singing in turn, near and far, over the hush of leaves.
StereoWave Birds() {
    Loop loop(6.0f);
    loop.AddNoiseBed(0xB1D50001u, 0.0f, 1.5f, [](float) { return 900.0f; }, [](float p) { return 0.012f + 0.006f * Wave01(p, 3); });
    Noise random(0xB1D50002u);
    for (int phrase = 0; phrase < 7; ++phrase) {
        float at = phrase * 0.85f + 0.3f * Chance(random);
        const float pan = 0.85f * random.Next();
        const float near = 0.5f + 0.5f * Chance(random);
        switch (phrase % 3) {
        case 0:  // a run of quick falling notes
            for (int n = 0; n < 6; ++n) {
                const float top = 4800.0f + 300.0f * random.Next();
                Sing(loop, at, pan, Syllable(top, top * 0.75f, 0.045f, 0, 0, near), 0.045f);
                at += 0.07f;
            }
            break;
        case 1: {  // two clear whistled notes, the second lower
            const float hz = 2600.0f + 500.0f * Chance(random);
            Sing(loop, at, pan, Syllable(hz, hz * 1.08f, 0.16f, 14.0f, 25.0f, near), 0.16f);
            Sing(loop, at + 0.22f, pan, Syllable(hz * 0.84f, hz * 0.8f, 0.2f, 14.0f, 25.0f, near), 0.2f);
            break;
        }
        default:  // sharp chips
            for (int n = 0; n < 3; ++n) {
                const float hz = 3800.0f + 600.0f * Chance(random);
                Sing(loop, at, pan, Syllable(hz * 1.2f, hz, 0.03f, 0, 0, 0.8f * near), 0.03f);
                at += 0.11f + 0.05f * Chance(random);
            }
            break;
        }
    }
    return loop.Finish(-9.0f);
}

// Two crickets, one on each side, chirping in threes at their own pace.
StereoWave Crickets() {
    Loop loop(4.0f);
    loop.AddNoiseBed(0xC41C0001u, 0.0f, 0.7f, [](float) { return 800.0f; }, [](float) { return 0.03f; });
    const float periods[] = {0.5f, 0.8f};
    const float pitches[] = {4600.0f, 4100.0f};
    for (int cricket = 0; cricket < 2; ++cricket) {
        const float pan = cricket == 0 ? -0.6f : 0.6f;
        for (float at = 0.1f * cricket; at < loop.Seconds() - 0.01f; at += periods[cricket])
            for (int pulse = 0; pulse < 3; ++pulse)
                loop.Add(at + 0.035f * pulse, 0.025f, pan, Chirp(pitches[cricket], pitches[cricket], 0.025f, 0.5f));
    }
    return loop.Finish(-10.0f);
}

// A small bird's trill: a run of quick falling notes, faster towards the end, and a closing flourish.
StereoWave BirdTrill() {
    Loop loop(2.4f);
    Noise random(0xB12D0001u);
    float at = 0.05f;
    const int notes = 11;
    for (int n = 0; n < notes; ++n) {
        const float length = 0.055f - 0.002f * n;
        const float top = 5200.0f - 60.0f * n + 150.0f * random.Next();
        Sing(loop, at, 0.1f, Syllable(top, top * 0.72f, length, 0, 0, 0.5f + 0.03f * n), length);
        at += length + 0.028f - 0.001f * n;
    }
    Sing(loop, at + 0.04f, 0.1f, Syllable(3300.0f, 4600.0f, 0.12f, 38.0f, 260.0f, 0.8f), 0.12f);
    Sing(loop, at + 0.2f, 0.1f, Syllable(4400.0f, 3000.0f, 0.18f, 0, 0, 0.7f), 0.18f);
    return loop.Finish(-8.0f);
}

// A blackbird's fluted phrase: a few low, mellow notes that glide and warble.
StereoWave BirdWhistle() {
    Loop loop(2.2f);
    const float notes[][4] = {// start, from Hz, to Hz, length
                              {0.05f, 1900.0f, 2350.0f, 0.22f},
                              {0.32f, 2450.0f, 2200.0f, 0.16f},
                              {0.52f, 2100.0f, 2800.0f, 0.12f},
                              {0.68f, 2900.0f, 1800.0f, 0.34f},
                              {1.1f, 3400.0f, 3900.0f, 0.06f},
                              {1.19f, 3900.0f, 3300.0f, 0.07f}};
    for (const auto& note : notes)
        Sing(loop, note[0], -0.15f, Syllable(note[1], note[2], note[3], 17.0f, 30.0f, 0.8f), note[3]);
    return loop.Finish(-9.0f);
}

// A tawny owl far off: a long hoot, a pause, a short one and a long quavering one.
StereoWave OwlHoot() {
    Loop loop(3.6f);
    auto hoot = [](float hz, float length, float quaver) {
        return [=](float t) {
            if (t >= length) return 0.0f;
            const float x = t / length;
            const float envelope = std::min(1.0f, x / 0.2f) * std::pow(1.0f - x, 0.6f);
            const float tremble = 1.0f - quaver * (0.5f + 0.5f * std::sin(2.0f * kPi * 9.0f * t));
            const float phase = 2.0f * kPi * (hz * t - 0.06f * hz * t * t / (2.0f * length));
            return envelope * tremble * (std::sin(phase) + 0.18f * std::sin(2.0f * phase) + 0.05f * std::sin(3.0f * phase));
        };
    };
    loop.Add(0.05f, 0.75f, 0.0f, hoot(420.0f, 0.75f, 0.0f));
    loop.Add(1.5f, 0.22f, 0.0f, hoot(400.0f, 0.22f, 0.0f));
    loop.Add(1.85f, 1.5f, 0.0f, hoot(410.0f, 1.5f, 0.45f));
    loop.AddNoiseBed(0x0A1E0001u, 0.0f, 1.2f, [](float) { return 420.0f; }, [](float p) {
        return 0.04f * (p < 0.25f ? std::sin(kPi * p / 0.25f) : p > 0.5f && p < 0.92f ? std::sin(kPi * (p - 0.5f) / 0.42f) : 0.0f);
    });
    return loop.Finish(-12.0f);
}

// Frogs by the river: each croak a buzz of quick throaty pulses, two frogs answering each other.
StereoWave Frogs() {
    Loop loop(5.0f);
    auto croak = [](float pulseHz, float length, float formant) {
        return [=](float t) {
            if (t >= length) return 0.0f;
            const float within = std::fmod(t * pulseHz, 1.0f) / pulseHz;  // seconds since the last pulse
            const float pulse = std::exp(-within / 0.006f);
            const float envelope = std::sin(kPi * t / length);
            return envelope * pulse *
                   (std::sin(2.0f * kPi * formant * within) + 0.6f * std::sin(2.0f * kPi * 2.3f * formant * within));
        };
    };
    Noise random(0xF2060001u);
    const float frogs[][4] = {// pan, pulses a second, formant Hz, first croak
                              {-0.5f, 38.0f, 520.0f, 0.1f},
                              {0.55f, 46.0f, 700.0f, 0.7f}};
    for (const auto& frog : frogs)
        for (float at = frog[3]; at < 4.4f; at += 1.1f + 0.5f * Chance(random))
            loop.Add(at, 0.34f, frog[0], croak(frog[1], 0.3f + 0.06f * random.Next(), frog[2]));
    return loop.Finish(-10.0f);
}

// A river running past: a low rush of water and many small bubbling notes that rise as they burst.
StereoWave River() {
    Loop loop(8.0f);
    loop.AddNoiseBed(0x21BE0001u, -0.4f, 1.4f, [](float) { return 320.0f; },
                     [](float p) { return 0.5f + 0.15f * Wave01(p, 3); });
    loop.AddNoiseBed(0x21BE0002u, 0.4f, 1.6f, [](float p) { return 800.0f + 200.0f * Wave01(p, 2); },
                     [](float p) { return 0.22f + 0.08f * Wave01(p + 0.3f, 5); });
    Noise random(0x21BE0003u);
    for (int i = 0; i < 420; ++i) {
        const float at = Chance(random) * loop.Seconds();
        const float hz = 500.0f + 900.0f * Chance(random) * Chance(random);
        const float length = 0.015f + 0.03f * Chance(random);
        const float loud = 0.08f + 0.12f * Chance(random);
        loop.Add(at, length, 0.8f * random.Next(), [=](float t) {
            const float x = t / length;
            const float phase = 2.0f * kPi * hz * (t + 0.9f * t * t / length);  // rising as the bubble bursts
            return loud * std::sin(kPi * x) * std::exp(-2.0f * x) * std::sin(phase);
        });
    }
    return loop.Finish(-8.0f);
}

// Gulls over a harbour: each cry a nasal call that climbs and falls, a few birds near and far.
StereoWave Gulls() {
    Loop loop(6.0f);
    auto cry = [](float hz, float length, float loud) {
        return [=](float t) {
            if (t >= length) return 0.0f;
            const float x = t / length;
            const float pitch = hz * (1.0f + 0.35f * std::sin(kPi * std::min(1.0f, x * 1.4f)) - 0.25f * x);
            const float envelope = std::min(1.0f, x / 0.08f) * std::pow(1.0f - x, 0.8f);
            const float phase = 2.0f * kPi * pitch * t;
            // A reedy voice: strong upper partials, a little roughness.
            return loud * envelope *
                   (0.6f * std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.35f * std::sin(3.0f * phase) +
                    0.2f * std::sin(5.0f * phase)) *
                   (0.85f + 0.15f * std::sin(2.0f * kPi * 70.0f * t));
        };
    };
    Noise random(0x6A110001u);
    float at = 0.2f;
    for (int call = 0; call < 5 && at < 5.2f; ++call) {
        const float pan = 0.8f * random.Next(), near = 0.5f + 0.5f * Chance(random);
        const float hz = 900.0f + 400.0f * Chance(random);
        const int cries = 2 + int(3 * Chance(random));
        for (int k = 0; k < cries && at < 5.6f; ++k) {
            const float length = k == 0 ? 0.42f : 0.2f + 0.08f * Chance(random);
            loop.Add(at, length, pan, cry(hz * (k == 0 ? 0.85f : 1.0f), length, near));
            at += length + 0.06f + 0.05f * Chance(random);
        }
        at += 0.4f + 0.6f * Chance(random);
    }
    return loop.Finish(-11.0f);
}

// A waterfall some way off: a deep, steady roar with a brighter spray over it that swells now and then.
StereoWave Waterfall() {
    Loop loop(8.0f);
    loop.AddNoiseBed(0x3A7F0001u, -0.3f, 0.8f, [](float) { return 180.0f; },
                     [](float p) { return 0.9f + 0.1f * Wave01(p, 2); });
    loop.AddNoiseBed(0x3A7F0002u, 0.3f, 0.9f, [](float) { return 220.0f; },
                     [](float p) { return 0.85f + 0.15f * Wave01(p + 0.4f, 3); });
    loop.AddNoiseBed(0x3A7F0003u, 0.0f, 1.2f, [](float p) { return 1400.0f + 300.0f * Wave01(p, 4); },
                     [](float p) { return 0.3f + 0.12f * Wave01(p + 0.2f, 5); });
    loop.AddNoiseBed(0x3A7F0004u, 0.5f, 1.5f, [](float) { return 3200.0f; }, [](float p) { return 0.1f + 0.05f * Wave01(p, 7); });
    return loop.Finish(-9.0f);
}

// Cicadas in the midday heat: a dense shrill buzz pulsing in long waves, two singers overlapping.
StereoWave Cicadas() {
    Loop loop(6.0f);
    const float singers[][4] = {// pan, carrier Hz, pulses a second, swell cycles over the loop
                                {-0.4f, 5200.0f, 180.0f, 2.0f},
                                {0.45f, 6100.0f, 205.0f, 3.0f}};
    for (const auto& singer : singers) {
        const float seconds = loop.Seconds();
        loop.Add(0.0f, seconds, singer[0], [=](float t) {
            const float swell = 0.35f + 0.65f * Wave01(t / seconds, singer[3]);
            const float within = std::fmod(t * singer[2], 1.0f);
            const float pulse = std::exp(-within * 6.0f);
            const float phase = 2.0f * kPi * singer[1] * t;
            return swell * pulse * (std::sin(phase) + 0.4f * std::sin(1.5f * phase));
        });
    }
    loop.AddNoiseBed(0xC1CA0001u, 0.0f, 2.0f, [](float) { return 5600.0f; }, [](float p) { return 0.15f * (0.4f + 0.6f * Wave01(p, 2)); });
    return loop.Finish(-14.0f);
}

}  // namespace

Wave StereoWave::Interleaved() const {
    Wave both(2 * left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    return both;
}

static const std::map<std::string, std::function<StereoWave()>>& TrackMakers() {
    static const std::map<std::string, std::function<StereoWave()>> makers = {
        {"menu.ogg", [] { return Compose({0x3E4E0001u, 92.0f, 50, kDorian, {0, 5, 3, 4}, false, false, 0.45f, 0.5f}); }},
        {"stage1.ogg", [] { return Compose({0x57A10001u, 112.0f, 45, kDorian, {0, 3, 4, 0}, true, false, 0.3f, 0.3f}); }},
        {"stage2.ogg", [] { return Compose({0x57A20001u, 104.0f, 52, kPhrygian, {0, 1, 0, 6}, true, true, 0.35f, 0.3f}); }},
        {"stage3.ogg", [] { return Compose({0x57A30001u, 120.0f, 43, kMixolydian, {0, 6, 3, 0}, true, true, 0.25f, 0.25f}); }},
        {"stage4.ogg", [] { return Compose({0x57A40001u, 96.0f, 50, kHarmonicMinor, {0, 3, 4, 0}, false, false, 0.4f, 0.45f}); }},
        {"stage5.ogg", [] { return Compose({0x57A50001u, 90.0f, 48, kLydian, {0, 1, 4, 0}, false, true, 0.45f, 0.5f}); }},
        {"stage6.ogg", [] { return Compose({0x57A60001u, 126.0f, 42, kMinor, {0, 5, 6, 4}, true, true, 0.25f, 0.25f}); }},
        {"stage7.ogg", [] { return Compose({0x57A70001u, 100.0f, 46, kMajor, {0, 4, 5, 3}, true, false, 0.35f, 0.35f}); }},
        {"stage_start.ogg", StageStart},
        // The world map: an unhurried tune for looking over the journey.
        {"map.ogg", [] { return Compose({0x3A900001u, 88.0f, 45, kMixolydian, {0, 3, 5, 4}, false, true, 0.4f, 0.45f}); }},
        {"all_point_flash.ogg", PointShimmer},
        // The cut-scenes: the music behind the history screen, and a land's arrival, night and dawn.
        {"cutscenes.ogg", [] { return Compose({0xC0750001u, 80.0f, 45, kDorian, {0, 5, 3, 4, 0, 3, 5, 4}, false, false, 0.5f, 0.6f}); }},
        // The prologue: one long piece under the flight over the sea, the storm, the map and the altar.
        {"mult_intro.ogg", [] { return Compose({0xC0A00001u, 84.0f, 45, kDorian, {0, 5, 3, 4, 0, 5, 6, 4, 0, 3, 5, 4, 0, 5, 3, 0}, false, true, 0.45f, 0.6f}); }},
        {"mult_arrival.ogg", [] { return Compose({0xC0A10001u, 96.0f, 48, kMixolydian, {0, 4, 5, 0, 3, 4, 0, 0}, false, true, 0.4f, 0.45f}); }},
        {"mult_night.ogg", [] { return Compose({0xC0A20001u, 72.0f, 45, kHarmonicMinor, {0, 3, 5, 4, 0, 5, 3, 4}, false, false, 0.55f, 0.7f}); }},
        {"mult_dawn.ogg", [] { return Compose({0xC0A30001u, 84.0f, 50, kLydian, {0, 4, 1, 0, 5, 4, 1, 0}, false, false, 0.45f, 0.55f}); }},
        // The Pantheon above the clouds: slow, bright and airy, no drums, the melody ringing long.
        {"pantheon.ogg", [] { return Compose({0x9A4E0001u, 84.0f, 45, kLydian, {0, 4, 5, 1}, false, false, 0.55f, 0.8f}); }},
        {"rain.ogg", Rain},
        {"wind.ogg", Wind},
        {"sea.ogg", Sea},
        {"birds.ogg", Birds},
        {"crickets.ogg", Crickets},
        {"crystal_appearing.ogg", CrystalAppearing},
        {"stone_hum1.ogg", [] { return StoneHum(0); }},
        {"stone_hum2.ogg", [] { return StoneHum(1); }},
        {"stone_hum3.ogg", [] { return StoneHum(2); }},
        {"stone_hum4.ogg", [] { return StoneHum(3); }},
        {"stone_hum5.ogg", [] { return StoneHum(4); }},
        {"stone_hum6.ogg", [] { return StoneHum(5); }},
        {"stone_hum7.ogg", [] { return StoneHum(6); }},
        {"bird_trill.ogg", BirdTrill},
        {"bird_whistle.ogg", BirdWhistle},
        {"owl.ogg", OwlHoot},
        {"frogs.ogg", Frogs},
        {"river.ogg", River},
        {"gulls.ogg", Gulls},
        {"waterfall.ogg", Waterfall},
        {"cicadas.ogg", Cicadas},
    };
    return makers;
}

std::vector<std::string> TrackNames() { return NamesOf(TrackMakers()); }

StereoWave MakeTrack(const std::string& name) {
    const auto& makers = TrackMakers();
    auto found = makers.find(name);
    return found == makers.end() ? StereoWave() : found->second();
}
