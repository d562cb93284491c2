/*
 * Animates two moving parts of the help pages: single artefact elements that fly along splines to
 * their place, and bursts of rays. A flying element builds its paths once, in the constructor;
 * after that Advance moves its clock, Draw reads the paths at that time, and IsDone carries it
 * from flight (stage 1) to settling (stage 2). Draw calls IsDone itself, so the stage can change
 * while drawing. A sparkle is stepped by Update, whose result reports the end of the burst, and
 * Draw only reads its state.
 */
#include "menus/HelpFlight.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefacts.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "ui/TextureLookup.h"

namespace {

constexpr float kPi = 3.1415925f;
const Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

// Replaces the path's keys. The gradients come last because they depend on the whole set of keys.
void Keys(SplinePath<float>& path, std::initializer_list<float> keys) {
    path.Clear();
    for (float k : keys) path.addKey(k);
    path.CalculateGradient(false);
}

}  // namespace

Artefact* HelpArtefact(int index) {
    return 0 <= index && index < artefacts.Count() ? &artefacts.GetArtefact(index) : nullptr;
}

HelpFlyingElement::HelpFlyingElement(int kind, int element, float sx, float sy, float tx, float ty, int artefact,
                                     EffectsContainer& flames)
    : _startX(sx), _startY(sy), _targetX(tx), _targetY(ty), _element(element), _artefact(artefact), _kind(kind) {
    // One r serves both coordinates of the middle key, so the bend varies along a slanted line:
    // for kind 2, r = 100 gives (350, 175).
    const float r = RandomFloat(0.0f, kind == 3 ? 500.0f : 200.0f);
    const float a = RandomFloat(0.0f, 5.0f);
    const float b = RandomFloat(0.0f, 5.0f);
    switch (kind) {
    case 1:
        _speed = 0.6f;
        Keys(_x, {sx, sx, 500 + r, tx + a - 5, tx});
        Keys(_y, {sy, sy - 60, 250 + 0.75f * r, ty + b, ty});
        Keys(_angle, {0, -20, 0, 0, 0, 0});
        break;
    case 2:
        _speed = 0.8f;
        Keys(_x, {sx, 250 + r, tx});
        Keys(_y, {sy, 100 + 0.75f * r, ty});
        // The last angle is a whole number of turns, so the element lands upright; here it makes
        // one and a half turns on the way.
        Keys(_angle, {180, 720});
        break;
    default:
        _speed = 1.0f;
        Keys(_x, {sx, 250 + r, tx + a - 5, tx});
        Keys(_y, {sy, 100 + 0.75f * r, ty + b, ty});
        Keys(_angle, {0, 360});
        break;
    }
    Keys(_scale, {1, 1, 1, 1.1f, 1});
    _flame = flames.AddEffect(kind == 3 ? "ArtefactFlame1" : "ArtefactFlame3");
    if (_flame) {
        _flame->posX = sx;
        _flame->posY = sy;
        _flame->Reset();
    }
}

HelpFlyingElement::~HelpFlyingElement() = default;

// Clearing the pointer makes a second call harmless and stops Draw from moving a flame that is
// already ending.
void HelpFlyingElement::FinishFlame() {
    if (_flame) _flame->Finish();
    _flame = nullptr;
}

void HelpFlyingElement::Advance(float dt) {
    _t += _speed * dt;
    // A crystal's element lets its flame go before it lands.
    if (_kind == 3 && _t > 0.7f) FinishFlame();
}

// Changes state as well as answering. The first call with _t at 1 or more only enters stage 2:
// kind 1 restarts its clock at 0 to settle, while the other kinds are put at 1 and so are done at
// the next call.
bool HelpFlyingElement::IsDone() {
    if (_t < 1.0f) return false;
    if (_stage == 2) {
        _alpha = 0.0f;
        return true;
    }
    _stage = 2;
    _speed = 0.77f;
    _t = _kind == 1 ? 0.0f : 1.0f;
    if (_kind == 1 || _kind == 2) FinishFlame();
    return false;
}

void HelpFlyingElement::Draw() {
    if (IsDone()) return;
    Artefact* artefact = HelpArtefact(_artefact);
    if (!artefact || !artefact->IsElementIndex(_element)) return;
    const ArtefactElement& element = artefact->GetElement(_element);
    // In stage 2 the clock may have restarted from 0, so the paths are held at their end instead
    // of being read at _t.
    const float u = _stage == 2 ? 1.0f : std::min(_t, 1.0f);
    const float x = _x.getGlobalFrame(u), y = _y.getGlobalFrame(u);
    const float angle = _angle.getGlobalFrame(u), s = _scale.getGlobalFrame(u);
    float alphaFactor, lightSize;
    if (_stage == 1) {
        if (_flame) {
            _flame->posX = x + element.cx;
            _flame->posY = y + element.cy;
        }
        alphaFactor = 255.0f / 128.0f;
        lightSize = 2.0f - 0.4f * std::clamp(_t, 0.0f, 1.0f);
    } else {
        // Settling flares up and dies away: _t = 0 gives 255 and a light size of 1.6, which
        // continues the end of stage 1; 0.5 gives 392 and 3.6; 1 gives 0 and 1.6.
        const int a = TruncateToInt((300.0f * std::sin(kPi * _t) + 255.0f) * std::cos(kPi * _t / 2.0f));
        alphaFactor = a / 128.0f;
        lightSize = 2.0f * std::sin(kPi * _t) + 1.6f;
    }
    RenderDevice& device = TheRenderDevice();
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    if (_stage == 1) {
        device.PushMatrix();
        // At a scale of 1.1 the shadow is shifted by 5 units and its alpha goes from 128 to 127.
        device.Translate(0.0f, -50.0f * (s - 1.0f), 0.0f);
        device.Scale(s, s, 1.0f);
        device.Rotate(kAxisZ, angle);
        const int shadow = std::clamp(128 + TruncateToInt(-10.0f * (s - 1.0f)), 0, 255);
        device.PushColor(Color(0, 0, 0, static_cast<unsigned char>(shadow)));
        artefact->DrawElement(_element, 0, 0);
        device.PopColor();
        device.PopMatrix();
    }
    device.Scale(s, s, 1.0f);
    // Turns the element about (cx, cy), the point its flame follows, instead of about the drawing
    // origin.
    device.Translate(float(element.cx), float(element.cy), 0.0f);
    device.Rotate(kAxisZ, angle);
    device.Translate(float(-element.cx), float(-element.cy), 0.0f);
    artefact->DrawElementLights(_element, _t, alphaFactor, lightSize, 0, 0);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    artefact->DrawElement(_element, 0, 0);
    device.PopMatrix();
}

HelpSparkle::HelpSparkle(int index, const Color& color, float intensity)
    : _color(color), _index(index), _intensity(intensity) {
    for (Particle& p : _particles) {
        p.phase = RandomFloat(0.0f, 6.282185f);
        p.speed = 0.25f + RandomFloat(0.0f, 0.2f);
    }
}

bool HelpSparkle::Update(float dt) {
    _c1 += dt / 2.0f;
    if (_c1 > 1.0f) _c1 -= 1.0f;
    _c2 += dt / 2.0f;
    for (Particle& p : _particles) {
        // The phase runs at 2.5 to 4.5 radians a second from a random start, so the rays flicker
        // out of step. Scale swings between 0.47 and 1.27.
        p.phase += 10.0f * p.speed * dt;
        const float s = std::sin(p.phase);
        p.alpha = float(TruncateToInt(std::fabs(s) * 255.0f));
        p.scale = 0.87f + 0.4f * s;
        p.drift += 0.03f * s * dt;
    }
    return _c2 > 1.0f;
}

void HelpSparkle::Draw() const {
    RectangleTexture* dot = FindTexture("#DotJpg");
    if (!dot) return;
    RenderDevice& device = TheRenderDevice();
    const float fade = std::sin(kPi * _c2);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    Texture::Bind(dot);
    device.PushMatrix();
    device.Translate(32.0f, 32.0f, 0.0f);
    for (int b = 0; b < kParticles; ++b) {
        const Particle& p = _particles[static_cast<size_t>(b)];
        // Each index covers a seventh of the circle with eight rays 6.43 degrees apart. Leaving
        // drift aside, index 0 begins at 81.8 degrees and index 1 at 30.4.
        float d = 1.4279966f - (b * kPi / (3.5f * kParticles) + _index * kPi / 3.5f) - p.drift;
        // fmod keeps the sign of its input, so a negative angle needs one more turn.
        d = std::fmod(d, 2.0f * kPi);
        if (d < 0.0f) d += 2.0f * kPi;
        // Once _c2 passes 1 the sine is negative; the zero keeps the rays from being drawn
        // mirrored.
        const float m = (fade <= 0.0f ? 0.0f : fade >= 1.0f ? p.scale : fade * p.scale) * _intensity;
        device.PushMatrix();
        device.Translate(20.0f * std::cos(d), 20.0f * std::sin(d), 0.0f);
        device.Rotate(kAxisZ, d * 180.0f / kPi);
        device.Scale(m, 2.0f * m, 1.0f);
        device.PushColor(Color(_color.red, _color.green, _color.blue,
                               static_cast<unsigned char>(std::clamp(p.alpha, 0.0f, 255.0f))));
        device.DrawTexturedQuadUV(Rect(-8, -8, 136, 16), 0.2f, 1.0f, 0.0f, 1.0f);
        device.PopColor();
        device.PopMatrix();
    }
    device.PopMatrix();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}
