#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The country screens' scenes: every plane, tree, cloud band, light and boat of Troy and Babylon, each in a
// day and a night picture of one size (the screens blend them by the hour), and the map's water. Names are
// file names below "textures", in the folder "countries" ("Map" for the water).
std::vector<std::string> CountrySceneNames();
// Null for a name this painter does not know.
std::unique_ptr<Canvas> PaintCountryScene(const std::string& name);
// Stage n's (1..7, the journey's order) screen by day or by night as the game lays it, 800 x 600; null for another
// number.
std::unique_ptr<Canvas> CountryView(int stage, bool night);
// The later countries' scenes, each laid as its screen lays it, by day and by night side by side: one
// "<country>.png" each in the folder.
bool WriteCountryPreviews(const std::string& folder);
