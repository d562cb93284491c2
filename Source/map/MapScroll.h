#pragma once

namespace Map {

// The journey scroll's pages: one page per round, (stage index 0..6, round index). The player turns them one
// at a time with the scroll buttons; after a journey the scroll follows the flag to its new page. In the first
// journey (cycle 1) the pages stop at round 1 of the first country and at the player's own round; later ones wrap
// around the seven countries.
struct MapScroll {
    int shownStage = 0;
    int shownRound = 0;
    int targetStage = 0;
    int targetRound = 0;
    bool active = false;   // a page turn was asked for
    bool running = false;  // a page turn is running
    int direction = 0;     // +1 towards earlier rounds, -1 towards later ones
    bool follow = false;   // following the flag to its new page
    float progress = 0.0f;
    float offset = 0.0f;

    // The player's position: stage index 0..6 and round index (GetRound - 1), and the journey number.
    struct Player {
        int stage = 0;
        int round = 0;
        int cycle = 1;
    };

    // Both ignored while a turn runs or the scroll follows the flag. A refused turn leaves the page where it is.
    void PressTop(const Player& player);
    void PressBottom(const Player& player);
    // The flag set off: the scroll will follow it once the flag's start delay is over.
    void StartFollowing();
    // One step; flagDelay is the flag's remaining start delay. True when a page turn ended on this step.
    bool Update(float dt, float flagDelay);

    bool TopButtonShown(const Player& player) const;
    bool BottomButtonShown(const Player& player) const;

private:
    void Begin(int stage, int round, int dir);
    void Cancel();
};

}  // namespace Map
