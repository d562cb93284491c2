#pragma once

namespace Menus {

// The front-end's widget types into the widget factory.
void RegisterTypes();

}  // namespace Menus
