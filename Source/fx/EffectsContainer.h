#pragma once

#include <string>
#include <vector>

#include "ui/WidgetEffects.h"

// The particle effects running on one widget. The effect descriptions and the
// particle engine belong to the effects module; until it is there no effect
// name is known, and asking for one is reported like any unknown name.
class EffectsContainer : public Ui::WidgetEffects {
public:
    EffectsContainer() = default;
    EffectsContainer(const EffectsContainer&) = delete;
    EffectsContainer& operator=(const EffectsContainer&) = delete;
    ~EffectsContainer() override = default;

    // Starts a copy of the named effect; null when no effect has that name.
    ParticleEffect* AddEffect(const std::string& name) override;
    bool IsEmpty() const override { return _count == 0; }
    // At the current transform; the owner has moved to its own position.
    void Draw() override;

private:
    int _count = 0;
};
