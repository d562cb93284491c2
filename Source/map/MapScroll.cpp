/*
 * Turns the pages of the journey scroll as a small state machine. A press sets a target page and
 * starts a turn, Update slides the offset, and the shown page changes when the slide ends.
 * Following the flag uses the same progress and offset but leaves the page numbers alone, so the
 * two modes exclude each other.
 */
#include "map/MapScroll.h"

#include <cmath>

#include "map/MapLayout.h"

namespace Map {

namespace {
constexpr float kPi = 3.1415925f;
}

void MapScroll::Begin(int stage, int round, int dir) {
    targetStage = stage;
    targetRound = round;
    direction = dir;
    progress = 0.0f;
    offset = 0.0f;
    active = true;
    running = true;
}

// Takes back a turn that Begin has just set up. The shown page needs no repair, because the press
// methods change just the target; active stays true.
void MapScroll::Cancel() {
    running = false;
    offset = 0.0f;
    progress = 1.0f;
}

// Steps back one round and then repairs an underflow: from stage 2, round 0 the target round
// becomes -1 and is turned into stage 1, round 9. From the very first page a later cycle goes to
// stage 6, round 9.
void MapScroll::PressTop(const Player& player) {
    if (running || follow) return;
    Begin(shownStage, shownRound - 1, +1);
    if (targetRound >= 0) return;
    if (targetStage > 0) {
        --targetStage;
        targetRound = RoundsOfCountry(targetStage) - 1;
    } else if (player.cycle > 1) {
        targetStage = kCountries - 1;
        targetRound = RoundsOfCountry(targetStage) - 1;
    } else {
        targetStage = 0;
        targetRound = 0;
        Cancel();
    }
}

void MapScroll::PressBottom(const Player& player) {
    if (running || follow) return;
    Begin(shownStage, shownRound + 1, -1);
    if (targetRound >= RoundsOfCountry(targetStage)) {
        const int next = (targetStage + 1) % kCountries;
        if (player.cycle > 1 || next < player.stage) {
            targetStage = next;
            targetRound = 0;
        } else {
            targetRound = RoundsOfCountry(targetStage) - 1;
            Cancel();
        }
        return;
    }
    if (player.cycle <= 1 && (targetStage > player.stage || (targetStage == player.stage && targetRound > player.round))) {
        --targetRound;
        Cancel();
    }
}

void MapScroll::StartFollowing() {
    offset = 0.0f;
    progress = 0.0f;
    active = false;
    running = false;
    follow = true;
}

bool MapScroll::Update(float dt, float flagDelay) {
    // Following waits until the delay is below zero; until then the offset stays as StartFollowing
    // left it.
    if (follow && flagDelay < 0.0f) {
        offset = -256.0f * std::sin(progress * kPi / 2.0f);
        progress += 0.8f * dt;
        if (progress > 1.0f) {
            follow = false;
            progress = 1.0f;
            offset = 0.0f;
        }
        return false;
    }
    if (running) {
        // A quarter sine starts fast and ends softly: halfway the offset is about 181 of 256. At
        // 0.8 per second a turn takes 1.25 seconds.
        offset = 256.0f * static_cast<float>(direction) * std::sin(progress * kPi / 2.0f);
        progress += 0.8f * dt;
        if (progress > 1.0f) {
            progress = 1.0f;
            offset = 0.0f;
            running = false;
            // Page and offset change in the same step, so the new page appears in the resting
            // position.
            shownStage = targetStage;
            shownRound = targetRound;
            return true;
        }
        return false;
    }
    if (!follow) offset = 0.0f;
    return false;
}

bool MapScroll::TopButtonShown(const Player& player) const {
    return !(player.cycle <= 1 && shownStage == 0 && shownRound == 0);
}

// From the second cycle on the button stays, as there is no last page.
bool MapScroll::BottomButtonShown(const Player& player) const {
    return !(player.cycle <= 1 && shownStage == player.stage && shownRound == player.round);
}

}  // namespace Map
