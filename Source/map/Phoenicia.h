#pragma once

#include <memory>
#include <vector>

#include "map/Babylon.h"
#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/CountryWave.h"
#include "map/SuperCountry.h"

class EffectsContainer;
class ParticleEffect;
class RectangleTexture;

// The country screen of Phoenicia: a harbour with waves, rocking boats, trees and lights, three fires through the
// night, and a shower that greys the sky and shows its lightning bolts. Asked its state, it tells the time of day.
class Phoenicia : public Country::SuperCountry {
public:
    static constexpr int kFireCount = 3;

    Phoenicia(const std::string& name, const Xml::TiXmlElement* elem);
    ~Phoenicia() override;

    void Update(float dt) override;
    void Draw() override;
    void SceneStep(float dt) override;
    void WideStep(float dt) override;
    // "TimeIs" with the fraction of the day, whatever the question.
    Message QueryState(const Message& message) override;

    void LoadBackgrounds();
    // Whether fire 0..2 burns at the hour h.
    static bool FireBurns(int fire, float h);

    enum Picture { Back, Pot, Sea, Stairs, Tree, Vase, PictureCount };
    RectangleTexture* _day[PictureCount] = {};
    RectangleTexture* _night[PictureCount] = {};
    std::unique_ptr<EffectsContainer> _ownEffects;
    ParticleEffect* _fires[kFireCount] = {};
    std::vector<BabylonBoat> _boats;
    std::vector<CountryLightMask> _backMasks;
    std::vector<CountryLightMask> _masks;
    CountryRipple _ripple;
    std::vector<CountryTree> _backTrees;
    std::vector<CountryTree> _trees;
    std::vector<CountryWave> _waves;
};
