/*
 * Stands in for the audio device in tests: opening and loading change only a few fields, and what
 * was asked is kept in a log to be read afterwards. The factory hands over a fresh output and
 * leaves the test a pointer to it. Samples, streams and playbacks draw their handles from one
 * counter, so no two share a number, and 0 means refused. Loading needs an open device, while
 * Start, Pause, Stop and the channel calls are logged even when closed but then return false.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sound/SoundSystem.h"
#include "platform/audio/Output.h"

// What a test wants the recording device to be.
struct RecordingSetup {
    std::string description = "Test device";
    platform::audio::OpenError error = platform::audio::OpenError::None;
    int sampleRate = 22050;  // every sample's own rate
};

// An output that plays nothing and writes down every call the sound system makes of it, so that
// a test can see the exact volumes, pans, rates and handles the rules work out.
class RecordingOutput : public platform::audio::Output {
public:
    using Handle = platform::audio::Handle;
    // Fields that a call does not take keep their defaults, so a StopChannel entry shows volume 0
    // although nobody set one.
    struct Call {
        std::string what;
        Handle handle = 0;
        int rate = 0;
        int volume = 0;
        int pan = 0;
        bool restart = false;
        bool loop = false;
    };

    using Setup = RecordingSetup;

    explicit RecordingOutput(Setup setup) : _setup(std::move(setup)) {}

    // A factory for SetOutputFactory whose outputs report to *latest.
    static Sound::SoundSystemImpl::OutputFactory Factory(RecordingOutput** latest, Setup setup = Setup()) {
        return [latest, setup] {
            // The pointer has to be taken before the move below empties output. Whoever calls the
            // factory owns the object, so *latest is good only while that owner keeps it, and the
            // next output made overwrites it.
            auto output = std::make_unique<RecordingOutput>(setup);
            *latest = output.get();
            return std::unique_ptr<platform::audio::Output>(std::move(output));
        };
    }

    std::string DeviceDescription() override { return _setup.description; }
    bool Open(int rate, platform::audio::OpenError& error) override {
        error = _setup.error;
        _open = error == platform::audio::OpenError::None;
        return _open;
    }
    void Close() override { _open = false; }
    bool IsOpen() const override { return _open; }
    bool Start() override { return Note("Start"); }
    bool Pause() override { return Note("Pause"); }
    bool Stop() override { return Note("Stop"); }

    Handle LoadSample(const std::string& path, int maxPlaybacks) override {
        // A path containing "missing" fails to load, so a test picks the failure by the file name.
        if (!_open || path.find("missing") != std::string::npos) return 0;
        paths[++_last] = path;
        return _last;
    }
    bool GetSampleInfo(Handle sample, platform::audio::SampleInfo& info) override {
        if (!paths.count(sample)) return false;
        info.rate = _setup.sampleRate;
        return true;
    }
    bool FreeSample(Handle sample) override { return paths.erase(sample) > 0; }
    Handle PlaySample(Handle sample, int rate, int volume, int pan) override {
        // An unknown sample is refused before it is logged, whereas PlayStream logs first and then
        // checks its handle.
        if (!paths.count(sample)) return 0;
        calls.push_back({"PlaySample", sample, rate, volume, pan});
        return ++_last;
    }
    Handle CreateStream(const std::string& path) override {
        if (!_open || path.find("missing") != std::string::npos) return 0;
        paths[++_last] = path;
        return _last;
    }
    bool PlayStream(Handle stream, bool restart, bool loop) override {
        calls.push_back({"PlayStream", stream, 0, 0, 0, restart, loop});
        return paths.count(stream) > 0;
    }
    bool FreeStream(Handle stream) override { return paths.erase(stream) > 0; }
    bool SetAttributes(Handle channel, int rate, int volume, int pan) override {
        calls.push_back({"SetAttributes", channel, rate, volume, pan});
        return _open && channel != 0;
    }
    bool StopChannel(Handle channel) override {
        calls.push_back({"StopChannel", channel});
        return _open && channel != 0;
    }
    bool IsPlaying(Handle channel) override { return false; }

    // The calls of one kind, in order.
    std::vector<Call> Of(const std::string& what) const {
        std::vector<Call> found;
        for (const Call& call : calls)
            if (call.what == what) found.push_back(call);
        return found;
    }
    // The volume last set on the channel (-2 when none was).
    int VolumeOf(Handle channel) const {
        // Later entries win and kKeepVolume entries are skipped: volumes 40, kKeepVolume, 70 give
        // 70, and 40, kKeepVolume give 40. The volume passed to PlaySample does not count.
        int volume = -2;
        for (const Call& call : calls)
            if (call.what == "SetAttributes" && call.handle == channel && call.volume != platform::audio::kKeepVolume)
                volume = call.volume;
        return volume;
    }

    std::vector<Call> calls;
    std::map<Handle, std::string> paths;

private:
    bool Note(const char* what) {
        calls.push_back({what});
        return _open;
    }

    Setup _setup;
    bool _open = false;
    Handle _last = 0;
};
