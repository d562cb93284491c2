#include "hidden_object/HiddenObjectModule.h"

#include <memory>

#include "hidden_object/ISpyConstants.h"
#include "ui/UiHooks.h"

namespace HiddenObject {

namespace {

std::unique_ptr<ISpyConstants> g_common;

float CommonConstant(const std::string& name, float fallback) {
    if (!g_common) g_common.reset(new ISpyConstants("GameplayConst.xml", "Common"));
    return g_common->GetFloat(name, fallback);
}

}  // namespace

void RegisterTypes() { Ui::SetCommonConstantReader(&CommonConstant); }

void ReleaseCommonConstants() { g_common.reset(); }

}  // namespace HiddenObject
