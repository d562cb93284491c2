#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video/ClipDecoder.h"
#include "platform/video/VideoTimer.h"

namespace platform {
namespace video {

// One decoded picture: width x height pixels of four bytes (blue, green, red, 255), top row first: the byte
// order a texture upload takes.
struct VideoFrame {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    float time = 0.0f;  // when it is due, seconds from the clip's start
    int number = 0;
};

// A clip that its manager's thread decodes ahead into a small queue of pictures. The main thread moves the
// clip's timer on, takes the picture due now and gives it back; nothing else of the clip is for other threads.
class VideoClip {
public:
    // A picture this many seconds behind the timer is never shown.
    static constexpr float kLateLimit = 0.1f;

    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    const std::string& GetName() const { return _name; }
    int GetWidth() const { return _info.width; }
    int GetHeight() const { return _info.height; }
    float GetFps() const { return static_cast<float>(_info.fps); }
    // Seconds; 0 when the file does not tell.
    float GetDuration() const { return static_cast<float>(_info.duration); }
    bool HasAudio() const { return _info.hasAudio; }
    int GetAudioChannels() const { return _info.audioChannels; }
    int GetAudioRate() const { return _info.audioRate; }

    VideoTimer& GetTimer() { return _timer; }
    const VideoTimer& GetTimer() const { return _timer; }
    // Moves the timer on (a paused timer stays).
    void Update(float dt) { _timer.Update(dt); }

    // The queued picture due at the timer's time, after leaving out those more than kLateLimit late; null
    // when none is due or decoded yet. The picture stays valid, and is given again, until PopFrame.
    const VideoFrame* GetNextFrame();
    // Lets the decoder reuse the picture GetNextFrame gave.
    void PopFrame();

    // Every picture decoded and shown or left out.
    bool IsDone() const;
    // Pictures left out for being late, here or already when they were decoded.
    int DroppedFrames() const { return _dropped; }
    // Pictures waiting in the queue now.
    int QueuedFrames() const;

private:
    friend class VideoManager;

    struct Slot {
        std::vector<std::uint8_t> pixels;  // sized to the picture when it is written
        VideoFrame frame;
    };

    VideoClip(std::unique_ptr<ClipDecoder> decoder, std::string name, int queueFrames, std::function<void()> wake);

    // On the decoding thread, under the manager's lock.
    bool WantsWork() const;
    // On the decoding thread, under _decodeMutex: one more picture into the queue (or the end of the clip).
    void DecodeOne();

    std::unique_ptr<ClipDecoder> _decoder;
    std::string _name;
    ClipInfo _info;
    VideoTimer _timer;
    std::function<void()> _wake;

    std::mutex _decodeMutex;
    mutable std::mutex _queueMutex;
    std::vector<Slot> _slots;
    std::deque<int> _ready;  // decoded, in order
    std::vector<int> _free;
    int _taken = -1;
    bool _ended = false;
    std::atomic<int> _dropped{0};
};

}  // namespace video
}  // namespace platform
