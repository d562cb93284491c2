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
    {"birds.ogg", -9.0f},  {"crickets.ogg", -10.0f}, {"river.ogg", -8.0f},
    {"waterfall.ogg", -9.0f}, {"cicadas.ogg", -14.0f},
};

// The single calls the country screens fire now and then: played once, not round.
const TrackCase kCalls[] = {
    {"bird_trill.ogg", -8.0f}, {"bird_whistle.ogg", -9.0f}, {"owl.ogg", -12.0f}, {"frogs.ogg", -10.0f},
    {"gulls.ogg", -11.0f},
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

// quietBelow: the loudness (mean square) under which a moment of what the tool made is left out; a call's
// silence comes back as the coder's faint noise, decibels apart from nothing.
void ExpectDecodesBackToWhatTheToolMade(const std::string& name, double quietBelow = 0.0) {
#ifdef ORVANDEL_GAME_DIR
    const std::string path = std::string(ORVANDEL_GAME_DIR) + "/sound/" + name;
    ASSERT_TRUE(testing_support::FileExists(path)) << path << ": build the target game_sounds";
    platform::audio::Pcm pcm;
    std::string why;
    ASSERT_TRUE(platform::audio::DecodeSound(testing_support::ReadFile(path), pcm, &why)) << why;
    const StereoWave made = MakeTrack(name);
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
        if (made2 / (2.0 * window) < quietBelow) {
            --windows;
            continue;
        }
        differences += std::fabs(10.0 * std::log10((read2 + 1e-9) / (made2 + 1e-9)));
    }
    ASSERT_GT(windows, 0);
    EXPECT_LT(differences / windows, 1.0) << "decibels apart, on the average 50 ms";
#else
    GTEST_SKIP() << "no game folder in this build";
#endif
}

TEST_P(GameTrack, IsInTheGameFolderAndDecodesBackToWhatTheToolMade) {
    ExpectDecodesBackToWhatTheToolMade(GetParam().name);
}

std::string CaseName(const ::testing::TestParamInfo<TrackCase>& info) {
    std::string name = info.param.name;
    name = name.substr(0, name.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(All, GameTrack, ::testing::ValuesIn(kTracks), CaseName);

class GameCall : public ::testing::TestWithParam<TrackCase> {};

// A call fired at random must not click in or out: it starts and ends in silence.
TEST_P(GameCall, PeaksAtItsLevelAndStartsAndEndsInSilence) {
    const StereoWave wave = MakeTrack(GetParam().name);
    ASSERT_GT(wave.Frames(), std::size_t(kSampleRate));
    EXPECT_NEAR(20.0f * std::log10(Peak(wave)), GetParam().peakDb, 0.05f);
    const std::size_t edge = kSampleRate / 100;
    for (const Wave* side : {&wave.left, &wave.right}) {
        EXPECT_LT(20.0f * std::log10(Rms(*side, 0, edge) + 1e-9f), -50.0f) << "its first 10 ms";
        EXPECT_LT(20.0f * std::log10(Rms(*side, side->size() - edge, side->size()) + 1e-9f), -50.0f) << "its last 10 ms";
    }
    EXPECT_GT(20.0f * std::log10(Rms(wave.left, 0, wave.Frames())), GetParam().peakDb - 30.0f) << "heard at all";
}

TEST_P(GameCall, IsInTheGameFolderAndDecodesBackToWhatTheToolMade) {
    ExpectDecodesBackToWhatTheToolMade(GetParam().name, 1e-6);  // below -60 dB
}

INSTANTIATE_TEST_SUITE_P(All, GameCall, ::testing::ValuesIn(kCalls), CaseName);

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
