/*
 * Wraps game-state and options-page operations so that the plane rain follows them, through its
 * _enabled and _forced switches and its dry spell.
 */
#include "levels/GameRain.h"

#include "fx/PlaneRain.h"
#include "levels/GameScreens.h"
#include "state/GameInfo.h"

namespace Levels {

namespace GameRain {

namespace {

// The fifth country's background is the one where it never rains.
constexpr int kDryStage = 5;

// The caller's argument runs the background change first, so GetPreviewStage is asked after it. An
// empty publisher leaves the rain switch as it was.
Message ShowBackground(GameInfo& info, const Message& shown) {
    if (!shown.publisher.empty()) ThePlaneRain()._enabled = info.GetPreviewStage() != kDryStage;
    return shown;
}

}  // namespace

void ResetRain() { ThePlaneRain().StartDrySpell(); }

void SetSSOptionsToLayer(GameInfo& info) {
    if (!GameScreens::SetSSOptionsToLayer(info)) return;
    ThePlaneRain()._forced = info.SSOptions().rainMode == ScreensaverOptions::Sometimes;
}

Message RunFirstScreensaverBG(GameInfo& info) { return ShowBackground(info, info.RunFirstScreensaverBG()); }

Message RunNextScreensaverBG(GameInfo& info) { return ShowBackground(info, info.RunNextScreensaverBG()); }

}  // namespace GameRain

}  // namespace Levels
