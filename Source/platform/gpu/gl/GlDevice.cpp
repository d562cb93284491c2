#include "platform/gpu/gl/GlDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/report/Report.h"
#include "platform/gpu/gl/GlResources.h"
#include "platform/window/Window.h"

namespace platform {
namespace gpu {

namespace {

GLenum GlBlendOf(std::uint32_t blend) {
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

// One of the combiner's two halves (colour or alpha) set from the stage's operation; the calls it made.
int SetCombiner(bool alpha, std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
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
    return op == OpAdd || op == OpModulate ? 5 : 4;
}

GLint GlWrap(std::uint32_t address) {
    switch (address) {
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    case AddressMirror: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

GLint GlFilter(std::uint32_t filter) { return filter == FilterLinear ? GL_LINEAR : GL_NEAREST; }

// Where the stage's alpha comes from.
enum class AlphaFrom { Vertex, Texture, Both, Other };

AlphaFrom StageAlpha(const DrawState& s) {
    if (!s.texture) return AlphaFrom::Vertex;
    const std::uint32_t a1 = s.Get(TextureStageState::AlphaArg1), a2 = s.Get(TextureStageState::AlphaArg2);
    switch (s.Get(TextureStageState::AlphaOp)) {
    case OpSelectArg1: return a1 == ArgTexture ? AlphaFrom::Texture : AlphaFrom::Vertex;
    case OpSelectArg2: return a2 == ArgTexture ? AlphaFrom::Texture : AlphaFrom::Vertex;
    case OpModulate:
        if ((a1 == ArgTexture) != (a2 == ArgTexture)) return AlphaFrom::Both;
        return a1 == ArgTexture ? AlphaFrom::Other : AlphaFrom::Vertex;
    case OpAdd: return AlphaFrom::Other;
    default: return AlphaFrom::Vertex;  // a disabled stage passes the vertex colour on
    }
}

// Whether every vertex has the alpha byte given (vertices in OpenGL's byte order).
bool AllVertexAlpha(const std::uint8_t* vertices, int count, const DrawState& s, std::uint8_t alpha) {
    if (!(s.vertexFormat & FvfDiffuse)) return alpha == 0xFF;
    for (int i = 0; i < count; ++i)
        if (vertices[static_cast<size_t>(i) * s.stride + 15] != alpha) return false;
    return true;
}

// Whether every vertex's colour has all the bits given (OpenGL's byte order, red in the lowest byte); a draw
// without colours takes opaque white.
bool AllVertexColourBits(const std::uint8_t* vertices, int count, const DrawState& s, std::uint32_t bits) {
    if (!(s.vertexFormat & FvfDiffuse)) return true;
    for (int i = 0; i < count; ++i) {
        std::uint32_t colour;
        std::memcpy(&colour, vertices + static_cast<size_t>(i) * s.stride + 12, sizeof colour);
        if ((colour & bits) != bits) return false;
    }
    return true;
}

// One half of the stage multiplies the texture by the vertex colour.
bool ModulatesTexture(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
    return op == OpModulate && (arg1 == ArgTexture) != (arg2 == ArgTexture);
}

// A picture multiplied by white is the picture itself, and a software driver fills pixels from the texture alone
// faster (a twelfth less a pixel for its colour, as much again for its alpha under opaque vertices): the stage
// takes the texture's colour as it is, and its alpha too where the vertices are opaque. False, and nothing
// changed, for a draw whose colour is not white.
bool TakeTextureAlone(DrawState& s, const std::uint8_t* vertices, int count) {
    if (!s.texture ||
        !ModulatesTexture(s.Get(TextureStageState::ColorOp), s.Get(TextureStageState::ColorArg1),
                          s.Get(TextureStageState::ColorArg2)) ||
        !AllVertexColourBits(vertices, count, s, 0x00FFFFFFu))
        return false;
    s.Set(TextureStageState::ColorOp, OpSelectArg1);
    s.Set(TextureStageState::ColorArg1, ArgTexture);
    if (ModulatesTexture(s.Get(TextureStageState::AlphaOp), s.Get(TextureStageState::AlphaArg1),
                         s.Get(TextureStageState::AlphaArg2)) &&
        AllVertexColourBits(vertices, count, s, 0xFF000000u)) {
        s.Set(TextureStageState::AlphaOp, OpSelectArg1);
        s.Set(TextureStageState::AlphaArg1, ArgTexture);
    }
    return true;
}

// Blending that leaves the destination exactly as it is where a fragment's alpha is 0.
bool AlphaZeroKeepsDestination(const DrawState& s) {
    const std::uint32_t dest = s.Get(RenderState::DestBlend);
    return s.Get(RenderState::AlphaBlendEnable) && s.Get(RenderState::SrcBlend) == BlendSrcAlpha &&
           (dest == BlendInvSrcAlpha || dest == BlendOne) && !s.DepthWrites();
}

// An alpha test that drops only fragments of alpha 0 decides nothing where blending keeps the destination for
// them, and costs a software driver a twentieth of a blended pixel: it is left out. Under opaque vertices a
// fragment has a texel's own alpha, never between 0 and the test's 1 / 255 (a linear filter's mix of a clear
// texel and one of alpha 1 aside, which moves a pixel by a level at most).
void LeaveOutNeedlessAlphaTest(DrawState& s, const std::uint8_t* vertices, int count) {
    if (!s.Get(RenderState::AlphaTestEnable) || !AlphaZeroKeepsDestination(s)) return;
    const std::uint32_t ref = s.Get(RenderState::AlphaRef) & 0xFF, test = s.Get(RenderState::AlphaFunc);
    const bool dropsOnlyZero = ((test == CmpGreater || test == CmpNotEqual) && ref == 0) ||
                               (test == CmpGreaterEqual && ref == 1);
    if (dropsOnlyZero && AllVertexAlpha(vertices, count, s, 0xFF)) s.Set(RenderState::AlphaTestEnable, 0);
}

bool NormalBlend(const DrawState& s) {
    return s.Get(RenderState::AlphaBlendEnable) && s.Get(RenderState::SrcBlend) == BlendSrcAlpha;
}

// A draw whose every fragment has alpha 0, blended so that alpha 0 keeps what is there, changes nothing.
bool DrawsNothing(const DrawState& s, const std::uint8_t* vertices, int count) {
    if (!NormalBlend(s) || s.DepthWrites()) return false;
    const std::uint32_t dest = s.Get(RenderState::DestBlend);
    if (dest != BlendInvSrcAlpha && dest != BlendOne) return false;
    const AlphaFrom from = StageAlpha(s);
    if (from != AlphaFrom::Vertex && from != AlphaFrom::Both) return false;
    return AllVertexAlpha(vertices, count, s, 0);
}

// Whether every texel the draw can sample has full alpha. With a linear filter a sample half a texel
// from the opaque rectangle's edge already mixes in the texel beyond it; a quad whose edges lie on whole
// pixels samples only at pixel centres, half a pixel inside them.
bool TextureOpaqueWhereSampled(const DrawState& s, PrimitiveType type, const std::uint8_t* vertices, int count,
                               int drawableHeight) {
    const GlTexture* t = static_cast<const GlTexture*>(s.texture);
    if (!t) return false;
    // A texture transform that passes the coordinates on as they are places texels as none does.
    const std::uint32_t transform = s.Get(TextureStageState::TextureTransformFlags);
    if (transform != TransformDisable && !(transform == TransformCount2 && s.texture0 == Matrix::Identity()))
        return false;
    const int tw = t->Width(), th = t->Height(), ow = t->OpaqueWidth(), oh = t->OpaqueHeight();
    if (ow == tw && oh == th) return true;
    if (ow == 0 || oh == 0 || !(s.vertexFormat & FvfTex1)) return false;
    const bool linear = s.Get(TextureStageState::MagFilter) == FilterLinear ||
                        s.Get(TextureStageState::MinFilter) == FilterLinear;
    const float lowU = linear && s.Get(TextureStageState::AddressU) != AddressClamp ? 0.5f : 0.0f;
    const float lowV = linear && s.Get(TextureStageState::AddressV) != AddressClamp ? 0.5f : 0.0f;
    const float high = linear ? 0.5f : 0.0f;
    float insetU = 0.0f, insetV = 0.0f;
    SampleInsets(s, type, vertices, count, tw, th, drawableHeight, insetU, insetV);
    const int uvAt = 12 + (s.vertexFormat & FvfDiffuse ? 4 : 0);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < count; ++i) {
        float uv[2];
        std::memcpy(uv, vertices + static_cast<size_t>(i) * s.stride + uvAt, sizeof uv);
        const float x = uv[0] * tw, y = uv[1] * th;
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    // Where every column (row) of the opaque rows (columns) is opaque, any u (v) finds opaque texels,
    // wrapped, mirrored or clamped.
    const bool columns = ow == tw || (minX + insetU >= lowU && maxX - insetU <= ow - high);
    const bool rows = oh == th || (minY + insetV >= lowV && maxY - insetV <= oh - high);
    return count > 0 && columns && rows;
}

// A draw whose every fragment has alpha 1 blends to exactly what it draws: blending would only cost.
bool DrawsOpaque(const DrawState& s, PrimitiveType type, const std::uint8_t* vertices, int count,
                 int drawableHeight) {
    if (!NormalBlend(s) || s.Get(RenderState::DestBlend) != BlendInvSrcAlpha) return false;
    const AlphaFrom from = StageAlpha(s);
    if (from == AlphaFrom::Other) return false;
    if (from != AlphaFrom::Texture && !AllVertexAlpha(vertices, count, s, 0xFF)) return false;
    return from == AlphaFrom::Vertex || TextureOpaqueWhereSampled(s, type, vertices, count, drawableHeight);
}

// A draw whose every fragment has alpha 1 left unblended: where the alpha test passes alpha 1 it decides
// nothing, and a software driver has a much faster path for pictures drawn without it.
void DrawUnblended(DrawState& s) {
    s.Set(RenderState::AlphaBlendEnable, 0);
    const std::uint32_t ref = s.Get(RenderState::AlphaRef) & 0xFF;
    bool passes = false;
    switch (s.Get(RenderState::AlphaFunc)) {
    case CmpAlways:
    case CmpGreaterEqual: passes = true; break;
    case CmpGreater:
    case CmpNotEqual: passes = ref < 0xFF; break;
    case CmpEqual:
    case CmpLessEqual: passes = ref == 0xFF; break;
    default: break;
    }
    if (passes) s.Set(RenderState::AlphaTestEnable, 0);
}

// Appends the draw's triangles as a plain list, each turned as the strip or fan drew it.
void AppendTriangles(std::vector<std::uint8_t>& out, PrimitiveType type, const std::uint8_t* v, int count,
                     int stride) {
    auto put = [&](int i) {
        const std::uint8_t* p = v + static_cast<size_t>(i) * stride;
        out.insert(out.end(), p, p + stride);
    };
    switch (type) {
    case PrimitiveType::TriangleList:
        out.insert(out.end(), v, v + static_cast<size_t>(count / 3 * 3) * stride);
        break;
    case PrimitiveType::TriangleStrip:
        for (int t = 0; t + 2 < count; ++t) {
            put(t % 2 ? t + 1 : t);
            put(t % 2 ? t : t + 1);
            put(t + 2);
        }
        break;
    case PrimitiveType::TriangleFan:
        for (int t = 0; t + 2 < count; ++t) {
            put(0);
            put(t + 1);
            put(t + 2);
        }
        break;
    }
}

// Whether the draw's vertices are placed before they are sent: moved by its transforms, without perspective.
bool PlacedHere(const DrawState& s) {
    const Matrix placement = s.Placement();
    return !(placement == Matrix::Identity()) && DrawState::Affine(placement);
}

// Two draws that can go as one: of one state, or placed apart by their transforms alone.
bool Joinable(const DrawState& a, const DrawState& b) { return a == b || a.SameButPlacement(b); }

// Each vertex's position (the first three floats) carried through the placement.
void PlaceVertices(std::uint8_t* vertices, std::size_t bytes, int stride, const Matrix& placement) {
    for (std::size_t at = 0; at + stride <= bytes; at += stride) {
        float p[3];
        std::memcpy(p, vertices + at, sizeof p);
        float out[4];
        placement.Transform(p[0], p[1], p[2], out);
        std::memcpy(vertices + at, out, sizeof p);
    }
}

constexpr std::size_t kMostCommandsKept = 20000;
// Each changed area is drawn on its own; a few of them keep apart changes far from each other.
constexpr std::size_t kMostAreas = 4;
// The base's commands are fewer than the frame's, and what lies under a split is often many small things
// moving apart (fires, lights, sparks): more areas keep each one small.
constexpr std::size_t kMostBaseAreas = 16;
// In a software driver every change of state between two draws costs about what blending this many more
// pixels does: an area is drawn again apart only when joining it to another would add more, and an opaque
// picture leaves the blended draws around it only when it is at least this large.
constexpr long long kStateChangePixels = 16384;
// A draw over an eighth of the picture or more may start the frame's part drawn over the base.
constexpr long long kSplitShare = 8;
// Splits weighed a frame: the first large changed draws.
constexpr std::size_t kMostSplits = 12;
// Copying the base costs about what drawing a quarter of the picture does.
constexpr long long kCopyShare = 4;

}  // namespace

GlDevice* GlDevice::Create(Window* window, const PresentParameters& params) {
    if (window && !params.windowed) window->SetFullscreen(true, params.backBufferWidth, params.backBufferHeight);
    std::shared_ptr<GlContext> context = GlContext::Create(window);
    if (!context) return nullptr;
    GlDevice* device = new GlDevice();
    device->_context = std::move(context);
    device->_context->watcher = device;
    device->ApplyPresentParameters(params);
    return device;
}

GlDevice::~GlDevice() {
    if (_context->watcher == this) _context->watcher = nullptr;
    if (_context->MakeCurrent()) ReleaseTarget();
}

void GlDevice::ApplyPresentParameters(const PresentParameters& params) {
    Flush();
    ForgetFrames();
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
    ApplyFixedState();
}

void GlDevice::ApplyFixedState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnableClientState(GL_VERTEX_ARRAY);
    ForgetApplied();
}

void GlDevice::ForgetApplied() {
    _appliedKnown = false;
    _combinerKnown = false;
    _colourArray = -1;
    _texCoordArray = -1;
}

void GlDevice::ForgetFrames() {
    _depthAtFar = PixelRect();
    _frame.Clear();
    _bounds.clear();
    _previous.Clear();
    _sent = 0;
    _decided = false;
    _frameCut = false;
    _keptValid = false;
    _baseValid = false;
    _aheadLooked = false;
    _baseCopyDue = false;
    _aheadPays = true;
}

bool GlDevice::BindTarget(int width, int height) {
    if (!_context->HasFramebuffers()) return false;
    if (_targetFailed || width <= 0 || height <= 0) {
        _context->BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (_target && width == _targetWidth && height == _targetHeight) {
        _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
        return true;
    }
    ReleaseTarget();
    _keptValid = false;
    // The same bits as the window's buffer, so that blending with its alpha and depth tests come out alike.
    _context->BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 0, depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    _windowAlpha = alphaBits > 0;
    _depthBits = depthBits;
    _stencilBits = stencilBits;
    NewPicture(width, height, _target, _targetColour);
    if (!FramebufferComplete("frames", "each frame is drawn whole")) {
        ReleaseTarget();
        _targetFailed = true;
        _context->BindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    _targetWidth = width;
    _targetHeight = height;
    return true;
}

void GlDevice::NewPicture(int width, int height, GLuint& framebuffer, GLuint& colour) {
    // Blue, green, red, alpha bytes: the layout of the window's own buffer in a software driver.
    glGenTextures(1, &colour);
    ++_context->textureBindsBehindDevice;
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    _context->GenFramebuffers(1, &framebuffer);
    _context->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    _context->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
}

bool GlDevice::DrawWithDepth(std::size_t from) {
    if (_drawingWithDepth || !_drawingToTarget || _depthFailed || (_depthBits <= 0 && _stencilBits <= 0))
        return _drawingWithDepth;
    if (!_targetWithDepth) {
        // The frame's own picture, with the window buffer's depth and stencil bits beside it.
        _context->GenRenderbuffers(1, &_targetDepth);
        _context->BindRenderbuffer(GL_RENDERBUFFER, _targetDepth);
        const GLenum depthFormat = _stencilBits > 0  ? GL_DEPTH24_STENCIL8
                                   : _depthBits > 16 ? GL_DEPTH_COMPONENT24
                                                     : GL_DEPTH_COMPONENT16;
        _context->RenderbufferStorage(GL_RENDERBUFFER, depthFormat, _targetWidth, _targetHeight);
        _context->BindRenderbuffer(GL_RENDERBUFFER, 0);
        _context->GenFramebuffers(1, &_targetWithDepth);
        _context->BindFramebuffer(GL_FRAMEBUFFER, _targetWithDepth);
        _context->FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _targetColour, 0);
        if (_depthBits > 0)
            _context->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _targetDepth);
        if (_stencilBits > 0)
            _context->FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _targetDepth);
        if (!FramebufferComplete("depth in", "draws go without a depth test")) {
            _depthFailed = true;
            _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
            return false;
        }
    }
    _context->BindFramebuffer(GL_FRAMEBUFFER, _targetWithDepth);
    _drawingWithDepth = true;
    // The depth and stencil the frame's clears so far left, as they would be had it been drawn here from the start.
    const bool limited = _limited;
    const PixelRect limit = _limit;
    LimitDrawing(nullptr);
    for (std::size_t i = 0; i < from && i < _frame.Size(); ++i) {
        if (_frame[i].kind != DrawList::Kind::Clear || !(_frame[i].clearFlags & (ClearZBuffer | ClearStencil)))
            continue;
        DrawList::Command clear = _frame[i];
        clear.clearFlags &= ~ClearTarget;
        ExecuteClear(clear);
    }
    LimitDrawing(limited ? &limit : nullptr);
    return true;
}

bool GlDevice::FramebufferComplete(const std::string& what, const std::string& instead) {
    const GLenum status = _context->CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    platform::ReportError("OpenGL", "no picture to keep " + what + " in (framebuffer status " +
                                        std::to_string(status) + "): " + instead);
    return false;
}

void GlDevice::ReleaseTarget() {
    if (!_context->HasFramebuffers()) return;
    ReleaseBase();
    if (_target) {
        _context->BindFramebuffer(GL_FRAMEBUFFER, 0);
        _context->DeleteFramebuffers(1, &_target);
    }
    if (_targetColour) glDeleteTextures(1, &_targetColour);
    if (_targetWithDepth) _context->DeleteFramebuffers(1, &_targetWithDepth);
    if (_targetDepth) _context->DeleteRenderbuffers(1, &_targetDepth);
    _target = _targetColour = _targetDepth = _targetWithDepth = 0;
    _drawingWithDepth = false;
    _targetWidth = _targetHeight = 0;
    _keptValid = false;
}

bool GlDevice::BindBase(int width, int height) {
    if (_baseFailed || !_context->HasFramebuffers() || width <= 0 || height <= 0) return false;
    if (_base && width == _baseWidth && height == _baseHeight) {
        _context->BindFramebuffer(GL_FRAMEBUFFER, _base);
        return true;
    }
    ReleaseBase();
    // Made as the frame's own picture is, without depth: a software driver draws into a picture with depth by
    // other means, that round some colours otherwise.
    NewPicture(width, height, _base, _baseColour);
    if (!FramebufferComplete("the still part of frames", "such frames are drawn whole")) {
        ReleaseBase();
        _baseFailed = true;
        return false;
    }
    _baseWidth = width;
    _baseHeight = height;
    return true;
}

void GlDevice::ReleaseBase() {
    if (!_context->HasFramebuffers()) return;
    if (_base) {
        _context->BindFramebuffer(GL_FRAMEBUFFER, 0);
        _context->DeleteFramebuffers(1, &_base);
    }
    if (_baseColour) glDeleteTextures(1, &_baseColour);
    _base = _baseColour = 0;
    _baseWidth = _baseHeight = 0;
    _baseValid = false;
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
    if (!_context->Alive() || _drawingSkipped) return;
    const DrawState state(_state, 0);
    _frame.AddClear(state, flags, color, z, stencil);
    if (flags & ClearZBuffer) {
        const PixelRect area = ViewportBounds(state, DrawableHeight());
        if (z != 1.0f) _depthAtFar = _depthAtFar.Intersect(area).Empty() ? _depthAtFar : PixelRect();
        else if (area.Area() > _depthAtFar.Area()) _depthAtFar = area;
    }
}

void GlDevice::Present() {
    // Nothing was recorded: the window keeps its picture, and the next frame is compared with the last one drawn.
    if (_drawingSkipped) return;
    if (!_context->MakeCurrent()) {
        ForgetFrames();
        return;
    }
    Flush();
    // A frame that drew nothing shows black.
    if (!_decided) StartFrame();
    if (_drawingToTarget) {
        // One copy to the window, pixel for pixel; the picture stays for the next frame to draw on.
        glDisable(GL_SCISSOR_TEST);
        _context->BindFramebuffer(GL_READ_FRAMEBUFFER, _target);
        _context->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        _context->BlitFramebuffer(0, _targetHeight, _targetWidth, 0, 0, 0, _targetWidth, _targetHeight,
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
        _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
    }
    // A base sent ahead is sent so again only while that pays against drawing what changed, frame as a whole.
    if (_stats.baseAhead) _aheadPays = AheadPaid(_targetWidth, _targetHeight);
    // What the next frame is compared with must be all the picture holds, drawn as a frame without depth
    // draws it (with a depth buffer bound a software driver rounds some colours otherwise).
    _keptValid = _drawingToTarget && !_frameCut && !_drawingWithDepth;
    _drawingWithDepth = false;
    const auto swapStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(_context->SdlWindow());
    const auto swapEnd = std::chrono::steady_clock::now();
    // The frame just shown is what the next one is compared with.
    _previous.Swap(_frame);
    _frame.Clear();
    _bounds.clear();
    _depthAtFar = PixelRect();
    if (_frameCut) {
        _previous.Clear();
        _baseValid = false;
    }
    _frameCut = false;
    _sent = 0;
    _decided = false;
    _aheadLooked = false;
    _baseCopyDue = false;
    _lastStats = _stats;
    _stats = DrawStats();
    const double wait =
        _pacer.AfterSwap(std::chrono::duration<double>(swapEnd.time_since_epoch()).count(),
                         std::chrono::duration<double>(swapEnd - swapStart).count(), _verticalSync);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void GlDevice::Finish() {
    if (!_context->MakeCurrent()) return;
    Flush();
    glFinish();
}

void GlDevice::BeforeTextureChange(const void* texture) {
    // Draws still waiting must see the pixels they were given.
    if (_frame.Uses(static_cast<const Texture*>(texture), _sent)) Flush();
}

void GlDevice::Record(PrimitiveType type, int count, const void* vertices, int stride) {
    if (_drawingSkipped) return;
    const size_t bytes = static_cast<size_t>(count) * stride;
    _scratch.resize(bytes);
    std::memcpy(_scratch.data(), vertices, bytes);
    SwapColourBytes(_scratch.data(), count, stride, _state.vertexFormat);
    const GlTexture* texture = static_cast<const GlTexture*>(_state.texture);
    DrawState state(_state, texture ? texture->ContentId() : 0);
    state.stride = stride;
    if (DrawsNothing(state, _scratch.data(), count)) return;
    const int drawableHeight = DrawableHeight();
    if (state.DepthWrites()) {
        _depthAtFar = PixelRect();
    } else if (state.Get(RenderState::ZEnable)) {
        // Every fragment that is drawn at all lies at a depth up to the far plane's: against a buffer
        // cleared to it and never written, the test passes them all, and a software driver draws much
        // faster without one.
        const std::uint32_t test = state.Get(RenderState::ZFunc);
        if (test == CmpAlways || (test == CmpLessEqual &&
                                  _depthAtFar.Contains(DrawBounds(state, _scratch.data(), count, drawableHeight))))
            state.Set(RenderState::ZEnable, 0);
    }
    const long long area = DrawBounds(state, _scratch.data(), count, drawableHeight).Area();
    // Only where the pixels saved outweigh the change of state it may bring between draws joined before.
    if (area >= kStateChangePixels && TakeTextureAlone(state, _scratch.data(), count))
        _stats.textureAlonePixels += area;
    if (area >= kStateChangePixels) LeaveOutNeedlessAlphaTest(state, _scratch.data(), count);
    TexelMapping mapping;
    if (texture && MapsTexelsToPixels(state, type, _scratch.data(), count, texture->Width(), texture->Height(),
                                      drawableHeight, mapping)) {
        // Each pixel's centre lies on a texel's: filtering would only cost.
        state.Set(TextureStageState::MagFilter, FilterPoint);
        state.Set(TextureStageState::MinFilter, FilterPoint);
        if (RecordByAlpha(state, count, mapping)) return;
    }
    const bool opaque = DrawsOpaque(state, type, _scratch.data(), count, drawableHeight);
    if (opaque && area >= kStateChangePixels) DrawUnblended(state);
    if (state.Get(RenderState::AlphaBlendEnable)) _stats.blendedPixels += area;
    if (state.Get(RenderState::AlphaBlendEnable) && state.Get(RenderState::AlphaTestEnable))
        _stats.alphaTestedPixels += area;
    const bool opaqueBlended = opaque && state.Get(RenderState::AlphaBlendEnable);
    _frame.AddDraw(state, type, count, _scratch.data(), PixelRect(), opaqueBlended);
}

bool GlDevice::RecordByAlpha(const DrawState& state, int count, const TexelMapping& mapping) {
    const GlTexture* texture = static_cast<const GlTexture*>(state.texture);
    if (!texture->Tiles().Known() || !state.Get(RenderState::AlphaBlendEnable) ||
        state.Get(RenderState::SrcBlend) != BlendSrcAlpha || state.DepthWrites())
        return false;
    // A clear texel adds nothing where the destination keeps what the source's alpha leaves; an opaque one
    // replaces it where the destination takes the rest.
    const std::uint32_t dest = state.Get(RenderState::DestBlend);
    if (dest != BlendInvSrcAlpha && dest != BlendOne) return false;
    const AlphaFrom from = StageAlpha(state);
    if (from != AlphaFrom::Texture && from != AlphaFrom::Both) return false;
    const bool opaqueStaysBlended =
        dest != BlendInvSrcAlpha || (from == AlphaFrom::Both && !AllVertexAlpha(_scratch.data(), count, state, 0xFF));
    SplitByAlpha(state, _scratch.data(), mapping, texture->Width(), texture->Height(), texture->Tiles(),
                 opaqueStaysBlended, _parts);
    // A few opaque pixels are not worth the change of state on each side of them (unless the draws around
    // them are as opaque: see ExecuteList).
    const bool allOpaque = _parts.blended.empty() && !_parts.opaque.empty();
    if (_parts.opaquePixels < kStateChangePixels) {
        _parts.blended.insert(_parts.blended.end(), _parts.opaque.begin(), _parts.opaque.end());
        _parts.blendedPixels += _parts.opaquePixels;
        _parts.opaque.clear();
    }
    if (!_parts.opaque.empty()) {
        DrawState opaque = state;
        DrawUnblended(opaque);
        // Every pixel of its parts gets its colour: no test can drop a fragment, no face is culled.
        const bool writesAll = !opaque.Get(RenderState::AlphaTestEnable) && !opaque.Get(RenderState::ZEnable) &&
                               opaque.Get(RenderState::CullMode) == CullNone;
        _frame.AddDraw(opaque, PrimitiveType::TriangleList, static_cast<int>(_parts.opaque.size() / state.stride),
                       _parts.opaque.data(), writesAll ? _parts.largestOpaque : PixelRect());
    }
    if (!_parts.blended.empty()) {
        _frame.AddDraw(state, PrimitiveType::TriangleList, static_cast<int>(_parts.blended.size() / state.stride),
                       _parts.blended.data(), PixelRect(), allOpaque);
        _stats.blendedPixels += _parts.blendedPixels;
        if (state.Get(RenderState::AlphaTestEnable)) _stats.alphaTestedPixels += _parts.blendedPixels;
    }
    return true;
}

void GlDevice::Flush() {
    if (_sent >= _frame.Size()) return;
    if (!_context->MakeCurrent()) {
        _sent = _frame.Size();
        return;
    }
    if (!_decided) StartFrame();
    if (_baseCopyDue) {
        CopyBaseToTarget(_baseWidth, _baseHeight);
        _baseCopyDue = false;
    }
    // A frame goes onto the picture with depth from its first draw that tests depth on.
    if (_frame.TestsDepth(_sent, _frame.Size())) DrawWithDepth(_sent);
    Execute(_sent, _frame.Size());
    _sent = _frame.Size();
    _stats.commands = static_cast<int>(_frame.Size());
    // A frame never shown (a test drawing and reading) is not kept without end.
    if (_frame.Size() > kMostCommandsKept) {
        _frame.Clear();
        _bounds.clear();
        _sent = 0;
        _frameCut = true;
    }
}

bool GlDevice::StartOnTarget(int w, int h) {
    _decided = true;
    _stats.redrawnPercent = 100;
    _drawingWithDepth = false;
    _drawingToTarget = BindTarget(w, h);
    if (_flipped != _drawingToTarget) {
        _flipped = _drawingToTarget;
        ForgetApplied();
    }
    return _drawingToTarget;
}

void GlDevice::StartFrame() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    StartOnTarget(w, h);
    // The base stays good only through frames drawn over it.
    const bool baseKept = _baseValid && _baseWidth == w && _baseHeight == h;
    _baseValid = false;
    if (_drawingToTarget) {
        const std::size_t n = _frame.Size();
        long long pixels = 0;
        const bool changedOnly = _keptValid && ChangedWithin(n, _previous.Size(), w, h, kMostAreas, _changed, pixels);
        if (DrawOverBase(w, h, DrawCost(0, n, changedOnly ? &_changed : nullptr), baseKept)) return;
        _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
        if (changedOnly) {
            _stats.redrawnPercent = static_cast<int>(pixels * 100 / (static_cast<long long>(w) * h));
            RedrawAreas(_changed, n);
            _sent = n;
            return;
        }
    }
    StartOnBlack(w, h);
}

void GlDevice::StartOnBlack(int w, int h) {
    // OpenGL leaves the window's new back buffer undefined, where the game's device model keeps it; black is
    // what a frame that clears only the logical screen must find in its bars. A frame that starts by clearing
    // all of it needs no black first.
    LimitDrawing(nullptr);
    if (_frame.Size() > 0 && _frame[0].kind == DrawList::Kind::Clear && (_frame[0].clearFlags & ClearTarget) &&
        CommandBounds(_frame, 0, h).Area() == static_cast<long long>(w) * h)
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool GlDevice::ChangedWithin(std::size_t count, std::size_t previousCount, int w, int h, std::size_t most,
                             std::vector<PixelRect>& areas, long long& pixels) {
    PixelRect whole;
    whole.x1 = w;
    whole.y1 = h;
    pixels = 0;
    if (_frame.TestsDepth(0, count) || _previous.TestsDepth(0, previousCount)) return false;
    areas = ChangedAreas(_frame, count, _previous, previousCount, h, most, 2 * kStateChangePixels);
    for (PixelRect& r : areas) {
        r = r.Intersect(whole);
        pixels += r.Area();
    }
    // Most of the picture drawn again costs about what all of it does.
    return pixels * 10 < whole.Area() * 9;
}

void GlDevice::RedrawAreas(const std::vector<PixelRect>& areas, std::size_t count) {
    for (const PixelRect& area : areas) {
        if (area.Empty()) continue;
        // Each changed area starts from what a new frame starts from and gets every command that reaches
        // into it; the others cannot change a pixel there.
        LimitDrawing(&area);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _order.clear();
        for (std::size_t i = 0; i < count; ++i)
            if (!Bounds(i).Intersect(area).Empty()) _order.push_back(i);
        ExecuteList(_order);
    }
    LimitDrawing(nullptr);
}

long long GlDevice::DrawCost(std::size_t from, std::size_t to, const std::vector<PixelRect>* areas) {
    long long cost = 0;
    for (std::size_t i = from; i < to; ++i) {
        // A clear fills memory, far faster than drawing: a split just over one saves nothing.
        if (_frame[i].kind == DrawList::Kind::Clear) continue;
        if (!areas) {
            cost += Bounds(i).Area();
            continue;
        }
        for (const PixelRect& area : *areas) cost += Bounds(i).Intersect(area).Area();
    }
    return cost;
}

bool GlDevice::DrawOverBase(int w, int h, long long otherCost, bool baseKept) {
    const long long screen = static_cast<long long>(w) * h;
    const std::size_t n = _frame.Size();
    const std::size_t lastBest = _bestSplit;
    _bestSplit = 0;
    // The base holds colour alone, and a frame that tests depth is drawn whole on a picture with depth.
    if (n < 2 || screen <= 0 || _baseFailed || _frame.TestsDepth(0, n)) return false;
    _unmatched = UnmatchedCommands(_frame, n, _previous, &_previousAt);
    // Only a split that clearly pays is worth a picture that can go stale.
    long long bestCost = otherCost - otherCost / 10;
    std::size_t best = 0;
    for (std::size_t k = 0, weighed = 0; k < _unmatched.size() && weighed < kMostSplits; ++k) {
        const std::size_t split = _unmatched[k];
        if (split == 0 || _frame[split].kind != DrawList::Kind::Draw || Bounds(split).Area() * kSplitShare < screen)
            continue;
        ++weighed;
        // What keeping the base up to date costs once it holds this split: the last frame's commands before
        // the same place against this frame's. Moving the split costs a base drawn again: the one the base
        // holds is kept unless another clearly pays.
        long long pixels = 0;
        const bool some = ChangedWithin(split, _previousAt[k], w, h, kMostBaseAreas, _baseChanged, pixels);
        long long cost =
            DrawCost(0, split, some ? &_baseChanged : nullptr) + screen / kCopyShare + DrawCost(split, n, nullptr);
        if (baseKept && split == _baseCount) cost -= cost / 10;
        if (cost >= bestCost) continue;
        bestCost = cost;
        best = split;
    }
    _bestSplit = best;
    if (best == 0) return false;
    // What it costs this frame. Where the base must be drawn again, that is more than drawing the frame as
    // before: worth it only for a split found twice in a row, that later frames keep.
    long long pixels = 0;
    bool some = false;
    const auto costNow = [&](std::size_t split) {
        some = baseKept && ChangedWithin(split, _baseCount, w, h, kMostBaseAreas, _baseChanged, pixels);
        return DrawCost(0, split, some ? &_baseChanged : nullptr) + screen / kCopyShare + DrawCost(split, n, nullptr);
    };
    std::size_t split = best;
    if (costNow(split) >= otherCost && best != lastBest) {
        // Until another split is found again, the base stays where it is kept, where that still pays: a large
        // change under the rain in one frame does not cost the base.
        split = _baseCount;
        if (!baseKept || best == split || split >= n || _frame[split].kind != DrawList::Kind::Draw ||
            Bounds(split).Area() * kSplitShare < screen || costNow(split) >= otherCost)
            return false;
    }
    if (!BindBase(w, h)) return false;
    _aheadPays = true;
    RedrawBase(w, h, split, some, pixels);
    CopyBaseToTarget(w, h);
    Execute(split, n);
    _sent = n;
    return true;
}

void GlDevice::RedrawBase(int w, int h, std::size_t split, bool some, long long pixels) {
    // Only where its commands changed, or all of it when it holds nothing of use.
    if (some) {
        _stats.baseRedrawnPercent = static_cast<int>(pixels * 100 / (static_cast<long long>(w) * h));
        RedrawAreas(_baseChanged, split);
    } else {
        _stats.baseRedrawnPercent = 100;
        StartOnBlack(w, h);
        Execute(0, split);
    }
    _baseValid = true;
    _baseCount = split;
    _stats.baseCommands = static_cast<int>(split);
}

void GlDevice::CopyBaseToTarget(int w, int h) {
    // The depth the base's clears leave is put there by the draw that needs it.
    LimitDrawing(nullptr);
    _context->BindFramebuffer(GL_READ_FRAMEBUFFER, _base);
    _context->BindFramebuffer(GL_DRAW_FRAMEBUFFER, _target);
    _context->BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
}

bool GlDevice::AheadPaid(int w, int h) {
    const std::size_t n = _frame.Size();
    if (n == 0 || _frameCut) return true;
    long long pixels = 0;
    const bool changedOnly = _keptValid && ChangedWithin(n, _previous.Size(), w, h, kMostAreas, _changed, pixels);
    return _aheadCost + DrawCost(_baseCount, n, nullptr) < DrawCost(0, n, changedOnly ? &_changed : nullptr);
}

void GlDevice::SendBaseAhead() {
    if (_decided || _aheadLooked || _drawingSkipped || !_baseValid || !_aheadPays || _frame.Size() <= _baseCount)
        return;
    _aheadLooked = true;
    const std::size_t split = _baseCount;
    int w = 0, h = 0;
    DrawableSize(w, h);
    // The frame goes on as the last one did: a new large draw just over what the base holds.
    if (w != _baseWidth || h != _baseHeight || _frame[split].kind != DrawList::Kind::Draw ||
        Bounds(split).Area() * kSplitShare < static_cast<long long>(w) * h || _previous.Size() <= split ||
        _frame.Same(split, _previous, split) || _frame.TestsDepth(0, split + 1))
        return;
    // Only where bringing the base up to date and copying it costs less than drawing the still part anew: a
    // split that no longer lies under the rain (a command more or less under it) is left to the whole frame.
    long long pixels = 0;
    if (!ChangedWithin(split, split, w, h, kMostBaseAreas, _baseChanged, pixels) ||
        DrawCost(0, split, &_baseChanged) + static_cast<long long>(w) * h / kCopyShare >= DrawCost(0, split, nullptr) ||
        !_context->MakeCurrent())
        return;
    _baseValid = false;
    if (!StartOnTarget(w, h) || !BindBase(w, h)) {
        // Drawn whole, as a frame without a base is.
        if (_drawingToTarget) _context->BindFramebuffer(GL_FRAMEBUFFER, _target);
        StartOnBlack(w, h);
        return;
    }
    RedrawBase(w, h, split, true, pixels);
    _bestSplit = split;
    _sent = split;
    _baseCopyDue = true;
    _aheadCost = DrawCost(0, split, &_baseChanged) + static_cast<long long>(w) * h / kCopyShare;
    _stats.baseAhead = 1;
    // The library starts on it now, not when the frame is shown.
    glFlush();
}

void GlDevice::Scissor(const PixelRect& r) {
    const int y0 = _flipped ? _targetHeight - r.y1 : r.y0;
    glScissor(r.x0, y0, r.x1 - r.x0, r.y1 - r.y0);
}

GLenum GlDevice::GlBlendFactor(std::uint32_t blend) const {
    // A window without alpha gives every draw an opaque destination; the target keeps alpha all the same.
    if (!_windowAlpha && _flipped && blend == BlendDestAlpha) return GL_ONE;
    if (!_windowAlpha && _flipped && blend == BlendInvDestAlpha) return GL_ZERO;
    return GlBlendOf(blend);
}

void GlDevice::LimitDrawing(const PixelRect* area) {
    _limited = area != nullptr;
    if (area) {
        _limit = *area;
        glEnable(GL_SCISSOR_TEST);
        Scissor(_limit);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlDevice::Execute(std::size_t from, std::size_t to) {
    _order.clear();
    for (std::size_t i = from; i < to; ++i) _order.push_back(i);
    ExecuteList(_order);
}

const PixelRect& GlDevice::Bounds(std::size_t i) {
    if (_bounds.size() <= i) {
        const int h = DrawableHeight();
        for (std::size_t k = _bounds.size(); k <= i; ++k) _bounds.push_back(CommandBounds(_frame, k, h));
    }
    return _bounds[i];
}

void GlDevice::ExecuteList(const std::vector<std::size_t>& commands) {
    // How far back a draw looks for a draw of its state it can join.
    constexpr std::size_t kLookBack = 16;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Where depth is written the order of draws decides what is hidden, wherever they lie.
    const bool mayMove = !_frame.WritesDepth(_frame.Size());
    _runs.clear();
    _nextInRun.assign(commands.size(), kNone);
    // A draw wholly under a later opaque picture leaves nothing of its own on the screen.
    _hidden.assign(commands.size(), false);
    if (mayMove) {
        constexpr std::size_t kMostCovers = 8;
        _covers.clear();
        for (std::size_t k = commands.size(); k-- > 0;) {
            const DrawList::Command& c = _frame[commands[k]];
            if (c.kind != DrawList::Kind::Draw) continue;
            const PixelRect& mine = Bounds(commands[k]);
            for (const PixelRect& cover : _covers)
                if (cover.Contains(mine)) _hidden[k] = true;
            if (!_hidden[k] && !c.covers.Empty() && _covers.size() < kMostCovers) _covers.push_back(c.covers);
        }
    }
    for (std::size_t k = 0; k < commands.size(); ++k) {
        if (_hidden[k]) continue;
        const std::size_t index = commands[k];
        const DrawList::Command& c = _frame[index];
        std::size_t joined = kNone;
        if (c.kind == DrawList::Kind::Draw && !_runs.empty()) {
            const Run& last = _runs.back();
            const DrawList::Command& lastCommand = _frame[commands[last.first]];
            if (lastCommand.kind == DrawList::Kind::Draw && Joinable(lastCommand.state, c.state)) {
                joined = _runs.size() - 1;
            } else if (mayMove) {
                // It may go before draws whose pixels it does not touch; a clear stays where it is.
                const PixelRect& mine = Bounds(index);
                for (std::size_t r = _runs.size(), looked = 0; r-- > 0 && looked < kLookBack; ++looked) {
                    const DrawList::Command& head = _frame[commands[_runs[r].first]];
                    if (head.kind == DrawList::Kind::Clear) break;
                    if (Joinable(head.state, c.state)) {
                        joined = r;
                        break;
                    }
                    if (!_runs[r].bounds.Intersect(mine).Empty()) break;
                }
            }
        }
        if (joined == kNone) {
            Run run;
            run.first = run.last = k;
            if (c.kind == DrawList::Kind::Draw && mayMove) run.bounds = Bounds(index);
            _runs.push_back(run);
            continue;
        }
        Run& run = _runs[joined];
        _nextInRun[run.last] = k;
        run.last = k;
        if (mayMove) run.bounds.Add(Bounds(index));
    }
    for (const Run& run : _runs) {
        const DrawList::Command& c = _frame[commands[run.first]];
        if (c.kind == DrawList::Kind::Clear) {
            ExecuteClear(c);
            continue;
        }
        // A draw moved by its transforms without perspective has its vertices placed here, whether it goes
        // alone or with others: placed here or by the library a vertex can round apart, and a frame drawn in
        // parts (changed areas, over the base) must give each pixel what the frame drawn whole does.
        bool placedApart = false;
        for (std::size_t k = run.first; k != kNone && !placedApart; k = _nextInRun[k])
            placedApart = PlacedHere(_frame[commands[k]].state);
        // Blended draws each opaque where it draws go unblended together where they are many pixels.
        bool opaqueRun = c.state.Get(RenderState::AlphaBlendEnable) != 0;
        long long runPixels = 0;
        for (std::size_t k = run.first; k != kNone && opaqueRun; k = _nextInRun[k]) {
            opaqueRun = _frame[commands[k]].opaqueBlended;
            runPixels += Bounds(commands[k]).Area();
        }
        DrawState state = c.state;
        if (opaqueRun && runPixels >= kStateChangePixels) {
            DrawUnblended(state);
            _stats.opaqueRunPixels += runPixels;
        }
        if (run.first == run.last && !placedApart) {
            Apply(state);
            BindArrays(_frame.Vertices(c), c.state.stride, c.state.vertexFormat);
            glDrawArrays(GlPrimitive(c.type), 0, c.vertexCount);
        } else {
            // Draws of one state go as one list of triangles, in the order they were made.
            _merged.clear();
            for (std::size_t k = run.first; k != kNone; k = _nextInRun[k]) {
                const DrawList::Command& d = _frame[commands[k]];
                const std::size_t from = _merged.size();
                AppendTriangles(_merged, d.type, _frame.Vertices(d), d.vertexCount, c.state.stride);
                if (placedApart) PlaceVertices(_merged.data() + from, _merged.size() - from, c.state.stride,
                                               d.state.Placement());
            }
            if (placedApart) {
                state.world = Matrix::Identity();
                state.view = Matrix::Identity();
            }
            Apply(state);
            BindArrays(_merged.data(), c.state.stride, c.state.vertexFormat);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_merged.size() / c.state.stride));
        }
        ++_stats.drawCalls;
    }
}

void GlDevice::ExecuteClear(const DrawList::Command& clear) {
    const std::int32_t* v = clear.state.viewport;
    PixelRect area;
    area.x0 = v[0];
    area.y0 = DrawableHeight() - v[1] - v[3];
    area.x1 = area.x0 + v[2];
    area.y1 = area.y0 + v[3];
    if (_limited) area = area.Intersect(_limit);
    if (area.Empty()) return;
    glEnable(GL_SCISSOR_TEST);
    Scissor(area);
    GLbitfield mask = 0;
    const std::uint32_t color = clear.clearColor;
    if (clear.clearFlags & ClearTarget) {
        glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                     (color >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clear.clearFlags & ClearZBuffer) {
        glClearDepth(clear.clearZ);
        glDepthMask(GL_TRUE);  // a clear writes depth whatever the write state says
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear.clearFlags & ClearStencil) {
        glClearStencil(static_cast<GLint>(clear.clearStencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
    if (_limited) LimitDrawing(&_limit);
    else glDisable(GL_SCISSOR_TEST);
    if ((clear.clearFlags & ClearZBuffer) && _appliedKnown)
        glDepthMask(_applied.Get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
}

void GlDevice::Apply(const DrawState& s) {
    const bool all = !_appliedKnown;
    const DrawState& a = _applied;
    if (all || std::memcmp(&a.world, &s.world, 4 * sizeof(Matrix)) != 0 ||
        a.Get(TextureStageState::TextureTransformFlags) != s.Get(TextureStageState::TextureTransformFlags))
        ApplyTransforms(s);
    const int drawableHeight = DrawableHeight();
    if (all || drawableHeight != _appliedDrawableHeight || std::memcmp(a.viewport, s.viewport, sizeof a.viewport) ||
        std::memcmp(a.depthRange, s.depthRange, sizeof a.depthRange)) {
        // The game counts viewports from the top, as the target's rows run; the window counts from the bottom.
        glViewport(s.viewport[0], _flipped ? s.viewport[1] : drawableHeight - s.viewport[1] - s.viewport[3],
                   s.viewport[2], s.viewport[3]);
        glDepthRange(s.depthRange[0], s.depthRange[1]);
        _appliedDrawableHeight = drawableHeight;
    }
    for (RenderState r : {RenderState::ZEnable, RenderState::ZWriteEnable, RenderState::ZFunc,
                          RenderState::AlphaTestEnable, RenderState::AlphaRef, RenderState::AlphaFunc,
                          RenderState::AlphaBlendEnable, RenderState::SrcBlend, RenderState::DestBlend,
                          RenderState::CullMode})
        if (all || a.Get(r) != s.Get(r)) ApplyRenderState(s, r);
    ApplyStage(s);
    _applied = s;
    _appliedKnown = true;
}

void GlDevice::ApplyTransforms(const DrawState& s) {
    // Row-vector matrices laid out row by row are exactly what OpenGL reads column by column.
    const Matrix modelView = s.world * s.view;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&modelView.m[0][0]);

    Matrix depth = Matrix::Identity();
    depth.m[2][2] = 2.0f;
    depth.m[3][2] = -1.0f;
    // Upside down in the target: its first row is the picture's top.
    if (_flipped) depth.m[1][1] = -1.0f;
    const Matrix projection = s.projection * depth;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection.m[0][0]);

    // The game's 2-D texture transform keeps its translation in the third
    // row, where (u, v, 1) meets it; OpenGL's (s, t, 0, 1) meets the fourth.
    Matrix texture = Matrix::Identity();
    if (s.Get(TextureStageState::TextureTransformFlags) == TransformCount2) {
        const Matrix& t = s.texture0;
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

void GlDevice::ApplyRenderState(const DrawState& s, RenderState state) {
    const std::uint32_t v = s.Get(state);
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
        glAlphaFunc(GlCompare(s.Get(RenderState::AlphaFunc)), (s.Get(RenderState::AlphaRef) & 0xFF) / 255.0f);
        break;
    case RenderState::AlphaBlendEnable:
        if (v) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        break;
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
        glBlendFunc(GlBlendFactor(s.Get(RenderState::SrcBlend)), GlBlendFactor(s.Get(RenderState::DestBlend)));
        break;
    case RenderState::CullMode:
        // The game names the winding as seen on screen; OpenGL's window y runs the other way, the target's
        // upside-down rows the same way again.
        if (v == CullCW || v == CullCCW) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace((v == CullCCW) != _flipped ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        break;
    default:
        // Lighting needs normals the game never sends; fog is never switched on.
        break;
    }
}

void GlDevice::ApplyStage(const DrawState& s) {
    GlTexture* texture = static_cast<GlTexture*>(s.texture);
    if (!texture) {
        // Without a texture the stage passes the vertex colour on.
        if (!_appliedKnown || _texturing) glDisable(GL_TEXTURE_2D);
        _texturing = false;
        return;
    }
    if (!_appliedKnown || !_texturing) glEnable(GL_TEXTURE_2D);
    _texturing = true;
    if (!_appliedKnown || _applied.texture != texture || _appliedBinds != _context->textureBindsBehindDevice) {
        texture->Bind();
        _appliedBinds = _context->textureBindsBehindDevice;
        ++_stats.textureBinds;
    }
    texture->ApplySampling(GlWrap(s.Get(TextureStageState::AddressU)), GlWrap(s.Get(TextureStageState::AddressV)),
                           GlFilter(s.Get(TextureStageState::MagFilter)),
                           GlFilter(s.Get(TextureStageState::MinFilter)));
    const std::uint32_t combiner[6] = {
        s.Get(TextureStageState::ColorOp), s.Get(TextureStageState::ColorArg1), s.Get(TextureStageState::ColorArg2),
        s.Get(TextureStageState::AlphaOp), s.Get(TextureStageState::AlphaArg1), s.Get(TextureStageState::AlphaArg2)};
    if (!_combinerKnown) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        ++_stats.stateCalls;
    }
    if (!_combinerKnown || !std::equal(combiner, combiner + 3, _combiner))
        _stats.stateCalls += SetCombiner(false, combiner[0], combiner[1], combiner[2]);
    if (!_combinerKnown || !std::equal(combiner + 3, combiner + 6, _combiner + 3))
        _stats.stateCalls += SetCombiner(true, combiner[3], combiner[4], combiner[5]);
    std::copy(combiner, combiner + 6, _combiner);
    _combinerKnown = true;
}

Texture* GlDevice::CreateTexture(int width, int height, gpu::Format format) {
    return GlTexture::Create(_context, width, height, format);
}

VertexBuffer* GlDevice::CreateVertexBuffer(int bytes, std::uint32_t vertexFormat) {
    return GlVertexBuffer::Create(_context, bytes, vertexFormat);
}

void GlDevice::BindArrays(const std::uint8_t* base, int stride, std::uint32_t vertexFormat) {
    glVertexPointer(3, GL_FLOAT, stride, base);
    int offset = 12;
    const int colour = vertexFormat & FvfDiffuse ? 1 : 0;
    if (colour != _colourArray) {
        if (colour) glEnableClientState(GL_COLOR_ARRAY);
        else glDisableClientState(GL_COLOR_ARRAY);
        _colourArray = colour;
    }
    if (colour) {
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offset);
        offset += 4;
    } else {
        glColor4ub(255, 255, 255, 255);
    }
    const int texCoords = vertexFormat & FvfTex1 ? 1 : 0;
    if (texCoords != _texCoordArray) {
        if (texCoords) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        _texCoordArray = texCoords;
    }
    if (texCoords) glTexCoordPointer(2, GL_FLOAT, stride, base + offset);
}

void GlDevice::DrawPrimitive(PrimitiveType type, int startVertex, int primitiveCount) {
    GlVertexBuffer* buffer = static_cast<GlVertexBuffer*>(_state.streamSource);
    const int count = VertexCount(type, primitiveCount);
    const int stride = _state.streamStride;
    if (!buffer || count == 0 || startVertex < 0 || stride < VertexSize(_state.vertexFormat)) return;
    if (static_cast<long long>(startVertex + count) * stride > buffer->Size()) return;
    if (!_context->Alive()) return;
    Record(type, count, buffer->Data() + static_cast<size_t>(startVertex) * stride, stride);
    SendBaseAhead();
}

void GlDevice::DrawPrimitiveUP(PrimitiveType type, int primitiveCount, const void* vertices, int stride) {
    const int count = VertexCount(type, primitiveCount);
    if (!vertices || count == 0 || stride < VertexSize(_state.vertexFormat)) return;
    if (!_context->Alive()) return;
    Record(type, count, static_cast<const std::uint8_t*>(vertices), stride);
    SendBaseAhead();
    // Drawing from memory unbinds the stream, as the device model has it.
    _state.streamSource = nullptr;
    _state.streamStride = 0;
}

bool GlDevice::ReadBackBuffer(FrameImage& image) {
    image = FrameImage();
    if (!_context->MakeCurrent()) return false;
    Flush();
    if (!_decided) StartFrame();
    int w = 0, h = 0;
    DrawableSize(w, h);
    if (_drawingToTarget) {
        w = _targetWidth;
        h = _targetHeight;
    }
    if (w <= 0 || h <= 0) return false;
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glFinish();
    glReadBuffer(_drawingToTarget ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.width = w;
    image.height = h;
    image.rgba.resize(rows.size());
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const int from = _flipped ? y : h - 1 - y;
        std::memcpy(&image.rgba[static_cast<size_t>(y) * rowBytes], &rows[static_cast<size_t>(from) * rowBytes],
                    rowBytes);
    }
    // What the window would show: a window without alpha reads opaque.
    if (_flipped && !_windowAlpha)
        for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0xFF;
    return true;
}

}  // namespace gpu
}  // namespace platform
