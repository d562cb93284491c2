#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"

class TiXmlElement;
class Widget;

// What every item of a level shares, from the level widget's "ItemSettings" element: the kind of pieces
// (artefact pieces spin on their way to the assembling row, crystal pieces swirl along a detour), the pulse
// after a find, the flight's timing and the fade after arrival; and the name of the layer whose "GameField"
// hears about finds.
//
// Failure: a missing or unknown "type" is reported and reads as "artefact". A missing timing element is
// reported once and takes a default (pulse 0.5 s over a flat curve, flight 0.5 s + distance / 400 per s, one
// turn a second, fade 0.5 s); a negative or non-finite time or a speed that is not above 0 likewise.
class ISpyItemCommon {
public:
    enum Kind { KIND_ARTEFACT = 0, KIND_CRYSTAL = 1 };

    ISpyItemCommon(const TiXmlElement* settings, const std::string& layerName);

    Kind GetKind() const { return _kind; }
    float GetPulseTime() const { return _pulseTime; }
    const SplinePath<float>& GetPulseCurve() const { return _pulseCurve; }
    float GetBaseTime() const { return _baseTime; }
    float GetSpeed() const { return _speed; }
    float GetRps() const { return _rps; }
    float GetHideTime() const { return _hideTime; }
    const std::string& GetTrainEffectId() const { return _trainEffectId; }
    const std::string& GetLayerName() const { return _layerName; }

    // "ArtefactFlame" and the active player's stage (8 and above count as 1).
    std::string GetFlameEffectName() const;
    // The widget "GameField" of the layer named by the layer name; null (reported) when either is missing.
    Widget* GetGameField() const;
    // Turns per second that bring a piece flying from `from` to `to` upright after whole turns, when it
    // starts turned by angleInDegrees (0..360).
    float GetSpinRate(const Point& from, const Point& to, float angleInDegrees) const;

private:
    // The "value" of settings > path; false (reported once) without it.
    bool ReadValue(const TiXmlElement* settings, const char* parent, const char* child, float& value) const;
    void ReadPulseCurve(const TiXmlElement* pulse);

    Kind _kind = KIND_ARTEFACT;
    float _pulseTime = 0.5f;
    SplinePath<float> _pulseCurve;
    float _baseTime = 0.5f;
    float _speed = 400.0f;
    float _rps = 1.0f;
    float _hideTime = 0.5f;
    std::string _trainEffectId;
    std::string _layerName;
};
