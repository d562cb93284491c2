#pragma once

namespace Map {

// The country screens' and the map's widget types into the widget factory.
void RegisterTypes();

}  // namespace Map
