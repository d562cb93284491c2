#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/Output.h"
#include "platform/audio/SoundDecoder.h"

namespace platform {
namespace audio {

// Our own software mixer: samples held whole, streams decoded as they play, each playback
// resampled to the output rate with its own volume and pan, summed into stereo. It does no
// locking: the back end that owns it takes its device lock around every call.
//
// Handles are never reused within a run, across mixers too. A sample playback's channel is forgotten when it
// ends, so a later change of its attributes simply fails; a stream's channel lives as long as
// the stream.
class Mixer {
public:
    explicit Mixer(int outputRate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int OutputRate() const { return _outputRate; }

    // maxPlaybacks below 1 counts as 1.
    Handle AddSample(std::shared_ptr<const Pcm> pcm, int maxPlaybacks);
    // A sample known by its shape whose sound comes later (SetSamplePcm); until then it does not play.
    Handle AddPendingSample(const SampleInfo& shape, int maxPlaybacks);
    // The sound of a pending sample; false for an unknown sample, one that has its sound, or a sound
    // of another shape than announced.
    bool SetSamplePcm(Handle sample, std::shared_ptr<const Pcm> pcm);
    bool GetSampleInfo(Handle sample, SampleInfo& info) const;
    // Its playbacks stop with it.
    bool FreeSample(Handle sample);
    // A new channel, or 0 when the sample is unknown or already sounds its maximum number of times.
    Handle PlaySample(Handle sample, int rate, int volume, int pan);

    Handle AddStream(std::unique_ptr<StreamDecoder> decoder);
    bool PlayStream(Handle stream, bool restart, bool loop);
    bool FreeStream(Handle stream);

    bool SetAttributes(Handle channel, int rate, int volume, int pan);
    // A stream keeps its position; a sample playback ends.
    bool StopChannel(Handle channel);
    bool IsPlaying(Handle channel) const;
    void StopAll();
    // Everything goes: samples, streams and their channels.
    void Clear();

    std::size_t PlayingChannels() const;

    // Writes (not adds) `frames` stereo frames.
    void Mix(float* stereo, std::size_t frames);
    void Mix(std::int16_t* stereo, std::size_t frames);

private:
    struct Voice;
    struct SampleEntry {
        std::shared_ptr<const Pcm> pcm;  // null while pending
        SampleInfo info;
        int maxPlaybacks = 1;
        int playing = 0;
    };

    Voice* FindVoice(Handle channel) const;
    static Handle NextHandle();
    void EndVoice(Voice& voice);
    bool MixVoice(Voice& voice, float* stereo, std::size_t frames);
    bool Refill(Voice& voice);

    int _outputRate;
    std::unordered_map<Handle, SampleEntry> _samples;
    std::unordered_map<Handle, std::unique_ptr<Voice>> _voices;
    std::vector<Voice*> _playing;  // the voices that sound, in the order they started
    std::vector<Voice*> _ended;
    std::vector<float> _scratch;
};

}  // namespace audio
}  // namespace platform
