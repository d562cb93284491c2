/*
 * Animates waves from a single clock, the phase, which runs from minus a quarter turn to three
 * quarters of a turn. Update either counts down a rest or moves the phase; opacity and place are
 * worked out from the phase alone, and drawing combines them with the day colour. Both ends of the
 * cycle have sine -1, so the phase wraps where the wave is faintest.
 */
#include "map/CountryWave.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/XmlAttributes.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {
constexpr float kHalfTurn = 3.1415925f;
// Three quarters of a turn, which is kStartPhase plus kTurn, so one cycle is exactly one full sine
// period.
constexpr float kCycleEnd = 4.712389f;
constexpr float kTurn = 6.283185f;
}  // namespace

CountryWave CountryWave::Read(const Xml::TiXmlElement* elem) {
    CountryWave wave;
    wave.nightTexture = CountryTexture(StringAttr(elem, "texNight"));
    wave.dayTexture = CountryTexture(StringAttr(elem, "texDay"));
    wave.position = ChildPoint(elem, "Position");
    wave.timeScale = FloatAttr(elem, "timeScale");
    wave.alpha = FloatAttr(elem, "alpha");
    wave.h = FloatAttr(elem, "h");
    wave.w = FloatAttr(elem, "w");
    wave.phase = kStartPhase;
    ReadXmlBoolAttribute(elem, wave.sea, "sea");
    wave.pause = FloatAttr(elem, "pause");
    // The first rest has its own attribute; every later one lasts for pause.
    wave.rest = FloatAttr(elem, "pauseTime");
    return wave;
}

void CountryWave::ReadAll(const Xml::TiXmlElement* first, std::vector<CountryWave>& list) {
    for (const Xml::TiXmlElement* e = first; e; e = e->NextSiblingElement("Volna")) list.push_back(Read(e));
}

void CountryWave::Update(float dt) {
    // The step that uses up the rest does not move the phase as well. A rest of exactly 0 still
    // costs one step, while a negative one costs none.
    if (rest >= 0.0f) {
        rest -= dt;
        return;
    }
    phase += dt * timeScale;
    if (phase > kCycleEnd) {
        // Subtracting a turn keeps the overshoot: 4.8 becomes about -1.483 rather than the exact
        // start.
        phase -= kTurn;
        rest = pause;
    }
}

float CountryWave::Opacity() const {
    const float s = std::sin(phase);
    // The peak of 287 lies over the cap, so the wave stays fully opaque for a while around its
    // top. With alpha 100, sine 0 gives 193.5, and 255 is reached at a sine of about 0.66.
    return std::min(255.0f, alpha + (287.0f - alpha) * (s + 1.0f) / 2.0f);
}

FPoint CountryWave::Place() const {
    const float x = static_cast<float>(position.x), y = static_cast<float>(position.y);
    // The drift follows the phase in a straight line, from x - w / 2 at the start to x + 1.5 w at
    // the end; the wrap then sets it back by 2 w.
    if (sea) return FPoint(x + w * phase / kHalfTurn, y + h * phase / kHalfTurn);
    const float swing = (std::sin(phase) + 1.0f) / 2.0f;
    return FPoint(x + w * swing, y + h * swing);
}

void CountryWave::Draw(const Color& dayColor, const std::string& source) const {
    const float a = Opacity();
    AssertOnceAbout(0 <= a && a <= 255, "wave opacity", source, source);
    RenderDevice& device = TheRenderDevice();
    const FPoint at = Place();
    const int d = dayColor.alpha;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(at._x, at._y, 0.0f);
    if (nightTexture) {
        // The night picture fades out as the day amount d rises. No colour is set for it, so it is
        // drawn with the one the device already has.
        device.PushAlpha(static_cast<float>(255 - d) / 255.0f);
        device.PushAlpha(std::clamp(a / 255.0f, 0.0f, 1.0f));
        Texture::Bind(nightTexture);
        device.DrawTexturedQuad(0, 0, nightTexture->_textureWidth, nightTexture->_textureHeight);
        device.PopAlpha();
        device.PopAlpha();
    }
    if (dayTexture) {
        Color day = dayColor;
        // Day amount and opacity multiply: d = 128 and a = 200 give 100. The clamp comes before
        // the narrowing cast, which would otherwise wrap a value outside 0..255.
        day.alpha = static_cast<unsigned char>(std::clamp(static_cast<int>(static_cast<float>(d) * a / 255.0f), 0, 255));
        device.SetColor(day);
        Texture::Bind(dayTexture);
        device.DrawTexturedQuad(0, 0, dayTexture->_textureWidth, dayTexture->_textureHeight);
    }
    device.PopMatrix();
    device.ResetColor();
}
