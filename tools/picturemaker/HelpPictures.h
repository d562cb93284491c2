#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The help screen's pictures (below "Help": its hall, the five pages' plates, the arrows and the back button, the
// bonus button, the hinted piece, the helmet's gleam and the crystal's frame) and the more-games page's hall,
// picture frame and buttons (below "MoreGames"). Null for a name it does not know.
std::unique_ptr<Canvas> PaintHelpPicture(const std::string& name);
std::vector<std::string> HelpPictureNames();
