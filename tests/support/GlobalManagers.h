#pragma once

// The game's global managers that tests reach, put back as a new test expects to find them: no message
// queued, no delayed call pending, no input layer, the sound system closed with its own device maker and
// its first volumes.
// What a test program's environment set up once for all its tests (types, resources, layers) stays.
// Each test program resets the managers of the floors it sees; every test program runs it before each
// test (ResetBetweenTests.cpp), and a fixture that starts the game's state again mid-test may call it too.
#if __has_include("core/MessageManager.h")
#include "core/EventScheduler.h"
#include "core/MessageManager.h"
#define ORVANDEL_TESTS_SEE_CORE 1
#endif

#if __has_include("ui/WidgetObserver.h")
#include "ui/WidgetObserver.h"
#define ORVANDEL_TESTS_SEE_UI 1
#endif
#if __has_include("sound/SoundSystem.h")
#include "sound/SoundSystem.h"
#define ORVANDEL_TESTS_SEE_SOUND 1
#endif

namespace testing_support {

inline void ResetGlobalManagers() {
#ifdef ORVANDEL_TESTS_SEE_CORE
    Core::messageManager.Clear();
    // Pending calls carry pointers into objects of the test that scheduled them.
    eventScheduler = EventScheduler();
#endif
#ifdef ORVANDEL_TESTS_SEE_UI
    WidgetObserver::ClearLayer();
#endif
#ifdef ORVANDEL_TESTS_SEE_SOUND
    Sound::SoundSystemImpl& sound = Sound::soundSystem;
    sound.Release();
    sound.SetOutputFactory(nullptr);
    sound.ClearPlayedSamples();
    const Sound::SoundSystemImpl fresh;
    sound.SetSoundVolume(static_cast<int>(fresh.GetSoundVolume()));
    sound.SetMusicVolume(static_cast<int>(fresh.GetMusicVolume()));
    sound.SetEnvironmentVolume(static_cast<int>(fresh.GetEnvironmentVolume()));
#endif
}

}  // namespace testing_support
