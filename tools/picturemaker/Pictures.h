#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The game folder's pictures by their file name below "textures"; null for a
// name this program does not know how to paint.
std::unique_ptr<Canvas> PaintPicture(const std::string& name);
// Every name PaintPicture paints: the game folder's pictures, sorted.
std::vector<std::string> GamePictureNames();
