#include "gallery/EffectsDemo.h"

#include <algorithm>
#include <cmath>

#include "core/Color.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/TextureLookup.h"

namespace Gallery {

namespace {

// The ribbon's curve across the lower part of the screen, and its half-width along it.
const float kRibbonX[] = {40.0f, 200.0f, 400.0f, 600.0f, 760.0f};
const float kRibbonY[] = {150.0f, 126.0f, 162.0f, 126.0f, 150.0f};
const float kRibbonWidth[] = {6.0f, 16.0f, 22.0f, 16.0f, 6.0f};
// The title's anchor: the middle of the screen, above the ribbon.
const int kTitleX = 400, kTitleY = 190;
// Labels stand this far below their effect.
const int kLabelDrop = 52;

}  // namespace

EffectsDemo::EffectsDemo(const std::string& name, const TiXmlElement*)
    : Widget(name), _ribbonTexture(FindTexture("#Ribbon")) {
    for (size_t i = 0; i < sizeof kRibbonX / sizeof kRibbonX[0]; ++i) {
        _ribbon._x.addKey(kRibbonX[i]);
        _ribbon._y.addKey(kRibbonY[i]);
        _ribbon._width.addKey(kRibbonWidth[i]);
    }
    _ribbon._bandWidth = 0.3f;
    _ribbon.Build();
    _title._x = kTitleX;
    _title._y = kTitleY;
}

EffectsDemo::WeatherRefs EffectsDemo::WeatherOf(PlaneRain& rain) {
    return std::tie(rain._phase, rain._intensity, rain._maxIntensity, rain._lightningTimer, rain._nextLightning,
                    rain._flashDuration, rain._raining, rain._enabled, rain._paused, rain._lightningActive);
}

void EffectsDemo::Start() {
    // The storm the main menu holds: a shower at its height that does not move on.
    PlaneRain& rain = ThePlaneRain();
    if (!_weatherKept) {
        _weather = WeatherOf(rain);
        _weatherKept = true;
    }
    rain._enabled = true;
    rain._raining = true;
    rain._paused = true;
    rain._phase = 0.5f;
    rain._maxIntensity = 1.0f;
    rain._lightningTimer = 0.0f;
    rain._nextLightning = 1.0f;
    _title.Start(1.0f, 1.0f);
    _ribbonClock = 0.0f;
    _ribbon.SetProgress(0.0f);
}

void EffectsDemo::AcceptMessage(const Message& message) {
    if (message.is("Init")) Start();
    else if (message.is("Leave")) Leave();
}

void EffectsDemo::Leave() {
    if (!_weatherKept) return;
    // A storm held still would hold every level after it dry (or drowned) for good.
    WeatherOf(ThePlaneRain()) = _weather;
    _weatherKept = false;
}

void EffectsDemo::Update(float dt) {
    PlaneRain& rain = ThePlaneRain();
    // Once left, the screen slides away without moving the weather it gave back.
    if (_weatherKept) {
        rain.Update(dt);
        if (!rain._lightningActive) rain._nextLightning = std::min(rain._nextLightning, kFlashEvery);
    }
    _title.Update(dt);
    if (_title.IsFinished()) _title.Start(1.0f, 1.0f);
    _ribbonClock = std::fmod(_ribbonClock + dt, kRibbonRun);
    _ribbon.SetProgressColored(_ribbonClock / kRibbonRun, 0xFFE8A0);
}

void EffectsDemo::DrawLabels() {
    auto* effects = dynamic_cast<EffectsContainer*>(_effects.get());
    if (!effects || effects->IsEmpty()) return;
    RenderDevice& device = TheRenderDevice();
    device.BindFont("arial");
    for (size_t i = 0; i < effects->Count(); ++i) {
        const ParticleEffect* effect = effects->At(i);
        device.DrawString(_x + static_cast<int>(effect->posX), _y + static_cast<int>(effect->posY) - kLabelDrop,
                          effect->Name(), 1.0f, false, 2);
    }
}

void EffectsDemo::Draw() {
    RenderDevice& device = TheRenderDevice();
    PlaneRain& rain = ThePlaneRain();
    rain.Draw();
    Texture::Bind(_ribbonTexture);
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    _ribbon.Draw();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    _title.Draw();
    DrawLabels();
    rain.DrawFlash();
    device.ResetColor();
}

}  // namespace Gallery
