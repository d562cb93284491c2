#pragma once

#include <string>

#include "core/Color.h"
#include "core/Geometry.h"
#include "fx/EffectsContainer.h"
#include "hidden_object/ISpyObject.h"

class ParticleEffect;

// A particle effect at a point of the scene. A level picture with an "effectId" makes one that plays at once
// (named after the picture's "objectId"); a timed action makes nameless ones from its "effect" elements
// ("x", "y", "effectId", an optional "color" child tinting the first emitter) and starts them with Lock.
// Started while a scene is only being set up (Lock(false)), an effect that ends by itself does not play.
class ISpyEffect : public ISpyObject {
public:
    // From an action element; a missing "effectId" is reported and the effect never plays.
    explicit ISpyEffect(const TiXmlElement* action);
    // From a level picture: centred on the picture, playing at once.
    ISpyEffect(const std::string& effectId, const std::string& name, const FPoint& position);
    ~ISpyEffect() override;

    void Draw(bool highlight) override;
    std::string GetName() const override { return _name; }
    void Lock(bool live) override;
    void Reset() override;
    void Load(const TiXmlElement* action, const TiXmlElement* defaults) override;

    bool IsRunning() const { return _running; }
    const Point& Position() const { return _position; }
    const std::string& EffectId() const { return _effectId; }
    const Color& GetColor() const { return _color; }
    ParticleEffect* CurrentEffect() const { return _current; }

private:
    void Start();

    Point _position;
    bool _running = false;
    EffectsContainer _effects;
    std::string _effectId;
    std::string _name;
    ParticleEffect* _current = nullptr;
    Color _color{255, 255, 255, 255};
};
