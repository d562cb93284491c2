#pragma once

#include <map>
#include <utility>

class TiXmlElement;

// One key track of a movie object over the movie's normalized time (0 at frame 0, 1 at the last frame):
// "key" children with "t" (frame), "value", "const" and "linear". Between two linear keys the value runs in a
// straight line, elsewhere along cubic Hermite segments; a const key has flat tangents. The angle form keeps
// degrees in 0..360 and turns the short way round.
class MoviePlayerSpline {
public:
    struct Key {
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        bool isConst = false;
        bool linear = false;
    };

    // neutral: what a track without keys gives (after reporting that it has none).
    explicit MoviePlayerSpline(float neutral = 0.0f) : _neutral(neutral) {}

    void Load(const TiXmlElement* element, int frameCount);
    void LoadAngles(const TiXmlElement* element, int frameCount);

    float GetValue(float time) const;
    // Degrees from 0 up to 360.
    float GetAngle(float time) const;

    const std::map<float, Key>& Keys() const { return _keys; }
    bool IsCalculated() const { return _calculated; }

private:
    using Segment = std::pair<std::map<float, Key>::const_iterator, std::map<float, Key>::const_iterator>;

    void ReadKeys(const TiXmlElement* element, int frameCount, bool angles);
    // The tangents; adjust(a, b) brings b next to a (itself for plain values, the nearer turn for angles).
    void Calculate(float (*adjust)(float, float));
    Segment FindSegment(float time) const;
    // The neutral value without keys, a lone key's value, or between(k0, k1, s) inside a segment.
    template <class Between>
    float Evaluate(float time, Between between) const;

    bool _calculated = false;
    std::map<float, Key> _keys;
    float _neutral;
};

// The normalized time of movie frame t: t / (frameCount - 1); 0 for a movie of fewer than two frames.
float MovieTime(int t, int frameCount);

// b, or b one turn up or down, whichever lies within half a turn of a (both in 0..360).
float NearestAngle(float a, float b);
// The angle brought into 0..360 (360 excluded); 0 for no finite number.
float WrapAngle(float angle);
