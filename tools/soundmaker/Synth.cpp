/*
 * Builds sounds by summing generated samples into a buffer that keeps its length. The Add
 * functions go through ForSpan, which turns seconds into sample positions and drops whatever falls
 * past the end. FadeEdges and SetPeak rescale what is already there, so they belong after the
 * layers, with SetPeak last if the final peak must be exact.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Each of the wave's samples from at for seconds, clipped to the wave.
template <typename Each>
void ForSpan(Wave& wave, float at, float seconds, Each each) {
    const int first = SampleCount(at);
    const int count = SampleCount(seconds);
    const int last = std::min<int>(int(wave.size()), first + count);
    for (int i = std::max(first, 0); i < last; ++i) {
        // The callback gets seconds since the span began and progress from 0 to 1. Five samples
        // give 0, 0.25, 0.5, 0.75 and 1; a single sample gives 0, avoiding a division by zero.
        each(wave[i], float(i - first) / kSampleRate, count > 1 ? float(i - first) / float(count - 1) : 0.0f);
    }
}

}  // namespace

// Xorshift can never leave a zero state, so a zero seed is replaced.
Noise::Noise(std::uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}

float Noise::Next() {
    // xorshift32: small, fast and the same everywhere.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return float(_state) / 2147483648.0f - 1.0f;
}

float BandPass::Process(float in, float centreHz, float q) {
    // The tangent below shoots up towards half the sample rate, so the centre stops at 19845 Hz.
    centreHz = std::clamp(centreHz, 20.0f, 0.45f * kSampleRate);
    const float g = std::tan(kPi * centreHz / kSampleRate);
    const float k = 1.0f / std::max(q, 0.1f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = in - _ic2;
    const float v1 = a1 * _ic1 + a2 * v3;
    const float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    // Both states carry over to the next call, so one filter must serve one continuous signal.
    _ic1 = 2.0f * v1 - _ic1;
    _ic2 = 2.0f * v2 - _ic2;
    // Scaled by k so that the band's own level does not grow with q.
    return k * v1;
}

int SampleCount(float seconds) {
    return seconds > 0.0f ? int(std::lround(seconds * kSampleRate)) : 0;
}

Wave Silence(float seconds) {
    return Wave(std::size_t(SampleCount(seconds)), 0.0f);
}

void AddStrike(Wave& wave, float at, float hz, float amplitude, float decaySeconds) {
    const float attack = 0.001f;
    ForSpan(wave, at, float(wave.size()) / kSampleRate - at, [&](float& sample, float time, float) {
        const float rise = time < attack ? time / attack : 1.0f;
        sample += amplitude * rise * std::exp(-time / decaySeconds) * std::sin(2.0f * kPi * hz * time);
    });
}

void AddChime(Wave& wave, float at, float hz, float amplitude, float decaySeconds) {
    AddStrike(wave, at, hz, amplitude, decaySeconds);
    AddStrike(wave, at, 2.0f * hz, 0.3f * amplitude, 0.5f * decaySeconds);
    AddStrike(wave, at, 3.0f * hz, 0.12f * amplitude, 0.33f * decaySeconds);
}

void AddWhoosh(Wave& wave, Noise& noise, float at, float seconds, const Curve& centreHz, const Curve& loudness,
               float q) {
    // The filter starts at rest for each whoosh, but the noise is the caller's and moves on, so
    // the order of calls changes the result.
    BandPass band;
    ForSpan(wave, at, seconds, [&](float& sample, float, float t) {
        sample += loudness(t) * band.Process(noise.Next(), centreHz(t), q);
    });
}

void AddSwell(Wave& wave, float at, float seconds, float hz, const Curve& loudness) {
    ForSpan(wave, at, seconds, [&](float& sample, float time, float t) {
        sample += loudness(t) * std::sin(2.0f * kPi * hz * time);
    });
}

void FadeEdges(Wave& wave, float fadeInSeconds, float fadeOutSeconds) {
    const int size = int(wave.size());
    const int in = std::min(SampleCount(fadeInSeconds), size);
    const int out = std::min(SampleCount(fadeOutSeconds), size);
    for (int i = 0; i < in; ++i) wave[i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(in));
    for (int i = 0; i < out; ++i) wave[size - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(out));
}

void SetPeak(Wave& wave, float decibels) {
    float peak = 0.0f;
    for (float sample : wave) peak = std::max(peak, std::fabs(sample));
    // A silent or empty wave has no peak to divide by and stays as it is.
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, decibels / 20.0f) / peak;
    for (float& sample : wave) sample *= gain;
}

// For a peak at 0.25 the bend is 0.5: t = 0.25 becomes 0.5, where the sine is 1. The clamp keeps
// both logarithms finite and nonzero.
Curve Hump(float peakAt) {
    // Bends time so that the middle of a sine hump lands on peakAt.
    const float bend = std::log(0.5f) / std::log(std::clamp(peakAt, 0.05f, 0.95f));
    return [bend](float t) {
        const float s = std::sin(kPi * std::pow(std::clamp(t, 0.0f, 1.0f), bend));
        return s * s;
    };
}
