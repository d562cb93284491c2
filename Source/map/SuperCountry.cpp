/*
 * Keeps the clock, day colour, clouds and sounds that the country screens share. A derived
 * screen's Update calls UpdateDayTime and then AdvanceScene, which gathers frame time and calls
 * the virtual SceneStep and WideStep when enough has gone by. Its Draw then uses the stored day
 * colour with DrawPair and DrawClouds. Messages from outside can set the time and switch the music
 * and the ambient sounds.
 */
#include "map/SuperCountry.h"

#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Message.h"
#include "core/XmlAttributes.h"
#include "map/CountryClock.h"
#include "map/CountryMotion.h"
#include "map/CountryXml.h"
#include "map/DayColor.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"

namespace Country {

// The country's name is the element's tag, and it picks the backgrounds section and the ambient
// sounds. A null element gives an empty name.
SuperCountry::SuperCountry(const std::string& name, const Xml::TiXmlElement* elem)
    : Widget(name), _countryName(elem && elem->Value() ? elem->Value() : "") {
    LoadClouds(_countryName);
}

SuperCountry::~SuperCountry() = default;

void SuperCountry::LoadClouds(const std::string& country) {
    _clouds.clear();
    BackgroundsFile file;
    _clouds = CountryCloud::ReadSection(file.Section(country));
    LoadAmbientSounds(country);
}

void SuperCountry::LoadAmbientSounds(const std::string& country) {
    _ambientSounds.clear();
    // The leading colons reach the free function; the bare name would mean this member.
    _ambientSounds = ::LoadAmbientSounds(country);
}

void SuperCountry::UpdateDayTime(float dt) {
    // Outside this mode the clock does not move by itself, and the time stays as the last SetTime
    // left it.
    if (gameInfo.getPreviewSSMode()) {
        // At 0.02 per unit of dt a whole day passes in 50 units.
        if (gameInfo.SSOptions().IsFastTime()) _dayTime += dt * 0.02f;
        else _dayTime = UtcDayTime();
    }
    // The fraction is carried over, so 1.01 becomes 0.01. Exactly 1 stays, and Hour then gives 24.
    if (_dayTime > 1.0f) _dayTime -= 1.0f;
    const float h = Hour();
    // The clouds' colours follow the hour at once; they drift with the wide steps.
    for (CountryCloud& cloud : _clouds) cloud.UpdateKeys(h);
    for (CountryAmbientSound& sound : _ambientSounds) sound.Update(dt, h, *_sound);
    UpdateDayColor();
}

void SuperCountry::AdvanceScene(float dt) {
    float step = 0.0f, wide = 0.0f;
    if (!_steps.Advance(dt, step, wide)) return;
    // The sway is sampled only when a step is taken, so swaying things hold still between steps.
    _sway = RainSway();
    SceneStep(step);
    if (wide > 0.0f) WideStep(wide);
}

void SuperCountry::WideStep(float dt) {
    for (CountryCloud& cloud : _clouds) cloud.Drift(dt, gameInfo.GetCountryDriftFactor());
}

void SuperCountry::UpdateDayColor() { _dayColor = DayColorAt(Hour()); }

void SuperCountry::DrawClouds(const Color& dayColor) const {
    for (const CountryCloud& cloud : _clouds) cloud.Draw(dayColor);
}

void SuperCountry::DrawCloudsKeyed() const {
    for (const CountryCloud& cloud : _clouds) cloud.DrawKeyed();
}

void SuperCountry::DrawPair(const RectangleTexture* day, const RectangleTexture* night, const Color& dayColor, int x,
                            int y) {
    RenderDevice& device = TheRenderDevice();
    device.ResetColor();
    if (night) {
        Texture::Bind(night);
        device.DrawTexturedQuad(x, y, night->_textureWidth, night->_textureHeight);
    }
    // At alpha 0 the day picture would not show, so it is left out. Otherwise the day colour stays
    // set on return, and callers reset it before drawing anything untinted.
    if (dayColor.alpha != 0 && day) {
        device.SetColor(dayColor);
        Texture::Bind(day);
        device.DrawTexturedQuad(x, y, day->_textureWidth, day->_textureHeight);
    }
}

std::string SuperCountry::StageTrack(int n) {
    // Stages 6 and 7 share the tracks of 1 and 2.
    switch (n) {
    case 1:
    case 6: return "Match3_1";
    case 2:
    case 7: return "Match3_2";
    case 3: return "Match3_3";
    case 4: return "ISpy_1";
    case 5: return "ISpy_2";
    default: return "";
    }
}

void SuperCountry::SetAmbientState(AmbientState state) {
    for (CountryAmbientSound& sound : _ambientSounds) sound.SetState(state, *_sound);
}

void SuperCountry::KeepWidgetMouse(const Xml::TiXmlElement* elem) {
    _widgetMouse = true;
    _x = 0;
    _y = 0;
    _width = 800;
    _height = 600;
    _hitRect = Rect(_x, _y, _width, _height);
    if (elem) ReadXmlBoolAttribute(elem, _static, "static");
}

void SuperCountry::AcceptMessage(const Message& message) {
    const std::string publisher = message.getPublisher();
    const std::string data = message.getData();
    if (publisher == "SoundOn" || publisher == "SoundOff") {
        const std::string track = StageTrack(StringToInt(data));
        const bool on = publisher == "SoundOn";
        // A number without a track skips the music, but the ambient sounds are still switched
        // below.
        if (!track.empty()) {
            if (on) _sound->FadeInTrack(track, 0.5f);
            else _sound->FadeOutTrack(track, 0.5f);
        }
        SetAmbientState(on ? AmbientState::On : AmbientState::Off);
    } else if (publisher == "SetTime") {
        float value = StringToFloat(data);
        if (!std::isfinite(value)) value = 0.0f;
        const float local_time = value;
        Assert(local_time >= 0);
        // Whole days are dropped: 2.25 becomes 0.25, which is 6 o'clock.
        if (value >= 1.0f) value = std::fmod(value, 1.0f);
        _dayTime = value;
    } else if (publisher == "FonSoundOn") {
        SetAmbientState(AmbientState::On);
    } else if (publisher == "FonSoundOff") {
        SetAmbientState(AmbientState::Off);
    } else if (publisher == "KeyPress") {
        if (!gameInfo.getDevOption() || StringToInt(data) != 117) return;
        // The old sounds are switched off while their list still exists; the list is then rebuilt,
        // and only the new one is switched on.
        SetAmbientState(AmbientState::Off);
        _sound->ReloadSounds();
        LoadAmbientSounds(_countryName);
        SetAmbientState(AmbientState::On);
    }
}

}  // namespace Country
