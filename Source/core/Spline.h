#pragma once

#include <cstddef>
#include <vector>

#include "core/Geometry.h"

template <class T>
struct SplineKey {
    T value;
    T gradient;
};

// A curve through evenly spaced keys: n keys make n - 1 sectors of equal share of
// the global t in 0..1, whatever the distance between the keys. Built for float,
// FPoint and Vector3. Scripts reach it with any sector and time, so every lookup
// stays inside the keys: an empty curve gives a zero value, a sector outside the
// keys is reported and the nearest sector used.
template <class T>
class SplinePath {
public:
    // The gradient equals the value until CalculateGradient.
    void addKey(const T& v);
    int getSectors() const;
    void Clear();

    T getFrame(int sector, float t) const;
    T getGradient(int sector, float t) const;
    // t past the last sector gives the last key, t before the first sector the first key.
    T getGlobalFrame(float t) const;
    // The slope over the sector's own parameter at global t; past the last sector, the last sector's
    // slope at its end. Zero for a curve of fewer than two keys.
    T getGlobalGradient(float t) const;
    // Closed appends a copy of the first key so that the path returns to its start.
    void CalculateGradient(bool closed);

private:
    // The sector to evaluate, or -1 when the curve has no sector.
    int CheckedSector(int sector) const;

    std::vector<SplineKey<T>> _keys;
};

struct TimeSplineKey {
    float value;
    float secondValue;  // kept with the key by its owners; not read by the curve
    float time;
    float inTangent;   // used where the key ends a sector
    float outTangent;  // used where the key starts a sector
};

// A curve through keys at explicit, increasing times with stored tangents.
class TimeSpline {
public:
    // A time outside the keys evaluates the first sector; fewer than two keys give
    // the one key's value or 0. A sector of no length is read at its start.
    float getValue(float x) const;
    // The slope over the sector's own parameter, in the sector getValue reads; 0 for fewer than two keys.
    float getGradient(float x) const;
    // Sorts the keys by time and gives each key its tangents from its neighbours' values and times.
    void BuildTangents();

    // The owner fills the keys and their tangents.
    std::vector<TimeSplineKey>& Keys() { return _keys; }
    const std::vector<TimeSplineKey>& Keys() const { return _keys; }

private:
    // The sector holding x and x's place in it (0 at its start).
    std::size_t Sector(float x, float& local) const;

    std::vector<TimeSplineKey> _keys;
};
