#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The world map's pictures: the sea chart (its sea and its lands), the frame with the side panel, the countries'
// medallions, covers and round marks, the flag, the boats and waves, the scroll's ornaments, the buttons and the
// crystals of the cut-scene. Names are file names below "textures", in the folder "Map".
std::vector<std::string> MapPictureNames();
// Null for a name this painter does not know.
std::unique_ptr<Canvas> PaintMapPicture(const std::string& name);
// The whole map laid out as the game shows it with the flag in a country (0..6) on a round (-1: the country's own
// place), without its texts: for looking at the chart while it is made.
std::unique_ptr<Canvas> MapPreview(int country, int mark);
