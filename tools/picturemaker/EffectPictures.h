#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// The pictures of the effects: particle sprites (mostly white, the effect files tint them), the
// rain's streaks and drop, the glow behind a title's letters and the ribbon's band. Null for a
// name that is none of them.
std::unique_ptr<Canvas> PaintEffectPicture(const std::string& name);
// Every name PaintEffectPicture paints.
std::vector<std::string> EffectPictureNames();

// Every pixel from a function of its centre.
std::unique_ptr<Canvas> Painted(int w, int h, const std::function<Rgba(float x, float y)>& paint);
