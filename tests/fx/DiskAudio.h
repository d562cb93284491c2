#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "SoundFixtures.h"
#include "TestSupport.h"
#include "fx/SoundSystem.h"
#include "platform/audio/Output.h"

// The game's sound system playing through SDL's disk driver into a file of the test's own, from a
// folder of its own whose "sound" folder holds the test's sound files. The test's clock is the
// output's: the sound system is stepped by the time the mixer has actually played, so the file and
// the steps agree however busy the machine is.
class DiskAudio {
public:
    static constexpr int kRate = 44100;

    explicit DiskAudio(Sound::SoundSystemImpl& sound = Sound::soundSystem);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // A file in the folder's "sound" folder.
    void AddFile(const std::string& name, const std::string& bytes);
    // Opens the device (the sound system forgets what it had).
    void Open();
    // Output frames mixed so far: a sound started now is heard from this frame on.
    std::uint64_t Now() const;
    // Lets `seconds` more of the output play, stepping the sound system (and then eachStep) with the
    // time that passed.
    void Play(double seconds, const std::function<void(float)>& eachStep = {});
    // Closes the device and reads back what it played.
    testing_support::StereoCapture Finish();

    Sound::SoundSystemImpl& sound;
    const std::string& Folder() const { return _dir.Path(); }

private:
    testing_support::TempDir _dir;
    testing_support::ScopedEnv _driver;
    testing_support::ScopedEnv _file;
    std::string _oldCwd;
    platform::audio::Output* _output = nullptr;
    bool _finished = false;
};
