/*
 * Keeps effect containers under names, creating each one in Add and lending out plain pointers
 * from Get. Clearing empties the containers without removing them, so pointers already lent stay
 * usable.
 */
#include "levels/ISpyEffects.h"

#include "core/Log.h"
#include "fx/EffectsContainer.h"

ISpyEffects::ISpyEffects() = default;

// Defined here because destroying the unique_ptr entries needs the full EffectsContainer type,
// which the header only declares.
ISpyEffects::~ISpyEffects() = default;

void ISpyEffects::Add(const std::string& name) {
    Assert(name != "");
    if (name.empty()) return;
    Assert(_mapEffects.find(name) == _mapEffects.end());
    _mapEffects.emplace(name, std::unique_ptr<EffectsContainer>(new EffectsContainer()));
}

EffectsContainer* ISpyEffects::Get(const std::string& name) const {
    // Screens ask in every frame: each cause is told once.
    AssertOnce(name != "", "EffectContainer", name);
    auto i = _mapEffects.find(name);
    if (i == _mapEffects.end()) {
        if (!name.empty()) {
            AssertionReportOnce("EffectContainer", name, "Assertion failed", "i != _mapEffects.end()",
                                SourcePathOf(__FILE__), __LINE__);
        }
        return nullptr;
    }
    return i->second.get();
}

void ISpyEffects::ClearAll() {
    for (auto& entry : _mapEffects) entry.second->Clear();
}
