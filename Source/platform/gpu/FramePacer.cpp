#include "platform/gpu/FramePacer.h"

namespace platform {
namespace gpu {

void FramePacer::SetRefreshRate(int hertz) {
    _period = 1.0 / (hertz > 0 ? hertz : 60);
    _haveDeadline = false;
}

void FramePacer::SetEnabled(bool on) {
    if (on == _enabled) return;
    _enabled = on;
    _haveDeadline = false;
}

double FramePacer::AfterSwap(double now, double swapSeconds, bool verticalSync) {
    if (!_enabled || (verticalSync && swapSeconds > 0.25 * _period)) {
        _haveDeadline = false;
        return 0.0;
    }
    // A frame that ran long starts a new beat instead of being followed by a burst of short ones.
    if (!_haveDeadline || now - _deadline > _period) {
        _deadline = now;
        _haveDeadline = true;
        return 0.0;
    }
    _deadline += _period;
    return _deadline > now ? _deadline - now : 0.0;
}

}  // namespace gpu
}  // namespace platform
