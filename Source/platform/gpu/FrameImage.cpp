/*
 * Saves a frame's RGBA bytes as a PNG through the picture writer and, on failure, reports the
 * reason the writer gave.
 */
#include "platform/report/Report.h"
#include "platform/gpu/Device.h"
#include "platform/image/PictureWriter.h"

namespace platform {
namespace gpu {

bool WritePng(const FrameImage& image, const std::string& path) {
    std::string why;
    if (image::WriteRgbaPng(path, image.width, image.height, image.rgba, &why)) return true;
    platform::ReportError("WritePng", why);
    return false;
}

}  // namespace gpu
}  // namespace platform
