// The artefacts' sparkling lights and the two timed effects of a whole artefact drawn from them.
#include <algorithm>
#include <cmath>

#include "artefacts/Artefact.h"
#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "render/RenderDevice.h"

namespace {

constexpr float kPi = 3.1415925f;
constexpr int kLightKeys = 16;

// A raw value of 0 gives base and 32767 gives base + range: 222.999 and 32 span 32 to 254.999,
// which still truncates to 254.
float RandomKey(float range, float base) { return static_cast<float>(RandomRaw()) / 32767.0f * range + base; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A push-out that eases back to rest over the last stretch of an effect: 7.9 at most, 0 once at rest.
float EasedReturn(float v) {
    // The 7.9 meets the outward move of DrawCollectedFlash, where 8 * sin(0.9 * pi / 2) is about
    // 7.90 when the return begins.
    const float eased = ease(Clamp01(v), 0.0f, 1.0f);
    if (eased <= 0.0f) return 0.0f;
    if (eased >= 1.0f) return 7.9f;
    return 7.9f * eased;
}

// The curve value loses its fraction before the factor is applied: 1.9 at 0.6 gives 0, not 1. The
// result is not limited to 0..255, so callers must do that before narrowing it to a byte.
int ChannelOf(float curveValue, float factor) {
    return TruncateToInt(static_cast<float>(TruncateToInt(curveValue)) * factor);
}

}  // namespace

// Fills the four curves with 16 random keys each and starts over until at least 4 alpha keys
// exceed 128. Red and green start from 128 and alpha and blue from 32, so the lights vary more in
// strength and blue than in red and green.
void Artefact::GenerateLightColors() {
    SplinePath<float>* curves[] = {&_alphaCurve, &_redCurve, &_greenCurve, &_blueCurve};
    float first[4] = {};
    int bright = 0;
    // A palette needs a few bright moments, or its lights would hardly show.
    do {
        for (SplinePath<float>* curve : curves) curve->Clear();
        bright = 0;
        for (int k = 0; k < kLightKeys; ++k) {
            const float keys[4] = {RandomKey(222.999f, 32.0f), RandomKey(126.999f, 128.0f),
                                   RandomKey(126.999f, 128.0f), RandomKey(222.999f, 32.0f)};
            for (int c = 0; c < 4; ++c) {
                curves[c]->addKey(keys[c]);
                if (k == 0) first[c] = keys[c];
            }
            if (keys[0] > 128.0f) ++bright;
        }
    } while (bright < 4);
    // The last key repeats the first, so the colours run round without a jump.
    for (int c = 0; c < 4; ++c) {
        curves[c]->addKey(first[c]);
        curves[c]->CalculateGradient(false);
    }
}

void Artefact::DrawElementLights(int i, float t, float alphaFactor, float scale, int dx, int dy) {
    if (!IsElementIndex(i)) {
        Assert(0 <= i && i < (int)_elements.size());
        return;
    }
    // "#Light" is missing from the resources: that is reported once where it was looked up.
    if (!LightTexture()) return;
    RenderDevice& render = TheRenderDevice();
    render.SetBlendMode(RenderDevice::BLEND_ADD);
    render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    Texture::Bind(LightTexture());
    const ArtefactElement& element = _elements[static_cast<size_t>(i)];
    const float n = static_cast<float>(element.number);
    for (size_t index = 0; index < element.lights.size(); ++index) {
        const float k = static_cast<float>(index);
        // Each light runs through the colours at its own speed, 0.012 to 0.028 of a round per unit
        // of t, and from its own start. For t = 10, n = 2 and k = 1 the phase is about 0.211 + 1.5
        // + 0.3 = 2.011, so f is about 0.011.
        const float phase = t * (std::sin(n + k) * 0.008f + 0.02f) + n * 0.75f + k * 0.3f;
        float f = phase - std::trunc(phase);
        if (!std::isfinite(f)) f = 0.0f;
        const int a = ChannelOf(_alphaCurve.getGlobalFrame(f), alphaFactor);
        if (a < 0) continue;
        const int r = std::min(255, ChannelOf(_redCurve.getGlobalFrame(f), 1.0f));
        const int g = std::min(255, ChannelOf(_greenCurve.getGlobalFrame(f), 1.0f));
        const int b = std::clamp(ChannelOf(_blueCurve.getGlobalFrame(f), 1.0f), 0, 255);
        const Point& p = element.lights[index];
        // The two waves on each axis move a light at most 2 units from its point, and k keeps
        // neighbours out of step.
        const float x = p.x + dx + std::sin(1.3f * t + 2 * k) + std::sin(1.5f * t + 3 * k);
        const float y = p.y + dy + std::cos(1.23f * t + k) + std::sin(1.43f * t - 4 * k);
        render.PushMatrix();
        render.Translate(x, y, 0.0f);
        // Scaling comes after the move, so it sizes the light without shifting its position. The
        // 64-unit quad is centred on the origin and measures 19.2 units at scale 1.
        render.ScaleUniform(0.3f * scale);
        render.PushColor(Color(static_cast<unsigned char>(std::max(0, r)), static_cast<unsigned char>(std::max(0, g)),
                               static_cast<unsigned char>(b), static_cast<unsigned char>(std::min(255, a))));
        render.DrawTexturedQuad(-32, -32, 64, 64);
        render.PopColor();
        render.PopMatrix();
    }
    render.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// Needs a valid index and a loaded _fullTex, which both callers check before their loops. The
// push-out moves lights and piece together, while the rotation and alpha are set after the lights
// and touch only the piece.
void Artefact::DrawShakenElement(int i, float pushOut, float lightTime, float lightScale, const Point& lightOffset,
                                 float angle, float alpha, const Point& pos) {
    RenderDevice& render = TheRenderDevice();
    const ArtefactElement& element = _elements[static_cast<size_t>(i)];
    render.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    render.PushMatrix();
    // Outward from the picture's centre; a piece centred on it has no outward and stays in place.
    const int dirX = element.x + element.cx - _fullTex->_imageWidth / 2;
    const int dirY = element.y + element.cy - _fullTex->_imageHeight / 2;
    const float length = std::sqrt(static_cast<float>(dirX) * dirX + static_cast<float>(dirY) * dirY);
    // Dividing by the length makes the distance independent of how far out the piece lies: a
    // direction of (30, 40) with a push-out of 5 moves it by (3, 4).
    if (length > 0.0f) render.Translate(pushOut * dirX / length, pushOut * dirY / length, 0.0f);
    render.SetBlendMode(RenderDevice::BLEND_ADD);
    DrawElementLights(i, lightTime, 1.0f, lightScale, lightOffset.x, lightOffset.y);
    // DrawElementLights returns early without the light texture and then leaves the blend mode as
    // it was, so the additive mode set above must be undone here.
    render.SetBlendMode(RenderDevice::BLEND_NORMAL);
    render.PushMatrix();
    const float halfW = element.bigTexture._imageWidth / 2.0f;
    const float halfH = element.bigTexture._imageHeight / 2.0f;
    render.Translate(halfW, halfH, 0.0f);
    render.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
    render.Translate(-halfW, -halfH, 0.0f);
    Assert(0 <= alpha && alpha <= 1);
    render.PushAlpha(Clamp01(alpha));
    if (element.bigTexture._texture) {
        Texture::Bind(&element.bigTexture);
        render.DrawTexturedQuad(pos.x + element.x, pos.y + element.y, element.bigTexture._textureWidth,
                                element.bigTexture._textureHeight);
    }
    render.PopAlpha();
    render.PopMatrix();
    render.PopMatrix();
}

// Pieces move outward until t = 0.9 and are back in place at 1. From then on the whole picture
// lies underneath while they fade out, until 1.3, and the lights shrink to nothing at 1.4. The
// shake and light time use tc, which stops at 1, so a fading piece holds its last angle.
void Artefact::DrawCollectedFlash(float t, const Point& pos, bool smallLightOffset) {
    if (!_fullTex) return;
    RenderDevice& render = TheRenderDevice();
    const float tc = std::min(t, 1.0f);
    if (t >= 1.0f && _fullTex->_texture) {
        render.SetBlendMode(RenderDevice::BLEND_NORMAL);
        Texture::Bind(_fullTex.get());
        render.DrawTexturedQuad(pos.x, pos.y, _fullTex->_textureWidth, _fullTex->_textureHeight);
    }
    for (int i = 0; i < GetElementCount(); ++i) {
        const ArtefactElement& element = _elements[static_cast<size_t>(i)];
        // At t = 1.15 this is 0.15 / 0.3, half faded.
        const float alpha = t < 1.0f ? 1.0f : std::max(0.0f, (1.3f - t) / 0.3f);
        float pushOut = 0.0f;
        if (t <= 0.9f) {
            pushOut = 8.0f * std::sin(t * kPi / 2);
        } else if (t <= 1.0f) {
            pushOut = EasedReturn((1.0f - t) / 0.1f);
        }
        const float lightScale =
            tc < 0.95f ? 3.5f * std::sin(tc * kPi / 2) : std::max(0.0f, (1.4f - t) * 3.4f / 0.45f);
        Point lightOffset(element.x, element.y);
        if (smallLightOffset) {
            // Centres the small picture's frame on the piece's centre: x = 100, cx = 40 and a
            // small width of 50 give 115.
            lightOffset = Point(TruncateToInt(element.x + element.cx - element.smallTexture._imageWidth * 0.5f),
                                TruncateToInt(element.y + element.cy - element.smallTexture._imageHeight * 0.5f));
        }
        const float angle = std::sin((i + tc * kPi) * 40) * std::sin(1.3f * i + tc * kPi) * 1.5f * (tc + 0.2f);
        DrawShakenElement(i, pushOut, tc, lightScale, lightOffset, angle, alpha, pos);
    }
}

// Unlike the collected flash, this draws no whole picture and keeps the pieces opaque. Push-out
// ends at t = 0.8, lights and shake at 1, so from then on the pieces rest in their places.
void Artefact::DrawAssembleEffect(float t, const Point& pos) {
    if (!_fullTex) return;
    for (int i = 0; i < GetElementCount(); ++i) {
        const ArtefactElement& element = _elements[static_cast<size_t>(i)];
        float pushOut = 0.0f;
        if (t <= 0.65f) {
            pushOut = 8.0f * std::sin(t * kPi / 2);
        } else if (t <= 0.8f) {
            pushOut = EasedReturn((0.8f - t) / 0.15f);
        }
        const float lightScale = t < 0.95f ? 3.5f * std::sin(t * kPi / 2) : 3.5f * (1.0f - Clamp01((t - 0.95f) / 0.05f));
        // The wobble is frozen at 0.85 so that the rest of the effect only shrinks the angle it
        // had reached: at t = 0.925 half of it is left.
        const float a = std::min(t, 0.85f);
        float angle = std::sin((i + a) * kPi * 40) * 1.5f * std::sin(1.3f * i + a * kPi) * (a + 0.2f);
        if (t > 0.85f) angle *= 1.0f - Clamp01((t - 0.85f) / 0.15f);
        DrawShakenElement(i, pushOut, std::min(1.0f, 1.4f * t), lightScale, Point(element.x, element.y), angle, 1.0f,
                          pos);
    }
}
