#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The front end's pictures: the loading screen and its stones, the level-end statistics window and the
// hall of fame's background. Null for a name it does not know.
std::unique_ptr<Canvas> PaintFrontEndPicture(const std::string& name);
std::vector<std::string> FrontEndPictureNames();
