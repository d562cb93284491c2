// The game folder's four sound lists as the game reads them: every sound the controls ask for is
// there with files that exist, the music is in the music group, the ambience in the environment group
// with the rain among it, and "Music.xml" is also the stages' music table naming tracks it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "../fx/RecordingOutput.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "fx/FxModule.h"
#include "sound/SoundSystem.h"
#include "state/GameData.h"

namespace {

#ifdef ORVANDEL_GAME_DIR
using Sound::SoundSystemImpl;

// Loads the real lists through a recording output, then checks the click and window samples, the
// music and ambience tracks, the files opened on the way and the stages' music table. It is
// compiled only when the build names a game folder.
TEST(GameSoundLists, HoldWhatTheGameAsksForAndTheFilesTheyName) {
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Relative names such as "Music.xml" are looked up from the working directory. The old one is
    // kept in cwd so that the end of the test can go back to it.
    ASSERT_EQ(::chdir(ORVANDEL_GAME_DIR), 0);
    Fx::RegisterTypes();
    // Created before the lists are loaded, so that the count near the end covers whatever loading
    // reports.
    testing_support::ReportLog log;
    SoundSystemImpl& sound = Sound::soundSystem;
    RecordingOutput* out = nullptr;
    // The factory has to be set before Reload, so that the output it opens is the recording one
    // and out points to it.
    sound.SetOutputFactory(RecordingOutput::Factory(&out));
    sound.Reload();
    ASSERT_TRUE(sound.IsAudioOpen());

    for (const char* id : {"ButtonClick", "MouseOverButton", "CheckboxClick", "SliderClick", "FlyWindow",
                           "PushCrossSlide", "PopCrossSlide", "WindowFade", "ShowTooltip", "TipWindow"}) {
        const SoundSystemImpl::Sample* sample = sound.FindSample(id);
        ASSERT_NE(sample, nullptr) << id;
        // An empty list would pass the loop below without a single check, so it is ruled out
        // first.
        EXPECT_FALSE(sample->variants.empty()) << id;
        for (const std::string& file : sample->variants)
            EXPECT_TRUE(testing_support::FileExists(std::string(ORVANDEL_GAME_DIR) + "/sound/" + file)) << file;
    }
    EXPECT_GT(sound.FindSample("ButtonClick")->variants.size(), 1u) << "clicks come in variants";

    for (const char* id : {"MainMenu", "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2"}) {
        ASSERT_NE(sound.FindTrack(id), nullptr) << id;
        EXPECT_EQ(sound.FindTrack(id)->group, SoundSystemImpl::MusicGroup) << id;
    }
    // An ambient sound fades in a track when it loops and plays a sample when it does not, so each
    // of these ids has to be found as both.
    for (const char* id : {"Rain", "Wind", "Sea", "Birds", "Crickets"}) {
        ASSERT_NE(sound.FindTrack(id), nullptr) << id;
        EXPECT_EQ(sound.FindTrack(id)->group, SoundSystemImpl::EnvironmentGroup) << id;
        EXPECT_NE(sound.FindSample(id), nullptr) << id;
    }
    for (const auto& opened : out->paths) {
        std::string path = opened.second;
        // The recorded paths may hold backslashes, which are not separators on this platform, so
        // they are turned before the file is looked for.
        std::replace(path.begin(), path.end(), '\\', '/');
        EXPECT_TRUE(testing_support::FileExists(std::string(ORVANDEL_GAME_DIR) + "/" + path)) << path;
    }

    std::vector<StageMusicInfo> stages;
    ASSERT_TRUE(GameData::ParseMusicInfo(testing_support::ReadFile("Music.xml"), stages));
    ASSERT_EQ(stages.size(), 7u);
    for (const StageMusicInfo& stage : stages) {
        // The start music only has to exist, while the main music must also be in the music group
        // and have a fade speed above 0.
        ASSERT_NE(sound.FindTrack(stage.startMusic), nullptr) << stage.startMusic;
        ASSERT_NE(sound.FindTrack(stage.mainMusic), nullptr) << stage.mainMusic;
        EXPECT_EQ(sound.FindTrack(stage.mainMusic)->group, SoundSystemImpl::MusicGroup);
        EXPECT_GT(stage.mainFadeSpeed, 0.0f);
    }
    EXPECT_EQ(log.Total(), 0) << log.Text();

    sound.Release();
    // The factory was given the address of the local out, so it must not stay in the shared sound
    // system once the test ends.
    sound.SetOutputFactory(nullptr);
    ASSERT_EQ(::chdir(cwd), 0);
}
#endif

}  // namespace
