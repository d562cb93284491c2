#pragma once

#include <array>

// The screensaver's settings: held twice by the game state, the options in force and the copy the
// options page edits.
struct ScreensaverOptions {
    enum TimeMode { RealTime = 0, FastTime = 1 };
    enum RainMode { Never = 0, Sometimes = 1, Always = 2 };
    static constexpr int kBackgrounds = 7;  // one per country, stage 1 first

    bool ssEnable = true;
    std::array<bool, kBackgrounds> backgrounds{{true, false, false, false, false, false, false}};
    int environmentVolume = 80;
    int musicVolume = 46;
    int timeMode = RealTime;
    int rainMode = Sometimes;

    bool IsFastTime() const { return timeMode == FastTime; }
};
