#include "hidden_object/HiddenObjectModule.h"

#include "state/ISpyConstants.h"
#include "ui/UiHooks.h"

namespace HiddenObject {

namespace {

float CommonConstant(const std::string& name, float fallback) {
    return ISpyConstants::GetCommon().GetFloat(name, fallback);
}

}  // namespace

void RegisterTypes() { Ui::SetCommonConstantReader(&CommonConstant); }

void ReleaseCommonConstants() { ISpyConstants::ReleaseCommon(); }

}  // namespace HiddenObject
