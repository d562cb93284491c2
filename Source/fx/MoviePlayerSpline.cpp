/*
 * Turns a track of XML keys into a value that can be asked for at any normalized time. Load and
 * LoadAngles fill the time-ordered key map and then work out each key's tangents once, so one of
 * them has to run before GetValue or GetAngle has keys to read. Evaluate picks the segment and
 * hands its two keys and the position between them to the plain or the angle formula. Angles are
 * stored within one turn and unwrapped only for the arithmetic.
 */
#include "fx/MoviePlayerSpline.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "core/Interpolation.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "fx/MovieXml.h"

namespace {

float Same(float, float b) { return b; }

}  // namespace

float MovieTime(int t, int frameCount) {
    // Frame 5 of 11 gives 5 / 10 = 0.5. Nothing is clamped, so a frame past the last one gives a
    // time above 1.
    return frameCount > 1 ? static_cast<float>(t) / static_cast<float>(frameCount - 1) : 0.0f;
}

float NearestAngle(float a, float b) {
    MOVIE_CHECK(0.0f <= a && a < 360.0f, "0.0f <= angle && angle < 360.0f");
    MOVIE_CHECK(0.0f <= b && b < 360.0f, "0.0f <= angle && angle < 360.0f");
    // From 10 to 350 the plain way is 340 degrees, so 350 becomes -10; below, from 350 to 10, 10
    // becomes 370. The result may thus leave 0..360, and exactly half a turn stays as it is.
    if (a < 180.0f && b - a > 180.0f) return b - 360.0f;
    if (a >= 180.0f && a - b > 180.0f) return b + 360.0f;
    return b;
}

float WrapAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    // fmod keeps the sign of its first argument: -390 gives -30, which the next step lifts to 330.
    angle = std::fmod(angle, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    // A tiny negative angle comes back as 360 itself.
    return angle >= 360.0f ? 0.0f : angle;
}

void MoviePlayerSpline::Load(const TiXmlElement* element, int frameCount) {
    ReadKeys(element, frameCount, false);
    Calculate(&Same);
}

void MoviePlayerSpline::LoadAngles(const TiXmlElement* element, int frameCount) {
    ReadKeys(element, frameCount, true);
    Calculate(&NearestAngle);
}

void MoviePlayerSpline::ReadKeys(const TiXmlElement* element, int frameCount, bool angles) {
    // This only reports. Loading goes on with every key at time 0, where the map keeps the first
    // one read.
    MOVIE_CHECK(frameCount > 1, "frameCount > 1");
    _keys.clear();
    _calculated = false;
    if (!MOVIE_CHECK(element != nullptr, "root")) return;
    for (const TiXmlElement* keyXml = element->FirstChildElement("key"); keyXml;
         keyXml = keyXml->NextSiblingElement("key")) {
        int t = 0;
        float value = 0.0f;
        if (!MOVIE_CHECK(MovieInt(keyXml, "t", t), "keyXml->QueryIntAttribute(\"t\", &t) == TIXML_SUCCESS")) continue;
        if (!MOVIE_CHECK(MovieReal(keyXml, "value", value),
                         "keyXml->QueryDoubleAttribute(\"value\", &value) == TIXML_SUCCESS")) {
            continue;
        }
        Key key;
        key.isConst = MovieBool(keyXml, "const");
        key.linear = MovieBool(keyXml, "linear");
        // Reported once here and kept within a turn, so that no frame reports it again.
        if (angles && !MOVIE_CHECK(0.0f <= value && value < 360.0f, "0.0f <= angle && angle < 360.0f")) {
            value = WrapAngle(value);
        }
        key.value = value;
        // The map sorts the keys whatever their order in the file, and emplace drops a second key
        // at the same time. Distinct times keep the divisions by time differences in Calculate and
        // Evaluate away from zero.
        _keys.emplace(MovieTime(t, frameCount), key);
    }
}

void MoviePlayerSpline::Calculate(float (*adjust)(float, float)) {
    _calculated = true;
    if (!MOVIE_CHECK(_keys.size() > 0, "_keys.size() > 0") || _keys.size() == 1) return;
    std::vector<std::pair<float, Key*>> k;
    // Pointers into the map give access by index; the tangents written through them land in the
    // stored keys.
    for (auto& entry : _keys) k.emplace_back(entry.first, &entry.second);
    auto T = [&k](size_t i) { return k[i].first; };
    auto P = [&k](size_t i) { return k[i].second->value; };
    const size_t n = k.size() - 1;

    Key& first = *k[0].second;
    const float w0 = adjust(P(0), P(1));
    if (first.linear && k[1].second->linear) {
        first.outTangent = (w0 - P(0)) / (T(1) - T(0));
    } else {
        // An end key has one neighbour, so half the difference to it serves as the tangent.
        first.outTangent = first.isConst ? 0.0f : (w0 - P(0)) * 0.5f;
    }
    for (size_t i = 1; i < n; ++i) {
        Key& key = *k[i].second;
        const float a = adjust(P(i - 1), P(i));
        const float b = adjust(P(i), P(i + 1));
        // The two differences, each taken the short way, over the time they span. Angles 350, 10,
        // 30 at times 0, 0.25, 1 give a = 370 and b = 30, so (30 + 370 - 10 - 350) / 1 = 40.
        const float slope = (b + a - P(i) - P(i - 1)) / (T(i + 1) - T(i - 1));
        if (key.linear && k[i + 1].second->linear) {
            key.outTangent = (b - P(i)) / (T(i + 1) - T(i));
        } else {
            // Hermite runs over s from 0 to 1, so the slope is scaled by the segment's length: 40
            // becomes 30 towards the key at 1 and 10 towards the one at 0.
            key.outTangent = key.isConst ? 0.0f : slope * (T(i + 1) - T(i));
        }
        if (k[i - 1].second->linear && key.linear) {
            key.inTangent = (a - P(i - 1)) / (T(i) - T(i - 1));
        } else {
            key.inTangent = key.isConst ? 0.0f : slope * (T(i) - T(i - 1));
        }
    }
    Key& last = *k[n].second;
    const float wn = adjust(P(n - 1), P(n));
    if (k[n - 1].second->linear && last.linear) {
        last.inTangent = (wn - P(n - 1)) / (T(n) - T(n - 1));
    } else {
        last.inTangent = last.isConst ? 0.0f : (wn - P(n - 1)) * 0.5f;
    }
}

MoviePlayerSpline::Segment MoviePlayerSpline::FindSegment(float time) const {
    MOVIE_CHECK(_calculated, "_calculated");
    const auto first = _keys.begin();
    // Needs at least one key; Evaluate returns before this for an empty track.
    const auto last = std::prev(_keys.end());
    // A time that is no number is taken as the start.
    if (_keys.size() == 1 || !(time >= first->first)) return {first, first};
    if (time > last->first) return {last, last};
    const auto at = _keys.lower_bound(time);
    // A key hit exactly opens its segment (s = 0); the last key has none after it and closes the
    // previous one (s = 1).
    if (at->first == time) return at == last ? Segment(std::prev(at), at) : Segment(at, std::next(at));
    return {std::prev(at), at};
}

float MoviePlayerSpline::GetValue(float time) const {
    return Evaluate(time, [](const Key& k0, const Key& k1, float s) {
        if (k0.linear && k1.linear) return lerp(k0.value, k1.value, s);
        return Hermite(k0.value, k1.value, k0.outTangent, k1.inTangent, s);
    });
}

float MoviePlayerSpline::GetAngle(float time) const {
    return Evaluate(time, [](const Key& k0, const Key& k1, float s) {
        // Stored values stay within 0..360, so the second key is unwrapped here just as it was for
        // the tangents. Halfway on a straight run from 350 to 10 gives 360, wrapped to 0.
        const float w = NearestAngle(k0.value, k1.value);
        return WrapAngle(k0.linear && k1.linear ? lerp(k0.value, w, s)
                                                : Hermite(k0.value, w, k0.outTangent, k1.inTangent, s));
    });
}

template <class Between>
float MoviePlayerSpline::Evaluate(float time, Between between) const {
    if (_keys.empty()) return _neutral;
    const Segment segment = FindSegment(time);
    // Both ends are the same key for a lone key or a time outside the track, where dividing by
    // their distance would be 0 / 0 or worse.
    if (segment.first == segment.second) return segment.first->second.value;
    const float s = (time - segment.first->first) / (segment.second->first - segment.first->first);
    return between(segment.first->second, segment.second->second, s);
}
