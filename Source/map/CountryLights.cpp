/*
 * Lays timed lights and fires over a country scene. The readers turn elements into masks and
 * flames, and a flame's own light joins the shared mask list with the flame's hours, after which
 * the two run independently. At each update a mask's window is tested first, then its fade,
 * flicker and swing move on, and drawing skips masks that have faded out. A flame or fire slot
 * only borrows a pointer to an effect its container runs, so the pointer is checked against the
 * container before it is touched.
 */
#include "map/CountryLights.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "core/Lerp.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/Widget.h"

using namespace Country;

// Both ends hold alphaMin, so the flicker wraps from 1 back to 0 without a jump. With alphas 40
// and 200, a random 0.5 gives a key of about 120.
SplinePath<float> MakeFlickerCurve(float alphaMin, float alphaMax) {
    SplinePath<float> curve;
    curve.addKey(alphaMin);
    for (int i = 0; i < 50; ++i) curve.addKey(static_cast<float>(RandomUnit()) * (alphaMax - alphaMin - 0.001f) + alphaMin);
    curve.addKey(alphaMin);
    curve.CalculateGradient(false);
    return curve;
}

int FlickerAlpha(const SplinePath<float>& curve, float position) {
    const float value = curve.getGlobalFrame(position);
    if (!std::isfinite(value)) return 0;
    // The first clamp keeps the cast defined for huge values, the second gives the byte range: a
    // spline overshoot of 262.4 becomes 256, then 255.
    return std::clamp(static_cast<int>(std::clamp(value, -1.0f, 256.0f)), 0, 255);
}

float AdvanceCycle(float position, float dt, float speed) {
    position += dt * speed;
    // 0.9 moved on by 0.25 becomes 0.15. An infinite position is left alone, since taking its
    // floor away would give NaN; one below 0 is not wrapped.
    if (position >= 1.0f && std::isfinite(position)) position -= std::floor(position);
    return position;
}

CountryLightMask CountryLightMask::Read(const Xml::TiXmlElement* elem, bool hasWindow, float start, float end) {
    CountryLightMask mask;
    mask.texture = CountryTexture(StringAttr(elem, "texture"));
    mask.start = hasWindow ? start : FloatAttr(elem, "timeStart");
    mask.end = hasWindow ? end : FloatAttr(elem, "timeEnd");
    mask.flicker = MakeFlickerCurve(FloatAttr(elem, "alphaMin"), FloatAttr(elem, "alphaMax"));
    mask.flickerSpeed = FloatAttr(elem, "timeScale") / 5.0f;
    mask.additive = StringAttr(elem, "addBlending") == "true";
    mask.position = ChildPoint(elem, "Position");
    if (const Xml::TiXmlElement* projector = elem->FirstChildElement("Projector")) {
        mask.projector = true;
        mask.angleMin = FloatAttr(projector, "angleMin");
        mask.angleMax = FloatAttr(projector, "angleMax");
        // In a projector, timeStart and timeScale are the phase and rate of a sine in radians; on
        // the mask itself the same names mean an hour and the flicker's rate.
        mask.swingPhase = FloatAttr(projector, "timeStart");
        mask.swingSpeed = FloatAttr(projector, "timeScale");
        mask.pivot = ChildPoint(projector, "CenterPos");
    }
    return mask;
}

void CountryLightMask::ReadAll(const Xml::TiXmlElement* group, std::vector<CountryLightMask>& list) {
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("LightMask") : nullptr; e;
         e = e->NextSiblingElement())
        list.push_back(Read(e));
}

bool CountryLightMask::InWindow(float start, float end, float h) {
    const bool acrossMidnight = end < start;
    // For 22 to 3, hour 1 is tested as 25 against 22..27 and lies inside; hour 12 stays 12 and
    // lies outside. Equal start and end leave an empty window.
    if (acrossMidnight && h < end) h += 24.0f;
    return start <= h && h < (acrossMidnight ? end + 24.0f : end);
}

void CountryLightMask::UpdateFade(float dt) {
    // A full fade takes half a second either way, and a window that flips midway turns the fade
    // round from where it stands.
    fade = active ? std::min(1.0f, fade + 2.0f * dt) : std::max(0.0f, fade - 2.0f * dt);
    flickerPosition = AdvanceCycle(flickerPosition, dt, flickerSpeed);
    swingPhase += dt * swingSpeed;
}

void CountryLightMask::UpdateAll(std::vector<CountryLightMask>& list, float dt, float h) {
    for (CountryLightMask& mask : list) {
        // Must come before UpdateFade, which reads the active flag set here.
        mask.UpdateWindow(h);
        mask.UpdateFade(dt);
    }
}

int CountryLightMask::CurrentAlpha() const {
    int a = FlickerAlpha(flicker, flickerPosition);
    if (fade <= 0.0f) a = 0;
    else if (fade < 1.0f) a = static_cast<int>(fade * static_cast<float>(a));
    return a;
}

void CountryLightMask::Draw() const {
    if (!texture) return;
    RenderDevice& device = TheRenderDevice();
    Texture::Bind(texture);
    const int a = CurrentAlpha();
    device.ResetColor();
    device.SetAlpha(a);
    if (additive) device.SetBlendMode(RenderDevice::BLEND_ADD);
    if (projector) {
        // The sine is squeezed into 0.01..0.99, so the swing stops just short of both angles: from
        // -20 to 20 it reaches about 19.6.
        const float angle = lerp<float>(angleMin, angleMax, 0.49f * std::sin(swingPhase) + 0.5f);
        const float px = static_cast<float>(position.x + pivot.x);
        const float py = static_cast<float>(position.y + pivot.y);
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        // Moving to the pivot, turning and moving back lets the quad keep its scene coordinates
        // while it turns about the pivot, which is given relative to the picture's position.
        device.Translate(px, py, 0.0f);
        device.Rotate(Vector3(0.0f, 0.0f, 1.0f), angle);
        device.Translate(-px, -py, 0.0f);
        device.DrawTexturedQuad(position.x, position.y, texture->_textureWidth, texture->_textureHeight);
        device.PopMatrix();
    } else {
        device.DrawTexturedQuad(position.x, position.y, texture->_textureWidth, texture->_textureHeight);
    }
    if (additive) device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}

void CountryLightMask::DrawAll(const std::vector<CountryLightMask>& list) {
    for (const CountryLightMask& mask : list) {
        if (mask.fade > 0.0f) mask.Draw();
    }
}

float CountryFlame::WindowEnd(float start, float duration) {
    float end = start + duration;
    // 22 plus 5 hours ends at 3. One day is taken off once, so the result is under 24 for sums
    // below 48.
    if (end >= 24.0f) end -= 24.0f;
    return end;
}

bool CountryFlame::Burns(float start, float duration, float h) {
    const float end = WindowEnd(start, duration);
    // Unlike a mask's window, the start hour itself is excluded here.
    if (end < start) return start < h || h < end;
    return start < h && h < end;
}

void CountryFlame::ReadAll(std::vector<CountryLightMask>& masks, std::vector<CountryFlame>& flames,
                           const Xml::TiXmlElement* group) {
    for (const Xml::TiXmlElement* e = group ? group->FirstChildElement("Flame") : nullptr; e;
         e = e->NextSiblingElement()) {
        CountryFlame flame;
        flame.effectName = StringAttr(e, "effect");
        if (!flame.effectName.empty()) {
            flame.x = FloatAttr(e, "x");
            flame.y = FloatAttr(e, "y");
        }
        flame.start = FloatAttr(e, "startTime");
        flame.duration = FloatAttr(e, "duration");
        if (const Xml::TiXmlElement* light = e->FirstChildElement("LightMask"))
            masks.push_back(CountryLightMask::Read(light, true, flame.start, WindowEnd(flame.start, flame.duration)));
        flames.push_back(flame);
    }
}

// Compares addresses without reading the effect, so it may be asked about a pointer whose effect
// has already been deleted.
bool ContainerRuns(const EffectsContainer* container, const ParticleEffect* effect) {
    if (!container || !effect) return false;
    for (size_t i = 0; i < container->Count(); ++i) {
        if (container->At(i) == effect) return true;
    }
    return false;
}

ParticleEffect* StartEffectAt(EffectsContainer& container, const std::string& name, float x, float y) {
    ParticleEffect* effect = container.AddEffect(name);
    if (!effect) return nullptr;
    effect->posX = x;
    effect->posY = y;
    effect->Reset();
    return effect;
}

void KeepFireLit(EffectsContainer& container, ParticleEffect*& slot, bool burns, const std::string& name, float x,
                 float y) {
    // Has to come first, as the branches below either keep the slot or call Finish on it.
    if (slot && !ContainerRuns(&container, slot)) slot = nullptr;
    if (burns) {
        if (!slot) slot = StartEffectAt(container, name, x, y);
    } else if (slot) {
        slot->Finish();
        slot = nullptr;
    }
}

void CountryFlame::Update(float /*dt*/, float h, Widget& widget) {
    EffectsContainer* container = dynamic_cast<EffectsContainer*>(widget._effects.get());
    // An effect that ended by itself (one without emitters) is gone: forget it rather than touch it.
    if (effect && !ContainerRuns(container, effect)) effect = nullptr;
    const bool burning = Burns(start, duration, h);
    if (burning && !effect && !effectName.empty()) {
        ParticleEffect* started = widget.AddEffect(effectName);
        if (started) {
            started->posX = x;
            started->posY = y;
            started->Reset();
        }
        // Stays null when no effect was given, so the next update within the hours tries again.
        effect = started;
    } else if (!burning && effect) {
        // The effect dies down by itself and may then be deleted, so the pointer is dropped at
        // once.
        effect->Finish();
        effect = nullptr;
    }
}

void CountryFlame::UpdateAll(std::vector<CountryFlame>& list, float dt, float h, Widget& widget) {
    for (CountryFlame& flame : list) flame.Update(dt, h, widget);
}
