#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "match3/GameEffect.h"

namespace Match3Parts { struct SunSymbol; }

namespace Match3Parts {

// The sun of a match-3 level: its meter, fed by big matches a moment after they happen, the ready sun the
// player may fire, and the burner while it runs. It knows nothing of the field: the widget plays the
// sounds, starts the effects and asks for the tutorials that these changes call for.
class FieldSun {
public:
    static constexpr int kSectors = 7;

    FieldSun();

    // A new level: the sun is neither ready, pressed nor burning and no match waits to feed it. The meter
    // keeps its value until the level sets it (empty, or the saved fill).
    void ResetLevel() { _level = Level{}; }
    // The gain per match size: 0.01 below four chips of one colour, the level's figures above.
    void SetIncrements(float inc4, float inc5, float inc6);
    void ResetIncrements();
    float Increment(int n) const { return _increments[n < 0 ? 0 : n > 15 ? 15 : n]; }

    // The meter starts at this fill; a full one is ready at once.
    void Restore(float fill);
    AccelValue& Meter() { return _meter; }
    const AccelValue& Meter() const { return _meter; }
    float Fill() const { return _meter.Target(); }

    // A match sent n chips of one colour to the sun; their energy arrives with Feed.
    void QueueChips(int n) { _level.chipsToSun.push_back(n); }
    const std::deque<int>& Queue() const { return _level.chipsToSun; }
    // The oldest waiting match's size, or -1 when none waits.
    int PopQueued();
    // What the energy of n chips did to the meter.
    struct Gain {
        bool taken = false;
        float increment = 0.0f;
        bool becameReady = false;
    };
    // A ready or burning sun takes nothing, nor does an empty match.
    Gain Feed(int n);

    // The tool-tip over the sun, from the text resources' "NotReady", "SunNotExist", "Procent", "ReadyToUse".
    std::string ToolTipText(const std::function<std::string(const std::string&)>& text) const;

    // The sectors the meter has filled since the last frame get their sparkles (indices 0..5); once the
    // meter is full the seventh completes the sun, once until the sun is used.
    struct SectorNews {
        std::vector<int> filled;
        bool completed = false;
    };
    SectorNews UpdateSectors(SunSymbol* sectors);

    bool IsReady() const { return _level.ready; }
    bool IsBurning() const { return _level.burning; }
    bool IsPressed() const { return _level.pressed; }
    bool& Ready() { return _level.ready; }
    bool& Burning() { return _level.burning; }
    void SetPressed(bool pressed) { _level.pressed = pressed; }
    void BurnStarted();
    void BurnEnded();

    // The sun is pressed where its meter is drawn.
    static bool IsOnSun(const Point& p);

private:
    struct Level {
        bool ready = false;
        bool burning = false;
        bool pressed = false;
        bool complete = false;  // the full sun was greeted
        std::deque<int> chipsToSun;
    };
    Level _level;
    AccelValue _meter{0.0f, 0.2f, 0.5f};
    float _increments[16];
};

}  // namespace Match3Parts
