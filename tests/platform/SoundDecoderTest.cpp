// Sound files as the decoders take them: good WAV files in their sample formats, and the files
// that must be refused without harm (checked under the sanitizers).
#include "platform/audio/SoundDecoder.h"

#include <gtest/gtest.h>

#include "SoundFixtures.h"

namespace {

using platform::audio::DecodeSound;
using platform::audio::Pcm;
using testing_support::WavBytes;

// The tolerance follows the step of the format: 1/128 is about 0.008 for 8 bits, 1/32768 about
// 0.00003 for 16.
struct Format {
    int bits;
    float tolerance;
};

class WavFormats : public ::testing::TestWithParam<Format> {};

TEST_P(WavFormats, DecodeToTheirValues) {
    // Interleaved, left then right, so six samples in two channels make three frames. They include
    // silence, both signs and the full negative swing.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f};
    Pcm pcm;
    std::string why;
    ASSERT_TRUE(DecodeSound(WavBytes(samples, 2, 22050, GetParam().bits), pcm, &why)) << why;
    EXPECT_EQ(pcm.rate, 22050);
    EXPECT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.Frames(), 3u);
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(pcm.samples[i], samples[i], GetParam().tolerance) << i;
}

INSTANTIATE_TEST_SUITE_P(Bits, WavFormats,
                         ::testing::Values(Format{8, 0.01f}, Format{16, 1e-4f}, Format{24, 1e-6f}, Format{32, 1e-6f}));

// Overwrites size bytes from offset at with the low bytes of value, lowest first, as WAV stores
// its numbers: 5000000 is 0x4C4B40 and becomes 40 4B 4C 00. The string is taken by value, so the
// caller's good file stays good; at + size must lie within it.
std::string WithField(std::string bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

struct BadFile {
    const char* name;
    std::string bytes;
};

// Each file spoils one thing in a good one or is junk from the start. The offsets are those of a
// plain 44-byte WAV header: 20 encoding, 22 channels, 24 rate, 28 bytes a second, 32 block size,
// 40 length of the data.
std::vector<BadFile> BadFiles() {
    const std::string good = WavBytes(testing_support::Tone(0.01f, 440.0f, 0.5f), 1, 44100);
    // The right magic at the front, so the refusal has to come from what follows it.
    std::string junkOgg = "OggS";
    junkOgg += std::string(200, '\x5a');
    return {
        {"Empty", ""},
        {"JunkData", std::string(300, '\x7f')},
        {"HeaderOnly", good.substr(0, 12)},
        {"CutInTheFormat", good.substr(0, 30)},
        {"ThreeChannels", WithField(good, 22, 3, 2)},
        {"RateZero", WithField(good, 24, 0, 4)},
        {"RateHuge", WithField(good, 24, 5000000, 4)},
        {"UnknownEncoding", WithField(good, 20, 0x55, 2)},
        // Compressed sound whose header promises a vast decoded size: refused before anything is sized by it.
        {"AdpcmPromisingGigabytes", WithField(WithField(good, 20, 2, 2), 28, 0xFFFFFFF0u, 4)},
        {"BlockSizeOfAnotherShape", WithField(good, 32, 3, 2)},
        {"OggMagicThenJunk", junkOgg},
        {"TooBig", std::string(platform::audio::kMaxSoundFileBytes + 1, '\0')},
    };
}

TEST(SoundDecoder, RefusesWhatIsNotASoundItPlays) {
    for (const BadFile& file : BadFiles()) {
        Pcm pcm;
        // Old content that a refusal must clear, so a caller that ignores the result doesn't play
        // a stale sound.
        pcm.samples = {1.0f};
        std::string why;
        EXPECT_FALSE(DecodeSound(file.bytes, pcm, &why)) << file.name;
        EXPECT_TRUE(pcm.samples.empty()) << file.name;
        EXPECT_FALSE(why.empty()) << file.name;
        EXPECT_EQ(platform::audio::OpenStreamDecoder(file.bytes), nullptr) << file.name;
    }
}

// Runs the same list through the probe: a file it accepted but the decoder refused would fail
// later, when the sound is needed. The shape must keep rate 0.
TEST(SoundDecoder, TheHeaderRefusesWhatDecodingRefuses) {
    for (const BadFile& file : BadFiles()) {
        platform::audio::SoundShape shape;
        std::string why;
        EXPECT_FALSE(platform::audio::ProbeSound(file.bytes, shape, &why)) << file.name;
        EXPECT_FALSE(why.empty()) << file.name;
        EXPECT_EQ(shape.rate, 0) << file.name;
    }
}

TEST(SoundDecoder, TheHeaderTellsTheShapeOfWhatDecodes) {
    // 600 samples in two channels are 300 frames; the mono file has 700 frames of 8 bits, so the
    // frame count has to allow for both channels and sample size.
    const std::string stereo = WavBytes(std::vector<float>(2 * 300, 0.1f), 2, 22050);
    const std::string mono = WavBytes(std::vector<float>(700, 0.1f), 1, 44100, 8);
    for (const std::string& bytes : {stereo, mono}) {
        platform::audio::SoundShape shape;
        ASSERT_TRUE(platform::audio::ProbeSound(bytes, shape));
        Pcm pcm;
        ASSERT_TRUE(DecodeSound(bytes, pcm));
        EXPECT_EQ(shape.rate, pcm.rate);
        EXPECT_EQ(shape.channels, pcm.channels);
        EXPECT_EQ(shape.frames, pcm.Frames());
    }
}

TEST(SoundDecoder, AWavWhoseDataRunsPastTheFileKeepsWhatIsThere) {
    std::string bytes = WavBytes(std::vector<float>(100, 0.25f), 1, 44100);
    bytes = WithField(bytes, 40, 1000000, 4);  // the data chunk claims far more than follows
    Pcm pcm;
    // Refusing the file is allowed too. If it decodes, it may give no more than the 100 frames
    // that are there, and no values from beyond them.
    if (DecodeSound(bytes, pcm)) {
        EXPECT_LE(pcm.Frames(), 100u);
        for (float s : pcm.samples) EXPECT_NEAR(s, 0.25f, 1e-4f);
    }
}

TEST(SoundDecoder, AWavPlaysAsAStreamAndRewinds) {
    std::vector<float> samples;
    for (int i = 0; i < 5000; ++i) samples.push_back(static_cast<float>(i % 100) / 200.0f);
    auto stream = platform::audio::OpenStreamDecoder(WavBytes(samples, 1, 44100));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Rate(), 44100);
    EXPECT_EQ(stream->Channels(), 1);
    std::vector<float> out(8000);
    // Read counts frames and may return fewer than asked: 5000 frames come as 3000, then 2000,
    // then 0 at the end.
    EXPECT_EQ(stream->Read(out.data(), 3000), 3000u);
    EXPECT_EQ(stream->Read(out.data(), 3000), 2000u);
    EXPECT_EQ(stream->Read(out.data(), 3000), 0u);
    ASSERT_TRUE(stream->Rewind());
    // Without the rewind this read would return 0 like the one before it.
    EXPECT_EQ(stream->Read(out.data(), 10), 10u);
    EXPECT_NEAR(out[7], 7.0f / 200.0f, 1e-4f);
}

}  // namespace
