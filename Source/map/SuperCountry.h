#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/SlowSteps.h"
#include "core/Xml.h"
#include "map/CountryAmbientSound.h"
#include "map/CountryCloud.h"
#include "ui/Widget.h"

class RectangleTexture;

namespace Country {

// The base of the animated country screens: the time of day and its colour, the country's cloud bands and
// ambient sounds, the music and sound messages, and the rule that lays a day picture over a night one.
class SuperCountry : public Widget {
public:
    // The scene's slow motions (trees, boats, waves, glow-worms, the owl, the light masks' flicker and fade,
    // cypresses) advance together, by the time gone since their last step, once at least this much has gone; the
    // wide ones (cloud bands, Babylon's cloud sky, shimmering water) every second step. In the frames between,
    // nothing of them changes, so the graphics device need not draw again what lies under the rain. The time of
    // day, the ambient sounds, the fires, waterfalls and other particle effects and the rain move on every frame.
    static constexpr float kSceneStep = 1.0f / 20.0f;

    SuperCountry(const std::string& name, const Xml::TiXmlElement* elem);
    ~SuperCountry() override;

    void AcceptMessage(const Message& message) override;
    // Most country screens take no clicks and are never dragged; those that keep the widget's mouse handling take
    // a press on the screen and follow the drag unless their layer makes them static.
    bool MouseDown(const Point& p) override { return _widgetMouse && Widget::MouseDown(p); }
    void MouseUp(const Point& p) override {
        if (_widgetMouse) Widget::MouseUp(p);
    }
    void MouseMove(const Point& p) override {
        if (_widgetMouse) Widget::MouseMove(p);
    }

    void LoadClouds(const std::string& country);
    void LoadAmbientSounds(const std::string& country);
    void UpdateDayTime(float dt);
    // Counts dt toward the slow motions' next step and takes it (and every second time the wide step) when due.
    void AdvanceScene(float dt);
    void UpdateDayColor();
    void DrawClouds(const Color& dayColor) const;
    void DrawCloudsKeyed() const;

    // The hour, 0..24.
    float Hour() const { return _dayTime * 24.0f; }
    float DayTime() const { return _dayTime; }
    const Color& DayColor() const { return _dayColor; }
    const std::string& CountryName() const { return _countryName; }
    const std::vector<CountryCloud>& Clouds() const { return _clouds; }
    const std::vector<CountryAmbientSound>& AmbientSounds() const { return _ambientSounds; }
    // Where the music and the ambient sounds go; the sound system unless a test listens in.
    void SetSoundOutput(AmbientSoundOutput* output) { _sound = output ? output : &GameAmbientOutput(); }

    // The music of a stage's "SoundOn" and "SoundOff"; "" for a number without one.
    static std::string StageTrack(int n);

protected:
    // The night picture, then the day picture over it in the day colour (left out by night), both with their
    // lower-left corner at (x, y).
    static void DrawPair(const RectangleTexture* day, const RectangleTexture* night, const Color& dayColor, int x = 0,
                         int y = 0);
    void SetAmbientState(AmbientState state);
    // The slow motions' step and the wide step, by dt, the time gone since the last of each. The base's wide
    // step drifts its cloud bands.
    virtual void SceneStep(float /*dt*/) {}
    virtual void WideStep(float dt);
    // The rain's intensity while it rains, as of the last slow step: what the swaying things are drawn with.
    float Sway() const { return _sway; }
    // The widget's own mouse handling over the whole screen; the element's "static" keeps the screen in place.
    void KeepWidgetMouse(const Xml::TiXmlElement* elem);

    std::vector<CountryCloud> _clouds;
    Color _dayColor{255, 255, 255, 255};
    float _dayTime = 0.0f;
    std::vector<CountryAmbientSound> _ambientSounds;
    std::string _countryName;
    AmbientSoundOutput* _sound = &GameAmbientOutput();
    bool _widgetMouse = false;

private:
    SlowSteps _steps{kSceneStep};
    float _sway = 0.0f;
};

}  // namespace Country
