/*
 * Passes decoded pictures from the decoding thread to the main thread through a fixed set of
 * slots. A slot's index moves from _free through DecodeOne to _ready, through GetNextFrame to
 * _taken, and back to _free with PopFrame. _queueMutex guards these moves, but not the pixels,
 * which belong to whoever holds the index.
 */
#include "platform/video/VideoClip.h"

#include <cmath>

namespace platform {
namespace video {

void VideoTimer::Update(float dt) {
    // A NaN step would stick in _time for good, and dt <= 0 alone does not catch it.
    if (_paused || !std::isfinite(dt) || dt <= 0.0f) return;
    _time = _time + dt;
}

VideoClip::VideoClip(std::unique_ptr<ClipDecoder> decoder, std::string name, int queueFrames,
                     std::function<void()> wake)
    : _decoder(std::move(decoder)), _name(std::move(name)), _info(_decoder->Info()), _wake(std::move(wake)) {
    // One picture may be out with the main thread while the others wait.
    const int slots = queueFrames < 2 ? 2 : queueFrames;
    // _slots keeps this size from here on, so pointers to its frames stay valid.
    _slots.resize(static_cast<size_t>(slots));
    // Filled backwards because DecodeOne takes from the back: slot 0 goes first.
    for (int i = slots; i-- > 0;) _free.push_back(i);
}

VideoClip::~VideoClip() = default;

const VideoFrame* VideoClip::GetNextFrame() {
    const VideoFrame* due = nullptr;
    bool freed = false;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_taken >= 0) return &_slots[static_cast<size_t>(_taken)].frame;
        const float now = _timer.GetTime();
        // At 1.00 s a picture due at 0.88 goes, while one due at 0.92 stays and can still be
        // shown.
        while (!_ready.empty() && now - _slots[static_cast<size_t>(_ready.front())].frame.time > kLateLimit) {
            _free.push_back(_ready.front());
            _ready.pop_front();
            ++_dropped;
            freed = true;
        }
        if (!_ready.empty() && _slots[static_cast<size_t>(_ready.front())].frame.time <= now) {
            _taken = _ready.front();
            _ready.pop_front();
            due = &_slots[static_cast<size_t>(_taken)].frame;
        }
    }
    // Called after _queueMutex is released: the manager's thread takes its own lock first and then
    // this one in WantsWork, so waking under the lock could deadlock.
    if (freed) _wake();
    return due;
}

void VideoClip::PopFrame() {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_taken < 0) return;
        _free.push_back(_taken);
        _taken = -1;
    }
    _wake();
}

bool VideoClip::IsDone() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _ended && _ready.empty() && _taken < 0;
}

int VideoClip::QueuedFrames() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return static_cast<int>(_ready.size());
}

bool VideoClip::WantsWork() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return !_ended && !_free.empty();
}

void VideoClip::DecodeOne() {
    int slot;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_ended || _free.empty()) return;
        slot = _free.back();
        _free.pop_back();
    }
    // The slot is now in no list, so the slow decoding can run without the lock.
    int number = 0;
    const bool decoded = _decoder->DecodeNext(number);
    // Picture 45 at 30 fps is due at 1.5 s.
    const float time = static_cast<float>(number / _info.fps);
    // A picture already too late is decoded (the next ones build on it) but never turned into colours.
    const bool late = decoded && !_timer.IsPaused() && _timer.GetTime() - time > kLateLimit;
    Slot& s = _slots[static_cast<size_t>(slot)];
    if (decoded && !late) _decoder->ConvertPicture(s.pixels);

    std::lock_guard<std::mutex> lock(_queueMutex);
    if (!decoded || late) {
        _free.push_back(slot);
        if (!decoded) _ended = true;
        if (late) ++_dropped;
        return;
    }
    // Set anew each time, since writing the picture may have moved the vector's memory.
    s.frame.pixels = s.pixels.data();
    s.frame.width = _info.width;
    s.frame.height = _info.height;
    s.frame.time = time;
    s.frame.number = number;
    _ready.push_back(slot);
}

}  // namespace video
}  // namespace platform
