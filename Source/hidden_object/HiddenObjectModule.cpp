/*
 * Registers four types with the widget factory under their class names, at most once: the static
 * flag is set before the registrations and makes a later call return at once.
 */
#include "hidden_object/HiddenObjectModule.h"

#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/PrepareAltarEffects.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "ui/Factories.h"

namespace HiddenObject {

void RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Core::widgetFactory.Register<ISpyFieldControl>("ISpyFieldControl");
    Core::widgetFactory.Register<ISpyBonusField>("ISpyBonusField");
    Core::widgetFactory.Register<PrepareAltarLevel>("PrepareAltarLevel");
    Core::widgetFactory.Register<PrepareAltarEffects>("PrepareAltarEffects");
}

}  // namespace HiddenObject
