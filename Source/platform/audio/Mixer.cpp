#include "platform/audio/Mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace platform {
namespace audio {

namespace {

// Frames a stream decodes at a time: small enough to keep the mixing thread's work even.
constexpr std::size_t kChunkFrames = 2048;
// The slowest playback rate; the fastest is kMaxRate.
constexpr int kMinPlayRate = 100;

float VolumeGain(int volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }
float PanPosition(int pan) { return static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f; }
int PlayRate(int rate) { return std::clamp(rate, kMinPlayRate, kMaxRate); }

}  // namespace

struct Mixer::Voice {
    Handle handle = 0;
    Handle sample = 0;  // the sample a playback belongs to; 0 for a stream
    std::shared_ptr<const Pcm> pcm;
    std::unique_ptr<StreamDecoder> decoder;
    // A stream's decoded frames; pos counts from the first of them.
    std::vector<float> chunk;
    std::size_t chunkFrames = 0;
    bool sourceEnded = false;  // the decoder is through and a closing silent frame is in the chunk
    int channels = 1;
    int sourceRate = 44100;
    int rate = 44100;
    // Where the voice is in its frames, in 32.32 fixed point: whole frames above, the fraction below.
    std::uint64_t pos = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    float gainL = 1.0f;  // as the last buffer ended
    float gainR = 1.0f;
    bool playing = false;
    bool loop = false;

    bool IsStream() const { return sample == 0; }
    void TargetGains(float& left, float& right) const {
        left = volume * std::min(1.0f, 1.0f - pan);
        right = volume * std::min(1.0f, 1.0f + pan);
    }
    void Begin() {
        TargetGains(gainL, gainR);
        playing = true;
    }
};

namespace {

constexpr int kFractionBits = 32;
constexpr std::uint64_t kFraction = std::uint64_t(1) << kFractionBits;
constexpr float kFractionScale = 1.0f / static_cast<float>(kFraction);

std::size_t Whole(std::uint64_t pos) { return static_cast<std::size_t>(pos >> kFractionBits); }
float Fraction(std::uint64_t pos) { return static_cast<float>(pos & (kFraction - 1)) * kFractionScale; }

// The gains of a buffer, gliding from where the last buffer left them to the voice's target.
struct Ramp {
    float left, right, stepLeft, stepRight;
};

// Adds frames of data (interpolating between neighbours) to out from out frame `at` on, as many as
// have the frame after them in data; returns how many it wrote.
template <int Channels>
std::size_t Kernel(const float* data, std::size_t available, std::uint64_t& pos, std::uint64_t step, float* out,
                   std::size_t at, std::size_t frames, const Ramp& ramp) {
    if (available < 2) return 0;
    const std::uint64_t limit = static_cast<std::uint64_t>(available - 1) << kFractionBits;
    if (pos >= limit) return 0;
    const std::size_t n = std::min<std::size_t>(frames - at, static_cast<std::size_t>((limit - pos + step - 1) / step));
    float gainLeft = ramp.left + ramp.stepLeft * static_cast<float>(at);
    float gainRight = ramp.right + ramp.stepRight * static_cast<float>(at);
    float* o = out + 2 * at;
    for (std::size_t k = 0; k < n; ++k) {
        const float* a = data + Whole(pos) * Channels;
        const float t = Fraction(pos);
        const float left = a[0] + (a[Channels] - a[0]) * t;
        const float right = Channels == 2 ? a[1] + (a[Channels + 1] - a[1]) * t : left;
        o[2 * k] += left * gainLeft;
        o[2 * k + 1] += right * gainRight;
        gainLeft += ramp.stepLeft;
        gainRight += ramp.stepRight;
        pos += step;
    }
    return n;
}

std::size_t MixRange(int channels, const float* data, std::size_t available, std::uint64_t& pos, std::uint64_t step,
                     float* out, std::size_t at, std::size_t frames, const Ramp& ramp) {
    return channels == 2 ? Kernel<2>(data, available, pos, step, out, at, frames, ramp)
                         : Kernel<1>(data, available, pos, step, out, at, frames, ramp);
}

}  // namespace

Mixer::Mixer(int outputRate) : _outputRate(std::clamp(outputRate, kMinRate, kMaxRate)) {}

Mixer::~Mixer() = default;

// One count for every mixer of the run: a handle kept from a closed device never names
// something of the next one.
Handle Mixer::NextHandle() {
    static std::atomic<Handle> last{0};
    Handle handle = ++last;
    return handle != 0 ? handle : ++last;
}

namespace {

bool ShapePlayable(int rate, int channels) {
    return channels >= 1 && channels <= 2 && rate >= kMinRate && rate <= kMaxRate;
}

}  // namespace

Handle Mixer::AddSample(std::shared_ptr<const Pcm> pcm, int maxPlaybacks) {
    if (!pcm) return 0;
    SampleInfo shape;
    shape.rate = pcm->rate;
    shape.channels = pcm->channels;
    shape.frames = pcm->Frames();
    Handle handle = AddPendingSample(shape, maxPlaybacks);
    if (handle) _samples[handle].pcm = std::move(pcm);
    return handle;
}

Handle Mixer::AddPendingSample(const SampleInfo& shape, int maxPlaybacks) {
    if (!ShapePlayable(shape.rate, shape.channels)) return 0;
    Handle handle = NextHandle();
    SampleEntry& entry = _samples[handle];
    entry.info = shape;
    entry.maxPlaybacks = std::max(1, maxPlaybacks);
    return handle;
}

bool Mixer::SetSamplePcm(Handle sample, std::shared_ptr<const Pcm> pcm) {
    auto it = _samples.find(sample);
    if (it == _samples.end() || it->second.pcm || !pcm) return false;
    SampleEntry& entry = it->second;
    if (pcm->rate != entry.info.rate || pcm->channels != entry.info.channels) return false;
    entry.info.frames = pcm->Frames();
    entry.pcm = std::move(pcm);
    return true;
}

bool Mixer::GetSampleInfo(Handle sample, SampleInfo& info) const {
    auto it = _samples.find(sample);
    if (it == _samples.end()) return false;
    info = it->second.info;
    return true;
}

bool Mixer::FreeSample(Handle sample) {
    if (_samples.find(sample) == _samples.end()) return false;
    std::vector<Handle> channels;
    for (const auto& item : _voices)
        if (item.second->sample == sample) channels.push_back(item.first);
    for (Handle channel : channels) EndVoice(*_voices[channel]);
    _samples.erase(sample);
    return true;
}

Handle Mixer::PlaySample(Handle sample, int rate, int volume, int pan) {
    auto it = _samples.find(sample);
    if (it == _samples.end()) return 0;
    SampleEntry& entry = it->second;
    if (!entry.pcm || entry.playing >= entry.maxPlaybacks) return 0;
    auto voice = std::make_unique<Voice>();
    voice->handle = NextHandle();
    voice->sample = sample;
    voice->pcm = entry.pcm;
    voice->channels = entry.pcm->channels;
    voice->sourceRate = entry.pcm->rate;
    voice->rate = rate == kKeepRate || rate == 0 ? voice->sourceRate : PlayRate(rate);
    voice->volume = volume == kKeepVolume ? 1.0f : VolumeGain(volume);
    voice->pan = pan == kKeepPan ? 0.0f : PanPosition(pan);
    voice->Begin();
    ++entry.playing;
    Handle handle = voice->handle;
    _playing.push_back(voice.get());
    _voices[handle] = std::move(voice);
    return handle;
}

Handle Mixer::AddStream(std::unique_ptr<StreamDecoder> decoder) {
    if (!decoder || decoder->Channels() < 1 || decoder->Channels() > 2 || decoder->Rate() < kMinRate ||
        decoder->Rate() > kMaxRate)
        return 0;
    auto voice = std::make_unique<Voice>();
    voice->handle = NextHandle();
    voice->channels = decoder->Channels();
    voice->sourceRate = voice->rate = decoder->Rate();
    voice->decoder = std::move(decoder);
    voice->chunk.resize((kChunkFrames + 16) * voice->channels);
    Handle handle = voice->handle;
    _voices[handle] = std::move(voice);
    return handle;
}

bool Mixer::PlayStream(Handle stream, bool restart, bool loop) {
    Voice* voice = FindVoice(stream);
    if (!voice || !voice->IsStream()) return false;
    // A stream that ran to its end starts again from the beginning.
    if (restart || (voice->sourceEnded && !voice->playing)) {
        if (!voice->decoder->Rewind()) return false;
        voice->chunkFrames = 0;
        voice->pos = 0;
        voice->sourceEnded = false;
    }
    voice->loop = loop;
    if (!voice->playing) {
        voice->Begin();
        _playing.push_back(voice);
    }
    return true;
}

bool Mixer::FreeStream(Handle stream) {
    Voice* voice = FindVoice(stream);
    if (!voice || !voice->IsStream()) return false;
    EndVoice(*voice);
    _voices.erase(stream);
    return true;
}

Mixer::Voice* Mixer::FindVoice(Handle channel) const {
    auto it = _voices.find(channel);
    return it == _voices.end() ? nullptr : it->second.get();
}

bool Mixer::SetAttributes(Handle channel, int rate, int volume, int pan) {
    Voice* voice = FindVoice(channel);
    if (!voice) return false;
    if (rate != kKeepRate) voice->rate = rate == 0 ? voice->sourceRate : PlayRate(rate);
    if (volume != kKeepVolume) voice->volume = VolumeGain(volume);
    if (pan != kKeepPan) voice->pan = PanPosition(pan);
    return true;
}

bool Mixer::StopChannel(Handle channel) {
    Voice* voice = FindVoice(channel);
    if (!voice) return false;
    EndVoice(*voice);
    return true;
}

bool Mixer::IsPlaying(Handle channel) const {
    Voice* voice = FindVoice(channel);
    return voice && voice->playing;
}

void Mixer::StopAll() {
    std::vector<Voice*> playing = _playing;
    for (Voice* voice : playing) EndVoice(*voice);
}

void Mixer::Clear() {
    _playing.clear();
    _voices.clear();
    _samples.clear();
}

std::size_t Mixer::PlayingChannels() const { return _playing.size(); }

// A sample playback is forgotten; a stream only falls silent and keeps its place.
void Mixer::EndVoice(Voice& voice) {
    _playing.erase(std::remove(_playing.begin(), _playing.end(), &voice), _playing.end());
    voice.playing = false;
    if (voice.IsStream()) return;
    auto sample = _samples.find(voice.sample);
    if (sample != _samples.end()) --sample->second.playing;
    _voices.erase(voice.handle);
}

// Brings the frame at pos and the one after it into the chunk; false when the stream is through.
bool Mixer::Refill(Voice& voice) {
    if (voice.sourceEnded) return false;
    const int ch = voice.channels;
    std::size_t first = Whole(voice.pos);
    std::size_t kept = 0;
    std::size_t skip = 0;
    if (first < voice.chunkFrames) {
        kept = voice.chunkFrames - first;
        std::memmove(voice.chunk.data(), voice.chunk.data() + first * ch, kept * ch * sizeof(float));
    } else {
        skip = first - voice.chunkFrames;  // a fast rate may step over a few frames past the chunk
    }
    voice.pos -= static_cast<std::uint64_t>(first) << kFractionBits;
    voice.chunkFrames = kept;

    float* free = voice.chunk.data() + kept * ch;
    std::size_t room = kChunkFrames;
    bool rewound = false;
    std::size_t got = 0;
    while (got < room) {
        std::size_t n = voice.decoder->Read(free + got * ch, room - got);
        if (n > 0) {
            rewound = false;
            if (skip > 0) {
                std::size_t dropped = std::min(skip, n);
                skip -= dropped;
                std::memmove(free + got * ch, free + (got + dropped) * ch, (n - dropped) * ch * sizeof(float));
                n -= dropped;
            }
            got += n;
            continue;
        }
        // The end: a loop starts over (a source that gives nothing after its start is through for good).
        if (voice.loop && !rewound && voice.decoder->Rewind()) {
            rewound = true;
            continue;
        }
        break;
    }
    if (got == 0 && skip == 0 && !(voice.loop && rewound)) {
        // The last frame fades into one of silence, and then the stream is through.
        std::fill(free, free + ch, 0.0f);
        got = 1;
        voice.sourceEnded = true;
    }
    voice.chunkFrames += got;
    return voice.chunkFrames >= 2;
}

bool Mixer::MixVoice(Voice& voice, float* stereo, std::size_t frames) {
    float targetLeft, targetRight;
    voice.TargetGains(targetLeft, targetRight);
    const float n = static_cast<float>(frames);
    Ramp ramp{voice.gainL, voice.gainR, (targetLeft - voice.gainL) / n, (targetRight - voice.gainR) / n};
    voice.gainL = targetLeft;
    voice.gainR = targetRight;
    const std::uint64_t step = (static_cast<std::uint64_t>(voice.rate) << kFractionBits) / _outputRate;

    std::size_t done = 0;
    if (voice.IsStream()) {
        while (done < frames) {
            done += MixRange(voice.channels, voice.chunk.data(), voice.chunkFrames, voice.pos, step, stereo, done, frames,
                             ramp);
            if (done < frames && !Refill(voice)) return false;
        }
        return true;
    }

    const Pcm& pcm = *voice.pcm;
    const std::size_t available = pcm.Frames();
    while (done < frames) {
        done += MixRange(voice.channels, pcm.samples.data(), available, voice.pos, step, stereo, done, frames, ramp);
        if (done == frames) break;
        // The last frame of the sample fades into silence.
        std::size_t i = Whole(voice.pos);
        if (i >= available) return false;
        float keep = 1.0f - Fraction(voice.pos);
        const float* a = pcm.samples.data() + i * voice.channels;
        float left = a[0] * keep;
        float right = voice.channels == 2 ? a[1] * keep : left;
        float k = static_cast<float>(done);
        stereo[2 * done] += left * (ramp.left + ramp.stepLeft * k);
        stereo[2 * done + 1] += right * (ramp.right + ramp.stepRight * k);
        voice.pos += step;
        ++done;
    }
    return Whole(voice.pos) < available;
}

void Mixer::Mix(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    if (frames == 0) return;
    _ended.clear();
    for (Voice* voice : _playing)
        if (!MixVoice(*voice, stereo, frames)) _ended.push_back(voice);
    for (Voice* voice : _ended) EndVoice(*voice);
}

void Mixer::Mix(std::int16_t* stereo, std::size_t frames) {
    if (_scratch.size() < 2 * frames) _scratch.resize(2 * frames);
    Mix(_scratch.data(), frames);
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        float s = std::clamp(_scratch[i], -1.0f, 1.0f);
        stereo[i] = static_cast<std::int16_t>(std::lrintf(s * 32767.0f));
    }
}

}  // namespace audio
}  // namespace platform
