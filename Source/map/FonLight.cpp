/*
 * Reads light effects from XML, animates them and draws them: swinging rays, flickering overlays
 * crossed by a shine, and flashes made of two glowing ribbons. Rays and overlays are plain
 * records: Read sets their start values, Update moves phase and fade by the elapsed seconds, and
 * Draw works out swing and brightness without changing the record. A flash takes the keys and
 * colour a FonKeyStone holds, builds its ribbons once and is over when Update returns true. All
 * drawing shares one render device, so what is pushed is popped again and an additive blend mode
 * is set back to normal.
 */
#include "map/FonLight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "fx/SplineRibbon.h"
#include "map/CountryLights.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "sound/SoundSystem.h"

using namespace Country;

namespace {

constexpr float kPi = 3.14159265f;

std::string PointText(const Point& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

// ---- rays ----

bool FonRay::AngleOf(const Point& start, const Point& end, float& angle) {
    // In double: a long, nearly upright ray would lose its lean in a float cosine.
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Equal points have no direction; angle is then left untouched, so the caller must set its own
    // value, as Read does.
    if (!(d > 0.0)) return false;
    // The cosine is the vertical share of the length: from (0, 0) to (30, -40) it is 40 / 50 =
    // 0.8, about 36.9 degrees. The cap at 1.0 keeps a rounding error from making acos return NaN.
    angle = static_cast<float>(std::acos(std::min(std::fabs(dy) / d, 1.0)) * 180.0 / 3.14159265358979323846);
    return true;
}

void FonRay::Read(const Xml::TiXmlElement* elem) {
    texture = CountryTexture(StringAttr(elem, "texture"));
    start = ChildPoint(elem, "PositionStart");
    end = ChildPoint(elem, "PositionEnd");
    const Xml::TiXmlElement* colourElem = elem ? elem->FirstChildElement("Color") : nullptr;
    colour = colourElem ? Color::FromXml(colourElem) : Color(255, 255, 255, 255);
    alpha = 0.0f;
    // The random phase keeps rays from swinging alike. DrawnPhase counts its steps from
    // phaseOrigin, so the two are set together.
    phase = RandomFloat(0.0f, 5.0f);
    phaseOrigin = phase;
    valid = AngleOf(start, end, angle);
    if (!valid) {
        angle = 0.0f;
        lengthRatio = 0.0f;
        Log::ErrorOnce("ray without length", StringAttr(elem, "texture") + PointText(start), "Pantheon scene",
                       "The ray \"" + StringAttr(elem, "texture") + "\" ends where it starts, at " + PointText(start) +
                           ": it is not drawn");
        return;
    }
    const float dx = static_cast<float>(end.x - start.x);
    const float dy = static_cast<float>(end.y - start.y);
    const float h = texture ? static_cast<float>(texture->_imageHeight) : 0.0f;
    // The ray's length in picture heights: 300 units with a picture 200 high give 1.5. Without a
    // picture it is 0, which also avoids dividing by zero.
    lengthRatio = h > 0.0f ? std::sqrt(dx * dx + dy * dy) / h : 0.0f;
}

void FonRay::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonRay>& pantheon, std::vector<FonRay>& menu) {
    pantheon.clear();
    menu.clear();
    for (const Xml::TiXmlElement* e = outer ? outer->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const std::string kind = e->Value();
        if (kind != "Ray" && kind != "RayMenu") continue;
        FonRay ray;
        ray.Read(e);
        // Read leaves both kinds at alpha 0. Menu rays therefore fade in over about 3.3 seconds (1
        // / 0.3), while pantheon rays stay dark until Show is called.
        ray.appear = kind == "RayMenu";
        ray.fadeSpeed = 0.3f;
        (kind == "Ray" ? pantheon : menu).push_back(ray);
    }
}

void FonRay::Update(float dt) {
    // The phase runs on while the ray is hidden, so rays updated together keep taking their drawn
    // steps at the same moment.
    phase += 0.3f * dt;
    if (appear && alpha < 1.0f) alpha = std::min(alpha + fadeSpeed * dt, 1.0f);
    if (!appear && alpha > 0.0f) alpha = std::max(alpha - fadeSpeed * dt, 0.0f);
}

void FonRay::Hide(float speed) {
    appear = false;
    if (speed != 0.0f) fadeSpeed = speed;
}

void FonRay::Show(float speed) {
    appear = true;
    if (speed != 0.0f) fadeSpeed = speed;
}

float FonRay::DrawnPhase() const {
    if (!std::isfinite(phase) || !std::isfinite(phaseOrigin)) return phase;
    // The rays' phases run alike but round apart, each at its own size: snapped to a 256th of a step first,
    // a run that ends half-way between two steps rounds the same way for every ray.
    const double steps = std::round((static_cast<double>(phase) - phaseOrigin) / kSwingStep * 256.0) / 256.0;
    // Halves round away from zero: a run of 0.045 is 1.5 steps and is drawn as 2, while 0.044 is
    // about 1.47 steps and is drawn as 1.
    return phaseOrigin + kSwingStep * static_cast<float>(std::round(steps));
}

int FonRay::AlphaByte() const {
    const float b = DrawnPhase() * 0.2f;
    // This swings between 58 and 96, so even a fully shown ray stays faint. At the middle value of
    // 77 and half faded in, the byte is 38.
    const int brightness = static_cast<int>(std::sin(7.0f * b) * 19.0f + 77.0f);
    if (alpha <= 0.0f) return 0;
    if (alpha >= 1.0f) return brightness;
    return static_cast<int>(alpha * brightness);
}

void FonRay::Draw() const {
    if (alpha <= 0.0f || !valid || !texture) return;
    AssertOnce(lengthRatio >= 0, "ray scale", texture->name);
    const float scale = std::max(lengthRatio, 0.0f);
    const float b = DrawnPhase() * 0.2f;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // The order matters: the picture is scaled first, then turned by its lean and a swing of up to
    // 7 degrees either way, then moved. Its top middle thus stays fixed at start.
    device.Translate(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f);
    device.PushColor(Color(colour.red, colour.green, colour.blue, static_cast<unsigned char>(AlphaByte())));
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle + 7.0f * std::sin(3.0f * b));
    device.Scale(1.0f + 0.4f * scale, 1.2f * scale, 1.0f);
    // The ray hangs from the middle of its top edge.
    Menus::DrawPictureAt(texture, -texture->_imageWidth / 2.0f, -static_cast<float>(texture->_imageHeight));
    device.PopMatrix();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopColor();
}

void FonRay::TintStar(ParticleEffect* effect, const std::vector<FonRay>& rays, int index) {
    if (!effect || index < 0 || static_cast<size_t>(index) >= rays.size()) return;
    const Color& c = rays[static_cast<size_t>(index)].colour;
    for (size_t e = 0; e < effect->_emitters.size(); ++e)
        effect->TintEmitter(e, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
}

// ---- light masks ----

void FonLightMask::Read(const Xml::TiXmlElement* elem) {
    // Both values begin well past the 1.5 seconds of shine, so a freshly read overlay does not
    // shine at once, and the random spread keeps several from shining together.
    pause = RandomFloat(5.0f, 10.0f);
    clock = RandomFloat(5.0f, 10.0f);
    shineDuration = 1.5f;
    texture = CountryTexture(StringAttr(elem, "texture"), true);
    alphaCurve = MakeFlickerCurve(FloatAttr(elem, "alphaMin"), FloatAttr(elem, "alphaMax"));
    timeScale = FloatAttr(elem, "timeScale");
    position = ChildPoint(elem, "Position");
    alphaFactor = 1.0f;
    on = true;
    time = 0.0f;
}

void FonLightMask::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonLightMask>& list) {
    Menus::ReadRecords(outer, "LightMask", list);
}

void FonLightMask::Update(float dt) {
    clock += dt;
    // The clock counts from the start of the last shine. With a pause of 6 it restarts after 7.5
    // seconds, and the restart itself begins the next shine, because Shining only asks for a clock
    // below 1.5.
    if (clock > pause + shineDuration) {
        pause = RandomFloat(5.0f, 10.0f);
        clock = 0.0f;
    }
    // Fading in from 0 takes about 6.7 seconds, fading out from 1 takes 5.
    alphaFactor = on ? std::min(alphaFactor + 0.15f * dt, 1.0f) : std::max(alphaFactor - 0.2f * dt, 0.0f);
    time = AdvanceCycle(time, dt, timeScale);
}

void FonLightMask::Draw() const {
    if (!texture) return;
    const int v = FlickerAlpha(alphaCurve, time);
    AssertOnce(0 <= alphaFactor && alphaFactor <= 1, "light mask fade", texture->name);
    const float factor = std::clamp(alphaFactor, 0.0f, 1.0f);
    RenderDevice& device = TheRenderDevice();
    device.PushAlpha(v * factor / 255.0f);
    Menus::DrawPictureAt(texture, static_cast<float>(position.x), static_cast<float>(position.y));
    device.PopAlpha();
    // The alpha is popped before this, so flicker and fade do not dim the shine. During it the
    // last argument runs from -1 to 2.
    if (Shining()) {
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
        device.DrawShineStrips(static_cast<float>(texture->_imageWidth), static_cast<float>(texture->_imageHeight),
                               static_cast<float>(texture->_textureWidth), static_cast<float>(texture->_textureHeight),
                               24, clock * 2.0f - 1.0f);
        device.PopMatrix();
    }
}

// ---- key stones ----

void FonKeyStone::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonKeyStone>& list) {
    list.clear();
    for (const Xml::TiXmlElement* e = outer ? outer->FirstChildElement("KeyStone") : nullptr; e;
         e = e->NextSiblingElement("KeyStone")) {
        FonKeyStone stone;
        // Height travels as z and becomes the ribbon's width key in FonEnergyFlash. A stone
        // without keys stays in the list, so later stones keep their index.
        for (const Xml::TiXmlElement* k = e->FirstChildElement("Key"); k; k = k->NextSiblingElement("Key"))
            stone.keys.push_back(Vector3(FloatAttr(k, "x"), FloatAttr(k, "y"), FloatAttr(k, "Height")));
        if (const Xml::TiXmlElement* c = e->FirstChildElement("Color")) stone.colour = Color::FromXml(c);
        list.push_back(stone);
    }
}

// ---- energy flashes ----

FonEnergyRibbon::FonEnergyRibbon() : ribbon(std::make_unique<SplineRibbon>()) {}
// Defaulted here because unique_ptr needs the complete SplineRibbon to delete it, and the header
// only declares that class.
FonEnergyRibbon::FonEnergyRibbon(FonEnergyRibbon&&) noexcept = default;
FonEnergyRibbon& FonEnergyRibbon::operator=(FonEnergyRibbon&&) noexcept = default;
FonEnergyRibbon::~FonEnergyRibbon() = default;

std::vector<Vector3> FonEnergyFlash::PathKeys(const std::vector<Vector3>& keys, float targetX, float targetY) {
    std::vector<Vector3> path = keys;
    if (!keys.empty()) {
        const Vector3& last = keys.back();
        // One key is added per whole 100 units: from x = 100 to a target at 450, n is 3.5 and keys
        // land at 200, 300 and 400. A target to the left makes n negative and adds none.
        const float n = (targetX - last.x) / 100.0f;
        // Bounded: a target far off to the right must not make the path endless.
        for (int k = 1; k <= n && k <= 64; ++k)
            path.push_back(Vector3(last.x + 100.0f * k, last.y + k * (targetY - last.y) / 3.0f +
                                                            RandomFloat(-30.0f, 100.0f),
                                   25.0f));
    }
    path.push_back(Vector3(targetX, targetY, 5.0f));
    return path;
}

FonEnergyFlash::FonEnergyFlash(const Color& colour, int targetIndex, const std::vector<Vector3>& keys, float targetX,
                               float targetY)
    : _targetIndex(targetIndex), _colour(colour) {
    _energyTexture = CountryTexture("#Energy3");
    _energyTexture2 = CountryTexture("#Energy2");
    _ballTexture = CountryTexture("#flash_ball");
    _bandWidth = 1.0f;
    // A ribbon needs a curve of two keys at least: without a start there is no flash.
    if (!keys.empty()) {
        for (int i = 0; i < 2; ++i) {
            FonEnergyRibbon entry;
            entry.speed = RandomFloat(0.6f, 1.0f);
            entry.delay = 0.5f * i;
            // Each ribbon asks for its own path, so the random heights of the added keys make the
            // two differ.
            for (const Vector3& key : PathKeys(keys, targetX, targetY)) {
                entry.ribbon->_x.addKey(key.x);
                entry.ribbon->_y.addKey(key.y);
                entry.ribbon->_width.addKey(key.z);
            }
            entry.ribbon->_bandWidth = _bandWidth;
            entry.ribbon->_scrollFactor = 2.0f;
            entry.ribbon->_textureScale = 1.5f;
            entry.ribbon->Build();
            entry.ballSize = 80.0f;
            entry.shrink = false;
            entry.colour = colour;
            _ribbons.push_back(std::move(entry));
        }
    }
    Sound::soundSystem.PlaySample("CrystallFlash");
}

FonEnergyFlash::~FonEnergyFlash() = default;

bool FonEnergyFlash::Update(float dt) {
    for (size_t i = 0; i < _ribbons.size();) {
        FonEnergyRibbon& r = _ribbons[i];
        if (r.delay > 0.0f) {
            r.delay -= dt;
            ++i;
            continue;
        }
        // With a band width of 1 the ball starts shrinking at progress 0.6. At speed 1 the
        // remaining 0.4 seconds take 60 off its 80; at speed 0.6 there is time to lose all of it.
        if ((2.0f * _bandWidth + 1.0f) * r.progress >= 1.8f || r.shrink) r.ballSize -= 150.0f * dt;
        r.progress += r.speed * dt;
        r.ribbon->SetProgressColored(r.progress, _colour.ToArgb() & 0x00FFFFFF);
        // After an erase the next ribbon slides into slot i, so i must not advance, and r may not
        // be used any more.
        if (r.progress >= 1.0f)
            _ribbons.erase(_ribbons.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return _ribbons.empty();
}

void FonEnergyFlash::Draw(int index) const {
    if (index != -1 && index != _targetIndex) return;
    RenderDevice& device = TheRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.PushColor(_colour);
    Texture::Bind(_energyTexture);
    for (const FonEnergyRibbon& r : _ribbons) r.ribbon->Draw();
    Texture::Bind(_energyTexture2);
    for (const FonEnergyRibbon& r : _ribbons) {
        SplineRibbon& ribbon = *r.ribbon;
        // The second pass draws the same ribbons with another texture scrolling the opposite way.
        // The old settings are put back because the first pass of the next frame reads them from
        // the same object.
        const float scroll = ribbon._scrollFactor, scale = ribbon._textureScale;
        ribbon._scrollFactor = -1.5f;
        ribbon._textureScale = 2.0f;
        ribbon.Draw();
        ribbon._scrollFactor = scroll;
        ribbon._textureScale = scale;
    }
    Texture::Bind(_ballTexture);
    for (const FonEnergyRibbon& r : _ribbons) {
        float x = 0.0f, y = 0.0f, end = 0.0f;
        r.ribbon->GetHeadPoint(x, y, end);
        int b = 0;
        // Up to progress 0.4 the ball flickers at a small random size. A ribbon still waiting for
        // its delay has progress 0 and comes here too.
        if ((2.0f * _bandWidth + 1.0f) * r.progress <= 1.2f) {
            b = RandomInt(25, 49);
        } else {
            // The clamp keeps the divisor at 1 or more once ballSize has fallen below zero. Such a
            // ball ends with b at 0 or less and is skipped below.
            const float c = std::max(r.ballSize, 0.0f);
            b = static_cast<int>(r.ballSize) + RandomRaw() % (1 + static_cast<int>(c / 3.0f));
        }
        if (b > 0 && (device.GetCurrentColor() >> 24) != 0)
            device.DrawTexturedQuadF(x - b / 2.0f, y - b / 2.0f, static_cast<float>(b), static_cast<float>(b));
    }
    device.PopColor();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}
