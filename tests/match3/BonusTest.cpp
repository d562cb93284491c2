// The bonuses on fixture fields: what each does to the field, the chips collected at the bottom of the
// columns, the slots' stock and the player's hand taking and releasing a bonus.
#include "FieldFixture.h"

#include <tuple>

#include "match3/BonusSlot.h"
#include "match3/FieldMovers.h"
#include "ui/Input.h"

namespace {

// The field drawn, every later refill chip of type "e", so the field after the collapse is known.
void DrawWithRefill(Match3& field, const std::vector<std::string>& rows) {
    DrawGrid(field.Grid(), rows);
    field.Grid().Context().chipTypes = {4};
}

void AdvanceChips(Match3Parts::FieldGrid& grid, float seconds) {
    for (float t = 0.0f; t < seconds; t += FieldFixture::kStep) {
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                if (Chip* chip = grid.At(i, j).chip.get()) chip->Update(FieldFixture::kStep);
            }
        }
    }
}

struct BonusCase {
    const char* name;
    std::vector<std::string> rows;
    int kind;
    Point cell;
    bool applied;
    std::vector<std::tuple<int, int, int>> locks;  // (i, j, lock) before
    std::vector<std::string> after;                 // once the chips have fallen
    std::vector<std::tuple<int, int, int>> lockAfter;
};

class BonusEffect : public FieldFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusEffect, HitsItsCellsAndTheFieldCollapses) {
    const BonusCase& c = GetParam();
    LoadLevel();
    DrawWithRefill(*field, c.rows);
    for (const auto& [i, j, lock] : c.locks) field->Grid().At(i, j).chip->SetLock(lock);
    Sound::soundSystem.ClearPlayedSamples();
    EXPECT_EQ(field->ApplyBonus(c.kind, c.cell.x, c.cell.y), c.applied) << c.name;
    ASSERT_TRUE(RunEffects()) << c.name;
    // The chips alone, so that no match of the refill changes the picture.
    AdvanceChips(field->Grid(), 1.5f);
    EXPECT_EQ(GridText(field->Grid(), static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())), c.after)
        << c.name;
    for (const auto& [i, j, lock] : c.lockAfter) {
        ASSERT_TRUE(field->Grid().At(i, j).chip) << c.name;
        EXPECT_EQ(field->Grid().At(i, j).chip->GetLock(), lock) << c.name << " at " << i << "," << j;
    }
    EXPECT_FALSE(field->IsBusy()) << c.name;
    const State::LevelExp& exp = usersGameExp.Get("Bot", "Plain");
    EXPECT_EQ(exp.FlashBonus + exp.BombBonus, c.applied ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BonusEffect,
    ::testing::Values(
        // Every "a" leaves; the columns fall and fill from above.
        BonusCase{"flash", {"abca", "cbab", "aacb"}, FLASH_BONUS, {0, 0}, true, {}, {"eeee", "ebcb", "cbcb"}, {}},
        // A locked "a" stays and loses its lock.
        BonusCase{"flash on a lock", {"abca", "cbab", "aacb"}, FLASH_BONUS, {0, 0}, true, {{1, 0, Chip::LOCK}},
                  {"ebee", "ebcb", "cacb"}, {{1, 0, Chip::FREE}}},
        BonusCase{"flash on a bomb chip", {"abca", "cbab", "aBcb"}, FLASH_BONUS, {1, 0}, false, {},
                  {"abca", "cbab", "aBcb"}, {}},
        // The diamond of 13 cells.
        BonusCase{"bomb in the middle", {"abcda", "bcdab", "cdabc", "dabcd", "abcda"}, BOMB_BONUS, {2, 2}, true, {},
                  {"eeeee", "aeeea", "beeeb", "dbedd", "abeda"}, {}},
        BonusCase{"bomb in a corner", {"abcda", "bcdab", "cdabc", "dabcd", "abcda"}, BOMB_BONUS, {0, 0}, true, {},
                  {"eeeda", "eecab", "ebdbc", "acacd", "bdbda"}, {}},
        // Double ice keeps its chip and the chips above it; single ice melts and its chip falls.
        BonusCase{"bomb on ice", {"ab", "cd", "ab", "cd", "ab"}, BOMB_BONUS, {0, 0}, true,
                  {{0, 2, Chip::DOUBLE_ICE}, {1, 1, Chip::ICE}}, {"ae", "cb", "ad", "_b", "_d"},
                  {{0, 2, Chip::ICE}, {1, 0, Chip::FREE}}},
        BonusCase{"bomb on a block", {"ab", "#d"}, BOMB_BONUS, {0, 0}, false, {}, {"ab", "#d"}, {}},
        BonusCase{"bomb on a square without cell", {"ab", ".d"}, BOMB_BONUS, {0, 0}, false, {}, {"ab", ".d"}, {}}));

TEST_F(FieldFixture, AFlashOnALoneColourFinishesAtOnce) {
    LoadLevel();
    DrawWithRefill(*field, {"abcb", "cbab", "aecb"});
    EXPECT_TRUE(field->ApplyBonus(FLASH_BONUS, 1, 0));
    EXPECT_FALSE(field->IsBusy()) << "\"FlashFinish\" came at once";
    EXPECT_TRUE(Played("FlashStart"));
    EXPECT_TRUE(Played("Flash"));
    EXPECT_TRUE(gameInfo.IsHintShow("FlashBonusTip"));
    EXPECT_TRUE(field->IsBonusUsed());
    EXPECT_TRUE(field->IsTimerRunning());
    EXPECT_EQ(GridText(field->Grid(), 4, 3), (std::vector<std::string>{"aecb", "cbab", "abcb"}));
}

// Six locked chips of one colour: the target's lock falls after 0.08 x 6 s, the last one's 0.1 x 5 s later.
TEST_F(FieldFixture, AFlashOnSixChipsStrikesTheTargetFirstAndTheLastAfterItsDelay) {
    LoadLevel();
    DrawWithRefill(*field, {"abacab", "cdbdcd", "abacab"});
    int locked = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) {
            Chip* chip = field->Grid().At(i, j).chip.get();
            if (chip->getType() == 0) chip->SetLock(Chip::LOCK), ++locked;
        }
    }
    ASSERT_EQ(locked, 6);
    ASSERT_TRUE(field->ApplyBonus(FLASH_BONUS, 0, 0));
    auto stillLocked = [this]() {
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 3; ++j) n += field->Grid().At(i, j).chip->GetLock() != Chip::FREE;
        }
        return n;
    };
    Run(0.46f);
    EXPECT_EQ(stillLocked(), 6);
    Run(0.04f);
    EXPECT_EQ(field->Grid().At(0, 0).chip->GetLock(), Chip::FREE) << "the target first";
    EXPECT_EQ(stillLocked(), 5);
    Run(0.43f);
    EXPECT_EQ(stillLocked(), 1) << "the last waits until 0.98 s";
    Run(0.08f);
    EXPECT_EQ(stillLocked(), 0);
}

int ChipBursts(const EffectList& effects) {
    int bursts = 0;
    for (size_t k = 0; k < effects.Size(); ++k) bursts += dynamic_cast<SquareDestroyerMyNew*>(effects.At(k)) != nullptr;
    return bursts;
}

// Every stone a bonus destroys is hit as a match hits it: it bursts into the "ChipDestroy" sparks, and
// under a Flash each one booms when its lightning strikes it. A locked stone only loses its lock.
struct HitCase {
    const char* name;
    int kind;
    Point cell;
    int freeHit;  // free stones of the target's colour (Flash) or in the diamond (Bomb)
};

class BonusHit : public FieldFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BonusHit, FreeStonesBurstThroughTheirHitAndAFlashBoomsForEach) {
    const HitCase& c = GetParam();
    LoadLevel();
    DrawWithRefill(*field, {"abcda", "bcdab", "cdabc", "dabcd", "abcda"});
    // One stone of the Flash's colour and of the Bomb's diamond is locked.
    field->Grid().At(2, 0).chip->SetLock(Chip::LOCK);
    Sound::soundSystem.ClearPlayedSamples();
    ASSERT_TRUE(field->ApplyBonus(c.kind, c.cell.x, c.cell.y)) << c.name;
    EXPECT_EQ(ChipBursts(field->FieldEffects()), c.freeHit) << c.name;
    ASSERT_TRUE(RunEffects()) << c.name;
    int booms = 0;
    for (const std::string& id : Sound::soundSystem.PlayedSamples()) booms += id == "Boom";
    EXPECT_EQ(booms, c.kind == FLASH_BONUS ? c.freeHit : 0) << c.name;
    AdvanceChips(field->Grid(), 1.5f);
    ASSERT_TRUE(field->Grid().At(2, 0).chip) << c.name;
    EXPECT_EQ(field->Grid().At(2, 0).chip->GetLock(), Chip::FREE) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BonusHit,
                         ::testing::Values(
                             // Six "c" stones, one of them locked.
                             HitCase{"flash", FLASH_BONUS, {2, 4}, 5},
                             // The diamond round the middle holds 13 stones, one of them locked.
                             HitCase{"bomb", BOMB_BONUS, {2, 2}, 12}));

TEST_F(FieldFixture, ABonusOnABusyFieldDoesNothing) {
    LoadLevel();
    DrawWithRefill(*field, {"ab", "cd"});
    field->AcceptMessage(Message("Reshuffle"));
    ASSERT_TRUE(field->IsBusy());
    for (int kind = 0; kind < 4; ++kind) EXPECT_FALSE(field->ApplyBonus(kind, 0, 0)) << kind;
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").TimeBonus, 0);
}

TEST_F(FieldFixture, TheSwapBonusTakesTwoPressesAndAnyTwoColours) {
    LoadLevel();
    DrawWithRefill(*field, {"abL", "cda"});
    field->Grid().At(0, 0).chip->SetLock(Chip::DOUBLE_LOCK);
    // Special chips cannot be chosen.
    EXPECT_FALSE(field->ApplyBonus(SWAP_BONUS, 2, 1));
    EXPECT_TRUE(Played("ChipWrongMove"));
    EXPECT_EQ(field->SwapFirst(), Point(-1, -1));
    // The first press chooses, the same cell again lets go.
    EXPECT_FALSE(field->ApplyBonus(SWAP_BONUS, 0, 0));
    EXPECT_EQ(field->SwapFirst(), Point(0, 0));
    EXPECT_FALSE(field->ApplyBonus(SWAP_BONUS, 0, 0));
    EXPECT_EQ(field->SwapFirst(), Point(-1, -1));
    // Two of one colour do not swap.
    EXPECT_FALSE(field->ApplyBonus(SWAP_BONUS, 0, 0));
    Sound::soundSystem.ClearPlayedSamples();
    field->Grid().At(2, 0).chip->SetType(2);
    field->Grid().At(0, 0).chip->SetType(2);
    EXPECT_FALSE(field->ApplyBonus(SWAP_BONUS, 2, 0));
    EXPECT_TRUE(Played("ChipWrongMove"));
    // A locked chip and a far one swap.
    EXPECT_TRUE(field->ApplyBonus(SWAP_BONUS, 1, 1));
    EXPECT_TRUE(Played("Swap"));
    EXPECT_TRUE(field->IsBusy()) << "the chips are in the air";
    EXPECT_FALSE(field->Grid().At(1, 1).chip);
    ASSERT_TRUE(RunEffects());
    EXPECT_FALSE(field->IsBusy()) << "both movers reported";
    EXPECT_EQ(GridText(field->Grid(), 3, 2), (std::vector<std::string>{"acL", "bdc"}));
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").SwapBonus, 1);
    EXPECT_TRUE(gameInfo.IsHintShow("SwapBonusTip"));
    EXPECT_EQ(field->Grid().Selected(), nullptr);
}

TEST_F(FieldFixture, TheTimeBonusGivesBackAThirdOfTheLevelsTimeUpToTheWhole) {
    LoadLevel();
    const float whole = field->LevelTime();
    field->TimeDisplay().SetNow(5.0f);
    EXPECT_FALSE(field->ApplyBonus(TIME_BONUS_KIND, -1, -1)) << "the release code uses it anyway";
    // The flame flies to the bar first; the clock waits for it.
    EXPECT_FLOAT_EQ(field->RemainingTime(), 5.0f);
    EXPECT_FALSE(field->IsTimerRunning());
    ASSERT_TRUE(RunEffects());
    EXPECT_NEAR(field->RemainingTime(), 5.0f + 0.3f * whole, 1e-4);
    EXPECT_TRUE(field->IsTimerRunning());
    EXPECT_TRUE(Played("TimeBonus"));
    field->TimeDisplay().SetNow(whole - 1.0f);
    field->ApplyBonus(TIME_BONUS_KIND, -1, -1);
    ASSERT_TRUE(RunEffects());
    EXPECT_FLOAT_EQ(field->RemainingTime(), whole);
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").TimeBonus, 2);
}

struct CollectCase {
    const char* name;
    std::vector<std::string> rows;
    bool collected;
    int gained[4];
    int thrown;  // debris chips thrown off
    std::vector<std::string> after;
};

class BottomCollection : public FieldFixture, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(BottomCollection, BonusChipsAtTheBottomGoToTheirSlotsAndDebrisIsThrownOff) {
    const CollectCase& c = GetParam();
    LoadLevel();
    int before[4];
    for (int kind = 0; kind < 4; ++kind) before[kind] = field->Slot(kind).count;
    DrawGrid(field->Grid(), c.rows);
    EXPECT_EQ(field->CollectBottomChips(), c.collected) << c.name;
    // Each bonus counts once its mover has reached the slot.
    ASSERT_TRUE(RunEffects()) << c.name;
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(field->Slot(kind).count - before[kind], c.gained[kind]) << c.name << " kind " << kind;
        EXPECT_EQ(gameInfo.getBonusCount(kind), field->Slot(kind).count) << c.name;
    }
    int thrown = 0;
    for (const auto& chip : field->Grid().Removed()) thrown += chip->GetState() == Chip::FLYING_OFF;
    EXPECT_EQ(thrown, c.thrown) << c.name;
    EXPECT_EQ(GridText(field->Grid(), static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size())), c.after)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BottomCollection,
    ::testing::Values(CollectCase{"light", {"a", "L"}, true, {1, 0, 0, 0}, 0, {"a", "_"}},
                      CollectCase{"bomb, debris, then a colour", {"a", "M", "B"}, true, {0, 1, 0, 0}, 1, {"a", "_", "_"}},
                      CollectCase{"a stack of every kind", {"T", "R", "B", "L"}, true, {1, 1, 1, 1}, 0, {"_", "_", "_", "_"}},
                      CollectCase{"over a square without cell", {"T", "."}, true, {0, 0, 0, 1}, 0, {"_", "."}},
                      CollectCase{"on a colour chip", {"L", "a"}, false, {0, 0, 0, 0}, 0, {"L", "a"}},
                      CollectCase{"on a block", {"L", "#"}, false, {0, 0, 0, 0}, 0, {"L", "#"}},
                      CollectCase{"above an empty cell", {"L", "_"}, false, {0, 0, 0, 0}, 0, {"L", "_"}}));

TEST_F(FieldFixture, ABonusChipStillFallingIsNotCollected) {
    LoadLevel();
    DrawGrid(field->Grid(), {"a", "B"});
    Chip& bomb = *field->Grid().At(0, 0).chip;
    bomb.SetState(Chip::FALLING);
    bomb.landed = false;
    EXPECT_FALSE(field->CollectBottomChips());
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 0);
    bomb.SetState(Chip::IDLE);
    EXPECT_TRUE(field->CollectBottomChips());
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 0) << "on its way";
    ASSERT_TRUE(RunEffects());
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 1);
}

TEST_F(FieldFixture, TheHandTakesABonusFromItsSlotAimsAndUsesOneOfTheStock) {
    LoadLevel();
    DrawWithRefill(*field, {"abcda", "bcdab", "cdabc", "dabcd", "abcda"});
    const BonusSlot& slot = field->Slot(BOMB_BONUS);
    const Point onSlot(int(slot.x) + 5, int(slot.y) + 5);

    // An empty slot gives nothing.
    field->MouseDown(onSlot);
    EXPECT_EQ(field->SelectedBonus(), -1);

    gameInfo.setBonusCount(BOMB_BONUS, 2);
    field->Slot(BOMB_BONUS).count = 2;
    field->MouseDown(onSlot);
    field->MouseUp(onSlot);
    ASSERT_EQ(field->SelectedBonus(), BOMB_BONUS);
    EXPECT_TRUE(Played("TakeBonus"));
    EXPECT_TRUE(gameInfo.IsHintShow("bonus_3"));
    EXPECT_TRUE(field->CurrentBonusHint().appearing) << "the bomb's tip until one has been used";

    // Aimed at the middle: the diamond wobbles.
    field->MouseMove(CellPoint(2, 2));
    EXPECT_EQ(field->BonusTarget(), Point(2, 2));
    int highlighted = 0;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) highlighted += field->Grid().At(i, j).chip->highlighted;
    }
    EXPECT_EQ(highlighted, 13);

    // Released on a block it stays in the hand.
    field->Grid().At(2, 2).bg = Square::BLOCK;
    field->MouseUp(CellPoint(2, 2));
    EXPECT_EQ(field->SelectedBonus(), BOMB_BONUS);
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 2);
    field->Grid().At(2, 2).bg = Square::CELL;

    field->MouseMove(CellPoint(1, 1));
    field->MouseUp(CellPoint(1, 1));
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 1);
    EXPECT_EQ(gameInfo.getBonusCount(BOMB_BONUS), 1);
    EXPECT_EQ(field->Slot(BOMB_BONUS).state, BonusSlot::NORMAL);
    EXPECT_TRUE(Played("Bomb"));
}

TEST_F(FieldFixture, ATimeBonusIsUsedOnItsOwnSlotAndNotInRelaxedMode) {
    LoadLevel();
    gameInfo.setBonusCount(TIME_BONUS_KIND, 1);
    field->Slot(TIME_BONUS_KIND).count = 1;
    const BonusSlot& slot = field->Slot(TIME_BONUS_KIND);
    const Point onSlot(int(slot.x) + 20, int(slot.y) + 20);

    // Released elsewhere it is dropped unused.
    field->MouseDown(onSlot);
    ASSERT_EQ(field->SelectedBonus(), TIME_BONUS_KIND);
    field->MouseUp(CellPoint(1, 1));
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_EQ(field->Slot(TIME_BONUS_KIND).count, 1);

    gameInfo.setRelaxedMode(true);
    field->MouseDown(onSlot);
    EXPECT_EQ(field->SelectedBonus(), -1);
    gameInfo.setRelaxedMode(false);

    field->TimeDisplay().SetNow(1.0f);
    field->MouseDown(onSlot);
    field->MouseUp(onSlot);
    EXPECT_EQ(field->Slot(TIME_BONUS_KIND).count, 0);
    EXPECT_EQ(gameInfo.getBonusCount(TIME_BONUS_KIND), 0);
    ASSERT_TRUE(RunEffects());
    EXPECT_GT(field->RemainingTime(), 1.0f);
    // The stock never goes below nothing.
    field->MouseDown(onSlot);
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_EQ(field->Slot(TIME_BONUS_KIND).count, 0);
}

TEST_F(FieldFixture, ARightPressDropsTheTakenBonusAndAPressOffTheFieldDropsItSilently) {
    LoadLevel();
    gameInfo.setBonusCount(FLASH_BONUS, 1);
    field->Slot(FLASH_BONUS).count = 1;
    const Point onSlot(int(field->Slot(FLASH_BONUS).x) + 5, int(field->Slot(FLASH_BONUS).y) + 5);
    field->MouseDown(onSlot);
    ASSERT_EQ(field->SelectedBonus(), FLASH_BONUS);
    Sound::soundSystem.ClearPlayedSamples();
    field->MouseDown(Point(5, 590));
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_FALSE(Played("DropBonus"));
    // A right press drops it with a sound.
    field->MouseDown(onSlot);
    ASSERT_EQ(field->SelectedBonus(), FLASH_BONUS);
    Sound::soundSystem.ClearPlayedSamples();
    Input::Record().rightButton = true;
    field->MouseDown(CellPoint(1, 1));
    Input::Record().rightButton = false;
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_TRUE(Played("DropBonus"));
    // Pressing its slot again drops it with a sound.
    field->MouseDown(onSlot);
    field->MouseUp(onSlot);
    Sound::soundSystem.ClearPlayedSamples();
    field->MouseDown(onSlot);
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_TRUE(Played("DropBonus"));
    EXPECT_EQ(field->Slot(FLASH_BONUS).count, 1);
}

TEST_F(FieldFixture, AnArrivingBonusAsksForItsTakeTutorial) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    gameInfo.ShowHint("TutorialMatch3");
    LoadLevel();
    const size_t queued = field->TutorialQueue().size();
    DrawGrid(field->Grid(), {"a", "R"});
    ASSERT_TRUE(field->CollectBottomChips());
    EXPECT_EQ(field->TutorialQueue().size(), queued) << "asked for when it arrives";
    ASSERT_TRUE(RunEffects());
    ASSERT_EQ(field->TutorialQueue().size(), queued + 1);
    EXPECT_EQ(field->TutorialQueue().back().first, "TutorialTakeSwaper");
    EXPECT_FLOAT_EQ(field->TutorialQueue().back().second._x, 680.0f);
    // Once done it is not asked for again.
    gameInfo.ShowHint("TutorialTakeSwaper");
    field->BonusArrived(SWAP_BONUS);
    EXPECT_EQ(field->TutorialQueue().size(), queued + 1);
}

}  // namespace
