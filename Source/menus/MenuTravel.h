#pragma once

#include "core/Spline.h"

namespace Menus {

// The camera of the main menu's scene, travelling between the sea (the menu,
// height 0) and the Pantheon far above (the altar menu) along the curve of view
// heights. The scene draws the sea world shifted by the height and the Pantheon
// when the view has passed -600; between -600 and -2400 the view rests on the
// Pantheon while the sky pieces pass by.
struct MenuTravel {
    bool moving = false;
    int direction = 1;    // +1 up to the Pantheon, -1 back down to the sea
    float angle = 0.0f;   // 0 .. 2 pi along the way
    float travel = 0.0f;  // the eased share of the way, 0 .. 1
    float skyY = 0.0f;    // the height of the curve at that share
    float lastSkyY = 0.0f;
    float viewY = 0.0f;  // the height the scene is drawn at

    static constexpr float kTwoPi = 6.28318530718f;

    // Back at the sea, at rest or starting up.
    void Reset(bool startMoving);
    // One step while moving: speedFactor is 1.3 in the free scene, 1 during the
    // intro. Arriving at either end stops and turns the direction round.
    void Step(float dt, float speedFactor, const SplinePath<float>& heights);
    bool AtPantheon() const { return angle == kTwoPi; }

    // The drawn height for a height of the curve.
    static float ViewY(float skyY);
};

}  // namespace Menus
