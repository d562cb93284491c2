#pragma once

#include "platform/gpu/Device.h"

namespace platform {
namespace gpu {

// Display modes from SDL, devices drawn with OpenGL.
class GlBackend : public Backend {
public:
    GlBackend();

    const char* Name() const override { return "OpenGL"; }
    DisplayMode GetAdapterDisplayMode() override;
    int GetAdapterModeCount() override;
    bool EnumAdapterModes(int index, DisplayMode& mode) override;
    Device* CreateDevice(Window* window, const PresentParameters& params) override;
    void Release() override { delete this; }

private:
    ~GlBackend() override;

    bool _video = false;
};

}  // namespace gpu
}  // namespace platform
