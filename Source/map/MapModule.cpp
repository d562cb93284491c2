/*
 * Ties nine widget classes to the names by which the widget factory knows them.
 */
#include "map/MapModule.h"

#include "map/Babylon.h"
#include "map/EgyptNew.h"
#include "map/Greece.h"
#include "map/Karfagen.h"
#include "map/Phoenicia.h"
#include "map/Rome.h"
#include "map/Map.h"
#include "map/Troy.h"
#include "map/Water.h"
#include "ui/Factories.h"

namespace Map {

// Has to run before the factory is asked for one of these names. The strings are lookup keys, so a
// renamed one must change wherever it is used.
void RegisterTypes() {
    Core::widgetFactory.Register<Troy>("Troy");
    Core::widgetFactory.Register<Babylon>("Babylon");
    Core::widgetFactory.Register<Phoenicia>("Phoenicia");
    Core::widgetFactory.Register<Rome>("Rome");
    Core::widgetFactory.Register<Greece>("Greece");
    Core::widgetFactory.Register<Karfagen>("Karfagen");
    Core::widgetFactory.Register<EgyptNew>("EgyptNew");
    Core::widgetFactory.Register<Water>("Water");
    Core::widgetFactory.Register<Map>("Map");
}

}  // namespace Map
