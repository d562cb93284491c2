/*
 * Loads, animates and draws the Karfagen country screen from five pairs of day and night pictures
 * plus trees, light masks and flames. The constructor fills the picture arrays by the Picture enum
 * and reads the lists from the backgrounds file. Update runs the time of day, the scene, the
 * flames and the shared rain only while the screen is visible, and Draw stacks the layers from sky
 * to vase.
 */
#include "map/Karfagen.h"

#include "core/Message.h"
#include "fx/PlaneRain.h"
#include "map/CountryXml.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {
// The order must match the Picture enum, as the same index picks the name here and the picture in
// Draw.
const char* const kPictureNames[Karfagen::PictureCount] = {"Sky", "Mountains", "Stadium", "Flower", "Vase"};
}  // namespace

Karfagen::Karfagen(const std::string& name, const Xml::TiXmlElement* elem) : SuperCountry(name, elem) {
    KeepWidgetMouse(elem);
    for (int i = 0; i < PictureCount; ++i) {
        // Index 0 gives "#OlimpicSkyBackDay" and, below, "#OlimpicSkyBackNight".
        _day[i] = CountryTexture(std::string("#Olimpic") + kPictureNames[i] + "BackDay");
        _night[i] = CountryTexture(std::string("#Olimpic") + kPictureNames[i] + "BackNight");
    }
    LoadBackgrounds();
}

Karfagen::~Karfagen() = default;

void Karfagen::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Karfagen");
    auto group = [section](const char* name) { return section ? section->FirstChildElement(name) : nullptr; };
    CountryTree::ReadAll(_trees, group("Tree"));
    _masks.clear();
    CountryLightMask::ReadAll(group("LightMasks"), _masks);
    _flames.clear();
    // The masks are an input here, so they are read before the flames.
    CountryFlame::ReadAll(_masks, _flames, group("Flames"));
}

void Karfagen::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    UpdateDayTime(dt);
    AdvanceScene(dt);
    CountryFlame::UpdateAll(_flames, dt, Hour(), *this);
    ThePlaneRain().Update(dt);
}

void Karfagen::SceneStep(float dt) {
    CountryTree::UpdateAll(_trees, dt);
    CountryLightMask::UpdateAll(_masks, dt, Hour());
}

void Karfagen::Draw() {
    if (!_visible) return;
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    DrawPair(_day[Sky], _night[Sky], c);
    DrawCloudsKeyed();
    DrawPair(_day[Mountains], _night[Mountains], c);
    DrawPair(_day[Stadium], _night[Stadium], c);
    DrawPair(_day[Flower], _night[Flower], c);
    device.ResetColor();
    CountryTree::DrawAll(_trees, c, Sway());
    CountryLightMask::DrawAll(_masks);
    // The vase is drawn after the trees and lights so that it covers them; drops and flash then go
    // over everything.
    DrawPair(_day[Vase], _night[Vase], c);
    rain.Draw();
    rain.DrawFlash();
    device.ResetColor();
}

Message Karfagen::QueryState(const Message& /*question*/) { return Message(); }
