#pragma once

#include <vector>

#include "map/CountryCloud.h"
#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/CountryWave.h"
#include "map/SuperCountry.h"

class RectangleTexture;

// The country screen of Egypt: sea with waves and shimmering water, sky, a mountain and two rocks, the
// base's clouds behind the mountain and low clouds of its own in front, trees and lights at two depths,
// flames, and a shower that darkens the foreground.
class EgyptNew : public Country::SuperCountry {
public:
    EgyptNew(const std::string& name, const Xml::TiXmlElement* elem);
    ~EgyptNew() override;

    void Update(float dt) override;
    void Draw() override;
    void SceneStep(float dt) override;
    void WideStep(float dt) override;
    Message QueryState(const Message& message) override;

    void LoadBackgrounds();

    enum Picture { Sea, Sky, Mountain, Rock1, Rock2, PictureCount };
    RectangleTexture* _day[PictureCount] = {};
    RectangleTexture* _night[PictureCount] = {};
    std::vector<CountryLightMask> _frontMasks;
    std::vector<CountryLightMask> _masks;
    std::vector<CountryFlame> _flames;
    std::vector<CountryTree> _frontTrees;
    std::vector<CountryTree> _trees;
    std::vector<CountryCloud> _frontClouds;
    CountryRipple _ripple;
    std::vector<CountryWave> _waves;
};
