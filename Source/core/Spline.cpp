/*
 * Evaluates curves by finding the sector that holds the asked position, turning it into a place
 * within that sector and passing the two end keys to the Hermite functions. SplinePath finds the
 * sector by division, since its keys are evenly spaced, while TimeSpline searches its key times.
 * Tangents do not follow later changes to the keys, so CalculateGradient or BuildTangents has to
 * run after the last key is in, unless a TimeSpline's owner stores the tangents itself.
 */
#include "core/Spline.h"

#include <algorithm>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Math.h"

template <class T>
void SplinePath<T>::addKey(const T& v) {
    _keys.push_back(SplineKey<T>{v, v});
}

template <class T>
int SplinePath<T>::getSectors() const {
    return static_cast<int>(_keys.size()) - 1;
}

template <class T>
void SplinePath<T>::Clear() {
    _keys.clear();
}

template <class T>
int SplinePath<T>::CheckedSector(int sector) const {
    int sectors = getSectors();
    // An empty curve and a one-key curve both end here; getFrame then tells them apart.
    if (sectors < 1) return -1;
    Assert(0 <= sector && sector < sectors);
    if (sector < 0) return 0;
    if (sector >= sectors) return sectors - 1;
    return sector;
}

template <class T>
T SplinePath<T>::getFrame(int sector, float t) const {
    int i = CheckedSector(sector);
    if (i < 0) {
        Assert(!_keys.empty());
        return _keys.empty() ? T() : _keys.front().value;
    }
    return Hermite(_keys[i].value, _keys[i + 1].value, _keys[i].gradient, _keys[i + 1].gradient, t);
}

template <class T>
T SplinePath<T>::getGradient(int sector, float t) const {
    int i = CheckedSector(sector);
    if (i < 0) {
        Assert(!_keys.empty());
        return T();
    }
    return HermiteGradient(_keys[i].value, _keys[i + 1].value, _keys[i].gradient, _keys[i + 1].gradient, t);
}

template <class T>
T SplinePath<T>::getGlobalFrame(float t) const {
    Assert(!_keys.empty());
    if (_keys.empty()) return T();
    int n = getSectors();
    if (n == 0) return _keys.back().value;
    float step = 1.0f / n;
    int i = TruncateToInt(t / step);
    if (i >= n) return _keys.back().value;
    if (i < 0) return _keys.front().value;
    // With 5 keys there are 4 sectors of 0.25, so t = 0.625 gives sector 2 and local (0.625 - 0.5)
    // / 0.25 = 0.5.
    float local = (t - i * step) / step;
    return getFrame(i, local);
}

template <class T>
T SplinePath<T>::getGlobalGradient(float t) const {
    const int n = getSectors();
    if (n < 1) return T();
    const float step = 1.0f / n;
    const int i = TruncateToInt(t * n);
    if (i >= n) return getGradient(n - 1, 1.0f);
    if (i < 0) return getGradient(0, t * n);
    return getGradient(i, (t - i * step) * n);
}

template <class T>
void SplinePath<T>::CalculateGradient(bool closed) {
    Assert(!_keys.empty());
    if (_keys.empty()) return;
    if (closed) {
        // The appended copy stays among the keys, so a second closed call would add another. Start
        // and end share one gradient, which keeps the join smooth: keys 0, 4, 6 arrive with -6 and
        // leave with 4, giving -1.
        _keys.push_back(_keys.front());
        size_t n = _keys.size();
        T d = _keys[0].value - _keys[n - 2].value;
        _keys[0].gradient = d + ((_keys[1].value - _keys[0].value) - d) * 0.5f;
        _keys[n - 1].gradient = _keys[0].gradient;
    } else if (_keys.size() >= 2) {
        size_t n = _keys.size();
        _keys[0].gradient = _keys[1].value - _keys[0].value;
        _keys[n - 1].gradient = _keys[n - 1].value - _keys[n - 2].value;
    }
    // An inner key gets the mean of the steps on either side: values 0, 4, 6 give the middle one 4
    // + (2 - 4) * 0.5 = 3.
    for (size_t i = 1; i + 1 < _keys.size(); ++i) {
        T d = _keys[i].value - _keys[i - 1].value;
        _keys[i].gradient = d + ((_keys[i + 1].value - _keys[i].value) - d) * 0.5f;
    }
}

// The template bodies are visible only here, so a new value type needs its own line or it will not
// link.
template class SplinePath<float>;
template class SplinePath<FPoint>;
template class SplinePath<Vector3>;

// Callers make sure of two keys first. A time outside the keys matches nothing and leaves sector
// 0, where local may then fall outside 0..1.
size_t TimeSpline::Sector(float x, float& local) const {
    size_t i = 0;
    for (size_t k = 0; k + 1 < _keys.size(); ++k) {
        if (_keys[k].time < x && x <= _keys[k + 1].time) {
            i = k;
            break;
        }
    }
    // Keys read from a file may share a time: such a sector has no inside to divide.
    const float span = _keys[i + 1].time - _keys[i].time;
    local = span > 0.0f ? (x - _keys[i].time) / span : 0.0f;
    return i;
}

float TimeSpline::getValue(float x) const {
    if (_keys.size() < 2) {
        Assert(_keys.size() >= 2);
        return _keys.empty() ? 0.0f : _keys.front().value;
    }
    float local = 0.0f;
    const size_t i = Sector(x, local);
    return Hermite(_keys[i].value, _keys[i + 1].value, _keys[i].outTangent, _keys[i + 1].inTangent, local);
}

float TimeSpline::getGradient(float x) const {
    if (_keys.size() < 2) return 0.0f;
    float local = 0.0f;
    const size_t i = Sector(x, local);
    return HermiteGradient(_keys[i].value, _keys[i + 1].value, _keys[i].outTangent, _keys[i + 1].inTangent, local);
}

void TimeSpline::BuildTangents() {
    // Sector relies on rising times; the stable sort keeps keys that share a time in the order
    // they were given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const TimeSplineKey& a, const TimeSplineKey& b) { return a.time < b.time; });
    const size_t n = _keys.size();
    if (n < 2) return;
    _keys[0].outTangent = (_keys[1].value - _keys[0].value) / 2 * (_keys[1].time - _keys[0].time);
    _keys[n - 1].inTangent = (_keys[n - 1].value - _keys[n - 2].value) / 2 * (_keys[n - 1].time - _keys[n - 2].time);
    for (size_t i = 1; i + 1 < n; ++i) {
        // Values 0, 4, 6 at times 0, 1, 4 give g = 3, shared out by sector length: inTangent 3 * 2
        // * 1 / 4 = 1.5 and outTangent 4.5. Even spacing gives g for both.
        const float g = (_keys[i].value - _keys[i - 1].value) / 2 + (_keys[i + 1].value - _keys[i].value) / 2;
        const float around = _keys[i + 1].time - _keys[i - 1].time;
        // Three keys at one time give the middle one no direction.
        _keys[i].inTangent = around > 0.0f ? g * 2 * (_keys[i].time - _keys[i - 1].time) / around : 0.0f;
        _keys[i].outTangent = around > 0.0f ? g * 2 * (_keys[i + 1].time - _keys[i].time) / around : 0.0f;
    }
}
