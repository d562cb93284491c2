#pragma once

#include <memory>
#include <vector>

#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/SuperCountry.h"

class EffectsContainer;
class RectangleTexture;

// A boat rocking on the river, with its reflection in the water and perhaps a lamp.
struct BabylonBoat {
    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* nightTexture = nullptr;
    RectangleTexture* mirrorDayTexture = nullptr;
    RectangleTexture* mirrorNightTexture = nullptr;
    float drift = 0.0f;
    Point position;
    Point mirrorOffset;
    bool hasLight = false;
    CountryLightMask light;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;

    static BabylonBoat Read(const Xml::TiXmlElement* elem);
    // The group's first "Boat" and every element after it, whatever its name, in place of the list.
    static void ReadAll(const Xml::TiXmlElement* group, std::vector<BabylonBoat>& list);
    void Step(float dt, float h);
    // The moving point of the boat now (bottom middle); rain: the rain's intensity while it rains.
    FPoint Place() const;
    float Amplitude(float rain) const { return amplitude + rain * amplitude; }
    // Where and how tilted the boat is drawn: its place in whole pixels, its tilt in steps of a pixel at its
    // farthest corner.
    FPoint DrawnPlace() const;
    float DrawnTilt(float rain) const;
    void DrawMirror(const Color& dayColor, float rain) const;
    void Draw(const Color& dayColor, float rain) const;
};

// The country screen of Babylon: four layers under a drifting cloud layer, lights at three depths, flames,
// red-lit water, rocking boats and a red fire that always burns.
class Babylon : public Country::SuperCountry {
public:
    Babylon(const std::string& name, const Xml::TiXmlElement* elem);
    ~Babylon() override;

    void Update(float dt) override;
    void Draw() override;
    Message QueryState(const Message& message) override;
    void SceneStep(float dt) override;
    void WideStep(float dt) override;

    void LoadBackgrounds();
    // The sky of clouds over the whole screen at its scroll, in the current colour.
    void DrawCloudSky(const RectangleTexture& texture) const;

    RectangleTexture* _cloudDay = nullptr;
    RectangleTexture* _cloudNight = nullptr;
    RectangleTexture* _day[4] = {};  // back 1 .. back 4
    RectangleTexture* _night[4] = {};
    std::vector<CountryRipple> _ripples;
    std::vector<CountryLightMask> _masks[3];
    std::unique_ptr<EffectsContainer> _ownEffects;
    float _cloudScroll = 0.0f;
    std::vector<BabylonBoat> _boats;
    std::vector<CountryFlame> _flames;
};
