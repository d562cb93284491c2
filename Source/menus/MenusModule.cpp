/*
 * Ties the front-end's widget classes to the names the shared widget factory knows them by.
 */
#include "menus/MenusModule.h"

#include "menus/Credits.h"
#include "menus/GameStatistics.h"
#include "menus/Help.h"
#include "menus/HiScores.h"
#include "menus/LoadScreen.h"
#include "menus/MoreGames.h"
#include "menus/MainMenuFon.h"
#include "menus/MultCountry.h"
#include "menus/MyMainMenu.h"
#include "menus/ScreensaverWidget.h"
#include "menus/SplashesWidget.h"
#include "ui/Factories.h"

namespace Menus {

// The names are plain strings that the compiler does not check against the classes, so renaming a
// class leaves its registered name as it was. A further widget type needs its header included
// above as well as a line here.
void RegisterTypes() {
    Core::widgetFactory.Register<SplashesWidget>("SplashesWidget");
    Core::widgetFactory.Register<LoadScreenWidget>("LoadScreenWidget");
    Core::widgetFactory.Register<GameStatistics>("GameStatistics");
    Core::widgetFactory.Register<HiScores>("HiScores");
    Core::widgetFactory.Register<Screensaver>("Screensaver");
    Core::widgetFactory.Register<Credits>("Credits");
    Core::widgetFactory.Register<MoreGames>("MoreGames");
    Core::widgetFactory.Register<Help>("Help");
    Core::widgetFactory.Register<MyMainMenu>("MyMainMenu");
    Core::widgetFactory.Register<MainMenuFon>("MainMenuFon");
    Core::widgetFactory.Register<MultCountry>("MultCountry");
}

}  // namespace Menus
