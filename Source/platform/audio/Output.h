#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
namespace audio {

// A sample, a stream or a channel; 0 is none. A stream is its own channel.
using Handle = std::uint32_t;

// Attribute values that leave the attribute as it is (or, when playing a sample, take its default).
constexpr int kKeepRate = -1;
constexpr int kKeepVolume = -1;
constexpr int kKeepPan = -101;

// Why a device did not open.
enum class OpenError { None = 0, Memory = 1, Driver = 3, Format = 6, Already = 14, Device = 23, Unknown = -1 };

struct SampleInfo {
    int rate = 0;  // the sample's own rate in Hz, its default playback rate
    int channels = 0;
    std::size_t frames = 0;
};

// The sound output the game talks to: one device, samples loaded whole, streams decoded as
// they play, channels with volume (0..100), pan (-100 left .. 100 right) and rate in Hz.
// Every call may come from the game's thread while the back end mixes on its own; the back end
// takes its lock around each, and nothing is ever called back. Every call fails harmlessly
// (0 or false) when the device is not open or the handle is unknown, ended or freed.
class Output {
public:
    virtual ~Output() = default;

    // How the back end names its device; empty when there is no device to open.
    virtual std::string DeviceDescription() = 0;
    // Opens the device at the rate, paused; false with the reason otherwise.
    virtual bool Open(int rate, OpenError& error) = 0;
    // The system's own words on the last failure to open, for the log; may be empty.
    virtual std::string FailureText() const { return std::string(); }
    // Frees every sample and stream and closes the device.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Starts or resumes the output.
    virtual bool Start() = 0;
    // Holds the output; every channel keeps its place.
    virtual bool Pause() = 0;
    // Holds the output and stops every channel.
    virtual bool Stop() = 0;

    // maxPlaybacks is how many playbacks may sound at once (below 1 counts as 1).
    virtual Handle LoadSample(const std::string& path, int maxPlaybacks) = 0;
    virtual bool GetSampleInfo(Handle sample, SampleInfo& info) = 0;
    virtual bool FreeSample(Handle sample) = 0;
    // A new channel, once; rate, volume and pan may be the kKeep values for the sample's own.
    // 0 when the sample already sounds its maximum number of times.
    virtual Handle PlaySample(Handle sample, int rate, int volume, int pan) = 0;

    virtual Handle CreateStream(const std::string& path) = 0;
    // restart plays from the beginning; without it a stopped stream goes on where it stopped.
    virtual bool PlayStream(Handle stream, bool restart, bool loop) = 0;
    virtual bool FreeStream(Handle stream) = 0;

    virtual bool SetAttributes(Handle channel, int rate, int volume, int pan) = 0;
    virtual bool StopChannel(Handle channel) = 0;
    virtual bool IsPlaying(Handle channel) = 0;

    // The output's clock: frames the mixer has given the device since it opened (none while the
    // output is held). A sound started when this reads n is heard from frame n on.
    virtual std::uint64_t MixedFrames() const { return 0; }
};

// How many times a back end has opened a device in this process: a start of the game opens one once.
int DeviceOpenings();
// Each back end calls it for every device it opens.
void CountDeviceOpening();

// The back end this machine can run: SDL's audio when it finds a device, otherwise the silent
// one, whose description is empty.
std::unique_ptr<Output> CreateOutput();
// The silent back end alone: what is left when no device opens.
std::unique_ptr<Output> CreateSilentOutput();

}  // namespace audio
}  // namespace platform
