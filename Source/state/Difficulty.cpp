// The automatic difficulty: how much of a level's time the player needed moves the difficulty.
#include <algorithm>
#include <cmath>

#include "state/GameInfo.h"

namespace {

struct Thresholds {
    float L, A, B, C;
};

// By stage 1..7: the first pass through the countries, then every later one.
const Thresholds kFirstCycle[7] = {{28, 40, 65, 75}, {47, 55, 75, 83}, {53, 60, 80, 87}, {53, 60, 80, 87},
                                   {55, 62, 80, 87}, {62, 67, 85, 90}, {70, 73, 90, 93}};
const Thresholds kLaterCycles[7] = {{53, 60, 80, 87}, {53, 60, 80, 87}, {53, 60, 80, 87}, {53, 60, 80, 87},
                                    {53, 60, 80, 87}, {62, 67, 85, 90}, {70, 73, 90, 93}};

}  // namespace

void GameInfo::ChangeDifficultyLevel(float x) {
    if (std::isnan(x)) return;
    PlayerInfo& player = ActivePlayer();
    float d = -1.0f;
    if (x < 100.0f) {
        // The altar is no match-3 stage; a stage outside the countries is judged as the first.
        int stage = player.stage >= 8 ? 1 : player.stage;
        if (stage < 1 || stage > 7) stage = 1;
        const Thresholds& t = (player.cycle == 1 ? kFirstCycle : kLaterCycles)[stage - 1];
        if (x < t.L) d = 0.35f;
        else if (x < t.A) d = 0.2f;
        else if (x < t.B) d = 0.0f;
        else if (x < t.C) d = -0.2f;
        else d = -0.35f;
    }
    player.difficultyLevel = std::clamp(player.difficultyLevel + d, -7.0f, 7.0f);
}
