#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace audio {

// Decoded sound: interleaved floats in -1..1, one or two channels.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// What a sound file may be: anything else is refused before it is decoded.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
// A sample is decoded whole into memory; three minutes at 44.1 kHz is far beyond any sound effect.
constexpr std::size_t kMaxSampleFrames = std::size_t(1) << 23;

// A whole Ogg Vorbis or PCM WAV file held in memory, decoded at once. False (out emptied, why
// filled when given) for anything else, a broken file, more than two channels or more than
// kMaxSampleFrames frames. This is the one way a sound file's bytes reach the decoders.
bool DecodeSound(const std::string& bytes, Pcm& out, std::string* why = nullptr);

// A sound file's rate, channels and length in frames, from its header.
struct SoundShape {
    int rate = 0;
    int channels = 0;
    std::size_t frames = 0;
};

// The header of what DecodeSound takes, read without decoding: false (why filled) where DecodeSound would
// refuse the file at its header. A file whose body is broken passes here and fails when it is decoded.
bool ProbeSound(const std::string& bytes, SoundShape& out, std::string* why = nullptr);

// A sound decoded as it plays. Read and Rewind run on the mixing thread.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    int Rate() const { return _rate; }
    int Channels() const { return _channels; }
    // Up to `frames` interleaved frames into out; 0 at the end (or where the file breaks off).
    virtual std::size_t Read(float* out, std::size_t frames) = 0;
    // Back to the first frame; false when the file cannot go back.
    virtual bool Rewind() = 0;

protected:
    int _rate = 0;
    int _channels = 0;
};

// Null (why filled) for the files DecodeSound refuses. The decoder keeps the bytes.
std::unique_ptr<StreamDecoder> OpenStreamDecoder(std::string bytes, std::string* why = nullptr);

// Plays back decoded sound that is already in memory, as a stream.
std::unique_ptr<StreamDecoder> PcmStreamDecoder(Pcm pcm);

}  // namespace audio
}  // namespace platform
