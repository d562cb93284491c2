// What every test program does before each test: the managers a test may leave busy come back empty.
#include <gtest/gtest.h>

#include "../fx/RecordingOutput.h"
#include "GlobalManagers.h"
#include "core/EventScheduler.h"
#include "core/MessageManager.h"
#include "sound/SoundSystem.h"

namespace {

void CountCall(void* data) { ++*static_cast<int*>(data); }

// Each manager is first made busy and checked to be so, since a reset of managers that were
// already idle would prove nothing.
TEST(GlobalManagersReset, LeavesNoMessageNoPendingCallAndTheSoundClosedAtItsFirstVolumes) {
    Core::messageManager.putMessage(Message("Left", "behind"));
    int calls = 0;
    // With a delay of 0 the call is due at the next update, so the one-second update after the
    // reset would run it had it survived.
    eventScheduler.AddCallback(&CountCall, &calls, 0);
    RecordingOutput* out = nullptr;
    Sound::soundSystem.SetOutputFactory(RecordingOutput::Factory(&out));
    Sound::soundSystem.ReleaseAndInit();
    ASSERT_TRUE(Sound::soundSystem.IsAudioOpen());
    ASSERT_NE(out, nullptr);
    ASSERT_FALSE(Core::messageManager.IsEmpty());
    // A newly built sound system supplies the expected volumes, so the test need not repeat the
    // default numbers.
    const Sound::SoundSystemImpl fresh;
    Sound::soundSystem.SetSoundVolume(10);
    Sound::soundSystem.SetMusicVolume(20);
    Sound::soundSystem.SetEnvironmentVolume(70);

    testing_support::ResetGlobalManagers();

    EXPECT_TRUE(Core::messageManager.IsEmpty());
    eventScheduler.Update(1.0f);
    EXPECT_EQ(calls, 0) << "the call scheduled before the reset ran after it";
    EXPECT_FALSE(Sound::soundSystem.IsAudioOpen()) << "the test's device was left open";
    EXPECT_EQ(Sound::soundSystem.GetSoundVolume(), fresh.GetSoundVolume());
    EXPECT_EQ(Sound::soundSystem.GetMusicVolume(), fresh.GetMusicVolume());
    EXPECT_EQ(Sound::soundSystem.GetEnvironmentVolume(), fresh.GetEnvironmentVolume());
    // The next start makes the program's own device, not the test's.
    out = nullptr;
    // A test factory still in place would write its new output into out, so a null pointer
    // afterwards shows that the factory is gone.
    Sound::soundSystem.ReleaseAndInit();
    EXPECT_EQ(out, nullptr);
    Sound::soundSystem.Release();
}

}  // namespace
