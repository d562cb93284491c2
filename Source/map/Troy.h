#pragma once

#include <memory>
#include <vector>

#include "map/CountryLights.h"
#include "map/CountryMotion.h"
#include "map/SuperCountry.h"

class EffectsContainer;
class ParticleEffect;
class RectangleTexture;

// A glow-worm: a small light that wanders about its place and flickers, by day and by night.
struct TroyWorm {
    RectangleTexture* texture = nullptr;
    float flickerPosition = 0.0f;
    float phase = 0.0f;
    float flickerSpeed = 0.0f;
    bool additive = false;
    float phaseSpeed = 0.0f;
    float xFrequency = 0.0f;
    float yFrequency = 0.0f;
    SplinePath<float> flicker;
    Point position;

    static TroyWorm Read(const Xml::TiXmlElement* elem);
    void Step(float dt);
    // Where the worm's picture sits now.
    FPoint Place() const;
    void Draw() const;
};

// A pair of owl eyes in the dark of the trees that blink now and then.
struct TroyOwlEyes {
    enum State { Open, Closing, Closed, Opening };

    RectangleTexture* dayTexture = nullptr;
    RectangleTexture* nightTexture = nullptr;
    float x = 0.0f, y = 0.0f;
    float timer = 0.0f;
    float closedTime = 0.0f;
    float openTime = 0.0f;
    float blinkTime = 0.0f;
    float openness = 1.0f;
    State state = Open;

    TroyOwlEyes(float x, float y);
    void Update(float dt);
    void Draw(const Color& dayColor) const;
};

// The country screen of Troy: six layers of pictures, trees, lights, flames, glow-worms, the owl and a fire
// that burns by night, under the rain.
class Troy : public Country::SuperCountry {
public:
    Troy(const std::string& name, const Xml::TiXmlElement* elem);
    ~Troy() override;

    void Update(float dt) override;
    void Draw() override;
    Message QueryState(const Message& message) override;
    void SceneStep(float dt) override;

    void LoadBackgrounds();
    void LoadWorms(const Xml::TiXmlElement* group);
    // Whether the night fire burns at the hour h.
    static bool NightFireBurns(float h);

    // The picture pairs, back to front: back, back 2, back trees, back trees 2, lianas, grass.
    enum Layer { Back, Back2, BackTree, BackTree2, Liana, Grass, LayerCount };
    RectangleTexture* _day[LayerCount] = {};
    RectangleTexture* _night[LayerCount] = {};
    TroyOwlEyes _owl;
    std::vector<TroyWorm> _worms;
    std::vector<CountryLightMask> _backMasks;
    std::vector<CountryLightMask> _masks;
    std::vector<CountryTree> _trees;
    std::vector<CountryFlame> _flames;
    std::unique_ptr<EffectsContainer> _ownEffects;
    ParticleEffect* _nightFire = nullptr;
};
