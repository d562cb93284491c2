/*
 * Paints a landscape in day and night layers, with particle waterfalls tinted to the hour between
 * them. The constructor loads the textures, starts the waterfalls and reads the rest of the
 * scenery from the backgrounds XML. Update moves the clock, lets AdvanceScene call SceneStep and
 * WideStep when they are due, and then moves flames, ripple colours and rain on every frame. Draw
 * goes from the sky forward and passes the day colour to the waterfalls' emitters just before
 * drawing them.
 */
#include "map/Rome.h"

#include "core/Color.h"
#include "core/Message.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "map/CountryShade.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

// The rows must keep the order of the Picture enum, since the constructor finds each day and night
// name by that index.
const char* const kPictureNames[Rome::PictureCount][2] = {
    {"#ElidaSkyDay", "#ElidaSkyNight"},           {"#ElidaWaterDay", "#ElidaWaterNight"},
    {"#ElidaDayBack", "#ElidaNightBack"},         {"#ElidaDayMountain", "#ElidaNightMountain"},
    {"#ElidaDayMountain2", "#ElidaNightMountain2"}, {"#ElidaDayStable", "#ElidaNightStable"},
    {"#ElidaDayTrees", "#ElidaNightTrees"}};

struct Waterfall {
    const char* effect;
    float x, y;
    Color night;
};
// The colour is the tint at full night; the first waterfall is a little darker than the other two.
const Waterfall kWaterfalls[Rome::kWaterfallCount] = {{"ElidaWaterFall", 656.0f, 487.0f, Color(140, 140, 180, 255)},
                                                      {"RomeWaterFall2", 360.0f, 88.0f, Color(160, 160, 200, 255)},
                                                      {"ElidaWaterFall2", 530.0f, 314.0f, Color(160, 160, 200, 255)}};

const Xml::TiXmlElement* Child(const Xml::TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

Rome::Rome(const std::string& name, const Xml::TiXmlElement* elem)
    : SuperCountry(name, elem), _ownEffects(std::make_unique<EffectsContainer>()) {
    for (int i = 0; i < PictureCount; ++i) {
        _day[i] = CountryTexture(kPictureNames[i][0]);
        _night[i] = CountryTexture(kPictureNames[i][1]);
    }
    // The waterfalls start once, here, and are not switched by the hour. The pointers are kept so
    // that TintWaterfalls can reach their emitters later.
    for (int i = 0; i < kWaterfallCount; ++i)
        _waterfalls[i] = StartEffectAt(*_ownEffects, kWaterfalls[i].effect, kWaterfalls[i].x, kWaterfalls[i].y);
    LoadBackgrounds();
}

Rome::~Rome() = default;

void Rome::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Rome");
    _masks.clear();
    CountryLightMask::ReadAll(Child(section, "LightMasks"), _masks);
    CountryTree::ReadAll(_trees, Child(Child(section, "Tree"), "Tree"));
    CountryTree::ReadAll(_backTrees, Child(Child(section, "Tree"), "TreeBack"));
    _cypresses.clear();
    // The depth differs from group to group: the light masks are read straight from the section's
    // child, the trees one level deeper and the cypresses two.
    CountryWindStrip::ReadAll(Child(Child(Child(section, "Cypress"), "Cypress"), "Cypress"), _cypresses);
    _ripples.clear();
    CountryRipple::ReadAll(Child(Child(section, "Water"), "Water"), _ripples);
    _flames.clear();
    // The flame reader is handed the mask list too, so it runs after the masks have been cleared
    // and read.
    CountryFlame::ReadAll(_masks, _flames, Child(section, "Flames"));
}

Color Rome::WaterfallTint(int waterfall, const Color& dayColor) {
    // An index outside the table gets the plain day colour, so the lookup below stays within
    // bounds.
    if (waterfall < 0 || waterfall >= kWaterfallCount) return dayColor;
    // The day colour's alpha is the weight of the day. At alpha 51 the weight is 0.2, so a day red
    // of 240 brings waterfall 0 from its night red of 140 to about 160.
    return lerp<Color>(kWaterfalls[waterfall].night, dayColor, static_cast<float>(dayColor.alpha) / 255.0f);
}

void Rome::TintWaterfalls(const Color& dayColor) {
    for (int i = 0; i < kWaterfallCount; ++i) {
        // A waterfall the effects let go of (one that ended by itself) is not touched.
        if (!ContainerRuns(_ownEffects.get(), _waterfalls[i])) continue;
        const Color k = WaterfallTint(i, dayColor);
        for (ParticleSystem& emitter : _waterfalls[i]->_emitters) {
            // The emitters take factors of 0..1, so each 0..255 channel is divided by 255: 140
            // becomes about 0.55.
            emitter._redFactor = k.red / 255.0f;
            emitter._greenFactor = k.green / 255.0f;
            emitter._blueFactor = k.blue / 255.0f;
            emitter._alphaFactor = k.alpha / 255.0f;
        }
    }
}

void Rome::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    // The clock goes first, so the scene step, the flames and the ripples below all see this
    // frame's hour.
    UpdateDayTime(dt);
    AdvanceScene(dt);
    const float h = Hour();
    CountryFlame::UpdateAll(_flames, dt, h, *this);
    for (CountryRipple& ripple : _ripples) ripple.UpdateColor(h);
    ThePlaneRain().Update(dt);
}

void Rome::SceneStep(float dt) {
    CountryLightMask::UpdateAll(_masks, dt, Hour());
    CountryTree::UpdateAll(_trees, dt);
    CountryTree::UpdateAll(_backTrees, dt);
    for (CountryWindStrip& cypress : _cypresses) cypress.Step(dt);
}

void Rome::WideStep(float dt) {
    // The base moves the clouds on the same wide step, so it has to be called as well as the
    // ripples.
    SuperCountry::WideStep(dt);
    for (CountryRipple& ripple : _ripples) ripple.Step(dt);
}

void Rome::Draw() {
    if (!_visible) return;
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    const float sway = Sway();
    // The night and day skies stand at different heights.
    device.ResetColor();
    // DrawPair puts both pictures at one position, so the two skies are drawn by hand, each
    // checked for a missing texture.
    if (_night[Sky]) {
        Texture::Bind(_night[Sky]);
        device.DrawTexturedQuad(0, 337, _night[Sky]->_textureWidth, _night[Sky]->_textureHeight);
    }
    if (c.alpha != 0 && _day[Sky]) {
        device.SetColor(c);
        Texture::Bind(_day[Sky]);
        device.DrawTexturedQuad(0, 396, _day[Sky]->_textureWidth, _day[Sky]->_textureHeight);
    }
    DrawPair(_day[Water], _night[Water], c);
    device.ResetColor();
    for (const CountryRipple& ripple : _ripples) ripple.Draw();
    DrawClouds(c);
    DrawPair(_day[Mountain], _night[Mountain], c, 452, 322);
    DrawPair(_day[Mountain2], _night[Mountain2], c, 0, 306);
    device.ResetColor();
    // The tint is set on each draw, before the effects are painted, so the water carries the same
    // day colour as the pictures around it.
    TintWaterfalls(c);
    _ownEffects->Draw();
    // This picture goes over the waterfalls and hides whatever of them lies behind its opaque
    // parts.
    DrawPair(_day[Back], _night[Back], c);
    device.ResetColor();
    CountryTree::DrawAll(_backTrees, c, sway);
    DrawPair(_day[Stable], _night[Stable], c, -1, 305);
    DrawPair(_day[Trees], _night[Trees], c, 0, 251);
    device.ResetColor();
    CountryLightMask::DrawAll(_masks);
    CountryTree::DrawAll(_trees, c, sway);
    for (CountryWindStrip& cypress : _cypresses) cypress.Draw(c, sway);
    if (rain._raining) DrawForegroundShade(365, c.alpha, rain._intensity, false);
    rain.Draw();
    // The flash comes after all else, so it lies over the whole scene, the rain included.
    rain.DrawFlash();
    device.ResetColor();
}

// This screen has no state to tell, so each question gets an empty message.
Message Rome::QueryState(const Message& /*question*/) { return Message(); }
