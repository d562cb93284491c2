#pragma once

#include <memory>
#include <vector>

#include "platform/gpu/Device.h"
#include "platform/gpu/FramePacer.h"
#include "platform/gpu/gl/GlContext.h"

namespace platform {
namespace gpu {

// The device model drawn with OpenGL 2.1's fixed pipeline. Never lost by
// itself; the projection is adjusted from depth 0..1 to OpenGL's -1..1, and
// viewports from top-down to bottom-up rows.
class GlDevice : public Device {
public:
    // Null (logged) when no context can be made on the window.
    static GlDevice* Create(Window* window, const PresentParameters& params);

    Result TestCooperativeLevel() override;
    Result Reset(const PresentParameters& params) override;
    Result GetDeviceCaps(DeviceCaps& caps) override;

    void Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    void BeginScene() override {}
    void EndScene() override {}
    void Present() override;

    void SetTransform(TransformState which, const Matrix& matrix) override;
    void SetViewport(const Viewport& viewport) override;
    void SetRenderState(RenderState state, std::uint32_t value) override;
    void SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) override;
    void SetTexture(int stage, Texture* texture) override;

    Texture* CreateTexture(int width, int height, gpu::Format format) override;
    VertexBuffer* CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) override;

    void DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) override;
    void DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) override;

    bool ReadBackBuffer(FrameImage& image) override;
    void Release() override { delete this; }
    void SetFramePacing(bool on) override { _pacer.SetEnabled(on); }

private:
    GlDevice() = default;
    ~GlDevice() override = default;

    void ApplyPresentParameters(const PresentParameters& params);
    void ApplyAllState();
    void ApplyTransforms();
    void ApplyRenderState(RenderState state);
    void ApplyStage();
    void BindArrays(const std::uint8_t* base, int stride, std::uint32_t vertexFormat);
    int DrawableHeight() const;
    void DrawableSize(int& width, int& height) const;

    // Each draw sends what changed since the last one; the matrices and the
    // stage cost many calls that most consecutive quads do not need.
    void ApplyBeforeDraw();

    std::shared_ptr<GlContext> _context;
    std::vector<std::uint8_t> _scratch;
    bool _transformsDirty = true;
    bool _stageDirty = true;
    unsigned _seenTextureBinds = 0;
    FramePacer _pacer;
    bool _verticalSync = false;
};

}  // namespace gpu
}  // namespace platform
