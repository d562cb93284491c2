#pragma once

#include "core/Color.h"

// How a shower darkens a country scene: flat grey overlays whose strength follows the rain's intensity.
namespace Country {

// The intensity's share of a limit: 0 while dry, the limit from intensity 1 on, in between the whole part
// of intensity times the limit.
int RainValue(float intensity, int limit);

// The foreground overlay's colours for the day amount d (0..255): grey toward 50 at night and 141 by day.
struct ForegroundShade {
    Color upper;
    Color lower;
};
ForegroundShade ForegroundShadeFor(int d, float intensity);
// The sky's grey over the horizon (limit 100) and the band along it (limit 140).
Color SkyShadeFor(float intensity);
Color HorizonShadeFor(float intensity);

// The rectangle (0, H)..(800, 600) in the upper colour, and below it a gradient from the lower colour at the
// bottom up to the upper colour at H. rebind: bind the device's current texture again afterwards.
void DrawForegroundShade(int height, int d, float intensity, bool rebind);
// Above the horizon: grey from y 394 up, fading out down to y 290; the current texture bound again afterwards.
void DrawSkyShade(float intensity);
// Along the horizon: a band 394..444 fading out down to 290 and up to 600; the current texture stays unbound.
void DrawHorizonShade(float intensity);

}  // namespace Country
