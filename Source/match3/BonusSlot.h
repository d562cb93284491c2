#pragma once

#include <string>

// The four bonuses of a match-3 level, by index: 0 Flash, 1 Bomb, 2 Swap, 3 TimeBonus. Index = -3 - the
// type of the bonus chip that gives it.
constexpr int kBonusSlotCount = 4;

enum BonusKind { FLASH_BONUS = 0, BOMB_BONUS = 1, SWAP_BONUS = 2, TIME_BONUS_KIND = 3 };

// What the field knows of each kind: where its slot lies, its texts and hints, and the tutorial that
// greets its first arrival.
struct BonusKindInfo {
    float x, y;                 // the slot square's bottom-left corner, game space
    const char* nameText;       // the slot's tool-tip
    const char* tipText;        // offered when taken ("" none)
    const char* tipHint;        // the hint that marks the tip as no longer needed ("" none)
    const char* takeHint;       // marked on the first take ("" none)
    const char* takeTutorial;   // when a bonus of the kind arrives in its slot
    float tutorialX, tutorialY;
    int tutorialPlacement;
};

inline const BonusKindInfo& BonusInfo(int kind) {
    static const BonusKindInfo kInfo[kBonusSlotCount] = {
        {388, 17, "FlashBonus", "FlashBonusTip", "FlashBonusTip", "bonus_0", "TutorialTakeLight", 406, 65, 2},
        {324, 18, "BombBonus", "BombBonusTip", "BombBonusTip", "bonus_3", "TutorialTakeBomb", 336, 65, 2},
        {664, 17, "SwapBonus", "SwapBonusTip1", "SwapBonusTip", "bonus_2", "TutorialTakeSwaper", 680, 65, 0},
        {594, 17, "TimeBonus", "", "", "", "TutorialTakeTimeBonus", 609, 65, 2},
    };
    return kInfo[kind < 0 ? 0 : kind >= kBonusSlotCount ? kBonusSlotCount - 1 : kind];
}

// One slot of the bonus panel at the bottom of the screen; its count is a copy of the active player's
// stock of the kind.
struct BonusSlot {
    enum State { NORMAL = 0, HOVERED = 1, PRESSED = 2 };
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;  // handed on to the bonus mover with x and y
    int kind = 0;
    int state = NORMAL;
    int count = 0;
    int size = 40;

    bool Contains(int px, int py) const { return x <= px && px < x + size && y <= py && py < y + size; }
};

// The tip shown over the field while a bonus is in the hand: the text on screen fades out before the
// queued one fades in.
struct BonusHint {
    std::string text;
    std::string next;
    float alpha = 0.0f;
    bool appearing = false;
};
