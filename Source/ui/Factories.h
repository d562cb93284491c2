#pragma once

#include <string>

#include "core/VarlistObjectFactory.h"
#include "core/XmlObjectFactory.h"

class IController;

using ControllerFactory = VarlistObjectFactory<IController, std::string>;

// Layer files make their widgets, and scripts their controllers, by type name; each floor registers its own.
namespace Core {
extern XmlObjectFactory widgetFactory;
extern ControllerFactory controllerFactory;
}  // namespace Core
