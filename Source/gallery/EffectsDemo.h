#pragma once

#include <string>
#include <tuple>

#include "fx/AnimatedLetterText.h"
#include "fx/SplineRibbon.h"
#include "ui/Widget.h"

class PlaneRain;
class RectangleTexture;
class TiXmlElement;

namespace Gallery {

// The gallery's screen of the effects: the particle effects its script starts on it (each named
// beneath itself), the rain held in a storm with a flash every few seconds, the round title played
// over and over, and a ribbon whose bright band runs along a curve. The message "Init" starts the
// screen over, as its script sends it when the screen opens; "Leave", sent as it closes, gives the game's
// rain back the weather it had before the screen held its storm.
class EffectsDemo : public Widget {
public:
    // Seconds between flashes while the screen shows the storm, and for the ribbon's band to run.
    static constexpr float kFlashEvery = 4.0f;
    static constexpr float kRibbonRun = 2.5f;

    EffectsDemo(const std::string& name, const TiXmlElement* elem);

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const AnimatedLetterText& Title() const { return _title; }
    const SplineRibbon& Ribbon() const { return _ribbon; }

private:
    void Start();
    void Leave();
    void DrawLabels();

    // The rain's cycle and lightning, as the screen found them.
    using Weather = std::tuple<float, float, float, float, float, float, bool, bool, bool, bool>;
    using WeatherRefs = std::tuple<float&, float&, float&, float&, float&, float&, bool&, bool&, bool&, bool&>;
    static WeatherRefs WeatherOf(PlaneRain& rain);
    Weather _weather{};
    bool _weatherKept = false;

    AnimatedLetterText _title;
    SplineRibbon _ribbon;
    RectangleTexture* _ribbonTexture = nullptr;
    float _ribbonClock = 0.0f;
};

}  // namespace Gallery
