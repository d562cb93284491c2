#pragma once

#include <string>

#include "core/VarlistObjectFactory.h"
#include "core/XmlObjectFactory.h"

class IController;

using ControllerFactory = VarlistObjectFactory<IController, std::string>;

namespace Core {
extern XmlObjectFactory widgetFactory;
extern ControllerFactory controllerFactory;
}  // namespace Core

// Fills both factories with the game's types; the application does it once,
// before the first layer file is read and before the scripts start.
void RegisterFactoryTypes();
