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
    // The heights the scene is drawn at: whole units, so that every picture of the travelling scene lands on
    // whole pixels and is drawn texel for texel (most of them partly transparent: only their visible parts
    // cost) instead of filtered and blended whole, for a place at most half a pixel off. At either end the
    // heights are whole already.
    float DrawnSkyY() const;
    float DrawnViewY() const { return ViewY(DrawnSkyY()); }
};

}  // namespace Menus
