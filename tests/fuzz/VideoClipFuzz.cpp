// A cut-scene clip: bytes that claim to be a Theora video, opened and decoded picture by picture into the
// pictures the player would show.
// Seeds: video/*.ogv
#include "FuzzSupport.h"
#include "platform/video/VideoManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int pictures = 0;
    platform::video::DecodeClipFromBytes(data, size, &pictures);
    return 0;
}
