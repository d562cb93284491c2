/*
 * Layers day pictures over night pictures and sets waves, boats, trees, light masks and fires
 * between them. The constructor looks up the textures and reads the scenery from the backgrounds
 * XML; after that the screen lives by Update and Draw. Update moves the clock first, then hands
 * the time to AdvanceScene, which calls back SceneStep and WideStep when a step is due, and last
 * moves the parts that change on every frame. Draw paints from back to front with the day colour
 * and sway that Update left behind.
 */
#include "map/Phoenicia.h"

#include "core/Math.h"
#include "core/Message.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "map/CountryShade.h"
#include "map/CountryXml.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

// The rows stand in the order of the Picture enum and the columns are day, then night, because the
// constructor indexes the table by both. A new picture needs its row at the same place.
const char* const kPictureNames[Phoenicia::PictureCount][2] = {
    {"#MikeaDayBack", "#MikeaNightBack"},           {"#MikeaPotDayBack", "#MikeaPotNightBack"},
    {"#MikeaSeaDayBack", "#MikeaSeaNightBack"},     {"#MikeaStairsDayBack", "#MikeaStairsNightBack"},
    {"#MikeaTreeDayBack", "#MikeaTreeNightBack"},   {"#MikeaVaseDay", "#MikeaVaseNight"}};

struct NightFire {
    const char* effect;
    float x, y;
    float lightAfter, outAfter;  // burns while h > lightAfter or h < outAfter
};
// The third fire keeps a shorter night: it lights an hour after the other two and goes out half an
// hour before them.
const NightFire kFires[Phoenicia::kFireCount] = {{"MikeaFlame1", 147.0f, 259.0f, 19.4f, 5.9f},
                                                 {"MikeaFlame1", 417.0f, 279.0f, 19.4f, 5.9f},
                                                 {"MikeaFlame2", 675.0f, 146.0f, 20.4f, 5.4f}};

// The first child of a group's first child of that name; null along a missing step.
const Xml::TiXmlElement* Child(const Xml::TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

Phoenicia::Phoenicia(const std::string& name, const Xml::TiXmlElement* elem)
    : SuperCountry(name, elem), _ownEffects(std::make_unique<EffectsContainer>()) {
    for (int i = 0; i < PictureCount; ++i) {
        _day[i] = CountryTexture(kPictureNames[i][0]);
        _night[i] = CountryTexture(kPictureNames[i][1]);
    }
    LoadBackgrounds();
}

Phoenicia::~Phoenicia() = default;

void Phoenicia::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Phoenicia");
    _masks.clear();
    _backMasks.clear();
    // A group sits inside an outer one: LightMasks/LightMasks holds the masks drawn over the front
    // trees, LightMasks/LightBackMasks those drawn beneath them.
    CountryLightMask::ReadAll(Child(Child(section, "LightMasks"), "LightMasks"), _masks);
    CountryLightMask::ReadAll(Child(Child(section, "LightMasks"), "LightBackMasks"), _backMasks);
    _backTrees.clear();
    _trees.clear();
    CountryTree::ReadAll(_backTrees, Child(Child(section, "Trees"), "TreesBack"));
    CountryTree::ReadAll(_trees, Child(Child(section, "Trees"), "Trees"));
    // The screen shows no wind strips: a "Strips" group is passed over.
    const Xml::TiXmlElement* water = Child(Child(section, "Water"), "Water");
    // Without a water group a default ripple takes the place of the old one, so a second load
    // keeps nothing from the first.
    _ripple = water ? CountryRipple::Read(water) : CountryRipple();
    BabylonBoat::ReadAll(Child(section, "Boats"), _boats);
    _waves.clear();
    CountryWave::ReadAll(Child(Child(section, "Volna"), "Volna"), _waves);
}

bool Phoenicia::FireBurns(int fire, float h) {
    if (fire < 0 || fire >= kFireCount) return false;
    // The night runs across midnight, so either test is enough. Fire 0 burns at 20.0 (above 19.4)
    // and at 3.0 (below 5.9), but not at 12.0.
    return h > kFires[fire].lightAfter || h < kFires[fire].outAfter;
}

void Phoenicia::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    // This comes first because Hour, here and in SceneStep, is worked out from the time it sets.
    UpdateDayTime(dt);
    AdvanceScene(dt);
    const float h = Hour();
    _ripple.UpdateColor(h);
    for (int i = 0; i < kFireCount; ++i)
        KeepFireLit(*_ownEffects, _fires[i], FireBurns(i, h), kFires[i].effect, kFires[i].x, kFires[i].y);
    ThePlaneRain().Update(dt);
}

void Phoenicia::SceneStep(float dt) {
    const float h = Hour();
    for (CountryWave& wave : _waves) wave.Update(dt);
    for (BabylonBoat& boat : _boats) boat.Step(dt, h);
    CountryLightMask::UpdateAll(_masks, dt, h);
    CountryLightMask::UpdateAll(_backMasks, dt, h);
    CountryTree::UpdateAll(_backTrees, dt);
    CountryTree::UpdateAll(_trees, dt);
}

void Phoenicia::WideStep(float dt) {
    // The base step drifts the clouds; without this call they would stand still on this screen.
    SuperCountry::WideStep(dt);
    _ripple.Step(dt);
}

void Phoenicia::Draw() {
    if (!_visible) return;
    const Color c = _dayColor;
    const int d = c.alpha;
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    const float sway = Sway();
    device.ResetColor();
    // The shade and the lightning go down before the sea and the land, so those pictures cover
    // them.
    if (rain._raining) DrawSkyShade(rain._intensity);
    rain.DrawLightning();
    DrawPair(_day[Sea], _night[Sea], c, 314, 92);
    _ripple.Draw();
    DrawPair(_day[Back], _night[Back], c);
    // DrawPair leaves the day colour set after a day picture, so it is reset before anything that
    // should start untinted.
    device.ResetColor();
    for (const CountryWave& wave : _waves) wave.Draw(c, "Phoenicia");
    device.ResetColor();
    DrawClouds(c);
    device.ResetColor();
    if (d != 0) device.SetColor(c);
    for (const BabylonBoat& boat : _boats) {
        // Each mirror image is laid just before its own boat, so the boat covers it where they
        // overlap.
        boat.DrawMirror(c, sway);
        boat.Draw(c, sway);
    }
    DrawPair(_day[Tree], _night[Tree], c, 0, 384);
    device.ResetColor();
    CountryTree::DrawAll(_backTrees, c, sway);
    DrawPair(_day[Stairs], _night[Stairs], c);
    device.ResetColor();
    // The fires are drawn after the stairs and before the vase and the pot, which therefore stand
    // in front of the flames.
    _ownEffects->Draw();
    DrawPair(_day[Vase], _night[Vase], c);
    CountryLightMask::DrawAll(_backMasks);
    device.ResetColor();
    CountryTree::DrawAll(_trees, c, sway);
    CountryLightMask::DrawAll(_masks);
    DrawPair(_day[Pot], _night[Pot], c);
    device.ResetColor();
    if (rain._raining) DrawForegroundShade(250, d, rain._intensity, true);
    rain.Draw();
    device.ResetColor();
}

Message Phoenicia::QueryState(const Message& /*question*/) {
    // The value is a fraction of the day, not an hour: 0.75 stands for 18 o'clock.
    return Message("TimeIs", StreamToString<float>(_dayTime));
}
