#include "DiskAudio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

DiskAudio::DiskAudio(Sound::SoundSystemImpl& sound)
    : sound(sound), _driver("SDL_AUDIODRIVER", "disk"), _file("SDL_DISKAUDIOFILE", _dir / "out.raw") {
    ::mkdir((_dir / "sound").c_str(), 0700);
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) _oldCwd = cwd;
    EXPECT_EQ(::chdir(_dir.Path().c_str()), 0);
    sound.SetOutputFactory([this] {
        std::unique_ptr<platform::audio::Output> output = platform::audio::CreateOutput();
        _output = output.get();
        return output;
    });
}

DiskAudio::~DiskAudio() {
    if (!_finished) Finish();
    sound.SetOutputFactory(nullptr);
    if (!_oldCwd.empty()) EXPECT_EQ(::chdir(_oldCwd.c_str()), 0);
}

void DiskAudio::AddFile(const std::string& name, const std::string& bytes) {
    testing_support::WriteFile(_dir / ("sound/" + name), bytes);
}

void DiskAudio::Open() {
    sound.ReleaseAndInit();
    ASSERT_TRUE(sound.IsAudioOpen()) << "SDL's disk audio driver did not open";
}

std::uint64_t DiskAudio::Now() const { return _output && sound.IsAudioOpen() ? _output->MixedFrames() : 0; }

void DiskAudio::Play(double seconds, const std::function<void(float)>& eachStep) {
    const std::uint64_t until = Now() + static_cast<std::uint64_t>(seconds * kRate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10.0 * seconds + 5.0);
    std::uint64_t last = Now();
    while (Now() < until) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the output stopped playing";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const std::uint64_t now = Now();
        if (now == last) continue;
        const float dt = static_cast<float>(now - last) / kRate;
        last = now;
        sound.Update(dt);
        if (eachStep) eachStep(dt);
    }
}

testing_support::StereoCapture DiskAudio::Finish() {
    _finished = true;
    // Closing the device closes the file; the sound system keeps its lists until the next Open.
    sound.Release();
    _output = nullptr;
    return testing_support::StereoCapture::FromFile(_dir / "out.raw", kRate);
}
