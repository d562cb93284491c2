#pragma once

#include "core/Spline.h"

namespace Ui {

// The curves along which the sliders move whole layers: position and angle
// (degrees about the screen centre) over the slide's progress t in 0..1.
struct LayerPath {
    SplinePath<float> x;
    SplinePath<float> y;
    SplinePath<float> angle;
};

// The four motions a layer can make; each knows a few types of curve.
enum class SlideMotion {
    FadePushIn,   // a window coming in (types 0, 1, 2)
    FadePopOut,   // a window leaving (types 0, 1, 2)
    CrossOutgoing,  // the layer that gives way (types 1, 2)
    CrossIncoming,  // the layer that replaces it (types 1, 2)
};

// The type a motion takes when the scripts name none, or one it does not know.
int DefaultSlideType(SlideMotion motion);
bool IsKnownSlideType(SlideMotion motion, int type);

// Fills the path with the keys of that motion and type (an unknown type takes
// the default type's keys) and computes the tangents; whatever the path held
// before is dropped.
void BuildLayerPath(SlideMotion motion, int type, LayerPath& path);

// The menu's step curves: the offsets by which the menu stands off the screen.
struct MenuStepPath {
    SplinePath<float> stepX;
    SplinePath<float> stepY;
};

// In: the menu comes in (400/500 down to 0); out: it goes (0 up to 400/500).
void BuildMenuStepPath(bool in, MenuStepPath& path);

}  // namespace Ui
