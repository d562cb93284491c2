#include "core/FactoryTypes.h"

#include "ui/IController.h"
#include "ui/SmoothButton.h"
#include "ui/StaticText.h"
#include "ui/Widget.h"

namespace Core {
XmlObjectFactory widgetFactory;
ControllerFactory controllerFactory;
}  // namespace Core

void RegisterFactoryTypes() {
    // The controller types and then the widget types join here, in the order
    // the game registers them, as their classes are written.
    Core::widgetFactory.Register<GUI::SmoothButton>("Button");
    Core::widgetFactory.Register<GUI::StaticText>("Text");
}
