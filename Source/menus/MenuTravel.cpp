/*
 * Steps an angle back and forth between 0 and 2 pi, eases it into a share of the way, reads the
 * height from the curve there and maps that to the drawn height.
 */
#include "menus/MenuTravel.h"

#include <cmath>

#include "core/Interpolation.h"

namespace Menus {

void MenuTravel::Reset(bool startMoving) {
    skyY = lastSkyY = viewY = travel = angle = 0.0f;
    moving = startMoving;
    direction = 1;
}

void MenuTravel::Step(float dt, float speedFactor, const SplinePath<float>& heights) {
    if (!moving) return;
    angle += dt * static_cast<float>(direction) * speedFactor;
    if (angle > kTwoPi) {
        moving = false;
        // Set to the exact constant because AtPantheon() compares for equality.
        angle = kTwoPi;
        direction = -1;
    } else if (angle < 0.0f) {
        angle = 0.0f;
        moving = false;
        direction = 1;
    }
    travel = ease(angle / kTwoPi, 0.3f, 0.3f);
    lastSkyY = skyY;
    // A curve without a sector (no "KeyMove" in the file) keeps the view at the
    // sea.
    skyY = heights.getSectors() > 0 ? heights.getGlobalFrame(travel) : 0.0f;
    viewY = ViewY(skyY);
}

float MenuTravel::DrawnSkyY() const { return std::round(skyY); }

// Continuous at both limits: -2400 gives -600, and -3000 gives -1200.
float MenuTravel::ViewY(float y) {
    if (y > -600.0f) return y;
    if (y >= -2400.0f) return -600.0f;
    return y + 1800.0f;
}

}  // namespace Menus
