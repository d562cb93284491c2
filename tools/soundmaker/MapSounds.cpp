#include "MapSounds.h"

#include <cmath>
#include <functional>
#include <map>

#include "OutputList.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPeak = -6.0f;

Wave Finished(Wave wave, float fadeIn, float fadeOut) {
    FadeEdges(wave, fadeIn, fadeOut);
    SetPeak(wave, kPeak);
    return wave;
}

// The journey scroll turning to its new page: a dry rustle of paper, crackles as it unrolls, and the soft
// knock of the roll settling.
Wave MoveRoll() {
    Wave wave = Silence(0.9f);
    Noise noise(0x3A9A0001u);
    AddWhoosh(wave, noise, 0.0f, 0.75f, [](float t) { return 2400.0f + 1800.0f * std::sin(kPi * t); }, Hump(0.35f),
              0.7f);
    Noise crackle(0x3A9A0002u);
    for (int i = 0; i < 26; ++i) {
        const float at = 0.02f + 0.66f * std::fabs(crackle.Next());
        const float hz = 3000.0f + 2500.0f * std::fabs(crackle.Next());
        AddWhoosh(wave, noise, at, 0.012f, [hz](float) { return hz; }, Hump(0.2f),
                  1.5f + 0.5f * std::fabs(crackle.Next()));
    }
    AddStrike(wave, 0.72f, 180.0f, 0.5f, 0.05f);
    AddStrike(wave, 0.72f, 410.0f, 0.2f, 0.02f);
    return Finished(wave, 0.004f, 0.08f);
}

// The flag lifted and carried: cloth flapping in the wind of the move, quick at first and slowing.
Wave MoveFlag() {
    Wave wave = Silence(1.3f);
    Noise noise(0xF1A90001u);
    AddWhoosh(wave, noise, 0.0f, 1.3f, [](float t) { return 700.0f + 500.0f * std::sin(kPi * t); }, Hump(0.3f), 0.8f);
    // Each flap is a short burst of low noise; they come every 70 ms and drift apart as the flag slows.
    float at = 0.05f;
    for (int i = 0; at < 1.1f; ++i) {
        const float level = 0.9f * std::exp(-at * 1.6f);
        AddWhoosh(wave, noise, at, 0.05f, [](float t) { return 900.0f + 900.0f * t; },
                  [level](float t) { return level * std::sin(kPi * t); }, 1.2f);
        at += 0.07f + 0.012f * i;
    }
    return Finished(wave, 0.01f, 0.15f);
}

// A new country comes into view: a bright rising call of bells over a warm swell.
Wave NewCountry() {
    Wave wave = Silence(2.2f);
    Noise noise(0x4E3C0001u);
    AddWhoosh(wave, noise, 0.0f, 1.0f, [](float t) { return 600.0f * std::pow(6.0f, t); }, Hump(0.7f), 0.8f);
    const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 5; ++i) AddChime(wave, 0.12f * i, notes[i], 0.9f - 0.08f * i, 0.45f);
    AddSwell(wave, 0.3f, 1.8f, 261.63f, [](float t) { return 0.25f * std::sin(kPi * t); });
    AddSwell(wave, 0.3f, 1.8f, 392.0f, [](float t) { return 0.18f * std::sin(kPi * t); });
    AddChime(wave, 0.62f, 1568.0f, 0.35f, 0.8f);
    return Finished(wave, 0.004f, 0.3f);
}

// Every artefact of the country in its slot: a full chord struck twice, the second time an octave up.
Wave AllCollected() {
    Wave wave = Silence(2.0f);
    const float chord[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i) {
        AddChime(wave, 0.0f + 0.03f * i, chord[i], 0.8f, 0.5f);
        AddChime(wave, 0.38f + 0.03f * i, 2.0f * chord[i], 0.6f, 0.7f);
    }
    AddSwell(wave, 0.38f, 1.5f, 1046.5f, [](float t) { return 0.2f * (1.0f - t); });
    return Finished(wave, 0.002f, 0.3f);
}

const std::map<std::string, std::function<Wave()>>& Makers() {
    static const std::map<std::string, std::function<Wave()>> makers = {
        {"map_move_roll.wav", MoveRoll},
        {"map_move_flag.wav", MoveFlag},
        {"map_new_country.wav", NewCountry},
        {"map_all_collected.wav", AllCollected},
    };
    return makers;
}

}  // namespace

Wave MakeMapSound(const std::string& name) {
    auto found = Makers().find(name);
    return found == Makers().end() ? Wave() : found->second();
}

std::vector<std::string> MapSoundNames() { return NamesOf(Makers()); }
