/*
 * Runs two kinds of animated scenery, each with its own clock and its own effects container. A
 * boat's phase drives both its place on the course and its rocking, so the two stay tied together.
 * A thunder counts down a wait, plays its flare once and then stays at the end until it is reset.
 * Both are filled from XML first, updated with the elapsed time and then drawn in world
 * coordinates.
 */
#include "map/FonBoat.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "map/CountryLights.h"
#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

using namespace Country;

namespace {

constexpr float kPi = 3.14159265f;

// Boats and lightning keep their edges: clamped addressing, linear filtering, colour times vertex colour.
RectangleTexture* SceneTexture(const std::string& id) {
    RectangleTexture* texture = CountryTexture(id, true);
    if (texture) texture->_colorMode = 1;
    return texture;
}

void DrawCentred(const RectangleTexture* texture) {
    if (!texture) return;
    Texture::Bind(texture);
    // The offset uses the image size but the quad the texture size, so the image is what gets
    // centred. A 100 x 60 image in a 128 x 64 texture starts at (-50, -30) and spans 128 x 64.
    TheRenderDevice().DrawTexturedQuadF(-texture->_imageWidth / 2.0f, -texture->_imageHeight / 2.0f,
                                        static_cast<float>(texture->_textureWidth),
                                        static_cast<float>(texture->_textureHeight));
}

}  // namespace

// ---- boats ----

FonBoat::FonBoat() : effects(std::make_unique<EffectsContainer>()) {}
// The moves and the destructor are defined here because the header only declares EffectsContainer,
// and unique_ptr needs the full type to delete it. A moved-from boat has no container and must not
// be updated or drawn.
FonBoat::FonBoat(FonBoat&&) noexcept = default;
FonBoat& FonBoat::operator=(FonBoat&&) noexcept = default;
FonBoat::~FonBoat() = default;

float FonBoat::StartPhase(float startTime, float speed) {
    // A boat that does not sail starts its swing at 0 rather than at an infinite clock.
    if (speed == 0.0f) return 0.0f;
    // LapFraction multiplies by speed again, so StartTime is really the starting share of the
    // course: 0.25 at speed 0.05 gives phase 5, and 5 * 0.05 is 0.25.
    const float phase = startTime / speed;
    return std::isfinite(phase) ? phase : 0.0f;
}

float FonBoat::LapFraction(float phase, float speed) {
    const float laps = phase * speed;
    if (!std::isfinite(laps)) return 0.0f;
    // Taking off the floor also brings negative laps into range: -0.25 becomes 0.75.
    return laps - std::floor(laps);
}

bool FonBoat::Read(const Xml::TiXmlElement* elem) {
    // Checked before any field is written, so a refused element leaves the boat unchanged.
    if (!elem || !elem->Attribute("amp")) return false;
    const float startTime = FloatAttr(elem, "StartTime");
    timeScale = FloatAttr(elem, "timeScale");
    amplitude = FloatAttr(elem, "amp");
    speed = FloatAttr(elem, "speed");
    // Needs speed, so it has to follow the line that reads it.
    phase = StartPhase(startTime, speed);
    dayTexture = SceneTexture(StringAttr(elem, "texDay"));
    mirrorTexture = SceneTexture(StringAttr(elem, "texMirror"));
    start = ChildPoint(elem, "PosStart");
    end = ChildPoint(elem, "PosEnd");
    mirrorOffset = ChildPoint(elem, "PositionMirror");
    splashName = StringAttr(elem, "volnaName");
    splashPoint = splashName.empty() ? Point() : ChildPoint(elem, "PosVolna");
    position = FPoint(start.x, start.y);
    return true;
}

void FonBoat::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonBoat>& list) {
    list.clear();
    for (const Xml::TiXmlElement* e = outer ? outer->FirstChildElement("Boat") : nullptr; e;
         e = e->NextSiblingElement("Boat")) {
        FonBoat boat;
        if (!boat.Read(e)) break;
        list.push_back(std::move(boat));
    }
}

void FonBoat::Update(float dt, float storm) {
    phase += dt * timeScale;
    // The storm rocks the boat faster: speed / 250 of its swing more each sixtieth of a second at its height.
    if (storm > 0.0f) phase += storm * speed / 250.0f * dt * 60.0f;
    const float e = LapFraction(phase, speed);
    // A fraction smaller than what dt adds to the laps means a whole number was just passed. With
    // dt 0.02, speed 0.05 and timeScale 1 that share is 0.001.
    if (dt * speed * timeScale > e) leftwards = false;  // a new lap has begun
    const float t = std::clamp(e, 0.0f, 1.0f);
    position = FPoint(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
    const float swing = std::sin(phase);
    // The gap between the two thresholds stops small movements around one value from setting off
    // several splashes.
    if (swing > 0.3f) splashReady = true;
    if (splashName.empty()) return;
    // Each swing from above 0.3 down below -0.3 leaves one splash.
    if (splashReady && swing < -0.3f && !leftwards) {
        splashEffect = StartEffectAt(*effects, splashName, splashPoint.x - 5.0f, static_cast<float>(splashPoint.y));
        splashReady = false;
    }
    // Tried in each update until an effect is held, then left alone; its name is the splash's with
    // "Static" added.
    if (!staticEffect)
        staticEffect = StartEffectAt(*effects, splashName + "Static", static_cast<float>(splashPoint.x),
                                     static_cast<float>(splashPoint.y));
}

void FonBoat::Draw(float storm) const {
    // A full storm adds 1.5: amplitude 2 becomes 3.5, so the boat tilts by up to 3.5 and bobs by
    // up to 0.7.
    const float a = storm > 0.0f ? amplitude + 1.5f * storm : amplitude;
    RenderDevice& device = TheRenderDevice();
    const float w = dayTexture ? static_cast<float>(dayTexture->_imageWidth) : 0.0f;
    const float h = dayTexture ? static_cast<float>(dayTexture->_imageHeight) : 0.0f;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    // Moves the origin to the picture's centre first, so that the tilt and the flip below turn
    // around it and not around the corner.
    device.Translate(position._x + w / 2.0f, position._y + h / 2.0f + std::cos(phase) * a * 0.2f, 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), std::sin(phase) * a);
    if (leftwards) device.Scale(-1.0f, 1.0f, 1.0f);
    DrawCentred(dayTexture);
    // Drawn inside the boat's matrix, so the splash points count from the picture's centre, and
    // the effects move, tilt and flip with the boat.
    effects->Draw();
    device.PopMatrix();
}

void FonBoat::DrawMirror(float storm) const {
    const float a = storm > 0.0f ? amplitude + 1.5f * storm : amplitude;
    RenderDevice& device = TheRenderDevice();
    const float w = mirrorTexture ? static_cast<float>(mirrorTexture->_imageWidth) : 0.0f;
    const float h = mirrorTexture ? static_cast<float>(mirrorTexture->_imageHeight) : 0.0f;
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(position._x, position._y + std::cos(phase) * a * 0.2f, 0.0f);
    device.Translate(w / 2.0f + mirrorOffset.x, h / 2.0f + mirrorOffset.y, 0.0f);
    // The reflection tilts against the boat, but bobs in the same direction because the cosine
    // keeps its sign.
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), -std::sin(phase) * a);
    if (leftwards) device.Scale(-1.0f, 1.0f, 1.0f);
    DrawCentred(mirrorTexture);
    device.PopMatrix();
}

// ---- thunders ----

FonThunder::FonThunder() : effects(std::make_unique<EffectsContainer>()) {}
// As with the boats, these need the full EffectsContainer type, and a moved-from thunder has no
// container left.
FonThunder::FonThunder(FonThunder&&) noexcept = default;
FonThunder& FonThunder::operator=(FonThunder&&) noexcept = default;
FonThunder::~FonThunder() = default;

void FonThunder::Read(const Xml::TiXmlElement* elem) {
    texture = SceneTexture(StringAttr(elem, "texture"));
    position = ChildPoint(elem, "Position");
    // Only the exact text "true" counts; any other value or a missing attribute means normal
    // blending.
    additive = StringAttr(elem, "addBlending") == "true";
    pause = FloatAttr(elem, "pause");
    speed = FloatAttr(elem, "scaleTime");
    effectName = StringAttr(elem, "effect");
    effectPoint = ChildPoint(elem, "PositionEffect");
    // A flare: dark, full light, a dip, perhaps a second flicker, dark again.
    alphaCurve.Clear();
    alphaCurve.addKey(0.0f);
    alphaCurve.addKey(255.0f);
    // The random heights are drawn once here. Reset keeps the curve, so a thunder repeats the same
    // flare while others differ.
    alphaCurve.addKey(RandomFloat(0.0f, 100.0f));
    const int extra = RandomInt(0, 2);
    for (int i = 0; i < extra; ++i) alphaCurve.addKey(RandomFloat(100.0f, 255.0f));
    alphaCurve.addKey(0.0f);
    alphaCurve.CalculateGradient(false);
    time = 0.0f;
    effect = nullptr;
    wait = pause;
}

void FonThunder::ReadAll(const Xml::TiXmlElement* outer, std::vector<FonThunder>& list) {
    Menus::ReadRecords(outer, "Thunder", list);
}

void FonThunder::Update(float dt) {
    // Time left over when the wait ends is not carried into the flare, which begins with the next
    // update.
    if (wait > 0.0f) {
        wait -= dt;
        return;
    }
    // The flare lasts 1 / speed, so speed 2 takes half a time unit. The clock then stays at 1, on
    // the curve's dark last key.
    if (time < 1.0f) time = std::min(time + dt * speed, 1.0f);
    // Holding the pointer is what keeps the effect from starting again during the same flare.
    if (time > 0.3f && !effect && !effectName.empty())
        effect = StartEffectAt(*effects, effectName, static_cast<float>(effectPoint.x),
                               static_cast<float>(effectPoint.y));
}

void FonThunder::Reset() {
    wait = pause;
    time = 0.0f;
    // The pointer does not own the effect, so the container is asked whether it still runs it
    // before it is touched. This must come before Clear.
    if (effect && ContainerRuns(effects.get(), effect)) effect->Finish();
    effect = nullptr;
    effects->Clear();
}

int FonThunder::CurrentAlpha() const {
    // The sine runs quickly at first and slows toward the end: at time 0.5 the curve is already
    // read at about 0.707.
    const float value = alphaCurve.getGlobalFrame(std::sin(time * kPi / 2.0f));
    if (!std::isfinite(value)) return 0;
    // The inner clamp comes before the cast because converting a float beyond int's range is
    // undefined; the outer one then trims -1 and 256.
    return std::clamp(static_cast<int>(std::clamp(value, -1.0f, 256.0f)), 0, 255);
}

void FonThunder::Draw() {
    RenderDevice& device = TheRenderDevice();
    // The effects take the colour the owner set; the picture and the flash their own alpha. Pushed rather than
    // set, so that an owner drawing inside a colour or alpha of its own gets it back untouched.
    effects->Draw();
    // Set after the effects are drawn, so it covers just the picture and the flash.
    if (additive) device.SetBlendMode(RenderDevice::BLEND_ADD);
    const int a = CurrentAlpha();
    device.PushColor(Color(255, 255, 255, 255));
    device.PushAlpha(a / 255.0f);
    if (texture) {
        Texture::Bind(texture);
        device.DrawTexturedQuad(position.x, position.y, texture->_textureWidth, texture->_textureHeight);
    }
    device.PopAlpha();
    // The lightning lights the whole scene.
    platform::gpu::Texture* bound = device.GetCurrentTexture();
    // Without a texture the quad is plain white. The picture's alpha has been popped by now, so it
    // does not weaken the flash a second time.
    device.SetCurrentTexture(nullptr);
    // Whole-number halving: 255 gives 127, an alpha of about 0.498.
    device.PushAlpha((a / 2) / 255.0f);
    device.DrawTexturedQuad(0, 0, 800, 600);
    device.PopAlpha();
    device.SetCurrentTexture(bound);
    if (additive) device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopColor();
}
