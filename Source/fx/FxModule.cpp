#include "fx/FxModule.h"

#include "fx/EffectsContainer.h"

namespace Fx {

namespace {
std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }
}  // namespace

void RegisterTypes() { Ui::SetWidgetEffectsMaker(&MakeEffectsContainer); }

}  // namespace Fx
