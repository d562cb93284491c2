#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/Matrix.h"

namespace platform {

class Window;

namespace gpu {

// Objects made by a device are let go with Release(), as the game's code was
// written for; a texture or buffer may outlive the device that made it.

class Texture {
public:
    struct LockedRect {
        int pitch = 0;
        void* bits = nullptr;
    };

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual gpu::Format Format() const = 0;
    // The whole picture, row 0 first (row 0 is where v = 0), 4 bytes a pixel
    // in the order B, G, R, A. The content is the last one unlocked or written
    // (all zero before the first).
    virtual bool Lock(LockedRect& out) = 0;
    virtual void Unlock() = 0;
    // Replaces the whole picture in one step, from the caller's memory and without
    // reading the old one back: the first `bytes` bytes (same layout as Lock),
    // the rest zero. False when the device refuses the pixels or the texture is locked.
    virtual bool Write(const void* pixels, std::size_t bytes) = 0;
    virtual void Release() = 0;

protected:
    virtual ~Texture() = default;
};

class VertexBuffer {
public:
    virtual int Size() const = 0;
    virtual std::uint32_t VertexFormat() const = 0;
    // Null when the range is outside the buffer.
    virtual void* Lock(int offset, int size) = 0;
    virtual void Unlock() = 0;
    virtual void Release() = 0;

protected:
    virtual ~VertexBuffer() = default;
};

// A frame read back from the device: rows from the top, bytes R, G, B, A.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // (x, y) from the top-left corner; zero outside.
    std::uint32_t PixelRgba(int x, int y) const;
};

// Everything the device has been told, kept so that it can be asked back and
// so that a reset can return it to the starting values.
struct DeviceState {
    static constexpr int RenderStateCount = 160;
    static constexpr int StageStateCount = 32;

    Matrix transforms[4];  // by TransformState
    Viewport viewport;
    std::uint32_t renderStates[RenderStateCount];
    std::uint32_t stageStates[StageStateCount];  // stage 0
    Texture* texture = nullptr;                  // stage 0
    std::uint32_t vertexFormat = 0;
    VertexBuffer* streamSource = nullptr;
    int streamStride = 0;

    // The starting values of a new or reset device.
    void SetDefaults(const PresentParameters& params);

    std::uint32_t Get(RenderState s) const { return renderStates[static_cast<int>(s)]; }
    std::uint32_t Get(TextureStageState s) const { return stageStates[static_cast<int>(s)]; }
    const Matrix& Get(TransformState s) const { return transforms[static_cast<int>(s)]; }
};

// What the last presented frame cost the graphics library.
struct DrawStats {
    int commands = 0;       // draws and clears the game made
    int redrawnPercent = 0; // the share of the picture drawn again; the rest was the frame before's
    int drawCalls = 0;     // draws sent to the library
    int textureBinds = 0;
    int stateCalls = 0;    // texture-environment settings sent
    long long blendedPixels = 0;  // covered by the frame's blended draws, before only what changed is drawn again
    long long textureAlonePixels = 0;  // covered by draws whose picture is not multiplied by their colour
    long long alphaTestedPixels = 0;   // covered by blended draws that still test alpha
    // Covered by small draws, each opaque where it draws, sent unblended together: alone, none would pay for
    // the change of state.
    long long opaqueRunPixels = 0;
    // The frame's still part (its commands up to the first large one that changes) comes from a picture kept
    // apart: how many commands it holds (0: the frame was drawn without it) and the share of it drawn again.
    int baseCommands = 0;
    int baseRedrawnPercent = 0;
    // 1 where the base was brought up to date as soon as the frame's commands under the split were known, so
    // that the library drew it while the rest of the frame was still being made.
    int baseAhead = 0;
};

class Device {
public:
    virtual Result TestCooperativeLevel() = 0;
    // Back to the starting state with new parameters; textures and buffers stay.
    virtual Result Reset(const PresentParameters& params) = 0;
    virtual Result GetDeviceCaps(DeviceCaps& caps) = 0;

    // Clears the current viewport's rectangle. color is 0xAARRGGBB.
    virtual void Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void Present() = 0;
    // Whether Present holds the frame rate to the display's where the swap does not wait for it (on at first).
    virtual void SetFramePacing(bool /*on*/) {}
    // Waits until everything drawn so far is on the back buffer.
    virtual void Finish() {}
    // While on, the draws and clears of the frame are taken and forgotten, and its Present shows nothing new:
    // the game's drawing code runs as always, no pixel is made. The first frame drawn after is drawn whole.
    virtual void SetDrawingSkipped(bool /*on*/) {}
    virtual DrawStats LastFrameStats() const { return DrawStats(); }

    virtual void SetTransform(TransformState which, const Matrix& matrix);
    Matrix GetTransform(TransformState which) const { return _state.Get(which); }
    // The new matrix goes in front: it applies to a vertex before the current one.
    void MultiplyTransform(TransformState which, const Matrix& matrix);
    virtual void SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return _state.viewport; }
    virtual void SetRenderState(RenderState state, std::uint32_t value);
    std::uint32_t GetRenderState(RenderState state) const;
    // Only stage 0 exists; other stages are ignored.
    virtual void SetTextureStageState(int stage, TextureStageState state, std::uint32_t value);
    std::uint32_t GetTextureStageState(int stage, TextureStageState state) const;
    virtual void SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const { return stage == 0 ? _state.texture : nullptr; }

    // Null when the size or format cannot be made.
    virtual Texture* CreateTexture(int width, int height, gpu::Format format) = 0;
    virtual VertexBuffer* CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) = 0;

    virtual void SetVertexShader(std::uint32_t vertexFormat);
    virtual void SetStreamSource(int stream, VertexBuffer* buffer, int stride);
    virtual void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) = 0;
    virtual void DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) = 0;

    const PresentParameters& GetPresentParameters() const { return _params; }

    // For tests: the back buffer as drawn so far in this frame.
    virtual bool ReadBackBuffer(FrameImage& image) = 0;
    // For tests: makes TestCooperativeLevel answer DeviceLost or DeviceNotReset
    // until a Reset (or Ok ends it at once).
    void SimulateLoss(Result state) { _simulatedLoss = state; }

    virtual void Release() = 0;

    static int VertexSize(std::uint32_t vertexFormat);
    static int VertexCount(PrimitiveType type, int primitiveCount);

protected:
    Device() = default;
    virtual ~Device() = default;

    DeviceState _state;
    PresentParameters _params;
    Result _simulatedLoss = Result::Ok;
};

// The graphics system: display modes and device creation.
class Backend {
public:
    virtual const char* Name() const = 0;
    virtual DisplayMode GetAdapterDisplayMode() = 0;
    virtual int GetAdapterModeCount() = 0;
    virtual bool EnumAdapterModes(int index, DisplayMode& mode) = 0;
    // Null (and logged) when no device can be made on the window.
    virtual Device* CreateDevice(Window* window, const PresentParameters& params) = 0;
    virtual void Release() = 0;

protected:
    virtual ~Backend() = default;
};

// The game's back end: OpenGL, or the recording one when the environment
// variable ORVANDEL_GPU is "recording" (runs without any display).
Backend* CreateBackend();

// Whether the OpenGL back end can make a context on this machine.
bool IsOpenGLAvailable();

// Writes the frame as an 8-bit RGBA PNG; false (logged) on failure.
bool WritePng(const FrameImage& image, const std::string& path);

}  // namespace gpu
}  // namespace platform
