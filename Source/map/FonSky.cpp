#include "map/FonSky.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Interpolation.h"
#include "core/Lerp.h"
#include "core/Math.h"
#include "core/Random.h"
#include "map/CountryCloud.h"
#include "map/CountryLights.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

constexpr float kPi = 3.14159265f;

// An optional attribute: its number when present and not empty, else the fallback.
float FloatOr(const Xml::TiXmlElement* elem, const char* name, float fallback) {
    const char* text = elem ? elem->Attribute(name) : nullptr;
    return text && *text ? FloatAttr(elem, name) : fallback;
}

}  // namespace

// ---- cloud bands ----

void FonCloud::Read(const Xml::TiXmlElement* elem) {
    x = FloatAttr(elem, "x");
    xStorm = FloatOr(elem, "xStorm", x);
    y = IntAttr(elem, "y");
    v = FloatAttr(elem, "v");
    const float variation = FloatAttr(elem, "vVariation");
    v += RandomFloat(-variation, variation);
    // A band scrolls by its texture coordinates: it keeps wrapping addressing.
    texture = CountryTexture(StringAttr(elem, "texture"));
    const bool stormBand = elem && std::string(elem->Value()) == "Cloud";
    stormTexture = stormBand ? CountryTexture(StringAttr(elem, "textureStorm")) : nullptr;
    vStorm = FloatOr(elem, "vStorm", v);
    stormTimer = FloatOr(elem, "stormTimer", 0.0f);
    move = ChildPoint(elem, "Move");
    storming = false;
}

void FonCloud::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonCloud>& clouds, std::vector<FonCloud>& back,
                       std::vector<FonCloud>& pantheon, std::vector<FonCloud>& mainMenu) {
    Menus::ReadRecords(outer, "Cloud", clouds);
    Menus::ReadRecords(outer, "CloudBack", back);
    Menus::ReadRecords(outer, "CloudPhanteon", pantheon);
    Menus::ReadRecords(outer, "CloudMainMenu", mainMenu);
}

void FonCloud::Step(float dt) {
    if (storming) {
        stormTimer += 0.1f * dt;
        xStorm += vStorm * dt;
    } else {
        x += v * dt;
    }
}

float FonCloud::WrapStormX(float value) {
    if (value > 800.0f) value -= 1600.0f;
    if (value < -800.0f) value += 1600.0f;
    return value;
}

int FonCloud::ScrollTexels(float x, int width) {
    if (width <= 0 || !std::isfinite(x)) return 0;
    const double whole = std::fmod(std::round(static_cast<double>(x)), static_cast<double>(width));
    const int shift = static_cast<int>(whole);
    return shift < 0 ? shift + width : shift;
}

int FonCloud::StormAlpha(float timer) { return static_cast<int>(255.0f * std::clamp(timer, 0.0f, 1.0f)); }

float FonCloud::StormSlide() const {
    const float k = ease(std::clamp(stormTimer, 0.0f, 1.0f), 0.1f, 0.3f);
    return lerp<float>(-Sign(vStorm) * 700.0f, 0.0f, k);
}

void FonCloud::Draw(float moveFactor, float stormFactor) const {
    RenderDevice& device = TheRenderDevice();
    const float m = std::clamp(moveFactor, 0.0f, 1.0f);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // Whole units: a band drifting by fractions as the view travels would be filtered and blended whole in every
    // frame of the travel instead of drawn texel for texel; at either end of the travel the shift is whole anyway.
    device.Translate(std::round(lerp<float>(0.0f, static_cast<float>(move.x), m)),
                     std::round(lerp<float>(0.0f, static_cast<float>(move.y), m)), 0.0f);
    if (stormFactor > 0.0f && stormTexture && stormTexture->_textureWidth > 0 && stormTexture->_textureHeight > 0) {
        // The storm picture slides in from 700 units against its travel while it fades in.
        device.PushMatrix();
        device.Translate(WrapStormX(xStorm) + StormSlide(), 0.0f, 0.0f);
        device.PushColor(Color(255, 255, 255, static_cast<unsigned char>(StormAlpha(stormTimer))));
        Texture::Bind(stormTexture);
        device.DrawTexturedQuadUV(Rect(0, y, 800, 128), 0.0f,
                                  static_cast<float>(stormTexture->_imageWidth) / stormTexture->_textureWidth, 0.0f,
                                  static_cast<float>(stormTexture->_imageHeight) / stormTexture->_textureHeight);
        device.PopColor();
        device.PopMatrix();
    }
    if (texture && texture->_textureWidth > 0 && texture->_textureHeight > 0) {
        const int width = texture->_textureWidth, height = texture->_textureHeight;
        const float tw = static_cast<float>(width);
        const float vTop = static_cast<float>(texture->_imageHeight) / static_cast<float>(height);
        Texture::Bind(texture);
        if (texture->_imageWidth == width) {
            // Scrolled by whole texels and cut where it wraps, each pixel of the band shows one column whole:
            // no column is filtered with its neighbour, the band changes only when it has drifted a texel on
            // (never more than half a texel from its exact place), and drawn texel for texel it costs least.
            DrawWrappedBand(*texture, static_cast<float>(y), ScrollTexels(x, width), static_cast<float>(height), vTop);
        } else {
            device.DrawTexturedQuadUV(Rect(0, y, width, height), x / tw, (x + texture->_imageWidth) / tw, 0.0f, vTop);
        }
    }
    device.PopMatrix();
}

// ---- storm clouds ----

void FonStormCloud::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"));
    const std::string lightId = StringAttr(elem, "textureLight");
    lightTexture = lightId.empty() ? nullptr : CountryTexture(lightId, true);
    if (lightTexture) {
        lightCurve = MakeFlickerCurve(FloatAttr(elem, "alphaMin"), FloatAttr(elem, "alphaMax"));
        lightPosition = ChildPoint(elem, "PositionLight");
        time = 0.0f;
    }
    scaleMove = FloatAttr(elem, "scaleMove");
    scaleAlpha = FloatAttr(elem, "scaleAlpha");
    start = ChildPoint(elem, "PositionStart");
    end = ChildPoint(elem, "PositionEnd");
    appear = 0.0f;
    move = 0.0f;
}

void FonStormCloud::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonStormCloud>& list) {
    Menus::ReadRecords(outer, "Cloud", list);
}

void FonStormCloud::Update(float dt) {
    if (move < 1.0f) move = std::min(move + dt * scaleMove, 1.0f);
    if (appear < 1.0f) appear = std::min(appear + dt * scaleAlpha, 1.0f);
    time = AdvanceCycle(time, dt, 0.05f);
}

Point FonStormCloud::Current() const {
    const float t = std::clamp(move, 0.0f, 1.0f);
    return Point(static_cast<int>(lerp<float>(static_cast<float>(start.x), static_cast<float>(end.x), t)),
                 static_cast<int>(lerp<float>(static_cast<float>(start.y), static_cast<float>(end.y), t)));
}

void FonStormCloud::Draw() const {
    RenderDevice& device = TheRenderDevice();
    const Point p = Current();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.PushAlpha(std::clamp(std::sin(appear * kPi / 2.0f), 0.0f, 1.0f));
    device.Translate(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    Menus::DrawPictureAt(texture, 0.0f, 0.0f);
    if (lightTexture) {
        device.PushAlpha(FlickerAlpha(lightCurve, time) / 255.0f);
        Menus::DrawPictureAt(lightTexture, static_cast<float>(lightPosition.x), static_cast<float>(lightPosition.y));
        device.PopAlpha();
    }
    device.PopAlpha();
    device.PopMatrix();
}

// ---- sky pieces ----

void FonSkyBetween::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"), true);
    position = ChildPoint(elem, "Position");
    rotation = 0.0f;
    speedScale = FloatAttr(elem, "speedScale");
    speedRotate = FloatAttr(elem, "speedRotate");
}

void FonSkyBetween::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonSkyBetween>& list) {
    Menus::ReadRecords(outer, nullptr, list);
}

void FonSkyBetween::Draw(int offsetX, int offsetY) const {
    RenderDevice& device = TheRenderDevice();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // Whole units, as the view's travel: a piece passing by at fractions would be filtered and blended whole.
    device.Translate(std::round(offsetX * speedScale) + position.x, std::round(offsetY * speedScale) + position.y, 0.0f);
    if (speedRotate != 0.0f && texture) {
        const float cx = texture->_imageWidth / 2.0f, cy = texture->_imageHeight / 2.0f;
        device.Translate(cx, cy, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), rotation);
        device.Translate(-cx, -cy, 0.0f);
    }
    Menus::DrawPictureAt(texture, 0.0f, 0.0f);
    device.PopMatrix();
}

// ---- altar plane ----

void FonAltarPlane::Read(const Xml::TiXmlElement* elem) {
    move = ChildPoint(elem, "Move");
    scaleX = FloatAttr(elem, "ScaleX");
    scaleY = FloatAttr(elem, "ScaleY");
}
