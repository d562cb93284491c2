#pragma once

#include <memory>
#include <vector>

#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/SuperCountry.h"

class EffectsContainer;
class ParticleEffect;
class RectangleTexture;

// The country screen of Rome: a valley of mountains, a stable and trees, three waterfalls whose water takes
// the colour of the hour, shimmering water, cypresses in the wind, lights, flames and the rain.
class Rome : public Country::SuperCountry {
public:
    static constexpr int kWaterfallCount = 3;

    Rome(const std::string& name, const Xml::TiXmlElement* elem);
    ~Rome() override;

    void Update(float dt) override;
    void Draw() override;
    void SceneStep(float dt) override;
    void WideStep(float dt) override;
    Message QueryState(const Message& message) override;

    void LoadBackgrounds();
    // The colour waterfall 0..2 takes under the day colour c: its own night colour by night, c by full day.
    static Color WaterfallTint(int waterfall, const Color& dayColor);
    // Every running waterfall's particles take its tint.
    void TintWaterfalls(const Color& dayColor);

    enum Picture { Sky, Water, Back, Mountain, Mountain2, Stable, Trees, PictureCount };
    RectangleTexture* _day[PictureCount] = {};
    RectangleTexture* _night[PictureCount] = {};
    std::vector<CountryLightMask> _masks;
    std::unique_ptr<EffectsContainer> _ownEffects;
    ParticleEffect* _waterfalls[kWaterfallCount] = {};
    std::vector<CountryTree> _trees;
    std::vector<CountryTree> _backTrees;
    std::vector<CountryWindStrip> _cypresses;
    std::vector<CountryRipple> _ripples;
    std::vector<CountryFlame> _flames;
};
