// A cut-scene clip: bytes that claim to be a Theora video, opened and decoded picture by picture into the
// pictures the player would show.
// Seeds: video/*.ogv (and two small clips, one with sound, made at start)
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/video/VideoManager.h"
#include "videomaker/ClipEncoder.h"

// The game's clip takes most of a second to decode: small clips let the fuzzer try many more variations of
// the headers and packets.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string seeds = fuzz::SeedDir();
    if (seeds.empty()) return 0;
    for (const bool withSound : {false, true}) {
        ClipSpec spec;
        spec.width = 48;
        spec.height = 32;
        spec.frames = 6;
        spec.keyframeEvery = 3;
        spec.withSound = withSound;
        std::vector<std::uint8_t> clip;
        std::string error;
        const bool made = EncodeClip(
            spec,
            [&spec](int number, std::vector<std::uint8_t>& rgb) {
                PaintGameClip(number, spec.frames, spec.width, spec.height, rgb);
            },
            [](long first, int frames, std::vector<float>& samples) {
                for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = (first + i) % 50 < 25 ? 0.3f : -0.3f;
            },
            clip, error);
        if (!made) continue;
        std::ofstream(seeds + (withSound ? "/small_sound.ogv" : "/small.ogv"), std::ios::binary)
            .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int pictures = 0;
    platform::video::DecodeClipFromBytes(data, size, &pictures);
    return 0;
}
