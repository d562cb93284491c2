/*
 * Loads, animates and draws the Greece country screen, including boats whose motion comes from one
 * growing phase each. The constructor fetches the sky and coast pictures and fills the lists of
 * masks, flames, trees and boats from the backgrounds file. Update advances the time of day, the
 * scene, the flames and the shared rain, while SceneStep moves boats, masks and trees. Draw then
 * paints the layers from back to front with one day colour, and both Update and Draw do nothing
 * while the screen is hidden.
 */
#include "map/Greece.h"

#include <cmath>

#include "core/Message.h"
#include "core/Random.h"
#include "fx/PlaneRain.h"
#include "map/CountryShade.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

GreeceBoat GreeceBoat::Read(const Xml::TiXmlElement* elem) {
    GreeceBoat boat;
    // Boats of one kind must not rock in step.
    boat.phase = RandomFloat(0.0f, 100.0f);
    boat.timeScale = FloatAttr(elem, "timeScale");
    boat.amplitude = FloatAttr(elem, "amp");
    // Despite the attribute's name this is a distance: Place multiplies a sine by it, so 10 lets
    // the boat stray up to 10 pixels to either side.
    boat.drift = FloatAttr(elem, "speed");
    boat.dayTexture = CountryTexture(StringAttr(elem, "texDay"));
    boat.nightTexture = CountryTexture(StringAttr(elem, "texNight"));
    boat.position = ChildPoint(elem, "Position");
    return boat;
}

void GreeceBoat::ReadAll(const Xml::TiXmlElement* group, std::vector<GreeceBoat>& list) {
    list.clear();
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("Boat") : nullptr; e; e = e->NextSiblingElement())
        list.push_back(Read(e));
}

void GreeceBoat::UpdateAll(std::vector<GreeceBoat>& list, float dt) {
    for (GreeceBoat& boat : list) boat.phase += dt * boat.timeScale;
}

FPoint GreeceBoat::Place() const {
    // Dividing the phase by 37 makes the sideways swing 37 times slower than the bobbing. An
    // amplitude of 5 bobs the boat by 5 * 0.2 = 1 pixel up and down.
    return FPoint(static_cast<float>(position.x) + std::sin(phase / 37.0f) * drift,
                  static_cast<float>(position.y) + std::cos(phase) * amplitude * 0.2f);
}

// Rain adds its share to the calm swing: amplitude 4 reaches 4 degrees in dry weather and 6 at
// rain 0.5.
float GreeceBoat::Tilt(float rain) const { return std::sin(phase) * (amplitude + rain * amplitude); }

FPoint GreeceBoat::DrawnPlace() const { return NearestPixel(Place()); }

float GreeceBoat::DrawnTilt(float rain) const {
    // The corners lie farthest from the centre and move most in a turn, so half the diagonal sets
    // the step: a 60 by 80 picture gives hypot(30, 40) = 50.
    const float reach = dayTexture ? std::hypot(static_cast<float>(dayTexture->_imageWidth) / 2.0f,
                                                static_cast<float>(dayTexture->_imageHeight) / 2.0f)
                                   : 0.0f;
    return SteppedTurn(Tilt(rain), reach);
}

void GreeceBoat::Draw(const Color& dayColor, float rain) const {
    RenderDevice& device = TheRenderDevice();
    const FPoint at = DrawnPlace();
    // Both pictures are laid out by the day picture's half size, so that day and night start at
    // the same corner. The origin becomes the boat's centre, about which the rotation below turns
    // it.
    const int left = dayTexture ? -(dayTexture->_imageWidth / 2) : 0;
    const int bottom = dayTexture ? -(dayTexture->_imageHeight / 2) : 0;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(at._x, at._y, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), DrawnTilt(rain));
    device.ResetColor();
    if (nightTexture) {
        Texture::Bind(nightTexture);
        // The night picture gets the share the day colour leaves: a day alpha of 51 gives 204 /
        // 255 = 0.8. The day picture is then drawn over it with its own alpha.
        device.PushAlpha(static_cast<float>(255 - dayColor.alpha) / 255.0f);
        device.DrawTexturedQuad(left, bottom, nightTexture->_textureWidth, nightTexture->_textureHeight);
        device.PopAlpha();
    }
    device.SetColor(dayColor);
    if (dayTexture) {
        Texture::Bind(dayTexture);
        device.DrawTexturedQuad(left, bottom, dayTexture->_textureWidth, dayTexture->_textureHeight);
    }
    device.PopMatrix();
}

void GreeceBoat::DrawAll(const std::vector<GreeceBoat>& list, const Color& dayColor, float rain) {
    for (const GreeceBoat& boat : list) boat.Draw(dayColor, rain);
}

Greece::Greece(const std::string& name, const Xml::TiXmlElement* elem) : SuperCountry(name, elem) {
    _skyDay = CountryTexture("#NemeaSkyDay");
    _skyNight = CountryTexture("#NemeaSkyNight");
    _backDay = CountryTexture("#NemeaBackDay");
    _backNight = CountryTexture("#NemeaBackNight");
    LoadBackgrounds();
}

Greece::~Greece() = default;

void Greece::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Greece");
    auto group = [section](const char* name) { return section ? section->FirstChildElement(name) : nullptr; };
    _masks.clear();
    CountryLightMask::ReadAll(group("LightMasks"), _masks);
    _flames.clear();
    // The flames are read with the mask list as an argument, so the masks have to be filled first.
    CountryFlame::ReadAll(_masks, _flames, group("Flames"));
    const Xml::TiXmlElement* trees = group("Tree");
    CountryTree::ReadAll(_trees, trees ? trees->FirstChildElement("Tree") : nullptr);
    GreeceBoat::ReadAll(group("Boats"), _boats);
}

void Greece::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    UpdateDayTime(dt);
    AdvanceScene(dt);
    CountryFlame::UpdateAll(_flames, dt, Hour(), *this);
    ThePlaneRain().Update(dt);
}

void Greece::SceneStep(float dt) {
    GreeceBoat::UpdateAll(_boats, dt);
    CountryLightMask::UpdateAll(_masks, dt, Hour());
    CountryTree::UpdateAll(_trees, dt);
}

void Greece::Draw() {
    if (!_visible) return;
    // One copy of the colour serves the whole frame, so all layers blend day and night alike.
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    const float sway = Sway();
    DrawPair(_skyDay, _skyNight, c);
    device.ResetColor();
    DrawClouds(c);
    DrawPair(_backDay, _backNight, c);
    rain.DrawLightning();
    // The horizon shade goes over sky and coast but under the lights, boats and trees. The
    // foreground shade comes after those, and the drops are drawn last.
    if (rain._raining) DrawHorizonShade(rain._intensity);
    device.ResetColor();
    CountryLightMask::DrawAll(_masks);
    GreeceBoat::DrawAll(_boats, c, sway);
    CountryTree::DrawAll(_trees, c, sway);
    device.ResetColor();
    if (rain._raining) DrawForegroundShade(300, c.alpha, rain._intensity, false);
    rain.Draw();
    device.ResetColor();
}

Message Greece::QueryState(const Message& /*question*/) { return Message(); }
