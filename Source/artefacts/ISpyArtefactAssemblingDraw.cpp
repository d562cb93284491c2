// The drawing of an artefact while it is assembled: its place in every state, the show effects of found
// elements, the flight into the panel, the flip to the tick, the assembled flash and the crystals' wave,
// breaking and pulses. Drawing changes nothing but the tick sound's flag, the breaking's start (with its
// message) and one finished dust effect.
#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "artefacts/ArtefactTrajectory.h"
#include "artefacts/ArtefactWrapper.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"
#include "fx/EffectsContainer.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/SmoothTextureChanger.h"

namespace {

// The value lies just below pi, so sin(kPi * x) stays non-negative for x in 0..1 and an alpha
// built from it does not dip below zero at the end of a phase.
constexpr float kPi = 3.1415925f;
const Vector3 kAxisZ(0.0f, 0.0f, 1.0f);
const Vector3 kAxisY(0.0f, 1.0f, 0.0f);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The picture at its texture size with its lower-left corner at (x, y); one that was never uploaded is skipped.
void DrawPicture(const RectangleTexture* texture, int x, int y) {
    if (!texture || !texture->_texture) return;
    Texture::Bind(texture);
    TheRenderDevice().DrawTexturedQuad(x, y, texture->_textureWidth, texture->_textureHeight);
}

// An alpha already reported when outside 0..1 goes to the device inside it.
void PushAlpha(float alpha) { TheRenderDevice().PushAlpha(Clamp01(alpha)); }

// The blend mode is set, not stacked: Normal() goes to BLEND_NORMAL rather than back to the mode
// before, so an Additive() left without its Normal() would brighten whatever is drawn next.
void Additive() { TheRenderDevice().SetBlendMode(RenderDevice::BLEND_ADD); }
void Normal() { TheRenderDevice().SetBlendMode(RenderDevice::BLEND_NORMAL); }

// The optical nudge that centres a digit of the remaining count.
float CountNudge(int remaining) {
    switch (remaining) {
    case 2: return -0.5f;
    case 3:
    case 4:
    case 7:
    case 9:
    case 10: return -1.0f;
    case 5: return -1.4f;
    case 6: return -0.4f;
    // Other counts, such as 1 and 8, stay on the circle's centre. DrawCount applies the nudge
    // before it scales the text, so the values are in unscaled units.
    default: return 0.0f;
    }
}

// The way from the crystal's centre to an element's centre, vertical distances halved; none for an element
// centred on the crystal.
FPoint PushDirection(const Point& d) {
    // Halving y before normalising keeps the length at 1 but leans the direction towards the
    // horizontal: d = (30, 80) gives x = 30, y = 40, length 50 and so (0.6, 0.8).
    const float x = static_cast<float>(d.x), y = 0.5f * static_cast<float>(d.y);
    const float length = std::sqrt(x * x + y * y);
    return length > 0.0f ? FPoint(x / length, y / length) : FPoint(0.0f, 0.0f);
}

// One phase of an element's pulse: where it is pushed, how it shakes, grows, glows and sparkles.
struct Pulse {
    // DrawPulsingElement doubles this and applies it inside its rotation and scale, so an offset
    // of 3 moves an unscaled picture by 6 units.
    FPoint offset;
    float shake = 0.0f;  // the factor of the shake angle (the breaking's last phase: the spin itself)
    float scale = 1.0f;
    // The alpha of two additive passes over the picture. DrawPulsingElement asserts that it lies
    // in 0..1, so a new phase has to keep within that range.
    float lumin = 0.0f;
    // The strength handed to DrawElementLights; the wave passes 0.4 of it, the breaking passes it
    // whole.
    float lights = 0.0f;
    // WavePulse leaves this out of its initialiser lists and so keeps the default 1; the breaking
    // fades elements with it.
    float alpha = 1.0f;
};

// Maps a pulse timer in 0..1 to push out, shake harder, swell, fall back and fade. The end values
// of one phase are the start values of the next, so changing a number in one branch needs the same
// change in its neighbour or the element jumps. At p = 1 the element is back at rest with no glow
// or lights, so a finished one can go on being drawn.
Pulse WavePulse(float p, const FPoint& push) {
    Pulse pulse;
    if (p <= 0.25f) {
        const float u = Clamp01(p / 0.25f);
        pulse = {push * ease(u, 0.3f, 0.3f), 0.3f * u, 1.0f, 0.5f * u, u};
    } else if (p <= 0.5f) {
        const float u = Clamp01((p - 0.25f) / 0.25f);
        pulse = {push, 0.3f + 0.7f * u, 1.0f, 0.5f + 0.3f * u, 1.0f + u};
    } else if (p <= 0.55f) {
        const float u = Clamp01((p - 0.5f) / 0.05f);
        // The fourth power stops the shake almost at once: halfway through this short phase its
        // factor is already 0.5^4 = 0.0625, while the picture swells towards 1.3.
        pulse = {push, std::pow(1.0f - u, 4.0f), 1.0f + 0.3f * ease(u, 0.0f, 1.0f), 0.8f + 0.2f * u, 2.0f};
    } else if (p <= 0.65f) {
        const float u = Clamp01((p - 0.55f) / 0.1f);
        // The push is eased back to zero while the swelling shrinks: p = 0.6 gives u = 0.5, scale
        // 1.15, lumin 0.95 and lights 1.5.
        pulse = {push * ease(1.0f - u, 0.3f, 0.3f), 0.0f, 1.3f - 0.3f * u, 1.0f - 0.1f * u, 2.0f - u};
    } else {
        const float u = Clamp01((p - 0.65f) / 0.35f);
        pulse = {FPoint(0.0f, 0.0f), 0.0f, 1.0f, 0.9f * (1.0f - u), 1.0f - u};
    }
    return pulse;
}

// Unlike WavePulse this takes the shake itself, because its last phase swaps the shaking for a
// one-way turn that must not be multiplied by it. DrawBreaking multiplies the result by
// _shakeAngle in all phases.
Pulse BreakingPulse(float p, const FPoint& push, float shake) {
    Pulse pulse;
    if (p <= 0.3f) {
        const float u = Clamp01(p / 0.3f);
        pulse = {push * ease(u, 0.3f, 0.3f), 0.3f * u * shake, 1.0f, 0.5f * u, u, 1.0f};
    } else if (p <= 0.6f) {
        const float u = Clamp01((p - 0.3f) / 0.3f);
        pulse = {push, (0.3f + 0.7f * u) * shake, 1.0f, 0.4f + 0.4f * u, 1.0f + u, 1.0f};
    } else if (p <= 0.65f) {
        const float u = Clamp01((p - 0.6f) / 0.05f);
        pulse = {push, std::pow(1.0f - u, 4.0f) * shake, 1.0f + 0.3f * ease(u, 0.0f, 1.0f), 0.8f + 0.2f * u, 2.0f, 1.0f};
    } else {
        const float u = Clamp01((p - 0.65f) / 0.35f);
        const float e = ease(u, 0.3f, 0.3f);
        // The element flies outward from 1 to 21 times its push while it turns and fades with the
        // square of the time left: p = 0.825 gives u = 0.5, scale 1.15, lumin 0.95 and alpha 0.25.
        // Alpha reaches 0 just as the movement ends.
        pulse = {push * (1.0f + 20.0f * e), -177.0f * e, 1.3f - 0.3f * u, 1.0f - 0.1f * u, 2.0f - u, (1 - u) * (1 - u)};
    }
    return pulse;
}

}  // namespace

// The lower-left corner for whatever follows a drag. Code that draws at _pos instead leaves out
// both the picture's shift and the drag.
Point ISpyArtefactAssembling::PictureOrigin() const {
    return Point(_pos.x + _pictureShift.x + _dragDelta.x, _pos.y + _pictureShift.y + _dragDelta.y);
}

// Placed by _basePos, so the back does not move with _pictureShift or _dragDelta.
void ISpyArtefactAssembling::DrawBackPicture() {
    if (_backChanger) _backChanger->Draw(_basePos.x, _basePos.y);
}

// Tests _showSubstrate itself, so callers need no check of their own.
void ISpyArtefactAssembling::DrawSubstrate() {
    if (!_showSubstrate) return;
    const Point o = PictureOrigin();
    DrawPicture(_artefact->GetSubstrTexture(), o.x, o.y);
}

void ISpyArtefactAssembling::DrawFull(const Point& at) { DrawPicture(_artefact->GetFullTexture(), at.x, at.y); }

void ISpyArtefactAssembling::DrawElementPicture(int i, int x, int y) {
    DrawPicture(&_artefact->GetElement(i).bigTexture, x, y);
}

// Draws the full picture scaled and turned about its centre, with that centre landing on (x, y).
// It binds no texture: the caller binds either the picture or its alpha first, so one routine
// draws both the artefact and its shadow.
void ISpyArtefactAssembling::DrawPictureAt(float s, float angle, float x, float y) {
    const RectangleTexture* full = _artefact->GetFullTexture();
    // Leaving before PushMatrix keeps the matrix stack balanced.
    if (!full || !full->_texture) return;
    const Point& centre = _artefact->GetCenter();
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    render.Translate(x, y, 0.0f);
    render.Scale(s, s, 1.0f);
    render.Rotate(kAxisZ, angle);
    // The transform given last acts on the quad first: the centre is brought to the origin, then
    // turned, scaled and carried to (x, y).
    render.Translate(static_cast<float>(-centre.x), static_cast<float>(-centre.y), 0.0f);
    render.DrawTexturedQuad(0, 0, full->_textureWidth, full->_textureHeight);
    render.PopMatrix();
}

void ISpyArtefactAssembling::DrawDust() {
    if (EffectsContainer* dust = Effects("AssembledDust")) dust->Draw();
}

// Picks the drawing by state. A flying artefact that is not a crystal gets just its resting place
// drawn here; its moving picture comes from a separate call to DrawFlight(), as the show effects
// come from DrawShowEffects().
void ISpyArtefactAssembling::Draw() {
    RenderDevice& render = TheRenderDevice();
    const Point o = PictureOrigin();
    switch (_state) {
    case STATE_SHOW:
    case STATE_WAITING_FOR_STATISTICS:
        if (!_isCrystal && !_isMatch3) DrawBackPicture();
        if (_showSubstrate) {
            Assert(0 <= _substrAlpha && _substrAlpha <= 1);
            PushAlpha(_substrAlpha);
            DrawSubstrate();
            render.PopAlpha();
        }
        if (!_isMatch3) {
            const bool showFound = _showType == ShowType::FOUND_ELEMENTS_SHOW;
            for (int i = 0; i < GetNumOfElements(); ++i) {
                // The show type decides which half is visible: FOUND_ELEMENTS_SHOW draws the
                // elements already found, the other type draws those still to be found, so they
                // vanish one by one.
                if (_pArtefact->IsElementFound(i) != showFound) continue;
                const ArtefactElement& element = _artefact->GetElement(i);
                DrawElementPicture(i, o.x + element.x, o.y + element.y);
            }
        }
        // The full picture goes over the elements, at _pos without shift or drag.
        if (_state == STATE_WAITING_FOR_STATISTICS) DrawFull(_pos);
        if (_state == STATE_SHOW) DrawCount(0.0f);
        break;
    case STATE_FLY:
        if (_isCrystal) {
            DrawSubstrate();
            DrawFlight();
            break;
        }
        // From here a flight and a finished artefact look alike: what stays behind in the panel is
        // timed from _startFly in both states.
        [[fallthrough]];
    case STATE_DONE:
        DrawDust();
        if (_showType == ShowType::MISSING_ELEMENTS_SHOW && !_isMatch3) {
            // Time since take-off, cut into a wait, the flip and the finished tick. With a delay
            // of 0.5 and a tick time of 1, e = 1.0 gives DrawTick(0.5), the middle of the flip.
            const float e = _timer - _startFly;
            if (e < _tickDelay) {
                DrawBackPicture();
                DrawSubstrate();
            } else if (e < _tickDelay + _tickTime) {
                // Drawing runs every frame, so the flag keeps the sound to the first frame of the
                // flip.
                if (!_tickSoundPlayed) {
                    Sound::soundSystem.PlaySample("big_tick_appearing");
                    _tickSoundPlayed = true;
                }
                DrawTick((e - _tickDelay) / _tickTime);
            } else {
                // A full turn leaves the tick facing the viewer, so the last frame of the flip
                // simply stays.
                DrawTick(1.0f);
            }
        } else if (_showType == ShowType::FOUND_ELEMENTS_SHOW) {
            DrawSubstrate();
            if (!_isBonusCrystal) {
                for (int i = 0; i < GetNumOfElements(); ++i) {
                    const ArtefactElement& element = _artefact->GetElement(i);
                    DrawElementPicture(i, _pos.x + element.x, _pos.y + element.y);
                }
            }
        }
        break;
    case STATE_ASSEMBLE_EFFECT:
        // Until _waveStarted is set the crystal's elements rest in place under the whole picture;
        // afterwards DrawCrystalWave takes over.
        if (_isCrystal && _waveStarted == 0.0f) {
            DrawSubstrate();
            for (int i = 0; i < GetNumOfElements(); ++i) {
                const ArtefactElement& element = _artefact->GetElement(i);
                DrawElementPicture(i, _pos.x + element.x, _pos.y + element.y);
            }
            // The whole crystal fades in with its last element; one set found all at once shows at once.
            const bool fading = _artefact->IsElementIndex(_lastFoundElement) && _pArtefact->IsShowEffect(_lastFoundElement);
            PushAlpha(fading ? _pArtefact->GetShowEffectProgress(_lastFoundElement) : 1.0f);
            DrawFull(_pos);
            render.PopAlpha();
        } else if (_isCrystal) {
            DrawCrystalWave();
        } else {
            DrawBackPicture();
            DrawCollected();
        }
        break;
    case STATE_SHOW_FOR_NEXT_LEVEL: break;
    case STATE_TUTORIAL_EFFECT:
        DrawBackPicture();
        DrawTutorialEffect();
        break;
    default: Assert(false); break;
    }
}

// Draws the elements whose show effect is running: the picture, a second pass that gains strength
// with the progress, and a glow on top. Other states are ignored, so it can be called whatever the
// state.
void ISpyArtefactAssembling::DrawShowEffects() {
    if (_state != STATE_SHOW && _state != STATE_ASSEMBLE_EFFECT) return;
    RenderDevice& render = TheRenderDevice();
    const Point o = PictureOrigin();
    for (int i = 0; i < GetNumOfElements(); ++i) {
        if (!_pArtefact->IsShowEffect(i)) continue;
        const ArtefactElement& element = _artefact->GetElement(i);
        const int x = o.x + element.x, y = o.y + element.y;
        DrawElementPicture(i, x, y);
        const float nt = _pArtefact->GetShowEffectProgress(i);
        Assert(0.f <= nt && nt <= 1.f);
        PushAlpha(nt);
        DrawElementPicture(i, x, y);
        render.PopAlpha();
        // The glow climbs to 0.8 by nt = 0.2, swells along half a sine to 1.0 at nt = 0.4, is back
        // at 0.8 by 0.6 and fades to 0 at 1. The pieces meet at 0.8, which avoids a flicker.
        float glow = 0.0f;
        if (nt < 0.2f) {
            glow = 0.8f * Clamp01(nt / 0.2f);
        } else if (nt < 0.6f) {
            glow = 0.8f + 0.2f * Clamp01(std::sin((nt - 0.2f) * kPi / 0.4f));
        } else {
            glow = 0.8f * (1.0f - Clamp01((nt - 0.6f) / 0.4f));
        }
        Additive();
        PushAlpha(glow);
        // Two additive passes give up to twice the brightness that one alpha, capped at 1, could
        // add.
        DrawElementPicture(i, x, y);
        DrawElementPicture(i, x, y);
        render.PopAlpha();
        Normal();
    }
}

// Draws the moving picture with its shadow. A crystal goes straight from _pos to _crystalPos;
// other artefacts follow _trajectory, which supplies position, scale, lift and opacity.
void ISpyArtefactAssembling::DrawFlight() {
    if (_state != STATE_FLY) return;
    RenderDevice& render = TheRenderDevice();
    const RectangleTexture* full = _artefact->GetFullTexture();
    const Point& centre = _artefact->GetCenter();
    if (_isCrystal) {
        // A flight time of zero counts as already arrived, which avoids dividing by zero.
        const float normalizedTime = _crystalFlyTime > 0.0f ? (_timer - _startFly) / _crystalFlyTime : 1.0f;
        Assert(0.f <= normalizedTime && normalizedTime <= 1.f);
        const float e = ease(Clamp01(normalizedTime), 0.3f, 0.3f);
        const FPoint p = lerp<FPoint>(FPoint(_pos.x, _pos.y), FPoint(_crystalPos.x, _crystalPos.y), e);
        // One full swing over the way: 6 degrees at e = 0.25, -6 at e = 0.75 and about 0 at both
        // ends, so the crystal leaves and lands upright.
        const float angle = 6.0f * std::sin(2 * kPi * e);
        Texture::BindAlpha(full);
        render.PushColor(_shadowColorLow);
        // p is the picture's lower-left corner, while DrawPictureAt expects the centre, hence the
        // added offset. The shadow comes first so that the picture covers it.
        DrawPictureAt(1.0f, angle, p._x + centre.x, p._y + centre.y);
        render.PopColor();
        Texture::Bind(full);
        DrawPictureAt(1.0f, angle, p._x + centre.x, p._y + centre.y);
        return;
    }
    if (!_isMatch3) DrawSubstrate();
    Assert(_trajectory != NULL);
    // An arrived artefact is no longer drawn here, though the substrate above still is.
    if (!_trajectory || _trajectory->GetState() == ArtefactTrajectory::STATE_ARRIVED) return;
    const float t = _timer - _startFly;
    const FPoint pos = _trajectory->GetPosition(t);
    const float s = _trajectory->GetScale(t);
    const float lift = _trajectory->GetLift(t);
    const float op = _trajectory->GetOpacity(t);
    Color shadow = lerp<Color>(_shadowColorLow, _shadowColorHigh, lift);
    // The shadow fades with the artefact: an alpha of 200 at opacity 0.5 becomes 100. Without this
    // a faded picture would keep a full shadow.
    shadow.alpha = lerp<unsigned char>(0, shadow.alpha, op);
    Texture::BindAlpha(full);
    render.PushColor(shadow);
    // Lift pushes the shadow away and enlarges it; at lift 0 it lies exactly under the picture.
    // Unlike the crystal's path, the trajectory's position is used as the centre itself.
    DrawPictureAt((1 + _shadowScaleGain * lift) * s, 0.0f, pos._x + _shadowOffset.x * lift,
                  pos._y + _shadowOffset.y * lift);
    render.PopColor();
    Texture::Bind(full);
    PushAlpha(op);
    DrawPictureAt((1 + _liftScaleGain * lift) * s, 0.0f, pos._x, pos._y);
    render.PopAlpha();
}

// Draws the remaining count and, over it, an additive copy whose strength and size follow lumin;
// at lumin 0 the copy adds nothing.
void ISpyArtefactAssembling::DrawCount(float lumin) {
    Assert(0 <= lumin && lumin <= 1);
    if (!_showCount) return;
    RenderDevice& render = TheRenderDevice();
    render.BindFont(_countFont);
    const std::string text = ToString(_remaining);
    render.PushMatrix();
    render.Translate(_circlePos.x + CountNudge(_remaining), static_cast<float>(_circlePos.y), 0.0f);
    render.ScaleUniform(0.875f);
    render.DrawString(0, 0, text, 1.0f, true, 2);
    Additive();
    // This multiplies the 0.875 already on the matrix: at lumin 1 the copy is drawn at 0.875 * 8 /
    // 7 = 1.0, slightly larger than the count beneath it.
    render.ScaleUniform(1.0f + lumin / 7.0f);
    PushAlpha(lumin);
    render.DrawString(0, 0, text, 1.0f, true, 2);
    render.PopAlpha();
    Normal();
    render.PopMatrix();
}

void ISpyArtefactAssembling::DrawTutorialEffect() {
    Assert(_state == STATE_TUTORIAL_EFFECT);
    DrawSubstrate();
    // The maximum holds the effect at its first frame while _tutorialStart is still ahead of the
    // timer.
    const float normalizedTime = std::max(0.0f, (_timer - _tutorialStart) / _tutorialTime);
    Assert(0.f <= normalizedTime && normalizedTime <= 1.f);
    const float nt = Clamp01(normalizedTime);
    // The count flashes once in the last 40 percent: nt = 0.8 gives sin(pi / 2) = 1, and both ends
    // give 0.
    DrawCount(nt > 0.6f ? Clamp01(std::sin((nt - 0.6f) * kPi / 0.4f)) : 0.0f);
    const Point o = PictureOrigin();
    RenderDevice& render = TheRenderDevice();
    render.PushMatrix();
    // The effect is drawn at (0, 0), so the matrix carries it to the picture's corner.
    render.Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
    _artefact->DrawAssembleEffect(nt, Point(0, 0));
    render.PopMatrix();
}

// Flips the back about its centre, with t from 0 to 1. The turn about the vertical axis is half
// the angle, so at t = 0.5 it is 90 degrees and the back stands edge-on; there the substrate gives
// way to the tick and the swap is not seen.
void ISpyArtefactAssembling::DrawTick(float t) {
    RenderDevice& render = TheRenderDevice();
    const float angle = 360.0f * Clamp01(t);
    // Without a complete back texture the half size is zero and the flip turns about _basePos
    // itself.
    const Point half = _backArtefactComplete
                           ? Point(_backArtefactComplete->_imageWidth / 2, _backArtefactComplete->_imageHeight / 2)
                           : Point();
    const FPoint c(_basePos.x + half.x, _basePos.y + half.y);
    render.PushMatrix();
    render.Translate(c._x, c._y, 0.0f);
    render.Rotate(kAxisZ, angle);
    render.Rotate(kAxisY, angle / 2);
    if (_backChanger) _backChanger->Draw(-half.x, -half.y);
    if (t < 0.5f) {
        // DrawSubstrate uses panel coordinates, so the move to the centre is undone inside the
        // rotation; the substrate then turns about the same point as the back.
        render.Translate(-c._x, -c._y, 0.0f);
        DrawSubstrate();
        render.Translate(c._x, c._y, 0.0f);
    }
    render.PopMatrix();
    if (t >= 0.5f && _tickTexture) {
        const Point tickHalf(_tickTexture->_imageWidth / 2, _tickTexture->_imageHeight / 2);
        render.PushMatrix();
        render.Translate(static_cast<float>(_basePos.x + _tickOffset.x + tickHalf.x),
                         static_cast<float>(_basePos.y + _tickOffset.y + tickHalf.y), 0.0f);
        render.Rotate(kAxisZ, angle);
        // The extra 180 degrees start the tick from its reverse side: 270 at t = 0.5 is edge-on,
        // and 360 at t = 1 faces the viewer unmirrored.
        render.Rotate(kAxisY, angle / 2 + 180.0f);
        DrawPicture(_tickTexture, -tickHalf.x, -tickHalf.y);
        render.PopMatrix();
    }
}

// Fades the elements in over the substrate for _collectedFadeTime, then plays the artefact's flash
// for _collectedFlashTime. The state has to end by then, since later times fail the assertion
// below.
void ISpyArtefactAssembling::DrawCollected() {
    RenderDevice& render = TheRenderDevice();
    DrawSubstrate();
    const Point o = PictureOrigin();
    const float e = _timer - _assembleStart;
    if (e < _collectedFadeTime) {
        const float normalized = e / _collectedFadeTime;
        // The additive share is zero at both ends, so the elements do not jump when the flash
        // takes over; at normalized = 0.5 it is 0.25.
        const float a = 0.5f * normalized * std::sin(kPi * normalized);
        for (int i = 0; i < GetNumOfElements(); ++i) {
            const ArtefactElement& element = _artefact->GetElement(i);
            Assert(0 <= normalized && normalized <= 1);
            PushAlpha(normalized);
            DrawElementPicture(i, o.x + element.x, o.y + element.y);
            render.PopAlpha();
            Additive();
            Assert(0 <= a && a <= 1);
            PushAlpha(a);
            DrawElementPicture(i, o.x + element.x, o.y + element.y);
            render.PopAlpha();
            Normal();
        }
    } else {
        const float normalizedTime = (e - _collectedFadeTime) / _collectedFlashTime;
        Assert(0.f <= normalizedTime && normalizedTime <= 1.f);
        render.PushMatrix();
        render.Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
        // The time handed over runs from 0 to 1.54, not to 1.
        _artefact->DrawCollectedFlash(Clamp01(normalizedTime) * 1.1f * 1.4f, Point(0, 0), false);
        render.PopMatrix();
    }
    if (EffectsContainer* flash = Effects("FlashCollected")) flash->Draw();
}

// Draws one element about its own centre ec, with its lights underneath and its glow on top.
// Shared by the wave and the breaking, which differ in the pulse they feed in.
void ISpyArtefactAssembling::DrawPulsingElement(int i, const Point& ec, const FPoint& offset, float degrees,
                                                float scale, float lumin, float lights) {
    RenderDevice& render = TheRenderDevice();
    const ArtefactElement& element = _artefact->GetElement(i);
    render.PushMatrix();
    render.Translate(static_cast<float>(ec.x), static_cast<float>(ec.y), 0.0f);
    render.Rotate(kAxisZ, degrees);
    render.Scale(scale, scale, 1.0f);
    // Moves the element's centre to the origin so that it turns and grows in place. The offset
    // sits inside the rotation, so a pushed element also swings round ec as it turns.
    render.Translate(-element.cx + 2 * offset._x, -element.cy + 2 * offset._y, 0.0f);
    _artefact->DrawElementLights(i, std::min(_pArtefact->GetPulseTimer(i), 1.0f), 1.0f, lights, 0, 0);
    DrawElementPicture(i, 0, 0);
    Additive();
    Assert(0 <= lumin && lumin <= 1);
    PushAlpha(lumin);
    DrawElementPicture(i, 0, 0);
    DrawElementPicture(i, 0, 0);
    render.PopAlpha();
    Normal();
    render.PopMatrix();
}

// Draws the assembled crystal pulsing at its place in the panel or along the fly-away path.
// Elements run on their own pulse timers, so a difference between the timers is what makes the
// wave.
void ISpyArtefactAssembling::DrawCrystalWave() {
    RenderDevice& render = TheRenderDevice();
    if (_showSubstrate && !_isMatch3) DrawSubstrate();
    FPoint c(_crystalPos.x, _crystalPos.y);
    if (_isFlyingAway) c = _flyAwayPath.getGlobalFrame((_timer - _flyAwayStart) / _flyAwayTime);
    // Whole pixels for the pictures; the wobble below still turns about the unrounded position.
    const Point cp = c.ToPoint();
    const Point& centre = _artefact->GetCenter();
    render.PushMatrix();
    if (_isBonusCrystal) {
        const float e = _timer - _waveStartTime;
        // Two sines of unrelated frequencies give a sway that does not visibly repeat and stays
        // within 2 degrees either way.
        const float wobble = std::sin(2.1f * e) + std::sin(1.61f * e);
        // Turns about the crystal's centre. The dust and the elements drawn later share this
        // matrix and sway along; the substrate was drawn before it and stays still.
        render.Translate(c._x + centre.x, c._y + centre.y, 0.0f);
        render.Rotate(kAxisZ, wobble);
        render.Translate(-(c._x + centre.x), -(c._y + centre.y), 0.0f);
        // For its first second the bonus crystal's whole picture fades out beneath the separate
        // elements.
        if (e < 1.0f) {
            PushAlpha(1.0f - e);
            DrawFull(cp);
            render.PopAlpha();
        }
    }
    DrawDust();
    Assert(_showType == ShowType::FOUND_ELEMENTS_SHOW);
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const ArtefactElement& element = _artefact->GetElement(i);
        const float p = std::min(_pArtefact->GetPulseTimer(i), 1.0f);
        const Point ec(cp.x + element.x + element.cx, cp.y + element.y + element.cy);
        const FPoint push = PushDirection(Point(ec.x - (cp.x + centre.x), ec.y - (cp.y + centre.y))) *
                            _pArtefact->GetPushDistance(i);
        // A fast and a slow sine averaged, so the shake stays in -1..1 before _shakeAngle turns it
        // into degrees.
        const float shake = (std::sin(156 * p) + std::sin(41 * p)) / 2;
        const Pulse pulse = WavePulse(p, push);
        DrawPulsingElement(i, ec, pulse.offset, _shakeAngle * shake * pulse.shake, pulse.scale, pulse.lumin,
                           0.4f * pulse.lights);
    }
    // The whole picture goes over the pulsing elements, so a rising _assembledAlpha hides the
    // seams between them.
    PushAlpha(_assembledAlpha);
    DrawFull(cp);
    render.PopAlpha();
    render.PopMatrix();
}

// Draws the crystal shaking and then flying apart at _pos. The centre here is half the image size,
// not GetCenter() as in the wave.
void ISpyArtefactAssembling::DrawBreaking() {
    RenderDevice& render = TheRenderDevice();
    Assert(_showType == ShowType::FOUND_ELEMENTS_SHOW);
    const RectangleTexture* full = _artefact->GetFullTexture();
    const Point half = full ? Point(full->_imageWidth / 2, full->_imageHeight / 2) : Point();
    const Point cc(_pos.x + half.x, _pos.y + half.y);
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const ArtefactElement& element = _artefact->GetElement(i);
        const float p = std::min(_pArtefact->GetPulseTimer(i), 1.0f);
        const Point ec(_pos.x + element.x + element.cx, _pos.y + element.y + element.cy);
        const FPoint push = PushDirection(Point(ec.x - cc.x, ec.y - cc.y)) * _pArtefact->GetPushDistance(i);
        const float shake = (std::sin(156 * p) + std::sin(41 * p)) / 2;
        // 0.65 is where BreakingPulse starts to throw elements outward, so both numbers must
        // change together. The first element to pass it sends the message for the whole crystal,
        // and the effect is finished for that element alone.
        if (p > 0.65f && !_breakingStarted) {
            // Set before Send(), so a handler that led back into this drawing could not send the
            // message again.
            _breakingStarted = true;
            Send("Crystal breaking started");
            _pArtefact->FinishEffect(i);
        }
        const Pulse pulse = BreakingPulse(p, push, shake);
        Assert(0 <= pulse.alpha && pulse.alpha <= 1);
        PushAlpha(pulse.alpha);
        DrawPulsingElement(i, ec, pulse.offset, _shakeAngle * pulse.shake, pulse.scale, pulse.lumin, pulse.lights);
        render.PopAlpha();
    }
}

// Draws the whole artefact with one common time t: lights under it and a glow of strength alpha
// over it.
void ISpyArtefactAssembling::DrawFoundElements(float alpha, float t) {
    RenderDevice& render = TheRenderDevice();
    if (_showSubstrate && !_isMatch3) DrawSubstrate();
    DrawDust();
    Assert(_showType == ShowType::FOUND_ELEMENTS_SHOW);
    t = std::min(t, 1.0f);
    // The lights rise to 3 by t = 0.6, hold until 0.8 and are out at 1: t = 0.3 and t = 0.9 both
    // give 1.5, of which 0.4 is passed on.
    float lights = 3.0f;
    if (t <= 0.6f) {
        lights = 3.0f * Clamp01(t / 0.6f);
    } else if (t > 0.8f) {
        lights = 3.0f * (1.0f - Clamp01((t - 0.8f) / 0.2f));
    }
    const Point o = PictureOrigin();
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const ArtefactElement& element = _artefact->GetElement(i);
        _artefact->DrawElementLights(i, t, 1.0f, 0.4f * lights, o.x + element.x, o.y + element.y);
    }
    DrawFull(_pos);
    Additive();
    float a = alpha;
    // The glow dies away over the last 30 percent; t = 0.85 leaves half of alpha.
    if (t > 0.7f) a = alpha * (1.0f - Clamp01((t - 0.7f) / 0.3f));
    Assert(0 <= alpha && alpha <= 1);
    PushAlpha(a);
    DrawFull(_pos);
    DrawFull(_pos);
    render.PopAlpha();
    Normal();
}

// The variant in which elements appear by their own pulse timers, sped up or slowed down by
// factor, before the glow of the whole picture takes over.
void ISpyArtefactAssembling::DrawFoundElementsAt(float alpha, float factor) {
    RenderDevice& render = TheRenderDevice();
    if (_showSubstrate && !_isMatch3) DrawSubstrate();
    DrawDust();
    Assert(_showType == ShowType::FOUND_ELEMENTS_SHOW);
    const Point o = PictureOrigin();
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const float q = std::min(_pArtefact->GetPulseTimer(i) * factor, 1.0f);
        // A finished element is not drawn; its glow and lights have just reached zero.
        if (q >= 1.0f) continue;
        float glow = 0.0f, lights = 0.0f, ea = 1.0f;
        if (q <= 0.25f) {
            const float u = Clamp01(4 * q);
            lights = u;
            ea = 0.0f;
        } else if (q <= 0.5f) {
            // Neighbouring phases meet in their values here too: q = 0.375 gives u = 0.5, a glow
            // of 0.35 * alpha, lights 1.75 and an element alpha of 0.4.
            const float u = Clamp01(4 * (q - 0.25f));
            glow = 0.7f * alpha * u;
            lights = 1.0f + 1.5f * u;
            ea = 0.8f * u;
        } else if (q <= 0.75f) {
            const float u = Clamp01(4 * (q - 0.5f));
            glow = lerp<float>(0.7f * alpha, alpha, u);
            lights = 2.5f;
            ea = 0.8f + 0.2f * u;
        } else {
            const float u = Clamp01(4 * (q - 0.75f));
            glow = alpha * (1.0f - u);
            lights = 2.5f * (1.0f - u);
        }
        const ArtefactElement& element = _artefact->GetElement(i);
        const int x = o.x + element.x, y = o.y + element.y;
        render.PushMatrix();
        Assert(0 <= alpha && alpha <= 1);
        PushAlpha(ea);
        DrawElementPicture(i, x, y);
        Additive();
        Assert(0 <= glow && glow <= 1);
        PushAlpha(glow);
        DrawElementPicture(i, x, y);
        DrawElementPicture(i, x, y);
        render.PopAlpha();
        Normal();
        render.PopMatrix();
        render.PopAlpha();
        _artefact->DrawElementLights(i, q, 1.0f, 0.4f * lights, x, y);
    }
    // Element 0 times the glow of the whole picture, hence the check that there is one.
    if (GetNumOfElements() > 0) {
        const float q0 = std::min(_pArtefact->GetPulseTimer(0) * factor, 1.0f);
        if (q0 > 0.75f) {
            Additive();
            // Rises over element 0's last quarter: q0 = 0.875 gives half of alpha, and once its
            // timer has run out the glow stays at alpha.
            const float a = (q0 - 0.75f) * alpha * 4;
            Assert(0 <= a && a <= 1);
            PushAlpha(a);
            DrawFull(_pos);
            DrawFull(_pos);
            render.PopAlpha();
            Normal();
        }
    }
}
