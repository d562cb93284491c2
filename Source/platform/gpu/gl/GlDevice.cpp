#include "platform/gpu/gl/GlDevice.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/report/Report.h"
#include "platform/gpu/gl/GlResources.h"
#include "platform/window/Window.h"

namespace platform {
namespace gpu {

namespace {

GLenum GlBlend(std::uint32_t blend) {
    switch (blend) {
    case BlendZero: return GL_ZERO;
    case BlendOne: return GL_ONE;
    case BlendSrcColor: return GL_SRC_COLOR;
    case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColor: return GL_DST_COLOR;
    case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum GlCompare(std::uint32_t cmp) {
    switch (cmp) {
    case CmpNever: return GL_NEVER;
    case CmpLess: return GL_LESS;
    case CmpEqual: return GL_EQUAL;
    case CmpLessEqual: return GL_LEQUAL;
    case CmpGreater: return GL_GREATER;
    case CmpNotEqual: return GL_NOTEQUAL;
    case CmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum GlPrimitive(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLint GlSource(std::uint32_t arg) {
    // At the only stage there is, "current" is the vertex colour.
    return arg == ArgTexture ? GL_TEXTURE : GL_PRIMARY_COLOR;
}

// One of the combiner's two halves (colour or alpha) set from the stage's operation.
void SetCombiner(bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    const GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB;
    const GLenum src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    const GLenum op0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum op1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    glTexEnvi(GL_TEXTURE_ENV, op0, operand);
    glTexEnvi(GL_TEXTURE_ENV, op1, operand);
    switch (op) {
    case OpSelectArg1:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GlSource(arg1));
        break;
    case OpSelectArg2:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GlSource(arg2));
        break;
    case OpAdd:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_ADD);
        glTexEnvi(GL_TEXTURE_ENV, src0, GlSource(arg1));
        glTexEnvi(GL_TEXTURE_ENV, src1, GlSource(arg2));
        break;
    case OpModulate:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GlSource(arg1));
        glTexEnvi(GL_TEXTURE_ENV, src1, GlSource(arg2));
        break;
    default:  // a disabled stage passes the vertex colour on
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_PRIMARY_COLOR);
        break;
    }
}

GLint GlWrap(std::uint32_t address) {
    switch (address) {
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    case AddressMirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

GLint GlFilter(std::uint32_t filter) { return filter == FilterLinear ? GL_LINEAR : GL_NEAREST; }

}  // namespace

GlDevice* GlDevice::Create(Window* window, const PresentParameters& params) {
    if (window && !params.windowed) window->SetFullscreen(true, params.backBufferWidth, params.backBufferHeight);
    std::shared_ptr<GlContext> context = GlContext::Create(window);
    if (!context) return nullptr;
    GlDevice* device = new GlDevice();
    device->_context = std::move(context);
    device->ApplyPresentParameters(params);
    return device;
}

void GlDevice::ApplyPresentParameters(const PresentParameters& params) {
    _params = params;
    _simulatedLoss = Result::Ok;
    if (!_context->MakeCurrent()) return;
    // Only full screen waits for the display, and only when asked.
    const bool vsync = params.windowed ? params.swapEffect == SwapEffect::CopyVsync
                                       : params.fullScreenPresentationInterval == PresentInterval::One;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    // A driver may refuse the interval; then nothing waits for the display but the pacer.
    _verticalSync = vsync && SDL_GL_GetSwapInterval() != 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_context->SdlWindow());
    _pacer.SetRefreshRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
    _state.SetDefaults(params);
    ApplyAllState();
}

void GlDevice::ApplyAllState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (RenderState s : {RenderState::ZEnable, RenderState::ZWriteEnable, RenderState::AlphaTestEnable,
                          RenderState::SrcBlend, RenderState::CullMode, RenderState::ZFunc, RenderState::AlphaRef,
                          RenderState::AlphaBlendEnable})
        ApplyRenderState(s);
    ApplyTransforms();
    _transformsDirty = false;
    _stageDirty = true;
    SetViewport(_state.viewport);
}

Result GlDevice::TestCooperativeLevel() { return _simulatedLoss; }

Result GlDevice::Reset(const PresentParameters& params) {
    Window* window = _context->GetWindow();
    if (window && params.windowed != _params.windowed)
        window->SetFullscreen(!params.windowed, params.backBufferWidth, params.backBufferHeight);
    else if (window && !params.windowed)
        window->SetFullscreen(true, params.backBufferWidth, params.backBufferHeight);
    ApplyPresentParameters(params);
    return Result::Ok;
}

Result GlDevice::GetDeviceCaps(DeviceCaps& caps) {
    caps.maxTextureWidth = caps.maxTextureHeight = _context->MaxTextureSize();
    return _context->Alive() ? Result::Ok : Result::InvalidCall;
}

void GlDevice::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (!_context->Alive()) return;
    // The window knows the size the display really gave it, which SDL may not.
    if (Window* window = _context->GetWindow())
        window->GetDrawableSize(width, height);
    else
        SDL_GL_GetDrawableSize(_context->SdlWindow(), &width, &height);
}

int GlDevice::DrawableHeight() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    return h > 0 ? h : _params.backBufferHeight;
}

void GlDevice::Clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) {
    if (!_context->MakeCurrent()) return;
    const Viewport& v = _state.viewport;
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, DrawableHeight() - v.y - v.height, v.width, v.height);
    GLbitfield mask = 0;
    if (flags & ClearTarget) {
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     (color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearZBuffer) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);  // a clear writes depth whatever the write state says
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & ClearStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    ApplyRenderState(RenderState::ZWriteEnable);
}

void GlDevice::Present() {
    if (!_context->MakeCurrent()) return;
    const auto swapStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(_context->SdlWindow());
    const auto swapEnd = std::chrono::steady_clock::now();
    const double wait =
        _pacer.AfterSwap(std::chrono::duration<double>(swapEnd.time_since_epoch()).count(),
                         std::chrono::duration<double>(swapEnd - swapStart).count(), _verticalSync);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // OpenGL leaves the new back buffer undefined, where the game's device
    // model keeps it; black is what a frame that clears only the logical
    // screen must find in its bars.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::SetTransform(TransformState which, const Matrix& matrix) {
    Device::SetTransform(which, matrix);
    _transformsDirty = true;
}

void GlDevice::SetTextureStageState(int stage, TextureStageState state, std::uint32_t value) {
    Device::SetTextureStageState(stage, state, value);
    _stageDirty = true;
    if (state == TextureStageState::TextureTransformFlags) _transformsDirty = true;
}

void GlDevice::SetTexture(int stage, Texture* texture) {
    Device::SetTexture(stage, texture);
    _stageDirty = true;
}

void GlDevice::ApplyBeforeDraw() {
    if (_transformsDirty) {
        ApplyTransforms();
        _transformsDirty = false;
    }
    if (_stageDirty || _seenTextureBinds != _context->textureBindsBehindDevice) {
        _seenTextureBinds = _context->textureBindsBehindDevice;
        ApplyStage();
        _stageDirty = false;
    }
}

void GlDevice::ApplyTransforms() {
    // Row-vector matrices laid out row by row are exactly what OpenGL reads column by column.
    const Matrix modelView = _state.Get(TransformState::World) * _state.Get(TransformState::View);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&modelView.m[0][0]);

    Matrix depth = Matrix::Identity();
    depth.m[2][2] = 2.0f;
    depth.m[3][2] = -1.0f;
    const Matrix projection = _state.Get(TransformState::Projection) * depth;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection.m[0][0]);

    // The game's 2-D texture transform keeps its translation in the third
    // row, where (u, v, 1) meets it; OpenGL's (s, t, 0, 1) meets the fourth.
    Matrix texture = Matrix::Identity();
    if (_state.Get(TextureStageState::TextureTransformFlags) == TransformCount2) {
        const Matrix& t = _state.Get(TransformState::Texture0);
        texture.m[0][0] = t.m[0][0];
        texture.m[0][1] = t.m[0][1];
        texture.m[1][0] = t.m[1][0];
        texture.m[1][1] = t.m[1][1];
        texture.m[3][0] = t.m[2][0];
        texture.m[3][1] = t.m[2][1];
    }
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(&texture.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}

void GlDevice::SetViewport(const Viewport& viewport) {
    Device::SetViewport(viewport);
    if (!_context->MakeCurrent()) return;
    glViewport(viewport.x, DrawableHeight() - viewport.y - viewport.height, viewport.width, viewport.height);
    glDepthRange(viewport.minZ, viewport.maxZ);
}

void GlDevice::SetRenderState(RenderState state, std::uint32_t value) {
    Device::SetRenderState(state, value);
    if (_context->MakeCurrent()) ApplyRenderState(state);
}

void GlDevice::ApplyRenderState(RenderState state) {
    const std::uint32_t v = _state.Get(state);
    switch (state) {
    case RenderState::ZEnable:
        if (v) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        break;
    case RenderState::ZWriteEnable: glDepthMask(v ? GL_TRUE : GL_FALSE); break;
    case RenderState::ZFunc: glDepthFunc(GlCompare(v)); break;
    case RenderState::AlphaTestEnable:
        if (v) glEnable(GL_ALPHA_TEST);
        else glDisable(GL_ALPHA_TEST);
        break;
    case RenderState::AlphaRef:
    case RenderState::AlphaFunc:
        glAlphaFunc(GlCompare(_state.Get(RenderState::AlphaFunc)), (_state.Get(RenderState::AlphaRef) & 0xFF) / 255.0f);
        break;
    case RenderState::AlphaBlendEnable:
        if (v) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        glBlendFunc(GlBlend(_state.Get(RenderState::SrcBlend)), GlBlend(_state.Get(RenderState::DestBlend)));
        break;
    case RenderState::CullMode:
        // The game names the winding as seen on screen; OpenGL's window y runs the other way.
        if (v == CullCW || v == CullCCW) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(v == CullCCW ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        break;
    default:
        // Lighting needs normals the game never sends; fog is never switched on.
        break;
    }
}

void GlDevice::ApplyStage() {
    GlTexture* texture = static_cast<GlTexture*>(_state.texture);
    if (!texture) {
        // Without a texture the stage passes the vertex colour on.
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    texture->Bind();
    texture->ApplySampling(GlWrap(_state.Get(TextureStageState::AddressU)),
                           GlWrap(_state.Get(TextureStageState::AddressV)),
                           GlFilter(_state.Get(TextureStageState::MagFilter)),
                           GlFilter(_state.Get(TextureStageState::MinFilter)));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    SetCombiner(false, _state.Get(TextureStageState::ColorOp), _state.Get(TextureStageState::ColorArg1),
                _state.Get(TextureStageState::ColorArg2));
    SetCombiner(true, _state.Get(TextureStageState::AlphaOp), _state.Get(TextureStageState::AlphaArg1),
                _state.Get(TextureStageState::AlphaArg2));
}

Texture* GlDevice::CreateTexture(int width, int height, gpu::Format format) {
    return GlTexture::Create(_context, width, height, format);
}

VertexBuffer* GlDevice::CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) {
    return GlVertexBuffer::Create(_context, bytes, vertexFormat);
}

void GlDevice::BindArrays(const std::uint8_t* base, int stride, std::uint32_t vertexFormat) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, base);
    int offset = 12;
    if (vertexFormat & FvfDiffuse) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offset);
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4ub(255, 255, 255, 255);
    }
    if (vertexFormat & FvfTex1) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + offset);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void GlDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
    GlVertexBuffer* buffer = static_cast<GlVertexBuffer*>(_state.streamSource);
    const int count = VertexCount(type, primitiveCount);
    const int stride = _state.streamStride;
    if (!buffer || count == 0 || startVertex < 0 || stride < VertexSize(_state.vertexFormat)) return;
    if (static_cast<long long>(startVertex + count) * stride > buffer->Size()) return;
    if (!_context->MakeCurrent()) return;
    ApplyBeforeDraw();
    _context->BindBuffer(GL_ARRAY_BUFFER, buffer->Name());
    BindArrays(nullptr, stride, _state.vertexFormat);
    glDrawArrays(GlPrimitive(type), startVertex, count);
    _context->BindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlDevice::DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) {
    const int count = VertexCount(type, primitiveCount);
    if (!vertices || count == 0 || stride < VertexSize(_state.vertexFormat)) return;
    if (!_context->MakeCurrent()) return;
    ApplyBeforeDraw();
    const size_t bytes = static_cast<size_t>(count) * stride;
    _scratch.resize(bytes);
    std::memcpy(_scratch.data(), vertices, bytes);
    SwapColourBytes(_scratch.data(), count, stride, _state.vertexFormat);
    BindArrays(_scratch.data(), stride, _state.vertexFormat);
    glDrawArrays(GlPrimitive(type), 0, count);
    // Drawing from memory unbinds the stream, as the device model has it.
    _state.streamSource = nullptr;
    _state.streamStride = 0;
}

bool GlDevice::ReadBackBuffer(FrameImage& image) {
    image = FrameImage();
    if (!_context->MakeCurrent()) return false;
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (w <= 0 || h <= 0) return false;
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.width = w;
    image.height = h;
    image.rgba.resize(rows.size());
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rowBytes], &rows[static_cast<size_t>(h - 1 - y) * rowBytes],
                    rowBytes);
    return true;
}

}  // namespace gpu
}  // namespace platform
