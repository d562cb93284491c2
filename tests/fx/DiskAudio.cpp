/*
 * Runs the sound system on SDL's disk driver and gathers the mixed sound in memory. The
 * constructor moves the process into a temporary folder and installs a factory that notes the
 * output it makes. Open must come before Play, which alternates mixing and sound updates, and
 * Finish turns the gathered bytes into a capture.
 */
#include "DiskAudio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

DiskAudio::DiskAudio(Sound::SoundSystemImpl& sound)
    : sound(sound), _driver("SDL_AUDIODRIVER", "disk"), _file("SDL_DISKAUDIOFILE", _dir / "out.raw") {
    ::mkdir((_dir / "sound").c_str(), 0700);
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) _oldCwd = cwd;
    EXPECT_EQ(::chdir(_dir.Path().c_str()), 0);
    // The sound system owns the output and this class keeps a plain pointer to it. The factory
    // captures this, so the destructor has to take it away.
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
    _device = dynamic_cast<platform::audio::SdlOutput*>(_output);
    ASSERT_NE(_device, nullptr) << "the sound system did not open SDL's output";
    _device->HoldClock();
    _played.clear();
}

std::uint64_t DiskAudio::Now() const { return _output && sound.IsAudioOpen() ? _output->MixedFrames() : 0; }

void DiskAudio::Play(double seconds, const std::function<void(float)>& eachStep) {
    ASSERT_NE(_device, nullptr) << "the output is not open";
    const std::uint64_t until = Now() + static_cast<std::uint64_t>(seconds * kRate);
    std::vector<std::int16_t> buffer(2 * platform::audio::SdlOutput::kBufferFrames);
    while (Now() < until) {
        // The last buffer is cut to the frames left: 0.5 seconds mixes 22050 frames, not a whole
        // number of buffers.
        const auto frames =
            static_cast<std::size_t>(std::min<std::uint64_t>(platform::audio::SdlOutput::kBufferFrames, until - Now()));
        ASSERT_TRUE(_device->MixNow(buffer.data(), frames)) << "the output closed";
        // Two channels of 16 bits make 4 bytes a frame.
        _played.append(reinterpret_cast<const char*>(buffer.data()), frames * 4);
        const float dt = static_cast<float>(frames) / kRate;
        sound.Update(dt);
        if (eachStep) eachStep(dt);
    }
}

testing_support::StereoCapture DiskAudio::Finish() {
    _finished = true;
    // The sound system keeps its lists until the next Open.
    sound.Release();
    // Both pointers only borrowed the output, so they are dropped with the release.
    _output = nullptr;
    _device = nullptr;
    return testing_support::StereoCapture::FromBytes(_played, kRate);
}
