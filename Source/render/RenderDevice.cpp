/*
 * Owns the graphics back end and device, and maps a fixed logical screen onto a back buffer of any
 * size. The constructor reads the display modes, Init creates the device and its batches, and each
 * frame then runs between BeginFrame and EndFrame. In full screen, a back buffer of another shape
 * gets bars, and GetDrawRect supplies the rectangle from which viewports and clips are computed. A
 * device reset is followed by setting the render states and identity transforms again. Most device
 * operations check for a null device, so the program can run on without one.
 */
#include "render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Log.h"
#include "platform/window/Window.h"

using namespace platform::gpu;

namespace {

// Not owned: whoever registers a device keeps it alive, and the device's destructor clears this
// pointer.
RenderDevice* g_registered = nullptr;

}  // namespace

RenderDevice& TheRenderDevice() {
    if (g_registered) return *g_registered;
    // Made on the first call that finds no registration, so a program that registers its device
    // early never creates a second one. It then lives until the program exits.
    static std::unique_ptr<RenderDevice> made;
    if (!made) made.reset(new RenderDevice());
    return *made;
}

void SetTheRenderDevice(RenderDevice* device) { g_registered = device; }

RenderDevice::RenderDevice(Backend* backend) {
    // The bottom entry of the alpha stack, full opacity.
    _alphaStack.push_back(1.0f);
    _d3d = backend ? backend : CreateBackend();
    _viewMatrixStack.reserve(8);
    _textureMatrixStack.reserve(8);
    _projectMatrixStack.reserve(8);
    _currentMatrixStack = &_viewMatrixStack;
    _matrixMode = MATRIX_WORLD;
    _color = 0xFFFFFFFF;
    _currentTexture = nullptr;
    // Must come before EnumerateFullscreenModes, which keeps just the modes in the desktop's
    // format.
    _desktopMode = _d3d->GetAdapterDisplayMode();
    _ready = false;
    _fsModes.reserve(50);
    EnumerateFullscreenModes();
}

RenderDevice::~RenderDevice() {
    // Without this, TheRenderDevice would go on returning a destroyed object.
    if (g_registered == this) g_registered = nullptr;
    // The batches' buffers may outlive the device: the graphics layer keeps what they need.
    _particleBuffer.Release();
    _effectsBuffer.Release();
    Release();
}

void RenderDevice::SetLogicalSize(int width, int height) {
    _logicalWidth = width;
    _logicalHeight = height;
}

// Keeps one mode per resolution, the one with the highest refresh rate: of 1920 x 1080 at 60 and
// at 144, the second stays.
void RenderDevice::EnumerateFullscreenModes() {
    _fsModes.clear();
    if (!_d3d) return;
    const int count = _d3d->GetAdapterModeCount();
    for (int i = 0; i < count; ++i) {
        DisplayMode mode;
        if (!_d3d->EnumAdapterModes(i, mode)) continue;
        if (mode.format != _desktopMode.format) continue;
        auto same = std::find_if(_fsModes.begin(), _fsModes.end(), [&](const DisplayMode& m) {
            return m.width == mode.width && m.height == mode.height;
        });
        if (same == _fsModes.end()) {
            _fsModes.push_back(mode);
        } else if (same->refreshRate < mode.refreshRate) {
            *same = mode;
        }
    }
    Assert(!_fsModes.empty());
    // ChooseFullscreenMode relies on this order: its first wider match is the narrowest one, and
    // the last entry is the widest.
    std::sort(_fsModes.begin(), _fsModes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
}

DisplayMode RenderDevice::ChooseFullscreenMode(int width, int height) const {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // On a desktop of another shape the game keeps the desktop's resolution and is boxed.
    if (_desktopMode.height == 0 ||
        std::fabs(aspect - static_cast<float>(_desktopMode.width) / static_cast<float>(_desktopMode.height)) > 0.005f)
        return _desktopMode;
    for (const DisplayMode& m : _fsModes)
        if (m.width == width && m.height == height) return m;
    for (const DisplayMode& m : _fsModes)
        if (std::fabs(static_cast<float>(m.width) / static_cast<float>(m.height) - aspect) < 0.005f && m.width > width)
            return m;
    return _fsModes.empty() ? _desktopMode : _fsModes.back();
}

// Rebuilt from defaults on every call, using the current _width and _height, so those must be set
// first. The vertical sync setting affects full screen alone.
void RenderDevice::FillPresentParameters(bool windowed) {
    _presentParams = PresentParameters();
    _presentParams.backBufferWidth = _width;
    _presentParams.backBufferHeight = _height;
    _presentParams.backBufferFormat = _desktopMode.format;
    _presentParams.backBufferCount = 0;
    _presentParams.swapEffect = windowed ? SwapEffect::Copy : SwapEffect::CopyVsync;
    _presentParams.windowed = windowed;
    _presentParams.enableAutoDepthStencil = true;
    _presentParams.autoDepthStencilFormat = Format::D16;
    _presentParams.fullScreenPresentationInterval =
        windowed ? PresentInterval::Default : (_verticalSync ? PresentInterval::One : PresentInterval::Immediate);
}

void RenderDevice::ReadDesktopSize() {
    int w = 0, h = 0;
    // If the query fails, the last known desktop size stays.
    if (platform::Window::GetDesktopSize(w, h)) {
        _desktopWidth = w;
        _desktopHeight = h;
    }
}

bool RenderDevice::Init(platform::Window* window, int width, int height) {
    _width = width;
    _height = height;
    _hwnd = window;
    if (window) ReadDesktopSize();
    FillPresentParameters(_startWindowed);
    _windowed = _startWindowed ? 1 : 0;
    // A repeated Init drops the old device before asking the back end for a new one.
    if (_d3dDevice) {
        _d3dDevice->Release();
        _d3dDevice = nullptr;
    }
    _d3dDevice = _d3d ? _d3d->CreateDevice(window, _presentParams) : nullptr;
    if (!_d3dDevice) {
        // Nothing can be drawn; the game goes on so that it can still close cleanly.
        Log::Error("RenderDevice", "CreateDevice failed: nothing will be drawn");
        return false;
    }
    DeviceCaps caps;
    Assert(_d3dDevice->GetDeviceCaps(caps) == Result::Ok);
    Assert(_d3dDevice->GetDeviceCaps(caps) == Result::Ok);
    SetDefaultRenderStates();
    // The batches are created once the device exists, and _ready is set last, so RestoreLostDevice
    // does nothing until the whole setup is done.
    _particleBuffer.Create(300, this);
    _effectsBuffer.Create(500, this);
    _ready = true;
    return true;
}

// Called after every creation or reset of the device, so a state that must survive a reset belongs
// here.
void RenderDevice::SetDefaultRenderStates() {
    if (!_d3dDevice) return;
    _d3dDevice->SetRenderState(RenderState::CullMode, CullNone);
    _d3dDevice->SetRenderState(RenderState::Lighting, 0);
    _d3dDevice->SetRenderState(RenderState::ZEnable, 1);
    // Depth is tested but not written, so ordinary quads cover one another in drawing order.
    _d3dDevice->SetRenderState(RenderState::ZWriteEnable, 0);
    // Together with the next two states this drops pixels whose alpha is 0 and keeps those from 1
    // upward.
    _d3dDevice->SetRenderState(RenderState::AlphaRef, 1);
    _d3dDevice->SetRenderState(RenderState::AlphaTestEnable, 1);
    _d3dDevice->SetRenderState(RenderState::AlphaFunc, CmpGreaterEqual);
    _d3dDevice->SetRenderState(RenderState::FogEnable, 0);
    _d3dDevice->SetRenderState(RenderState::FogStart, FloatState(0.0f));
    _d3dDevice->SetRenderState(RenderState::FogEnd, FloatState(1.0f));
    _d3dDevice->SetRenderState(RenderState::FogTableMode, FogLinear);
    _d3dDevice->SetRenderState(RenderState::FogColor, 0xFF012F8D);
}

// Uses the device unchecked; both callers make sure it exists.
void RenderDevice::SetIdentityTransforms() {
    _d3dDevice->SetTransform(TransformState::World, Matrix::Identity());
    _d3dDevice->SetTransform(TransformState::Projection, Matrix::Identity());
    _d3dDevice->SetTransform(TransformState::Texture0, Matrix::Identity());
}

// The size and mode are stored even without a device, so GetDrawRect and the size getters still
// follow the change.
void RenderDevice::Reset(int width, int height, bool windowed) {
    _width = width;
    _height = height;
    _windowed = windowed ? 1 : 0;
    FillPresentParameters(windowed);
    if (!_d3dDevice) return;
    _d3dDevice->Reset(_presentParams);
    SetDefaultRenderStates();
    SetIdentityTransforms();
}

// Leaves the device alone and keeps its states. A size of zero or less is ignored, so the last
// usable one stays.
void RenderDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _presentParams.backBufferWidth = width;
    _presentParams.backBufferHeight = height;
}

void RenderDevice::RestoreLostDevice() {
    if (!_ready || !_d3dDevice) return;
    if (_hwnd) ReadDesktopSize();
    FillPresentParameters(_windowed == 1);
    _d3dDevice->Reset(_presentParams);
    SetDefaultRenderStates();
    SetIdentityTransforms();
}

// More than a query: a device that is ready to be reset is restored on the spot and then reported
// as not lost. True means it cannot be restored yet, so the caller should ask again later. Having
// no device also gives false.
bool RenderDevice::IsDeviceLost() {
    if (!_d3dDevice) return false;
    switch (_d3dDevice->TestCooperativeLevel()) {
    case Result::DeviceLost: return true;
    case Result::DeviceNotReset: RestoreLostDevice(); return false;
    default: return false;
    }
}

void RenderDevice::Release() {
    _ready = false;
    if (_d3dDevice) {
        _d3dDevice->Release();
        _d3dDevice = nullptr;
    }
    // The back end goes for good, so a later Init on this object returns false.
    if (_d3d) {
        _d3d->Release();
        _d3d = nullptr;
    }
    _currentTexture = nullptr;
}

// True when the logical screen is wider in shape than the back buffer, leaving bars above and
// below: 800 x 600 on 1280 x 1024 compares 1.333 with 1.25. Differences under 0.005 count as
// equal, and in a window the picture is stretched to fill it.
bool RenderDevice::IsLetterboxed() const {
    if (_windowed == 1 || _height == 0 || _logicalHeight == 0) return false;
    const float l = static_cast<float>(_logicalWidth) / static_cast<float>(_logicalHeight);
    const float b = static_cast<float>(_width) / static_cast<float>(_height);
    return std::fabs(l - b) >= 0.005f && l > b;
}

// The opposite case, with bars at the sides: 800 x 600 on 1920 x 1080 compares 1.333 with 1.778.
bool RenderDevice::IsPillarboxed() const {
    if (_windowed == 1 || _height == 0 || _logicalHeight == 0) return false;
    const float l = static_cast<float>(_logicalWidth) / static_cast<float>(_logicalHeight);
    const float b = static_cast<float>(_width) / static_cast<float>(_height);
    return std::fabs(l - b) >= 0.005f && l < b;
}

// For an 800 x 600 logical screen, a full-screen 1920 x 1080 buffer gives a picture 1440 wide,
// from 240 to 1680. A 1280 x 1024 buffer gives one 960 high, from 32 to 992.
DrawRect RenderDevice::GetDrawRect() const {
    // The 1.0 merely avoids dividing by zero; with no logical height neither kind of bars applies
    // and the value goes unused.
    const float l = _logicalHeight ? static_cast<float>(_logicalWidth) / static_cast<float>(_logicalHeight) : 1.0f;
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    DrawRect r;
    if (IsPillarboxed()) {
        const float d = l * h;
        r.left = (w - d) * 0.5f;
        r.right = r.left + d;
        r.bottom = 0.0f;
        r.top = h;
    } else if (IsLetterboxed()) {
        r.left = 0.0f;
        r.right = w;
        const float g = w / l;
        r.bottom = (h - g) * 0.5f;
        r.top = r.bottom + g;
    } else {
        r.left = 0.0f;
        r.right = w;
        r.bottom = 0.0f;
        r.top = h;
    }
    return r;
}

// The logical size must not be zero; SetViewport and BeginClip check it beforehand. With the
// picture at 240 to 1680, logical x = 400 of 800 lands on pixel 960. Fractions are cut off.
platform::gpu::Viewport RenderDevice::LogicalViewport(int x, int y, int width, int height) const {
    const DrawRect r = GetDrawRect();
    const float lw = static_cast<float>(_logicalWidth), lh = static_cast<float>(_logicalHeight);
    Viewport v;
    v.x = static_cast<int>(r.left + (r.right - r.left) * x / lw);
    v.y = static_cast<int>(r.bottom + (r.top - r.bottom) * y / lh);
    v.width = static_cast<int>((r.right - r.left) * width / lw);
    v.height = static_cast<int>((r.top - r.bottom) * height / lh);
    v.minZ = 0.0f;
    v.maxZ = 1.0f;
    return v;
}

void RenderDevice::SetViewport(int x, int y, int width, int height) {
    if (!_d3dDevice || _logicalWidth == 0 || _logicalHeight == 0) return;
    // The projection is already scaled for the clip, so restoring the whole-screen viewport here
    // would draw everything enlarged.
    if (_clipping && x == 0 && y == 0 && width == _logicalWidth && height == _logicalHeight) {
        x = _clip[0];
        y = _clip[1];
        width = _clip[2];
        height = _clip[3];
    }
    _d3dDevice->SetViewport(LogicalViewport(x, y, width, height));
}

void RenderDevice::ResetViewport() { SetViewport(0, 0, _logicalWidth, _logicalHeight); }

void RenderDevice::BeginClip(int x, int y, int width, int height) {
    Assert(!_clipping);
    if (_clipping || !_d3dDevice || _logicalWidth == 0 || _logicalHeight == 0) return;
    const Viewport whole = LogicalViewport(0, 0, _logicalWidth, _logicalHeight);
    const Viewport part = LogicalViewport(x, y, width, height);
    // An empty rectangle is refused before any state changes, so the matching EndClip finds no
    // clip and does nothing.
    if (part.width <= 0 || part.height <= 0 || whole.width <= 0 || whole.height <= 0) return;
    _clipping = true;
    _clip[0] = x;
    _clip[1] = y;
    _clip[2] = width;
    _clip[3] = height;
    _d3dDevice->SetViewport(part);
    // The projection carries on from the whole screen's viewport to the part's: the same pixel for each point.
    // Across, the viewport's left edge is -1; down, its top edge is +1.
    const float sx = static_cast<float>(whole.width) / part.width;
    const float sy = static_cast<float>(whole.height) / part.height;
    // With the whole at 0 to 800 and the part at 200 to 600, sx is 2 and tx is 2 * (0 - 200) / 400
    // + 2 - 1 = 0. Pixel 200, at -0.5 on the whole screen, becomes -1, the part's left edge.
    const float tx = 2.0f * (whole.x - part.x) / part.width + sx - 1.0f;
    const float ty = 1.0f - 2.0f * (whole.y - part.y) / part.height - sy;
    // The caller's matrix mode is put back afterwards, so a clip can begin in any mode.
    const int mode = _matrixMode;
    SetMatrixMode(MATRIX_PROJECTION);
    PushMatrix();
    // Multiplied on the right, so the scaling and then the shift act on points already projected.
    SetCurrentTransform(CurrentTransform() * Matrix::Scaling(sx, sy, 1.0f) * Matrix::Translation(tx, ty, 0.0f));
    SetMatrixMode(mode);
}

void RenderDevice::EndClip() {
    if (!_clipping) return;
    // Cleared before ResetViewport, which would otherwise set the clip's rectangle again instead
    // of the whole screen.
    _clipping = false;
    const int mode = _matrixMode;
    SetMatrixMode(MATRIX_PROJECTION);
    // Takes off the matrix pushed by BeginClip, so projection pushes made during the clip must
    // already be popped.
    PopMatrix();
    SetMatrixMode(mode);
    ResetViewport();
}

void RenderDevice::BeginFrame() {
    if (!_d3dDevice) return;
    // Clears to opaque black and to the farthest depth, 1.0, so the first quad at any spot passes
    // the depth test.
    _d3dDevice->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    _d3dDevice->BeginScene();
}

void RenderDevice::EndFrame() {
    if (!_d3dDevice) return;
    _d3dDevice->EndScene();
    _d3dDevice->Present();
}

void RenderDevice::SetCurrentTexture(Texture* texture) {
    // Remembered even without a device, so GetCurrentTexture still answers. The pointer is not
    // owned.
    _currentTexture = texture;
    if (_d3dDevice) _d3dDevice->SetTexture(0, texture);
}
