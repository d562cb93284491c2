#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/Output.h"

namespace platform {
namespace audio {

class Mixer;

// Sound through an SDL audio device: 16-bit stereo at the rate asked for, mixed by our Mixer on
// SDL's audio thread in buffers of kBufferFrames. Every call takes the device lock.
class SdlOutput : public Output {
public:
    // About 12 ms at 44.1 kHz: a click is heard in the frame it was made.
    static constexpr int kBufferFrames = 512;

    SdlOutput();
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    std::string DeviceDescription() override;
    bool Open(int rate, OpenError& error) override;
    std::string FailureText() const override { return _failure; }
    void Close() override;
    bool IsOpen() const override { return _device != 0; }
    bool Start() override;
    bool Pause() override;
    bool Stop() override;

    // The file is read and its header checked; its sound is decoded when it first plays (a body that
    // cannot be decoded is reported then, once, and the sample stays silent).
    Handle LoadSample(const std::string& path, int maxPlaybacks) override;
    bool GetSampleInfo(Handle sample, SampleInfo& info) override;
    bool FreeSample(Handle sample) override;
    Handle PlaySample(Handle sample, int rate, int volume, int pan) override;

    Handle CreateStream(const std::string& path) override;
    bool PlayStream(Handle stream, bool restart, bool loop) override;
    bool FreeStream(Handle stream) override;

    bool SetAttributes(Handle channel, int rate, int volume, int pan) override;
    bool StopChannel(Handle channel) override;
    bool IsPlaying(Handle channel) override;
    std::uint64_t MixedFrames() const override { return _mixedFrames.load(); }

    // For a caller that keeps the output's time itself, a fixed step at a time: from then on the
    // device's thread plays silence, and only MixNow moves the output on, until the device closes.
    void HoldClock() { _clockHeld = true; }
    // Mixes `frames` stereo frames on the caller's thread, as the device's thread would have; false
    // when no device is open.
    bool MixNow(std::int16_t* stereo, std::size_t frames);

private:
    class Locked;
    static void Fill(void* self, std::uint8_t* stream, int bytes);
    // With the device lock held.
    void MixLocked(std::int16_t* stereo, std::size_t frames);
    // Decodes a sample that has not played yet, outside the device lock.
    void DecodeOnFirstPlay(Handle sample);

    // A sample's file until its first play (main thread only).
    struct Undecoded {
        std::string path;
        std::unique_ptr<std::string> bytes;
    };
    std::unordered_map<Handle, Undecoded> _undecoded;

    bool _audioStarted = false;  // SDL's audio subsystem, started by this object
    std::uint32_t _device = 0;
    std::unique_ptr<Mixer> _mixer;
    std::string _failure;
    std::atomic<std::uint64_t> _mixedFrames{0};
    std::atomic<bool> _clockHeld{false};
};

}  // namespace audio
}  // namespace platform
