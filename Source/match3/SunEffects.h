#pragma once

#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "fx/SplineRibbon.h"
#include "match3/GameEffect.h"
#include "match3/Match3.h"

class RectangleTexture;

// The colour of each of the sun meter's seven sectors (ARGB).
std::uint32_t SunSectorColour(int sector);

// One ray of the sun: a ribbon along its curve whose bright band runs from start to end.
struct RibbonRay {
    float progress = 0.0f;
    float progressSpeed = 1.0f;
    float delay = 0.0f;
    SplineRibbon ribbon;
    Point target{-1, -1};
    int colourIndex = 0;
    bool hit = false;
    bool soundPending = true;
    bool headGlow = false;
    float glow = 80.0f;
    float firstPassScale = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    int sectorShare = 0;
};

// Screen list: ten waves shrinking into the sun, each adding to its glow when it arrives.
class SunBurnerNew : public GameEffectNew {
public:
    SunBurnerNew(float speed, Match3& field);
    void Update(float dt) override;
    bool IsFinished() override { return _killed; }
    void Draw() override;
    size_t WavesLeft() const { return _waves.size(); }

private:
    struct Wave {
        float startScale, endScale, time;
    };
    FieldRef _field;
    RectangleTexture* _texture;
    std::vector<Wave> _waves;
};

// Screen list: the full sun's flares, energy rays into the lower panel, core pulses and ring rays.
class ActiveSunNew : public GameEffectNew {
public:
    explicit ActiveSunNew(Match3& field);
    void Update(float dt) override;
    bool IsFinished() override { return _rays.empty(); }
    void Draw() override;
    const std::vector<RibbonRay>& Rays() const { return _rays; }

private:
    void BuildRays();
    RectangleTexture* _energy;
    RectangleTexture* _energy2;
    RectangleTexture* _ball;
    std::vector<RibbonRay> _rays;
};

// Screen list: eight ring images flash and swell one after another round the sun.
class SunRingNew : public GameEffectNew {
public:
    SunRingNew(Match3& field, float speed, std::uint32_t colour);
    bool IsFinished() override { return _time >= 1.0f; }
    void Draw() override;

private:
    FieldRef _field;
    std::uint32_t _colour;
    float _spread;
    RectangleTexture* _images[8];
    SplinePath<float> _a, _s, _r;
};

// Screen list: the sun's rays strike the target squares one by one; each hit breaks the chip there and
// lowers the meter; when the last ray is gone the field collapses and the sun goes dark.
class KillerSunNew : public GameEffectNew {
public:
    KillerSunNew(const std::vector<Point>& targets, Match3& field);
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;
    const std::vector<RibbonRay>& Rays() const { return _rays; }
    float MeterStep() const { return _meterStep; }

private:
    FieldRef _field;
    RectangleTexture* _energy3;
    RectangleTexture* _energy2;
    RectangleTexture* _ball;
    float _meterStep = 0.0f;
    std::vector<RibbonRay> _rays;
    bool _ended = false;
};
