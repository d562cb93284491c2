#pragma once

namespace platform {
namespace gpu {

// Holds the frame rate to the display's refresh where the swap does not wait for the display (no vertical
// sync, a refused swap interval, software GL, offscreen or virtual displays): without it the main loop draws
// thousands of frames a second, takes every core and lets the driver queue frames without end.
// Pure timekeeping: it says how long to sleep; the device sleeps.
class FramePacer {
public:
    // Seconds per frame; 0 or less means 60 Hz.
    void SetRefreshRate(int hertz);
    double Period() const { return _period; }
    // Off while a driver outside the game fixes the frame step and wants its frames at once.
    void SetEnabled(bool on);
    bool Enabled() const { return _enabled; }

    // After a swap that ended at `now` (seconds) and took `swapSeconds`: how long to wait before the next
    // frame. A swap that waited for the display (vertical sync asked for and the swap took a good part of a
    // frame) needs no help.
    double AfterSwap(double now, double swapSeconds, bool verticalSync);

private:
    double _period = 1.0 / 60.0;
    bool _enabled = true;
    bool _haveDeadline = false;
    double _deadline = 0.0;
};

}  // namespace gpu
}  // namespace platform
