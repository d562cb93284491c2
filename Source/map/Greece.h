#pragma once

#include <vector>

#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/SuperCountry.h"

class RectangleTexture;

// A boat on the open sea: it drifts slowly sideways, bobs and rocks about its centre, harder in the rain.
struct GreeceBoat {
    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* nightTexture = nullptr;
    float amplitude = 0.0f;
    float phase = 0.0f;
    float timeScale = 0.0f;
    float drift = 0.0f;
    Point position;

    static GreeceBoat Read(const Xml::TiXmlElement* elem);
    // The group's first "Boat" and every element after it, whatever its name, in place of the list.
    static void ReadAll(const Xml::TiXmlElement* group, std::vector<GreeceBoat>& list);
    static void UpdateAll(std::vector<GreeceBoat>& list, float dt);
    // rain: the rain's intensity while it rains, else 0.
    static void DrawAll(const std::vector<GreeceBoat>& list, const Color& dayColor, float rain);

    // The boat's centre now.
    FPoint Place() const;
    // Its tilt now, in degrees.
    float Tilt(float rain) const;
    // Where and how tilted it is drawn: its centre in whole pixels, its tilt in steps of a pixel at its corners.
    FPoint DrawnPlace() const;
    float DrawnTilt(float rain) const;
    void Draw(const Color& dayColor, float rain) const;
};

// The country screen of Greece: sky and coast, clouds, rocking boats, trees, lights and flames, and a shower
// that darkens the horizon and the foreground and shows its lightning bolts.
class Greece : public Country::SuperCountry {
public:
    Greece(const std::string& name, const Xml::TiXmlElement* elem);
    ~Greece() override;

    void Update(float dt) override;
    void Draw() override;
    Message QueryState(const Message& message) override;
    void SceneStep(float dt) override;

    void LoadBackgrounds();

    RectangleTexture* _skyDay = nullptr;
    RectangleTexture* _skyNight = nullptr;
    RectangleTexture* _backDay = nullptr;
    RectangleTexture* _backNight = nullptr;
    std::vector<CountryTree> _trees;
    std::vector<CountryLightMask> _masks;
    std::vector<CountryFlame> _flames;
    std::vector<GreeceBoat> _boats;
};
