#pragma once

#include <string>

// The main menu's small decisions, apart from its widgets so that each can be
// checked alone.
namespace Menus {

// The two lines under the welcome: the country and the round, for the stage as
// the player's record holds it (0 is the altar: its own name and no round; 8 or
// more counts as the first country).
struct MenuPlaceNames {
    std::string country;
    std::string level;
};
MenuPlaceNames PlaceNames(int storedStage, int round);

// Which teaching tip a visit to the menu prepares.
enum class MenuTip { None, Promo, Altar, ScreenSaver };
// promoVisits: the player's more-games tip counter after this visit was
// counted; stage: the stage as the game counts it (8 or more is 1);
// seenScreenSaverTip: the stage up to which the screen-saver tip was seen.
MenuTip ChooseMenuTip(int promoVisits, bool altarTipPending, int stage, int seenScreenSaverTip);

// How many of the Pantheon's seven stones a player has lit: in the first cycle
// one per country passed (none at the altar), from the second cycle on all
// seven. Always within 0..7.
int VisibleStonesFor(int cycle, int stage);

}  // namespace Menus
