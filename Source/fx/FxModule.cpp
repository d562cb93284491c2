#include "fx/FxModule.h"

#include "core/FactoryTypes.h"
#include "fx/EffectsContainer.h"
#include "fx/MovieDemo.h"
#include "fx/MovieTestWidget.h"

namespace Fx {

namespace {
std::unique_ptr<Ui::WidgetEffects> MakeEffectsContainer() { return std::make_unique<EffectsContainer>(); }
}  // namespace

void RegisterTypes() {
    Ui::SetWidgetEffectsMaker(&MakeEffectsContainer);
    Core::widgetFactory.Register<Test>("Test");
    Core::widgetFactory.Register<MovieDemo>("MovieDemo");
}

}  // namespace Fx
