/*
 * Turns the player's stage, round, cycle and tip counters into the menu's texts, its tip and its
 * number of lit stones, keeping no state.
 */
#include "menus/MainMenuRules.h"

#include <algorithm>

#include "ui/TextResources.h"

namespace Menus {

MenuPlaceNames PlaceNames(int storedStage, int round) {
    if (storedStage == 0) return {GetStringResource("AltarOfPoseidon"), ""};
    // A stage outside the seven countries (a damaged record too) shows the first.
    const int stage = storedStage >= 1 && storedStage <= 7 ? storedStage : 1;
    return {GetStringResource("Country" + std::to_string(stage)) + " - ",
            GetStringResource("Round") + " " + std::to_string(round)};
}

// The order of the tests is the priority. With a pending altar tip, stage 2 still falls through to
// the screen-saver test.
MenuTip ChooseMenuTip(int promoVisits, bool altarTipPending, int stage, int seenScreenSaverTip) {
    if (promoVisits == 3) return MenuTip::Promo;
    if (altarTipPending && stage > 0 && stage != 2) return MenuTip::Altar;
    if (seenScreenSaverTip < stage) return MenuTip::ScreenSaver;
    return MenuTip::None;
}

// In the first cycle stage 4 gives 3, and stage 0 gives -1, which the clamp raises to 0.
int VisibleStonesFor(int cycle, int stage) { return std::clamp(cycle < 2 ? stage - 1 : 7, 0, 7); }

}  // namespace Menus
