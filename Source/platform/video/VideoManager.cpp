/*
 * Keeps a list of clips and runs one thread that decodes a picture at a time for whichever clip
 * has a free slot. Adopt adds a clip and starts the thread if needed, and Run sleeps on _workToDo
 * until a new clip, a freed slot or the end wakes it. _mutex guards the list and the stop flag but
 * is let go during decoding, when the clip's own _decodeMutex keeps it alive. Where both are held,
 * _mutex is taken first.
 */
#include "platform/video/VideoManager.h"

#include <algorithm>

namespace platform {
namespace video {

VideoManager::VideoManager(int queueFrames) : _queueFrames(queueFrames) {}

VideoManager::~VideoManager() {
    {
        // Set under the lock, so the thread can't miss it between testing _stop and starting to
        // wait.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _workToDo.notify_all();
    if (_worker.joinable()) _worker.join();
}

VideoClip* VideoManager::CreateClip(const std::string& path, std::string* error, AudioSink sound) {
    std::string reason;
    std::unique_ptr<ByteSource> source = OpenFileSource(path);
    if (!source) reason = "the file can't be opened";
    std::unique_ptr<ClipDecoder> decoder = source ? OpenTheoraDecoder(std::move(source), reason) : nullptr;
    if (!decoder) {
        if (error) *error = reason;
        return nullptr;
    }
    return Adopt(std::move(decoder), path, std::move(sound));
}

VideoClip* VideoManager::CreateClipFromMemory(const std::string& name, std::vector<std::uint8_t> bytes,
                                              std::string* error, AudioSink sound) {
    std::string reason;
    std::unique_ptr<ClipDecoder> decoder = OpenTheoraDecoder(MemorySource(std::move(bytes)), reason);
    if (!decoder) {
        if (error) *error = reason;
        return nullptr;
    }
    return Adopt(std::move(decoder), name, std::move(sound));
}

VideoClip* VideoManager::Adopt(std::unique_ptr<ClipDecoder> decoder, const std::string& name, AudioSink sound) {
    // The sink goes in before the clip is listed, so the thread can't be decoding yet.
    if (sound) decoder->SetAudioSink(std::move(sound));
    std::unique_ptr<VideoClip> clip(new VideoClip(std::move(decoder), name, _queueFrames, [this] { Wake(); }));
    VideoClip* result = clip.get();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _clips.push_back(std::move(clip));
        if (!_worker.joinable()) _worker = std::thread(&VideoManager::Run, this);
    }
    _workToDo.notify_all();
    return result;
}

void VideoManager::DestroyClip(VideoClip* clip) {
    // Declared before the decode lock below, so on return that mutex is unlocked first and only
    // then freed along with its clip.
    std::unique_ptr<VideoClip> owned;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = std::find_if(_clips.begin(), _clips.end(), [clip](const auto& c) { return c.get() == clip; });
        // The pointer is only compared, so null or an unknown address ends here.
        if (it == _clips.end()) return;
        owned = std::move(*it);
        _clips.erase(it);
        _next = 0;
    }
    // The thread takes a clip's decode lock only while the clip is in the list, so after this wait it is
    // done with the clip for good.
    std::lock_guard<std::mutex> wait(owned->_decodeMutex);
}

int VideoManager::ClipCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(_clips.size());
}

void VideoManager::Wake() {
    // Taking the lock orders the wake after a check the thread is making, so the wake is never lost.
    { std::lock_guard<std::mutex> lock(_mutex); }
    _workToDo.notify_all();
}

void VideoManager::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop) {
        VideoClip* work = nullptr;
        const size_t count = _clips.size();
        for (size_t k = 0; k < count && !work; ++k) {
            // With three clips and _next at 3, the order is 0, 1, 2, so the clip served last comes
            // last.
            const size_t i = (_next + k) % count;
            if (_clips[i]->WantsWork()) {
                work = _clips[i].get();
                _next = i + 1;
            }
        }
        if (!work) {
            _workToDo.wait(lock);
            continue;
        }
        // Taken before _mutex is released; otherwise DestroyClip could free the clip in between.
        // Sound sinks run under this lock, so a sink must not destroy its own clip.
        std::unique_lock<std::mutex> decoding(work->_decodeMutex);
        lock.unlock();
        work->DecodeOne();
        // From here on the clip may be freed, so work is not touched again.
        decoding.unlock();
        lock.lock();
    }
}

// True needs only good headers, so a clip without pictures gives true and a count of 0.
bool DecodeClipFromBytes(const std::uint8_t* data, size_t size, int* pictures) {
    if (pictures) *pictures = 0;
    std::string error;
    std::unique_ptr<ClipDecoder> decoder =
        OpenTheoraDecoder(MemorySource(std::vector<std::uint8_t>(data, data + size)), error);
    if (!decoder) return false;
    std::vector<std::uint8_t> picture;
    int number = 0, count = 0;
    while (decoder->DecodeNext(number)) {
        decoder->ConvertPicture(picture);
        ++count;
    }
    if (pictures) *pictures = count;
    return true;
}

}  // namespace video
}  // namespace platform
