#include "fx/EffectsContainer.h"

#include "core/Log.h"

ParticleEffect* EffectsContainer::AddEffect(const std::string& name) {
    Log::Error("Effect", "Effect " + name + " not found!");
    return nullptr;
}

void EffectsContainer::Draw() {}
