// The WAV writer behind the game's sounds: the header agrees with the data
// that follows, samples are rounded and held at full scale, and a failed
// write says so and leaves nothing behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "soundmaker/WavFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Put together byte by byte, lowest first, so the result does not hang on the byte order of the
// machine. The bytes are widened before the shift, which keeps a top byte of 0x80 or more out of a
// sign bit.
std::uint32_t Le32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::string Tag(const Bytes& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

struct HeaderCase {
    std::size_t samples;
    int rate;
};

class WavHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeader, AgreesWithTheData) {
    const HeaderCase c = GetParam();
    const Bytes b = EncodeWav(std::vector<float>(c.samples, 0.25f), c.rate);
    // An ASSERT, because the reads below index the bytes without a check. Three samples make 44 +
    // 6 = 50 bytes.
    ASSERT_EQ(b.size(), 44 + 2 * c.samples);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field themselves: 36 for a file without
    // samples.
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Le32(b, 16), 16u);
    EXPECT_EQ(Le16(b, 20), 1);  // PCM
    EXPECT_EQ(Le16(b, 22), 1);  // mono
    EXPECT_EQ(Le32(b, 24), std::uint32_t(c.rate));
    // Bytes per second: one channel of two bytes a sample, so 44100 gives 88200.
    EXPECT_EQ(Le32(b, 28), std::uint32_t(c.rate) * 2);
    EXPECT_EQ(Le16(b, 32), 2);
    EXPECT_EQ(Le16(b, 34), 16);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(Le32(b, 40), 2 * c.samples);
    // 0.25 x 32767 is 8191.75, which rounds to 8192; cutting it would give 8191.
    for (std::size_t i = 0; i < c.samples; ++i) ASSERT_EQ(std::int16_t(Le16(b, 44 + 2 * i)), 8192) << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, WavHeader,
                         ::testing::Values(HeaderCase{0, 44100}, HeaderCase{1, 44100}, HeaderCase{3, 22050},
                                           HeaderCase{44100, 44100}),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // parts are joined without spaces, as in 3samplesAt22050.
                             return std::to_string(info.param.samples) + "samplesAt" + std::to_string(info.param.rate);
                         });

TEST(WavSamples, AreRoundedAndHeldAtFullScale) {
    struct Case {
        float in;
        std::int16_t out;
    };
    // The scale is 32767 both ways, so -1 gives -32767 and not -32768. Half scale is 16383.5 and
    // goes outward to 16384 on either side of zero; 1e-5 is a third of a step and becomes 0.
    // Not-a-number comes out as silence.
    const Case cases[] = {
        {0.0f, 0},         {1.0f, 32767},   {-1.0f, -32767},
        {0.5f, 16384},     {-0.5f, -16384}, {1e-5f, 0},
        {2.0f, 32767},     {-3.5f, -32767},  // held, not wrapped round
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32767},
        {std::nanf(""), 0},
    };
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const Bytes b = EncodeWav(in, 44100);
    ASSERT_EQ(b.size(), 44 + 2 * in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(std::int16_t(Le16(b, 44 + 2 * i)), cases[i].out) << "sample " << cases[i].in;
    }
}

TEST(WavSamples, NoRateMakesNoFile) {
    // A rate of zero or less yields no bytes at all, not even a header, and WriteWav then fails
    // before a file appears.
    EXPECT_TRUE(EncodeWav({0.1f, 0.2f}, 0).empty());
    EXPECT_TRUE(EncodeWav({0.1f, 0.2f}, -44100).empty());
    testing_support::TempDir dir;
    EXPECT_FALSE(WriteWav(dir / "x.wav", {0.1f, 0.2f}, 0));
    EXPECT_FALSE(testing_support::FileExists(dir / "x.wav"));
}

TEST(WavWrite, PutsTheEncodedBytesInTheFile) {
    testing_support::TempDir dir;
    const std::vector<float> wave = {0.0f, 0.3f, -0.7f, 0.0f};
    ASSERT_TRUE(WriteWav(dir / "s.wav", wave, 44100));
    const Bytes expected = EncodeWav(wave, 44100);
    EXPECT_EQ(testing_support::ReadFile(dir / "s.wav"), std::string(expected.begin(), expected.end()));
    // Written again, the file is replaced, not added to.
    ASSERT_TRUE(WriteWav(dir / "s.wav", {0.5f}, 44100));
    // One sample is 44 + 2 bytes; the four samples before it took 52.
    EXPECT_EQ(testing_support::ReadFile(dir / "s.wav").size(), 46u);
}

TEST(WavWrite, FailsIntoAMissingFolder) {
    testing_support::TempDir dir;
    // The folder is not made on the way, so the write fails.
    EXPECT_FALSE(WriteWav(dir / "missing/s.wav", {0.5f}, 44100));
    EXPECT_FALSE(testing_support::FileExists(dir / "missing/s.wav"));
}

}  // namespace
