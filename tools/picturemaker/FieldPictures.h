#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The pictures of the match-3 field's panels and effects: the time bar with its drops and cap, the sun
// meter's symbols and rings, the rays' bands, the lightning and the hint frame's piece. Null for a name
// that is none of them.
std::unique_ptr<Canvas> PaintFieldPicture(const std::string& name);
// Every name PaintFieldPicture paints.
std::vector<std::string> FieldPictureNames();
