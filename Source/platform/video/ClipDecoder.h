#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/ByteSource.h"

namespace platform {
namespace video {

// Larger pictures could not become one texture.
constexpr int kMaxClipSide = 4096;

struct ClipInfo {
    int width = 0;  // of the shown picture
    int height = 0;
    double fps = 0.0;
    // From the last picture's number; 0 when the file's end tells nothing.
    double duration = 0.0;
    bool hasAudio = false;
    int audioChannels = 0;
    int audioRate = 0;
};

// Interleaved float samples of the sound track as they are decoded, on the decoding thread.
using AudioSink = std::function<void(const float* samples, int frames, int channels, int rate)>;

// One clip's stream of pictures, decoded in order. Used by one thread at a time.
class ClipDecoder {
public:
    virtual ~ClipDecoder() = default;
    virtual const ClipInfo& Info() const = 0;
    // Decodes the next picture; false at the end of the clip. number counts pictures from 0.
    virtual bool DecodeNext(int& number) = 0;
    // The picture last decoded as width x height pixels of blue, green, red, 255, top row first.
    virtual void ConvertPicture(std::vector<std::uint8_t>& out) = 0;
    // From now on the sound track (when there is one) is decoded along and handed to the sink.
    virtual void SetAudioSink(AudioSink sink) = 0;
};

// Reads the headers of an Ogg file with a Theora stream (and an optional Vorbis one). Null, with the reason
// in error, when the bytes are no clip we can play.
std::unique_ptr<ClipDecoder> OpenTheoraDecoder(std::unique_ptr<ByteSource> source, std::string& error);

}  // namespace video
}  // namespace platform
