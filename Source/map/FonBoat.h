#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "core/Xml.h"

class EffectsContainer;
class ParticleEffect;
class RectangleTexture;

// A boat that sails the main menu's sea from one end of its course to the other, lap after lap, swinging
// on the waves and leaving a splash where its bow meets the water.
struct FonBoat {
    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* mirrorTexture = nullptr;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float speed = 0.0f;
    Point start;
    Point end;
    Point splashPoint;
    FPoint position;
    Point mirrorOffset;
    bool leftwards = false;
    bool splashReady = false;
    ParticleEffect* splashEffect = nullptr;
    ParticleEffect* staticEffect = nullptr;
    // Held by pointer so that the boat can live by value in the widget's vector.
    std::unique_ptr<EffectsContainer> effects;
    std::string splashName;

    FonBoat();
    FonBoat(FonBoat&&) noexcept;
    FonBoat& operator=(FonBoat&&) noexcept;
    ~FonBoat();

    // One "Boat" element; false when it has no "amp" attribute (the list ends there).
    bool Read(const Xml::TiXmlElement* elem);
    // The "Boat" children of the section's first "Boat" element, up to the first without "amp"; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonBoat>& list);
    // The swing clock's start: StartTime / speed, 0 for a boat that does not move.
    static float StartPhase(float startTime, float speed);
    // Where on its course (0..1) the boat is at this clock.
    static float LapFraction(float phase, float speed);

    // storm 0..1 swings the boat harder and faster.
    void Update(float dt, float storm = 0.0f);
    void Draw(float storm) const;
    void DrawMirror(float storm) const;
};

// A lightning picture of the intro storm: it waits, then flares along its alpha curve and lights the
// whole screen, starting its effect once on the way.
struct FonThunder {
    RectangleTexture* texture = nullptr;
    Point position;
    bool additive = false;
    float time = 0.0f;
    float pause = 0.0f;
    float speed = 0.0f;
    SplinePath<float> alphaCurve;
    std::string effectName;
    Point effectPoint;
    ParticleEffect* effect = nullptr;
    // Held by pointer so that the thunder can live by value in the widget's vector.
    std::unique_ptr<EffectsContainer> effects;
    float wait = 0.0f;

    FonThunder();
    FonThunder(FonThunder&&) noexcept;
    FonThunder& operator=(FonThunder&&) noexcept;
    ~FonThunder();

    void Read(const Xml::TiXmlElement* elem);
    // Every "Thunder" child of a "Thunders" element; emptied first.
    static void ReadAll(const Xml::TiXmlElement* outer, std::vector<FonThunder>& list);

    void Update(float dt);
    void Reset();
    // The alpha (0..255) the picture is drawn with now.
    int CurrentAlpha() const;
    // Its effects in the current colour, then the picture and a screen-wide flash at half its alpha; the colour
    // is the caller's again afterwards.
    void Draw();
};
