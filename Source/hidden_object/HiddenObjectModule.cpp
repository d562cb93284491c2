#include "hidden_object/HiddenObjectModule.h"

#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "state/ISpyConstants.h"
#include "ui/Factories.h"
#include "ui/UiHooks.h"

namespace HiddenObject {

namespace {

float CommonConstant(const std::string& name, float fallback) {
    return ISpyConstants::GetCommon().GetFloat(name, fallback);
}

}  // namespace

void RegisterTypes() {
    Ui::SetCommonConstantReader(&CommonConstant);
    static bool registered = false;
    if (registered) return;
    registered = true;
    Core::widgetFactory.Register<ISpyFieldControl>("ISpyFieldControl");
    Core::widgetFactory.Register<ISpyBonusField>("ISpyBonusField");
    Core::widgetFactory.Register<PrepareAltarLevel>("PrepareAltarLevel");
}

void ReleaseCommonConstants() { ISpyConstants::ReleaseCommon(); }

}  // namespace HiddenObject
