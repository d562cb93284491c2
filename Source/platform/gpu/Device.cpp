/*
 * Holds the drawing state of a device and chooses the backend that draws. The setters here only
 * record values in _state. There is one texture stage and one vertex stream, both numbered 0:
 * settings for others are ignored, as are state numbers outside the tables, and the getters answer
 * 0 for them. SetDefaults gives the state its starting values from the presentation parameters.
 */
#include "platform/gpu/Device.h"

#include <cstdlib>
#include <cstring>

#include "platform/gpu/gl/GlBackend.h"
#include "platform/gpu/recording/RecordingBackend.h"

namespace platform {
namespace gpu {

std::uint32_t FrameImage::PixelRgba(int x, int y) const {
    // Pixels outside the image read as 0, the same as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows follow each other without padding, 4 bytes per pixel. The cast makes the product a
    // size_t, so a large image does not overflow int.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Puts red in the top byte and alpha in the lowest: bytes 11 22 33 44 give 0x11223344.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void DeviceState::SetDefaults(const PresentParameters& params) {
    for (auto& t : transforms) t = Matrix::Identity();
    viewport = Viewport();
    viewport.width = params.backBufferWidth;
    viewport.height = params.backBufferHeight;
    // Clears the whole table first, so a state not listed below starts at 0 and not at an old
    // value.
    std::memset(renderStates, 0, sizeof renderStates);
    std::memset(stageStates, 0, sizeof stageStates);
    auto rs = [this](RenderState s, std::uint32_t v) { renderStates[static_cast<int>(s)] = v; };
    // Depth testing starts on only when a depth buffer was asked for.
    rs(RenderState::ZEnable, params.enableAutoDepthStencil ? 1 : 0);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::AlphaTestEnable, 0);
    rs(RenderState::SrcBlend, BlendOne);
    rs(RenderState::DestBlend, BlendZero);
    rs(RenderState::CullMode, CullCCW);
    rs(RenderState::ZFunc, CmpLessEqual);
    rs(RenderState::AlphaRef, 0);
    rs(RenderState::AlphaFunc, CmpAlways);
    rs(RenderState::AlphaBlendEnable, 0);
    rs(RenderState::FogEnable, 0);
    rs(RenderState::FogColor, 0);
    rs(RenderState::FogTableMode, FogNone);
    // The table holds integers, so the fog distances, which are floats, go in through FloatState.
    rs(RenderState::FogStart, FloatState(0.0f));
    rs(RenderState::FogEnd, FloatState(1.0f));
    rs(RenderState::Lighting, 1);
    auto ts = [this](TextureStageState s, std::uint32_t v) { stageStates[static_cast<int>(s)] = v; };
    ts(TextureStageState::ColorOp, OpModulate);
    ts(TextureStageState::ColorArg1, ArgTexture);
    ts(TextureStageState::ColorArg2, ArgCurrent);
    // Takes alpha from the first argument, the texture; the second has no effect until the
    // operation changes.
    ts(TextureStageState::AlphaOp, OpSelectArg1);
    ts(TextureStageState::AlphaArg1, ArgTexture);
    ts(TextureStageState::AlphaArg2, ArgCurrent);
    ts(TextureStageState::AddressU, AddressWrap);
    ts(TextureStageState::AddressV, AddressWrap);
    ts(TextureStageState::MagFilter, FilterPoint);
    ts(TextureStageState::MinFilter, FilterPoint);
    ts(TextureStageState::MipFilter, FilterNone);
    ts(TextureStageState::TextureTransformFlags, TransformDisable);
    texture = nullptr;
    vertexFormat = 0;
    streamSource = nullptr;
    streamStride = 0;
}

void Device::SetTransform(TransformState which, const Matrix& matrix) {
    _state.transforms[static_cast<int>(which)] = matrix;
}

void Device::MultiplyTransform(TransformState which, const Matrix& matrix) {
    // The new matrix goes on the left of the current one. The order matters, because matrix
    // products do not commute.
    SetTransform(which, matrix * _state.Get(which));
}

void Device::SetViewport(const Viewport& viewport) { _state.viewport = viewport; }

void Device::SetRenderState(RenderState state, std::uint32_t value) {
    const int i = static_cast<int>(state);
    // The number indexes the table directly, so one outside it is dropped without a word instead
    // of writing past the end.
    if (i >= 0 && i < DeviceState::RenderStateCount) _state.renderStates[i] = value;
}

std::uint32_t Device::GetRenderState(RenderState state) const {
    const int i = static_cast<int>(state);
    return i >= 0 && i < DeviceState::RenderStateCount ? _state.renderStates[i] : 0;
}

void Device::SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) {
    const int i = static_cast<int>(state);
    if (stage == 0 && i >= 0 && i < DeviceState::StageStateCount) _state.stageStates[i] = value;
}

std::uint32_t Device::GetTextureStageState(int stage, TextureStageState state) const {
    const int i = static_cast<int>(state);
    return stage == 0 && i >= 0 && i < DeviceState::StageStateCount ? _state.stageStates[i] : 0;
}

void Device::SetTexture(int stage, Texture* texture) {
    if (stage == 0) _state.texture = texture;
}

void Device::SetVertexShader(std::uint32_t vertexFormat) { _state.vertexFormat = vertexFormat; }

void Device::SetStreamSource(int stream, VertexBuffer* buffer, int stride) {
    if (stream != 0) return;
    _state.streamSource = buffer;
    _state.streamStride = stride;
}

int Device::VertexSize(std::uint32_t vertexFormat) {
    // A vertex has at least 12 bytes; with both the diffuse and the texture flag it has 12 + 4 + 8
    // = 24. Other flags add nothing.
    int size = 12;
    if (vertexFormat & FvfDiffuse) size += 4;
    if (vertexFormat & FvfTex1) size += 8;
    return size;
}

int Device::VertexCount(PrimitiveType type, int primitiveCount) {
    // Without this, a strip or fan of 0 triangles would ask for 2 vertices.
    if (primitiveCount <= 0) return 0;
    switch (type) {
    case PrimitiveType::TriangleList: return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
    // After the first two vertices each further one adds a triangle: 4 triangles take 6 vertices
    // here, but 12 as a list.
    case PrimitiveType::TriangleFan: return primitiveCount + 2;
    }
    return 0;
}

Backend* CreateBackend() {
    const char* choice = std::getenv("ORVANDEL_GPU");
    // The match is exact; any other value, or none, gives the GL backend. The caller owns the
    // returned object.
    if (choice && std::strcmp(choice, "recording") == 0) return new RecordingBackend();
    return new GlBackend();
}

}  // namespace gpu
}  // namespace platform
