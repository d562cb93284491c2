/*
 * Tracks the sun's energy from waiting matches to a fired burner. PopQueued hands out match sizes
 * in arrival order, and Feed turns a size into a rise of the meter's target and marks the sun
 * ready. UpdateSectors judges completion by the meter's current value instead, so being ready and
 * being complete are separate moments. After BurnStarted the sun takes no energy until BurnEnded.
 */
#include "match3/FieldSun.h"

#include <algorithm>

#include "core/Math.h"
#include "match3/FieldPanels.h"

namespace Match3Parts {

FieldSun::FieldSun() { ResetIncrements(); }

void FieldSun::ResetIncrements() { std::fill(std::begin(_increments), std::end(_increments), 0.01f); }

void FieldSun::SetIncrements(float inc4, float inc5, float inc6) {
    ResetIncrements();
    _increments[4] = inc4 * 0.75f;
    _increments[5] = inc5 * 0.7f;
    // Slots 6 to 15 share one figure, and Increment holds larger matches at slot 15.
    for (int n = 6; n < 16; ++n) _increments[n] = inc6 * 0.7f;
}

void FieldSun::Restore(float fill) {
    _meter.SetNow(fill);
    _level.ready = fill >= 1.0f;
}

int FieldSun::PopQueued() {
    if (_level.chipsToSun.empty()) return -1;
    const int n = _level.chipsToSun.front();
    _level.chipsToSun.pop_front();
    return n;
}

FieldSun::Gain FieldSun::Feed(int n) {
    Gain gain;
    if (_level.ready || _level.burning || n <= 0) return gain;
    gain.taken = true;
    gain.increment = Increment(n);
    _meter.AddToTarget(gain.increment);
    if (_meter.Target() >= 1.0f) {
        // From 0.95 a gain of 0.1 stops at 1, though gain.increment still reports 0.1.
        _meter.SetTarget(1.0f);
        _level.ready = true;
        gain.becameReady = true;
    }
    return gain;
}

std::string FieldSun::ToolTipText(const std::function<std::string(const std::string&)>& text) const {
    const float target = _meter.Target();
    if (target <= 0.0f) return text("NotReady");
    if (target < 1.0f) {
        return text("SunNotExist") + " " + std::to_string(TruncateToInt(100.0 * double(target))) + text("Procent");
    }
    return text("ReadyToUse");
}

FieldSun::SectorNews FieldSun::UpdateSectors(SunSymbol* sectors) {
    SectorNews news;
    // A sector that empties may be greeted again.
    for (int k = 0; k < kSectors - 1; ++k) {
        SunSymbol& sector = sectors[k];
        // The gap between 255 and 10 keeps a flickering alpha from announcing a sector twice.
        if (!sector.announced && sector.alpha >= 255) {
            sector.announced = true;
            news.filled.push_back(k);
        } else if (sector.announced && sector.alpha < 10) {
            sector.announced = false;
        }
    }
    if (_level.complete || !(_meter.Current() >= 1.0f)) return news;
    _level.complete = true;
    news.completed = true;
    // Sectors still partly lit count as greeted, so they do not sparkle after the completion.
    for (int k = 0; k < kSectors - 1; ++k) sectors[k].announced = true;
    return news;
}

void FieldSun::BurnStarted() {
    _level.burning = true;
    _level.ready = false;
}

void FieldSun::BurnEnded() {
    _level.complete = false;
    _level.burning = false;
}

bool FieldSun::IsOnSun(const Point& p) {
    const long long dx = p.x - FieldPanels::kSunCentreX, dy = p.y - FieldPanels::kSunCentreY;
    // The edge is outside: an offset of 24 and 32 gives 1600, which is not below 1600.
    return dx * dx + dy * dy < FieldPanels::kSunRadius * FieldPanels::kSunRadius;
}

}  // namespace Match3Parts
