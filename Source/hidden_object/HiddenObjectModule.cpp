#include "hidden_object/HiddenObjectModule.h"

#include <memory>

#include "hidden_object/ISpyConstants.h"
#include "hidden_object/ISpyStat.h"
#include "state/PlayerInfo.h"
#include "ui/UiHooks.h"

namespace HiddenObject {

namespace {

float CommonConstant(const std::string& name, float fallback) {
    return ISpyConstants::GetCommon().GetFloat(name, fallback);
}

void InstallStatHooks() {
    ISpyStatHooks hooks;
    hooks.create = [] { return std::make_shared<ISpyStat>(); };
    hooks.resetISpy = [](ISpyStat& stat) { stat.ResetISpy(); };
    hooks.resetBonus = [](ISpyStat& stat) { stat.ResetBonus(); };
    hooks.saveLog = [](ISpyStat& stat) { stat.SaveLog(); };
    hooks.save = [](ISpyStat& stat, TiXmlElement* playerElem, const std::string& playerName) {
        stat.Save(playerElem, playerName);
    };
    hooks.load = [](ISpyStat& stat, const TiXmlElement* playerElem, const std::string& playerName) {
        stat.Load(playerElem, playerName);
    };
    SetISpyStatHooks(hooks);
}

}  // namespace

void RegisterTypes() {
    Ui::SetCommonConstantReader(&CommonConstant);
    InstallStatHooks();
}

void ReleaseCommonConstants() { ISpyConstants::ReleaseCommon(); }

}  // namespace HiddenObject
