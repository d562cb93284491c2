// An artefact piece that the pieces' tutorial highlights rises towards the viewer, hovers there trembling
// and settles back when the highlight ends; a stone's blink sweeps its shine across the cell.
#include <gtest/gtest.h>

#include <cmath>

#include "GridFixture.h"
#include "match3/Chip.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kHalfPi = 1.5707963f;

void Advance(Chip& chip, float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) chip.Update(kStep);
}

struct LiftCase {
    const char* name;
    int mode;
    float progress;
    float lift;  // up and to the left, as far as the sine takes it
};

class PieceLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P(PieceLift, RisesAndSettlesAlongTheSine) {
    const LiftCase& c = GetParam();
    ChipContext context;
    Chip piece(context, 2, 3, Chip::ARTEFACT_FIRST - 1);
    piece.pieceHighlightMode = c.mode;
    piece.pieceHighlightProgress = c.progress;
    const FPoint lift = piece.PieceLift(1, 7.0f);
    EXPECT_NEAR(lift._x, -3.0f * c.lift, 1e-5f) << c.name;
    EXPECT_NEAR(lift._y, 3.0f * c.lift, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PieceLift,
                         ::testing::Values(LiftCase{"at rest", Chip::RISING, 0.0f, 0.0f},
                                           LiftCase{"half risen", Chip::RISING, 0.5f, std::sin(0.5f * kHalfPi)},
                                           LiftCase{"risen", Chip::RISING, 1.0f, 1.0f},
                                           LiftCase{"starting to settle", Chip::SETTLING, 0.0f, 1.0f},
                                           LiftCase{"a quarter settled", Chip::SETTLING, 0.25f, std::sin(0.75f * kHalfPi)},
                                           LiftCase{"settled", Chip::SETTLING, 1.0f, 0.0f}));

// Hovering, the piece trembles half a pixel round the risen point, each piece to its own beat.
TEST(PieceHighlight, AHoveringPieceTremblesRoundTheRisenPoint) {
    ChipContext context;
    Chip piece(context, 0, 0, Chip::ARTEFACT_FIRST - 2);
    piece.pieceHighlightMode = Chip::HOVERING;
    const float n = 2.0f, clock = 1.3f;
    const float a = (3 * std::sin(1.4f * n) + 55 + 3 * std::sin(2.2f * n)) * clock + n + 3.3f * n;
    const float b = (2 * std::sin(3.4f * n) + 63 + 2 * std::sin(1.2f * n)) * clock + 2.7f * n + 1.3f * n;
    const FPoint lift = piece.PieceLift(2, clock);
    EXPECT_NEAR(lift._x, 0.5f * std::sin(a) - 3.0f, 1e-4f);
    EXPECT_NEAR(lift._y, 0.5f * std::sin(b) + 3.0f, 1e-4f);
    EXPECT_NE(piece.PieceLift(2, clock + 0.05f)._x, lift._x) << "it moves";
}

TEST(PieceHighlight, TheHighlightRaisesThePieceHoldsItAndLetsItSettle) {
    ChipContext context;
    Chip piece(context, 0, 0, Chip::ARTEFACT_FIRST);
    Advance(piece, 1.0f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::RISING);
    EXPECT_FLOAT_EQ(piece.pieceHighlightProgress, 0.0f) << "no highlight, no lift";

    piece.highlighted = true;
    Advance(piece, 0.1f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::RISING);
    EXPECT_GT(piece.pieceHighlightProgress, 0.3f);
    EXPECT_LT(piece.pieceHighlightProgress, 0.5f);
    Advance(piece, 0.3f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::HOVERING) << "risen within a quarter second";
    Advance(piece, 2.0f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::HOVERING) << "and held while highlighted";

    piece.highlighted = false;
    Advance(piece, 0.1f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::SETTLING);
    // Highlighted again half way down, it rises on from where it stands.
    const float lifted = piece.PieceLift(0, 0.0f)._y;
    piece.highlighted = true;
    piece.Update(0.0f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::RISING);
    EXPECT_NEAR(piece.PieceLift(0, 0.0f)._y, lifted, 1e-5f);
    piece.highlighted = false;
    Advance(piece, 0.5f);
    EXPECT_EQ(piece.pieceHighlightMode, Chip::RISING);
    EXPECT_FLOAT_EQ(piece.pieceHighlightProgress, 0.0f) << "settled back to rest";
}

TEST(PieceHighlight, AStoneIsNoPieceAndNeverRises) {
    ChipContext context;
    context.chipTypes = {0, 1, 2};
    Chip stone(context, 0, 0, 1);
    stone.highlighted = true;
    Advance(stone, 1.0f);
    EXPECT_EQ(stone.pieceHighlightMode, Chip::RISING);
    EXPECT_FLOAT_EQ(stone.pieceHighlightProgress, 0.0f);
}

// The blink lasts 0.35 s: its shine runs along the sine of the blink's own time.
TEST(ChipBlink, TheShineFollowsTheBlinksTime) {
    ChipContext context;
    context.chipTypes = {0};
    Chip stone(context, 0, 0, 0);
    for (float b : {0.0f, 0.1f, 0.2f, 0.35f}) {
        stone.blinkTimer = b;
        EXPECT_NEAR(stone.ShinePosition(), std::sin(b * kHalfPi), 1e-6f) << b;
    }
}

}  // namespace
