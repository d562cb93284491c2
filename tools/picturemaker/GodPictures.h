#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The god scroll's pictures: each country's god as a painted bust, and the country's crystal, both 176 x 144 so
// that they fill the scroll's window. The gods by their picture names: "mars", "apollo", "aphrodite", "el",
// "semiramis", "amun", "elissa".
std::vector<std::string> GodNames();
// The file names of the gods' pictures ("god_mars.png", "god_mars_crystal.png", ...) and their painter (null for
// another name).
std::vector<std::string> GodPictureNames();
std::unique_ptr<Canvas> PaintGodPicture(const std::string& fileName);

// Null for a name that is no god.
std::unique_ptr<Canvas> GodPicture(const std::string& god);
// The crystal of the god's country on a soft glow; null for a name that is no god.
std::unique_ptr<Canvas> GodCrystalPicture(const std::string& god);
