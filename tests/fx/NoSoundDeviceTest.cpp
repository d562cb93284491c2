// A machine without any sound device: the game says so once and runs on in silence, and every
// call answers as it does for a device that failed to open.
#include <gtest/gtest.h>

#include "ReportLog.h"
#include "TestSupport.h"
#include "sound/SoundSystem.h"

namespace {

int Entries(const testing_support::ReportLog& log) {
    const std::string text = log.Text();
    int count = 0;
    for (auto at = text.find("<BR>"); at != std::string::npos; at = text.find("<BR>", at + 1)) ++count;
    return count;
}

TEST(NoSoundDevice, TheGameRunsSilentAfterOneLogLine) {
    // No audio driver SDL knows: as on a machine with no sound card.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::ReportLog log;
    const int before = Entries(log);
    Sound::SoundSystemImpl sound;
    sound.Init(nullptr);
    EXPECT_FALSE(sound.IsAudioOpen());
    EXPECT_EQ(Entries(log), before + 1) << log.Text();
    EXPECT_NE(log.Text().find("Error: Sound devices not found"), std::string::npos) << log.Text();

    sound.AddSample("Click", "click.wav;click2.wav", 2, 1.0f, 1.0f, 0.1f, 0);
    sound.AddTrack("Menu", "Music", "menu.ogg", false, true, 1.0f);
    sound.AddTrack("Rain", "Common", "rain.ogg", false, false, 1.0f);
    EXPECT_EQ(sound.FindSample("Click")->handles.size(), 2u);
    EXPECT_EQ(sound.FindSample("Click")->handles[0].handle, 0u);
    EXPECT_EQ(sound.FindTrack("Menu")->stream, 0u);

    sound.PlaySample("Click");
    sound.PlayEnvironmentSample("Click", 0.5f);
    EXPECT_EQ(sound.LastChannel("Click"), 0u) << "no playback to remember";
    sound.SetSoundVolume(40);
    sound.SetMusicVolume(60);
    sound.PlayTrack("Rain", true);
    sound.SetRainLevel(0.5f);
    sound.FadeInTrack("Menu", 0.5f, true);
    sound.Update(0.25f);
    EXPECT_EQ(sound.FindTrack("Menu")->volume, 30u) << "the fades keep their count";
    EXPECT_TRUE(sound.IsTrackPlaying("Menu"));
    sound.FadeOutTrack("Menu", 0.5f);
    sound.Update(1.0f);
    EXPECT_FALSE(sound.IsTrackPlaying("Menu"));
    sound.DelayPlayTrack("Menu", 0.1f, 0.1f, true);
    sound.Update(0.2f);
    EXPECT_TRUE(sound.IsTrackPlaying("Menu"));
    sound.StopTrack("Menu");
    sound.Pause();
    EXPECT_FALSE(sound.IsPaused());
    sound.Resume();
    sound.SaveState();
    sound.RestoreState();
    sound.Release();
    sound.Init(nullptr);
    sound.ReleaseAndInit();
    EXPECT_FALSE(sound.IsAudioOpen());
    EXPECT_EQ(Entries(log), before + 1) << "said once: " << log.Text();
}

}  // namespace
