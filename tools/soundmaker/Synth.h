#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The pieces the game's sounds are built from. A wave is mono floats at the
// game's sample rate; times are in seconds from the wave's start.
constexpr int kSampleRate = 44100;
using Wave = std::vector<float>;

// White noise from a fixed seed, so every build makes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float Next();  // -1..1

private:
    std::uint32_t _state;
};

// A two-pole band-pass whose centre may move from one sample to the next
// without blowing up (trapezoidal state-variable form).
class BandPass {
public:
    float Process(float in, float centreHz, float q);

private:
    float _ic1 = 0.0f;
    float _ic2 = 0.0f;
};

using Curve = std::function<float(float t)>;  // t runs 0..1 over a span

int SampleCount(float seconds);
Wave Silence(float seconds);

// A struck resonance: a sine that sets in within a millisecond and dies away.
void AddStrike(Wave& wave, float at, float hz, float amplitude, float decaySeconds);

// A soft bell: a strike with its octave and twelfth, the upper ones dying sooner.
void AddChime(Wave& wave, float at, float hz, float amplitude, float decaySeconds);

// Noise through a band-pass from at to at + seconds: the centre and the
// loudness follow their curves over the span.
void AddWhoosh(Wave& wave, Noise& noise, float at, float seconds, const Curve& centreHz, const Curve& loudness,
               float q);

// A held tone whose loudness follows the curve over the span.
void AddSwell(Wave& wave, float at, float seconds, float hz, const Curve& loudness);

// Raised-cosine fades, so the wave starts and ends on silence.
void FadeEdges(Wave& wave, float fadeInSeconds, float fadeOutSeconds);

// Scales the wave so that its loudest sample stands at the given level.
void SetPeak(Wave& wave, float decibels);

// A hump that rises from 0 to 1 and back to 0, highest at peakAt (0..1).
Curve Hump(float peakAt);
