#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/Device.h"

namespace platform {
namespace gpu {

// A draw as the device saw it: the vertices as bytes and the state it was drawn with.
struct RecordedDraw {
    PrimitiveType type = PrimitiveType::TriangleList;
    int primitiveCount = 0;
    int stride = 0;
    bool fromBuffer = false;
    std::vector<std::uint8_t> vertices;
    DeviceState state;

    int VertexCount() const { return stride > 0 ? static_cast<int>(vertices.size()) / stride : 0; }
    template <class Vertex>
    Vertex At(int i) const {
        Vertex v;
        std::memcpy(&v, &vertices[static_cast<size_t>(i) * stride], sizeof v);
        return v;
    }
};

// A device that draws nothing and remembers everything, for tests and for
// running the game's logic where there is no display.
class RecordingDevice : public Device {
public:
    explicit RecordingDevice(const PresentParameters& params);

    Result TestCooperativeLevel() override;
    Result Reset(const PresentParameters& params) override;
    Result GetDeviceCaps(DeviceCaps& caps) override;
    void Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    void SetTransform(TransformState which, const Matrix& matrix) override;
    void SetViewport(const Viewport& viewport) override;
    void SetRenderState(RenderState state, std::uint32_t value) override;
    void SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) override;
    void SetTexture(int stage, Texture* texture) override;
    Texture* CreateTexture(int width, int height, gpu::Format format) override;
    VertexBuffer* CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) override;
    void SetVertexShader(std::uint32_t vertexFormat) override;
    void SetStreamSource(int stream, VertexBuffer* buffer, int stride) override;
    void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    void DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) override;
    bool ReadBackBuffer(FrameImage& image) override;
    void Release() override;

    // One line per call: its name and arguments ("SetRenderState 19 5").
    const std::vector<std::string>& Calls() const { return _calls; }
    const std::vector<RecordedDraw>& Draws() const { return _draws; }
    void ClearRecord();
    int Presents() const { return _presents; }
    // Textures and buffers of this device not yet released.
    int LiveTextures() const { return _live->textures; }
    // Locks and whole writes of this device's textures so far.
    int TextureLocks() const { return _live->textureLocks; }
    int TextureWrites() const { return _live->textureWrites; }
    int LiveBuffers() const { return _live->buffers; }
    void SetMaxTextureSize(int size) { _maxTextureSize = size; }

    // Released by the owner; the recording stays readable until the backend goes.
    bool Released() const { return _released; }

private:
    friend class RecordingBackend;
    friend class RecordingTexture;
    friend class RecordingVertexBuffer;
    ~RecordingDevice() override = default;
    void Log(const std::string& line) { _calls.push_back(line); }

    std::vector<std::string> _calls;
    std::vector<RecordedDraw> _draws;
    int _presents = 0;
    struct Live {
        int textures = 0;
        int buffers = 0;
        int textureLocks = 0;
        int textureWrites = 0;
    };
    // Shared with what the device made, which may outlive it.
    std::shared_ptr<Live> _live = std::make_shared<Live>();
    int _maxTextureSize = 4096;
    bool _released = false;
};

class RecordingBackend : public Backend {
public:
    // A 1024 x 768 desktop with that one mode, unless told otherwise.
    RecordingBackend();
    RecordingBackend(const DisplayMode& desktop, const std::vector<DisplayMode>& modes);

    const char* Name() const override { return "recording"; }
    DisplayMode GetAdapterDisplayMode() override { return _desktop; }
    int GetAdapterModeCount() override { return static_cast<int>(_modes.size()); }
    bool EnumAdapterModes(int index, DisplayMode& mode) override;
    Device* CreateDevice(Window* window, const PresentParameters& params) override;
    void Release() override { delete this; }

    void SetFailCreate(bool fail) { _failCreate = fail; }
    // The devices made so far, released ones included.
    const std::vector<RecordingDevice*>& Devices() const { return _devices; }
    RecordingDevice* LastDevice() const { return _devices.empty() ? nullptr : _devices.back(); }

private:
    ~RecordingBackend() override;

    DisplayMode _desktop;
    std::vector<DisplayMode> _modes;
    std::vector<RecordingDevice*> _devices;
    bool _failCreate = false;
};

}  // namespace gpu
}  // namespace platform
