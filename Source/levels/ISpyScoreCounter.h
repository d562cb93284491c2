#pragma once

#include "core/Geometry.h"

class ISpyConstants;

// The score a level screen shows, centred on the constant "ScoreCounterPos" in the font "ScoreBig". The
// screen sets the value directly; a score pop-up counts it up point by point (ISpyScoreIncreaser).
class ISpyScoreCounter {
public:
    ISpyScoreCounter(const ISpyConstants& constants, int startValue);

    void Draw();
    // Never past the largest int.
    void Increment(int points = 1);

    Point _pos;
    int _value = 0;
};
