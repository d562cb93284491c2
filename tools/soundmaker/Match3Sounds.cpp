/*
 * Synthesises the match-3 sounds in code. A table ties file names to maker functions, which lay
 * strikes, chimes, swells or noise into a silent wave and pass it through Finished for its fades
 * and level. Tap, Slide and Bells are shared recipes; sounds with a shape of their own are built
 * by hand. The table is filled on first use and serves both the list of names and the lookup,
 * while a sound is computed afresh at every request.
 */
#include "Match3Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "OutputList.h"

namespace {

constexpr float kPeak = -6.0f;
// Sounds of every move and every match stay under the rarer ones.
constexpr float kMovePeak = -10.0f;

// The fades come first so that the level is set on what remains after them; the other way round, a
// peak lying inside a fade would end up too low.
Wave Finished(Wave wave, float fadeIn, float fadeOut, float peak) {
    FadeEdges(wave, fadeIn, fadeOut);
    SetPeak(wave, peak);
    return wave;
}

// The pitch moves by equal ratios in equal time. With t from 0 to 1, a sweep from 900 to 1600 Hz
// passes 1200 Hz halfway. Both ends must be above zero.
Curve Sweep(float fromHz, float toHz) {
    return [=](float t) { return fromHz * std::pow(toHz / fromHz, t); };
}

Curve Steady(float hz) {
    return [hz](float) { return hz; };
}

// A stone tapping on stone: a short bright strike with a grain of noise.
Wave Tap(std::uint32_t seed, float hz, float seconds, float peak) {
    Wave wave = Silence(seconds);
    Noise noise(seed);
    // The decays scale with the length: 0.08 s gives 0.02 s here and 0.008 s for the overtone,
    // while the noise grain stays at 0.01 s.
    AddStrike(wave, 0.0f, hz, 1.0f, seconds * 0.25f);
    AddStrike(wave, 0.0f, hz * 2.7f, 0.35f, seconds * 0.1f);
    AddWhoosh(wave, noise, 0.0f, 0.01f, Steady(hz * 3.0f), Hump(0.2f), 0.9f);
    return Finished(wave, 0.0005f, seconds * 0.3f, peak);
}

Wave Slide(std::uint32_t seed, float fromHz, float toHz, float seconds, float peak) {
    Wave wave = Silence(seconds);
    Noise noise(seed);
    AddWhoosh(wave, noise, 0.0f, seconds, Sweep(fromHz, toHz), Hump(0.4f), 1.2f);
    return Finished(wave, 0.005f, seconds * 0.3f, peak);
}

// Bells one after another, pitches in Hz, step seconds apart.
Wave Bells(const std::vector<float>& pitches, float step, float decay, float peak) {
    // The last bell starts at step * (size - 1), which leaves it one step and three decays to
    // ring. Two bells with step 0.06 and decay 0.3 make 1.02 s.
    Wave wave = Silence(step * pitches.size() + decay * 3.0f);
    for (size_t k = 0; k < pitches.size(); ++k) AddChime(wave, step * k, pitches[k], 1.0f, decay);
    return Finished(wave, 0.001f, decay, peak);
}

// The n-th match of a chain rings a step higher on a pentatonic ladder.
Wave MatchBell(int n) {
    // Semitones above 523.25 Hz. n counts from 1: n = 6 picks 12, an octave up at 1046.5 Hz, and n
    // = 11 would start the ladder again.
    static const float kSteps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    const float hz = 523.25f * std::pow(2.0f, kSteps[(n - 1) % 10] / 12.0f);
    return Bells({hz, hz * 1.5f}, 0.05f, 0.18f, kMovePeak);
}

Wave WrongMove() {
    Wave wave = Silence(0.3f);
    AddSwell(wave, 0.0f, 0.12f, 196.0f, Hump(0.2f));
    AddSwell(wave, 0.13f, 0.14f, 185.0f, Hump(0.2f));
    return Finished(wave, 0.004f, 0.05f, kMovePeak);
}

Wave LevelLost() {
    Wave wave = Silence(1.6f);
    const float notes[] = {392.0f, 349.2f, 311.1f, 261.6f};
    // Notes start 0.3 s apart but last 0.5 s, so neighbours overlap; the last ends at 1.4 s,
    // inside the wave.
    for (int k = 0; k < 4; ++k) AddSwell(wave, 0.3f * k, 0.5f, notes[k], Hump(0.15f));
    return Finished(wave, 0.01f, 0.3f, kPeak);
}

Wave TimeUp() {
    Wave wave = Silence(0.9f);
    for (int k = 0; k < 3; ++k) AddStrike(wave, 0.25f * k, 1568.0f, 1.0f, 0.06f);
    return Finished(wave, 0.001f, 0.1f, kPeak);
}

Wave IceClick() {
    Wave wave = Tap(0x1CE00001u, 2400.0f, 0.12f, kMovePeak);
    Wave shimmer = Silence(0.12f);
    AddChime(shimmer, 0.01f, 3520.0f, 0.5f, 0.04f);
    for (size_t k = 0; k < wave.size() && k < shimmer.size(); ++k) wave[k] += shimmer[k];
    // Tap has already levelled its wave and the shimmer adds to it, so the sum is brought back to
    // the peak.
    return Finished(wave, 0.0005f, 0.03f, kMovePeak);
}

Wave SunAdd() {
    Wave wave = Silence(0.5f);
    AddSwell(wave, 0.0f, 0.45f, 880.0f, Hump(0.3f));
    AddSwell(wave, 0.05f, 0.4f, 1318.5f, Hump(0.3f));
    return Finished(wave, 0.01f, 0.1f, kMovePeak);
}

// A stone bursting under the lightning: a deep thump whose pitch drops as it dies, a crack of gravel
// falling from bright to dull, and a short rumble under both. A Flash sets off one for every stone it
// strikes, a tenth of a second apart, so each is short and kept under the rarer sounds.
Wave Boom() {
    constexpr float kSeconds = 0.6f;
    Wave wave = Silence(kSeconds);
    // The thump: the pitch falls from 150 Hz to 42 Hz within its first tenth of a second.
    float phase = 0.0f;
    for (size_t k = 0; k < wave.size(); ++k) {
        const float t = float(k) / kSampleRate;
        const float hz = 42.0f + 108.0f * std::exp(-t / 0.035f);
        // The phase is summed sample by sample because hz keeps changing; multiplying the current
        // hz by t instead would bend the pitch wrongly.
        phase += 6.2831853f * hz / kSampleRate;
        const float attack = std::min(1.0f, t / 0.002f);
        wave[k] += attack * std::exp(-t / 0.16f) * std::sin(phase);
    }
    Noise noise(0xB0030001u);
    AddWhoosh(wave, noise, 0.0f, 0.30f, Sweep(2600.0f, 260.0f),
              [](float t) { return 0.9f * std::exp(-t * 7.0f) * std::min(1.0f, t * 150.0f); }, 0.7f);
    Noise rumble(0xB0030002u);
    AddWhoosh(wave, rumble, 0.01f, kSeconds - 0.02f, Steady(95.0f),
              [](float t) { return 0.7f * std::exp(-t * 4.5f) * std::min(1.0f, t * 40.0f); }, 0.5f);
    // This gives -8, between the moves at -10 and the rarer sounds at -6.
    return Finished(wave, 0.001f, 0.12f, kMovePeak + 2.0f);
}

}  // namespace

static const std::map<std::string, std::function<Wave()>>& Match3SoundMakers() {
    // The lambda runs once, at the first call, so that the loop below can add its entries before
    // the map becomes const.
    static const std::map<std::string, std::function<Wave()>> makers = [] {
        std::map<std::string, std::function<Wave()>> m = {
            {"m3_chip_select.wav", [] { return Tap(0x5E1EC701u, 1400.0f, 0.08f, kMovePeak); }},
            {"m3_chip_move.wav", [] { return Slide(0x30FE0001u, 900.0f, 1600.0f, 0.18f, kMovePeak); }},
            {"m3_chip_wrong.wav", WrongMove},
            {"m3_chip_knock.wav", [] { return Tap(0x0C0C0001u, 420.0f, 0.1f, kMovePeak - 4.0f); }},
            {"m3_lock_click.wav", [] { return Tap(0x10C00001u, 2100.0f, 0.1f, kMovePeak); }},
            {"m3_ice_click.wav", IceClick},
            {"m3_hint.wav", [] { return Bells({1046.5f, 1318.5f}, 0.09f, 0.2f, kMovePeak); }},
            {"m3_time_up.wav", TimeUp},
            {"m3_level_lost.wav", LevelLost},
            {"m3_panel_slide.wav", [] { return Slide(0x5A1DE001u, 300.0f, 900.0f, 0.7f, kPeak); }},
            {"m3_sun_add.wav", SunAdd},
            {"m3_chip_to_sun.wav", [] { return Bells({784.0f, 987.8f, 1174.7f, 1568.0f}, 0.06f, 0.25f, kPeak); }},
            {"m3_chain1.wav", [] { return Bells({523.3f, 659.3f, 784.0f}, 0.08f, 0.3f, kPeak); }},
            {"m3_chain2.wav", [] { return Bells({587.3f, 740.0f, 880.0f, 1174.7f}, 0.08f, 0.3f, kPeak); }},
            {"m3_chain3.wav", [] { return Bells({659.3f, 830.6f, 987.8f, 1318.5f, 1661.2f}, 0.08f, 0.35f, kPeak); }},
            {"m3_take_bonus.wav", [] { return Slide(0x7A4EB001u, 700.0f, 1800.0f, 0.2f, kMovePeak); }},
            {"m3_drop_bonus.wav", [] { return Slide(0xD40BB001u, 1600.0f, 500.0f, 0.2f, kMovePeak); }},
            {"m3_start_level.wav", [] { return Bells({392.0f, 523.3f, 659.3f, 784.0f}, 0.12f, 0.5f, kPeak); }},
            {"m3_go.wav", [] { return Bells({784.0f, 1046.5f}, 0.06f, 0.3f, kPeak); }},
            {"m3_bonus_fly.wav", [] { return Slide(0xF1B0B001u, 600.0f, 1500.0f, 0.3f, kMovePeak); }},
            {"m3_sun_ray.wav", [] { return Slide(0x5A2A1001u, 1200.0f, 2400.0f, 0.35f, kMovePeak); }},
            {"m3_sun_hit.wav", [] { return Tap(0x5A4171u, 260.0f, 0.2f, kMovePeak); }},
            {"m3_ice_break.wav", IceClick},
            {"m3_unlock.wav", [] { return Tap(0x0A1C0001u, 1800.0f, 0.12f, kMovePeak); }},
            {"m3_boom.wav", Boom},
        };
        // n is captured by value because the maker runs long after the loop variable is gone.
        for (int n = 1; n <= 10; ++n) m["m3_match" + std::to_string(n) + ".wav"] = [n] { return MatchBell(n); };
        return m;
    }();
    return makers;
}

std::vector<std::string> Match3SoundNames() { return NamesOf(Match3SoundMakers()); }

Wave MakeMatch3Sound(const std::string& name) {
    const auto& makers = Match3SoundMakers();
    auto found = makers.find(name);
    // MakeSound in Sounds.cpp takes the empty wave as its cue to try the map sounds next.
    return found == makers.end() ? Wave() : found->second();
}
