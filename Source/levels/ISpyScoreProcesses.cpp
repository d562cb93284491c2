/*
 * Shows and books the points won on a level. AddLevelScore raises the player's stored score at
 * once, while an ISpyScoreIncreaser lets the display catch up over the following updates. If the
 * gain crosses a life threshold, it also queues an AddLifeProcess. ISpyScoreLevitation is
 * independent of this: it turns its own clock into the position, size and opacity of a rising
 * text.
 */
#include "levels/ISpyScoreProcesses.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"
#include "levels/AddLifeProcess.h"
#include "levels/ISpyProcessesLayers.h"
#include "state/GameInfo.h"
#include "levels/ISpyScoreCounter.h"
#include "render/RenderDevice.h"

namespace {

const float kRise = 20.0f;
const int kStartHeight = 30;

void AddKeys(SplinePath<float>& path, std::initializer_list<float> keys) {
    for (float key : keys) path.addKey(key);
    // Gradients depend on the neighbouring keys, so they are calculated once all keys are in.
    path.CalculateGradient(false);
}

}  // namespace

ISpyScoreLevitation::ISpyScoreLevitation(const Point& point, const std::string& text)
    : _text(text), _x(point.x), _y(point.y + kStartHeight) {
    AddKeys(_scale, {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f});
    AddKeys(_alpha, {0.0f, 0.5f, 1.0f, 1.0f, 0.5f, 0.0f});
}

void ISpyScoreLevitation::Update(float dt) {
    _time += dt;
    // The comparison is strict: at exactly the full duration the text still counts as running, and
    // Progress gives 1.
    if (_duration < _time) _finished = true;
}

float ISpyScoreLevitation::Progress() const {
    const float nTime = _time / _duration;
    // The upper bound holds in a layer, because the update that takes the time past the duration
    // also removes the process before it can be drawn.
    Assert(0.f <= nTime && nTime <= 1.f);
    return std::min(std::max(nTime, 0.0f), 1.0f);
}

Point ISpyScoreLevitation::PositionAt(float t) const {
    if (t >= 1.0f) return Point(_x, _y + static_cast<int>(kRise));
    // The rise is cut to whole units: t = 0.49 gives 9.8, so the text stands 9 higher.
    if (t > 0.0f) return Point(_x, _y + static_cast<int>(kRise * t));
    return Point(_x, _y);
}

float ISpyScoreLevitation::AlphaAt(float t) const {
    // A spline can swing past its keys. An overshoot above 1 is cut silently before the check,
    // while a negative value is reported and then drawn as 0.
    const float alpha = std::min(_alpha.getGlobalFrame(t), 1.0f);
    Assert(0 <= alpha && alpha <= 1);
    return std::max(alpha, 0.0f);
}

void ISpyScoreLevitation::Draw() {
    RenderDevice& render = TheRenderDevice();
    render.BindFont(_font);
    const float t = Progress();
    const Point at = PositionAt(t);
    render.PushAlpha(AlphaAt(t));
    render.DrawString(at.x, at.y, _text, _scale.getGlobalFrame(t) * _scaleFactor, true, 2);
    render.PopAlpha();
}

ISpyScoreIncreaser::ISpyScoreIncreaser(ISpyScoreCounter* counter, int points) : _counter(counter), _dScore(points) {
    Assert(_dScore > 0);
    // Above 20 points the step shrinks so that the count still takes about a second: 40 points
    // give 0.025 s each. With 10 points the step stays 0.05 and the last one falls due after 0.45
    // s.
    if (points > 0 && 0.05f > 1.0f / points) _step = 1.0f / points;
}

void ISpyScoreIncreaser::Update(float dt) {
    _time += dt;
    if (_counted >= _dScore) return;
    // The points whose turn has come: point k (from 1) once the time exceeds (k - 1) steps.
    const double due = std::ceil(static_cast<double>(_time / _step));
    if (!(due > _counted)) return;
    // A long frame catches up in one go: at 0.12 s with a step of 0.05, 2.4 rounds up to 3, and
    // with 1 already counted 2 are added. The limit is tested before the cast, so the cast value
    // is below _dScore.
    const int target = due >= _dScore ? _dScore : static_cast<int>(due);
    if (_counter) _counter->Increment(target - _counted);
    _counted = target;
}

void AddLevelScore(ISpyProcessesLayers& processes, ISpyScoreCounter& counter, ISpyPanel& panel, int points) {
    // Nothing to count up (a level won without an accuracy bonus).
    if (points <= 0) return;
    if (std::shared_ptr<ISpyProcessesLayer> layer = processes.GetLayer("ScoreIncreasing"))
        layer->AddProcess(std::make_shared<ISpyScoreIncreaser>(&counter, points));
    PlayerInfo& player = gameInfo.ActivePlayer();
    const int step = gameInfo.Constants().lifeBonusScores;
    AssertOnceAbout(step > 0, "level score", "LifeBonusScores", "\"LifeBonusScores\" of \"GameplayConst.xml\"");
    // Whole thresholds reached so far. With a step of 1000, going from 950 to 1050 changes the
    // count from 0 to 1 and queues the life. A step of 0 or less makes both counts 0, which avoids
    // the division and gives no life.
    const int before = step > 0 ? player.score / step : 0;
    player.score = player.score > Int::MAX_VALUE - points ? Int::MAX_VALUE : player.score + points;
    const int after = step > 0 ? player.score / step : 0;
    if (after > before) {
        if (std::shared_ptr<ISpyProcessesLayer> layer = processes.GetLayer("AddLife"))
            layer->AddProcess(std::make_shared<AddLifeProcess>(&panel));
    }
}
