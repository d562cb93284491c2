#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "core/Xml.h"

class EffectsContainer;
class ParticleEffect;
class RectangleTexture;
class Widget;

// A picture laid over a country scene that flickers, fades in and out with its hours, may add its light
// and may swing about a pivot like a projector.
struct CountryLightMask {
    float fade = 0.0f;
    SplinePath<float> flicker;
    float flickerPosition = 0.0f;
    float flickerSpeed = 0.0f;
    bool active = false;
    bool additive = false;
    float start = 0.0f;
    float end = 0.0f;
    RectangleTexture* texture = nullptr;
    bool projector = false;
    Point pivot;
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    float swingSpeed = 0.0f;
    float swingPhase = 0.0f;
    Point position;

    // hasWindow: the hours come from the caller (a flame's), not from the element.
    static CountryLightMask Read(const Xml::TiXmlElement* elem, bool hasWindow = false, float start = 0.0f,
                                 float end = 0.0f);
    // The group's first "LightMask" and every element after it, appended.
    static void ReadAll(const Xml::TiXmlElement* group, std::vector<CountryLightMask>& list);
    // Whether the hour h lies in the window start (inclusive) .. end (exclusive), across midnight when end < start.
    static bool InWindow(float start, float end, float h);

    void UpdateWindow(float h) { active = InWindow(start, end, h); }
    void UpdateFade(float dt);
    static void UpdateAll(std::vector<CountryLightMask>& list, float dt, float h);
    // The alpha the mask is drawn with now, 0..255.
    int CurrentAlpha() const;
    void Draw() const;
    static void DrawAll(const std::vector<CountryLightMask>& list);
};

// The flicker curve of a light: alphaMin, 50 random values between alphaMin and alphaMax, alphaMin again.
SplinePath<float> MakeFlickerCurve(float alphaMin, float alphaMax);
// The flicker curve's value at the position, cut to a whole number within 0..255.
int FlickerAlpha(const SplinePath<float>& curve, float position);
// The position moved on by dt at speed cycles a second, its whole part dropped.
float AdvanceCycle(float position, float dt, float speed);

// A particle effect that burns in its hours, perhaps with a light of its own.
struct CountryFlame {
    float x = 0.0f;
    float y = 0.0f;
    float start = 0.0f;
    float duration = 0.0f;
    std::string effectName;
    ParticleEffect* effect = nullptr;

    // The group's first "Flame" and every element after it; their lights join masks.
    static void ReadAll(std::vector<CountryLightMask>& masks, std::vector<CountryFlame>& flames,
                        const Xml::TiXmlElement* group);
    // The hour the window of start and duration ends, brought under 24.
    static float WindowEnd(float start, float duration);
    static bool Burns(float start, float duration, float h);

    // The effect goes to the widget's own effects.
    void Update(float dt, float h, Widget& widget);
    static void UpdateAll(std::vector<CountryFlame>& list, float dt, float h, Widget& widget);
};

// Whether the effect is still one the container runs (the effect observer deletes finished ones).
bool ContainerRuns(const EffectsContainer* container, const ParticleEffect* effect);
// Starts a named effect at a point in the container; null when it gave none.
ParticleEffect* StartEffectAt(EffectsContainer& container, const std::string& name, float x, float y);
// A fire of the screen's own that burns while its hours hold: lit (a new effect) when it should burn and does
// not, put out (left to die down) when it burns and should not. The slot holds the running effect or null.
void KeepFireLit(EffectsContainer& container, ParticleEffect*& slot, bool burns, const std::string& name, float x,
                 float y);
