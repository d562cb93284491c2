// From "Play" into the first level: a bomb taken from its slot with the mouse and dropped on the field, the
// full sun pressed and burning stones across the field, the artefact's pieces brought to the bottom and
// flying home into its picture, and the won level's end with its save: the artefact gathering under its
// description and leaving for the stage's panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "StageField.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "match3/ArtefactEffects.h"
#include "match3/BonusSlot.h"
#include "match3/FieldPanels.h"
#include "match3/LetterTextNew.h"
#include "match3/Match3.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

const int kPlayX = 400, kPlayY = 372;
// The field rests once the level's titles are gone and its stones have dropped in.
const int kBombFrame = 520;
// A look at the background: the eye, then a press anywhere.
const int kLookFrame = 600;
const int kSunFrame = 1050;
// The burner's rays take up to four seconds to strike.
const int kPiecesFrame = 1450;

// "Play" into the first level, without the lessons; the record the game began with is kept to be put back.
void StartFirstLevel(GameDriver& game, PlayerInfo& startRecord) {
    game.At(1, [&] {
        startRecord = gameInfo.ActivePlayer();
        gameInfo.AddNewPlayer("Tester");
        gameInfo.setHintsEnabled(false);
    });
    game.ClickAt(5, kPlayX, kPlayY);
}

// Every stone under each piece taken away: the pieces fall to the bottom row and leave for home.
void ClearUnderPieces(Match3& field) {
    for (int i = 0; i < Field::WIDTH; ++i) {
        int piece = -1;
        for (int j = 0; j < Field::HEIGHT; ++j) {
            const Chip* chip = field.Grid().At(i, j).chip.get();
            if (chip && chip->IsArtefactPiece()) {
                piece = j;
                break;
            }
        }
        for (int j = 0; j < piece; ++j) {
            Square& sq = field.Grid().At(i, j);
            if (sq.bg != Square::CELL || !sq.chip) continue;
            sq.chip.reset();
            sq.removalWait = 0.1f;
        }
    }
}

TEST(Match3Bonuses, ABombTheSunAndThePiecesWinTheFirstLevel) {
    GameDriver game(BuiltGameFolder());
    const Point slotPixel(int(BonusInfo(BOMB_BONUS).x) + 20, 600 - (int(BonusInfo(BOMB_BONUS).y) + 20));
    Point target, targetPixel;
    std::string bombState;
    int highlightedInHand = 0, bombsLeft = -1, bombsUsed = 0;
    bool sunReady = false, sunReadyAfter = true, sunPressed = false, sunBurning = false, sunBurningAfter = true;
    float sunAfter = -1.0f, lookOffset = -1.0f, backOffset = -1.0f;
    bool selectedAfterLook = true;
    std::string sunUses;
    int piecesFlying = 0, collectedBeforeEnd = 0, wonFrame = -1, numberAfter = 0, wins = 0;
    int flyingFrame = -1, artefactStateAfter = -1;
    bool flyingPieceMoving = false, gatheringAtEnd = false, describedAtEnd = false;

    PlayerInfo startRecord;
    StartFirstLevel(game, startRecord);

    // A bomb, from its slot to the middle of the field.
    game.At(kBombFrame, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        gameInfo.setBonusCount(BOMB_BONUS, 1);
        field->Slot(BOMB_BONUS).count = 1;
        target = Point(field->Grid().Columns() / 2, field->Grid().Rows() / 2);
        targetPixel = CellPixel(*field, target);
        game.MoveMouse(slotPixel.x, slotPixel.y);
    });
    game.At(kBombFrame + 1, [&] { game.Press(slotPixel.x, slotPixel.y); });
    game.At(kBombFrame + 4, [&] { game.MoveMouse(targetPixel.x, targetPixel.y); });
    game.CaptureAt(kBombFrame + 10);
    game.At(kBombFrame + 10, [&] {
        Match3* field = StageField();
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const Chip* chip = field->Grid().At(i, j).chip.get();
                highlightedInHand += chip && chip->highlighted;
            }
        }
        game.Release(targetPixel.x, targetPixel.y);
    });
    game.At(kBombFrame + 11, [&] {
        Match3* field = StageField();
        bombsUsed = usersGameExp.Get(gameInfo.getName(), "Level_1_1").BombBonus;
        bombsLeft = field->Slot(BOMB_BONUS).count;
        bombState = "selected " + std::to_string(field->SelectedBonus()) + " target " +
                    std::to_string(field->BonusTarget().x) + "," + std::to_string(field->BonusTarget().y) +
                    " busy " + std::to_string(field->IsBusy()) + " dragging-alpha " +
                    std::to_string(field->BonusDragAlpha());
    });
    game.CaptureAt(kBombFrame + 14);

    // The eye at the top right slides the panels away; a press on the field brings them back and plays nothing.
    game.At(kLookFrame, [&] { game.MoveMouse(772, 12); });
    game.At(kLookFrame + 1, [&] { game.Press(772, 12); });
    game.At(kLookFrame + 2, [&] { game.Release(772, 12); });
    game.CaptureAt(kLookFrame + 200);
    game.At(kLookFrame + 200, [&] {
        lookOffset = StageField()->AppearOffset();
        game.MoveMouse(targetPixel.x, targetPixel.y);
    });
    game.At(kLookFrame + 210, [&] { game.Press(targetPixel.x, targetPixel.y); });
    game.At(kLookFrame + 212, [&] { game.Release(targetPixel.x, targetPixel.y); });
    game.At(kLookFrame + 400, [&] {
        backOffset = StageField()->AppearOffset();
        selectedAfterLook = StageField()->Grid().Selected() != nullptr;
    });

    // The sun: a big match fills the last of the meter, then a press on the sun burns stones.
    game.At(kSunFrame, [&] {
        Match3* field = StageField();
        field->SunMeter().SetNow(0.99f);
        const int type = field->Grid().At(0, 0).chip->getType();
        for (int i = 1; i < 4; ++i) field->Grid().At(i, 0).chip->SetType(type);
        field->FindMatches();
    });
    // Pressed where the sun glows: the middle of the meter in the bottom panel.
    const Point sunPixel(FieldPanels::kSunCentreX, 600 - FieldPanels::kSunCentreY);
    game.CaptureAt(kSunFrame + 60);
    game.At(kSunFrame + 60, [&] {
        sunReady = StageField()->IsSunReady();
        game.MoveMouse(sunPixel.x, sunPixel.y);
    });
    game.At(kSunFrame + 61, [&] { game.Press(sunPixel.x, sunPixel.y); });
    game.At(kSunFrame + 62, [&] {
        sunPressed = StageField()->IsSunPressed();
        game.Release(sunPixel.x, sunPixel.y);
    });
    game.At(kSunFrame + 63, [&] {
        sunReadyAfter = StageField()->IsSunReady();
        sunBurning = StageField()->IsSunBurning();
    });
    game.CaptureAt(kSunFrame + 120);
    game.At(kSunFrame + 390, [&] {
        Match3* field = StageField();
        sunUses = gameInfo.GetLevelStat("SunU");
        sunAfter = field->SunFill();
        sunBurningAfter = field->IsSunBurning();
    });

    // The pieces: the stones under them go, they fall to the bottom and fly home.
    game.At(kPiecesFrame, [&] { ClearUnderPieces(*StageField()); });
    for (int frame = kPiecesFrame + 2; frame < kPiecesFrame + 120; ++frame) {
        game.At(frame, [&, frame] {
            Match3* field = StageField();
            if (piecesFlying == 0 && !field->PiecesInFlight().empty()) {
                piecesFlying = static_cast<int>(field->PiecesInFlight().size());
            }
        });
    }
    game.At(kPiecesFrame + 200, [&] { collectedBeforeEnd = StageField()->CollectedPieces(); });
    // Half way home (the sun's burn may already have freed a piece): the picture is taken the next frame.
    for (int frame = kSunFrame; frame < kPiecesFrame + 300; ++frame) {
        game.At(frame, [&, frame] {
            Match3* field = StageField();
            if (frame == flyingFrame) flyingPieceMoving = field->FieldEffects().Contains("ArtefactMover");
            if (flyingFrame >= 0) return;
            for (size_t k = 0; k < field->FieldEffects().Size(); ++k) {
                const auto* mover = dynamic_cast<const ArtefactMoverNew*>(field->FieldEffects().At(k));
                if (mover && mover->Phase() == 1 && mover->_time >= 0.45f) {
                    flyingFrame = frame + 1;
                    game.CaptureAt(flyingFrame);
                    return;
                }
            }
        });
    }
    for (int frame = kPiecesFrame + 200; frame < kPiecesFrame + 600; frame += 5) {
        game.At(frame, [&, frame] {
            if (wonFrame < 0 && StageField()->IsLevelEnded()) {
                wonFrame = frame;
                numberAfter = gameInfo.getNumber();
                wins = usersGameExp.Get(gameInfo.getName(), "Level_1_1").Win;
                game.CaptureAt(frame + 60);
                game.CaptureAt(frame + 320);
            }
        });
    }
    // A second after the end the artefact gathers under its description; five seconds after, it has left
    // for the stage's panel.
    for (int frame = kPiecesFrame + 200; frame < kPiecesFrame + 1000; ++frame) {
        game.At(frame, [&, frame] {
            Match3* field = StageField();
            if (wonFrame < 0 || !field) return;
            if (frame == wonFrame + 60) {
                gatheringAtEnd = field->Panels().collecting;
                for (size_t k = 0; k < field->ScreenEffects().Size(); ++k) {
                    const auto* text = dynamic_cast<const LetterTextNew*>(field->ScreenEffects().At(k));
                    if (text && text->Font() == "UnderArtefact" && text->Mode() == 11) describedAtEnd = true;
                }
            } else if (frame == wonFrame + 320 && field->AssemblingPanel() && field->AssemblingPanel()->Count() == 1) {
                artefactStateAfter = field->AssemblingPanel()->GetArtefact(0)->GetState();
            }
        });
    }
    game.At(kPiecesFrame + 1000, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(kPiecesFrame + 1100), 0);
    // A game without profiles plays on the one default record, which outlives this run in the process.
    gameInfo.ActivePlayer() = startRecord;
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    EXPECT_GE(highlightedInHand, 9) << "the bomb in the hand lights its diamond";
    EXPECT_EQ(bombsLeft, 0) << "the dropped bomb was used; " << bombState;
    EXPECT_EQ(bombsUsed, 1) << "the bomb went off once";
    EXPECT_FLOAT_EQ(lookOffset, 300.0f) << "the panels are away";
    EXPECT_FLOAT_EQ(backOffset, 0.0f) << "and back";
    EXPECT_FALSE(selectedAfterLook) << "the press that ended the look chose no chip";
    EXPECT_TRUE(sunReady);
    // The full sun glows where it was pressed: a bright yellow disc over the meter's dark one.
    const platform::gpu::FrameImage* fullSun = game.Captured(kSunFrame + 60);
    ASSERT_NE(fullSun, nullptr);
    platform::gpu::WritePng(*fullSun, OutputDir() + "/match3-sun-full.png");
    const int glowing = CountPixels(*fullSun, sunPixel.x - 12, sunPixel.y - 12, sunPixel.x + 12, sunPixel.y + 12,
                                    [](int r, int g, int b) { return r > 200 && g > 170 && b < 160; });
    EXPECT_GT(glowing, 300) << "the pressed point lies on the glowing sun";
    EXPECT_TRUE(sunPressed);
    EXPECT_FALSE(sunReadyAfter);
    EXPECT_TRUE(sunBurning);
    EXPECT_FALSE(sunBurningAfter) << "every ray has struck";
    EXPECT_FLOAT_EQ(sunAfter, 0.0f);
    EXPECT_EQ(sunUses, "1") << "the burner ran once";
    EXPECT_GE(piecesFlying, 1);
    EXPECT_GT(collectedBeforeEnd, 0);
    ASSERT_GE(wonFrame, 0) << "the level was won once every piece was home";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(numberAfter, 2) << "the progress moved on to the slot's next level";
    EXPECT_TRUE(flyingPieceMoving) << "the piece was still on its way in the picture taken of it";
    EXPECT_TRUE(gatheringAtEnd) << "the won level's artefact gathers its pieces";
    EXPECT_TRUE(describedAtEnd) << "and its description appears under it";
    EXPECT_TRUE(artefactStateAfter == ISpyArtefactAssembling::STATE_FLY ||
                artefactStateAfter == ISpyArtefactAssembling::STATE_DONE)
        << "then it leaves for the stage's panel: state " << artefactStateAfter;

    const struct {
        int frame;
        const char* file;
    } shots[] = {{kBombFrame + 10, "match3-bomb-in-hand.png"},
                 {kBombFrame + 14, "match3-bomb-gone-off.png"},
                 {kLookFrame + 200, "match3-look-at-background.png"},
                 {kSunFrame + 120, "match3-sun-burning.png"},
                 {wonFrame + 60, "match3-level-won.png"},
                 {wonFrame + 320, "match3-artefact-to-panel.png"},
                 {flyingFrame, "match3-piece-flying.png"}};
    for (const auto& shot : shots) {
        const platform::gpu::FrameImage* image = game.Captured(shot.frame);
        ASSERT_NE(image, nullptr) << shot.file;
        platform::gpu::WritePng(*image, OutputDir() + "/" + shot.file);
    }
}

// With the developer's settings the field's editor shows its palette of brushes where the stage's panel
// stood; a press on the piece's tile chooses it.
TEST(Match3Bonuses, TheDeveloperEditorShowsItsPaletteInThePanelsPlace) {
    GameDriver game(BuiltGameFolder());
    const int editorFrame = kBombFrame;
    Point tilePixel(-1, -1);
    int tiles = 0, chosenBrush = -1;
    PlayerInfo startRecord;
    StartFirstLevel(game, startRecord);
    game.At(editorFrame, [&] {
        Match3* field = StageField();
        ASSERT_NE(field, nullptr);
        gameInfo.setDeveloper(true);
        gameInfo.setDevOption(true);
        field->AcceptMessage(Message("Editor"));
        tiles = static_cast<int>(field->EditorPalette().size());
        for (const Match3::PaletteTile& tile : field->EditorPalette()) {
            if (tile.brush == 12) tilePixel = Point(tile.x + 20, 600 - (tile.y + 20));
        }
        game.MoveMouse(tilePixel.x, tilePixel.y);
    });
    game.At(editorFrame + 2, [&] { game.Press(tilePixel.x, tilePixel.y); });
    game.At(editorFrame + 3, [&] { game.Release(tilePixel.x, tilePixel.y); });
    game.At(editorFrame + 5, [&] {
        for (const Match3::PaletteTile& tile : StageField()->EditorPalette()) {
            if (tile.selected) chosenBrush = tile.brush;
        }
    });
    game.CaptureAt(editorFrame + 6);
    game.At(editorFrame + 8, [&] {
        gameInfo.setDeveloper(false);
        gameInfo.setDevOption(false);
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(editorFrame + 200), 0);
    gameInfo.ActivePlayer() = startRecord;
    EXPECT_EQ(tiles, 10);
    EXPECT_EQ(chosenBrush, 12) << "the piece's tile was pressed";
    const platform::gpu::FrameImage* image = game.Captured(editorFrame + 6);
    ASSERT_NE(image, nullptr);
    platform::gpu::WritePng(*image, OutputDir() + "/match3-editor-palette.png");
}

}  // namespace
