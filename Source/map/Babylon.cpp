/*
 * Builds, moves and draws one country screen from day and night textures and the "Babylon" section
 * of the backgrounds. Update advances the day time first, then the scene and last the flames;
 * SceneStep moves light masks and boats, WideStep the cloud scroll and the ripples. Draw paints
 * from back to front, and the alpha of the day colour sets how strongly the day pictures cover the
 * night ones. While the screen is hidden, Update and Draw do nothing.
 */
#include "map/Babylon.h"

#include <cmath>
#include <string>

#include "core/Message.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "map/CountryXml.h"
#include "map/FonSky.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

// The element must not be null: its children are looked up without a check.
BabylonBoat BabylonBoat::Read(const Xml::TiXmlElement* elem) {
    BabylonBoat boat;
    boat.dayTexture = CountryTexture(StringAttr(elem, "texDay"), true);
    boat.nightTexture = CountryTexture(StringAttr(elem, "texNight"), true);
    boat.mirrorDayTexture = CountryTexture(StringAttr(elem, "texMirrorDay"), true);
    boat.mirrorNightTexture = CountryTexture(StringAttr(elem, "texMirrorNight"), true);
    boat.drift = FloatAttr(elem, "speed");
    boat.position = ChildPoint(elem, "Position");
    boat.mirrorOffset = ChildPoint(elem, "PositionMirror");
    if (const Xml::TiXmlElement* light = elem->FirstChildElement("LightMask")) {
        boat.hasLight = true;
        boat.light = CountryLightMask::Read(light);
    }
    boat.amplitude = FloatAttr(elem, "amp");
    // A random start keeps boats with equal settings from rocking in step. 100 spans about 16
    // turns of the rocking sine (one is 6.28), but less than half a turn of the slow sideways one,
    // which divides the phase by 37.
    boat.phase = RandomFloat(0.0f, 100.0f);
    boat.timeScale = FloatAttr(elem, "timeScale");
    return boat;
}

void BabylonBoat::ReadAll(const Xml::TiXmlElement* group, std::vector<BabylonBoat>& list) {
    // Cleared before the group is looked at, so a null group leaves no boats instead of the old
    // ones.
    list.clear();
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("Boat") : nullptr; e; e = e->NextSiblingElement())
        list.push_back(Read(e));
}

// The phase drives bob, tilt and sideways drift together; a timeScale of 0 freezes the boat at its
// random start.
void BabylonBoat::Step(float dt, float h) {
    phase += dt * timeScale;
    if (hasLight) {
        light.UpdateWindow(h);
        light.UpdateFade(dt);
    }
}

FPoint BabylonBoat::Place() const {
    const float width = dayTexture ? static_cast<float>(dayTexture->_imageWidth) : 0.0f;
    return FPoint(std::sin(phase / 37.0f) * drift + static_cast<float>(position.x),
                  std::cos(phase) * (width * amplitude * 0.007f) + static_cast<float>(position.y));
}

FPoint BabylonBoat::DrawnPlace() const { return NearestPixel(Place()); }

float BabylonBoat::DrawnTilt(float rain) const {
    // Rocked about the middle of its keel: the upper corners lie farthest.
    const float reach = dayTexture ? std::hypot(static_cast<float>(dayTexture->_imageWidth) / 2.0f,
                                                static_cast<float>(dayTexture->_imageHeight))
                                   : 0.0f;
    // Rain widens the tilt only: amplitude 0.04 with rain 0.5 swings up to 0.06 before the
    // stepping.
    return SteppedTurn(std::sin(phase) * Amplitude(rain), reach);
}

// The reflection follows the boat's place, shifted by mirrorOffset, and turns about that shifted
// point. Its quad starts at 0 instead of being centred like the boat's, so the offset has to place
// its corner.
void BabylonBoat::DrawMirror(const Color& dayColor, float rain) const {
    if (!mirrorDayTexture && !mirrorNightTexture) return;
    RenderDevice& device = TheRenderDevice();
    const FPoint at = DrawnPlace();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(at._x, at._y, 0.0f);
    device.PushMatrix();
    device.Translate(static_cast<float>(mirrorOffset.x), static_cast<float>(mirrorOffset.y), 0.0f);
    // The opposite sign makes the reflection lean against the boat, as a mirrored picture does.
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), -DrawnTilt(rain));
    if (mirrorNightTexture) {
        // Night fades out as day fades in: a day alpha of 64 gives (255 - 64) / 255, about 0.75.
        device.PushAlpha(static_cast<float>(255 - dayColor.alpha) / 255.0f);
        Texture::Bind(mirrorNightTexture);
        device.DrawTexturedQuad(0, 0, mirrorNightTexture->_textureWidth, mirrorNightTexture->_textureHeight);
        device.PopAlpha();
    }
    if (mirrorDayTexture) {
        device.SetColor(dayColor);
        Texture::Bind(mirrorDayTexture);
        device.DrawTexturedQuad(0, 0, mirrorDayTexture->_textureWidth, mirrorDayTexture->_textureHeight);
    }
    device.PopMatrix();
    device.PopMatrix();
    device.ResetColor();
}

void BabylonBoat::Draw(const Color& dayColor, float rain) const {
    RenderDevice& device = TheRenderDevice();
    const FPoint at = DrawnPlace();
    // Half the day image's width centres both looks, so that night and day pictures share one left
    // edge. The quads use the texture size, which may be larger: a 100 wide image in a 128 wide
    // texture still starts at -50.
    const int halfWidth = dayTexture ? dayTexture->_imageWidth / 2 : 0;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(at._x, at._y, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), DrawnTilt(rain));
    device.ResetColor();
    // Unlike the reflection, the night look is drawn at full strength and the day look is laid
    // over it, so the boat does not turn see-through halfway between the two.
    if (nightTexture) {
        Texture::Bind(nightTexture);
        device.DrawTexturedQuad(-halfWidth, 0, nightTexture->_textureWidth, nightTexture->_textureHeight);
    }
    device.SetColor(dayColor);
    if (dayTexture) {
        Texture::Bind(dayTexture);
        device.DrawTexturedQuad(-halfWidth, 0, dayTexture->_textureWidth, dayTexture->_textureHeight);
    }
    if (hasLight) {
        // The lamp's mask is placed from the boat's left edge, and drawing it before the matrix is
        // popped makes it rock with the boat.
        device.Translate(static_cast<float>(-halfWidth), 0.0f, 0.0f);
        if (light.fade > 0.0f) light.Draw();
    }
    device.PopMatrix();
}

Babylon::Babylon(const std::string& name, const Xml::TiXmlElement* elem)
    : SuperCountry(name, elem), _ownEffects(std::make_unique<EffectsContainer>()) {
    _cloudDay = CountryTexture("#AidCloud2Day");
    _cloudNight = CountryTexture("#AidCloud2Night");
    for (int i = 0; i < 4; ++i) {
        // Index and name differ by one: _day[3] holds "#AidBack4Day".
        _day[i] = CountryTexture("#AidBack" + std::to_string(i + 1) + "Day");
        _night[i] = CountryTexture("#AidBack" + std::to_string(i + 1) + "Night");
    }
    StartEffectAt(*_ownEffects, "BabylonRedFlame", 284.0f, 469.0f);
    LoadBackgrounds();
}

Babylon::~Babylon() = default;

// Empties and refills each list, so it can be called again; a missing section leaves them empty.
// The boats then get new random phases, while the fire and the cloud scroll carry on.
void Babylon::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Babylon");
    const Xml::TiXmlElement* group = section ? section->FirstChildElement("LightMasks") : nullptr;
    // The three depths are the first "LightMasks" element and the two elements right after it,
    // whatever their names, so an element put between them would take a depth's place.
    for (std::vector<CountryLightMask>& masks : _masks) {
        masks.clear();
        CountryLightMask::ReadAll(group, masks);
        group = group ? group->NextSiblingElement() : nullptr;
    }
    _boats.clear();
    const Xml::TiXmlElement* boats = section ? section->FirstChildElement("Boats") : nullptr;
    boats = boats ? boats->FirstChildElement("Boats") : nullptr;
    BabylonBoat::ReadAll(boats, _boats);
    _flames.clear();
    // The flames are handed the first mask list, so the masks have to be read before them.
    CountryFlame::ReadAll(_masks[0], _flames, section ? section->FirstChildElement("Flames") : nullptr);
    _ripples.clear();
    const Xml::TiXmlElement* water = section ? section->FirstChildElement("Water") : nullptr;
    CountryRipple::ReadAll(water ? water->FirstChildElement("Water") : nullptr, _ripples);
    // The river shimmers red by day and night, from the first frame on.
    for (CountryRipple& ripple : _ripples) ripple.color = Color(255, 0, 0, 22);
}

void Babylon::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    UpdateDayTime(dt);
    AdvanceScene(dt);
    CountryFlame::UpdateAll(_flames, dt, Hour(), *this);
}

void Babylon::SceneStep(float dt) {
    const float h = Hour();
    for (std::vector<CountryLightMask>& masks : _masks) CountryLightMask::UpdateAll(masks, dt, h);
    for (BabylonBoat& boat : _boats) boat.Step(dt, h);
}

void Babylon::WideStep(float dt) {
    SuperCountry::WideStep(dt);
    // The scroll counts texture widths: at 0.008 per unit of time the sky comes round once in 125
    // units.
    _cloudScroll += dt * 0.008f;
    for (CountryRipple& ripple : _ripples) ripple.Step(dt);
}

// The caller binds the texture and sets the colour first. 0.5859375 is 600 / 1024, the share of a
// 1024 high texture that fills the screen at one texel per pixel.
void Babylon::DrawCloudSky(const RectangleTexture& texture) const {
    if (texture._textureWidth == 1024) {
        // The sky covers the screen: scrolled by whole texels it is drawn again only when it has drifted a texel.
        DrawWrappedBand(texture, 0.0f, FonCloud::ScrollTexels(_cloudScroll * 1024.0f, 1024), 600.0f, 0.5859375f);
        return;
    }
    // Other widths are stretched over the screen in one quad whose u runs past 1, which relies on
    // the texture repeating.
    TheRenderDevice().DrawTexturedQuadUVF(0.0f, 0.0f, 1024.0f, 600.0f, _cloudScroll, _cloudScroll + 1.0f, 0.0f,
                                          0.5859375f);
}

void Babylon::Draw() {
    if (!_visible) return;
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    if (_cloudNight && c.alpha != 255) {
        device.PushAlpha(static_cast<float>(255 - c.alpha) / 255.0f);
        Texture::Bind(_cloudNight);
        DrawCloudSky(*_cloudNight);
        device.PopAlpha();
    }
    if (_cloudDay && c.alpha != 0) {
        device.SetColor(c);
        Texture::Bind(_cloudDay);
        DrawCloudSky(*_cloudDay);
    }
    device.ResetColor();
    _ownEffects->Draw();
    // The layers are not painted in index order: 3, 0, 2, 1 from back to front, with masks and
    // ripples between them. Moving a call changes what covers what.
    DrawPair(_day[3], _night[3], c);
    device.ResetColor();
    CountryLightMask::DrawAll(_masks[0]);
    DrawPair(_day[0], _night[0], c);
    device.ResetColor();
    for (const CountryRipple& ripple : _ripples) ripple.Draw();
    DrawPair(_day[2], _night[2], c);
    device.ResetColor();
    CountryLightMask::DrawAll(_masks[1]);
    DrawPair(_day[1], _night[1], c);
    device.ResetColor();
    const float rain = Sway();
    for (const BabylonBoat& boat : _boats) {
        // Each reflection lies under its own boat, but over the boats earlier in the list.
        boat.DrawMirror(c, rain);
        boat.Draw(c, rain);
    }
    device.ResetColor();
    CountryLightMask::DrawAll(_masks[2]);
    DrawClouds(c);
    device.ResetColor();
}

Message Babylon::QueryState(const Message& /*message*/) { return Message(); }
