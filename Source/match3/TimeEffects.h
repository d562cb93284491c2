#pragma once

#include "core/Spline.h"
#include "match3/GameEffect.h"
#include "match3/Match3.h"

class ParticleEffect;

// Field list: a won level's time left turns into score: the score display takes the whole score at once,
// the time display runs down, and a "+" step rises from the time bar every 0.15 s until less than one
// step is left. The step is the gameplay constant "TimeBonus", never below 1.
class TimeScoreNew : public GameEffectNew {
public:
    TimeScoreNew(Match3& field, float score, float startTime);
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override {}
    float Step() const { return _step; }
    float Remaining() const { return _remaining; }

private:
    FieldRef _field;
    float _step;
    float _remaining;
    bool _trackStarted = false;
    bool _trackStopped = false;
};

// Screen list: a flame flies from the bonus to the time bar and down it; then the seconds are added, never
// past the level's full time, and the drops calm down again.
class TimeBonusNew : public GameEffectNew {
public:
    TimeBonusNew(float seconds, float unused, Match3& field);
    ~TimeBonusNew() override;
    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override {}

private:
    FieldRef _field;
    float _seconds;
    float _phase = 0.0f;
    SplinePath<float> _fx, _fy;
    ParticleEffect* _flame = nullptr;
    bool _added = false;
    bool _ended = false;
};
