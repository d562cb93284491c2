#include "fx/SoundSystem.h"

#include <gtest/gtest.h>

namespace {

struct SoundSystemTest : ::testing::Test {
    Sound::SoundSystemImpl sound;
    void SetUp() override {
        sound.Init(nullptr);
        sound.AddTrack("Menu", "Common", "menu.ogg", false, true, 1.0f);
        sound.AddTrack("Rain", "Common", "rain.ogg", false, false, 1.0f);
        sound.AddTrack("Wind", "Common", "wind.ogg", false, false, 0.5f);
    }
};

TEST_F(SoundSystemTest, WithoutAudioOutputEverythingIsQuietAndNothingFails) {
    EXPECT_FALSE(sound.IsAudioOpen());
    sound.Pause();
    EXPECT_FALSE(sound.IsPaused()) << "nothing open to pause";
    sound.Release();
    sound.Release();
    sound.PlaySample("ButtonClick");
    sound.PlayTrack("NoSuchTrack", true);
    sound.FadeOutTrack("NoSuchTrack", 1.0f);
    EXPECT_FALSE(sound.IsTrackPlaying("NoSuchTrack"));
}

TEST_F(SoundSystemTest, VolumesAreKeptWithinPercent) {
    sound.SetSoundVolume(150);
    sound.SetMusicVolume(-20);
    sound.SetEnvironmentVolume(40);
    EXPECT_EQ(sound.GetSoundVolume(), 100u);
    EXPECT_EQ(sound.GetMusicVolume(), 0u);
    EXPECT_EQ(sound.GetEnvironmentVolume(), 40u);
}

TEST_F(SoundSystemTest, SamplesAndTracksAreRegisteredByIdentifier) {
    sound.AddSample("ButtonClick", "click1.wav;click2.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    EXPECT_TRUE(sound.HasSample("ButtonClick"));
    EXPECT_FALSE(sound.HasSample("buttonclick"));
    EXPECT_TRUE(sound.HasTrack("Menu"));
    sound.ReleaseAndInit();
    EXPECT_FALSE(sound.HasSample("ButtonClick"));
    EXPECT_FALSE(sound.HasTrack("Menu"));
}

TEST_F(SoundSystemTest, FadesStartAndStopTracks) {
    sound.FadeInTrack("Menu", 1.0f, false);
    EXPECT_TRUE(sound.IsTrackPlaying("Menu"));
    EXPECT_FALSE(sound.IsTrackLooping("Menu"));
    sound.FadeInTrack("Menu", 1.0f, true);
    EXPECT_TRUE(sound.IsTrackLooping("Menu"));
    sound.FadeInTrack("Menu", 1.0f, false);
    EXPECT_FALSE(sound.IsTrackLooping("Menu")) << "a looping track takes the new loop flag";
    sound.FadeOutTrack("Menu", 1.0f);
    EXPECT_FALSE(sound.IsTrackPlaying("Menu"));
}

TEST_F(SoundSystemTest, FadeOutAllSparesTheRainAndCancelsDelayedStarts) {
    sound.PlayTrack("Rain", true);
    sound.PlayTrack("Menu", true);
    sound.DelayPlayTrack("Wind", 2.0f, 1.0f, true);
    sound.FadeOutAllTracks(0.5f);
    EXPECT_TRUE(sound.IsTrackPlaying("Rain"));
    EXPECT_FALSE(sound.IsTrackPlaying("Menu"));
    sound.Update(5.0f);
    EXPECT_FALSE(sound.IsTrackPlaying("Wind"));
}

TEST_F(SoundSystemTest, DelayedStartWaitsForItsTime) {
    sound.PlayTrack("Wind", false);
    sound.DelayPlayTrack("Wind", 1.0f, 0.5f, true);
    EXPECT_FALSE(sound.IsTrackPlaying("Wind")) << "a playing track is stopped first";
    sound.Update(0.6f);
    EXPECT_FALSE(sound.IsTrackPlaying("Wind"));
    sound.Update(0.4f);
    EXPECT_TRUE(sound.IsTrackLooping("Wind"));
}

TEST_F(SoundSystemTest, RestoreStatePlaysTheSavedTracksLooping) {
    sound.PlayTrack("Menu", false);
    sound.SaveState();
    sound.FadeOutTrack("Menu", 1.0f);
    sound.PlayTrack("Wind", true);
    sound.RestoreState();
    EXPECT_TRUE(sound.IsTrackLooping("Menu"));
    EXPECT_TRUE(sound.IsTrackPlaying("Wind")) << "tracks outside the saved list are left alone";
}

TEST_F(SoundSystemTest, PlayedSamplesAreRecordedInOrderAndOnlyTheLastOnesKept) {
    sound.PlaySample("ButtonClick");
    sound.PlaySample("ShowTooltip");
    ASSERT_EQ(sound.PlayedSamples().size(), 2u);
    EXPECT_EQ(sound.PlayedSamples().front(), "ButtonClick");
    EXPECT_EQ(sound.PlayedSamples().back(), "ShowTooltip");
    for (int i = 0; i < 100; ++i) sound.PlaySample("Tick" + std::to_string(i));
    EXPECT_EQ(sound.PlayedSamples().size(), 64u) << "a long session must not grow the record without end";
    EXPECT_EQ(sound.PlayedSamples().back(), "Tick99");
    EXPECT_EQ(sound.PlayedSamples().front(), "Tick36");
    sound.ClearPlayedSamples();
    EXPECT_TRUE(sound.PlayedSamples().empty());
}

}  // namespace
