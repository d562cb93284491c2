/*
 * Reads, moves and draws the small moving things of a backdrop: waves, flags, gulls, walking
 * people, trees and blinds. Menus::ReadRecords empties a list and has Read fill one record per
 * matching element; from then on a record's clock or phase drives it, and Draw works out the pose
 * from the current values, for blinds together with the rain. Flags and blinds share ClothWave and
 * are drawn as narrow shaded strips, the others as one picture each. Random start values or
 * durations keep gulls, people, trees and blinds from moving in step.
 */
#include "map/FonShore.h"

#include <algorithm>
#include <cmath>

#include "core/Bool.h"
#include "core/Log.h"
#include "core/Random.h"
#include "fx/PlaneRain.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

constexpr float kPi = 3.14159265f;

// Cuts off the fraction, then clamps: 254.9 gives 254, 300 gives 255 and -3 gives 0. Clamping
// before the narrowing cast keeps bright or dark spots from wrapping round.
unsigned char Byte(float value) { return static_cast<unsigned char>(std::clamp(static_cast<int>(value), 0, 255)); }

FPoint FirstPosition(const Xml::TiXmlElement* elem) {
    const Point p = ChildPoint(elem, "Position");
    return FPoint(p.x, p.y);
}

// The shared motion of a cloth (flag or blind) at phase p: its two wave amplitudes, the slope and the wave number.
struct ClothWave {
    // The amplitudes stay within 0.25 of amp1 and amp2, d runs between 0 and twice slopeBase, and
    // k between 2 and 4 half waves across the cloth. At p = 0 the slope is slopeBase and k is 3.
    // The unequal factors keep the motion from repeating visibly.
    float a1, a2, d, k;
    ClothWave(float p, float amp1, float amp2, float slopeBase) {
        a1 = amp1 + 0.25f * std::sin(0.8f * p);
        a2 = amp2 + 0.25f * std::sin(1.1f * p + 0.3f);
        const float o = std::sin(2.0f * std::sin(0.3f * p) + 0.7f * p);
        d = slopeBase + slopeBase * std::sin(0.5f * p) * o;
        k = 3.0f + std::sin(p) * std::sin(1.4f * p + 0.4f);
    }
};

}  // namespace

// ---- waves ----

void FonWave::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "tex"));
    alpha = FloatAttr(elem, "alpha");
    const FPoint p = FirstPosition(elem);
    x = p._x;
    y = p._y;
    // The sine is at its lowest here, so the wave starts at its faintest, and one that is not a
    // sea wave starts exactly at its position.
    phase = -kPi / 2.0f;
    timeScale = FloatAttr(elem, "timeScale");
    h = FloatAttr(elem, "h");
    w = FloatAttr(elem, "w");
    pause = FloatAttr(elem, "pause");
    pauseTimer = FloatAttr(elem, "pauseTime");
    const std::string seaText = StringAttr(elem, "sea");
    sea = seaText == "true" || seaText == "1";
}

void FonWave::ReadAll(const Xml::TiXmlElement* outer, const char* inner, std::vector<FonWave>& list) {
    Menus::ReadRecords(outer, inner, list);
}

void FonWave::Update(float dt) {
    // The wave moves only while the timer is below zero, so a negative pause means no rest between
    // cycles.
    if (pauseTimer < 0.0f) {
        phase += dt * timeScale;
        // The limit is one and a half pi, a full turn after the start at minus half pi.
        // Subtracting the turn keeps any overshoot, and the rest that follows falls on the wave's
        // faintest moment.
        if (phase > 4.712389f) {
            phase -= 2.0f * kPi;
            pauseTimer = pause;
        }
    } else {
        pauseTimer -= dt;
    }
}

float FonWave::CurrentAlpha() const {
    // The peak aims at 287 but is cut at 255, so the wave stays fully opaque for a while instead
    // of an instant. With alpha 55 it reaches 255 when the sine part is about 0.86 of its range.
    return std::min(alpha + (std::sin(phase) * 0.5f + 0.5f) * (287.0f - alpha), 255.0f);
}

FPoint FonWave::Offset() const {
    // A sea wave runs straight on: with w = 20 it goes from -10 to 30 in one cycle and then jumps
    // back, while its alpha is lowest. Other waves swing from 0 out to (w, h) and return.
    if (sea) return FPoint(w * phase / kPi, h * phase / kPi);
    const float s = std::sin(phase) * 0.5f + 0.5f;
    return FPoint(s * w, s * h);
}

void FonWave::Draw() const {
    const float a = CurrentAlpha();
    AssertOnce(0 <= a && a <= 255, "wave alpha", texture ? texture->name : std::string());
    const FPoint offset = Offset();
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(x + offset._x, y + offset._y, 0.0f);
    device.PushAlpha(std::clamp(a, 0.0f, 255.0f) / 255.0f);
    Menus::DrawPictureAt(texture, 0.0f, 0.0f);
    device.PopAlpha();
    device.PopMatrix();
}

// ---- flags ----

void FonFlag::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "tex"), true);
    amp1 = FloatAttr(elem, "amp1");
    amp2 = FloatAttr(elem, "amp2");
    shade = FloatAttr(elem, "Shade");
    phase = 0.0f;
    timeScale = FloatAttr(elem, "timeScale");
    position = ChildPoint(elem, "Position");
}

void FonFlag::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonFlag>& list) {
    Menus::ReadRecords(outer, "Flags", list);
}

void FonFlag::Draw(const Color& tint) const {
    // The texture sizes are divisors for the picture coordinates below, so a texture without a
    // size must stop here.
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    RenderDevice& device = TheRenderDevice();
    const float p = phase;
    const float W = static_cast<float>(texture->_imageWidth);
    const float H = static_cast<float>(texture->_imageHeight);
    const float TW = static_cast<float>(texture->_textureWidth);
    const float TH = static_cast<float>(texture->_textureHeight);
    const ClothWave wave(p, amp1, amp2, 0.15f);
    struct Line {
        Vector3 top, bottom;
        Color colour;
    };
    Line lines[16];
    for (int i = 0; i < 16; ++i) {
        const float K = i * wave.k * kPi / 15.0f;
        const float r = i == 0 ? 0.0f : std::min(i / 3.0f, 1.0f);
        const float f = static_cast<float>(i);
        Line& line = lines[i];
        if (i == 0) {
            // The pole edge does not move.
            line.top = Vector3(0.0f, H, 0.0f);
            line.bottom = Vector3(0.0f, 0.0f, 0.0f);
        } else {
            // Top and bottom of a line share these two waves and differ only by small ripples of
            // 0.5, so the flag keeps nearly its full height while it waves.
            const float side = wave.a2 * std::sin(K - 7.0f * p);
            const float lift = wave.a1 * std::sin(K - 10.0f * p);
            line.top = Vector3(i * W / 15.0f + r * (side + 0.5f * std::sin(5.0f * p + 2.0f + K + 2.0f * f)) + 0.25f,
                               H + r * (lift + 0.5f * std::sin(13.0f * p + K + 2.0f * f)) + f * wave.d, 0.0f);
            line.bottom = Vector3(i * W / 15.0f + r * (side + 0.5f * std::sin(11.0f * p + K + 2.0f * f)) + 0.25f,
                                  r * (lift + 0.5f * std::sin(15.0f * p + 3.0f + K + 2.0f * f)) + f * wave.d, 0.0f);
        }
        // The light swings around shade by at most 1 - shade: with 0.8 it stays between 0.6 and
        // 1.0. At the pole r is 0 and the light is shade itself.
        const float light = shade - (1.0f - shade) * r * std::sin(5.0f * p + 2.0f + K);
        line.colour = Color(Byte(tint.red * light), Byte(tint.green * light), Byte(tint.blue * light), 255);
    }
    Texture::Bind(texture);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    // Sixteen lines make fifteen strips. Neighbours use the same line for their common edge, in
    // place and in colour, so no gap or step shows. Dividing by TW and TH limits the strips to the
    // image part of the texture.
    for (int i = 1; i < 16; ++i) {
        const Line& a = lines[i - 1];
        const Line& b = lines[i];
        device.DrawGradientQuad(a.bottom, b.bottom, a.top, b.top, a.colour, b.colour, a.colour, b.colour,
                                (i - 1) * W / 15.0f / TW, i * W / 15.0f / TW, 0.0f, H / TH);
    }
    device.PopMatrix();
}

// ---- gulls ----

void FonGull::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"), true);
    base = ChildPoint(elem, "Position");
    x = static_cast<float>(base.x);
    y = static_cast<float>(base.y);
    clock = 0.0f;
    speed = RandomFloat(10.0f, 20.0f);
    frequency = RandomFloat(0.1f, 1.1f);
    amplitude = RandomFloat(5.0f, 15.0f);
}

void FonGull::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonGull>& list) {
    Menus::ReadRecords(outer, "Gull", list);
}

void FonGull::Update(float dt) {
    clock += dt;
    x += dt * speed;
    // The height is worked out afresh from base, so it never drifts; it stays within amplitude, at
    // most 15 units, of the start height.
    y = base.y + std::sin(clock * frequency) * amplitude;
    auto turn = [this](float edge) {
        // Putting x exactly on the edge matters: the tests are strict, so the gull is not turned
        // again in the next frame, as it could be if a long step had left it outside.
        x = edge;
        speed = -speed;
        frequency = RandomFloat(0.1f, 1.1f);
        amplitude = RandomFloat(5.0f, 15.0f);
        clock = 0.0f;
    };
    if (x > kRight) turn(kRight);
    if (x < kLeft) turn(kLeft);
}

void FonGull::Draw() const { Menus::DrawPictureMoved(texture, x, y, 0.9f); }

// ---- people ----

void FonHuman::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"), true);
    from = ChildPoint(elem, "PositionStart");
    to = ChildPoint(elem, "PositionEnd");
    x = static_cast<float>(from.x);
    y = static_cast<float>(from.y);
    clock = 0.0f;
    pause = RandomFloat(5.0f, 8.0f);
    duration = RandomFloat(4.0f, 7.0f);
    paused = ParseBool(StringAttr(elem, "isPause"));
    // The first pause ends with an exchange, so the first walk still goes from the start to the end.
    if (paused) std::swap(from, to);
}

void FonHuman::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonHuman>& list) {
    Menus::ReadRecords(outer, "Human", list);
}

void FonHuman::Update(float dt) {
    // One clock serves both walking and waiting, so each change of state has to set it back to
    // zero.
    clock += dt;
    if (!paused) {
        if (clock < duration) {
            // Duration is drawn from 4 to 7 seconds, so it cannot be zero, and the test above
            // keeps t below 1: the figure never walks past its goal. Halfway through the time it
            // is halfway along the line.
            const float t = clock / duration;
            x = from.x + (to.x - from.x) * t;
            y = from.y + (to.y - from.y) * t;
        } else {
            paused = true;
            clock = 0.0f;
            pause = RandomFloat(5.0f, 8.0f);
        }
    } else if (clock > pause) {
        paused = false;
        clock = 0.0f;
        // Exchanging the ends sends the figure back the way it came; from is now the place where
        // it has been waiting.
        std::swap(from, to);
        duration = RandomFloat(4.0f, 7.0f);
    }
}

void FonHuman::Draw() const { Menus::DrawPictureMoved(texture, x, y, 1.0f); }

// ---- trees ----

void FonTree::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"));
    const FPoint p = FirstPosition(elem);
    x = p._x;
    y = p._y;
    centre = ChildPoint(elem, "CenterRotate");
    amplitudeAngle = FloatAttr(elem, "amplitudeAngle");
    amplitudeX = FloatAttr(elem, "amplitudeX");
    amplitudeY = FloatAttr(elem, "amplitudeY");
    // A wide random start keeps trees with the same settings from swaying together.
    phase = RandomFloat(0.0f, 1000.0f);
    timeScale = FloatAttr(elem, "timeScale");
}

void FonTree::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonTree>& list) {
    Menus::ReadRecords(outer, "Tree", list);
}

void FonTree::Pose(float& angle, float& dx, float& dy) const {
    // The product of two sines of unequal speed gives uneven gusts, and the angle never exceeds
    // amplitudeAngle either way. At phase 0 the angle and dx are 0, while dy is at its full
    // amplitudeY.
    angle = std::sin(phase) * amplitudeAngle * std::sin(2.2f * phase + 4.0f);
    dx = std::sin(3.0f * phase) * amplitudeX;
    dy = std::cos(2.4f * phase) * amplitudeY;
}

void FonTree::Draw() const {
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    float angle = 0.0f, dx = 0.0f, dy = 0.0f;
    Pose(angle, dx, dy);
    const float w = static_cast<float>(texture->_imageWidth);
    const float h = static_cast<float>(texture->_imageHeight);
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(x + dx, y + dy, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
    Texture::Bind(texture);
    // The quad is shifted by -centre so that the turning point lies at the origin: with a centre
    // of (40, 10) its corner is at (-40, -10). The tree's position is therefore where its turning
    // point stands, not its corner.
    device.DrawTexturedQuadUVF(static_cast<float>(-centre.x), static_cast<float>(-centre.y), w, h, 0.0f,
                               w / texture->_textureWidth, 0.0f, h / texture->_textureHeight);
    device.PopMatrix();
}

// ---- blinds ----

void FonBlind::Read(const Xml::TiXmlElement* elem) {
    phase = RandomFloat(0.0f, 20.0f);
    timeScale = FloatAttr(elem, "timeScale");
    amp1 = FloatAttr(elem, "amp1");
    amp2 = FloatAttr(elem, "amp2");
    texture = CountryTexture(StringAttr(elem, "texture"), true);
    shade = FloatAttr(elem, "Shade");
    position = ChildPoint(elem, "Position");
    position2 = ChildPoint(elem, "Position2");
}

void FonBlind::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonBlind>& list) {
    Menus::ReadRecords(outer, "Blind", list);
}

void FonBlind::Draw() const {
    if (!texture || texture->_textureWidth <= 0 || texture->_textureHeight <= 0) return;
    const float p = phase;
    const float W = static_cast<float>(texture->_imageWidth);
    const float H = static_cast<float>(texture->_imageHeight);
    const float TW = static_cast<float>(texture->_textureWidth);
    const float TH = static_cast<float>(texture->_textureHeight);
    const float rain = ThePlaneRain()._intensity;
    ClothWave wave(p, amp1, amp2, 0.25f);
    // The rain blows the cloth harder.
    if (rain != 0.0f) {
        // At intensity 1 this adds twice amp1 and amp2, about three times the calm waves, and
        // makes the slope 1.3 times as large. It must happen before the lines are computed from
        // the wave.
        wave.a1 += 2.0f * rain * amp1;
        wave.a2 += 2.0f * rain * amp2;
        wave.d += rain * 0.3f * wave.d;
    }
    // The right edge sits this much higher than the left one along the whole cloth, so a blind can
    // hang aslant.
    const float lift = static_cast<float>(position2.y);
    struct Line {
        Vector3 left, right;
        Color colour;
    };
    Line lines[17];
    for (int j = 0; j <= 16; ++j) {
        const float K = j * wave.k * kPi / 16.0f;
        const float r = std::min(j / 3.0f, 1.0f);
        const float f = static_cast<float>(j);
        Line& line = lines[j];
        if (j == 16) {
            // The rod stays straight.
            line.left = Vector3(0.0f, H, 0.0f);
            line.right = Vector3(W, lift + H, 0.0f);
        } else {
            const float sway = wave.a1 * std::sin(K - 10.0f * p);
            const float rise = wave.a2 * std::sin(K - 7.0f * p);
            const float leftY =
                j == 0 ? 0.0f : f * H / 16.0f + r * (rise + 0.5f * std::sin(11.0f * p + K + 2.0f * f)) + 0.25f;
            const float rightY = j == 0 ? lift
                                        : lift + f * H / 16.0f +
                                              r * (rise + 0.5f * std::sin(5.0f * p + 2.0f + K + 2.0f * f)) + 0.25f;
            line.left = Vector3(sway + 0.5f * std::sin(13.0f * p + K + 2.0f * f) + f * wave.d, leftY, 0.0f);
            line.right =
                Vector3(W + sway + 0.5f * std::sin(15.0f * p + 3.0f + K + 2.0f * f) + f * wave.d, rightY, 0.0f);
        }
        const unsigned char grey = Byte(255.0f * (shade - (1.0f - shade) * r * std::sin(5.0f * p + 2.0f + K)));
        line.colour = Color(grey, grey, grey, 255);
    }
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(texture);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    // Seventeen lines make sixteen strips, stacked from the loose edge up to the rod, with the
    // picture's rows divided evenly among them.
    for (int j = 0; j < 16; ++j) {
        const Line& a = lines[j];
        const Line& b = lines[j + 1];
        device.DrawGradientQuad(a.left, a.right, b.left, b.right, a.colour, a.colour, b.colour, b.colour, 0.0f,
                                W / TW, j * H / 16.0f / TH, (j + 1) * H / 16.0f / TH);
    }
    device.PopMatrix();
}
