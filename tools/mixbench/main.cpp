// Mixes 32 voices in the device's buffers of 512 frames, as the audio thread does, and prints what
// a buffer costs and what share of one core the mixing takes. Three runs: 32 samples, 32 streams of
// decoded sound, and (given an Ogg Vorbis file) 32 streams decoding it as they play.
// Usage: mixbench [seconds of sound per run] [a .ogg file]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDecoder.h"

namespace audio = platform::audio;

namespace {

const int kRate = 44100;
const int kVoices = 32;
const std::size_t kBufferFrames = 512;

audio::Pcm Noise(int channels, double seconds) {
    audio::Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = channels;
    pcm.samples.resize(static_cast<std::size_t>(seconds * kRate) * channels);
    std::uint32_t state = 0x12345678u;
    for (float& s : pcm.samples) {
        state = state * 1664525u + 1013904223u;
        s = 0.2f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return pcm;
}

// Rates a little above and below the output's, so every voice is resampled.
int RateOf(int voice) { return kRate * (90 + (voice * 7) % 21) / 100; }

struct Result {
    double microsecondsPerBuffer;
    double coreShare;
};

Result Measure(audio::Mixer& mixer, double seconds) {
    std::vector<std::int16_t> out(2 * kBufferFrames);
    const std::size_t buffers = static_cast<std::size_t>(seconds * kRate / kBufferFrames);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < buffers; ++i) mixer.Mix(out.data(), kBufferFrames);
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = static_cast<double>(buffers * kBufferFrames) / kRate;
    return {1e6 * spent / buffers, spent / played};
}

void Print(const char* what, std::size_t playing, const Result& result) {
    std::printf("%-34s %2zu voices: %7.2f us per %zu-frame buffer, %6.3f %% of one core\n", what, playing,
                result.microsecondsPerBuffer, kBufferFrames, 100.0 * result.coreShare);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60.0;

    {
        audio::Mixer mixer(kRate);
        auto pcm = std::make_shared<audio::Pcm>(Noise(1, seconds + 5.0));
        audio::Handle sample = mixer.AddSample(pcm, kVoices);
        for (int v = 0; v < kVoices; ++v) mixer.PlaySample(sample, RateOf(v), 50 + v, -100 + 6 * v);
        Print("samples (mono, resampled)", mixer.PlayingChannels(), Measure(mixer, seconds));
    }
    {
        audio::Mixer mixer(kRate);
        for (int v = 0; v < kVoices; ++v) {
            audio::Handle stream = mixer.AddStream(audio::PcmStreamDecoder(Noise(2, 3.0)));
            mixer.SetAttributes(stream, RateOf(v), 60, 0);
            mixer.PlayStream(stream, true, true);
        }
        Print("looping streams (stereo, decoded)", mixer.PlayingChannels(), Measure(mixer, seconds));
    }
    if (argc > 2) {
        std::ifstream file(argv[2], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        audio::Mixer mixer(kRate);
        for (int v = 0; v < kVoices; ++v) {
            audio::Handle stream = mixer.AddStream(audio::OpenStreamDecoder(bytes));
            mixer.PlayStream(stream, true, true);
        }
        if (mixer.PlayingChannels() == 0) {
            std::fprintf(stderr, "mixbench: %s is no sound the mixer plays\n", argv[2]);
            return 1;
        }
        Print("Ogg Vorbis streams, decoding", mixer.PlayingChannels(), Measure(mixer, seconds));
    }
    return 0;
}
