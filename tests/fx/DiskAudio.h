#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "SoundFixtures.h"
#include "TestSupport.h"
#include "sound/SoundSystem.h"
#include "platform/audio/Output.h"
#include "platform/audio/sdl/SdlOutput.h"

// The game's sound system playing through its SDL output (opened on SDL's disk driver) from a folder
// of its own whose "sound" folder holds the test's sound files. The test keeps the output's time:
// the device's own thread plays silence, and the test has the mixer mix one device buffer at a time,
// stepping the sound system by the time that buffer lasts. What the mixer gave is what is measured,
// the same however busy the machine is.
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
    // Lets `seconds` more of the output play, a device buffer at a time, stepping the sound system
    // (and then eachStep) after each with the time it lasts.
    void Play(double seconds, const std::function<void(float)>& eachStep = {});
    // Closes the device and gives what it played.
    testing_support::StereoCapture Finish();

    Sound::SoundSystemImpl& sound;
    const std::string& Folder() const { return _dir.Path(); }

private:
    testing_support::TempDir _dir;
    testing_support::ScopedEnv _driver;
    testing_support::ScopedEnv _file;
    std::string _oldCwd;
    platform::audio::Output* _output = nullptr;
    platform::audio::SdlOutput* _device = nullptr;  // the same output, when it opened on SDL
    std::string _played;                            // 16-bit stereo frames, as the device takes them
    bool _finished = false;
};
