/*
 * Shows a night and day scene with drifting lights, a blinking owl, flames and rain. The worms and
 * the owl are small animated objects with their own step and draw methods, which the screen calls
 * in turn. Update moves the clock before anything that depends on the hour, and the slow motions
 * run through SceneStep only when AdvanceScene finds a step due. Draw stacks the layers from back
 * to front, and what it paints between two pictures is covered by the later one.
 */
#include "map/Troy.h"

#include <cmath>

#include "core/Message.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {
constexpr float kPi = 3.14159265358979f;
// Each name is completed with a day or a night prefix, so the first gives #HydraDayBack and
// #HydraNightBack. The order must match the layer numbers, which index this table.
const char* const kLayerNames[Troy::LayerCount] = {"Back", "Back2", "BackTree", "BackTree2", "Liana", "Grass"};
}  // namespace

TroyWorm TroyWorm::Read(const Xml::TiXmlElement* elem) {
    TroyWorm worm;
    worm.texture = CountryTexture(StringAttr(elem, "texture"));
    worm.flickerSpeed = FloatAttr(elem, "timeScale") / 5.0f;
    worm.additive = StringAttr(elem, "addBlending") == "true";
    // Random speeds and frequencies give each worm a path of its own, even where two share the
    // same settings in the XML.
    worm.phaseSpeed = RandomFloat(0.1f, 0.2f);
    worm.xFrequency = RandomFloat(1.1f, 2.9f);
    worm.yFrequency = RandomFloat(3.1f, 4.5f);
    worm.flicker = MakeFlickerCurve(FloatAttr(elem, "alphaMin"), FloatAttr(elem, "alphaMax"));
    worm.position = ChildPoint(elem, "Position");
    return worm;
}

void TroyWorm::Step(float dt) {
    flickerPosition = AdvanceCycle(flickerPosition, dt, flickerSpeed);
    phase += dt * phaseSpeed;
}

// The worm loops around its set position and stays within 8 units of it on either axis. The reach
// itself swings with the phase, so at phase 0 and at each multiple of pi the worm is back at its
// position. At phase pi/2 the reach is 8, and an x frequency of 1.5 puts it about 5.7 to the
// right.
FPoint TroyWorm::Place() const {
    const float r = std::sin(phase) * 8.0f;
    return FPoint(std::sin(xFrequency * phase) * r + static_cast<float>(position.x),
                  std::sin(yFrequency * phase) * r + static_cast<float>(position.y));
}

void TroyWorm::Draw() const {
    if (!texture) return;
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(texture);
    device.SetAlpha(FlickerAlpha(flicker, flickerPosition));
    if (additive) device.SetBlendMode(RenderDevice::BLEND_ADD);
    const FPoint at = Place();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // The quad is drawn at the origin and the matrix carries the place; the push and pop keep this
    // shift from reaching later draws.
    device.Translate(at._x, at._y, 0.0f);
    device.DrawTexturedQuad(0, 0, texture->_textureWidth, texture->_textureHeight);
    device.PopMatrix();
    // Normal blending and the plain colour are restored here, so whatever is drawn next does not
    // inherit the worm's glow or alpha.
    if (additive) device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}

TroyOwlEyes::TroyOwlEyes(float x_, float y_)
    : x(x_), y(y_), closedTime(RandomFloat(0.1f, 0.5f)), openTime(RandomFloat(4.0f, 6.0f)),
      blinkTime(RandomFloat(0.05f, 0.15f)) {
    dayTexture = CountryTexture("#HydraDayOwlEyes");
    nightTexture = CountryTexture("#HydraNightOwlEyes");
}

// The eyes run through Open, Closing, Closed, Opening and back to Open. The timer restarts at each
// change, and at most one change happens per call, however large dt is.
void TroyOwlEyes::Update(float dt) {
    timer += dt;
    switch (state) {
    case Open:
        if (timer > openTime) {
            state = Closing;
            timer = 0.0f;
            // The next waiting time is drawn as this one ends, so the blinks do not fall into a
            // steady beat.
            openTime = RandomFloat(4.0f, 6.0f);
        }
        break;
    case Closing:
        // A quarter of a sine wave starts fast and eases out: halfway through the blink time the
        // openness is already down to about 0.29.
        openness = 1.0f - std::sin(timer / blinkTime * kPi / 2.0f);
        if (timer > blinkTime) {
            state = Closed;
            timer = 0.0f;
        }
        break;
    case Closed:
        if (timer > closedTime) {
            state = Opening;
            timer = 0.0f;
            closedTime = RandomFloat(0.1f, 0.5f);
        }
        break;
    case Opening:
        openness = std::sin(timer / blinkTime * kPi / 2.0f);
        if (timer > blinkTime) {
            state = Open;
            timer = 0.0f;
            // Closing and opening share one blink time, so it is drawn anew only after both are
            // done.
            blinkTime = RandomFloat(0.05f, 0.15f);
        }
        break;
    }
}

void TroyOwlEyes::Draw(const Color& dayColor) const {
    // The texture size is a divisor below, so a zero size must stop here. The night picture also
    // supplies the measurements for both pictures.
    if (!nightTexture || nightTexture->_textureWidth <= 0 || nightTexture->_textureHeight <= 0) return;
    RenderDevice& device = TheRenderDevice();
    const float w = static_cast<float>(nightTexture->_imageWidth);
    const float h = static_cast<float>(nightTexture->_imageHeight);
    const float W = static_cast<float>(nightTexture->_textureWidth);
    const float H = static_cast<float>(nightTexture->_textureHeight);
    // The top edge stays at y + h while the bottom edge rises with the openness. At 0 the whole
    // picture shows and at 1 the quad has no height; with h = 20 and openness 0.25, the upper 15
    // units remain.
    const float bottom = y + h * openness;
    const Vector3 bl(x, bottom, 0.0f), br(x + w, bottom, 0.0f), tl(x, y + h, 0.0f), tr(x + w, y + h, 0.0f);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    if (dayTexture) {
        Texture::Bind(dayTexture);
        // The texture range starts at the same share of the height as the quad, so the picture is
        // cropped and not squeezed. Dividing by the texture's size leaves out the unused margin:
        // an image 40 wide in a texture of 64 ends at 0.625.
        device.DrawGradientQuad(bl, br, tl, tr, dayColor, dayColor, dayColor, dayColor, 0.0f, w / W, h * openness / H,
                                h / H);
    }
    Color night = dayColor;
    // The two alphas add up to 255, so one picture fades in as the other fades out: a day alpha of
    // 200 leaves 55 for the night.
    night.alpha = static_cast<unsigned char>(255 - dayColor.alpha);
    Texture::Bind(nightTexture);
    device.DrawGradientQuad(bl, br, tl, tr, night, night, night, night, 0.0f, w / W, h * openness / H, h / H);
    device.PopMatrix();
}

Troy::Troy(const std::string& name, const Xml::TiXmlElement* elem)
    : SuperCountry(name, elem), _owl(728.0f, 418.0f), _ownEffects(std::make_unique<EffectsContainer>()) {
    for (int i = 0; i < LayerCount; ++i) {
        _day[i] = CountryTexture(std::string("#HydraDay") + kLayerNames[i]);
        _night[i] = CountryTexture(std::string("#HydraNight") + kLayerNames[i]);
    }
    LoadBackgrounds();
}

Troy::~Troy() = default;

void Troy::LoadBackgrounds() {
    BackgroundsFile file;
    const Xml::TiXmlElement* section = file.Section("Troy");
    // A missing section gives null for each group, so the readers below can be called without
    // testing it each time.
    auto group = [section](const char* name) { return section ? section->FirstChildElement(name) : nullptr; };
    CountryLightMask::ReadAll(group("LightMasks"), _masks);
    CountryLightMask::ReadAll(group("LightBackMasks"), _backMasks);
    CountryTree::ReadAll(_trees, group("Tree"));
    _flames.clear();
    // The flames are read after the light masks because their reader is handed the mask list as
    // well.
    CountryFlame::ReadAll(_masks, _flames, group("Flames"));
    LoadWorms(group("Worms"));
}

void Troy::LoadWorms(const Xml::TiXmlElement* group) {
    _worms.clear();
    // A null group ends the loop at once and leaves the list empty; otherwise the worms keep their
    // order in the XML, which is also their drawing order.
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("Worm") : nullptr; e;
         e = e->NextSiblingElement("Worm"))
        _worms.push_back(TroyWorm::Read(e));
}

bool Troy::NightFireBurns(float h) { return h > 19.0f || h < 5.0f; }

void Troy::Update(float dt) {
    // A screen put away (the gallery shows one country at a time) stands still.
    if (!_visible) return;
    UpdateDayTime(dt);
    AdvanceScene(dt);
    const float h = Hour();
    CountryFlame::UpdateAll(_flames, dt, h, *this);
    // The wanted state is passed on every frame, not only when it changes, together with the slot
    // that holds this fire's effect.
    KeepFireLit(*_ownEffects, _nightFire, NightFireBurns(h), "BabylonFlame2", 705.0f, 226.0f);
    ThePlaneRain().Update(dt);
}

void Troy::SceneStep(float dt) {
    const float h = Hour();
    // The step's dt covers all the time since the last slow step, so the blink keeps its pace
    // although it is moved less often than the frames are drawn.
    _owl.Update(dt);
    CountryLightMask::UpdateAll(_masks, dt, h);
    CountryLightMask::UpdateAll(_backMasks, dt, h);
    CountryTree::UpdateAll(_trees, dt);
    for (TroyWorm& worm : _worms) worm.Step(dt);
}

void Troy::Draw() {
    if (!_visible) return;
    const Color c = _dayColor;
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    DrawPair(_day[Back], _night[Back], c);
    DrawPair(_day[Back2], _night[Back2], c);
    CountryLightMask::DrawAll(_backMasks);
    DrawClouds(c);
    DrawPair(_day[BackTree], _night[BackTree], c);
    CountryTree::DrawAll(_trees, c, Sway());
    DrawPair(_day[BackTree2], _night[BackTree2], c);
    // The owl's eyes go over the trees but under the liana and the grass, which can hide them.
    _owl.Draw(c);
    DrawPair(_day[Liana], _night[Liana], c);
    // The pair before may have left the day colour set, so it is cleared before the fire is drawn.
    device.ResetColor();
    _ownEffects->Draw();
    DrawPair(_day[Grass], _night[Grass], c);
    CountryLightMask::DrawAll(_masks);
    device.ResetColor();
    // The worms come after the grass and the front light masks, so only the rain is drawn over
    // them.
    for (const TroyWorm& worm : _worms) worm.Draw();
    ThePlaneRain().Draw();
    device.ResetColor();
}

Message Troy::QueryState(const Message& /*message*/) { return Message(); }
