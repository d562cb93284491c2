#pragma once

#include "match3/GameEffect.h"

namespace Match3Parts {

// The run of a match-3 level in time: the intro that brings the panels and the chips in, the level's clock
// with its relaxed-mode label, the hurry-up moment, and the chips' fade at the start and the end. The
// widget decides when a level starts and ends; this part keeps the values those phases drive.
class LevelFlow {
public:
    // A new level: the panels stand off screen, the shade and the chips are faded out and the chips wait
    // 1.8 seconds, the last of them fading in.
    void StartIntro();
    // A restored level: everything at rest and in place at once.
    void SkipIntro();
    // One phase of the intro at a time: the bump from above, the slide from the sides, then the shade.
    void UpdateIntro(float t);
    // The panels still come in (the sun ring and the clock's display wait for them).
    bool IsBumping() const { return _bumpTimer > 0.0f; }
    bool IsSliding() const { return _slideTimer > 0.0f; }
    // A look at the background moves the panels by these offsets on top of the intro's.
    void AddPanelOffsets(float horizontal, float vertical) {
        _appearOffset += horizontal;
        _verticalOffset += vertical;
    }
    float AppearOffset() const { return _appearOffset; }
    float VerticalOffset() const { return _verticalOffset; }
    float ShadeAlpha() const { return _shadeAlpha; }
    float SecondFade() const { return _secondFade; }

    // The chips wait while the start delay is negative, then move; at the level's end they fade out again.
    // True when the chips move this frame.
    bool UpdateChipStart(float t, bool levelEnding);
    float GlobalAlpha() const { return _globalAlpha; }
    void SetGlobalAlpha(float alpha) { _globalAlpha = alpha; }
    float& FieldFade() { return _fieldFade; }
    float ChipLayerAlpha() const { return _chipLayerAlpha; }

    // The clock: the level's time and the time left (shown by a value that follows it).
    void SetLevelTime(float seconds) { _levelTime = seconds; }
    float LevelTime() const { return _levelTime; }
    AccelValue& Time() { return _time; }
    const AccelValue& Time() const { return _time; }
    // The clock loses t, never going below 0.
    void CountDown(float t);
    bool IsTimeOut() const { return _time.Target() <= 0.0f; }
    // Less than 15 % of the level's time is left.
    bool IsHurryUpTime() const;
    // The relaxed mode's label fades in while the mode is on, out while it is off.
    void UpdateRelaxedLabel(float t, bool relaxed);
    void SetRelaxedLabel(bool relaxed) { _relaxedLabelAlpha = relaxed ? 1.0f : 0.0f; }
    float RelaxedLabelAlpha() const { return _relaxedLabelAlpha; }

private:
    float _bumpTimer = 0.0f;
    float _slideTimer = 0.0f;
    float _fadeTimer = 0.0f;
    float _secondFadeTimer = 0.0f;
    float _secondFade = 1.0f;
    float _appearOffset = 0.0f;    // the side panels slide in from the sides
    float _verticalOffset = 0.0f;  // and from above and below
    float _shadeAlpha = 1.0f;
    float _fieldFade = 1.0f;
    float _globalAlpha = 1.0f;
    float _chipLayerAlpha = 1.0f;
    float _chipStartDelay = 0.0f;

    float _levelTime = 0.0f;
    AccelValue _time{0.0f, 200.0f, 1.0f};
    float _relaxedLabelAlpha = 0.0f;
};

}  // namespace Match3Parts
