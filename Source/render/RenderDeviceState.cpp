// The drawing state of the render device: matrix modes and stacks, the
// current colour with its alpha and colour stacks, and the blend mode.
#include <cmath>

#include "core/Color.h"
#include "core/Log.h"
#include "render/RenderDevice.h"

using namespace platform::gpu;

// Keeps the matrices and the colour that later draws use. The matrix mode selects a device
// transform together with a stack; the current matrix lives in the device and the stacks hold
// saved copies, so a push and its pop must run in the same mode. The colour is one packed ARGB
// value: PushAlpha multiplies into a stack of float factors, and PushColor replaces the RGB part
// while sending its alpha through that same stack. Pushes and pops have to nest. Without a device,
// transforms read as identity and writes are dropped, but the stacks still balance.
TransformState RenderDevice::CurrentTransformState() const {
    switch (_matrixMode) {
    case MATRIX_PROJECTION: return TransformState::Projection;
    case MATRIX_TEXTURE: return TransformState::Texture0;
    default: return TransformState::World;
    }
}

Matrix RenderDevice::CurrentTransform() const {
    return _d3dDevice ? _d3dDevice->GetTransform(CurrentTransformState()) : Matrix::Identity();
}

void RenderDevice::SetCurrentTransform(const Matrix& m) {
    if (_d3dDevice) _d3dDevice->SetTransform(CurrentTransformState(), m);
}

void RenderDevice::MultiplyCurrent(const Matrix& m) {
    if (_d3dDevice) _d3dDevice->MultiplyTransform(CurrentTransformState(), m);
}

// Must agree with CurrentTransformState. Any mode besides projection and texture means the world
// transform, whose copies go to _viewMatrixStack.
void RenderDevice::SetMatrixMode(int mode) {
    _matrixMode = mode;
    switch (mode) {
    case MATRIX_PROJECTION: _currentMatrixStack = &_projectMatrixStack; break;
    case MATRIX_TEXTURE: _currentMatrixStack = &_textureMatrixStack; break;
    default: _currentMatrixStack = &_viewMatrixStack; break;
    }
}

// Saves a copy and leaves the current matrix as it is, so later calls go on from it.
void RenderDevice::PushMatrix() { _currentMatrixStack->push_back(CurrentTransform()); }

void RenderDevice::PopMatrix() {
    Assert(_currentMatrixStack->size() > 0);
    if (_currentMatrixStack->empty()) return;
    SetCurrentTransform(_currentMatrixStack->back());
    _currentMatrixStack->pop_back();
}

void RenderDevice::LoadIdentity() { SetCurrentTransform(Matrix::Identity()); }

void RenderDevice::Translate(const Vector3& v) { Translate(v.x, v.y, v.z); }

void RenderDevice::Translate(float x, float y, float z) {
    if (_matrixMode == MATRIX_TEXTURE) {
        // A 2-D texture shift: set, not multiplied.
        Matrix m = Matrix::Identity();
        // For two-dimensional texture coordinates the shift sits in the third row, not the fourth.
        // Since the matrix is replaced, a scale set earlier is lost; call Translate first and
        // ScaleUniform after it to have both.
        m.m[2][0] = x;
        m.m[2][1] = y;
        SetCurrentTransform(m);
        return;
    }
    MultiplyCurrent(Matrix::Translation(x, y, z));
}

void RenderDevice::Scale(float x, float y, float z) { MultiplyCurrent(Matrix::Scaling(x, y, z)); }

void RenderDevice::ScaleUniform(float s) {
    if (_matrixMode == MATRIX_TEXTURE) {
        // In texture mode the scale is replaced and the shift carried over unscaled: calling this
        // with 2 twice gives 2, not 4. Scale, by contrast, multiplies in every mode.
        const Matrix old = CurrentTransform();
        Matrix m = Matrix::Zero();
        for (int i = 0; i < 4; ++i) m.m[i][i] = s;
        m.m[2][0] = old.m[2][0];
        m.m[2][1] = old.m[2][1];
        SetCurrentTransform(m);
        return;
    }
    MultiplyCurrent(Matrix::Scaling(s, s, s));
}

void RenderDevice::Rotate(const Vector3& axis, float degrees) {
    MultiplyCurrent(Matrix::RotationAxis(axis.x, axis.y, axis.z, degrees / 360.0f * 6.2831855f));
}

// Maps 0..width and 0..height to -1..1 with y upwards, and zNear..zFar to 0..1. At width 800, x =
// 400 lands on 0; with depths -1000 and 1000, z = 0 lands on 0.5. Width, height and the depth
// range must not be zero. The projection is written directly, whatever the matrix mode.
void RenderDevice::SetOrthoProjection(float width, float height, float zNear, float zFar) {
    // Pixel centres already lie half-way between whole coordinates here, so a
    // quad on whole coordinates maps its texels one to one without any shift.
    Matrix m = Matrix::Zero();
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    m.m[2][2] = 1.0f / (zFar - zNear);
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    m.m[3][2] = zNear / (zNear - zFar);
    m.m[3][3] = 1.0f;
    if (_d3dDevice) _d3dDevice->SetTransform(TransformState::Projection, m);
}

void RenderDevice::Begin2D() {
    BeginOrtho(static_cast<float>(_logicalWidth), static_cast<float>(_logicalHeight));
}

// Saves projection and world for End2D and leaves the mode on world, ready for drawing. The view
// transform is set to identity without being saved.
void RenderDevice::BeginOrtho(float width, float height) {
    SetMatrixMode(MATRIX_PROJECTION);
    PushMatrix();
    SetMatrixMode(MATRIX_WORLD);
    PushMatrix();
    SetOrthoProjection(width, height, -1000.0f, 1000.0f);
    if (_d3dDevice) {
        _d3dDevice->SetTransform(TransformState::World, Matrix::Identity());
        _d3dDevice->SetTransform(TransformState::View, Matrix::Identity());
    }
}

// Pops in the reverse order of BeginOrtho, each matrix in its own mode, and ends in world mode
// whatever mode was set before. A viewport set by Begin2DViewport stays.
void RenderDevice::End2D() {
    SetMatrixMode(MATRIX_WORLD);
    PopMatrix();
    SetMatrixMode(MATRIX_PROJECTION);
    PopMatrix();
    SetMatrixMode(MATRIX_WORLD);
}

void RenderDevice::Begin2DViewport(int x, int y, int width, int height) {
    SetViewport(x, y, width, height);
    BeginOrtho(static_cast<float>(width), static_cast<float>(height));
}

void RenderDevice::CheckMatrixStacksEmpty() {
    Assert(_viewMatrixStack.size() == 0);
    Assert(_textureMatrixStack.size() == 0);
    Assert(_projectMatrixStack.size() == 0);
}

void RenderDevice::SetAlphaByte(int alpha) {
    // Expects 0 to 255: 256 would shift out of the value and give alpha 0, which is why PushAlpha
    // and PopAlpha clamp first.
    _color = static_cast<std::uint32_t>(alpha) << 24 | (_color & 0x00FFFFFF);
}

// Meant for use outside any push, since a pending pop would overwrite the colour. The alpha given
// here does not enter _alphaStack, so a following PushAlpha works from the stack's factor instead.
void RenderDevice::SetColor(const Color& color) {
    Assert(_alphaStack.size() == 1);
    Assert(_colorStack.size() == 0);
    Assert(_alphaUseStack.size() == 0);
    _color = color.ToArgb();
}

void RenderDevice::ResetColor() {
    Assert(_alphaStack.size() == 1);
    _color = 0xFFFFFFFF;
}

void RenderDevice::SetAlpha(int alpha) {
    Assert(0 <= alpha && alpha <= 255);
    Assert(_alphaStack.size() == 1);
    // Resets the colour to white as well, unlike SetAlphaByte, which keeps it.
    _color = static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFF;
}

void RenderDevice::PushAlpha(float multiplier) {
    Assert(0.0f <= multiplier && multiplier <= 1.0f);
    Assert(!_alphaStack.empty());
    const float oldFloatAlpha = _alphaStack.empty() ? 1.0f : _alphaStack.back();
    Assert(0.0f <= oldFloatAlpha && oldFloatAlpha <= 1.0f);
    const int oldIntAlpha = static_cast<int>(_color >> 24);
    Assert(0 <= oldIntAlpha && oldIntAlpha <= 255);
    // Nested factors multiply unrounded: from 1, two pushes of 0.5 give 0.5 and 0.25, or alpha
    // bytes 127 and 63.
    const float newFloatAlpha = oldFloatAlpha * multiplier;
    Assert(0.0f <= newFloatAlpha && newFloatAlpha <= 1.0f);
    _alphaStack.push_back(newFloatAlpha);
    const int newIntAlpha = static_cast<int>(newFloatAlpha * 255.0f);
    Assert(0 <= newIntAlpha && newIntAlpha <= 255);
    // A multiplier out of range was reported; the colour still gets a byte.
    SetAlphaByte(newIntAlpha < 0 ? 0 : newIntAlpha > 255 ? 255 : newIntAlpha);
}

void RenderDevice::PopAlpha() {
    Assert(!_alphaStack.empty());
    if (_alphaStack.empty()) return;
    const float oldFloatAlpha = _alphaStack.back();
    Assert(0.0f <= oldFloatAlpha && oldFloatAlpha <= 1.0f);
    const int oldIntAlpha = static_cast<int>(_color >> 24);
    Assert(0 <= oldIntAlpha && oldIntAlpha <= 255);
    // Fails when something changed the alpha between the push and this pop. The comparison
    // truncates just as PushAlpha does.
    Assert(oldIntAlpha == (int)(255 * oldFloatAlpha));
    if (_alphaStack.size() == 1) {
        // The bottom entry stays for the program's life.
        AssertionReport("Assertion failed", "!_alphaStack.empty()", SourcePathOf(__FILE__), __LINE__);
        return;
    }
    _alphaStack.pop_back();
    const float newFloatAlpha = _alphaStack.back();
    Assert(0.0f <= newFloatAlpha && newFloatAlpha <= 1.0f);
    const int newIntAlpha = static_cast<int>(newFloatAlpha * 255.0f);
    Assert(0 <= newIntAlpha && newIntAlpha <= 255);
    SetAlphaByte(newIntAlpha < 0 ? 0 : newIntAlpha > 255 ? 255 : newIntAlpha);
}

void RenderDevice::PushColor(const Color& color) {
    if (color.alpha != 255) {
        // Runs before _color is saved, so the saved colour already holds the new alpha. PopColor
        // puts that colour back first, and PopAlpha then finds the byte it checks for.
        PushAlpha(color.alpha / 255.0f);
        _alphaUseStack.push_back(true);
    } else {
        _alphaUseStack.push_back(false);
    }
    _colorStack.push_back(_color);
    _color = (_color & 0xFF000000) | (color.ToArgb() & 0x00FFFFFF);
}

void RenderDevice::PopColor() {
    Assert(!_colorStack.empty());
    if (_colorStack.empty()) return;
    _color = _colorStack.back();
    _colorStack.pop_back();
    Assert(!_alphaUseStack.empty());
    if (_alphaUseStack.empty()) return;
    // Opaque colours pushed no alpha; the flag keeps this pop from taking an entry that belongs to
    // an outer PushAlpha.
    if (_alphaUseStack.back()) PopAlpha();
    _alphaUseStack.pop_back();
}

void RenderDevice::SetBlendMode(int mode) {
    if (!_d3dDevice) return;
    switch (mode) {
    case BLEND_DEFAULT:
    case BLEND_NORMAL:
        _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        _d3dDevice->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
        break;
    case BLEND_ADD:
        _d3dDevice->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        _d3dDevice->SetRenderState(RenderState::DestBlend, BlendOne);
        break;
    // An unknown mode leaves the blend factors as they are.
    default:
        break;
    }
}
