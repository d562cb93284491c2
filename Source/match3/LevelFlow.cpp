/*
 * Drives a level's opening, closing fade and clock as plain numbers that are read back through the
 * accessors. StartIntro or SkipIntro sets the timers and offsets, then UpdateIntro and
 * UpdateChipStart advance them by the frame time t. Nothing is drawn or scheduled here, so the
 * values stand still between calls.
 */
#include "match3/LevelFlow.h"

#include <algorithm>
#include <cmath>

namespace Match3Parts {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHurryUpShare = 0.15f;

}  // namespace

// At the rates in UpdateIntro the bump lasts 0.5 / 0.7, about 0.71 seconds, the slide 0.7 / 0.7 =
// 1 second and the shade 0.3 / 0.5 = 0.6. The second fade runs beside them for 3 seconds.
void LevelFlow::StartIntro() {
    _bumpTimer = 0.5f;
    _slideTimer = 0.7f;
    _fadeTimer = 0.3f;
    _secondFadeTimer = 1.5f;
    _verticalOffset = 100.0f;
    _appearOffset = 300.0f;
    _shadeAlpha = 0.0f;
    _secondFade = 0.0f;
    _globalAlpha = 0.0f;
    _fieldFade = 0.0f;
    _chipLayerAlpha = 1.0f;
    _chipStartDelay = -1.8f;
}

void LevelFlow::SkipIntro() {
    _bumpTimer = _slideTimer = _fadeTimer = _secondFadeTimer = 0.0f;
    _verticalOffset = 0.0f;
    _appearOffset = 0.0f;
    _shadeAlpha = 1.0f;
    _secondFade = 1.0f;
    _fieldFade = 1.0f;
    _globalAlpha = 1.0f;
    _chipLayerAlpha = 1.0f;
    _chipStartDelay = 0.0f;
}

void LevelFlow::UpdateIntro(float t) {
    if (_bumpTimer > 0.0f) {
        _bumpTimer = std::max(0.0f, _bumpTimer - 0.7f * t);
        _verticalOffset = 100.0f * std::sin(kPi * _bumpTimer);
    } else if (_slideTimer > 0.0f) {
        _slideTimer = std::max(0.0f, _slideTimer - 0.7f * t);
        _appearOffset = 300.0f * std::sin(_slideTimer * kPi / 2.0f / 0.7f);
    } else if (_fadeTimer > 0.0f) {
        _fadeTimer = std::max(0.0f, _fadeTimer - 0.5f * t);
        _shadeAlpha = std::sin((1.0f - _fadeTimer / 0.3f) * kPi / 2.0f);
    }
    if (_secondFadeTimer > 0.0f) {
        _secondFadeTimer = std::max(0.0f, _secondFadeTimer - 0.5f * t);
        _secondFade = std::sin((1.0f - _secondFadeTimer / 1.5f) * kPi / 2.0f);
    }
    // The last steps of the sines need not land on their ends exactly.
    if (_bumpTimer <= 0.0f) _verticalOffset = 0.0f;
    if (_slideTimer <= 0.0f && _bumpTimer <= 0.0f) _appearOffset = 0.0f;
    _shadeAlpha = std::clamp(_shadeAlpha, 0.0f, 1.0f);
}

// From -1.8 the alpha stays 0 for 0.8 seconds, then rises to 1 in the last second. While the level
// ends, the delay sinks to -1 instead, and the result stays true so the chips keep moving as they
// fade.
bool LevelFlow::UpdateChipStart(float t, bool levelEnding) {
    if (_chipStartDelay < 0.0f && !levelEnding) {
        _chipStartDelay = std::min(0.0f, _chipStartDelay + t);
        _globalAlpha = std::max(0.0f, _chipStartDelay + 1.0f);
        return false;
    }
    if (levelEnding) _chipStartDelay = std::max(-1.0f, _chipStartDelay - t);
    _globalAlpha = std::clamp(_chipStartDelay + 1.0f, 0.0f, 1.0f);
    return true;
}

// Takes off at most what is left: with 0.01 seconds left and t = 0.03 it subtracts 0.01.
void LevelFlow::CountDown(float t) { _time.SubtractFromTarget(std::min(t, std::max(_time.Target(), 0.0f))); }

bool LevelFlow::IsHurryUpTime() const {
    return _levelTime > 0.0f && !(_time.Target() / _levelTime >= kHurryUpShare);
}

void LevelFlow::UpdateRelaxedLabel(float t, bool relaxed) {
    _relaxedLabelAlpha = relaxed ? std::min(1.0f, _relaxedLabelAlpha + 2.0f * t)
                                 : std::max(0.0f, _relaxedLabelAlpha - 2.0f * t);
}

}  // namespace Match3Parts
