// The level's artefact on the field, with a fixed step: a piece's flight home and its glow, the won level's
// artefact gathering and leaving for the stage's panel, the picture filling with exactly the pieces that came
// home, the description at the won end, and the mouse reaching the artefact panels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "PictureFiles.h"
#include "RecordingRenderDevice.h"
#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "fx/ParticleEffect.h"
#include "match3/ArtefactEffects.h"
#include "match3/FieldPanels.h"
#include "match3/LetterTextNew.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

// A phase carries its progress from 0 to 1, so its length in seconds is one over its rate. Both
// lengths come from the mover's own constants, so the waits in the tests follow when a speed is
// changed.
constexpr float kFlight = 1.0f / (ArtefactMoverNew::kFlightSpeed * 0.5f);  // about 3.08 s
constexpr float kGlow = 1.0f / (ArtefactMoverNew::kGlowSpeed * 0.5f);      // about 1.29 s

// An effect the mover may hold: one emitter waiting for its birth, running until it is told to finish.
ParticleEffect RunningFlame() {
    ParticleEffect flame;
    // Not finite, so that an emitter seen as finished was told so by the mover and did not simply
    // run out.
    flame._finite = false;
    flame._emitters.resize(1);
    return flame;
}
// Reads the first emitter, so the effect must have at least one.
bool Finished(const ParticleEffect& flame) { return flame._emitters[0]._finished; }

// A field whose level has the artefact a1 in two pieces, with a device that records the draws. The
// pieces are counted from 0 in the code, while their picture files are numbered from 1.
struct ArtefactField : FieldFixture {
    testing_support::RecordingRenderDevice device;
    std::unique_ptr<testing_support::ScopedWorkingDir> work;

    // The level file, the working directory and the pictures must all be in place before
    // LoadLevel. If an assertion fails here, gtest skips the test's body but still calls TearDown,
    // which therefore has to cope with an empty work.
    void SetUp() override {
        FieldFixture::SetUp();
        ASSERT_TRUE(device.Ready());
        testing_support::WriteFile(game / "levelnew.xml", kPieceLevels);
        work = std::make_unique<testing_support::ScopedWorkingDir>(game.Path());
        // The whole picture is 40 x 20 and each piece 20 x 20, so the two stand side by side and
        // piece 1 has its place at (20, 0). The small pictures are half a piece's size.
        WritePicture("art/a1_full.png", 40, 20);
        WritePicture("art/a1_substr.png", 40, 20);
        for (const char* piece : {"1", "2"}) {
            WritePicture(std::string("art/a1_") + piece + ".png", 20, 20);
            WritePicture(std::string("art/a1_") + piece + "_small.png", 10, 10);
        }
        LoadLevel();
        ASSERT_NE(field->LevelArtefact(), nullptr);
        ASSERT_EQ(field->PieceTotal(), 2);
        ASSERT_EQ(field->ArtefactId(), "a1");
    }
    void TearDown() override {
        // The base is torn down while the game's folder is still the working directory.
        FieldFixture::TearDown();
        work.reset();
    }
    void WritePicture(const std::string& path, int width, int height) {
        std::filesystem::create_directories(std::filesystem::path(game / path).parent_path());
        picture_files::WritePng(game / path, picture_files::Pattern(width, height, true), picture_files::PngKind::Rgba);
    }
    // Moves on just the two effect lists, not the whole field. The time is rounded up to whole
    // steps of kStep, so the tests look a tenth of a second or more to either side of an expected
    // end.
    void RunLists(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            field->FieldEffects().UpdatePass(kStep);
            field->ScreenEffects().UpdatePass(kStep);
        }
    }
    // The first mover in the field's list, or null once it has gone. The list owns the mover: a
    // pointer kept from before a run may be compared with this result, but must not be followed
    // until the two are found equal.
    ArtefactMoverNew* Mover() const {
        for (size_t k = 0; k < field->FieldEffects().Size(); ++k) {
            if (auto* mover = dynamic_cast<ArtefactMoverNew*>(field->FieldEffects().At(k))) return mover;
        }
        return nullptr;
    }
    // How many draws used the texture of that piece's big picture.
    int DrawsOfPiece(int piece) {
        const RectangleTexture& texture = field->LevelArtefact()->GetElement(piece).bigTexture;
        int n = 0;
        // A picture without a device texture counts no draws; otherwise its null would match the
        // draws made with no texture.
        for (const auto& draw : device.Device().Draws()) n += texture._texture && draw.state.texture == texture._texture;
        return n;
    }
};

TEST_F(ArtefactField, APieceFliesIntoItsPlaceThenGlowsThere) {
    ParticleEffect flame = RunningFlame();
    const FPoint from(80.0f, 40.0f), to(-300.0f, 200.0f);
    // The flame is passed as a plain pointer and stays the test's own, so it must outlive the
    // mover's hold on it. The start is the corner of a 40-pixel square: (40 - 10) / 2 = 15 is
    // added each way, giving (95, 55). The landing adds the piece's place to the target: -300 + 20
    // = -280.
    field->FieldEffects().Add(std::make_unique<ArtefactMoverNew>(*field, 1, &flame, from, to));
    ArtefactMoverNew* mover = Mover();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(Played("FallenArtefact"));
    // The small picture (10 x 10) leaves centred on its square; the piece lands at its place (20, 0).
    EXPECT_FLOAT_EQ(mover->PositionAt(0.0f)._x, 95.0f);
    EXPECT_FLOAT_EQ(mover->PositionAt(0.0f)._y, 55.0f);
    EXPECT_FLOAT_EQ(mover->PositionAt(1.0f)._x, -280.0f);
    EXPECT_FLOAT_EQ(mover->PositionAt(1.0f)._y, 200.0f);
    EXPECT_FLOAT_EQ(mover->ScaleAt(0.0f), 0.5f) << "from the small picture's size";
    EXPECT_FLOAT_EQ(mover->ScaleAt(1.0f), 1.0f) << "to its own";
    EXPECT_FLOAT_EQ(mover->Brightness(), 3.0f);

    // Stops a tenth of a second before the landing; the next run ends a tenth after it, so the
    // change of phase must fall between the two.
    RunLists(kFlight - 0.1f);
    ASSERT_EQ(Mover(), mover);
    EXPECT_EQ(mover->Phase(), 1);
    EXPECT_NEAR(mover->Brightness(), 2.2f, 0.05f);
    EXPECT_FALSE(Finished(flame)) << "the flame follows the whole flight";

    RunLists(0.2f);
    ASSERT_EQ(Mover(), mover);
    EXPECT_EQ(mover->Phase(), 2) << "the flight ended: the piece glows in its place";
    EXPECT_TRUE(Finished(flame));
    EXPECT_FALSE(mover->HoldsFlame());

    // The glow has already run for about 0.1 s, so this brings it to 0.1 s before its end, and the
    // last run carries it 0.2 s past.
    RunLists(kGlow - 0.2f);
    EXPECT_EQ(Mover(), mover) << "the glow lasts about 1.3 s";
    RunLists(0.3f);
    EXPECT_EQ(Mover(), nullptr);
}

TEST_F(ArtefactField, AMoverThatGoesInFlightFinishesItsFlame) {
    ParticleEffect flame = RunningFlame();
    field->FieldEffects().Add(std::make_unique<ArtefactMoverNew>(*field, 0, &flame, FPoint(0, 0), FPoint(0, 0)));
    // One second is about a third of the flight, so the flame must still be burning when the list
    // is cleared.
    RunLists(1.0f);
    ASSERT_FALSE(Finished(flame));
    field->FieldEffects().Clear();
    EXPECT_TRUE(Finished(flame));
}

TEST_F(ArtefactField, AMoverOfALevelThatWentAwayDrawsNothingAndEnds) {
    // Held by the test and not by the field's list, so that it outlives the field's release. It
    // flies without a flame, which the mover must allow.
    auto mover = std::make_unique<ArtefactMoverNew>(*field, 0, nullptr, FPoint(0, 0), FPoint(0, 0));
    mover->Draw();
    // Shows that the mover does draw while the field is there; without this the zero below would
    // prove nothing.
    const size_t drawsWithField = device.Device().Draws().size();
    EXPECT_GT(drawsWithField, 0u);
    field->AcceptMessage(Message("ReleaseResources"));
    device.Device().ClearRecord();
    mover->Update(kStep);
    mover->Draw();
    EXPECT_EQ(device.Device().Draws().size(), 0u);
    EXPECT_TRUE(mover->IsFinished());
}

TEST_F(ArtefactField, TheGatheringLivesAboutFourAndAHalfSecondsAndSendsTheArtefactToItsPanel) {
    field->ScreenEffects().Add(std::make_unique<ArtefactCollectingNew>(*field));
    // The new effect stands last in the list. The sound and the collecting flag are checked before
    // any update, so they must come from its construction; the dust is taken up in the first step.
    auto* collecting = dynamic_cast<ArtefactCollectingNew*>(field->ScreenEffects().At(field->ScreenEffects().Size() - 1));
    ASSERT_NE(collecting, nullptr);
    EXPECT_TRUE(Played("ArtefactCollected"));
    EXPECT_TRUE(field->Panels().collecting);
    EXPECT_FALSE(collecting->HoldsDust());

    // The first step runs at 0.5, every later one at 0.22.
    field->ScreenEffects().UpdatePass(0.1f);
    EXPECT_FLOAT_EQ(collecting->_time, 0.05f);
    EXPECT_TRUE(collecting->HoldsDust());
    EXPECT_EQ(field->ScreenParticles().Count(), 1u);
    field->ScreenEffects().UpdatePass(0.1f);
    EXPECT_FLOAT_EQ(collecting->_time, 0.05f + 0.022f);
    // The glow grows with the gathering's time: 1.4 x (0.05 + 0.022) = 0.1008.
    EXPECT_NEAR(field->Panels().collectingGlow, 1.4f * 0.072f, 1e-5f);

    const ISpyArtefactsAssembling::Entry artefact = field->AssemblingPanel()->GetArtefact(0);
    // The gathering ends when its time reaches 1. After this run it stands near 0.072 + 4.1 x 0.22
    // = 0.974; the next 0.4 s add 0.088 and take it past the end.
    RunLists(4.1f);
    ASSERT_EQ(field->ScreenEffects().Size(), 1u) << "still gathering at 4.3 s";
    EXPECT_TRUE(field->Panels().collecting);
    EXPECT_EQ(artefact->GetState(), ISpyArtefactAssembling::STATE_SHOW);
    RunLists(0.4f);
    EXPECT_EQ(field->ScreenEffects().Size(), 0u) << "gone by 4.7 s";
    EXPECT_FALSE(field->Panels().collecting);
    EXPECT_FLOAT_EQ(field->Panels().collectingGlow, 1.4f);
    EXPECT_EQ(artefact->GetState(), ISpyArtefactAssembling::STATE_FLY) << "off into the stage's panel";
}

// Rows are given from the top down; a digit is the piece of that index and a letter an ordinary
// chip. The counts are the draws expected of each piece's big picture once the flights are over.
struct PictureCase {
    std::vector<std::string> grid;  // the bottom row collects the pieces standing in it
    int piece0Draws, piece1Draws;
};

class ArtefactPicture : public ArtefactField, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ArtefactPicture, ShowsExactlyThePiecesThatCameHome) {
    const PictureCase& c = GetParam();
    DrawGrid(field->Grid(), c.grid);
    field->CollectBottomChips();
    device.Device().ClearRecord();
    field->DrawArtefactPicture(true);
    EXPECT_EQ(DrawsOfPiece(0) + DrawsOfPiece(1), 0) << "nothing before a piece arrives";
    // Longer than the flight of about 3.08 s but too short for the glow of 1.29 s to end as well,
    // so a piece must count as home from its landing on.
    Run(3.6f);
    device.Device().ClearRecord();
    field->DrawArtefactPicture(true);
    EXPECT_EQ(DrawsOfPiece(0), c.piece0Draws);
    EXPECT_EQ(DrawsOfPiece(1), c.piece1Draws);
}

// The first two cases swap the pieces, so that mistaking one index for the other fails; in the
// third both come home together.
INSTANTIATE_TEST_SUITE_P(Table, ArtefactPicture,
                         ::testing::Values(PictureCase{{"1bab", "cdca", "0aab"}, 1, 0},
                                           PictureCase{{"0bab", "cdca", "1aab"}, 0, 1},
                                           PictureCase{{"bab", "cdc", "01b"}, 1, 1}));

TEST_F(ArtefactField, TheWonEndDescribesTheArtefactUnderItsPicture) {
    const std::map<std::string, std::string>* saved = StringResourceTable();
    std::map<std::string, std::string> strings = {{"a1-Desc", "A jug of the first stage."}};
    SetTextResourceTables(&strings, nullptr);
    const float shownBefore = field->TimeDisplay().Current();
    field->FinishLevel(0);
    // The table is shared by the whole program and points at a local map, so the old one is put
    // back before the first assertion that could leave the test early.
    SetTextResourceTables(saved, nullptr);
    const LetterTextNew* description = nullptr;
    for (size_t k = 0; k < field->ScreenEffects().Size(); ++k) {
        auto* text = dynamic_cast<LetterTextNew*>(field->ScreenEffects().At(k));
        // Other texts may stand in the list too, so the description is known by its font. No frame
        // is run after FinishLevel: all the checks see what that call itself leaves behind.
        if (text && text->Font() == "UnderArtefact") description = text;
    }
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->Mode(), 11);
    EXPECT_FALSE(description->HasShadow());
    EXPECT_FLOAT_EQ(description->_speed, 0.3f);
    EXPECT_TRUE(field->Panels().collecting) << "the artefact gathers at the same time";
    // The clock's display runs down afresh, slowly, from where it stood.
    EXPECT_FLOAT_EQ(field->TimeDisplay().Current(), shownBefore);
    EXPECT_FLOAT_EQ(field->TimeDisplay().Speed(), field->TimeDisplay().StartSpeed());
    EXPECT_LT(field->TimeDisplay().StartSpeed(), 1.0f);
}

TEST_F(ArtefactField, TheMouseReachesTheAssemblingArtefactUntilTheLastPieceLeaves) {
    const ISpyArtefactsAssembling::Entry artefact = field->AssemblingPanel()->GetArtefact(0);
    ToolTip* tip = artefact->GetTooltip();
    ASSERT_NE(tip, nullptr);
    field->MouseMove(Point(125, 345));  // the middle of the artefact's box
    EXPECT_TRUE(tip->IsShown());
    field->MouseMove(Point(700, 40));
    EXPECT_FALSE(tip->IsShown());
    // The tip has to be showing again before the pieces leave, or the last check would pass
    // without anything having hidden it. The mouse does not move after this.
    field->MouseMove(Point(125, 345));
    ASSERT_TRUE(tip->IsShown());
    // Both pieces stand in the bottom row, so a single collection takes the last one and ends the
    // level.
    DrawGrid(field->Grid(), {"bab", "cdc", "01b"});
    ASSERT_TRUE(field->CollectBottomChips());
    ASSERT_TRUE(field->IsLevelOver());
    EXPECT_FALSE(tip->IsShown()) << "the last piece out ends every hover";
}

}  // namespace

namespace {

TEST_F(ArtefactField, TheEditorsPaletteChoosesTheBrushThatPlacesAPiece) {
    gameInfo.setDeveloper(true);
    gameInfo.setDevOption(true);
    field->AcceptMessage(Message("Editor"));
    const std::vector<Match3::PaletteTile> tiles = field->EditorPalette();
    // The developer switches are global, so they are turned off before the first assertion; a
    // failure then cannot leave them on for later tests. They go on again just for the clicks.
    gameInfo.setDeveloper(false);
    gameInfo.setDevOption(false);
    ASSERT_EQ(tiles.size(), 10u);
    // The list's size stands for "not found" until the tile with the piece's brush turns up.
    size_t pieceTile = tiles.size();
    for (size_t k = 0; k < tiles.size(); ++k) {
        EXPECT_FALSE(tiles[k].selected);
        if (tiles[k].brush == 12) pieceTile = k;
    }
    ASSERT_LT(pieceTile, tiles.size());
    // The piece's tile shows the squares texture's cell 35: sixth column, sixth row from the top.
    EXPECT_FLOAT_EQ(tiles[pieceTile].u, 5 * 0.15625f);
    // v grows upwards, so the sixth row from the top has its lower edge at 1 - 6 x 0.15625 =
    // 0.0625.
    EXPECT_FLOAT_EQ(tiles[pieceTile].v, 1.0f - 6 * 0.15625f);

    gameInfo.setDeveloper(true);
    gameInfo.setDevOption(true);
    // Twenty pixels in from the tile's corner, to press inside it. The first click picks the
    // brush, the second uses it on the cell.
    field->MouseDown(Point(tiles[pieceTile].x + 20, tiles[pieceTile].y + 20));
    field->MouseUp(Point(tiles[pieceTile].x + 20, tiles[pieceTile].y + 20));
    const Point cell = CellPoint(2, 2);
    field->MouseDown(cell);
    field->MouseUp(cell);
    gameInfo.setDeveloper(false);
    gameInfo.setDevOption(false);
    // The palette is asked for afresh, since the tiles kept from before still carry the old
    // selection.
    for (size_t k = 0; k < tiles.size(); ++k) EXPECT_EQ(field->EditorPalette()[k].selected, k == pieceTile);
    const Chip* placed = field->Grid().At(2, 2).chip.get();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->IsArtefactPiece());
}

}  // namespace
