// The sound system's rules, call by call: what it asks of the output (volumes, pans, rates,
// variants, starts and stops) for each operation, with an output that writes the calls down.
#include "sound/SoundSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "RecordingOutput.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "core/Xml.h"
#include "fx/FxModule.h"

namespace {

using Sound::SoundSystemImpl;
using Handle = platform::audio::Handle;

// Matches may overlap, because the search goes on one character after each hit: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& piece) {
    int count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Each test gets a fresh sound system with an open recording output and four tracks. The log is
// declared before the sound system, so it is built first and destroyed last. The output pointer is
// filled in by the factory when the system opens its device, so it is null until Init has run.
struct SoundRules : ::testing::Test {
    testing_support::ReportLog log;
    SoundSystemImpl sound;
    RecordingOutput* out = nullptr;

    void SetUp() override {
        // A fixed seed makes the random draws of variants and rates repeat from run to run, so the
        // tests that count or bound them give a steady answer.
        RandomSeed(7);
        // The factory has to be in place before Init, which is where the output gets made.
        sound.SetOutputFactory(RecordingOutput::Factory(&out));
        sound.Init(nullptr);
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a null
        // output.
        ASSERT_TRUE(sound.IsAudioOpen());
        // The arguments are identifier, tag, file, sound flag, music flag and scale. Wind and Rain
        // set neither flag and so fall to the environment group. Click's scale of 0.5 is what lets
        // later tests tell a scaled volume from an unscaled one.
        sound.AddTrack("Music", "Music", "music.ogg", false, true, 1.0f);
        sound.AddTrack("Wind", "Common", "wind.ogg", false, false, 1.0f);
        sound.AddTrack("Rain", "Common", "rain.ogg", false, false, 1.0f);
        sound.AddTrack("Click", "Common", "click.ogg", true, false, 0.5f);
        // Opening and loading may leave calls behind; they are dropped so that a test counts only
        // what its own operations cause. The recorded paths stay, and the first test reads them.
        out->calls.clear();
    }
    // The track is dereferenced unchecked, here and in Channel, so the identifier must exist.
    // Where a track may be missing, the tests call FindTrack and look at the pointer.
    const SoundSystemImpl::Track& Track(const std::string& id) { return *sound.FindTrack(id); }
    Handle Channel(const std::string& id) { return sound.FindTrack(id)->channel; }
    // What the output was last told for the track's channel, which can differ from the volume the
    // sound system keeps in the track itself.
    int Volume(const std::string& id) { return out->VolumeOf(Channel(id)); }
};

TEST_F(SoundRules, TracksJoinTheGroupTheirFlagsName) {
    sound.AddTrack("Both", "Common", "both.ogg", true, true, 1.0f);
    EXPECT_EQ(Track("Both").group, SoundSystemImpl::SoundGroup) << "the sound flag wins";
    EXPECT_EQ(Track("Music").group, SoundSystemImpl::MusicGroup);
    EXPECT_EQ(Track("Wind").group, SoundSystemImpl::EnvironmentGroup);
    EXPECT_EQ(Track("Music").tag, "Music");
    // The file name is joined to the sound folder with a backslash, and the output receives it in
    // that form.
    EXPECT_EQ(out->paths[Track("Music").stream], "sound\\music.ogg");
    EXPECT_EQ(Track("Music").channel, Track("Music").stream);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::Stopped);
}

// Adding an identifier again leaves the existing track as it is: the tag stays "Music" and does
// not become "Other".
TEST_F(SoundRules, TheFirstRecordOfAnIdentifierWins) {
    sound.AddTrack("Music", "Other", "other.ogg", false, true, 1.0f);
    EXPECT_EQ(Track("Music").tag, "Music");
}

TEST_F(SoundRules, AmbientEntriesBecomeASampleAndAnEnvironmentTrack) {
    // The text holds two Resources roots one after the other, and the entries of both must load.
    // Frog, in the second, would be missing if reading stopped at the first root.
    ASSERT_TRUE(sound.LoadFonSoundFromText(
        "<Resources><Sounds><track id='Sea' path='sea.ogg' mix='2'/><track id='Owl' path='owl.ogg'/></Sounds></Resources>"
        "<Resources><Sounds><track id='Frog' path='frog.ogg'/></Sounds></Resources>"));
    for (const char* id : {"Sea", "Owl", "Frog"}) {
        const SoundSystemImpl::Sample* sample = sound.FindSample(id);
        ASSERT_NE(sample, nullptr) << id;
        EXPECT_FLOAT_EQ(sample->volumeFactor, 1.0f);
        EXPECT_FLOAT_EQ(sample->freqFactor, 1.0f);
        EXPECT_EQ(sample->pan, 0);
        ASSERT_NE(sound.FindTrack(id), nullptr) << id;
        EXPECT_EQ(Track(id).group, SoundSystemImpl::EnvironmentGroup);
    }
    EXPECT_EQ(sound.FindSample("Sea")->mix, 2);
    EXPECT_EQ(sound.FindSample("Owl")->mix, 0);
    // The unclosed list makes the load return false.
    EXPECT_FALSE(sound.LoadFonSoundFromText("<Resources><Sounds>"));
}

TEST_F(SoundRules, AnAmbienceListEndsWhereItsBytesEnd) {
    // The string ends inside a character, while the bytes that would complete the document lie in
    // memory just behind its end. Only a reader that goes by the string's length sees the cut.
    const std::string text = testing_support::TextCutBeforeHiddenTail(
        "<?xml version=\"1.0\"?><Resources><Sounds><track id='Sea' path='sea.ogg'/></Sounds>", "</Resources>");
    Xml::TiXmlDocument raw;
    // Parsing from the bare pointer gives the parser no length, so it runs on into the hidden tail
    // and finds a complete document. That makes the refusal below a result of respecting the
    // length and not of a malformed text.
    raw.Parse(text.c_str());
    ASSERT_FALSE(raw.Error()) << "the parser must reach the bytes past the end for the case to show anything";

    EXPECT_FALSE(sound.LoadFonSoundFromText(text)) << "a list cut inside a character is no list";
    EXPECT_EQ(sound.FindSample("Sea"), nullptr);
}

TEST_F(SoundRules, EveryVariantIsPlayedAndNoneBeyondTheList) {
    // The semicolons split the file list into three variants, each with its own handle.
    sound.AddSample("Knock", "a.wav;b.wav;c.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    const SoundSystemImpl::Sample& knock = *sound.FindSample("Knock");
    ASSERT_EQ(knock.handles.size(), 3u);
    std::map<Handle, int> played;
    for (int i = 0; i < 300; ++i) sound.PlaySample("Knock");
    for (const auto& call : out->Of("PlaySample")) ++played[call.handle];
    ASSERT_EQ(played.size(), 3u);
    // With 300 plays an even draw gives about 100 for each variant, so 50 leaves wide room for
    // chance. A variant that never played would be added to the map with a count of 0 and fail
    // here.
    for (const SoundSystemImpl::Variant& variant : knock.handles) EXPECT_GT(played[variant.handle], 50);
}

TEST_F(SoundRules, ASampleWithoutFilesPlaysNothing) {
    sound.AddSample("Quiet", "", 2, 1.0f, -1.0f, 0.0f, -101);
    sound.PlaySample("Quiet");
    EXPECT_TRUE(out->Of("PlaySample").empty());
    // Handle 0 stands for no channel, so a sample that never started a playback answers with it.
    EXPECT_EQ(sound.LastChannel("Quiet"), 0u);
    EXPECT_EQ(log.Total(), 0);
}

// One row of sample settings with the values the output must receive. The volume is the sound
// volume times the factor, cut to a whole number: 75 * 0.5 = 37.5 gives 37. A factor of -1 is
// passed on as -1, for the volume and for the rate alike.
struct Playback {
    float volumeFactor;
    float freqFactor;
    float variation;
    int soundVolume;
    int volume;
    int rateLow;
    int rateHigh;  // inclusive
};

// SoundRules already derives from the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class SamplePlayback : public SoundRules, public ::testing::WithParamInterface<Playback> {};

TEST_P(SamplePlayback, WorksOutVolumeAndRate) {
    const Playback c = GetParam();
    sound.SetSoundVolume(c.soundVolume);
    sound.AddSample("Chime", "chime.wav", 2, c.volumeFactor, c.freqFactor, c.variation, 30);
    // The rate is drawn anew for each playback, so forty of them test the bounds on many draws and
    // not just one.
    for (int i = 0; i < 40; ++i) sound.PlaySample("Chime");
    for (const auto& call : out->Of("PlaySample")) {
        EXPECT_EQ(call.volume, c.volume);
        EXPECT_GE(call.rate, c.rateLow);
        EXPECT_LE(call.rate, c.rateHigh);
        EXPECT_EQ(call.pan, 30);
    }
    // The loop above would also pass if nothing had been recorded; a channel other than 0 shows
    // that playbacks took place.
    EXPECT_NE(sound.LastChannel("Chime"), 0u);
}

// The rates fit 22050 times the frequency factor. Factor 2 gives 44100, and a thousandth less,
// 1.999, gives 44077.95, cut to 44077. Factor 1 with a spread of 0.1 starts at 22050 * 0.9 =
// 19845. In the row with volume factor 3, 75 * 3 = 225 is limited to 100.
INSTANTIATE_TEST_SUITE_P(Table, SamplePlayback,
                         ::testing::Values(Playback{1.0f, -1.0f, 0.0f, 75, 75, -1, -1},
                                           Playback{0.5f, -1.0f, 0.0f, 75, 37, -1, -1},
                                           Playback{-1.0f, -1.0f, 0.0f, 75, -1, -1, -1},
                                           Playback{3.0f, -1.0f, 0.0f, 75, 100, -1, -1},  // above 100 clamps
                                           // even without a spread the draw takes up to a thousandth off
                                           Playback{1.0f, 2.0f, 0.0f, 60, 60, 44077, 44100},
                                           Playback{1.0f, 1.0f, 0.1f, 60, 60, 19845, 24232}));

TEST_F(SoundRules, TheSoundVolumeGoesUnscaledToLastChannelsAndSoundTracks) {
    sound.AddSample("Tick", "tick.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    sound.PlaySample("Tick");
    sound.PlayTrack("Click", true);
    sound.PlayTrack("Music", true);
    // Read before the sound volume changes, so the last check compares the music with itself and
    // needs no knowledge of its default volume.
    const int music = Volume("Music");
    sound.SetSoundVolume(50);
    EXPECT_EQ(Volume("Click"), 50) << "not 25: the track's scale is not applied";
    EXPECT_EQ(Track("Click").volume, 50u);
    EXPECT_EQ(out->VolumeOf(sound.LastChannel("Tick")), 50);
    EXPECT_EQ(Volume("Music"), music);
}

TEST_F(SoundRules, MusicAndEnvironmentVolumesScaleTheirPlayingTracks) {
    // The scales are set before the tracks start. The volumes below are then group volume times
    // 0.5: 80 gives 40 and 60 gives 30. The 250 is limited to 100 first, so the wind ends at 50
    // and not at 125.
    sound.SetTrackScaleVolume("Music", 0.5f);
    sound.SetTrackScaleVolume("Wind", 0.5f);
    sound.SetTrackScaleVolume("Rain", 0.5f);
    for (const char* id : {"Music", "Wind", "Rain"}) sound.PlayTrack(id, true);
    sound.SetMusicVolume(80);
    EXPECT_EQ(Volume("Music"), 40);
    sound.SetEnvironmentVolume(60);
    EXPECT_EQ(Volume("Wind"), 30);
    EXPECT_EQ(Volume("Rain"), 30) << "the environment volume reaches the rain too";
    sound.SetEnvironmentVolume(250);
    EXPECT_EQ(sound.GetEnvironmentVolume(), 100u);
    EXPECT_EQ(Volume("Wind"), 50);
}

// The rain's volume is the environment volume times its level, with the level held between 0 and
// 1. At 80, level 0.5 gives 40, level 3 counts as 1 and gives 80, and a level that is not a number
// counts as 0. Wind, in the same group, has no such level and starts at the full 80.
TEST_F(SoundRules, TheRainStartsSilentAndFollowsItsLevel) {
    sound.SetEnvironmentVolume(80);
    sound.PlayTrack("Rain", true);
    sound.PlayTrack("Wind", true);
    EXPECT_EQ(Volume("Rain"), 0);
    EXPECT_EQ(Volume("Wind"), 80);
    sound.SetRainLevel(0.5f);
    EXPECT_EQ(Volume("Rain"), 40);
    sound.SetRainLevel(3.0f);
    EXPECT_EQ(Volume("Rain"), 80);
    sound.SetRainLevel(NAN);
    EXPECT_EQ(Volume("Rain"), 0);
    sound.SetEnvironmentVolume(50);
    sound.SetRainLevel(1.0f);
    EXPECT_EQ(Volume("Rain"), 50);
}

// A fade moves in proportion to the time passed: a quarter second of a one-second fade to 80 adds
// 20. Fading in starts the stream from its beginning at volume 0; fading out stops the channel
// only on reaching 0. Steps of 0.25 are exact in binary, so the whole-number volumes can be
// compared directly.
TEST_F(SoundRules, FadesStepFromTheirStartToTheirTarget) {
    sound.SetMusicVolume(80);
    sound.FadeInTrack("Music", 1.0f, true);
    ASSERT_EQ(out->Of("PlayStream").size(), 1u);
    EXPECT_TRUE(out->Of("PlayStream")[0].restart);
    EXPECT_TRUE(out->Of("PlayStream")[0].loop);
    EXPECT_EQ(Volume("Music"), 0);
    const unsigned fadeIn[] = {20, 40, 60, 80};
    for (unsigned expected : fadeIn) {
        sound.Update(0.25f);
        EXPECT_EQ(Track("Music").volume, expected);
    }
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::Playing);
    EXPECT_EQ(Volume("Music"), 80);

    sound.FadeOutTrack("Music", 1.0f);
    const unsigned fadeOut[] = {60, 40, 20};
    for (unsigned expected : fadeOut) {
        sound.Update(0.25f);
        EXPECT_EQ(Track("Music").volume, expected);
    }
    // Three quarters of the way down the channel must still be running; the stop belongs to the
    // step that reaches zero.
    EXPECT_TRUE(out->Of("StopChannel").empty());
    sound.Update(0.25f);
    EXPECT_FALSE(Track("Music").playing);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::Stopped);
    EXPECT_EQ(Volume("Music"), 0);
    EXPECT_EQ(out->Of("StopChannel").size(), 1u);
}

TEST_F(SoundRules, AFadeOfNoTimeArrivesInTheNextStep) {
    // No music volume is set here, so the target is the default of 75. A time of zero, or one that
    // is not a number, completes the fade within a single millisecond step, in both directions.
    sound.FadeInTrack("Music", 0.0f, true);
    sound.Update(0.001f);
    EXPECT_EQ(Track("Music").volume, 75u);
    sound.FadeOutTrack("Music", NAN);
    sound.Update(0.001f);
    EXPECT_FALSE(Track("Music").playing);
}

// The track already plays in a loop, so the fade starts no stream again. It takes over the loop
// flag, here false, and puts the track into its fade-in state.
TEST_F(SoundRules, AFadeInOnALoopingTrackOnlyTakesTheNewLoopFlag) {
    sound.PlayTrack("Music", true);
    out->calls.clear();
    sound.FadeInTrack("Music", 1.0f, false);
    EXPECT_TRUE(out->Of("PlayStream").empty());
    EXPECT_FALSE(Track("Music").loop);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::FadeIn);
}

// Two ways to fade in: the continuing one starts the stream without a restart and sends kKeepPan,
// while the plain one restarts it and sends the track's stored pan, 0.5 as 50.
TEST_F(SoundRules, AContinuedFadeInGoesOnWhereTheTrackStoppedAndLeavesThePan) {
    sound.SetTrackPan("Music", 0.5f);
    sound.FadeInTrackContinue("Music", 1.0f, true);
    ASSERT_EQ(out->Of("PlayStream").size(), 1u);
    EXPECT_FALSE(out->Of("PlayStream")[0].restart);
    for (const auto& call : out->Of("SetAttributes")) EXPECT_EQ(call.pan, platform::audio::kKeepPan);
    // Cleared so that index 0 below means the second start and not the first.
    out->calls.clear();
    sound.StopTrack("Music");
    sound.FadeInTrack("Music", 1.0f, true);
    EXPECT_TRUE(out->Of("PlayStream")[0].restart);
    EXPECT_EQ(out->Of("SetAttributes")[0].pan, 50);
}

TEST_F(SoundRules, ADelayedStartSilencesAtOnceAndFadesInAfterTheDelay) {
    sound.PlayTrack("Music", true);
    out->calls.clear();
    // The numbers are the delay and then the fade time: two seconds of waiting, then one second of
    // fading in.
    sound.DelayPlayTrack("Music", 2.0f, 1.0f, true);
    EXPECT_EQ(out->Of("StopChannel").size(), 1u);
    EXPECT_FALSE(Track("Music").playing);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::Delayed);
    sound.Update(1.0f);
    sound.Update(0.99f);
    EXPECT_FALSE(Track("Music").playing);
    // The waits add up to 1.99 before this step and 2.01 after it, so the delay runs out here. The
    // track starts at volume 0, without a restart of the stream.
    sound.Update(0.02f);
    EXPECT_TRUE(Track("Music").playing);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::FadeIn);
    EXPECT_EQ(Track("Music").volume, 0u);
    ASSERT_EQ(out->Of("PlayStream").size(), 1u);
    EXPECT_FALSE(out->Of("PlayStream")[0].restart);
    sound.Update(0.5f);
    // Half of 75 is 37.5, cut to 37. The hundredth of a second left over from the delay is not
    // carried into the fade: 0.51 * 75 = 38.25 would give 38.
    EXPECT_EQ(Track("Music").volume, 37u);
    sound.Update(0.5f);
    EXPECT_EQ(Track("Music").volume, 75u);
}

TEST_F(SoundRules, FadingOutEverythingSparesTheRainAndCancelsDelayedStarts) {
    sound.PlayTrack("Rain", true);
    sound.PlayTrack("Music", true);
    sound.DelayPlayTrack("Wind", 1.0f, 0.5f, true);
    sound.FadeOutAllTracks(1.0f);
    EXPECT_EQ(Track("Music").state, SoundSystemImpl::FadeOut);
    EXPECT_EQ(Track("Wind").state, SoundSystemImpl::Stopped);
    EXPECT_EQ(Track("Rain").state, SoundSystemImpl::Playing);
    // Two seconds outlast both the music's fade and the wind's one-second delay, so a delayed
    // start that had not been cancelled would show up now.
    sound.Update(2.0f);
    EXPECT_TRUE(Track("Rain").playing);
    EXPECT_FALSE(Track("Music").playing);
    EXPECT_FALSE(Track("Wind").playing);
}

// The loop flag given with the delayed start decides. FadeOutTrack cancels the waiting start of a
// track that does not loop, but a looping one still begins when its delay ends. FadeOutAllTracks
// differs: it cancels a looping delayed start too.
TEST_F(SoundRules, AFadeOutCancelsTheDelayedStartOfAPlainTrackOnly) {
    sound.DelayPlayTrack("Music", 1.0f, 0.5f, false);
    sound.FadeOutTrack("Music", 1.0f);
    sound.Update(3.0f);
    EXPECT_FALSE(Track("Music").playing);
    sound.DelayPlayTrack("Wind", 1.0f, 0.5f, true);
    sound.FadeOutTrack("Wind", 1.0f);  // a looping track that does not play is left alone
    sound.Update(1.5f);
    EXPECT_TRUE(Track("Wind").playing);
}

// A track volume is stored as a scale, the wanted volume divided by the group's. With the group at
// 0 there is no such quotient, so the scale stays at 1 and the request for 40 leaves no trace:
// raising the group to 60 gives the full 60.
TEST_F(SoundRules, ASilentGroupNeverDividesAndKeepsTheTracksScale) {
    sound.SetMusicVolume(0);
    sound.PlayTrack("Music", true);
    sound.SetMusicTrackVolume("Music", 40);
    EXPECT_EQ(Volume("Music"), 0);
    EXPECT_TRUE(std::isfinite(Track("Music").scaleVolume));
    sound.SetMusicVolume(60);
    EXPECT_EQ(Volume("Music"), 60);
}

TEST_F(SoundRules, ATrackVolumeSetsTheScaleAndReachesOnlyItsOwnGroup) {
    sound.SetMusicVolume(80);
    sound.SetEnvironmentVolume(50);
    sound.PlayTrack("Music", true);
    sound.PlayTrack("Wind", true);
    // The scale becomes 20 / 80 = 0.25, and because the track belongs to the music group the
    // output hears of it at once.
    sound.SetMusicTrackVolume("Music", 20);
    EXPECT_EQ(Volume("Music"), 20);
    EXPECT_FLOAT_EQ(Track("Music").scaleVolume, 0.25f);
    out->calls.clear();
    // The scale is worked out from the music volume even for a track of another group: 40 / 80 =
    // 0.5, where the wind's own group at 50 would give 0.8. Only the message to the output is held
    // back.
    sound.SetMusicTrackVolume("Wind", 40);
    EXPECT_FLOAT_EQ(Track("Wind").scaleVolume, 0.5f);
    EXPECT_TRUE(out->Of("SetAttributes").empty()) << "the wind is not music";
    sound.SetEnvironmentTrackVolume("Wind", 150);
    // The requested 150 reaches the output limited to 100.
    EXPECT_EQ(Volume("Wind"), 100);
}

TEST_F(SoundRules, TheScreensaverPreviewHasTheMusicAndAmbienceAtItsOwnVolumes) {
    bool preview = true;
    // The callback fills in both volumes and returns whether the preview is on. It holds the flag
    // by reference, so changing the flag later takes effect without setting the callback again.
    sound.SetPreviewVolumes([&](unsigned& music, unsigned& environment) {
        music = 30;
        environment = 20;
        return preview;
    });
    sound.FadeInTrack("Music", 0.5f, true);
    sound.FadeInTrack("Wind", 0.5f, true);
    sound.FadeInTrack("Click", 0.5f, true);
    // One second outlasts the half-second fades, so the volumes compared are the fades' targets.
    // Click's is 75 * 0.5 = 37.5, cut to 37.
    sound.Update(1.0f);
    EXPECT_EQ(Track("Music").volume, 30u);
    EXPECT_EQ(Track("Wind").volume, 20u);
    EXPECT_EQ(Track("Click").volume, 37u) << "the sound group keeps its own";
    // The callback still writes 30 and 20, but with a false answer they are ignored and the music
    // fades to its normal 75.
    preview = false;
    sound.FadeInTrack("Music", 0.5f, false);
    sound.Update(1.0f);
    EXPECT_EQ(Track("Music").volume, 75u);
}

TEST_F(SoundRules, EnvironmentSamplesScaleTheEnvironmentVolume) {
    sound.SetEnvironmentVolume(80);
    struct Case {
        float volumeFactor, factor;
        int volume;
    };
    // The environment volume of 80 is multiplied by both factors: 80 * 0.5 * 0.5 = 20. The factor
    // given at the call is held between 0 and 1, so 2 gives 80 and not 100, and -1 gives silence.
    // A sample volume factor of -1 is passed through as -1 whatever the call's factor is.
    const Case cases[] = {{1.0f, 0.5f, 40}, {1.0f, 2.0f, 80}, {0.5f, -1.0f, 0}, {0.5f, 0.5f, 20}, {-1.0f, 0.5f, -1}};
    int n = 0;
    for (const Case& c : cases) {
        // A fresh identifier for each case gives it a sample of its own, with no settings or last
        // channel left from the case before.
        const std::string id = "Owl" + std::to_string(n++);
        sound.AddSample(id, "owl.wav", 2, c.volumeFactor, -1.0f, 0.0f, 10);
        out->calls.clear();
        sound.PlayEnvironmentSample(id, c.factor);
        ASSERT_EQ(out->Of("PlaySample").size(), 1u);
        EXPECT_EQ(out->Of("PlaySample")[0].volume, c.volume) << id;
        EXPECT_NE(sound.LastChannel(id), 0u);
    }
}

TEST_F(SoundRules, ASampleVolumeReachesItsLastPlayback) {
    sound.SetSoundVolume(80);
    sound.AddSample("Bell", "bell.wav", 2, 1.0f, -1.0f, 0.0f, 20);
    sound.SetSampleVolume("Bell", 0.5f);
    // The attributes are sent even without a playback, addressed to handle 0.
    EXPECT_EQ(out->Of("SetAttributes").back().handle, 0u) << "never played: no channel to reach";
    sound.PlaySample("Bell");
    sound.SetSampleVolume("Bell", 0.25f);
    // 80 * 0.25 = 20. The sample's stored pan goes along with the volume; it happens to be 20 as
    // well.
    EXPECT_EQ(out->VolumeOf(sound.LastChannel("Bell")), 20);
    EXPECT_EQ(out->Of("SetAttributes").back().pan, 20);
    // The factor counts as at most 1 for the running channel, so the output stays at 80, but the
    // sample keeps the 4 it was given.
    sound.SetSampleVolume("Bell", 4.0f);
    EXPECT_EQ(out->VolumeOf(sound.LastChannel("Bell")), 80);
    EXPECT_FLOAT_EQ(sound.FindSample("Bell")->volumeFactor, 4.0f);
}

// A pan between -1 and 1 is stored as a whole number of hundredths and sent with the next start,
// so setting it makes no call to the output. Values beyond the range are held to it, 7 becoming
// 100, and one that is not a number becomes 0.
TEST_F(SoundRules, PansAreKeptInHundredthsForTheNextStart) {
    sound.AddSample("Bell", "bell.wav", 2, 1.0f, -1.0f, 0.0f, 0);
    sound.SetSamplePan("Bell", -0.25f);
    sound.PlaySample("Bell");
    EXPECT_EQ(out->Of("PlaySample").back().pan, -25);
    sound.SetTrackPan("Wind", 0.5f);
    EXPECT_TRUE(out->Of("SetAttributes").empty()) << "a playing channel is not touched";
    sound.PlayTrack("Wind", true);
    EXPECT_EQ(out->Of("SetAttributes").back().pan, 50);
    sound.SetTrackPan("Wind", NAN);
    EXPECT_EQ(Track("Wind").pan, 0);
    sound.SetTrackPan("Wind", 7.0f);
    EXPECT_EQ(Track("Wind").pan, 100);
}

// The two track operations on the same identifier share one report over all three rounds, so the
// operation asked for makes no difference. Another missing identifier is reported anew. The log is
// searched for the text of the failed condition, so renaming _track or _sample in the sound system
// changes what must be looked for.
TEST_F(SoundRules, AnUnknownIdentifierIsReportedOnceAndDoesNothing) {
    for (int i = 0; i < 3; ++i) {
        sound.PlayTrack("NoSuchTrackInRules", true);
        sound.SetEnvironmentTrackVolume("NoSuchTrackInRules", 10);
        sound.PlaySample("NoSuchSampleInRules");
    }
    EXPECT_EQ(log.Count("it != _track.end()"), 1);
    EXPECT_EQ(log.Count("it != _sample.end()"), 1);
    sound.StopTrack("OtherMissingTrackInRules");
    EXPECT_EQ(log.Count("it != _track.end()"), 2);
    EXPECT_TRUE(out->calls.empty());
}

// Only the names of playing tracks matter to the restore: Music was started without looping and
// still comes back looping, while Rain, which was not playing when the state was saved, stays off.
TEST_F(SoundRules, TheSavedTracksPlayAgainLooping) {
    sound.PlayTrack("Music", false);
    sound.PlayTrack("Wind", true);
    sound.SaveState();
    sound.StopTrack("Music");
    sound.StopTrack("Wind");
    sound.RestoreState();
    EXPECT_TRUE(sound.IsTrackLooping("Music"));
    EXPECT_TRUE(sound.IsTrackLooping("Wind"));
    EXPECT_FALSE(sound.IsTrackPlaying("Rain"));
}

TEST_F(SoundRules, PauseAndResumeAlternateAndReleaseClosesOnce) {
    // Nothing is paused yet, so this must not start the output; the single Start counted below
    // belongs to the first Resume after the pause.
    sound.Resume();
    sound.Pause();
    sound.Pause();
    EXPECT_TRUE(sound.IsPaused());
    sound.Resume();
    sound.Resume();
    // The calls are counted before Release, after which the output pointer should no longer be
    // used.
    EXPECT_EQ(out->Of("Pause").size(), 1u);
    EXPECT_EQ(out->Of("Start").size(), 1u);
    sound.Release();
    sound.Release();
    EXPECT_FALSE(sound.IsAudioOpen());
    // With the device closed a pause has no effect and is not remembered, and none of these
    // repeated calls leaves a report.
    sound.Pause();
    EXPECT_FALSE(sound.IsPaused());
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(SoundRules, OpeningAnOpenDeviceIsReportedAndKeepsIt) {
    // The factory writes each output it makes through the same pointer, so an unchanged pointer
    // shows that the second Init made none.
    RecordingOutput* first = out;
    sound.Init(nullptr);
    EXPECT_EQ(out, first);
    EXPECT_TRUE(sound.IsAudioOpen());
    EXPECT_NE(sound.FindTrack("Music"), nullptr);
    EXPECT_NE(log.Text().find("Test device: BASS_ERROR_ALREADY"), std::string::npos) << log.Text();
}

// A sound file led out of the game folder (up with "..", or by a link in the sound folder that points out) is
// never opened: its variant or track stays silent as a missing file does, told once with its id.
TEST_F(SoundRules, SoundsOutsideTheGameFolderAreNeverOpened) {
    // Declared before the change of working directory below, so that the folder is removed only
    // after the old directory is back.
    testing_support::TempDir folder;
    std::filesystem::create_directories(folder / "game/sound");
    // The outside files really exist, so their refusal cannot be put down to a missing file.
    for (const char* name : {"outside.wav", "outside.ogg", "game/sound/inside.wav"})
        testing_support::WriteFile(folder / name, "RIFF");
    // A relative link target is resolved from the folder holding the link, so two steps up from
    // game/sound lead to the outer folder.
    std::filesystem::create_symlink("../../outside.wav", folder / "game/sound/link.wav");
    std::filesystem::create_symlink("../../outside.ogg", folder / "game/sound/link.ogg");
    testing_support::ScopedWorkingDir cwd(folder / "game");
    // Forgets the four tracks opened by SetUp, so the final look at the paths covers only this
    // test's files.
    out->paths.clear();

    const struct {
        const char* id;
        bool track;
        const char* path;
        size_t opened;   // files of it handed to the output
        size_t variants; // of a sample, the refused ones silent
        int told;
    } cases[] = {
        {"SampleUp", false, "..\\..\\outside.wav", 0, 1, 1},
        {"SampleLink", false, "link.wav", 0, 1, 1},
        {"SampleMixed", false, "inside.wav;..\\..\\outside.wav", 1, 2, 1},
        {"TrackUp", true, "..\\..\\outside.ogg", 0, 0, 1},
        {"TrackLink", true, "link.ogg", 0, 0, 1},
        {"TrackInside", true, "inside.wav", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const size_t before = out->paths.size();
        // Twice: a list read again tells nothing new.
        for (int i = 0; i < 2; ++i) {
            if (c.track)
                sound.AddTrack(c.id, "Common", c.path, false, true, 1.0f);
            else
                sound.AddSample(c.id, c.path, 1, 1.0f, 1.0f, 0.0f, 0);
        }
        // A permitted file is opened on both passes, even for a track whose first record is kept.
        // The number of variants checked next does not double, and the number of reports stays at
        // one.
        EXPECT_EQ(out->paths.size() - before, 2 * c.opened);
        if (!c.track) EXPECT_EQ(sound.FindSample(c.id)->handles.size(), c.variants);
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), "\"" + std::string(c.id) + "\" names"), c.told)
            << log.Text();
    }
    for (const auto& opened : out->paths) EXPECT_EQ(opened.second.find("outside"), std::string::npos) << opened.second;
    // Five of the six cases name a file outside and are told once each; TrackInside adds none.
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "outside the game folder"), 5) << log.Text();
}

// Each case builds its own log, sound system and output that refuses to open with the given error.
// Init runs twice but may report only once. A value without a name, such as 42, is printed as its
// number.
TEST(SoundDevice, ANamedFailureIsReportedOnceAndTheGameGoesOnSilent) {
    struct Case {
        platform::audio::OpenError error;
        const char* name;
    };
    using platform::audio::OpenError;
    const Case cases[] = {{OpenError::Memory, "BASS_ERROR_MEM"},     {OpenError::Driver, "BASS_ERROR_DRIVER"},
                          {OpenError::Format, "BASS_ERROR_FORMAT"},  {OpenError::Device, "BASS_ERROR_DEVICE"},
                          {OpenError::Unknown, "BASS_ERROR_UNKNOWN"}, {static_cast<OpenError>(42), "BASS_ERROR_42"}};
    for (const Case& c : cases) {
        testing_support::ReportLog log;
        SoundSystemImpl sound;
        RecordingOutput* out = nullptr;
        RecordingOutput::Setup setup;
        setup.error = c.error;
        sound.SetOutputFactory(RecordingOutput::Factory(&out, setup));
        sound.Init(nullptr);
        sound.Init(nullptr);
        EXPECT_FALSE(sound.IsAudioOpen());
        const std::string expected = "Error: Sound device initialization error:\nTest device: " + std::string(c.name) + "\n";
        EXPECT_EQ(CountOf(log.Text(), expected), 1) << log.Text();
        sound.FadeInTrack("Music", 1.0f, true);
        EXPECT_EQ(log.Count("_bassInited"), 0) << "the failed device was the news";
    }
}

// Init is never called here, unlike the failed opening above, so the first fade reports the
// missing device and the second stays quiet. The track still counts as playing after the fade-out
// because no Update has run to finish it.
TEST(SoundDevice, AFadeBeforeTheDeviceWasEverOpenedIsReported) {
    testing_support::ReportLog log;
    SoundSystemImpl sound;
    sound.AddTrack("Early", "Common", "early.ogg", false, true, 1.0f);
    sound.FadeInTrack("Early", 1.0f, true);
    sound.FadeOutTrack("Early", 1.0f);
    EXPECT_EQ(log.Count("_bassInited"), 1);
    EXPECT_TRUE(sound.IsTrackPlaying("Early")) << "the bookkeeping goes on";
}

TEST(SoundDevice, AReloadKeepsTheOpenDeviceAndReadsTheFourLists) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "Sound.xml",
                               "<Resources><Sounds><sample id='Click' path='click.wav'/></Sounds></Resources>");
    testing_support::WriteFile(dir / "Music.xml",
                               "<Resources><Sounds><track id='Theme' path='theme.ogg'/></Sounds>"
                               "<MusicInfo><Stage startMusic='Theme'/></MusicInfo></Resources>");
    testing_support::WriteFile(dir / "SoundBonusEffects.xml",
                               "<Resources><Sounds><sample id='Bonus' path='b1.wav;b2.wav'/></Sounds></Resources>");
    testing_support::WriteFile(dir / "FonSound.xml", "<Resources><Sounds><track id='Rain' path='rain.ogg'/></Sounds></Resources>");
    // The lists are read from the working directory, so the test moves into its temporary folder
    // and keeps the old path to return to at the end.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);

    // The resource reader registers with the game's one sound system, once the sound floor has installed it.
    Fx::RegisterTypes();
    testing_support::ReportLog log;
    // This object is shared by the whole program and outlives the test, so whatever is set on it
    // here has to be undone at the end.
    SoundSystemImpl& sound = Sound::soundSystem;
    RecordingOutput* out = nullptr;
    sound.SetOutputFactory(RecordingOutput::Factory(&out));
    sound.ReleaseAndInit();
    // Present in none of the lists, so its absence after the reload shows that the old tracks were
    // dropped and not merely added to.
    sound.AddTrack("Old", "Common", "old.ogg", false, true, 1.0f);
    RecordingOutput* before = out;
    sound.Reload();
    EXPECT_EQ(out, before) << "the open device is not opened again";
    EXPECT_TRUE(out->IsOpen());
    EXPECT_TRUE(sound.IsAudioOpen());
    EXPECT_EQ(sound.FindTrack("Old"), nullptr);
    EXPECT_NE(sound.FindSample("Click"), nullptr);
    EXPECT_EQ(sound.FindTrack("Theme")->group, SoundSystemImpl::MusicGroup);
    EXPECT_EQ(sound.FindSample("Bonus")->handles.size(), 2u);
    // The ambience entry must give both a sample and a track under the same identifier.
    EXPECT_NE(sound.FindSample("Rain"), nullptr);
    EXPECT_EQ(sound.FindTrack("Rain")->group, SoundSystemImpl::EnvironmentGroup);
    EXPECT_EQ(out->paths[sound.FindTrack("Theme")->stream], "sound\\theme.ogg");
    EXPECT_EQ(log.Total(), 0) << log.Text();
    // A device that was let go is opened again by the next reload.
    sound.Release();
    // Cleared so that a pointer left from the first device cannot pass for a new one; only another
    // run of the factory fills it again.
    out = nullptr;
    sound.Reload();
    ASSERT_NE(out, nullptr) << "no new device was made";
    EXPECT_TRUE(out->IsOpen());
    EXPECT_TRUE(sound.IsAudioOpen());
    EXPECT_NE(sound.FindSample("Click"), nullptr);
    sound.Release();
    // The factory holds the address of the local output pointer, so it must not stay in the shared
    // sound system after the test returns.
    sound.SetOutputFactory(nullptr);
    ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
