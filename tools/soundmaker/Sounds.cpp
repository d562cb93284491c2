#include "Sounds.h"

#include "Match3Sounds.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace {

// Every sound but the hover tick stands at -6 dBFS; the tick, heard on every
// pass of the mouse, is kept well under the clicks.
constexpr float kPeak = -6.0f;
constexpr float kHoverPeak = -14.0f;

Curve Sweep(float fromHz, float toHz) {
    return [=](float t) { return fromHz * std::pow(toHz / fromHz, t); };
}

Wave Finished(Wave wave, float fadeIn, float fadeOut, float peak = kPeak) {
    FadeEdges(wave, fadeIn, fadeOut);
    SetPeak(wave, peak);
    return wave;
}

// A soft wooden knock: a low body with two quickly dying overtones and a
// breath of noise for the contact.
struct Knock {
    std::uint32_t seed;
    float bodyHz, bodyDecay;
    float secondHz, secondLevel;
    float thirdHz, thirdLevel;
    float breathHz;
};

Wave Knocked(const Knock& knock) {
    Wave wave = Silence(0.080f);
    Noise noise(knock.seed);
    AddStrike(wave, 0.0f, knock.bodyHz, 1.0f, knock.bodyDecay);
    AddStrike(wave, 0.0f, knock.secondHz, knock.secondLevel, 0.006f);
    AddStrike(wave, 0.0f, knock.thirdHz, knock.thirdLevel, 0.003f);
    const float breath = knock.breathHz;
    AddWhoosh(wave, noise, 0.0f, 0.006f, [breath](float) { return breath; }, Hump(0.2f), 0.8f);
    return Finished(wave, 0.0005f, 0.020f);
}

Wave ButtonClick() { return Knocked({0x0B177001u, 820.0f, 0.012f, 1930.0f, 0.45f, 3100.0f, 0.2f, 2500.0f}); }

// The same knock on another spot of the board, so that quick clicks do not all sound alike.
Wave ButtonClickOther() { return Knocked({0x0B177002u, 740.0f, 0.013f, 1760.0f, 0.5f, 2950.0f, 0.18f, 2300.0f}); }

Wave MouseOverButton() {
    Wave wave = Silence(0.060f);
    AddChime(wave, 0.0f, 2637.0f, 1.0f, 0.010f);
    return Finished(wave, 0.001f, 0.015f, kHoverPeak);
}

Wave CheckboxClick() {
    Wave wave = Silence(0.060f);
    Noise noise(0x0C4EC801u);
    AddStrike(wave, 0.0f, 1250.0f, 1.0f, 0.008f);
    AddStrike(wave, 0.0f, 2600.0f, 0.4f, 0.004f);
    AddWhoosh(wave, noise, 0.0f, 0.004f, [](float) { return 3200.0f; }, Hump(0.2f), 0.8f);
    return Finished(wave, 0.0005f, 0.015f);
}

Wave SliderClick() {
    Wave wave = Silence(0.040f);
    AddStrike(wave, 0.0f, 1800.0f, 1.0f, 0.005f);
    AddStrike(wave, 0.0f, 3600.0f, 0.3f, 0.0025f);
    return Finished(wave, 0.0005f, 0.010f);
}

// Air moving past: two bands of noise that climb and settle back while the
// sound rises and falls.
Wave FlyWindow() {
    Wave wave = Silence(0.400f);
    Noise noise(0xF1E0A001u);
    const Curve centre = [](float t) { return 700.0f + 1100.0f * std::sin(3.14159265f * t); };
    AddWhoosh(wave, noise, 0.0f, 0.400f, centre, Hump(0.4f), 0.9f);
    const Curve above = Hump(0.45f);
    AddWhoosh(wave, noise, 0.0f, 0.400f, [&](float t) { return 2.2f * centre(t); },
              [&](float t) { return 0.5f * above(t); }, 1.2f);
    return Finished(wave, 0.005f, 0.030f);
}

Wave PushCrossSlide() {
    Wave wave = Silence(0.700f);
    Noise noise(0x9054C001u);
    AddWhoosh(wave, noise, 0.0f, 0.700f, Sweep(350.0f, 2500.0f), Hump(0.65f), 1.2f);
    // The faint chime as the new screen settles.
    AddChime(wave, 0.42f, 1568.0f, 0.06f, 0.080f);
    AddChime(wave, 0.50f, 2093.0f, 0.04f, 0.070f);
    return Finished(wave, 0.005f, 0.040f);
}

Wave PopCrossSlide() {
    Wave wave = Silence(0.700f);
    Noise noise(0x90BC5001u);
    AddWhoosh(wave, noise, 0.0f, 0.700f, Sweep(2500.0f, 350.0f), Hump(0.35f), 1.2f);
    return Finished(wave, 0.005f, 0.040f);
}

// A quiet major chord that swells and ebbs, with a little air over it.
Wave WindowFade() {
    Wave wave = Silence(0.300f);
    Noise noise(0xFADE0001u);
    const Curve swell = Hump(0.55f);
    AddSwell(wave, 0.0f, 0.300f, 523.25f, [&](float t) { return 0.5f * swell(t); });
    AddSwell(wave, 0.0f, 0.300f, 659.25f, [&](float t) { return 0.35f * swell(t); });
    AddSwell(wave, 0.0f, 0.300f, 783.99f, [&](float t) { return 0.25f * swell(t); });
    AddWhoosh(wave, noise, 0.0f, 0.300f, [](float) { return 1200.0f; }, [&](float t) { return 0.4f * swell(t); },
              0.7f);
    return Finished(wave, 0.005f, 0.030f);
}

Wave ShowTooltip() {
    Wave wave = Silence(0.200f);
    AddChime(wave, 0.0f, 1318.5f, 1.0f, 0.045f);
    AddChime(wave, 0.07f, 1760.0f, 0.8f, 0.045f);
    return Finished(wave, 0.001f, 0.030f);
}

// Parchment unrolling: bright noise that crackles in small grains, over a
// duller band for the body of the sheet, then a chime as it lies open.
Wave TipWindow() {
    Wave wave = Silence(0.500f);
    Noise noise(0x71B00001u);
    Noise grains(0x71B00002u);
    float grain = 0.0f;
    const Curve unroll = Hump(0.3f);
    const Curve crackle = [&](float t) {
        grain += 0.02f * (std::fabs(grains.Next()) - grain);  // a few milliseconds of smoothing
        return unroll(t) * (0.3f + 1.4f * grain);
    };
    AddWhoosh(wave, noise, 0.0f, 0.350f, Sweep(2600.0f, 4200.0f), crackle, 1.5f);
    AddWhoosh(wave, noise, 0.0f, 0.350f, [](float) { return 900.0f; },
              [&](float t) { return 0.5f * unroll(t); }, 0.8f);
    AddChime(wave, 0.30f, 1046.5f, 0.35f, 0.060f);
    AddChime(wave, 0.34f, 1568.0f, 0.25f, 0.050f);
    return Finished(wave, 0.005f, 0.030f);
}

// Thunder: a crack of bright noise when the strike is near, then a low rumble that rolls in swells
// of its own and dies away over seconds. Each seed rolls differently.
Wave Thunder(std::uint32_t seed, float seconds, float crack, float rumbleHz) {
    Wave wave = Silence(seconds);
    Noise noise(seed);
    if (crack > 0.0f) {
        AddWhoosh(wave, noise, 0.0f, 0.35f, Sweep(3200.0f, 500.0f),
                  [=](float t) { return crack * std::exp(-t * 9.0f) * std::min(1.0f, t * 60.0f); }, 0.6f);
    }
    Noise rolls(seed ^ 0x7E0D7E0Du);
    float roll = 0.5f;
    const Curve rumble = [&](float t) {
        roll += 0.0002f * (std::fabs(rolls.Next()) * 2.0f - roll);  // swells about a tenth of a second long
        const float rise = std::min(1.0f, t * seconds / 0.08f);
        return rise * std::exp(-2.4f * t) * (0.35f + 0.9f * roll);
    };
    AddWhoosh(wave, noise, 0.02f, seconds - 0.02f, [=](float t) { return rumbleHz * (1.2f - 0.5f * t); }, rumble,
              0.5f);
    Noise under(seed + 1);
    AddWhoosh(wave, under, 0.05f, seconds - 0.05f, [=](float) { return 0.55f * rumbleHz; },
              [](float t) { return 0.8f * std::exp(-1.6f * t) * std::min(1.0f, t * 20.0f); }, 0.7f);
    return Finished(wave, 0.004f, 0.300f);
}

}  // namespace

Wave MakeSound(const std::string& name) {
    static const std::map<std::string, Wave (*)()> makers = {
        {"button_click.wav", ButtonClick},   {"button_click2.wav", ButtonClickOther},
        {"mouse_over_button.wav", MouseOverButton},
        {"checkbox_click.wav", CheckboxClick}, {"slider_click.wav", SliderClick},
        {"fly_window.wav", FlyWindow},       {"push_cross_slide.wav", PushCrossSlide},
        {"pop_cross_slide.wav", PopCrossSlide}, {"window_fade.wav", WindowFade},
        {"show_tooltip.wav", ShowTooltip},   {"tip_window.wav", TipWindow},
        {"thunder1.wav", [] { return Thunder(0x7D011001u, 2.6f, 0.9f, 160.0f); }},
        {"thunder2.wav", [] { return Thunder(0x7D011002u, 3.2f, 0.0f, 120.0f); }},
        {"thunder3.wav", [] { return Thunder(0x7D011003u, 3.8f, 0.5f, 100.0f); }},
        {"thunder4.wav", [] { return Thunder(0x7D011004u, 2.2f, 1.0f, 190.0f); }},
        {"thunder5.wav", [] { return Thunder(0x7D011005u, 4.0f, 0.0f, 90.0f); }},
    };
    auto found = makers.find(name);
    return found == makers.end() ? MakeMatch3Sound(name) : found->second();
}
