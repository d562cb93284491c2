/*
 * Runs a hint window through its four states: Show and Hide start a change, and Update completes
 * it once the fade time has passed. Show measures the text through UpdateLayout, so SetCenter and
 * the Place methods, which work from that size, must come after it. Draw derives alpha and scale
 * from the clock that Update advances. When a hide completes, the layout returns to its defaults,
 * so position, arrow and trail have to be set again for the next hint.
 */
#include "ui/TutorialWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"

namespace {

// One shadow offset for every tutorial window.
const FPoint kShadowOffset(10.0f, -10.0f);
constexpr float kPi = 3.14159265358979f;
const Vector3 kTurnAxis(0.0f, 0.0f, 1.0f);

// A missing text counts as zero wide and high, so the layout still works and falls back on the
// frame's smallest size.
int TextWidth(const Text* text) { return text ? text->width : 0; }
int TextHeight(const Text* text) { return text ? text->height : 0; }

}  // namespace

TutorialWindow::TutorialWindow()
    : _windowTex(FindTexture("#HintWindow")),
      _shadeTex(FindTexture("#HintWindowShade")),
      _arrowTex(FindTexture("#ARROW")),
      _smallArrowTex(FindTexture("#ARROW_SMALL")),
      _tapText(GetTextResource("TapToContinue")) {
    // Grows the window from a tenth of its size to full size. The repeated last key gives the
    // curve a level stretch to end on.
    _scaleCurve.addKey(0.1f);
    _scaleCurve.addKey(1.0f);
    _scaleCurve.addKey(1.0f);
    _scaleCurve.CalculateGradient(false);
}

bool TutorialWindow::IsHintDone(const std::string& textId) const {
    return !(gameInfo.getHintsEnabled() && !gameInfo.IsHintShow(textId));
}

void TutorialWindow::MarkHintShown(const std::string& textId) { gameInfo.ShowHint(textId); }

void TutorialWindow::Show(const std::string& textId) {
    MarkHintShown(textId);
    _clock = 0.0f;
    _state = APPEARING;
    _text = GetTextResource(textId);
    UpdateLayout();
}

void TutorialWindow::Hide() {
    _state = DISAPPEARING;
    _clock = 0.0f;
}

// The size never falls below the fixed borders, since the frame's corners need that room. Offsets
// are measured from the window's centre with y upwards. Call this again after SetTapLine, which
// changes only the flag.
void TutorialWindow::UpdateLayout() {
    const int tapLine = TextHeight(_tapText);
    const int tap = _hasTapLine ? tapLine + _tapGap : 0;
    _width = std::max(_fixed.left + _fixed.right, _indent.left + TextWidth(_text) + _indent.right);
    _height = std::max(_fixed.bottom + _fixed.top, TextHeight(_text) + _indent.bottom + _indent.top + tap);
    // The text sits in the middle of what the indents and the tap line leave free. With a bottom
    // indent of 30, a top indent of 20 and 30 for the tap line, it moves up by (30 + 30 - 20) / 2
    // = 20.
    _textOffset = Point((_indent.left - _indent.right) / 2, (_indent.bottom + tap - _indent.top) / 2);
    // Half the tap line's height above the bottom indent: with height 200, indent 30 and a line of
    // 20, y is 30 + (20 - 200) / 2 = -60, which is 40 above the bottom edge at -100.
    if (_hasTapLine) _tapOffset = Point(_textOffset.x, _indent.bottom + (tapLine - _height) / 2);
}

void TutorialWindow::ResetLayout() {
    _centre = FPoint(400.0f, 300.0f);
    _hasArrow = false;
    _path.clear();
    _hasTapLine = true;
}

void TutorialWindow::SetCenter(const FPoint& centre) {
    const float halfWidth = static_cast<float>(_width / 2), halfHeight = static_cast<float>(_height / 2);
    float x = centre._x, y = centre._y;
    // The lower bound first, so that a window wider than the screen keeps its right edge on it.
    x = std::max(x, halfWidth);
    // For a window 900 wide and x = 400, the lower bound gives 450 and this one 350, so the window
    // spans -100 to 800.
    x = std::min(x, 800.0f - halfWidth);
    y = std::max(y, halfHeight);
    y = std::min(y, 600.0f - halfHeight);
    _centre = FPoint(x, y);
}

void TutorialWindow::PlaceLeftOf(float x, float y) { SetCenter(FPoint(x - static_cast<float>(_width / 2), y)); }

void TutorialWindow::PlaceRightOf(float x, float y) { SetCenter(FPoint(x + static_cast<float>(_width / 2), y)); }

void TutorialWindow::PlaceAbove(float x, float y) { SetCenter(FPoint(x, y + static_cast<float>(_height / 2))); }

void TutorialWindow::SetArrow(const Point& tip, float angle) {
    _hasArrow = true;
    _arrowPoint = tip;
    _arrowAngle = angle;
}

void TutorialWindow::Update(float dt) {
    // This clock is not reset with the states, so the arrows keep their rhythm when the window
    // goes from appearing to shown.
    _animTime += dt;
    _clock += dt;
    if (_state == APPEARING && _clock > _fadeTime) {
        _state = SHOWN;
        _clock = 0.0f;
    } else if (_state == DISAPPEARING && _clock > _fadeTime) {
        _clock = 0.0f;
        _arrowAngle = 0.0f;
        _state = HIDDEN;
        // Waits until the fade is over, because clearing the arrow and trail in Hide would make
        // them vanish while the window is still fading.
        ResetLayout();
    }
}

void TutorialWindow::DrawArrow() {
    if (!_arrowTex) return;
    RenderDevice& render = TheRenderDevice();
    const float p = 7.5f * _animTime;
    // Stays between 0 and 0.1, so the arrow's width factor runs from 1.1 to 1.2 while its height
    // factor falls from 1.0 to 0.91.
    const float squash = std::fabs(0.1f * std::sin(p + kPi / 4.0f));
    const float bob = std::fabs(6.0f * std::sin(p));
    Texture::Bind(_arrowTex);
    // The shadow from the texture's right half, then the arrow from its left half.
    const float xShift[2] = {4.0f, 0.0f}, uLeft[2] = {0.5f, 0.0f};
    for (int pass = 0; pass < 2; ++pass) {
        render.PushMatrix();
        // The shadow's shift comes before the rotation and so points right on the screen however
        // the arrow is turned. The bob comes after it and follows the arrow's own axis.
        render.Translate(static_cast<float>(_arrowPoint.x) + xShift[pass], static_cast<float>(_arrowPoint.y) - 6.0f,
                         0.0f);
        render.Rotate(kTurnAxis, _arrowAngle);
        render.Translate(0.0f, bob, 0.0f);
        render.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
        render.DrawTexturedQuadUV(Rect(-32, 0, 64, 54), uLeft[pass], uLeft[pass] + 0.5f, 0.0f, 1.0f);
        render.PopMatrix();
    }
}

void TutorialWindow::DrawTrail() {
    if (!_smallArrowTex) return;
    RenderDevice& render = TheRenderDevice();
    const float q = 5.0f * _animTime;
    for (size_t i = 0; i < _path.size(); ++i) {
        const float fi = static_cast<float>(i);
        Texture::Bind(_smallArrowTex);
        // The small arrows light up in a wave along the trail.
        const float glow = std::fabs(std::sin(q + kPi / 4.0f - 0.5f * fi));
        float g = 0.75f * (1.0f - glow);
        // Cuts the weak part of the wave so that the arrows blink: a glow of 0.2 gives 0.6 and is
        // kept, a glow of 0.5 gives 0.375 and becomes 0.
        if (g < 0.5f) g = 0.0f;
        const float squash = std::fabs(0.08f * std::sin(q + kPi / 4.0f - fi / 5.0f));
        render.PushMatrix();
        render.Translate(_path[i]._x, _path[i]._y + std::fabs(2.5f * std::sin(q - fi / 5.0f)) + 22.0f, 0.0f);
        render.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
        const Rect quad(-20, -4, 40, 40);
        render.DrawTexturedQuadUV(quad, 0.0f, 0.625f, 0.375f, 1.0f);
        render.PushAlpha(g);
        // The same picture is added over itself to brighten it. Normal blending must be back
        // before the next arrow and the window are drawn.
        render.SetBlendMode(RenderDevice::BLEND_ADD);
        render.DrawTexturedQuadUV(quad, 0.0f, 0.625f, 0.375f, 1.0f);
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        render.PopAlpha();
        render.PopMatrix();
    }
}

void TutorialWindow::Draw() {
    if (_state == HIDDEN) return;
    float a = 1.0f, s = 1.0f;
    if (_state == APPEARING || _state == DISAPPEARING) {
        float f = _clock / _fadeTime;
        // Hiding runs the same curve backwards: 0.1 seconds into a fade of 0.5, f is 0.2 and
        // becomes 0.8.
        if (_state == DISAPPEARING) f = 1.0f - f;
        f = std::clamp(f, 0.0f, 1.0f);
        a = f;
        s = _scaleCurve.getGlobalFrame(f);
    }
    RenderDevice& render = TheRenderDevice();
    // The alpha covers arrows and window alike, while the scale below is set after the arrows and
    // so acts on the window alone. The window is drawn last and covers any arrow that it overlaps.
    render.PushAlpha(a);
    if (_hasArrow) DrawArrow();
    DrawTrail();

    render.PushMatrix();
    render.Translate(_centre._x, _centre._y, 0.0f);
    render.Scale(s, s, 1.0f);
    const Rect frame(-_width / 2, -_height / 2, _width, _height);
    if (_windowTex) {
        if (_shadeTex) Texture::Bind(_shadeTex);
        render.PushColor(Color(0, 0, 0, 255));
        render.PushAlpha(0.75f);
        render.Translate(kShadowOffset._x, kShadowOffset._y, 0.0f);
        Ui::DrawNinePatch(*_windowTex, _fixed, frame);
        // Takes the shadow's shift back, or the frame and both texts would be drawn off centre.
        render.Translate(-kShadowOffset._x, -kShadowOffset._y, 0.0f);
        render.PopAlpha();
        render.PopColor();
        Texture::Bind(_windowTex);
        Ui::DrawNinePatch(*_windowTex, _fixed, frame);
    }
    if (_text) render.DrawText(_textOffset, *_text, 1, 2);
    if (_hasTapLine && _tapText) render.DrawText(_tapOffset, *_tapText, 1, 2);
    render.PopMatrix();
    render.PopAlpha();
}
