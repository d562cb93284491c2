#pragma once

#include <memory>

#include "platform/gpu/recording/RecordingBackend.h"
#include "render/RenderDevice.h"

namespace testing_support {

// A render device over the recording back end, the program's one while the object lives: drawing runs
// without any display and every call to the device can be read back.
class RecordingRenderDevice {
public:
    explicit RecordingRenderDevice(int width = 800, int height = 600, bool windowed = true,
                                   platform::gpu::RecordingBackend* backend = new platform::gpu::RecordingBackend())
        : _backend(backend) {
        _render.reset(new RenderDevice(backend));
        _render->SetStartWindowed(windowed);
        SetTheRenderDevice(_render.get());
        _ready = _render->Init(nullptr, width, height);
        _device = backend->LastDevice();
    }
    ~RecordingRenderDevice() {
        SetTheRenderDevice(nullptr);
        _render.reset();
    }
    RecordingRenderDevice(const RecordingRenderDevice&) = delete;
    RecordingRenderDevice& operator=(const RecordingRenderDevice&) = delete;

    bool Ready() const { return _ready && _device; }
    RenderDevice& Render() { return *_render; }
    platform::gpu::RecordingDevice& Device() { return *_device; }
    platform::gpu::RecordingBackend& Backend() { return *_backend; }

private:
    platform::gpu::RecordingBackend* _backend;  // the render device owns it
    std::unique_ptr<RenderDevice> _render;
    platform::gpu::RecordingDevice* _device = nullptr;
    bool _ready = false;
};

}  // namespace testing_support
