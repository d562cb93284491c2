#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoClip.h"

namespace platform {
namespace video {

// The clips of one owner and the one thread that decodes them ahead. Each cut-scene player has its own
// manager; nothing is shared between managers. The thread starts with the first clip and ends with the
// manager, promptly: it finishes at most the picture it is decoding.
class VideoManager {
public:
    // How many pictures each clip may hold decoded (the one shown included).
    static constexpr int kDefaultQueueFrames = 8;

    explicit VideoManager(int queueFrames = kDefaultQueueFrames);
    ~VideoManager();
    VideoManager(const VideoManager&) = delete;
    VideoManager& operator=(const VideoManager&) = delete;

    // A clip of a file of the game folder ("\" as in the game's data). Null, with the reason in error, when
    // the file is missing or no Theora clip we can play. The clip is the manager's until DestroyClip. A sound
    // sink gets the clip's sound track, decoded along with the pictures on the manager's thread.
    VideoClip* CreateClip(const std::string& path, std::string* error = nullptr, AudioSink sound = nullptr);
    // The same from bytes in memory, named for messages.
    VideoClip* CreateClipFromMemory(const std::string& name, std::vector<std::uint8_t> bytes,
                                    std::string* error = nullptr, AudioSink sound = nullptr);
    // Waits for a picture of this clip being decoded, then frees it. A clip of another manager is left alone.
    void DestroyClip(VideoClip* clip);

    int ClipCount() const;
    bool IsThreadRunning() const { return _worker.joinable(); }

private:
    VideoClip* Adopt(std::unique_ptr<ClipDecoder> decoder, const std::string& name, AudioSink sound);
    void Wake();
    void Run();

    int _queueFrames;
    mutable std::mutex _mutex;
    std::condition_variable _workToDo;
    std::vector<std::unique_ptr<VideoClip>> _clips;
    size_t _next = 0;  // where the thread looks first: clips take turns
    bool _stop = false;
    std::thread _worker;
};

// Decodes a whole clip on the calling thread: the check a fuzzer or a tool runs over bytes that claim to be a
// clip. False when they are no clip we can play; pictures counts what was decoded.
bool DecodeClipFromBytes(const std::uint8_t* data, size_t size, int* pictures = nullptr);

}  // namespace video
}  // namespace platform
