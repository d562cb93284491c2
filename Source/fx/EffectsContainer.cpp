/*
 * Starts effects by name and keeps plain pointers to their entries in the observer's list, which
 * owns them. Drawing sets the mark the observer needs to advance an effect, while stopping works
 * through flags or Finish and leaves the deletion to the observer's sweep.
 */
#include "fx/EffectsContainer.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "fx/EffectObserver.h"
#include "fx/ParticleEffect.h"

EffectsContainer::~EffectsContainer() {
    // Clear cuts the entries' links to this container first, so RemoveFinished below deletes them
    // without calling Forget on an object that is being destroyed.
    Clear();
    Core::EffectObserver& observer = Core::TheEffectObserver();
    observer.Release(this);
    observer.RemoveFinished();
    Assert(_effects.size() == 0);
}

ParticleEffect* EffectsContainer::AddEffect(const std::string& name) {
    auto effect = std::make_unique<ParticleEffect>(FindEffectDefinition(name));
    effect->Reset();
    effect->_name = name;
    Core::EffectEntry& entry = Core::TheEffectObserver().Add(std::move(effect), name, this);
    _effects.push_back(&entry);
    return entry.effect.get();
}

void EffectsContainer::Draw() {
    for (Core::EffectEntry* entry : _effects) {
        entry->effect->Draw();
        entry->drawnNow = true;
    }
}

void EffectsContainer::Clear() {
    for (Core::EffectEntry* entry : _effects) {
        entry->effect->_finished = true;
        entry->owner = nullptr;
    }
    _effects.clear();
}

void EffectsContainer::Pause() {
    for (Core::EffectEntry* entry : _effects) entry->effect->_paused = true;
}

void EffectsContainer::Resume() {
    for (Core::EffectEntry* entry : _effects) entry->effect->_paused = false;
}

void EffectsContainer::FinishAll() {
    for (Core::EffectEntry* entry : _effects) entry->effect->Finish();
}

void EffectsContainer::Finish(const std::string& name) {
    for (Core::EffectEntry* entry : _effects) {
        if (entry->name != name) continue;
        entry->effect->Finish();
        return;
    }
}

ParticleEffect* EffectsContainer::At(size_t index) const {
    return index < _effects.size() ? _effects[index]->effect.get() : nullptr;
}

void EffectsContainer::Forget(const Core::EffectEntry* entry) {
    // Drops only the pointer and keeps the others in starting order; an entry that is not in the
    // list changes nothing.
    _effects.erase(std::remove(_effects.begin(), _effects.end(), entry), _effects.end());
}
