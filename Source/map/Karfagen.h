#pragma once

#include <vector>

#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/SuperCountry.h"

class RectangleTexture;

// The country screen of Karfagen: sky, mountains, a stadium, flowers and a vase, clouds in their own colours
// of the hour, trees, lights and flames; its showers bring drops and flashes but no darkening.
class Karfagen : public Country::SuperCountry {
public:
    Karfagen(const std::string& name, const Xml::TiXmlElement* elem);
    ~Karfagen() override;

    void Update(float dt) override;
    void Draw() override;
    void SceneStep(float dt) override;
    Message QueryState(const Message& message) override;

    void LoadBackgrounds();

    enum Picture { Sky, Mountains, Stadium, Flower, Vase, PictureCount };
    RectangleTexture* _day[PictureCount] = {};
    RectangleTexture* _night[PictureCount] = {};
    std::vector<CountryTree> _trees;
    std::vector<CountryLightMask> _masks;
    std::vector<CountryFlame> _flames;
};
