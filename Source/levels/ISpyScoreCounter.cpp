/*
 * Holds and draws a level's displayed score, which grows through Increment and stops at the
 * largest int.
 */
#include "levels/ISpyScoreCounter.h"

#include "core/Math.h"
#include "state/ISpyConstants.h"
#include "render/RenderDevice.h"

ISpyScoreCounter::ISpyScoreCounter(const ISpyConstants& constants, int startValue)
    : _pos(constants.GetPoint("ScoreCounterPos")), _value(startValue) {}

void ISpyScoreCounter::Draw() {
    RenderDevice& render = TheRenderDevice();
    render.BindFont("ScoreBig");
    render.DrawString(_pos.x, _pos.y, ToString(_value), 1.0f, true, 2);
}

void ISpyScoreCounter::Increment(int points) {
    if (points <= 0) return;
    // The comparison subtracts instead of adding, so it cannot overflow itself: at 3 below the
    // maximum, 5 more points give the maximum.
    _value = _value > Int::MAX_VALUE - points ? Int::MAX_VALUE : _value + points;
}
