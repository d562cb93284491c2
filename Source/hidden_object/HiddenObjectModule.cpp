#include "hidden_object/HiddenObjectModule.h"

#include "state/ISpyConstants.h"
#include "hidden_object/ToolkitDemo.h"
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
    // Tests install the floor more than once in a process; the factory takes each type once.
    if (!Core::widgetFactory.IsRegistered("ToolkitDemo")) Core::widgetFactory.Register<ToolkitDemo>("ToolkitDemo");
}

void ReleaseCommonConstants() { ISpyConstants::ReleaseCommon(); }

}  // namespace HiddenObject
