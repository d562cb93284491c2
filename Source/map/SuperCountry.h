#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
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
    SuperCountry(const std::string& name, const Xml::TiXmlElement* elem);
    ~SuperCountry() override;

    void AcceptMessage(const Message& message) override;
    // The country screens take no clicks and are never dragged.
    bool MouseDown(const Point& p) override { return false; }
    void MouseUp(const Point& p) override {}
    void MouseMove(const Point& p) override {}

    void LoadClouds(const std::string& country);
    void LoadAmbientSounds(const std::string& country);
    void UpdateDayTime(float dt);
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
    // The night picture, then the day picture over it in the day colour (left out by night).
    static void DrawPair(const RectangleTexture* day, const RectangleTexture* night, const Color& dayColor);
    void SetAmbientState(AmbientState state);

    std::vector<CountryCloud> _clouds;
    Color _dayColor{255, 255, 255, 255};
    float _dayTime = 0.0f;
    std::vector<CountryAmbientSound> _ambientSounds;
    std::string _countryName;
    AmbientSoundOutput* _sound = &GameAmbientOutput();
};

}  // namespace Country
