#pragma once

#include <memory>
#include <string>

class ParticleEffect;  // the effects floor defines it

namespace Ui {

// What a widget needs of the effects attached to it. The effects floor, above this one, supplies the
// implementation by installing a maker; without one a widget has no effects and asking for one answers null.
class WidgetEffects {
public:
    virtual ~WidgetEffects() = default;
    // A new running copy of the named effect; null (reported) when there is no effect of that name.
    virtual ParticleEffect* AddEffect(const std::string& name) = 0;
    virtual bool IsEmpty() const = 0;
    // At the current transform; the owner has moved to its own position.
    virtual void Draw() = 0;
};

using WidgetEffectsMaker = std::unique_ptr<WidgetEffects> (*)();

void SetWidgetEffectsMaker(WidgetEffectsMaker maker);
bool WidgetEffectsMakerInstalled();
// Null while no maker is installed.
std::unique_ptr<WidgetEffects> MakeWidgetEffects();

}  // namespace Ui
