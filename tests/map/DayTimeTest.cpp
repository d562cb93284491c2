// The time of day of the country screens: the day colour of the hour, "SetTime", the clock of the screensaver
// preview, and the music and ambient switches of the base.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Message.h"
#include "map/CountryClock.h"
#include "map/DayColor.h"
#include "map/Troy.h"
#include "state/GameInfo.h"

namespace {

// One row of the table. Alpha is the day amount cut to an integer and is compared exactly, while
// the colour channels may be off by one.
struct DayColorCase {
    float hour;
    int red, green, blue, alpha;
};

TEST(DayColor, TableOfHours) {
    // The rows fit straight fades between fixed hours. The colour goes from night at 3 to (255,
    // 30, 20) at 5 and to white at 10, so at 8 green is 30 + 225 * 0.6 = 165. Alpha has hours of
    // its own: it rises from 4 to 8 and falls from 17 to 20, so 19.5 gives 255 / 6 = 42.5, cut to
    // 42.
    const DayColorCase cases[] = {
        {0.0f, 0, 0, 100, 0},       // night
        {2.99f, 0, 0, 100, 0},      // still night
        {4.0f, 127, 15, 60, 0},     // half-way from night to dawn, no day yet
        {6.0f, 255, 75, 67, 127},   // a fifth from dawn to white; 127.5 cut to 127
        {8.0f, 255, 165, 161, 255}, // full day from 8 on
        {12.0f, 255, 255, 255, 255},
        {16.5f, 255, 140, 137, 255},
        {18.5f, 255, 48, 43, 127},
        {19.5f, 127, 12, 60, 42},
        {20.0f, 0, 0, 100, 0},      // exactly night: the day pictures are not drawn at all
        {23.9f, 0, 0, 100, 0},
    };
    for (const DayColorCase& c : cases) {
        const Color color = Country::DayColorAt(c.hour);
        SCOPED_TRACE("hour " + std::to_string(c.hour));
        EXPECT_NEAR(color.red, c.red, 1);
        EXPECT_NEAR(color.green, c.green, 1);
        EXPECT_NEAR(color.blue, c.blue, 1);
        EXPECT_EQ(color.alpha, c.alpha);
    }
}

// The amount is a float and keeps its fraction: 6 o'clock is half of the rise from 4 to 8, 127.5,
// which the colour's alpha cuts to 127.
TEST(DayColor, DayAmountEdges) {
    EXPECT_FLOAT_EQ(Country::DayAmountAt(4.0f), 0.0f);
    EXPECT_FLOAT_EQ(Country::DayAmountAt(8.0f), 255.0f);
    EXPECT_FLOAT_EQ(Country::DayAmountAt(6.0f), 127.5f);
    EXPECT_FLOAT_EQ(Country::DayAmountAt(17.0f), 255.0f);
    EXPECT_FLOAT_EQ(Country::DayAmountAt(20.0f), 0.0f);
}

// Records what the screen asks of the sound.
struct SoundLog : AmbientSoundOutput {
    // Calls in the order they came, as a short word and the id. Pan and volume calls leave no
    // entry, so an empty list does not rule them out.
    std::vector<std::string> calls;
    void FadeInTrack(const std::string& id, float s) override { calls.push_back("in " + id); }
    void FadeOutTrack(const std::string& id, float s) override { calls.push_back("out " + id); }
    void SetTrackPan(const std::string&, float) override {}
    void SetTrackScaleVolume(const std::string&, float) override {}
    void SetSamplePan(const std::string&, float) override {}
    void PlayEnvironmentSample(const std::string& id, float) override { calls.push_back("sample " + id); }
    void ReloadSounds() override { calls.push_back("reload"); }
};

class CountryScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be written before a Troy is constructed; its one section is the one ambient sound
        // the tests expect.
        testing_support::WriteFile(_dir / "Troy.txt", "[Birds]\ntype=0\nloop=1\n");
        _element.SetAttribute("name", "Background");
    }
    // The clock and gameInfo outlive the fixture, so a setting left on would reach the next test.
    // The time mode keeps its last value, so a test that turns the preview on has to choose it.
    void TearDown() override {
        Country::SetUtcClock(nullptr);
        gameInfo.setPreviewSSMode(false);
        gameInfo.setDevOption(false);
    }
    testing_support::TempDir _dir;
    testing_support::ScopedWorkingDir _cwd{_dir.Path()};
    Xml::TiXmlElement _element{"Troy"};
};

TEST_F(CountryScreenTest, SetTimeStandsStillWithoutThePreview) {
    Troy troy("Background", &_element);
    EXPECT_EQ(troy.CountryName(), "Troy");
    troy.AcceptMessage(Message("SetTime", "0.5"));
    for (int i = 0; i < 10; ++i) troy.Update(0.1f);
    EXPECT_FLOAT_EQ(troy.DayTime(), 0.5f);
    EXPECT_EQ(troy.DayColor(), Color(255, 255, 255, 255));
}

TEST_F(CountryScreenTest, SetTimeOfMoreThanADayIsReduced) {
    Troy troy("Background", &_element);
    troy.AcceptMessage(Message("SetTime", "1.25"));
    // A step of zero length moves no time but lets the day colour follow: 0.25 of a day is 6
    // o'clock, where alpha is 127.
    troy.Update(0.0f);
    EXPECT_FLOAT_EQ(troy.DayTime(), 0.25f);
    EXPECT_EQ(troy.DayColor().alpha, 127);
}

TEST_F(CountryScreenTest, PreviewFollowsTheUtcClock) {
    Troy troy("Background", &_element);
    // A fixed clock keeps the result independent of when the test runs: 18 + 30 / 60 = 18.5.
    Country::SetUtcClock([](int& hour, int& minute) {
        hour = 18;
        minute = 30;
    });
    gameInfo.setPreviewSSMode(true);
    gameInfo.SSOptions().timeMode = ScreensaverOptions::RealTime;
    troy.Update(0.016f);
    EXPECT_NEAR(troy.Hour(), 18.5f, 1e-4f);
}

TEST_F(CountryScreenTest, FastTimeWrapsInTheSameFrame) {
    Troy troy("Background", &_element);
    troy.AcceptMessage(Message("SetTime", "0.999"));
    gameInfo.setPreviewSSMode(true);
    gameInfo.SSOptions().timeMode = ScreensaverOptions::FastTime;
    troy.Update(0.1f);  // + 0.002 of a day
    // 0.999 + 0.002 passes 1, and the whole day comes off within the same Update; a wrap left to
    // the next frame would show 1.001 here.
    EXPECT_NEAR(troy.DayTime(), 0.001f, 1e-5f);
}

TEST_F(CountryScreenTest, StageMusicAndAmbientSwitches) {
    Troy troy("Background", &_element);
    SoundLog log;
    troy.SetSoundOutput(&log);
    ASSERT_EQ(troy.AmbientSounds().size(), 1u);
    troy.AcceptMessage(Message("SoundOn", "6"));
    EXPECT_EQ(log.calls, std::vector<std::string>{"in Match3_1"});
    EXPECT_EQ(troy.AmbientSounds()[0].state, AmbientState::On);
    log.calls.clear();
    // The data is a stage number. Stage 0 has no track, so nothing fades, yet the ambient sounds
    // are still switched off; data that is no number behaves likewise for "SoundOn" below.
    troy.AcceptMessage(Message("SoundOff", "0"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(troy.AmbientSounds()[0].state, AmbientState::Off);
    troy.AcceptMessage(Message("SoundOn", "x"));
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(troy.AmbientSounds()[0].state, AmbientState::On);
}

TEST_F(CountryScreenTest, DeveloperReloadOnlyWithTheOption) {
    Troy troy("Background", &_element);
    SoundLog log;
    troy.SetSoundOutput(&log);
    // Rewritten after construction, so the second sound can only appear through a reload. The
    // first key press comes without the option and must leave the count at one.
    testing_support::WriteFile(_dir / "Troy.txt", "[Birds]\n[Wind]\n");
    troy.AcceptMessage(Message("KeyPress", "117"));
    EXPECT_EQ(troy.AmbientSounds().size(), 1u);
    gameInfo.setDevOption(true);
    troy.AcceptMessage(Message("KeyPress", "117"));
    ASSERT_EQ(troy.AmbientSounds().size(), 2u);
    EXPECT_EQ(troy.AmbientSounds()[1].id, "Wind");
    EXPECT_EQ(troy.AmbientSounds()[1].state, AmbientState::On);
    EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "reload"), log.calls.end());
}

// Stages 6 and 7 share the tracks of 1 and 2, and a number outside 1 to 7 gives an empty name.
TEST(StageTrack, MusicOfEachStage) {
    const std::pair<int, const char*> cases[] = {{1, "Match3_1"}, {2, "Match3_2"}, {3, "Match3_3"}, {4, "ISpy_1"},
                                                 {5, "ISpy_2"},   {6, "Match3_1"}, {7, "Match3_2"}, {0, ""},
                                                 {8, ""}};
    for (const auto& c : cases) EXPECT_EQ(Country::SuperCountry::StageTrack(c.first), c.second) << c.first;
}

}  // namespace
