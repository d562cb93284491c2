// The ambient-sound file of a country and the cycle that plays its sounds in their hours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "map/CountryAmbientSound.h"

namespace {

// Checks how a country's ambient-sound text is read and how the sounds then play through the
// hours. The file tests hand text to ParseAmbientSounds and compare the fields, with ranges
// written by this helper as "low/high" joined by commas. The cycle tests take one parsed sound,
// switch it on with SetState and step Update with a time and an hour, while a Recorder notes the
// calls. A new sound is idle, so switching it on has to come before any step that should be heard.
std::string RangesText(const AmbientRanges& ranges) {
    std::string text;
    for (const AmbientRange& r : ranges) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s%g/%g", text.empty() ? "" : ",", r.low, r.high);
        text += buffer;
    }
    return text;
}

// One line of the file after a header, and what the sound holds then.
struct LineCase {
    // The line stands alone under its header, so the fields it does not name show their defaults:
    // no ranges, no loop, a day sound and a fade of 1.
    const char* line;
    const char* volume;  // the volume ranges as "low/high,..."
    const char* pause;
    bool loop;
    AmbientType type;
    float fade;
};

TEST(AmbientFile, KeyLines) {
    // A single number becomes a range with equal ends, so "0.2/0.4,0.8" gives 0.2 to 0.4 and 0.8
    // to 0.8. Spaces before the key and after the "=" are dropped, and a ";" ends the value. An
    // item that is no number or has two slashes is left out without losing its neighbours:
    // "1/2/3,0.4" keeps 0.4.
    const LineCase cases[]={
        {"volume=0.5", "0.5/0.5", "", false, AmbientType::Day, 1.0f},
        {"volume = 0.5", "", "", false, AmbientType::Day, 1.0f},  // the space belongs to the key
        {"volume=0.2/0.4,0.8", "0.2/0.4,0.8/0.8", "", false, AmbientType::Day, 1.0f},
        {"  volume= 0.3 ; comment", "0.3/0.3", "", false, AmbientType::Day, 1.0f},
        {"volume=-1", "-1/-1", "", false, AmbientType::Day, 1.0f},
        {"volume =", "", "", false, AmbientType::Day, 1.0f},
        {"volume 0.5", "", "", false, AmbientType::Day, 1.0f},          // no "="
        {"Volume=0.5", "", "", false, AmbientType::Day, 1.0f},        // keys are exact
        {"volume =0.5", "", "", false, AmbientType::Day, 1.0f},       // the space belongs to the key
        {"pause=2/4", "", "2/4", false, AmbientType::Day, 1.0f},
        {"loop=1", "", "", true, AmbientType::Day, 1.0f},
        {"loop=true", "", "", true, AmbientType::Day, 1.0f},
        {"loop=yes", "", "", false, AmbientType::Day, 1.0f},
        {"type=0", "", "", false, AmbientType::Always, 1.0f},
        {"type=1", "", "", false, AmbientType::Day, 1.0f},
        {"type=2", "", "", false, AmbientType::Night, 1.0f},
        {"type=7", "", "", false, AmbientType::Day, 1.0f},           // unknown: left as it was
        {"fade=2.5", "", "", false, AmbientType::Day, 2.5f},
        {"volume=0.5,abc,0.7", "0.5/0.5,0.7/0.7", "", false, AmbientType::Day, 1.0f},  // a bad item skipped
        {"volume=1/2/3,0.4", "0.4/0.4", "", false, AmbientType::Day, 1.0f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto sounds = ParseAmbientSounds(std::string("[Birds]\n") + c.line + "\n", "Test.txt");
        ASSERT_EQ(sounds.size(), 1u);
        // Comparing text checks the number of ranges, their order and both ends at once.
        EXPECT_EQ(RangesText(sounds[0].volume), c.volume);
        EXPECT_EQ(RangesText(sounds[0].pause), c.pause);
        EXPECT_EQ(sounds[0].loop, c.loop);
        EXPECT_EQ(sounds[0].type, c.type);
        EXPECT_FLOAT_EQ(sounds[0].fade, c.fade);
    }
}

TEST(AmbientFile, HeadersAndSections) {
    // The id is exactly what stands between the brackets, spaces included, and the text after the
    // closing bracket is ignored, so "[ Wind ] tail" gives " Wind ".
    const auto sounds = ParseAmbientSounds(
        "volume=0.9\n[Birds]\n\n[ Wind ] tail\nloop=1\n[Crickets]\ntype=2\nplaytime=-1", "Test.txt");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].id, "Birds");
    EXPECT_TRUE(sounds[0].volume.empty());  // the line before the first header is not read
    EXPECT_EQ(sounds[1].id, " Wind ");
    EXPECT_TRUE(sounds[1].loop);
    EXPECT_EQ(sounds[2].type, AmbientType::Night);
    EXPECT_EQ(RangesText(sounds[2].playtime), "-1/-1");  // the last line without a line end
    EXPECT_EQ(sounds[0].state, AmbientState::Idle);
}

TEST(AmbientFile, LongLineIsPassedOver) {
    // The line has 307 characters, 7 for the key and 300 digits. It has to be dropped whole: the
    // "pause" after it must still be read as a line of its own and go to the same sound.
    const std::string longLine = "volume=" + std::string(300, '1');
    const auto sounds = ParseAmbientSounds("[Birds]\n" + longLine + "\npause=3\n[Wind]\n", "Test.txt");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[0].volume.empty());
    EXPECT_EQ(RangesText(sounds[0].pause), "3/3");
    EXPECT_EQ(sounds[1].id, "Wind");
}

TEST(AmbientFile, NoFileNoSounds) { EXPECT_TRUE(LoadAmbientSounds("NoSuchCountry").empty()); }

TEST(PickFromRanges, DrawsWithinTheRanges) {
    // Without ranges the pick is 0, which is what makes a missing "delay" start at once.
    EXPECT_EQ(PickFromRanges({}), 0.0f);
    EXPECT_EQ(PickFromRanges({{0.5f, 0.5f}}), 0.5f);
    RandomSeed(7);
    for (int i=0; i < 200; ++i) {
        // The lower end may be drawn and the upper may not. The two hundred draws look for one
        // that strays outside.
        const float v = PickFromRanges({{2.0f, 4.0f}});
        EXPECT_GE(v, 2.0f);
        EXPECT_LT(v, 4.0f);
    }
}

// Notes only the starts, stops and samples, in order. Pan, volume and the fade times are left out,
// so the expected lists need not name them.
struct Recorder : AmbientSoundOutput {
    std::vector<std::string> calls;
    void FadeInTrack(const std::string& id, float) override { calls.push_back("in " + id); }
    void FadeOutTrack(const std::string& id, float) override { calls.push_back("out " + id); }
    void SetTrackPan(const std::string&, float) override {}
    void SetTrackScaleVolume(const std::string&, float) override {}
    void SetSamplePan(const std::string&, float) override {}
    void PlayEnvironmentSample(const std::string& id, float) override { calls.push_back("sample " + id); }
    void ReloadSounds() override {}
};

TEST(AmbientCycle, HoursOfEachType) {
    struct Case {
        AmbientType type;
        float hour;
        bool in;
    };
    // Both ends of the day count: 7.0 and 19.5 are in, 6.99 and 19.51 are out. Night is not simply
    // the rest, since 7.0 belongs to both.
    const Case cases[]={{AmbientType::Day, 7.0f, true},     {AmbientType::Day, 19.5f, true},
                          {AmbientType::Day, 19.51f, false},  {AmbientType::Day, 6.99f, false},
                          {AmbientType::Night, 7.0f, true},   {AmbientType::Night, 12.0f, false},
                          {AmbientType::Night, 20.0f, true},  {AmbientType::Always, 20.0f, true}};
    for (const Case& c : cases) {
        CountryAmbientSound sound;
        sound.type=c.type;
        EXPECT_EQ(sound.InHours(c.hour), c.in) << static_cast<int>(c.type) << " at " << c.hour;
    }
}

TEST(AmbientCycle, IdleSoundStaysSilent) {
    Recorder out;
    CountryAmbientSound sound = ParseAmbientSounds("[Birds]", "Test.txt")[0];
    // A whole second of steps at noon, well within the day, shows that it is the idle state and
    // not the hour that keeps the sound silent.
    for (int i=0; i < 10; ++i) sound.Update(0.1f, 12.0f, out);
    EXPECT_TRUE(out.calls.empty());
    sound.SetState(AmbientState::On, out);
    sound.Update(0.1f, 12.0f, out);
    EXPECT_EQ(out.calls, std::vector<std::string>{"sample Birds"});  // the header alone fires at factor 0
    out.calls.clear();
    sound.Update(0.1f, 20.0f, out);  // a day sound is silent at 20:00
    EXPECT_TRUE(out.calls.empty());
}

TEST(AmbientCycle, DayLoopFadesOutAcrossTheEvening) {
    Recorder out;
    // A playtime of -1 makes the loop endless, so only the hour or a switch can end it. The pause
    // of 5 matters once it has faded out.
    CountryAmbientSound sound = ParseAmbientSounds("[Wind]\nloop=1\nplaytime=-1\npause=5\n", "Test.txt")[0];
    sound.SetState(AmbientState::On, out);
    sound.Update(0.1f, 19.3f, out);
    EXPECT_EQ(out.calls, std::vector<std::string>{"in Wind"});
    EXPECT_TRUE(sound.playing);
    EXPECT_TRUE(sound.endless);
    out.calls.clear();
    sound.Update(0.1f, 19.4f, out);  // endless: no further step
    EXPECT_TRUE(out.calls.empty());
    sound.Update(0.1f, 19.51f, out);  // the hour passes 19.5: out
    EXPECT_EQ(out.calls, std::vector<std::string>{"out Wind"});
    EXPECT_FALSE(sound.playing);
    // The step that fades the loop out also loads the whole pause into the timer, without taking
    // its own 0.1 off.
    EXPECT_FLOAT_EQ(sound.timer, 5.0f);
    out.calls.clear();
    // Ten seconds pass at night, twice the pause, but the timer stands still outside the sound's
    // hours.
    for (int i=0; i < 10; ++i) sound.Update(1.0f, 22.0f, out);
    EXPECT_TRUE(out.calls.empty());
    // Next morning it waits its pause before it starts again.
    for (int i=0; i < 4; ++i) sound.Update(1.0f, 8.0f, out);
    EXPECT_TRUE(out.calls.empty());
    // The four morning steps brought the timer from 5 down to 1, so this step of 1.5 runs it out
    // and the loop starts again.
    sound.Update(1.5f, 8.0f, out);
    EXPECT_EQ(out.calls, std::vector<std::string>{"in Wind"});
}

TEST(AmbientCycle, LoopPlaysThenPauses) {
    Recorder out;
    CountryAmbientSound sound =
        ParseAmbientSounds("[Water]\nloop=true\ntype=0\ndelay=1\nplaytime=2\npause=3\n", "Test.txt")[0];
    sound.SetState(AmbientState::On, out);
    // The delay of 1 is still running after 0.5, and the next step of 0.6 brings the total to 1.1,
    // past its end.
    sound.Update(0.5f, 3.0f, out);
    EXPECT_TRUE(out.calls.empty());
    sound.Update(0.6f, 3.0f, out);
    EXPECT_EQ(out.calls, std::vector<std::string>{"in Water"});
    // Longer than the playtime of 2, so this one step ends the playing and begins the pause.
    sound.Update(2.1f, 3.0f, out);
    EXPECT_EQ(out.calls.back(), "out Water");
    // Switched off during the pause, when nothing is playing. The ten seconds that follow are
    // longer than the pause of 3, so a timer still running would start the loop again.
    sound.SetState(AmbientState::Off, out);
    EXPECT_EQ(sound.state, AmbientState::Off);
    const size_t before=out.calls.size();
    for (int i=0; i < 10; ++i) sound.Update(1.0f, 3.0f, out);
    EXPECT_EQ(out.calls.size(), before);  // switched off, it waits for the next switch on
}

TEST(AmbientCycle, SwitchingOffFadesAPlayingLoop) {
    Recorder out;
    CountryAmbientSound sound = ParseAmbientSounds("[Water]\nloop=1\ntype=0\nplaytime=10\n", "Test.txt")[0];
    sound.SetState(AmbientState::On, out);
    sound.Update(0.1f, 3.0f, out);
    ASSERT_TRUE(sound.playing);
    // SetState sends the fade-out itself, with no Update in between. Only 0.1 of the 10 seconds
    // has gone by, so the playtime cannot be what ended it.
    sound.SetState(AmbientState::Off, out);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(out.calls.back(), "out Water");
}

}  // namespace
