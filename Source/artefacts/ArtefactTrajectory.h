#pragma once

#include "core/Geometry.h"
#include "core/Spline.h"

// The path of an assembled artefact from where it was put together to its panel slot: a curve through
// the start, a control point drawn at random to one side of the chord, and the end, flown in FLY_TIME
// seconds with a slow start and landing. It keeps no clock: every query gets the seconds since the flight
// began. The points are the positions of the artefact's centre point in game space.
class ArtefactTrajectory {
public:
    enum State { STATE_WAITING = 0, STATE_FLYING = 1, STATE_ARRIVED = 2 };
    static constexpr float FLY_TIME = 1.6f;
    // Control points this close to the left edge would swing the artefact off the screen.
    static constexpr int kLeftEdge = 50;
    // After this many draws that all land at or left of the edge, the control point is set just right of it.
    static constexpr int kMaxControlDraws = 64;

    ArtefactTrajectory(const Point& from, const Point& to, float endScale);

    void Update(float t);
    // 0 at both ends of the flight, 1 in its middle part.
    float GetLift(float t);
    float GetScale(float t);
    float GetOpacity(float t);
    FPoint GetPosition(float t);

    int GetState() const { return _state; }
    float GetNormalizedTime() const { return _normalizedTime; }
    const Point& GetControlPoint() const { return _control; }

private:
    // Updates, then reports and answers false unless the flight is under way.
    bool UpdateForQuery(float t);

    Point _from;
    Point _to;
    Point _control;
    float _startScale = 1.0f;
    float _endScale;
    float _normalizedTime = 0.0f;
    SplinePath<FPoint> _curve;
    int _state = STATE_WAITING;
    float _easeIn = 0.4f;
    float _easeOut = 0.4f;
};
