#pragma once

#include <map>
#include <memory>
#include <string>

#include "fx/EffectsContainer.h"

// The named effect containers a level screen shares with its parts: an effect one part starts in a
// container is drawn where the screen draws that container. The registry owns the containers; their
// names stay registered for the screen's life. Get of a name that is not registered is reported and
// answers a container of its own that nothing draws, so that a caller never holds nothing.
class ISpyEffects {
public:
    ISpyEffects() = default;
    ISpyEffects(const ISpyEffects&) = delete;
    ISpyEffects& operator=(const ISpyEffects&) = delete;

    // A name registered already keeps its container (reported).
    void Add(const std::string& name);
    EffectsContainer& Get(const std::string& name);
    bool Contains(const std::string& name) const { return _mapEffects.count(name) != 0; }
    // Every running effect finishes and every container empties; the names stay.
    void ClearAll();

private:
    std::map<std::string, std::unique_ptr<EffectsContainer>> _mapEffects;
};
