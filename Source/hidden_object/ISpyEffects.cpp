/*
 * Keeps effect containers by name, so that separate parts can reach the same one.
 */
#include "hidden_object/ISpyEffects.h"

#include "core/Log.h"

void ISpyEffects::Add(const std::string& name) {
    Assert(name != "");
    if (name.empty()) return;
    Assert(_mapEffects.find(name) == _mapEffects.end());
    auto& container = _mapEffects[name];
    // Only a new entry is null here; a repeated name keeps its container, and references to it
    // stay valid.
    if (!container) container.reset(new EffectsContainer());
}

EffectsContainer& ISpyEffects::Get(const std::string& name) {
    Assert(name != "");
    auto i = _mapEffects.find(name);
    if (i == _mapEffects.end()) {
        AssertionReportOnce("effects container", name, "Assertion failed", "i != _mapEffects.end()",
                            SourcePathOf(__FILE__), __LINE__);
        // One static container serves every unregistered name.
        static EffectsContainer unregistered;
        return unregistered;
    }
    return *i->second;
}

void ISpyEffects::ClearAll() {
    for (auto& entry : _mapEffects) entry.second->Clear();
}
