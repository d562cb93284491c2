// The sound system heard through the real output and mixer, mixed a device buffer at a time and
// measured. Times are the output's own, counted in frames, so the checks hold on a busy machine too.
#include <gtest/gtest.h>

#include <cmath>

#include "DiskAudio.h"
#include "ReportLog.h"
#include "core/Random.h"

namespace {

using testing_support::StereoCapture;
using testing_support::Tone;
using testing_support::WavBytes;

// Peak of the plain tone; the levels expected below are this times the volume factors in force.
const float kAmplitude = 0.5f;

// A 1 kHz tone of constant loudness.
std::string ToneFile(float seconds) { return WavBytes(Tone(seconds, 1000.0f, kAmplitude), 1, DiskAudio::kRate); }

// A tone that grows from silence to 0.8 over its length: its loudness tells where in it the output is.
std::string RisingFile(float seconds) {
    // Made at full height because the ramp below does the scaling: a quarter of the way in, the
    // peak is 0.8 * 0.25 = 0.2.
    std::vector<float> wave = Tone(seconds, 1000.0f, 1.0f);
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] *= 0.8f * static_cast<float>(i) / wave.size();
    return WavBytes(wave, 1, DiskAudio::kRate);
}

// The log is declared before the audio, so it is there first and outlives it. The sound reference
// points into audio and must come after it.
struct SoundOutput : ::testing::Test {
    testing_support::ReportLog log;
    DiskAudio audio;
    Sound::SoundSystemImpl& sound = audio.sound;

    void SetUp() override {
        // A fixed seed makes random draws repeat from run to run.
        RandomSeed(3);
        audio.AddFile("tone.wav", ToneFile(0.3f));
        audio.AddFile("long.wav", ToneFile(2.0f));
        audio.AddFile("rising.wav", RisingFile(2.0f));
        audio.Open();
    }
    // Each test here also requires that the sound system reported nothing, on top of its own
    // checks.
    void TearDown() override { EXPECT_EQ(log.Total(), 0) << log.Text(); }

    // The loudness around a moment: the peak of the 20 ms after it.
    static float LevelAt(const StereoCapture& capture, std::uint64_t frame, int side = -1) {
        // Twenty milliseconds hold about 20 cycles of the 1 kHz tone, enough for the peak to reach
        // the crest. Side 0 is left and 1 is right.
        return capture.Peak(frame, frame + DiskAudio::kRate / 50, side);
    }
    static std::uint64_t After(std::uint64_t frame, double seconds) {
        return frame + static_cast<std::uint64_t>(seconds * DiskAudio::kRate);
    }
};

TEST_F(SoundOutput, ASampleIsHeardAndHalfTheVolumeIsHalfAsLoud) {
    sound.AddSample("Tone", "tone.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    sound.SetSoundVolume(100);
    // The frame is noted before the call, so it marks the earliest moment the sample could be
    // heard; the same frame numbers later index the capture.
    const std::uint64_t first = audio.Now();
    sound.PlaySample("Tone");
    // Longer than the 0.3 s tone, so the first playback has ended before the second starts and the
    // two do not add up.
    audio.Play(0.5);
    sound.SetSoundVolume(50);
    const std::uint64_t second = audio.Now();
    sound.PlaySample("Tone");
    audio.Play(0.5);
    const StereoCapture capture = audio.Finish();

    EXPECT_LT(capture.Peak(0, first), 0.001f) << "nothing before the sample";
    const float full = capture.Peak(first, second);
    EXPECT_NEAR(full, kAmplitude, 0.02f);
    EXPECT_NEAR(capture.Peak(second, capture.Frames()) / full, 0.5f, 0.02f);
    const std::size_t onset = capture.Onset(0.01f, first);
    // Has to stop the test here, since the subtraction below means nothing without an onset.
    ASSERT_NE(onset, StereoCapture::npos);
    EXPECT_LT(onset - first, 50u) << "heard at once";
}

TEST_F(SoundOutput, PannedFullLeftItIsSilentOnTheRight) {
    sound.AddSample("Left", "tone.wav", 2, 1.0f, -1.0f, 0.0f, -100);
    sound.SetSoundVolume(100);
    sound.PlaySample("Left");
    audio.Play(0.4);
    const StereoCapture capture = audio.Finish();
    EXPECT_NEAR(capture.Peak(0, capture.Frames(), 0), kAmplitude, 0.02f);
    EXPECT_LT(capture.Peak(0, capture.Frames(), 1), 0.001f);
}

TEST_F(SoundOutput, TwiceTheRateIsOverInHalfTheTime) {
    sound.AddSample("Plain", "tone.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    // The fifth argument is the rate factor: 2 doubles the rate, and the -1 of the sample above
    // leaves the file's own.
    sound.AddSample("Fast", "tone.wav", 2, 1.0f, 2.0f, 0.0f, -101);
    const std::uint64_t plainAt = audio.Now();
    sound.PlaySample("Plain");
    audio.Play(0.5);
    const std::uint64_t fastAt = audio.Now();
    sound.PlaySample("Fast");
    audio.Play(0.4);
    const StereoCapture capture = audio.Finish();

    auto length = [&](std::uint64_t from) {
        std::size_t start = capture.Onset(0.01f, from);
        std::size_t end = start;
        // The tone passes through zero again and again, so the scan keeps the last loud frame
        // instead of stopping at the first quiet one.
        for (std::size_t i = start; i < capture.Frames() && i < start + DiskAudio::kRate / 2; ++i)
            if (std::fabs(capture.Left()[i]) > 0.01f) end = i;
        return static_cast<double>(end - start) / DiskAudio::kRate;
    };
    EXPECT_NEAR(length(plainAt), 0.3, 0.002);
    EXPECT_NEAR(length(fastAt), 0.15, 0.002);
}

TEST_F(SoundOutput, ASampleSoundsNoMoreTimesAtOnceThanItsMix) {
    sound.AddSample("Once", "tone.wav", 1, 1.0f, -1.0f, 0.0f, -101);
    sound.AddSample("Twice", "tone.wav", 2, 0.4f, -1.0f, 0.0f, -101);
    sound.SetSoundVolume(100);
    const std::uint64_t once = audio.Now();
    // Were both playbacks heard, they would add up to 1.0 instead of the 0.5 expected below.
    sound.PlaySample("Once");
    sound.PlaySample("Once");
    audio.Play(0.4);
    const std::uint64_t twice = audio.Now();
    sound.PlaySample("Twice");
    sound.PlaySample("Twice");
    audio.Play(0.2);
    const StereoCapture capture = audio.Finish();
    EXPECT_NEAR(LevelAt(capture, After(once, 0.1)), kAmplitude, 0.02f) << "the second playback was refused";
    // Both start at the same frame and so run in step, and their peaks add: 2 * 0.4 * 0.5 = 0.4,
    // against 0.2 for one alone.
    EXPECT_NEAR(LevelAt(capture, After(twice, 0.1)), 2 * 0.4f * kAmplitude, 0.02f) << "both sound";
}

TEST_F(SoundOutput, TracksFadeInAndOutOverTime) {
    sound.AddTrack("Tone", "Music", "long.wav", false, true, 1.0f);
    sound.SetMusicVolume(100);
    const std::uint64_t in = audio.Now();
    sound.FadeInTrack("Tone", 0.8f, true);
    audio.Play(1.2);
    // The fade in ended at 0.8 s, so the fade out starts from full loudness.
    const std::uint64_t out = audio.Now();
    sound.FadeOutTrack("Tone", 0.8f);
    audio.Play(1.2);
    const StereoCapture capture = audio.Finish();

    // A straight ramp to 0.5 over 0.8 s gives 0.125, 0.25 and 0.375 at these times. The tolerance
    // also covers the rise within the measured 20 ms, about 0.0125.
    for (double at : {0.2, 0.4, 0.6})
        EXPECT_NEAR(LevelAt(capture, After(in, at)), kAmplitude * at / 0.8, 0.05f) << "fading in, " << at << " s";
    EXPECT_NEAR(LevelAt(capture, After(in, 1.0)), kAmplitude, 0.02f);
    for (double at : {0.2, 0.4, 0.6})
        EXPECT_NEAR(LevelAt(capture, After(out, at)), kAmplitude * (1.0 - at / 0.8), 0.05f) << "fading out, " << at << " s";
    EXPECT_LT(capture.Peak(After(out, 0.9), capture.Frames()), 0.001f);
    // Silence alone would not prove this: the fade out must also have ended the track.
    EXPECT_FALSE(sound.IsTrackPlaying("Tone"));
}

TEST_F(SoundOutput, ADelayedTrackComesInAfterItsDelay) {
    sound.AddTrack("Tone", "Music", "long.wav", false, true, 1.0f);
    sound.SetMusicVolume(100);
    const std::uint64_t armed = audio.Now();
    sound.DelayPlayTrack("Tone", 0.5f, 0.2f, true);
    audio.Play(1.0);
    const StereoCapture capture = audio.Finish();
    // The threshold is lower than for samples because the track enters through a fade and starts
    // very quietly.
    const std::size_t onset = capture.Onset(0.001f, armed);
    ASSERT_NE(onset, StereoCapture::npos);
    EXPECT_NEAR(static_cast<double>(onset - armed) / DiskAudio::kRate, 0.5, 0.05);
    // Delay and fade are over at 0.5 + 0.2 = 0.7 s, so full loudness is due by now.
    EXPECT_NEAR(LevelAt(capture, After(armed, 0.85)), kAmplitude, 0.02f);
}

TEST_F(SoundOutput, EachGroupPlaysAtItsOwnVolume) {
    sound.AddTrack("Music", "Music", "long.wav", false, true, 1.0f);
    sound.AddTrack("Wind", "Common", "long.wav", false, false, 1.0f);
    // Both tracks play the same file, so they are panned to opposite sides to be measured apart.
    // Track pan is -1 for full left, where AddSample takes -100.
    sound.SetTrackPan("Music", -1.0f);
    sound.SetTrackPan("Wind", 1.0f);
    sound.SetMusicVolume(40);
    sound.SetEnvironmentVolume(80);
    const std::uint64_t from = audio.Now();
    sound.PlayTrack("Music", true);
    sound.PlayTrack("Wind", true);
    audio.Play(0.3);
    const StereoCapture capture = audio.Finish();
    EXPECT_NEAR(LevelAt(capture, After(from, 0.1), 0), 0.4f * kAmplitude, 0.02f);
    EXPECT_NEAR(LevelAt(capture, After(from, 0.1), 1), 0.8f * kAmplitude, 0.02f);
}

TEST_F(SoundOutput, TheRainIsAsLoudAsTheRainIsAudible) {
    // Set up just like Wind in the test above except for its name, yet it stays silent until a
    // rain level is set.
    sound.AddTrack("Rain", "Common", "long.wav", false, false, 1.0f);
    sound.SetEnvironmentVolume(80);
    const std::uint64_t start = audio.Now();
    sound.PlayTrack("Rain", true);
    audio.Play(0.2);
    const std::uint64_t raining = audio.Now();
    audio.Play(0.3, [&](float) { sound.SetRainLevel(0.5f); });
    const StereoCapture capture = audio.Finish();
    EXPECT_LT(capture.Peak(start, raining), 0.001f) << "the rain starts silent";
    // Environment volume, rain level and tone multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(LevelAt(capture, After(raining, 0.15)), 0.4f * kAmplitude, 0.02f);
}

TEST_F(SoundOutput, AContinuedTrackGoesOnWhereItStopped) {
    sound.AddTrack("Rising", "Music", "rising.wav", false, true, 1.0f);
    sound.SetMusicVolume(100);
    const std::uint64_t started = audio.Now();
    // No fade time, so the loudness heard depends only on the position in the file.
    sound.FadeInTrack("Rising", 0.0f, false);
    audio.Play(0.5);
    const std::uint64_t stopped = audio.Now();
    sound.StopTrack("Rising");
    audio.Play(0.3);
    const std::uint64_t continued = audio.Now();
    sound.FadeInTrackContinue("Rising", 0.0f, false);
    audio.Play(0.2);
    sound.StopTrack("Rising");
    const std::uint64_t restarted = audio.Now();
    sound.FadeInTrack("Rising", 0.0f, false);
    audio.Play(0.2);
    const StereoCapture capture = audio.Finish();

    // The share of the 2 s file played before the stop: about 0.5 / 2 = 0.25, for an expected peak
    // near 0.2. Had the position run on through the 0.3 s pause, the peak would be near 0.32.
    const float where = static_cast<float>(stopped - started) / (2.0f * DiskAudio::kRate);
    // The first 30 ms are left out to give the stop time to take effect.
    EXPECT_LT(capture.Peak(After(stopped, 0.03), continued), 0.001f) << "silent while stopped";
    // The window is kept short because the tone goes on rising while it is measured.
    EXPECT_NEAR(capture.Peak(continued, continued + 441), 0.8f * where, 0.01f);
    EXPECT_LT(capture.Peak(restarted, restarted + 441), 0.01f) << "from the beginning again";
}

}  // namespace
