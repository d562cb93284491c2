#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "MapSounds.h"
#include "Match3Sounds.h"
#include "OutputList.h"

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

// --- The artefacts ---

// An element settling into its artefact: a short glassy ping over a breath of air.
Wave ElementArrived(std::uint32_t seed, float hz) {
    Wave wave = Silence(0.350f);
    Noise noise(seed);
    AddWhoosh(wave, noise, 0.0f, 0.120f, Sweep(1800.0f, 3400.0f), Hump(0.7f), 1.0f);
    AddChime(wave, 0.10f, hz, 1.0f, 0.090f);
    AddChime(wave, 0.13f, hz * 1.5f, 0.5f, 0.070f);
    return Finished(wave, 0.004f, 0.040f);
}

// The whole artefact: a rising arpeggio that rings out.
Wave ArtefactCollected() {
    Wave wave = Silence(1.200f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) AddChime(wave, 0.09f * i, notes[i], 1.0f - 0.1f * i, 0.300f);
    AddSwell(wave, 0.36f, 0.8f, 1046.5f, [](float t) { return 0.15f * (1.0f - t); });
    return Finished(wave, 0.002f, 0.200f);
}

// The artefact leaving the row for its slot: air that falls in pitch.
Wave FlyArtefactDown() {
    Wave wave = Silence(0.900f);
    Noise noise(0xA27EF001u);
    AddWhoosh(wave, noise, 0.0f, 0.900f, Sweep(2600.0f, 500.0f), Hump(0.3f), 1.1f);
    return Finished(wave, 0.005f, 0.080f);
}

// The crystal ready to be taken: two bright bells a fifth apart, then the octave.
Wave CrystalReady() {
    Wave wave = Silence(0.900f);
    AddChime(wave, 0.0f, 1318.5f, 1.0f, 0.200f);
    AddChime(wave, 0.12f, 1975.5f, 0.8f, 0.200f);
    AddChime(wave, 0.24f, 2637.0f, 0.6f, 0.250f);
    return Finished(wave, 0.002f, 0.150f);
}

// The tick turning in on the artefact's back: a firm low knock and a high chime.
Wave BigTick() {
    Wave wave = Silence(0.400f);
    AddStrike(wave, 0.0f, 420.0f, 1.0f, 0.030f);
    AddChime(wave, 0.03f, 1567.98f, 0.6f, 0.080f);
    return Finished(wave, 0.001f, 0.050f);
}

// Picking an artefact up from its slot and putting it back: a lift and a set-down knock.
Wave ArtefactPicked() {
    Wave wave = Silence(0.200f);
    Noise noise(0xA27EF002u);
    AddWhoosh(wave, noise, 0.0f, 0.150f, Sweep(900.0f, 2200.0f), Hump(0.4f), 1.0f);
    AddStrike(wave, 0.0f, 980.0f, 0.5f, 0.015f);
    return Finished(wave, 0.002f, 0.030f);
}

Wave ArtefactDropped() {
    return Knocked({0xA27EF003u, 520.0f, 0.020f, 1300.0f, 0.4f, 2100.0f, 0.15f, 1800.0f});
}

// The mouse over an assembled artefact: a faint glassy tick, under the clicks.
Wave ArtefactMouseOver() {
    Wave wave = Silence(0.090f);
    AddChime(wave, 0.0f, 3135.96f, 1.0f, 0.020f);
    return Finished(wave, 0.001f, 0.020f, kHoverPeak);
}

// The hint is ready again: three bright chimes climbing, the last one ringing on.
Wave HintComplete() {
    Wave wave = Silence(0.700f);
    AddChime(wave, 0.00f, 1318.5f, 0.7f, 0.090f);
    AddChime(wave, 0.08f, 1760.0f, 0.8f, 0.100f);
    AddChime(wave, 0.16f, 2637.0f, 1.0f, 0.250f);
    return Finished(wave, 0.001f, 0.080f);
}

// An extra life: a warm arpeggio up a major chord over a soft swell.
Wave AddLife() {
    Wave wave = Silence(0.900f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) AddChime(wave, 0.09f * i, notes[i], 0.6f + 0.1f * i, 0.160f);
    const Curve swell = Hump(0.4f);
    AddSwell(wave, 0.0f, 0.900f, 261.63f, [&](float t) { return 0.3f * swell(t); });
    return Finished(wave, 0.002f, 0.120f);
}

// The level is won: two chords, the second a fourth higher and held, with a sparkle of air on top.
Wave LevelComplete() {
    Wave wave = Silence(1.600f);
    Noise noise(0x1E7E1C01u);
    const Curve hit = Hump(0.1f), held = Hump(0.2f);
    const Curve first = [&](float t) { return t < 0.3f ? hit(t / 0.3f) : 0.0f; };
    const Curve second = [&](float t) { return t < 0.25f ? 0.0f : held((t - 0.25f) / 0.75f); };
    for (float hz : {392.0f, 493.88f, 587.33f}) AddSwell(wave, 0.0f, 1.600f, hz, [&](float t) { return 0.4f * first(t); });
    for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f})
        AddSwell(wave, 0.0f, 1.600f, hz, [&](float t) { return 0.35f * second(t); });
    AddWhoosh(wave, noise, 0.40f, 0.800f, Sweep(3000.0f, 6000.0f), Hump(0.3f), 1.4f);
    return Finished(wave, 0.005f, 0.300f);
}

// The field's cues: a run of chimes (rising for a gain, falling for a loss) over an optional rush of
// noise, so that each bonus, the sun and the level's end have a voice of their own.
struct Cue {
    float seconds;
    float firstHz, ratio;  // each note is the one before times the ratio
    int notes;
    float step;            // seconds between notes
    float rush;            // loudness of the noise under the notes (0 none)
    float rushFromHz, rushToHz;
};

Wave Cued(std::uint32_t seed, const Cue& cue) {
    Wave wave = Silence(cue.seconds);
    Noise noise(seed);
    if (cue.rush > 0.0f) {
        const float level = cue.rush;
        AddWhoosh(wave, noise, 0.0f, cue.seconds * 0.8f, Sweep(cue.rushFromHz, cue.rushToHz),
                  [level](float t) { return level * std::exp(-3.0f * t) * std::min(1.0f, t * 40.0f); }, 0.8f);
    }
    float hz = cue.firstHz;
    for (int k = 0; k < cue.notes; ++k, hz *= cue.ratio) AddChime(wave, k * cue.step, hz, 1.0f - 0.08f * k, 0.08f);
    return Finished(wave, 0.002f, 0.040f);
}

// --- The bonus level ---

// The crystal breaking: a sharp crack, then glass ringing out in many small bells that fall as they scatter.
Wave CrystalBreaking() {
    Wave wave = Silence(1.6f);
    Noise noise(0xB4EA0001u);
    AddWhoosh(wave, noise, 0.0f, 0.5f, Sweep(6000.0f, 1800.0f),
              [](float t) { return std::exp(-t * 7.0f) * std::min(1.0f, t * 80.0f); }, 0.6f);
    Noise shards(0xB4EA0002u);
    for (int k = 0; k < 18; ++k) {
        const float at = 0.01f + 0.7f * std::pow(std::fabs(shards.Next()), 1.5f);
        const float hz = 2200.0f + 2600.0f * std::fabs(shards.Next()) - 900.0f * at;
        AddChime(wave, at, hz, 0.5f - 0.4f * at, 0.05f + 0.1f * std::fabs(shards.Next()));
    }
    return Finished(wave, 0.001f, 0.200f);
}

// A place coming alive: a warm swell as the lamp catches and two bells rising over it.
Wave PlaceAlive() {
    Wave wave = Silence(1.3f);
    Noise noise(0xA11E0001u);
    AddWhoosh(wave, noise, 0.0f, 0.9f, Sweep(500.0f, 2400.0f), Hump(0.6f), 0.9f);
    AddSwell(wave, 0.05f, 1.1f, 392.0f, [](float t) { return 0.25f * std::sin(3.14159265f * t); });
    AddChime(wave, 0.12f, 783.99f, 0.8f, 0.25f);
    AddChime(wave, 0.32f, 1174.7f, 0.6f, 0.3f);
    return Finished(wave, 0.005f, 0.150f);
}

// An energy flash flying from an altar socket into the amulet: a bright rush rising to a glassy ping.
Wave AltarFlash() {
    Wave wave = Silence(0.9f);
    Noise noise(0xA17A0001u);
    AddWhoosh(wave, noise, 0.0f, 0.6f, Sweep(1200.0f, 5200.0f), Hump(0.7f), 0.6f);
    AddChime(wave, 0.45f, 2637.0f, 0.5f, 0.3f);
    AddChime(wave, 0.5f, 3951.1f, 0.3f, 0.25f);
    return Finished(wave, 0.005f, 0.150f);
}

}  // namespace

// The cut-scenes: the parchment unrolling (a long dry rustle with the rod's wooden knock at its end), the
// crystal lighting up (bells climbing a bright chord) and a history tile taken (a knock and a small bell).
Wave AppearRoll() {
    Wave wave = Silence(1.600f);
    Noise noise(0xC0770001u);
    AddWhoosh(wave, noise, 0.0f, 1.45f, [](float t) { return 2400.0f + 1400.0f * std::sin(31.0f * t) * std::sin(7.0f * t); },
              [](float t) { return 0.35f * (1.0f - t * 0.5f) * (0.6f + 0.4f * std::sin(47.0f * t)); }, 0.7f);
    AddWhoosh(wave, noise, 0.0f, 1.45f, [](float) { return 600.0f; }, Hump(0.3f), 0.9f);
    AddStrike(wave, 1.42f, 190.0f, 0.8f, 0.05f);
    AddStrike(wave, 1.42f, 460.0f, 0.3f, 0.02f);
    return Finished(wave, 0.05f, 0.08f);
}

Wave AppearCrystal() {
    Wave wave = Silence(2.600f);
    const float notes[] = {659.3f, 830.6f, 987.8f, 1318.5f, 1661.2f};
    for (int i = 0; i < 5; ++i) AddChime(wave, 0.09f * i, notes[i], 0.6f - 0.06f * i, 1.6f);
    Noise noise(0xC0770002u);
    AddWhoosh(wave, noise, 0.0f, 1.2f, [](float t) { return 3000.0f + 3000.0f * t; }, Hump(0.2f), 2.0f);
    return Finished(wave, 0.002f, 0.4f);
}

Wave HistoryLay() {
    Wave wave = Silence(0.700f);
    AddStrike(wave, 0.0f, 240.0f, 1.0f, 0.03f);
    AddStrike(wave, 0.0f, 610.0f, 0.3f, 0.01f);
    AddChime(wave, 0.03f, 1174.7f, 0.35f, 0.5f);
    return Finished(wave, 0.001f, 0.1f);
}

static const std::map<std::string, Wave (*)()>& SoundMakers() {
    static const std::map<std::string, Wave (*)()> makers = {
        {"button_click.wav", ButtonClick},   {"button_click2.wav", ButtonClickOther},
        {"mouse_over_button.wav", MouseOverButton},
        {"checkbox_click.wav", CheckboxClick}, {"slider_click.wav", SliderClick},
        {"appear_roll.wav", AppearRoll},     {"appear_crystal.wav", AppearCrystal},
        {"history_lay.wav", HistoryLay},
        {"fly_window.wav", FlyWindow},       {"push_cross_slide.wav", PushCrossSlide},
        {"pop_cross_slide.wav", PopCrossSlide}, {"window_fade.wav", WindowFade},
        {"show_tooltip.wav", ShowTooltip},   {"tip_window.wav", TipWindow},
        {"thunder1.wav", [] { return Thunder(0x7D011001u, 2.6f, 0.9f, 160.0f); }},
        {"thunder2.wav", [] { return Thunder(0x7D011002u, 3.2f, 0.0f, 120.0f); }},
        {"thunder3.wav", [] { return Thunder(0x7D011003u, 3.8f, 0.5f, 100.0f); }},
        {"thunder4.wav", [] { return Thunder(0x7D011004u, 2.2f, 1.0f, 190.0f); }},
        {"thunder5.wav", [] { return Thunder(0x7D011005u, 4.0f, 0.0f, 90.0f); }},
        {"artefact_element_flied.wav", [] { return ElementArrived(0xA27EF010u, 1760.0f); }},
        {"crystal_element_flied.wav", [] { return ElementArrived(0xA27EF011u, 2349.3f); }},
        {"artefact_collected.wav", ArtefactCollected}, {"fly_artefact_down.wav", FlyArtefactDown},
        {"crystal_ready.wav", CrystalReady},         {"big_tick_appearing.wav", BigTick},
        {"artefact_picked.wav", ArtefactPicked},     {"artefact_dropped.wav", ArtefactDropped},
        {"artefact_mouse_over.wav", ArtefactMouseOver},
        {"hint_complete.wav", HintComplete}, {"add_life.wav", AddLife},
        {"ispy_level_complete.wav", LevelComplete},
        {"flash_start.wav", [] { return Cued(0xF1A50001u, {0.40f, 1568.0f, 1.12f, 4, 0.05f, 0.5f, 5000.0f, 2000.0f}); }},
        {"flash.wav", [] { return Cued(0xF1A50002u, {0.60f, 2093.0f, 0.94f, 3, 0.12f, 0.9f, 6000.0f, 1500.0f}); }},
        {"bomb.wav", [] { return Cued(0xB0B00001u, {0.90f, 130.8f, 0.75f, 2, 0.10f, 1.0f, 900.0f, 80.0f}); }},
        {"swap.wav", [] { return Cued(0x5A5A0001u, {0.35f, 880.0f, 1.5f, 2, 0.12f, 0.3f, 1500.0f, 3000.0f}); }},
        {"time_bonus.wav", [] { return Cued(0x71AE0001u, {0.60f, 1046.5f, 1.26f, 4, 0.09f, 0.0f, 0.0f, 0.0f}); }},
        {"sun_start.wav", [] { return Cued(0x5057A001u, {1.00f, 523.25f, 1.5f, 3, 0.15f, 0.7f, 300.0f, 4000.0f}); }},
        {"sun_complete.wav", [] { return Cued(0x50C0A001u, {0.80f, 783.99f, 1.26f, 5, 0.08f, 0.2f, 2000.0f, 5000.0f}); }},
        {"level_complete.wav", [] { return Cued(0x1C0A0001u, {1.20f, 523.25f, 1.26f, 6, 0.12f, 0.2f, 1500.0f, 5000.0f}); }},
        // The hidden-object scene: a piece found (a bright rising chime), a click on nothing (a dull knock on
        // wood) and the hint's shimmer.
        {"found_item.wav", [] { return Cued(0xF00D1701u, {0.45f, 1046.5f, 1.26f, 3, 0.06f, 0.2f, 3000.0f, 6000.0f}); }},
        {"false_click.wav", [] { return Knocked({0xFA15E001u, 170.0f, 0.045f, 260.0f, 0.35f, 430.0f, 0.12f, 900.0f}); }},
        {"hint_ispy.wav", [] { return Cued(0x4175A001u, {0.75f, 1318.5f, 1.12f, 5, 0.07f, 0.4f, 6000.0f, 2500.0f}); }},
        // The bonus level: a piece of the crystal found (glassier and higher than a scene's piece), an artefact
        // offered to the wrong place (a low stony knock), the crystal breaking, a place coming alive.
        {"found_item_crystal.wav", [] { return Cued(0xC2F00001u, {0.55f, 1568.0f, 1.19f, 4, 0.05f, 0.25f, 5000.0f, 8000.0f}); }},
        {"false_using_click.wav", [] { return Knocked({0xFA15E002u, 120.0f, 0.06f, 190.0f, 0.4f, 310.0f, 0.15f, 600.0f}); }},
        {"crystal_breaking.wav", CrystalBreaking},
        {"place_alive.wav", PlaceAlive},
        // The altar: the flashes that charge the amulet.
        {"crystal_flash.wav", AltarFlash},
    };
    return makers;
}

static std::vector<std::string> PlainSoundNames() { return NamesOf(SoundMakers()); }

std::vector<std::string> SoundNames() {
    std::vector<std::string> names = PlainSoundNames();
    const std::vector<std::string> match3 = Match3SoundNames();
    names.insert(names.end(), match3.begin(), match3.end());
    const std::vector<std::string> map = MapSoundNames();
    names.insert(names.end(), map.begin(), map.end());
    std::sort(names.begin(), names.end());
    return names;
}

Wave MakeSound(const std::string& name) {
    const auto& makers = SoundMakers();
    auto found = makers.find(name);
    if (found != makers.end()) return found->second();
    Wave match3 = MakeMatch3Sound(name);
    return match3.empty() ? MakeMapSound(name) : match3;
}
