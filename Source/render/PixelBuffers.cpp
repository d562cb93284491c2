/*
 * Keeps the two shared byte buffers, with one routine, Reserve, behind allocation, access and
 * growth alike. The buffers never shrink until Free, after which the next access allocates them
 * anew.
 */
#include "render/PixelBuffers.h"

#include <string>
#include <vector>

#include "core/Log.h"

namespace PixelBuffers {

namespace {

std::vector<uint8_t> g_pixels;
std::vector<uint8_t> g_scratch;

bool Reserve(std::vector<uint8_t>& buffer, size_t bytes, const char* what) {
    // Even a request for 0 bytes gets the initial size here, which is how the accessors allocate
    // on first use.
    if (buffer.empty()) buffer.resize(kInitialSize);
    if (bytes <= buffer.size()) return true;
    if (bytes > kMaxSize) {
        Log::WriteError(std::string("The ") + what + " buffer can't hold " + std::to_string(bytes) + " bytes");
        return false;
    }
    buffer.resize(bytes);
    return true;
}

}  // namespace

void Allocate() {
    Reserve(g_pixels, kInitialSize, "pixel");
    Reserve(g_scratch, kInitialSize, "scratch");
}

void Free() {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(g_pixels);
    std::vector<uint8_t>().swap(g_scratch);
}

uint8_t* Pixels() {
    Reserve(g_pixels, 0, "pixel");
    return g_pixels.data();
}

size_t PixelsSize() {
    Reserve(g_pixels, 0, "pixel");
    return g_pixels.size();
}

uint8_t* Scratch() {
    Reserve(g_scratch, 0, "scratch");
    return g_scratch.data();
}

size_t ScratchSize() {
    Reserve(g_scratch, 0, "scratch");
    return g_scratch.size();
}

bool ReservePixels(size_t bytes) { return Reserve(g_pixels, bytes, "pixel"); }
bool ReserveScratch(size_t bytes) { return Reserve(g_scratch, bytes, "scratch"); }

}  // namespace PixelBuffers
