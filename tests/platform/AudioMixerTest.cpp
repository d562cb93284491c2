// The mixer on its own, frame by frame: what a playback adds to the output, how volume, pan and
// rate shape it, how many may sound at once, and how streams stop, go on, loop and end.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::audio::Handle;
using platform::audio::Mixer;
using platform::audio::Pcm;
using platform::audio::kKeepPan;
using platform::audio::kKeepRate;
using platform::audio::kKeepVolume;

// Each mixer here outputs at this rate, so a source of the same rate gives one source frame per
// output frame, and frame indexes in the expectations are also source positions.
const int kRate = 44100;

// A flat level makes every departure from it the mixer's doing. The samples are interleaved, hence
// frames times channels. Three channels or a rate of 0 build the sources that AddSample must
// refuse.
std::shared_ptr<Pcm> Constant(std::size_t frames, float value, int channels = 1, int rate = kRate) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = rate;
    pcm->channels = channels;
    pcm->samples.assign(frames * channels, value);
    return pcm;
}

// A stream whose every frame tells where it is: frame i holds i / frames.
std::unique_ptr<platform::audio::StreamDecoder> Ramp(std::size_t frames) {
    // Frame 0 of the ramp is 0 and so looks like silence, which is why tests of a fresh start read
    // a later frame.
    Pcm pcm;
    pcm.rate = kRate;
    pcm.channels = 1;
    for (std::size_t i = 0; i < frames; ++i) pcm.samples.push_back(static_cast<float>(i) / frames);
    return platform::audio::PcmStreamDecoder(std::move(pcm));
}

// Mixed frames hold two interleaved floats, left then right, so frame i starts at index 2 * i.
struct Output {
    std::vector<float> frames;
    float L(std::size_t i) const { return frames[2 * i]; }
    float R(std::size_t i) const { return frames[2 * i + 1]; }
    // Frames in which either side is not silent.
    std::size_t Sounding() const {
        std::size_t n = 0;
        // The comparison adds 1 or 0 to the count. It is exact, so even a very faint tail counts
        // as sound.
        for (std::size_t i = 0; i < frames.size() / 2; ++i) n += (L(i) != 0.0f || R(i) != 0.0f);
        return n;
    }
};

// Mixing moves the playbacks on, so calls in a row give consecutive stretches of time, and a call
// whose result is dropped still advances them by that many frames.
Output MixFrames(Mixer& mixer, std::size_t frames) {
    Output out;
    out.frames.resize(2 * frames);
    mixer.Mix(out.frames.data(), frames);
    return out;
}

TEST(AudioMixer, ASamplePlaysOnceAtItsLevelAndItsChannelIsThenForgotten) {
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(300, 0.5f), 1);
    ASSERT_NE(sample, 0u);
    Handle channel = mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan);
    ASSERT_NE(channel, 0u);
    EXPECT_TRUE(mixer.IsPlaying(channel));
    Output out = MixFrames(mixer, 512);
    EXPECT_FLOAT_EQ(out.L(0), 0.5f);
    // A mono source reaches both sides. Frame 298 is the last but one, which keeps this check
    // clear of how the final frame fades.
    EXPECT_FLOAT_EQ(out.R(298), 0.5f);
    EXPECT_EQ(out.Sounding(), 300u) << "the last frame fades into silence within one frame";
    // The 300 frames ran out inside the 512 just mixed, and the channel is gone by the time that
    // call returns.
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_FALSE(mixer.SetAttributes(channel, kKeepRate, 50, 0)) << "an ended playback takes no attributes";
    EXPECT_FALSE(mixer.StopChannel(channel));
    EXPECT_EQ(MixFrames(mixer, 64).Sounding(), 0u);
}

// Volume is in percent and pan runs from -100, left, to 100, right. The expected levels are those
// of a source at 0.8.
struct Shaping {
    int volume;
    int pan;
    float left;
    float right;
};

class AudioMixerShaping : public ::testing::TestWithParam<Shaping> {};

TEST_P(AudioMixerShaping, VolumeAndPanScaleEachSide) {
    const Shaping c = GetParam();
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(100, 0.8f), 1);
    // Pan lowers the side it turns away from and leaves the other alone: at volume 100 and pan -50
    // the left stays 0.8 and the right becomes 0.8 * 0.5 = 0.4.
    mixer.PlaySample(sample, kKeepRate, c.volume, c.pan);
    Output out = MixFrames(mixer, 50);
    EXPECT_NEAR(out.L(10), c.left, 1e-5f);
    EXPECT_NEAR(out.R(10), c.right, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioMixerShaping,
                         ::testing::Values(Shaping{100, 0, 0.8f, 0.8f}, Shaping{50, 0, 0.4f, 0.4f},
                                           Shaping{100, -100, 0.8f, 0.0f}, Shaping{100, 100, 0.0f, 0.8f},
                                           Shaping{100, -50, 0.8f, 0.4f}, Shaping{0, 0, 0.0f, 0.0f},
                                           Shaping{250, 0, 0.8f, 0.8f},  // above 100 counts as 100
                                           Shaping{100, -300, 0.8f, 0.0f}));

TEST(AudioMixer, StereoSamplesKeepTheirSidesAndPanBalancesThem) {
    Mixer mixer(kRate);
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = kRate;
    pcm->channels = 2;
    pcm->samples = {0.2f, 0.6f, 0.2f, 0.6f, 0.2f, 0.6f, 0.2f, 0.6f};
    Handle sample = mixer.AddSample(pcm, 1);
    // Pan 50 halves the left, 0.2 to 0.1, and keeps the right at 0.6. Nothing of the left is moved
    // into the right, which would raise it above 0.6.
    mixer.PlaySample(sample, kKeepRate, 100, 50);
    Output out = MixFrames(mixer, 8);
    EXPECT_NEAR(out.L(1), 0.1f, 1e-6f);
    EXPECT_NEAR(out.R(1), 0.6f, 1e-6f);
}

TEST(AudioMixer, TheRateSetsHowLongASampleLasts) {
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(1000, 0.5f), 3);
    mixer.PlaySample(sample, 2 * kRate, kKeepVolume, kKeepPan);
    // Twice the rate takes two source frames per output frame: 1000 / 2 = 500. The 4096 frames
    // outlast the playback, so the next count holds only the next one.
    EXPECT_NEAR(static_cast<double>(MixFrames(mixer, 4096).Sounding()), 500.0, 1.0);
    mixer.PlaySample(sample, kRate / 2, kKeepVolume, kKeepPan);
    EXPECT_NEAR(static_cast<double>(MixFrames(mixer, 4096).Sounding()), 2000.0, 2.0);
    // A sample recorded at half the output rate sounds twice as long at its own rate.
    Handle slow = mixer.AddSample(Constant(1000, 0.5f, 1, kRate / 2), 1);
    // Keeping the rate means the sample's own 22050, half a source frame per output frame: 1000 /
    // 0.5 = 2000.
    mixer.PlaySample(slow, kKeepRate, kKeepVolume, kKeepPan);
    EXPECT_NEAR(static_cast<double>(MixFrames(mixer, 4096).Sounding()), 2000.0, 2.0);
}

TEST(AudioMixer, ARateChangeOnAPlayingChannelTakesEffect) {
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(1000, 0.5f), 1);
    Handle channel = mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan);
    MixFrames(mixer, 200);
    // The first 200 output frames used 200 source frames. The other 800, taken four at a time,
    // last 200 more, so the change acts from the current position on.
    ASSERT_TRUE(mixer.SetAttributes(channel, 4 * kRate, kKeepVolume, kKeepPan));
    EXPECT_NEAR(static_cast<double>(MixFrames(mixer, 4096).Sounding()), 200.0, 1.0);
}

TEST(AudioMixer, TheMaximumOfPlaybacksRefusesTheNextUntilOneEnds) {
    Mixer mixer(kRate);
    Handle twice = mixer.AddSample(Constant(100, 0.1f), 2);
    EXPECT_NE(mixer.PlaySample(twice, kKeepRate, kKeepVolume, kKeepPan), 0u);
    EXPECT_NE(mixer.PlaySample(twice, kKeepRate, kKeepVolume, kKeepPan), 0u);
    // The limit belongs to the sample, set when it was added, and a refusal is the handle 0. The
    // two playbacks already running are not cut short to make room.
    EXPECT_EQ(mixer.PlaySample(twice, kKeepRate, kKeepVolume, kKeepPan), 0u);
    Output both = MixFrames(mixer, 200);
    EXPECT_FLOAT_EQ(both.L(5), 0.2f) << "the two playbacks add up";
    EXPECT_NE(mixer.PlaySample(twice, kKeepRate, kKeepVolume, kKeepPan), 0u) << "they ended, room again";

    Handle none = mixer.AddSample(Constant(100, 0.1f), 0);
    EXPECT_NE(mixer.PlaySample(none, kKeepRate, kKeepVolume, kKeepPan), 0u) << "a maximum below 1 counts as 1";
    EXPECT_EQ(mixer.PlaySample(none, kKeepRate, kKeepVolume, kKeepPan), 0u);
    // No sample has the handle 0, so the result of a failed AddSample can be passed on and simply
    // plays nothing.
    EXPECT_EQ(mixer.PlaySample(0, kKeepRate, kKeepVolume, kKeepPan), 0u);
}

TEST(AudioMixer, AStoppedStreamGoesOnWhereItStoppedUnlessRestarted) {
    Mixer mixer(kRate);
    const std::size_t length = 10000;
    Handle stream = mixer.AddStream(Ramp(length));
    ASSERT_NE(stream, 0u);
    // The first flag restarts the stream and the second loops it. A stream has no separate
    // playback handle: its own goes to StopChannel and IsPlaying.
    ASSERT_TRUE(mixer.PlayStream(stream, true, false));
    MixFrames(mixer, 3000);
    ASSERT_TRUE(mixer.StopChannel(stream));
    // A stopped stream must not advance either. Had these 500 frames moved it, the next check
    // would read 0.35 instead of 0.3.
    EXPECT_EQ(MixFrames(mixer, 500).Sounding(), 0u);
    ASSERT_TRUE(mixer.PlayStream(stream, false, false));
    EXPECT_NEAR(MixFrames(mixer, 10).L(0), 3000.0f / length, 1e-6f) << "where it stopped";
    ASSERT_TRUE(mixer.PlayStream(stream, true, false));
    // Frame 1 is read because frame 0 of the ramp is 0, as silence would be. The tolerance is a
    // hundredth of the ramp's step of 0.0001.
    EXPECT_NEAR(MixFrames(mixer, 10).L(1), 1.0f / length, 1e-6f) << "from the beginning";
}

TEST(AudioMixer, ALoopingStreamWrapsAroundAndAPlainOneEnds) {
    Mixer mixer(kRate);
    const std::size_t length = 1000;
    Handle stream = mixer.AddStream(Ramp(length));
    mixer.PlayStream(stream, true, true);
    Output looped = MixFrames(mixer, 2500);
    EXPECT_NEAR(looped.L(999), 999.0f / length, 1e-6f);
    EXPECT_NEAR(looped.L(1000), 0.0f, 1e-6f) << "the first frame again, right after the last";
    // Two full rounds take 2000 frames, so output frame 2203 shows source frame 203, and the wrap
    // has neither lost nor repeated a frame.
    EXPECT_NEAR(looped.L(2203), 203.0f / length, 1e-6f);
    EXPECT_TRUE(mixer.IsPlaying(stream));

    Handle once = mixer.AddStream(Ramp(length));
    // The looping stream would never end by itself and would add to every later mix, so it has to
    // stop before the plain one is measured.
    mixer.StopChannel(stream);
    mixer.PlayStream(once, true, false);
    Output plain = MixFrames(mixer, 2500);
    EXPECT_NEAR(plain.L(999), 999.0f / length, 1e-6f);
    // Frame 1000 is left out of the check, as the end may take one frame to fade into silence.
    EXPECT_EQ(plain.L(1001), 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.SetAttributes(once, kKeepRate, 50, kKeepPan)) << "a stream's channel outlives its end";
    ASSERT_TRUE(mixer.PlayStream(once, false, false));
    // The volume of 50 set after the end still holds in the new playback: frame 5 of the ramp is
    // 0.005, halved to 0.0025.
    EXPECT_NEAR(MixFrames(mixer, 10).L(5), 2.5f / length, 1e-6f) << "after its end a stream starts over";
}

TEST(AudioMixer, AStreamPlayedFasterStepsOverTheChunkEnds) {
    Mixer mixer(kRate);
    const std::size_t length = 50000;
    Handle stream = mixer.AddStream(Ramp(length));
    // A stream takes attributes before it is first played, and they hold when it starts.
    mixer.SetAttributes(stream, 7 * kRate, kKeepVolume, kKeepPan);
    mixer.PlayStream(stream, true, false);
    Output out = MixFrames(mixer, 8000);
    // At seven source frames a step, the 50000 last about 7143 output frames, so 7000 lie before
    // the end and 8000 beyond it. The tolerance of 0.00001 is half of one source frame's rise of
    // 0.00002, so a single frame lost or repeated between chunks fails here.
    for (std::size_t i = 1; i < 7000; ++i) ASSERT_NEAR(out.L(i) - out.L(i - 1), 7.0f / length, 1e-5f) << i;
    EXPECT_FALSE(mixer.IsPlaying(stream));
}

TEST(AudioMixer, AVolumeChangeGlidesOverOneBufferWithoutAStep) {
    Mixer mixer(kRate);
    // The stream is far longer than the 768 frames mixed below, so the silence at the end comes
    // from the volume and not from running out.
    Handle stream = mixer.AddStream(platform::audio::PcmStreamDecoder(*Constant(100000, 0.5f)));
    mixer.PlayStream(stream, true, false);
    // One buffer at full volume comes first, so that the change has a level to glide from.
    MixFrames(mixer, 256);
    mixer.SetAttributes(stream, kKeepRate, 0, kKeepPan);
    Output glide = MixFrames(mixer, 256);
    EXPECT_NEAR(glide.L(0), 0.5f, 0.01f);
    // Only the direction is fixed, not the curve: no frame may be louder than the one before. An
    // even glide would fall by about 0.002 a frame.
    for (std::size_t i = 1; i < 256; ++i) ASSERT_LE(glide.L(i), glide.L(i - 1));
    EXPECT_LT(glide.L(255), 0.01f);
    EXPECT_EQ(MixFrames(mixer, 256).Sounding(), 0u);
}

TEST(AudioMixer, FreeingASampleSilencesItsPlaybacksAndFreedHandlesFail) {
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(100000, 0.5f), 4);
    Handle channel = mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan);
    Handle stream = mixer.AddStream(Ramp(100));
    EXPECT_TRUE(mixer.FreeSample(sample));
    // The playback is over at once, without waiting for the next mix, and with 100000 frames it
    // cannot have ended by itself.
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_EQ(MixFrames(mixer, 64).Sounding(), 0u);
    EXPECT_FALSE(mixer.FreeSample(sample));
    EXPECT_TRUE(mixer.FreeStream(stream));
    EXPECT_FALSE(mixer.PlayStream(stream, true, true));
    EXPECT_FALSE(mixer.FreeStream(sample)) << "a sample is not a stream";
}

TEST(AudioMixer, SixteenBitOutputIsHeldAtFullScale) {
    Mixer mixer(kRate);
    Handle sample = mixer.AddSample(Constant(100, 0.9f), 4);
    mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan);
    mixer.PlaySample(sample, kKeepRate, kKeepVolume, -100);
    std::vector<std::int16_t> out(2 * 50);
    mixer.Mix(out.data(), 50);
    // Index 20 is the left of frame 10, where both playbacks sum to 1.8 and are held at 32767
    // instead of wrapping to a negative value. The second one is panned fully left, so the right
    // at index 21 holds only 0.9, which is 29490.
    EXPECT_EQ(out[20], 32767);
    EXPECT_EQ(out[21], static_cast<std::int16_t>(std::lrintf(0.9f * 32767.0f)));
}

TEST(AudioMixer, HandlesAreNeverReusedAcrossMixers) {
    Handle first, second;
    {
        Mixer mixer(kRate);
        first = mixer.AddSample(Constant(10, 0.1f), 1);
    }
    Mixer mixer(kRate);
    second = mixer.AddSample(Constant(10, 0.1f), 1);
    // The first mixer is gone before the second exists, so the numbering must outlive a mixer. A
    // handle kept too long then fails instead of reaching another mixer's sound.
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.FreeSample(first));
}

TEST(AudioMixer, SourcesOfAShapeItCannotPlayAreRefused) {
    Mixer mixer(kRate);
    EXPECT_EQ(mixer.AddSample(nullptr, 1), 0u);
    // Three channels are refused here and a rate of 0 on the next line, both with the handle 0.
    EXPECT_EQ(mixer.AddSample(Constant(10, 0.1f, 3), 1), 0u);
    EXPECT_EQ(mixer.AddSample(Constant(10, 0.1f, 1, 0), 1), 0u);
    EXPECT_EQ(mixer.AddStream(nullptr), 0u);
}

}  // namespace

namespace {

TEST(AudioMixer, APendingSampleIsSilentUntilItsSoundComes) {
    Mixer mixer(kRate);
    platform::audio::SampleInfo shape;
    shape.rate = kRate;
    shape.channels = 1;
    shape.frames = 64;
    const Handle sample = mixer.AddPendingSample(shape, 2);
    ASSERT_NE(sample, 0u);
    platform::audio::SampleInfo info;
    // The shape is known from the announcement alone, before any samples arrive.
    ASSERT_TRUE(mixer.GetSampleInfo(sample, info));
    EXPECT_EQ(info.rate, kRate);
    EXPECT_EQ(info.frames, 64u);
    EXPECT_EQ(mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan), 0u) << "no sound yet";

    // Stereo is offered where mono was announced. The refusal does not use up the one delivery:
    // the matching sound two lines below is still accepted.
    EXPECT_FALSE(mixer.SetSamplePcm(sample, Constant(64, 0.5f, 2))) << "another shape than announced";
    EXPECT_FALSE(mixer.SetSamplePcm(sample + 1000, Constant(64, 0.5f)));
    ASSERT_TRUE(mixer.SetSamplePcm(sample, Constant(64, 0.5f)));
    EXPECT_FALSE(mixer.SetSamplePcm(sample, Constant(64, 0.25f))) << "the sound comes once";
    const Handle channel = mixer.PlaySample(sample, kKeepRate, kKeepVolume, kKeepPan);
    ASSERT_NE(channel, 0u);
    std::vector<float> out(2 * 16);
    mixer.Mix(out.data(), 16);
    EXPECT_GT(out[0], 0.0f) << "heard once it has its sound";

    shape.channels = 3;
    EXPECT_EQ(mixer.AddPendingSample(shape, 1), 0u) << "a shape the mixer cannot play";
}

}  // namespace
