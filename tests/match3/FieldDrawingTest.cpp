// The field's drawing tables on their own: which piece of the stage picture each square shows, the frame
// that follows the outline of the squares, and the batches that fill up and start again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "GridFixture.h"
#include "RecordingRenderDevice.h"
#include "match3/FieldDrawing.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

using platform::gpu::RecordedDraw;
using platform::gpu::TransformState;

namespace {

// The centre of a drawn quad in game space.
FPoint DrawnCentre(const RecordedDraw& draw) {
    float a[4], b[4];
    // The first and the last vertex have to be opposite corners of the quad, since their midpoint
    // is its centre only then.
    const TexturedVertex first = draw.At<TexturedVertex>(0), last = draw.At<TexturedVertex>(draw.VertexCount() - 1);
    // The recorded World matrix brings the vertices to where the draw placed them, so the result
    // holds whether the position sits in the vertices or in the matrix.
    draw.state.Get(TransformState::World).Transform(first.x, first.y, first.z, a);
    draw.state.Get(TransformState::World).Transform(last.x, last.y, last.z, b);
    return FPoint((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
}

// How wide and high a drawn quad stands in game space.
FPoint DrawnSpan(const RecordedDraw& draw) {
    float a[4], b[4];
    const TexturedVertex first = draw.At<TexturedVertex>(0), last = draw.At<TexturedVertex>(draw.VertexCount() - 1);
    draw.state.Get(TransformState::World).Transform(first.x, first.y, first.z, a);
    draw.state.Get(TransformState::World).Transform(last.x, last.y, last.z, b);
    // Absolute differences, because either corner may come first. The result is the width and
    // height only for a quad that stands upright.
    return FPoint(std::fabs(b[0] - a[0]), std::fabs(b[1] - a[1]));
}

TEST(FieldDrawing, SquaresShowThePictureAroundItsMiddle) {
    Match3Parts::FieldDrawing drawing;
    // The expected starts are whole squares of 40 in a picture of 512: 5 less half the count,
    // halves dropped. 8 columns give 5 - 4 = 1 square, so 40; 7 rows give 5 - 3 = 2, so 80; 11
    // columns give 0 and a single one gives 5, so 200.
    struct Case {
        int columns, rows;
        float u1, v1;  // of square (0, 0)
    } cases[] = {{8, 8, 40.0f / 512, 40.0f / 512}, {11, 7, 0.0f, 80.0f / 512}, {1, 1, 200.0f / 512, 200.0f / 512}};
    for (const Case& c : cases) {
        drawing.BuildCellTextureTable(c.columns, c.rows);
        const Match3Parts::FieldDrawing::CellUV& first = drawing.CellTexture(0, 0);
        EXPECT_FLOAT_EQ(first.u1, c.u1) << c.columns << " x " << c.rows;
        EXPECT_FLOAT_EQ(first.v1, c.v1) << c.columns << " x " << c.rows;
        EXPECT_FLOAT_EQ(first.u2 - first.u1, 40.0f / 512);
        // Square (3, 2) lies outside the 1 x 1 field of the last case, so the table has to go on
        // in steps of 40 past the columns and rows it was given.
        const Match3Parts::FieldDrawing::CellUV& next = drawing.CellTexture(3, 2);
        EXPECT_FLOAT_EQ(next.u1, c.u1 + 3 * 40.0f / 512);
        EXPECT_FLOAT_EQ(next.v1, c.v1 + 2 * 40.0f / 512);
    }
}

// A multiset leaves the order of the pieces free but still notices a piece that is there twice or
// missing.
std::multiset<int> Codes(const Match3Parts::FieldDrawing& drawing) {
    std::multiset<int> codes;
    for (const Match3Parts::FieldDrawing::FramePiece& piece : drawing.FramePieces()) codes.insert(piece.code);
    return codes;
}

TEST(FieldDrawing, TheFrameFollowsTheOutlineOfTheSquares) {
    Match3Parts::FieldGrid grid;
    Match3Parts::FieldDrawing drawing;
    DrawGrid(grid, {"_"});
    drawing.BuildFrame(grid);
    // One square: a corner piece at each of its four corners.
    EXPECT_EQ(Codes(drawing), (std::multiset<int>{11, 14, 44, 47}));
    for (const Match3Parts::FieldDrawing::FramePiece& piece : drawing.FramePieces()) {
        EXPECT_EQ(piece.alpha, 255);
        EXPECT_EQ(piece.width, 80);
        EXPECT_EQ(piece.height, 80);
    }
    // The pieces come in no promised order, so the one at the lower left is found by its smallest
    // x + y.
    const auto lowest = std::min_element(drawing.FramePieces().begin(), drawing.FramePieces().end(),
                                         [](const auto& a, const auto& b) { return a.x + a.y < b.x + b.y; });
    // Read as the piece's low edge, -60 plus the width of 80 ends at 20, the middle of a 40-unit
    // square, so the piece wraps the corner from outside to inside.
    EXPECT_EQ(lowest->x, -60) << "the frame reaches round the square's lower left corner";
    EXPECT_EQ(lowest->y, -60);

    // A square without cell has no frame; a block keeps its own.
    DrawGrid(grid, {"._"});
    // The same drawing is built again on purpose: a new frame has to replace the old pieces, or
    // the codes would show up twice.
    drawing.BuildFrame(grid);
    EXPECT_EQ(Codes(drawing), (std::multiset<int>{11, 14, 44, 47}));
    DrawGrid(grid, {"#_"});
    drawing.BuildFrame(grid);
    // Two separate squares would need 8 corner pieces, and 4 would mean that the block was left
    // out.
    EXPECT_EQ(drawing.FramePieces().size(), 6u) << "two squares side by side share their inner edge";
    DrawGrid(grid, {"."});
    drawing.BuildFrame(grid);
    EXPECT_TRUE(drawing.FramePieces().empty());
}

TEST(FieldDrawing, TheBackgroundDrawsTheFrameAndEverySquareThatExists) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    Match3Parts::FieldGrid grid;
    DrawGrid(grid, {"#_."});
    // With the origin at (100, 200) and squares of 40, the block spans x 100 to 140 and the cell
    // 140 to 180, which puts the centre of the joined quad at (140, 220).
    grid.SetOrigin(Point(100, 200));
    Match3Parts::FieldDrawing drawing;
    drawing.BuildFrame(grid);
    drawing.BuildCellTextureTable(3, 1);
    RectangleTexture frame, background;
    // The sizes are set by hand because no picture is loaded.
    frame._textureWidth = background._textureWidth = 512;
    frame._textureHeight = background._textureHeight = 256;

    device.Device().ClearRecord();
    // With no frame texture only the squares are drawn, so the count below is theirs alone.
    drawing.DrawBackground(grid, nullptr, &background, 1.0f, 1.0f);
    const auto& draws = device.Device().Draws();
    ASSERT_EQ(draws.size(), 1u) << "the block and the cell side by side in one quad; the square without cell is not drawn";
    EXPECT_NEAR(DrawnCentre(draws[0])._x, 140.0f, 0.01f);
    EXPECT_NEAR(DrawnCentre(draws[0])._y, 220.0f, 0.01f);
    EXPECT_NEAR(DrawnSpan(draws[0])._x, 80.0f, 0.01f) << "two squares wide, not three";
    EXPECT_NEAR(DrawnSpan(draws[0])._y, 40.0f, 0.01f);

    // While a square turns in, each square is drawn on its own.
    grid.At(0, 0).alpha = 120;
    device.Device().ClearRecord();
    drawing.DrawBackground(grid, nullptr, &background, 1.0f, 1.0f);
    ASSERT_EQ(device.Device().Draws().size(), 2u);
    EXPECT_NEAR(DrawnCentre(device.Device().Draws()[0])._x, 120.0f, 0.01f);
    EXPECT_NEAR(DrawnCentre(device.Device().Draws()[0])._y, 220.0f, 0.01f);
    EXPECT_NEAR(DrawnCentre(device.Device().Draws()[1])._x, 160.0f, 0.01f);
    grid.At(0, 0).alpha = 255;

    device.Device().ClearRecord();
    drawing.DrawBackground(grid, &frame, nullptr, 1.0f, 1.0f);
    // Frame pieces are not joined as resting squares are.
    EXPECT_EQ(device.Device().Draws().size(), drawing.FramePieces().size()) << "one draw per frame piece";

    device.Device().ClearRecord();
    // A missing texture skips its part of the background, so with neither there is nothing to
    // draw.
    drawing.DrawBackground(grid, nullptr, nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(device.Device().Draws().empty());
}

TEST(FieldDrawing, AFullBatchIsDrawnAndStartedAgain) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    Match3Parts::FieldDrawing drawing;
    drawing.BeginBatches(nullptr, 1.0f);
    // 128 quads fill the batch exactly, and it stays full: it is let go by the next quad that
    // needs room, not by the one that fills it.
    for (int k = 0; k < 128; ++k) drawing.AddSpecialQuad(20.0f, 20.0f, 40.0f, 40.0f, 0.0f, 255, 17);
    EXPECT_EQ(drawing.SpecialCount(), 128);
    // This glow waits while the special batch is full, which lets the next quad show that both
    // batches are emptied together.
    drawing.AddGlowQuad(20.0f, 20.0f, 64.0f, 0.0f, 255, 0);
    drawing.AddSpecialQuad(20.0f, 20.0f, 40.0f, 40.0f, 0.0f, 255, 17);
    // The one left is the quad that did not fit, so it is kept and not lost with the full batch.
    EXPECT_EQ(drawing.SpecialCount(), 1) << "the full batch was let go for the next quad";
    EXPECT_EQ(drawing.GlowCount(), 0) << "the glows go with it";
    EXPECT_EQ(drawing.SpecialsDrawn(), 0) << "without the squares picture nothing is drawn";
    drawing.Flush();
    EXPECT_EQ(drawing.SpecialCount(), 0);
    drawing.BeginBatches(nullptr, 1.0f);
    EXPECT_EQ(drawing.SpecialCount(), 0);
}

// Resting squares go in rectangles that cover every square there is, once, and nothing else; each
// rectangle shows the pieces of the picture its squares show one by one.
TEST(FieldDrawing, RestingSquaresAreDrawnInRectanglesOfTheSquaresThereAre) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    // A block counts as a square here, while a hole splits the rectangles. In the checkered case
    // the five squares touch only at their corners, so none can be joined.
    struct Case {
        std::vector<std::string> rows;
        size_t blocks;  // how many quads draw them
    } cases[] = {
        {{"________", "________", "________", "________", "________", "________", "________", "________"}, 1},
        {{"__.__", "_____", "__#__"}, 3},
        {{"_..", "_..", "___"}, 2},
        {{"_._", "._.", "_._"}, 5},
        {{"..", ".."}, 0},
    };
    for (const Case& c : cases) {
        Match3Parts::FieldGrid grid;
        DrawGrid(grid, c.rows);
        grid.SetOrigin(Point(60, 40));
        Match3Parts::FieldDrawing drawing;
        const int columns = int(c.rows[0].size()), rows = int(c.rows.size());
        // The table has to be built for this field's size first, as both the drawing and the
        // checks below read it.
        drawing.BuildCellTextureTable(columns, rows);
        const auto blocks = Match3Parts::FieldDrawing::RestingBlocks(grid);
        EXPECT_EQ(blocks.size(), c.blocks) << c.rows[0];
        int covered[Field::WIDTH][Field::HEIGHT] = {};
        for (const auto& b : blocks) {
            // Squares are counted, not flagged, so two overlapping rectangles show up as a 2.
            for (int i = b.i; i < b.i + b.columns; ++i)
                for (int j = b.j; j < b.j + b.rows; ++j) ++covered[i][j];
        }
        // The whole field is walked, not just the rows drawn above, so a rectangle that runs over
        // the edge of the small field is caught.
        for (int i = 0; i < Field::WIDTH; ++i) {
            for (int j = 0; j < Field::HEIGHT; ++j) {
                const bool exists = grid.At(i, j).bg != Square::NONE;
                EXPECT_EQ(covered[i][j], exists ? 1 : 0) << c.rows[0] << " square " << i << ", " << j;
            }
        }

        RectangleTexture background;
        background._textureWidth = background._textureHeight = 512;
        device.Device().ClearRecord();
        drawing.DrawBackground(grid, nullptr, &background, 1.0f, 1.0f);
        const auto& draws = device.Device().Draws();
        // The draws are matched to the rectangles by index below, so their number has to agree and
        // they have to come in the same order.
        ASSERT_EQ(draws.size(), blocks.size()) << c.rows[0];
        for (size_t k = 0; k < draws.size(); ++k) {
            const auto& b = blocks[k];
            const TexturedVertex low = draws[k].At<TexturedVertex>(0);
            const TexturedVertex high = draws[k].At<TexturedVertex>(draws[k].VertexCount() - 1);
            const FPoint centre = DrawnCentre(draws[k]);
            // The origin, the squares before the rectangle and half its own width: for the full 8
            // x 8 field 60 + 0 + 160 = 220, and 40 + 0 + 160 = 200 for y.
            EXPECT_NEAR(centre._x, 60.0f + 40.0f * b.i + 20.0f * b.columns, 0.01f);
            EXPECT_NEAR(centre._y, 40.0f + 40.0f * b.j + 20.0f * b.rows, 0.01f);
            const auto& first = drawing.CellTexture(b.i, b.j);
            const auto& last = drawing.CellTexture(b.i + b.columns - 1, b.j + b.rows - 1);
            // One quad can stand for many squares because their pieces adjoin in the picture: it
            // runs from the first square's low edge to the last one's high edge, 40/512 to 360/512
            // for 8 columns. The smaller and larger values are taken so that the picture may be
            // flipped between the corners.
            EXPECT_FLOAT_EQ(std::min(low.u, high.u), first.u1);
            EXPECT_FLOAT_EQ(std::max(low.u, high.u), last.u2);
            EXPECT_FLOAT_EQ(std::min(low.v, high.v), first.v1);
            EXPECT_FLOAT_EQ(std::max(low.v, high.v), last.v2);
            // The top byte of the colour is its alpha, and an opacity of 1.0 has to fill it.
            EXPECT_EQ(low.diffuse >> 24, 0xFFu) << "the level's opacity, whole";
        }
    }
}

}  // namespace
