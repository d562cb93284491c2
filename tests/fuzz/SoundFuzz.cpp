// A sound file (Ogg Vorbis or PCM WAV): decoded whole as a sample is, and played as a looping
// stream through the mixer, at a fast and a slow rate, decoding as it goes and starting over.
// Seeds: sound/*.wav sound/*.ogg
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDecoder.h"

namespace audio = platform::audio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    audio::Mixer mixer(44100);
    auto pcm = std::make_shared<audio::Pcm>();
    if (audio::DecodeSound(bytes, *pcm)) {
        audio::Handle sample = mixer.AddSample(pcm, 2);
        mixer.PlaySample(sample, 3 * pcm->rate, 80, -40);
        mixer.PlaySample(sample, audio::kKeepRate, audio::kKeepVolume, audio::kKeepPan);
    }
    audio::Handle stream = mixer.AddStream(audio::OpenStreamDecoder(bytes));
    std::vector<std::int16_t> out(2 * 512);
    for (int rate : {384000, 100}) {
        mixer.SetAttributes(stream, rate, 100, 0);
        mixer.PlayStream(stream, true, true);
        for (int i = 0; i < 8; ++i) mixer.Mix(out.data(), 512);
    }
    return 0;
}
