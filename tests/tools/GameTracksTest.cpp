// The music and ambience loops the build makes: each loops without a seam, is heard all the way
// round, peaks at its level, comes out the same every time, and the game folder holds them as Ogg
// Vorbis files that decode back to what the tool made, moment by moment as loud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TestSupport.h"
#include "platform/audio/SoundDecoder.h"
#include "soundmaker/OggFile.h"
#include "soundmaker/Tracks.h"

namespace {

struct TrackCase {
    const char* name;
    float peakDb;
};

const TrackCase kTracks[] = {
    {"menu.ogg", -3.0f},   {"stage1.ogg", -3.0f}, {"stage2.ogg", -3.0f},     {"stage3.ogg", -3.0f},
    {"stage4.ogg", -3.0f}, {"stage5.ogg", -3.0f}, {"stage6.ogg", -3.0f},     {"stage7.ogg", -3.0f},
    {"stage_start.ogg", -3.0f}, {"rain.ogg", -8.0f}, {"wind.ogg", -6.0f},    {"sea.ogg", -6.0f},
    {"birds.ogg", -9.0f},  {"crickets.ogg", -10.0f},
};

float Peak(const StereoWave& wave) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < wave.Frames(); ++i) peak = std::max({peak, std::fabs(wave.left[i]), std::fabs(wave.right[i])});
    return peak;
}

float Rms(const Wave& wave, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(wave[i]) * wave[i];
    return float(std::sqrt(sum / double(std::max<std::size_t>(1, to - from))));
}

// How far the loop jumps where it closes, against the steps between neighbours inside it: the
// share of inside steps that are at least as big.
float SeamRank(const Wave& side) {
    const float seam = std::fabs(side.front() - side.back());
    std::size_t bigger = 0;
    for (std::size_t i = 1; i < side.size(); ++i) bigger += std::fabs(side[i] - side[i - 1]) >= seam;
    return float(bigger) / float(side.size() - 1);
}

class GameTrack : public ::testing::TestWithParam<TrackCase> {};

TEST_P(GameTrack, LoopsWithoutASeamAndIsHeardAllRound) {
    const StereoWave wave = MakeTrack(GetParam().name);
    ASSERT_EQ(wave.left.size(), wave.right.size());
    const float seconds = float(wave.Frames()) / kSampleRate;
    EXPECT_GE(seconds, 3.0f);
    EXPECT_LE(seconds, 12.0f) << "short loops keep the build quick and the folder small";
    EXPECT_NEAR(20.0f * std::log10(Peak(wave)), GetParam().peakDb, 0.05f);
    // The step from the last sample to the first is an ordinary one.
    EXPECT_GT(SeamRank(wave.left), 0.01f);
    EXPECT_GT(SeamRank(wave.right), 0.01f);
    const std::size_t quarter = wave.Frames() / 4;
    for (int q = 0; q < 4; ++q) {
        const float level = 20.0f * std::log10(std::max(Rms(wave.left, q * quarter, (q + 1) * quarter),
                                                        Rms(wave.right, q * quarter, (q + 1) * quarter)));
        EXPECT_GT(level, -45.0f) << "quarter " << q;
    }
}

TEST_P(GameTrack, IsInTheGameFolderAndDecodesBackToWhatTheToolMade) {
#ifdef ORVANDEL_GAME_DIR
    const std::string path = std::string(ORVANDEL_GAME_DIR) + "/sound/" + GetParam().name;
    ASSERT_TRUE(testing_support::FileExists(path)) << path << ": build the target game_sounds";
    platform::audio::Pcm pcm;
    std::string why;
    ASSERT_TRUE(platform::audio::DecodeSound(testing_support::ReadFile(path), pcm, &why)) << why;
    const StereoWave made = MakeTrack(GetParam().name);
    EXPECT_EQ(pcm.rate, kSampleRate);
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.Frames(), made.Frames());
    // A coder for the ear keeps the loudness of each moment rather than the waveform (noise comes
    // back as other noise): compare the level of every 50 ms.
    const std::size_t window = kSampleRate / 20;
    double differences = 0.0;
    int windows = 0;
    for (std::size_t from = 0; from + window <= made.Frames(); from += window, ++windows) {
        double made2 = 0.0, read2 = 0.0;
        for (std::size_t i = from; i < from + window; ++i) {
            made2 += double(made.left[i]) * made.left[i] + double(made.right[i]) * made.right[i];
            read2 += double(pcm.samples[2 * i]) * pcm.samples[2 * i] + double(pcm.samples[2 * i + 1]) * pcm.samples[2 * i + 1];
        }
        differences += std::fabs(10.0 * std::log10((read2 + 1e-9) / (made2 + 1e-9)));
    }
    EXPECT_LT(differences / windows, 1.0) << "decibels apart, on the average 50 ms";
#else
    GTEST_SKIP() << "no game folder in this build";
#endif
}

INSTANTIATE_TEST_SUITE_P(All, GameTrack, ::testing::ValuesIn(kTracks),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

TEST(GameTracks, ComeOutTheSameEveryTime) {
    const StereoWave first = MakeTrack("stage2.ogg");
    MakeTrack("rain.ogg");  // other tracks made in between change nothing
    const StereoWave again = MakeTrack("stage2.ogg");
    EXPECT_EQ(first.left, again.left);
    EXPECT_EQ(first.right, again.right);
    const std::vector<float> interleaved = MakeTrack("crickets.ogg").Interleaved();
    EXPECT_EQ(EncodeOgg(interleaved, 2, kSampleRate), EncodeOgg(interleaved, 2, kSampleRate));
}

TEST(GameTracks, AnUnknownNameMakesNothingAndAnUnplayableShapeEncodesNothing) {
    EXPECT_EQ(MakeTrack("").Frames(), 0u);
    EXPECT_EQ(MakeTrack("menu.wav").Frames(), 0u);
    EXPECT_EQ(MakeTrack("MENU.OGG").Frames(), 0u);
    EXPECT_TRUE(EncodeOgg({0.0f, 0.1f, 0.2f}, 3, kSampleRate).empty());
}

TEST(GameTracks, TheEncoderTakesBrokenSamplesAsSilence) {
    std::vector<float> samples(4410, 0.25f);
    samples[100] = NAN;
    samples[200] = INFINITY;
    std::vector<std::uint8_t> bytes = EncodeOgg(samples, 1, kSampleRate);
    platform::audio::Pcm pcm;
    ASSERT_TRUE(platform::audio::DecodeSound(std::string(bytes.begin(), bytes.end()), pcm));
    EXPECT_EQ(pcm.Frames(), samples.size());
    for (float s : pcm.samples) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
