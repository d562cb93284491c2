/*
 * Turns elapsed time into an opacity and pushes it to the slot on each update, if there is one.
 */
#include "levels/ISpySmoothAlphaChanger.h"

#include "core/Log.h"

ISpySmoothAlphaChanger::ISpySmoothAlphaChanger(float delay, float duration, float alphaBefore, float alphaAfter,
                                               const std::shared_ptr<ISpyTickHolder>& slot)
    : _delay(delay), _duration(duration), _alphaBefore(alphaBefore), _alphaAfter(alphaAfter), _alpha(alphaBefore),
      _slot(slot) {
    Assert(_delay >= 0.f);
    Assert(_duration >= 0.f);
}

void ISpySmoothAlphaChanger::Update(float dt) {
    _time += dt;
    const float end = _delay + _duration;
    if (_time < _delay) {
        _alpha = _alphaBefore;
    } else if (_time >= end) {
        _alpha = _alphaAfter;
    } else {
        // The share of the fade still to run: delay 1, duration 2 and time 2 give 0.5, halfway
        // between both alphas. A zero duration never gets here, since the two branches above then
        // cover every time.
        const float k = (end - _time) / _duration;
        if (k <= 0.0f) {
            _alpha = _alphaAfter;
        } else if (k >= 1.0f) {
            _alpha = _alphaBefore;
        } else {
            _alpha = _alphaAfter + k * (_alphaBefore - _alphaAfter);
        }
    }
    if (_slot) _slot->SetTickAlpha(_alpha);
}
