/*
 * Plays sound through an SDL device. Calls from the game change a Mixer owned here, and SDL's
 * audio thread pulls mixed frames out of it through Fill. Because both sides use the mixer,
 * callers reach it through Locked, which holds the device lock for one call and tests false when
 * nothing is open. Open creates the mixer and the device together and Close drops both; a newly
 * opened device stays paused until Start. A sample keeps its file's bytes until its first play,
 * while a stream gets its decoder when it is created.
 */
#include "platform/audio/sdl/SdlOutput.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/paths/DataFile.h"
#include "platform/report/Report.h"

namespace platform {
namespace audio {

// The device lock for one call; without an open device there is nothing to lock or call.
class SdlOutput::Locked {
public:
    // The destructor looks at _device again to decide whether to unlock, so _device must not
    // change while a Locked exists.
    explicit Locked(SdlOutput& output) : _output(output) {
        if (_output._device) SDL_LockAudioDevice(_output._device);
    }
    ~Locked() {
        if (_output._device) SDL_UnlockAudioDevice(_output._device);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    explicit operator bool() const { return _output._device != 0 && _output._mixer; }
    Mixer* operator->() const { return _output._mixer.get(); }

private:
    SdlOutput& _output;
};

SdlOutput::SdlOutput() = default;

SdlOutput::~SdlOutput() {
    Close();
    // Comes after Close, since the device needs the subsystem. SDL counts the starts, so this
    // gives back only the one made here.
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlOutput::DeviceDescription() {
    if (!_audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string();
        _audioStarted = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::string description = driver ? driver : "";
    int count = SDL_GetNumAudioDevices(0);
    // Zero means that the driver found no devices. A negative count means that it cannot tell, and
    // is let through.
    if (count == 0) return std::string();
    // A driver that cannot list its devices still has its default one.
    const char* name = count > 0 ? SDL_GetAudioDeviceName(0, 0) : nullptr;
    if (name) description = std::string(name) + " (" + description + ")";
    return description;
}

bool SdlOutput::Open(int rate, OpenError& error) {
    _failure.clear();
    if (_device) {
        error = OpenError::Already;
        return false;
    }
    // Called for its side effect as well: it starts SDL's audio subsystem, which must run before a
    // device can be opened.
    if (DeviceDescription().empty()) {
        error = OpenError::Device;
        return false;
    }
    // Made before the device, whose callback uses it. The frequency is then taken from the mixer,
    // so that the two agree.
    _mixer = std::make_unique<Mixer>(rate);
    SDL_AudioSpec want{};
    want.freq = _mixer->OutputRate();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, and the mixer always
    // works in the one format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        _failure = SDL_GetError();
        _mixer.reset();
        error = OpenError::Driver;
        return false;
    }
    CountDeviceOpening();
    // The callback is not running yet, because SDL opens devices paused.
    _mixedFrames = 0;
    error = OpenError::None;
    return true;
}

void SdlOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    // SDL holds the device lock around this call.
    auto* output = static_cast<SdlOutput*>(self);
    if (output->_clockHeld) {
        // SDL plays whatever the buffer holds after the callback, so silence has to be written
        // out.
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    // A frame is two 16-bit samples, 4 bytes: a buffer of 512 frames arrives as 2048 bytes.
    output->MixLocked(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

void SdlOutput::MixLocked(std::int16_t* stereo, std::size_t frames) {
    _mixer->Mix(stereo, frames);
    _mixedFrames += frames;
}

bool SdlOutput::MixNow(std::int16_t* stereo, std::size_t frames) {
    // The same lock that SDL holds around Fill, so the two cannot mix at the same time.
    Locked mixer(*this);
    if (!mixer) return false;
    MixLocked(stereo, frames);
    return true;
}

void SdlOutput::Close() {
    if (!_device) return;
    // Waits for the audio thread, so the mixer is ours alone afterwards.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _mixer.reset();
    // These entries are keyed by handles of the mixer just dropped.
    _undecoded.clear();
    _clockHeld = false;
}

bool SdlOutput::Start() {
    if (!_device) return false;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

bool SdlOutput::Pause() {
    if (!_device) return false;
    SDL_PauseAudioDevice(_device, 1);
    return true;
}

bool SdlOutput::Stop() {
    if (!_device) return false;
    SDL_PauseAudioDevice(_device, 1);
    Locked mixer(*this);
    // Needs no test of the lock object, since _mixer exists whenever _device is set.
    mixer->StopAll();
    return true;
}

Handle SdlOutput::LoadSample(const std::string& path, int maxPlaybacks) {
    if (!_device) return 0;
    // Only the header is read now: a sample is decoded when it first plays, so that a start does not
    // decode every sound the game has.
    auto bytes = std::make_unique<std::string>();
    SoundShape shape;
    if (!ReadDataFile(path, *bytes, kMaxSoundFileBytes) || !ProbeSound(*bytes, shape)) return 0;
    SampleInfo info;
    info.rate = shape.rate;
    info.channels = shape.channels;
    info.frames = shape.frames;
    Handle handle = 0;
    {
        // Held just for adding the sample; reading and probing the file are already done, so the
        // audio thread is not kept waiting for the disk.
        Locked mixer(*this);
        if (mixer) handle = mixer->AddPendingSample(info, maxPlaybacks);
    }
    // A zero handle means that no sample was added, and the bytes are then dropped.
    if (handle) _undecoded[handle] = Undecoded{path, std::move(bytes)};
    return handle;
}

bool SdlOutput::GetSampleInfo(Handle sample, SampleInfo& info) {
    Locked mixer(*this);
    return mixer && mixer->GetSampleInfo(sample, info);
}

bool SdlOutput::FreeSample(Handle sample) {
    // Frees the file's bytes if the sample was never played; otherwise there is no entry and
    // nothing happens.
    _undecoded.erase(sample);
    Locked mixer(*this);
    return mixer && mixer->FreeSample(sample);
}

void SdlOutput::DecodeOnFirstPlay(Handle sample) {
    auto it = _undecoded.find(sample);
    if (it == _undecoded.end()) return;
    // Taken out of the map before decoding, so a file that fails is not tried again at the next
    // play.
    const Undecoded file = std::move(it->second);
    _undecoded.erase(it);
    // Decoded before the lock is taken: the mixing thread never waits for a file.
    auto pcm = std::make_shared<Pcm>();
    std::string why;
    if (!DecodeSound(*file.bytes, *pcm, &why)) {
        // Told once: the sample is then silent for good.
        platform::ReportError("Sound", "Can't decode " + file.path + ": " + why);
        return;
    }
    // Locked only to hand over the finished samples.
    Locked mixer(*this);
    if (mixer) mixer->SetSamplePcm(sample, std::move(pcm));
}

Handle SdlOutput::PlaySample(Handle sample, int rate, int volume, int pan) {
    // Must come before the lock below, or the audio thread would wait while the whole file is
    // decoded. On later plays it finds no entry and returns at once.
    DecodeOnFirstPlay(sample);
    Locked mixer(*this);
    return mixer ? mixer->PlaySample(sample, rate, volume, pan) : 0;
}

Handle SdlOutput::CreateStream(const std::string& path) {
    if (!_device) return 0;
    std::string bytes;
    if (!ReadDataFile(path, bytes, kMaxSoundFileBytes)) return 0;
    std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(std::move(bytes));
    if (!decoder) return 0;
    // The file is read and its decoder opened before this point, for the same reason as in
    // LoadSample.
    Locked mixer(*this);
    return mixer ? mixer->AddStream(std::move(decoder)) : 0;
}

bool SdlOutput::PlayStream(Handle stream, bool restart, bool loop) {
    Locked mixer(*this);
    return mixer && mixer->PlayStream(stream, restart, loop);
}

bool SdlOutput::FreeStream(Handle stream) {
    Locked mixer(*this);
    return mixer && mixer->FreeStream(stream);
}

bool SdlOutput::SetAttributes(Handle channel, int rate, int volume, int pan) {
    Locked mixer(*this);
    return mixer && mixer->SetAttributes(channel, rate, volume, pan);
}

bool SdlOutput::StopChannel(Handle channel) {
    Locked mixer(*this);
    return mixer && mixer->StopChannel(channel);
}

bool SdlOutput::IsPlaying(Handle channel) {
    Locked mixer(*this);
    return mixer && mixer->IsPlaying(channel);
}

}  // namespace audio
}  // namespace platform
