// The sounds the build makes for the game folder: each is as long as it is
// meant to be, peaks at its level, starts and ends on silence (no click), comes
// out the same every time, and the game folder holds exactly what the tool makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "soundmaker/Sounds.h"
#include "soundmaker/Tracks.h"
#include "soundmaker/WavFile.h"

namespace {

struct SoundCase {
    const char* name;
    float seconds;
    float peakDb;
};

const SoundCase kSounds[] = {
    {"button_click.wav", 0.080f, -6.0f},     {"button_click2.wav", 0.080f, -6.0f},
    {"mouse_over_button.wav", 0.060f, -14.0f},
    {"checkbox_click.wav", 0.060f, -6.0f},   {"slider_click.wav", 0.040f, -6.0f},
    {"fly_window.wav", 0.400f, -6.0f},       {"push_cross_slide.wav", 0.700f, -6.0f},
    {"pop_cross_slide.wav", 0.700f, -6.0f},  {"window_fade.wav", 0.300f, -6.0f},
    {"show_tooltip.wav", 0.200f, -6.0f},     {"tip_window.wav", 0.500f, -6.0f},
    {"thunder1.wav", 2.6f, -6.0f},           {"thunder2.wav", 3.2f, -6.0f},
    {"thunder3.wav", 3.8f, -6.0f},           {"thunder4.wav", 2.2f, -6.0f},
    {"thunder5.wav", 4.0f, -6.0f},
    {"artefact_element_flied.wav", 0.350f, -6.0f}, {"crystal_element_flied.wav", 0.350f, -6.0f},
    {"artefact_collected.wav", 1.200f, -6.0f},     {"fly_artefact_down.wav", 0.900f, -6.0f},
    {"crystal_ready.wav", 0.900f, -6.0f},          {"big_tick_appearing.wav", 0.400f, -6.0f},
    {"artefact_picked.wav", 0.200f, -6.0f},        {"artefact_dropped.wav", 0.080f, -6.0f},
    {"artefact_mouse_over.wav", 0.090f, -14.0f},
    {"flash_start.wav", 0.40f, -6.0f},       {"flash.wav", 0.60f, -6.0f},
    {"bomb.wav", 0.90f, -6.0f},              {"swap.wav", 0.35f, -6.0f},
    {"time_bonus.wav", 0.60f, -6.0f},        {"sun_start.wav", 1.00f, -6.0f},
    {"sun_complete.wav", 0.80f, -6.0f},      {"level_complete.wav", 1.20f, -6.0f},
    {"m3_boom.wav", 0.60f, -8.0f},
    {"map_move_roll.wav", 0.90f, -6.0f},     {"map_move_flag.wav", 1.30f, -6.0f},
    {"map_new_country.wav", 2.20f, -6.0f},   {"map_all_collected.wav", 2.00f, -6.0f},
};

float Peak(const Wave& wave) {
    float peak = 0.0f;
    for (float s : wave) peak = std::max(peak, std::fabs(s));
    return peak;
}

class GameSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GameSound, HasItsLengthAndLevelAndNoClicks) {
    const SoundCase c = GetParam();
    const Wave wave = MakeSound(c.name);
    ASSERT_EQ(wave.size(), std::size_t(std::lround(c.seconds * kSampleRate)));
    EXPECT_NEAR(20.0f * std::log10(Peak(wave)), c.peakDb, 0.05f);
    EXPECT_LT(std::fabs(wave.front()), 1e-3f);
    EXPECT_LT(std::fabs(wave.back()), 1e-3f);
    // Not only the very first and last samples: the sound sets in without a
    // step and has died away over its last millisecond.
    EXPECT_LT(Peak(Wave(wave.begin(), wave.begin() + 4)), 0.02f * Peak(wave));
    EXPECT_LT(Peak(Wave(wave.end() - kSampleRate / 1000, wave.end())), 0.05f * Peak(wave));
}

TEST_P(GameSound, ComesOutTheSameEveryTime) {
    const Wave first = MakeSound(GetParam().name);
    MakeSound("fly_window.wav");  // other sounds made in between change nothing
    EXPECT_EQ(MakeSound(GetParam().name), first);
}

TEST_P(GameSound, IsInTheGameFolderAsTheToolMakesIt) {
#ifdef ORVANDEL_GAME_DIR
    const std::string path = std::string(ORVANDEL_GAME_DIR) + "/sound/" + GetParam().name;
    ASSERT_TRUE(testing_support::FileExists(path)) << path << ": build the target game_sounds";
    const std::vector<std::uint8_t> made = EncodeWav(MakeSound(GetParam().name), kSampleRate);
    EXPECT_EQ(testing_support::ReadFile(path), std::string(made.begin(), made.end()));
#else
    GTEST_SKIP() << "no game folder in this build";
#endif
}

INSTANTIATE_TEST_SUITE_P(All, GameSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             std::string name = info.param.name;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// The tool's own list is what the build makes: each name once, each one made, each in the game folder.
TEST(GameSounds, EveryListedSoundIsMadeOnceAndIsInTheGameFolder) {
    std::vector<std::string> names = SoundNames();
    const std::vector<std::string> tracks = TrackNames();
    names.insert(names.end(), tracks.begin(), tracks.end());
    std::vector<std::string> unique = names;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name listed twice";
    for (const SoundCase& c : kSounds)
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end()) << c.name << " is not listed";
    for (const std::string& name : SoundNames()) EXPECT_FALSE(MakeSound(name).empty()) << name;
#ifdef ORVANDEL_GAME_DIR
    for (const std::string& name : names)
        EXPECT_TRUE(testing_support::FileExists(std::string(ORVANDEL_GAME_DIR) + "/sound/" + name)) << name;
#endif
}

TEST(GameSounds, AnUnknownNameMakesNothing) {
    EXPECT_TRUE(MakeSound("").empty());
    EXPECT_TRUE(MakeSound("button_click").empty());
    EXPECT_TRUE(MakeSound("BUTTON_CLICK.WAV").empty());
}

}  // namespace
