#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fx/ParticleSystem.h"

class TiXmlElement;
namespace Core {
class EffectObserver;
}

// A named group of emitters, each born a set time after the effect starts; it either runs until it
// is told to finish or ends by itself once every emitter has counted its particles out. Definitions
// are read from effect files; what a screen shows is a running copy owned by the effect observer.
class ParticleEffect {
public:
    // Each emitter carries its particles: a file may not give an effect more emitters than this.
    static constexpr size_t MAX_EMITTERS = 64;

    // The position in game space: the first two members, which scripts read and write.
    float posX = 0.0f;
    float posY = 0.0f;

    // Time 0, every emitter waiting for its birth at the effect's position.
    void Reset();
    // Nothing while paused; an emitter is born in the step that reaches its birth time.
    void Update(float dt);
    // The emitters already born, at the effect's position.
    void Draw();
    // Every emitter stops giving birth and finishes when its particles have died.
    void Finish();

    float Time() const { return _time; }
    bool IsFinished() const { return _finished; }
    // Every emitter counts its particles out by itself: the effect ends without being told.
    bool IsFinite() const { return _finite; }
    const std::string& Name() const { return _name; }
    bool IsPaused() const { return _paused; }
    // 0 for a definition; a running effect keeps the number the observer gave it.
    std::uint64_t Id() const { return _id; }

    // Recomputes the finite flag from the emitters.
    void UpdateFinite();
    // The colour factors (0..1 each) of one emitter; false, and nothing changed, for an emitter it does not have.
    bool TintEmitter(size_t emitter, float red, float green, float blue);

    float _time = 0.0f;
    // Set directly it ends the effect at once.
    bool _finished = false;
    bool _finite = true;
    std::string _name;
    bool _paused = false;
    std::vector<ParticleSystem> _emitters;

private:
    friend class Core::EffectObserver;
    std::uint64_t _id = 0;
};

// An effect written out in full: the ParticleSystem children of the element, each a complete emitter
// with its birth time and dead count (emitters that cannot run are logged and left out). A movie's
// resources carry their effects so.
ParticleEffect LoadInlineEffect(const TiXmlElement* effectElement);

// Reads an effect file. With ParticleSystem children of the root the effects name their emitters
// (definitions read by "LoadParticles"); without, each effect writes its emitters out in full.
// A file that does not load adds nothing and tells nothing.
void LoadEffectFile(const std::string& fileName);
// The same from the file's text; false when the text is no XML document with a root. The one
// entry point for a fuzz harness.
bool LoadEffectsFromText(const std::string& text);
// The definition of that name; a missing one is logged once and an effect without emitters is
// entered under the name.
ParticleEffect& FindEffectDefinition(const std::string& name);
bool HasEffectDefinition(const std::string& name);
// The names of every definition, in order.
std::vector<std::string> EffectDefinitionNames();
// Before the device goes: the definitions, which hold the emitters' pictures.
void ReleaseEffectDefinitions();
