#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Geometry.h"

namespace Match3Parts {

// What one run of a match-3 level knows and forgets together: a new level (or a released one) starts from a
// fresh value of this struct, so nothing of the last level's play can leak into the next.
struct LevelState {
    bool levelLoaded = false;
    bool restoredLevel = false;      // the level came back from the player's saved field
    bool restartQuestQueued = false;
    bool titleRunning = false;       // the "Round N" letters are on screen

    // The field's states as the frame sees them.
    bool fieldBusy = false;
    bool timerRunning = false;
    bool levelOver = false;
    bool levelEndSequence = false;
    float levelEndTimer = 0.0f;
    bool refillPending = false;
    bool collapsePending = false;
    bool hurryUpShown = false;
    bool resultsRecorded = false;

    // Play.
    int chain = 0;
    int movesMade = 0;
    int wrongMoves = 0;
    float idleTime = 0.0f;
    float comboMultiplier = 1.0f;
    bool mouseDown = false;
    // Reshuffles in a row after which the field still offered no move.
    int fruitlessReshuffles = 0;

    // Clocks of the frame.
    float slowClock = 0.0f;  // runs at 0.8 of the frame time
    float animationClock = 0.0f;
    Point hover{-1, -1};
    float hoverTimer = 0.0f;
    float blinkWaveTimer = 0.0f;

    // The hint and the tutorials.
    bool hintShown = false;
    float hintTime = 0.0f;
    Point hintFirst{-1, -1};
    Point hintSecond{-1, -1};
    bool timerTutorialQueued = false;
    std::deque<std::pair<std::string, FPoint>> tutorialQueue;
    std::deque<int> tutorialPlacement;
    std::set<std::string> tutorialsAsked;  // this run's requests: each tutorial is asked once

    // The artefact's pieces.
    int collectedPieces = 0;
    std::deque<int> piecesInFlight;
    bool piecesHighlighted = false;

    // Particle starts that wait for their delay.
    struct PendingParticle {
        std::string name;
        float x = 0, y = 0, delay = 0;
    };
    std::vector<PendingParticle> pendingParticles;
};

}  // namespace Match3Parts
