#pragma once

#include "platform/audio/Output.h"

namespace platform {
namespace audio {

// The output of a machine without a sound device: it has no device to open, and every call
// fails harmlessly, so the game runs on in silence.
class NullOutput : public Output {
public:
    std::string DeviceDescription() override { return std::string(); }
    bool Open(int rate, OpenError& error) override;
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Start() override { return false; }
    bool Pause() override { return false; }
    bool Stop() override { return false; }

    Handle LoadSample(const std::string& path, int maxPlaybacks) override { return 0; }
    bool GetSampleInfo(Handle sample, SampleInfo& info) override { return false; }
    bool FreeSample(Handle sample) override { return false; }
    Handle PlaySample(Handle sample, int rate, int volume, int pan) override { return 0; }

    Handle CreateStream(const std::string& path) override { return 0; }
    bool PlayStream(Handle stream, bool restart, bool loop) override { return false; }
    bool FreeStream(Handle stream) override { return false; }

    bool SetAttributes(Handle channel, int rate, int volume, int pan) override { return false; }
    bool StopChannel(Handle channel) override { return false; }
    bool IsPlaying(Handle channel) override { return false; }
};

}  // namespace audio
}  // namespace platform
