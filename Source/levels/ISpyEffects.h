#pragma once

#include <map>
#include <memory>
#include <string>

class EffectsContainer;

// The named effect containers a screen and its parts share, so that an effect one part starts is drawn where
// the screen draws that container ("FlyAssembled", "ScoreLevitation" ...). Owns the containers; ClearAll
// ends every running effect between levels and keeps the names. An empty name, a name added twice (the
// first container stays) and a name never added are reported; Get then answers null, which callers check.
class ISpyEffects {
public:
    ISpyEffects();
    ISpyEffects(const ISpyEffects&) = delete;
    ISpyEffects& operator=(const ISpyEffects&) = delete;
    ~ISpyEffects();

    void Add(const std::string& name);
    // Not the caller's; null (reported once) for a name never added.
    EffectsContainer* Get(const std::string& name) const;
    bool Contains(const std::string& name) const { return _mapEffects.count(name) != 0; }
    void ClearAll();

private:
    std::map<std::string, std::unique_ptr<EffectsContainer>> _mapEffects;
};
