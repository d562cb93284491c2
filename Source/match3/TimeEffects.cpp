/*
 * Runs two timed effects at the end of a match-3 level, both stepped by Update and polled through
 * IsFinished. Each uses a negative _time as a countdown to zero, and each asks its field reference
 * again on every use because the field may be gone before the effect is. IsFinished does more than
 * answer: it also carries out the closing work once, stopping the tick track or handing the time
 * bar back, so an effect dropped without that call leaves this undone.
 */
#include "match3/TimeEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Math.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "match3/FieldPanels.h"
#include "match3/LetterTextNew.h"
#include "state/GameInfo.h"

// --- Time to score.

TimeScoreNew::TimeScoreNew(Match3& field, float score, float startTime)
    : GameEffectNew("TimeScore", 1.0f), _field(field),
      _step(float(std::max(1, TruncateToInt(gameInfo.Constants().timeBonus)))),
      _remaining(std::isfinite(score) ? score : 0.0f) {
    _time = startTime;
    field.TimeDisplay().SetTarget(0.0f);
    field.ScoreDisplay(0).AddToTarget(_remaining);
    field.ScoreDisplay(1).AddToTarget(_remaining);
}

void TimeScoreNew::Update(float dt) {
    _time += 0.8f * dt;
    // From -0.12 at 0.8 per second the clock needs 0.15 s to come back to zero. It is set, not
    // added to, so a long frame still gives a single step.
    if (_time < 0.0f) return;
    Match3* field = _field.Get();
    if (!field) return;
    if (!_trackStarted) {
        _trackStarted = true;
        Sound::soundSystem.PlayTrack("ScoreTick", true);
    }
    const float levelTime = field->LevelTime() > 0.0f ? field->LevelTime() : 1.0f;
    // Five points stand for one second of the bar. With 250 left of a 100 second level: 24 + 50 *
    // 460 / 100 = 254.
    const float y = 24.0f + _remaining / 5.0f * 460.0f / levelTime;
    auto letter = std::make_unique<LetterTextNew>("+" + std::to_string(TruncateToInt(_step)),
                                                  Point(770, TruncateToInt(y)), Point(0, 0), 0.0f, 2.0f / 3.0f);
    letter->SetMode(10);
    letter->SetFont("ActiveFont");
    letter->SetNoShadow(true);
    field->ScreenEffects().Add(std::move(letter));
    _time = -0.12f;
    _remaining -= _step;
}

bool TimeScoreNew::IsFinished() {
    // A rest smaller than a step raises no letter; the constructor has already put the full amount
    // on the score displays.
    if (_step <= _remaining && _field.Get()) return false;
    if (_trackStarted && !_trackStopped) {
        _trackStopped = true;
        Sound::soundSystem.StopTrack("ScoreTick");
    }
    return true;
}

// --- Time bonus.

TimeBonusNew::TimeBonusNew(float seconds, float, Match3& field)
    : GameEffectNew("TimeBonus", 1.0f), _field(field), _seconds(std::isfinite(seconds) ? seconds : 0.0f) {
    _time = -0.5f;
    _flame = field.ScreenParticles().AddEffect("ArtefactFlame2");
    if (_flame) {
        _flame->posX = 577.0f;
        _flame->posY = 27.0f;
        _flame->Reset();
    }
    // A level without a time limit counts as one second long, which keeps the division valid.
    const float full = field.LevelTime() > 0.0f ? field.LevelTime() : 1.0f;
    const float f = std::clamp(field.TimeDisplay().Current() / full, 0.0f, 1.0f);
    const float h = 460.0f * f;
    for (float x : {577.0f, 527.0f, 643.0f, 754.0f, 776.0f, 770.0f}) _fx.addKey(x);
    const float extraX[4] = {786, 773, 780, 777};
    for (int k = 0; k < 4; ++k) {
        // The fuller the bar, the more keys the way down gets: f = 0.35 passes 0.1, 0.2 and 0.3
        // and adds three.
        if (f > 0.1f * float(k + 1)) _fx.addKey(extraX[k]);
    }
    for (float y : {28.0f, 80.0f, 86.0f, 29.0f, 46.0f}) _fy.addKey(y);
    for (int k = 1; k <= 5; ++k) _fy.addKey(0.2f * float(k) * h + 46.0f);
    _fx.CalculateGradient(false);
    _fy.CalculateGradient(false);
    TimeBar& bar = field.Panels().timeBar;
    bar.timers[0] = bar.timers[1] = 0.0f;
    bar.bonusState = true;
    bar.SetDropSpeedLimit(2.0f);
}

TimeBonusNew::~TimeBonusNew() {
    // The flame was added to the field's own particles, so without the field the pointer must not
    // be touched.
    if (_flame && _field.Get()) _flame->Finish();
}

void TimeBonusNew::Update(float dt) {
    // Both clocks run before the field check, so the effect still ends when the field is gone. 0.5
    // / 0.3 and 1 / 0.6 are both about 1.67 s: the seconds arrive as the flame's path ends.
    _time += 0.3f * dt;
    _phase += 0.6f * dt;
    Match3* field = _field.Get();
    if (!field) return;
    if (_flame) {
        if (_phase < 1.0f) {
            _flame->posX = _fx.getGlobalFrame(_phase);
            _flame->posY = _fy.getGlobalFrame(_phase);
        } else {
            _flame->Finish();
            _flame = nullptr;
        }
    }
    if (_time >= 0.0f && !_added) {
        _added = true;
        field->TimeBonusArrived(_seconds);
    }
    // _time moves 0.3 * dt per update, so this window of half a step either side of zero is met
    // about once at a steady frame rate.
    if (std::fabs(_time) < 0.15f * dt) field->Panels().timeBar.SetDropSpeedLimit(0.9f);
}

bool TimeBonusNew::IsFinished() {
    if (_time < 0.0f) return false;
    if (!_ended) {
        _ended = true;
        if (Match3* field = _field.Get()) {
            Match3Parts::FieldPanels& panels = field->Panels();
            panels.timeBonusDone = true;
            panels.timeBar.timers[0] = 0.9f;
            panels.timeBar.timers[1] = 0.0f;
            panels.timeBar.bonusState = false;
            panels.timeBar.SetDropSpeedLimit(1.5f);
        }
    }
    return true;
}
