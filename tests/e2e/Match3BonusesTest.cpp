// From "Play" into the first level: a bomb taken from its slot with the mouse and dropped on the field, the
// full sun pressed and burning stones across the field, the artefact's pieces brought to the bottom and
// flying home into its picture, and the won level's end with its save: the artefact gathering under its
// description and leaving for the stage's panel.
#include <gtest/gtest.h>

#include <algorithm>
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
    FPoint flyingAt(-1000.0f, -1000.0f);  // the flying piece's lower left corner, game space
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
    const Point sunPixel(Match3Parts::FieldPanels::kSunCentreX, 600 - Match3Parts::FieldPanels::kSunCentreY);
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
                    // The field draws its effects from the grid's corner.
                    const FPoint at = mover->PositionAt(std::min(mover->_time, 1.0f));
                    const FPoint onScreen(at._x + field->Grid().Origin().x, at._y + field->Grid().Origin().y);
                    // Its arc may swing it past the window's right edge for a while: wait until it shows.
                    if (onScreen._x < 0.0f || onScreen._x > 760.0f || onScreen._y < 40.0f || onScreen._y > 600.0f)
                        continue;
                    flyingAt = onScreen;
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
    // The burn empties the meter; stones falling after it may match and add a little back.
    EXPECT_LT(sunAfter, 0.2f);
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
    const platform::gpu::FrameImage& inHand = *game.Captured(kBombFrame + 10);
    const platform::gpu::FrameImage& goneOff = *game.Captured(kBombFrame + 14);
    const platform::gpu::FrameImage& look = *game.Captured(kLookFrame + 200);
    const platform::gpu::FrameImage& burning = *game.Captured(kSunFrame + 120);
    const platform::gpu::FrameImage& won = *game.Captured(wonFrame + 60);
    const platform::gpu::FrameImage& toPanel = *game.Captured(wonFrame + 320);
    const platform::gpu::FrameImage& flying = *game.Captured(flyingFrame);

    // The bomb in the hand lights the cells round the target a pale blue; once dropped, their stones burst
    // into pink and purple shards.
    auto lit = [](int r, int g, int b) { return r > 120 && r < 200 && g > 140 && b > 160 && b < 215 && b - r > 15; };
    auto shards = [](int r, int g, int b) { return r > 150 && b > 110 && g < 120; };
    const int tx = targetPixel.x, ty = targetPixel.y;
    EXPECT_GT(CountPixels(inHand, tx - 100, ty - 100, tx + 100, ty + 100, lit), 4000) << "the lit cells";
    EXPECT_LT(CountPixels(goneOff, tx - 100, ty - 100, tx + 100, ty + 100, lit), 1000) << "not lit once dropped";
    EXPECT_GT(CountPixels(goneOff, tx - 105, ty - 130, tx + 85, ty + 50, shards), 3000) << "the shards";
    EXPECT_LT(CountPixels(inHand, tx - 105, ty - 130, tx + 85, ty + 50, shards), 300) << "no shards before";

    // Looking at the background: the panels' brown bar at the top and the field's gold frame are away.
    auto panelBrown = [](int r, int g, int b) { return r < 100 && g < 80 && b < 60 && r > b + 10; };
    auto frameGold = [](int r, int g, int b) { return r > 200 && g > 170 && b < 140 && r - b > 80; };
    EXPECT_GT(CountPixels(inHand, 0, 0, 740, 38, panelBrown), 20000) << "the top bar in play";
    EXPECT_EQ(CountPixels(look, 0, 0, 740, 38, panelBrown), 0) << "the top bar away";
    EXPECT_GT(CountPixels(inHand, 362, 136, 668, 142, frameGold), 150) << "the field's frame in play";
    EXPECT_EQ(CountPixels(look, 362, 136, 668, 142, frameGold), 0) << "the field's frame away";

    // The burning sun's rays fan out bright from the meter over the bottom of the field.
    auto bright = [](int r, int g, int b) { return std::max({r, g, b}) > 230 && r + g + b > 560; };
    EXPECT_GT(CountPixels(burning, 360, 440, 680, 600, bright), 10000) << "the rays";
    EXPECT_LT(CountPixels(inHand, 360, 440, 680, 600, bright), 500) << "no rays before";

    // The won level: the whole silver coin over its dark outline with its name under it; then it flies down to
    // the stage's panel. The coin reaches down into the name's first line: the name is looked for either side of
    // the coin and in its second line, below the coin.
    auto silver = [](int r, int g, int b) {
        return r > 185 && g > 185 && b > 185 && std::max({r, g, b}) - std::min({r, g, b}) < 30;
    };
    auto caption = [](int r, int g, int b) { return r > 200 && g > 190 && b > 150; };
    auto name = [&](const platform::gpu::FrameImage& frame) {
        return CountPixels(frame, 25, 215, 80, 240, caption) + CountPixels(frame, 180, 215, 225, 240, caption) +
               CountPixels(frame, 85, 246, 175, 268, caption);
    };
    EXPECT_GT(CountPixels(won, 85, 130, 175, 210, silver), 2000) << "the whole coin";
    EXPECT_EQ(CountPixels(inHand, 85, 130, 175, 210, silver), 0) << "only its outline in play";
    EXPECT_GT(name(won), 250) << "its name";
    EXPECT_EQ(name(inHand), 0) << "no name in play";
    // Where it is on its way depends on the frame the end was seen in: anywhere left of the field below its place.
    EXPECT_GT(CountPixels(toPanel, 0, 240, 360, 540, silver), 1500) << "the coin on its way down";
    EXPECT_EQ(CountPixels(inHand, 0, 240, 360, 540, silver), 0) << "nothing silver there in play";
    EXPECT_LT(CountPixels(toPanel, 85, 130, 175, 210, silver), 100) << "it has left its place";

    // The flying piece is drawn where its path is (game space, y up, to window pixels).
    const int px = static_cast<int>(flyingAt._x), py = 600 - static_cast<int>(flyingAt._y);
    ASSERT_TRUE(px >= 0 && px < 800 && py >= 0 && py < 600) << px << ", " << py;
    // The picture is taken a frame after the position was read: the piece has moved on by up to a few dozen pixels.
    const int left = std::max(0, px - 40), right = std::min(800, px + 110);
    const int top = std::max(0, py - 110), bottom = std::min(600, py + 40);
    // Its path may take it past the right edge, where only a strip of it shows; the pale sky there stays below the
    // silver's brightness.
    EXPECT_GT(CountPixels(flying, left, top, right, bottom, silver), 100) << "the piece in flight";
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
        // The brushes' colours are read over a plain ground: the stage's scene behind them changes with the hour.
        Core::guiManager.getLayer("StageLayer_1")->getWidget("Background")->setVisible(false);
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
    // The brushes stand where the stage's panel of slots stood: the bonuses in a row (lightning, bomb, swap,
    // hourglass), the locks below, the piece's tile at the bottom left.
    // The brushes not chosen are see-through: over the plain dark ground they keep their hues, dimmed.
    auto green = [](int r, int g, int b) { return g > 40 && g > r * 1.3 && g > b * 1.05; };
    auto blue = [](int r, int g, int b) { return b > 40 && b > r * 1.5; };
    auto gold = [](int r, int g, int b) { return r > 60 && r > b * 1.5 && g > b * 1.2; };
    EXPECT_GT(CountPixels(*image, 32, 312, 68, 348, gold), 100) << "the lightning's brush";
    EXPECT_GT(CountPixels(*image, 132, 312, 168, 348, blue), 100) << "the swap's brush";
    EXPECT_GT(CountPixels(*image, 182, 312, 218, 348, green), 100) << "the hourglass's brush";
    EXPECT_GT(CountPixels(*image, 32, 412, 68, 448, gold), 80) << "the piece's brush";
    EXPECT_LT(CountPixels(*image, 32, 312, 68, 348, blue), 20) << "the lightning's brush is no swap";
    EXPECT_LT(CountPixels(*image, 132, 312, 168, 348, green), 20) << "the swap's brush is no hourglass";
}

}  // namespace
