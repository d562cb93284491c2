/*
 * Chooses between the SDL and silent back ends and holds the process-wide count of device
 * openings.
 */
#include "platform/audio/Output.h"

#include <atomic>

#include "platform/audio/null/NullOutput.h"
#include "platform/audio/sdl/SdlOutput.h"

namespace platform {
namespace audio {

namespace {
std::atomic<int> g_openings{0};
}  // namespace

int DeviceOpenings() { return g_openings; }

void CountDeviceOpening() { ++g_openings; }

std::unique_ptr<Output> CreateOutput() {
    auto sdl = std::make_unique<SdlOutput>();
    // Only the description is tested, so a device that later fails to open is not replaced here.
    if (!sdl->DeviceDescription().empty()) return sdl;
    return CreateSilentOutput();
}

std::unique_ptr<Output> CreateSilentOutput() { return std::make_unique<NullOutput>(); }

}  // namespace audio
}  // namespace platform
