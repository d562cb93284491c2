#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "levels/ISpyProcess.h"

class ISpyPanel;
class ISpyProcessesLayers;
class ISpyScoreCounter;

// Points won on a level: the display counts up (layer "ScoreIncreasing"), the active player's score grows (held
// at the largest int), and each multiple of "LifeBonusScores" passed brings an extra life (layer "AddLife").
void AddLevelScore(ISpyProcessesLayers& processes, ISpyScoreCounter& counter, ISpyPanel& panel, int points);

// The points of a successful click, in the font "scores": they pop up 30 units above the given point,
// float 20 units higher over one second while they fade, and end. Layer "ScoreLevitation".
class ISpyScoreLevitation : public ISpyProcess {
public:
    // Callers pass "+" and the points, and the click point raised by 10.
    ISpyScoreLevitation(const Point& point, const std::string& text);

    bool IsFinished() override { return _finished; }
    void Draw() override;
    void Update(float dt) override;

    float Time() const { return _time; }
    // Where the text stands now, and its opacity.
    Point Position() const { return PositionAt(Progress()); }
    float Alpha() const { return AlphaAt(Progress()); }

private:
    // The time in 0..1 of the duration.
    float Progress() const;
    Point PositionAt(float t) const;
    float AlphaAt(float t) const;

    std::string _font = "scores";
    float _time = 0.0f;
    float _duration = 1.0f;
    std::string _text;
    bool _finished = false;
    int _x = 0;
    int _y = 0;
    SplinePath<float> _scale;
    SplinePath<float> _alpha;
    float _scaleFactor = 0.6f;
};

// Counts a score display up by the given points, one point every min(0.05, 1 / points) seconds, the first
// at once; draws nothing itself. Layer "ScoreIncreasing". Points below 1 are reported and count nothing.
class ISpyScoreIncreaser : public ISpyProcess {
public:
    // The counter is the screen's and outlives the process.
    ISpyScoreIncreaser(ISpyScoreCounter* counter, int points);

    bool IsFinished() override { return _counted >= _dScore; }
    void Draw() override {}
    void Update(float dt) override;

    float Step() const { return _step; }
    int Counted() const { return _counted; }

private:
    float _step = 0.05f;
    ISpyScoreCounter* _counter;
    int _dScore;
    float _time = 0.0f;
    int _counted = 0;
};
