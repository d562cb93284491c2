#pragma once

#include <string>
#include <vector>

#include "ui/WidgetEffects.h"

class ParticleEffect;
namespace Core {
class EffectObserver;
struct EffectEntry;
}  // namespace Core

// The running effects one widget, screen or process starts by name, in starting order. The
// effects themselves belong to the effect observer, which advances an effect only after it was
// drawn and deletes it once it has finished; the container only draws, pauses, resumes and
// stops them.
class EffectsContainer : public Ui::WidgetEffects {
public:
    EffectsContainer() = default;
    EffectsContainer(const EffectsContainer&) = delete;
    EffectsContainer& operator=(const EffectsContainer&) = delete;
    // Lets every effect go and has the observer delete them at once.
    ~EffectsContainer() override;

    // A running copy of the named effect, reset at (0, 0); an unknown name is logged once and gives
    // an effect without emitters, which ends in its first update. Valid until the observer deletes it.
    ParticleEffect* AddEffect(const std::string& name) override;
    bool IsEmpty() const override { return _effects.empty(); }
    // Every effect at the current transform; drawing is what lets the observer advance them.
    void Draw() override;

    // Every effect ends at once and is let go.
    void Clear();
    void Pause();
    void Resume();
    // Every effect stops giving birth; each ends when its particles have died.
    void FinishAll();
    // The same for the first effect started under that name; nothing when there is none.
    void Finish(const std::string& name);

    size_t Count() const { return _effects.size(); }
    // The running effect at that place in starting order; null outside.
    ParticleEffect* At(size_t index) const;

private:
    friend class Core::EffectObserver;
    // The observer deleted the entry.
    void Forget(const Core::EffectEntry* entry);

    std::vector<Core::EffectEntry*> _effects;
};
