#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fx/ParticleEffect.h"
#include "ui/IController.h"

class EffectsContainer;

namespace Core {

// One running effect and who started it.
struct EffectEntry {
    std::string name;
    bool removeWhenHidden = false;  // the effect ends by itself
    std::unique_ptr<ParticleEffect> effect;
    EffectsContainer* owner = nullptr;  // null once the container has let the effect go
    bool drawnNow = true;
    bool drawnLast = true;
};

// Owns every running particle effect. Each update it advances the effects that were drawn since
// the last one and deletes those that have finished, and the self-ending ones that stayed undrawn
// for a whole frame. An effect let go by its container is deleted at the next removal pass
// whatever happens to it in between. It runs as a controller for the whole process.
class EffectObserver : public IController {
public:
    EffectObserver();
    ~EffectObserver() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }
    void RemoveFinished();

    // Takes the effect over and gives it its number.
    EffectEntry& Add(std::unique_ptr<ParticleEffect> effect, const std::string& name, EffectsContainer* owner);
    // The running effect with that number; null once it was deleted.
    ParticleEffect* Find(std::uint64_t id) const;
    // The container lets all its effects go: they end and no longer point back to it.
    void Release(const EffectsContainer* owner);
    // Deletes every running effect, telling the containers that still hold one.
    void Clear();

    size_t Count() const { return _entries.size(); }
    // The names of the running effects, in starting order.
    std::vector<std::string> Names() const;

private:
    std::list<EffectEntry> _entries;
    std::unordered_map<std::uint64_t, EffectEntry*> _byId;
    std::uint64_t _nextId = 1;
};

// The one observer. It is never destroyed, so that containers destroyed at any point of the
// process's end may still reach it.
EffectObserver& TheEffectObserver();

// Hands the observer to the controller manager unless it already runs there.
void StartEffectObserver();

}  // namespace Core

// What a script holds for a running effect: its number, looked up at every use, so that a
// script keeping it after the effect was deleted touches nothing.
struct EffectHandle {
    std::uint64_t id = 0;

    // Null once the effect is gone.
    ParticleEffect* Get() const { return Core::TheEffectObserver().Find(id); }
};
