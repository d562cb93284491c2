#include "menus/MenusModule.h"

#include "menus/SplashesWidget.h"
#include "ui/Factories.h"

namespace Menus {

void RegisterTypes() {
    Core::widgetFactory.Register<SplashesWidget>("SplashesWidget");
}

}  // namespace Menus
