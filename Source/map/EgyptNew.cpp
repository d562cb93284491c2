/*
 * Builds a layered scene from named pictures and one section of the backgrounds file, moves it
 * with the clock and paints it from back to front. Loading fills the lists that the step methods
 * advance and Draw walks through. The day colour is shared by the layers: its alpha mixes day and
 * night pictures and also sets the tone of the rain's shade. While the screen is hidden, neither
 * Update nor Draw does anything.
 */
#include "map/EgyptNew.h"

#include "core/Message.h"
#include "fx/PlaneRain.h"
#include "map/CountryShade.h"
#include "map/CountryXml.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"

using namespace Country;

namespace {

// The order must match the Picture enum, since one index picks both the name and the array slot.
const char* const kPictureNames[EgyptNew::PictureCount] = {"Sea", "Sky", "Mountain", "Rock1", "Rock2"};

// Passing null through lets the nested lookups below run even when the section or a group is
// absent.
const Xml::TiXmlElement* Child(const Xml::TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

const Xml::TiXmlElement* Next(const Xml::TiXmlElement* elem) { return elem ? elem->NextSiblingElement() : nullptr; }

}  // namespace

EgyptNew::EgyptNew(const std::string& name, const Xml::TiXmlElement* elem) : SuperCountry(name, elem) {
    KeepWidgetMouse(elem);
    for (int i = 0; i < PictureCount; ++i) {
        // Index 1, for instance, asks for "#PrometheusSkyBackDay".
        _day[i] = CountryTexture(std::string("#Prometheus") + kPictureNames[i] + "BackDay");
        _night[i] = CountryTexture(std::string("#Prometheus") + kPictureNames[i] + "BackNight");
    }
    LoadBackgrounds();
}

EgyptNew::~EgyptNew() = default;

void EgyptNew::LoadBackgrounds() {
    // The document lives only as long as this local, so every element has to be read before the
    // method returns.
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("EgyptNew");
    _frontClouds.clear();
    for (const Xml::TiXmlElement* e = Child(Child(Child(section, "Clouds"), "CloudsFront"), "CloudFront"); e;
         e = e->NextSiblingElement())
        _frontClouds.push_back(CountryCloud::Read(e));
    // The group after "Tree" and the one after "LightMasks", whatever their names, stand in front of the rocks.
    const Xml::TiXmlElement* trees = Child(section, "Tree");
    CountryTree::ReadAll(_trees, trees);
    CountryTree::ReadAll(_frontTrees, Next(trees));
    const Xml::TiXmlElement* masks = Child(section, "LightMasks");
    _masks.clear();
    _frontMasks.clear();
    CountryLightMask::ReadAll(masks, _masks);
    CountryLightMask::ReadAll(Next(masks), _frontMasks);
    _flames.clear();
    // The flames are read against the front masks, so those must be filled first.
    CountryFlame::ReadAll(_frontMasks, _flames, Child(section, "Flames"));
    const Xml::TiXmlElement* water = Child(Child(section, "Water"), "Water");
    _ripple = water ? CountryRipple::Read(water) : CountryRipple();
    // Emptied here because ReadAll appends; without this a second load would double the waves.
    _waves.clear();
    CountryWave::ReadAll(Child(Child(section, "Volna"), "Volna"), _waves);
}

void EgyptNew::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    UpdateDayTime(dt);
    AdvanceScene(dt);
    // Read after the day time has moved, so that ripple, clouds and flames all get the same hour
    // in this update.
    const float h = Hour();
    _ripple.UpdateColor(h);
    for (CountryCloud& cloud : _frontClouds) cloud.UpdateKeys(h);
    CountryFlame::UpdateAll(_flames, dt, h, *this);
    ThePlaneRain().Update(dt);
}

void EgyptNew::SceneStep(float dt) {
    const float h = Hour();
    for (CountryWave& wave : _waves) wave.Update(dt);
    CountryTree::UpdateAll(_frontTrees, dt);
    CountryTree::UpdateAll(_trees, dt);
    CountryLightMask::UpdateAll(_frontMasks, dt, h);
    CountryLightMask::UpdateAll(_masks, dt, h);
}

void EgyptNew::WideStep(float dt) {
    // The base class takes its own step first; the ripple and front clouds are added to it.
    SuperCountry::WideStep(dt);
    _ripple.Step(dt);
    for (CountryCloud& cloud : _frontClouds) cloud.Drift(dt, gameInfo.GetCountryDriftFactor());
}

void EgyptNew::Draw() {
    if (!_visible) return;
    // One copy serves the whole frame. The order of the calls below is the depth order, and the
    // colour resets between them keep one layer's tint off the next, which matters for a wave's
    // night picture.
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    const float sway = Sway();
    DrawPair(_day[Sea], _night[Sea], c);
    device.ResetColor();
    _ripple.Draw();
    DrawPair(_day[Sky], _night[Sky], c);
    DrawClouds(c);
    DrawPair(_day[Mountain], _night[Mountain], c);
    device.ResetColor();
    for (const CountryWave& wave : _waves) wave.Draw(c, "EgyptNew");
    device.ResetColor();
    for (const CountryCloud& cloud : _frontClouds) cloud.Draw(c);
    DrawPair(_day[Rock1], _night[Rock1], c);
    device.ResetColor();
    CountryTree::DrawAll(_trees, c, sway);
    device.ResetColor();
    CountryLightMask::DrawAll(_masks);
    DrawPair(_day[Rock2], _night[Rock2], c);
    device.ResetColor();
    CountryTree::DrawAll(_frontTrees, c, sway);
    CountryLightMask::DrawAll(_frontMasks);
    // Drawn after the scenery and before the rain, so the shade darkens the rocks and trees but
    // not the drops. It turns from a gradient into an even grey at height 250.
    if (rain._raining) DrawForegroundShade(250, c.alpha, rain._intensity, false);
    rain.Draw();
    rain.DrawFlash();
    device.ResetColor();
}

// Answers any question with a default message.
Message EgyptNew::QueryState(const Message& /*question*/) { return Message(); }
