/*
 * Moves the living parts of a country scene: trees that sway, water that shimmers and strips that
 * bend in the wind. Each is read from an element, has a phase that time pushes on, and gets its
 * pose from sines or slides of that phase when drawn. Poses are rounded to steps of about a pixel
 * before drawing, so that successive frames can be identical. Rain strength is passed in by the
 * caller and widens the sway of trees and strips; a strip also stores a faster speed in its draw,
 * which its next step uses.
 */
#include "map/CountryMotion.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "fx/PlaneRain.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {
constexpr float kPi = 3.14159265358979f;

// Ripple colour keys (alpha, red, green, blue) and their spread over the day.
const Color kRippleKeys[4] = {Color(40, 40, 40, 77), Color(50, 50, 50, 120), Color(50, 50, 50, 120),
                              Color(60, 60, 60, 120)};
// Each entry is an index into the four colours above, so it must stay within 0..3; ColorAt relies
// on there being 18 entries.
const int kRippleKeyList[18] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1, 0, 0, 0, 0};
}  // namespace

float SteppedTurn(float degrees, float reach) {
    // Written as a negated comparison so that a NaN reach also returns the exact angle.
    if (!(reach >= 1.0f) || !std::isfinite(reach) || !std::isfinite(degrees)) return degrees;
    // One pixel of arc at the reach is 1 / reach radians, here in degrees. For a reach of 100 the
    // step is about 0.573, so a turn of 2 degrees is 3.49 steps, rounds to 3 and is drawn as about
    // 1.72.
    const float step = 180.0f / kPi / reach;
    return std::round(degrees / step) * step;
}

FPoint NearestPixel(const FPoint& at) { return FPoint(std::round(at._x), std::round(at._y)); }

float RainSway() {
    const PlaneRain& rain = ThePlaneRain();
    // The sign of the intensity is dropped, so the sway can only grow with rain, never shrink.
    return rain._raining ? std::fabs(rain._intensity) : 0.0f;
}

CountryTree CountryTree::Read(const Xml::TiXmlElement* elem) {
    CountryTree tree;
    tree.dayTexture = CountryTexture(StringAttr(elem, "textureDay"));
    tree.nightTexture = CountryTexture(StringAttr(elem, "textureNight"));
    const Point position = ChildPoint(elem, "Position");
    tree.x = static_cast<float>(position.x);
    tree.y = static_cast<float>(position.y);
    tree.pivot = ChildPoint(elem, "CenterRotate");
    if (const Xml::TiXmlElement* shadow = elem->FirstChildElement("Shadow")) {
        tree.hasShadow = true;
        tree.shadowTexture = CountryTexture(StringAttr(shadow, "texture"));
        const Point shadowPosition = ChildPoint(shadow, "Position");
        tree.shadowX = static_cast<float>(shadowPosition.x);
        tree.shadowY = static_cast<float>(shadowPosition.y);
        tree.shadowPivot = ChildPoint(shadow, "CenterRotate");
    }
    tree.amplitudeAngle = FloatAttr(elem, "amplitudeAngle");
    tree.amplitudeX = FloatAttr(elem, "amplitudeX");
    tree.amplitudeY = FloatAttr(elem, "amplitudeY");
    // A random start keeps trees with the same timeScale from swaying in step.
    tree.phase = RandomFloat(0.0f, 1000.0f);
    tree.timeScale = FloatAttr(elem, "timeScale");
    return tree;
}

void CountryTree::ReadAll(std::vector<CountryTree>& list, const Xml::TiXmlElement* group) {
    // Reading replaces the old trees, even when the group is null; the ripple and strip readers
    // append instead.
    list.clear();
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("Tree") : nullptr; e;
         e = e->NextSiblingElement())
        list.push_back(Read(e));
}

void CountryTree::UpdateAll(std::vector<CountryTree>& list, float dt) {
    for (CountryTree& tree : list) tree.phase += dt * tree.timeScale * 5.0f;
}

// Rain 1 doubles all three amplitudes. The product of two sines stays within -1..1, so the angle
// never passes its amplitude, and the differing rates of turn and shifts keep the movement from
// looking like a plain pendulum.
void CountryTree::Pose(float rain, float& angle, float& dx, float& dy) const {
    const float a = amplitudeAngle + rain * amplitudeAngle;
    const float ax = amplitudeX + rain * amplitudeX;
    const float ay = amplitudeY + rain * amplitudeY;
    angle = std::sin(phase * 2.2f + 4.0f) * std::sin(phase) * a;
    dx = std::sin(phase * 3.0f) * ax;
    dy = std::cos(phase * 2.4f) * ay;
}

// Measures the four corners with the pivot as origin. A picture of 100 by 200 with its pivot at
// (50, 0) has its farthest corners at (-50, 200) and (50, 200), about 206 pixels away. Only the
// night picture is measured, so without one the turn is not stepped.
float CountryTree::Reach() const {
    if (!nightTexture) return 0.0f;
    const float left = static_cast<float>(-pivot.x), bottom = static_cast<float>(-pivot.y);
    const float right = left + static_cast<float>(nightTexture->_imageWidth);
    const float top = bottom + static_cast<float>(nightTexture->_imageHeight);
    const float far = std::max(std::hypot(left, bottom), std::hypot(right, bottom));
    return std::max(far, std::max(std::hypot(left, top), std::hypot(right, top)));
}

void CountryTree::DrawnPose(float rain, float& angle, float& dx, float& dy) const {
    Pose(rain, angle, dx, dy);
    dx = std::round(dx);
    dy = std::round(dy);
    angle = SteppedTurn(angle, Reach());
}

void CountryTree::Draw(const Color& dayColor, float rain) const {
    RenderDevice& device = TheRenderDevice();
    float angle = 0.0f, dx = 0.0f, dy = 0.0f;
    DrawnPose(rain, angle, dx, dy);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // The quad below is placed at minus the pivot, so the turn happens about the pivot and x, y is
    // where the pivot lands in the scene, not a corner of the picture.
    device.Translate(x + dx, y + dy, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
    // The night picture gives the size and texture range for both pictures, so without it neither
    // is drawn. The size test also guards the divisions below.
    if (nightTexture && nightTexture->_textureWidth > 0 && nightTexture->_textureHeight > 0) {
        const float w = static_cast<float>(nightTexture->_imageWidth);
        const float h = static_cast<float>(nightTexture->_imageHeight);
        // The picture may fill only part of its texture: 200 pixels of a 256 wide texture end at u
        // 0.78125.
        const float u = w / static_cast<float>(nightTexture->_textureWidth);
        const float v = h / static_cast<float>(nightTexture->_textureHeight);
        const float left = static_cast<float>(-pivot.x);
        const float bottom = static_cast<float>(-pivot.y);
        Color day = dayColor;
        // The day picture goes down at full strength, tinted by the day colour; that colour's
        // alpha only decides how much night covers it. At alpha 200 the night picture is laid over
        // it with alpha 55, at 255 it is skipped.
        day.alpha = 255;
        device.SetColor(day);
        if (dayTexture) {
            Texture::Bind(dayTexture);
            device.DrawTexturedQuadUVF(left, bottom, w, h, 0.0f, u, 0.0f, v);
        }
        if (dayColor.alpha != 255) {
            device.SetColor(Color(255, 255, 255, static_cast<unsigned char>(255 - dayColor.alpha)));
            Texture::Bind(nightTexture);
            device.DrawTexturedQuadUVF(left, bottom, w, h, 0.0f, u, 0.0f, v);
        }
    }
    device.PopMatrix();
    if (hasShadow && shadowTexture && shadowTexture->_textureWidth > 0 && shadowTexture->_textureHeight > 0) {
        device.PushMatrix();
        // The shadow shares the tree's turn and shift, so both move together, but has its own
        // place and pivot. No colour is set here, so it takes the one left by the tree.
        device.Translate(shadowX + dx, shadowY + dy, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
        const float w = static_cast<float>(shadowTexture->_imageWidth);
        const float h = static_cast<float>(shadowTexture->_imageHeight);
        Texture::Bind(shadowTexture);
        device.DrawTexturedQuadUVF(static_cast<float>(-shadowPivot.x), static_cast<float>(-shadowPivot.y), w, h, 0.0f,
                                   w / static_cast<float>(shadowTexture->_textureWidth), 0.0f,
                                   h / static_cast<float>(shadowTexture->_textureHeight));
        device.PopMatrix();
    }
}

void CountryTree::DrawAll(const std::vector<CountryTree>& list, const Color& dayColor, float rain) {
    for (const CountryTree& tree : list) tree.Draw(dayColor, rain);
    // Draw leaves its last colour set, so it is reset once after the whole list.
    TheRenderDevice().ResetColor();
}

CountryRipple CountryRipple::Read(const Xml::TiXmlElement* elem) {
    CountryRipple ripple;
    ripple.x = FloatAttr(elem, "x");
    ripple.y = FloatAttr(elem, "y");
    ripple.width = FloatAttr(elem, "Width");
    ripple.height = FloatAttr(elem, "Height");
    ripple.texture = CountryTexture(StringAttr(elem, "tex"));
    ripple.sX1 = FloatAttr(elem, "sX1");
    ripple.sY1 = FloatAttr(elem, "sY1");
    ripple.sX2 = FloatAttr(elem, "sX2");
    ripple.sY2 = FloatAttr(elem, "sY2");
    ripple.sX3 = FloatAttr(elem, "sX3");
    ripple.sY3 = FloatAttr(elem, "sY3");
    ripple.scale = FloatAttr(elem, "Scale");
    ripple.speed = FloatAttr(elem, "Speed");
    return ripple;
}

void CountryRipple::ReadAll(const Xml::TiXmlElement* first, std::vector<CountryRipple>& list) {
    for (const Xml::TiXmlElement* e = first; e; e = e->NextSiblingElement()) list.push_back(Read(e));
}

Color CountryRipple::ColorAt(float h) {
    // Also catches NaN, which would otherwise reach the cast to an index.
    if (!(h >= 0.0f)) h = 0.0f;
    if (h > 24.0f) h = 24.0f;
    // The 24 hours span 17 steps between 18 entries. Hour 5 gives 3.54, so the colour is 54
    // percent of the way from entry 3 to entry 4, and its last component goes from 77 to about
    // 100. Hour 24 gives exactly 17 with no fraction, so the wrap to entry 0 adds nothing.
    const float e = 17.0f * h / 24.0f;
    int i = static_cast<int>(e);
    if (i > 17) i = 17;
    const int next = i + 1 == 18 ? 0 : i + 1;
    return lerp<Color>(kRippleKeys[kRippleKeyList[i]], kRippleKeys[kRippleKeyList[next]], e - static_cast<float>(i));
}

float CountryRipple::DrawnPhase() const {
    if (!(scale > 0.0f) || !std::isfinite(phase)) return phase;
    // The picture repeats scale times over the rectangle: a texture's width of slide is width / scale pixels.
    const float fastestX = std::max({std::fabs(sX1), std::fabs(sX2), std::fabs(sX3)}) * width / scale;
    const float fastestY = std::max({std::fabs(sY1), std::fabs(sY2), std::fabs(sY3)}) * height / scale;
    const float pixelsPerPhase = std::max(fastestX, fastestY);
    if (!(pixelsPerPhase > 0.0f) || !std::isfinite(pixelsPerPhase)) return phase;
    // With a slide of 0.05, a width of 200 and a scale of 2, a phase unit moves the layer 5
    // pixels, so the step is 0.2 and a phase of 1.33 is drawn as 1.4. Doubles keep the rounding
    // fine when the phase has grown large.
    const double step = 1.0 / static_cast<double>(pixelsPerPhase);
    return static_cast<float>(std::round(static_cast<double>(phase) / step) * step);
}

void CountryRipple::Draw() const {
    if (!texture) return;
    RenderDevice& device = TheRenderDevice();
    const float at = DrawnPhase();
    // The constant offsets keep the three layers apart even at phase 0, where they would otherwise
    // lie exactly on each other.
    const float offsets[3][2] = {{sX1 * at + 0.7f, sY1 * at + 3.5f},
                                 {sX2 * at + 2.6f, sY2 * at + 1.0f},
                                 {sX3 * at, sY3 * at}};
    device.SetColor(color);
    Texture::Bind(texture);
    // The slide and scale go into the texture matrix, so the rectangle stays put on the screen
    // while the picture moves inside it.
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    for (const auto& offset : offsets) {
        device.PushMatrix();
        device.Translate(offset[0], offset[1], 0.0f);
        device.ScaleUniform(scale);
        device.DrawTexturedQuadInset(x, y, width, height, 0.0f);
        device.PopMatrix();
        device.LoadIdentity();
    }
    // Other drawing here works in the world matrix with normal blending, so both are put back
    // along with the colour.
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}

CountryWindStrip CountryWindStrip::Read(const Xml::TiXmlElement* elem) {
    CountryWindStrip strip;
    strip.dayTexture = CountryTexture(StringAttr(elem, "texDay"), true);
    strip.nightTexture = CountryTexture(StringAttr(elem, "texNight"), true);
    strip.bendBase = FloatAttr(elem, "veter");
    strip.x = FloatAttr(elem, "x");
    strip.y = FloatAttr(elem, "y");
    strip.swing = FloatAttr(elem, "alfa");
    strip.segments = IntAttr(elem, "nStep");
    strip.timeScale = FloatAttr(elem, "timeScale");
    // Holds until the first Draw, which sets the speed from the rain.
    strip.speed = strip.timeScale;
    // Any text other than "false" leaves the strip upright.
    strip.upright = StringAttr(elem, "Tree") != "false";
    strip.phase = RandomFloat(0.0f, 100.0f);
    return strip;
}

void CountryWindStrip::ReadAll(const Xml::TiXmlElement* first, std::vector<CountryWindStrip>& list) {
    for (const Xml::TiXmlElement* e = first; e; e = e->NextSiblingElement()) list.push_back(Read(e));
}

// Walks a spine up from the middle of the lower edge, turning by an equal share of the bend before
// each piece and setting the two edges half a width to either side. A bend of 30 degrees over 10
// segments turns 3 degrees at each, so the top edge stands at the full 30. Bad sizes or segment
// counts give no quads.
std::vector<CountryWindStrip::Quad> CountryWindStrip::BentQuads(const RectangleTexture& texture, int segments,
                                                                float bend, bool upright) {
    std::vector<Quad> quads;
    // A strip of thousands of segments is no picture of ours.
    if (segments <= 0 || segments > 1000 || texture._textureWidth <= 0 || texture._textureHeight <= 0) return quads;
    const float w = static_cast<float>(texture._imageWidth);
    const float h = static_cast<float>(texture._imageHeight);
    const float half = w / 2.0f;
    const float n = static_cast<float>(segments);
    const float length = h / n;
    const float turn = bend / 180.0f * kPi / n;
    const float uRight = w / static_cast<float>(texture._textureWidth);
    const float vStep = (h / static_cast<float>(texture._textureHeight)) / n;
    const float sign = upright ? 1.0f : -1.0f;
    // The spine starts on a whole pixel: a width of 33 starts it at 16, with the edges at -0.5 and
    // 32.5.
    float spineX = static_cast<float>(static_cast<int>(w / 2.0f));
    float spineY = 0.0f;
    Vector3 left(spineX - half, 0.0f, 0.0f);
    Vector3 right(spineX + half, 0.0f, 0.0f);
    float theta = 0.0f;
    float v = 0.0f;
    quads.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        theta += turn;
        // Theta is the tilt of the cross edge, so the spine runs a quarter turn further; a
        // positive bend leads it towards smaller x.
        spineX += length * std::cos(theta + kPi / 2.0f);
        spineY += length * std::sin(theta + kPi / 2.0f);
        const Vector3 newLeft(spineX + half * std::cos(theta + kPi), spineY + half * std::sin(theta + kPi), 0.0f);
        const Vector3 newRight(spineX + half * std::cos(theta), spineY + half * std::sin(theta), 0.0f);
        Quad q;
        // The sign mirrors only the stored corners, making the strip run towards negative y when
        // it is not upright. The walk itself goes on with the unmirrored values.
        q.bottomLeft = Vector3(left.x, sign * left.y, 0.0f);
        q.bottomRight = Vector3(right.x, sign * right.y, 0.0f);
        q.topLeft = Vector3(newLeft.x, sign * newLeft.y, 0.0f);
        q.topRight = Vector3(newRight.x, sign * newRight.y, 0.0f);
        q.uRight = uRight;
        q.vBottom = v;
        q.vTop = v + vStep;
        quads.push_back(q);
        // The next quad starts on this one's upper edge, so the bent strip has no gaps.
        left = newLeft;
        right = newRight;
        v += vStep;
    }
    return quads;
}

// Binds nothing itself: the caller must have bound the same texture and set the matrix.
void CountryWindStrip::DrawBent(const RectangleTexture& texture, int segments, float bend, bool upright,
                                const Color& color) {
    RenderDevice& device = TheRenderDevice();
    for (const Quad& q : BentQuads(texture, segments, bend, upright))
        device.DrawGradientQuad(q.bottomLeft, q.bottomRight, q.topLeft, q.topRight, color, color, color, color, 0.0f,
                                q.uRight, q.vBottom, q.vTop);
}

float CountryWindStrip::DrawnBend() const {
    // Bent evenly along its height, the strip's top moves sideways about half its height times the bend: a
    // step of a pixel over the height moves it half a pixel.
    const RectangleTexture* texture = nightTexture ? nightTexture : dayTexture;
    return SteppedTurn(bend, texture ? static_cast<float>(texture->_imageHeight) : 0.0f);
}

// Changes the strip: it stores the speed for the next Step and the bend that DrawnBend reads. Rain
// 1 makes the phase run 1.3 times as fast and the swing 2.36 times as wide.
void CountryWindStrip::Draw(const Color& dayColor, float rain) {
    speed = timeScale * (1.0f + 0.3f * rain);
    const float currentSwing = swing * (1.0f + 1.36f * rain);
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    // The sines stay within -1..1, so with a swing of 15 and no rain the bend keeps within 10
    // degrees of bendBase.
    bend = std::sin(phase * 2.2f + 4.0f) * std::sin(phase) * currentSwing / 1.5f + bendBase;
    const float drawn = DrawnBend();
    device.ResetColor();
    if (nightTexture) {
        Texture::Bind(nightTexture);
        // Night goes down first at full strength and the day picture covers it by the day colour's
        // alpha, the reverse of the tree's order.
        DrawBent(*nightTexture, segments, drawn, upright, Color(255, 255, 255, 255));
    }
    device.SetColor(dayColor);
    if (dayTexture) {
        Texture::Bind(dayTexture);
        DrawBent(*dayTexture, segments, drawn, upright, dayColor);
    }
    device.PopMatrix();
    device.ResetColor();
}
