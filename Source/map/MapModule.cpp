#include "map/MapModule.h"

#include "map/Babylon.h"
#include "map/Map.h"
#include "map/Troy.h"
#include "map/Water.h"
#include "ui/Factories.h"

namespace Map {

void RegisterTypes() {
    Core::widgetFactory.Register<Troy>("Troy");
    Core::widgetFactory.Register<Babylon>("Babylon");
    Core::widgetFactory.Register<Water>("Water");
    Core::widgetFactory.Register<Map>("Map");
}

}  // namespace Map
