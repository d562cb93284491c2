/*
 * Refuses each opening with OpenError::Device, as there is no device.
 */
#include "platform/audio/null/NullOutput.h"

namespace platform {
namespace audio {

bool NullOutput::Open(int rate, OpenError& error) {
    error = OpenError::Device;
    return false;
}

}  // namespace audio
}  // namespace platform
