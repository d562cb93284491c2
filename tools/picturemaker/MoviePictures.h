#pragma once

#include <memory>

#include "Canvas.h"

// The pictures of the gallery's cut-scene: the sky behind it, the sun that climbs it, the gilded frame around
// the video, a sheet of four gull frames (64 x 32 each, two to a row) and the sparkle its particles draw.
std::unique_ptr<Canvas> MovieSky();
std::unique_ptr<Canvas> MovieSun();
std::unique_ptr<Canvas> MovieFrame();
std::unique_ptr<Canvas> MovieGulls();
std::unique_ptr<Canvas> MovieSparkle();
