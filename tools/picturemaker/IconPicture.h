#pragma once

#include <memory>

#include "Canvas.h"

// The game's icon, size by size pixels: a temple before the setting sun on a gilded tile. The same drawing at
// every size the desktops ask for, and on the game's window.
std::unique_ptr<Canvas> GameIcon(int size);
