/*
 * Builds a bulging curve from start to slot once, in the constructor, then answers lift, scale,
 * opacity and position for a given time. Each query first runs Update with its own time, so a
 * query can itself end the flight. Callers should Update, check GetState and query only in
 * STATE_FLYING, since a query at arrival is reported and answers zero.
 */
#include "artefacts/ArtefactTrajectory.h"

#include <algorithm>
#include <cmath>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Random.h"

ArtefactTrajectory::ArtefactTrajectory(const Point& from, const Point& to, float endScale)
    : _from(from), _to(to), _endScale(endScale) {
    _curve.addKey(FPoint(_from.x, _from.y));
    const FPoint mid = FPoint(from.x + to.x, from.y + to.y) / 2;
    const FPoint v = FPoint(from.x, from.y) - mid;
    const float angle = -1.5707963f;
    const float c = std::cos(angle), s = std::sin(angle);
    // w is the half-chord v turned a quarter circle, so r sets the bulge square to the chord. From
    // (100, 100) to (300, 100), v is (-100, 0), w is about (0, 100), and r = 1.5 puts the control
    // point near (200, 250).
    const FPoint w(c * v._x - s * v._y, s * v._x + c * v._y);
    // The bulge goes either way, up to twice the half-chord; a flight whose every bulge would reach the
    // left edge (a horizontal one with its middle there) gets its control point just inside instead.
    for (int draw = 0; draw < kMaxControlDraws; ++draw) {
        const float r = static_cast<float>(RandomUnit()) * 3.999f - 2.0f;
        _control = FPoint(r * w._x + mid._x, r * w._y + mid._y).ToPoint();
        if (_control.x > kLeftEdge) break;
    }
    if (_control.x <= kLeftEdge) _control.x = kLeftEdge + 1;
    _curve.addKey(FPoint(_control.x, _control.y));
    _curve.addKey(FPoint(_to.x, _to.y));
    _curve.CalculateGradient(false);
}

void ArtefactTrajectory::Update(float t) {
    switch (_state) {
    // The first call starts the flight whatever t is: a first t of 2.0 leaves _normalizedTime at
    // 1.25.
    case STATE_WAITING:
        _state = STATE_FLYING;
        _normalizedTime = t / FLY_TIME;
        break;
    case STATE_FLYING:
        if (t < FLY_TIME) {
            _normalizedTime = t / FLY_TIME;
        } else {
            _state = STATE_ARRIVED;
        }
        break;
    case STATE_ARRIVED: Assert(t >= FLY_TIME); break;
    default: Assert(false); break;
    }
}

bool ArtefactTrajectory::UpdateForQuery(float t) {
    Update(t);
    if (_state == STATE_FLYING) return true;
    Assert(false);
    return false;
}

float ArtefactTrajectory::GetLift(float t) {
    if (!UpdateForQuery(t)) return 0.0f;
    const float n = _normalizedTime;
    // With both ramps at 0.4, n = 0.2 gives 0.5, 0.5 gives 1 and 0.8 gives 0.5 again.
    if (n < _easeIn) return n / _easeIn;
    if (n < 1.0f - _easeOut) return 1.0f;
    return (1.0f - n) / _easeOut;
}

float ArtefactTrajectory::GetScale(float t) {
    if (!UpdateForQuery(t)) return 0.0f;
    return (1.0f - _normalizedTime) * _startScale + _endScale * _normalizedTime;
}

float ArtefactTrajectory::GetOpacity(float t) {
    if (!UpdateForQuery(t)) return 0.0f;
    return 1.0f;
}

FPoint ArtefactTrajectory::GetPosition(float t) {
    if (!UpdateForQuery(t)) return FPoint(0.0f, 0.0f);
    // Holds the curve parameter in range when the first query comes late.
    const float n = std::clamp(_normalizedTime, 0.0f, 1.0f);
    return _curve.getGlobalFrame(ease(ease(n, 0.4f, 0.4f), 0.2f, 0.2f));
}
