/*
 * Covers the 800-wide scene with untextured grey whose alpha grows with the rain's intensity. The
 * colour functions do only arithmetic, and the drawing functions feed their results to the flat
 * rectangle and gradient helpers. Each drawing function unbinds the device's texture first, as the
 * overlays must stay plain grey, but they differ in what they put back, so a caller has to know
 * which state it gets.
 */
#include "map/CountryShade.h"

#include "core/Geometry.h"
#include "render/RenderDevice.h"

namespace Country {

namespace {

// The casts keep just the low eight bits, so level and alpha must already lie in 0..255; the
// callers here stay within 50..141 and 0..140.
Color Grey(int level, int alpha) {
    return Color(static_cast<unsigned char>(level), static_cast<unsigned char>(level),
                 static_cast<unsigned char>(level), static_cast<unsigned char>(alpha));
}

// A vertical gradient over the full width, flat (no texture on stage 0).
void FlatGradient(float bottom, float top, const Color& below, const Color& above) {
    TheRenderDevice().DrawGradientQuad(Vector3(0.0f, bottom, 0.0f), Vector3(800.0f, bottom, 0.0f),
                                       Vector3(0.0f, top, 0.0f), Vector3(800.0f, top, 0.0f), below, below, above,
                                       above, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Takes the upper edge, not a height: 394 and 444 give a quad 50 high. The colour stays set on the
// device afterwards.
void FlatRect(int bottom, int top, const Color& color) {
    RenderDevice& device = TheRenderDevice();
    device.SetColor(color);
    device.DrawTexturedQuad(0, bottom, 800, top - bottom);
}

}  // namespace

int RainValue(float intensity, int limit) {
    // Written as a negated comparison so that a NaN intensity counts as dry too.
    if (!(intensity > 0.0f)) return 0;
    if (intensity >= 1.0f) return limit;
    return static_cast<int>(intensity * static_cast<float>(limit));
}

ForegroundShade ForegroundShadeFor(int d, float intensity) {
    // Multiplying before dividing keeps the whole-number steps fine: d = 128 gives grey 50 + 45 =
    // 95 and limit 107 - 13 = 94. The limit falls from 107 at d = 0 to 80 at d = 255.
    const int grey = 50 + d * 91 / 255;
    const int limit = 107 - d * 27 / 255;
    return ForegroundShade{Grey(grey, RainValue(intensity, limit)), Grey(grey, RainValue(intensity, 10))};
}

Color SkyShadeFor(float intensity) { return Grey(100, RainValue(intensity, 100)); }

Color HorizonShadeFor(float intensity) { return Grey(100, RainValue(intensity, 140)); }

void DrawForegroundShade(int height, int d, float intensity, bool rebind) {
    RenderDevice& device = TheRenderDevice();
    platform::gpu::Texture* previous = device.GetCurrentTexture();
    const ForegroundShade shade = ForegroundShadeFor(d, intensity);
    device.SetCurrentTexture(nullptr);
    FlatRect(height, 600, shade.upper);
    // Ends at height in the same colour the rectangle starts with, so no seam shows.
    FlatGradient(0.0f, static_cast<float>(height), shade.lower, shade.upper);
    if (rebind) device.SetCurrentTexture(previous);
}

void DrawSkyShade(float intensity) {
    RenderDevice& device = TheRenderDevice();
    platform::gpu::Texture* previous = device.GetCurrentTexture();
    const Color shade = SkyShadeFor(intensity);
    device.SetCurrentTexture(nullptr);
    FlatRect(394, 600, shade);
    // The faded end keeps grey 100 and drops only its alpha, so the shade thins out without
    // changing tone.
    FlatGradient(290.0f, 394.0f, Grey(100, 0), shade);
    device.ResetColor();
    device.SetCurrentTexture(previous);
}

void DrawHorizonShade(float intensity) {
    RenderDevice& device = TheRenderDevice();
    const Color band = HorizonShadeFor(intensity);
    device.SetCurrentTexture(nullptr);
    FlatGradient(290.0f, 394.0f, Grey(100, 0), band);
    FlatRect(394, 444, band);
    FlatGradient(444.0f, 600.0f, band, Grey(100, 0));
}

}  // namespace Country
