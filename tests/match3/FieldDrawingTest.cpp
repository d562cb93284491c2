// The field's drawing tables on their own: which piece of the stage picture each square shows, the frame
// that follows the outline of the squares, and the batches that fill up and start again.
#include <gtest/gtest.h>

#include <algorithm>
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
    const TexturedVertex first = draw.At<TexturedVertex>(0), last = draw.At<TexturedVertex>(draw.VertexCount() - 1);
    draw.state.Get(TransformState::World).Transform(first.x, first.y, first.z, a);
    draw.state.Get(TransformState::World).Transform(last.x, last.y, last.z, b);
    return FPoint((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
}

TEST(FieldDrawing, SquaresShowThePictureAroundItsMiddle) {
    Match3Parts::FieldDrawing drawing;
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
        const Match3Parts::FieldDrawing::CellUV& next = drawing.CellTexture(3, 2);
        EXPECT_FLOAT_EQ(next.u1, c.u1 + 3 * 40.0f / 512);
        EXPECT_FLOAT_EQ(next.v1, c.v1 + 2 * 40.0f / 512);
    }
}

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
    const auto lowest = std::min_element(drawing.FramePieces().begin(), drawing.FramePieces().end(),
                                         [](const auto& a, const auto& b) { return a.x + a.y < b.x + b.y; });
    EXPECT_EQ(lowest->x, -60) << "the frame reaches round the square's lower left corner";
    EXPECT_EQ(lowest->y, -60);

    // A square without cell has no frame; a block keeps its own.
    DrawGrid(grid, {"._"});
    drawing.BuildFrame(grid);
    EXPECT_EQ(Codes(drawing), (std::multiset<int>{11, 14, 44, 47}));
    DrawGrid(grid, {"#_"});
    drawing.BuildFrame(grid);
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
    grid.SetOrigin(Point(100, 200));
    Match3Parts::FieldDrawing drawing;
    drawing.BuildFrame(grid);
    drawing.BuildCellTextureTable(3, 1);
    RectangleTexture frame, background;
    frame._textureWidth = background._textureWidth = 512;
    frame._textureHeight = background._textureHeight = 256;

    device.Device().ClearRecord();
    drawing.DrawBackground(grid, nullptr, &background, 1.0f, 1.0f);
    const auto& draws = device.Device().Draws();
    ASSERT_EQ(draws.size(), 2u) << "the block and the cell; the square without cell is not drawn";
    EXPECT_NEAR(DrawnCentre(draws[0])._x, 120.0f, 0.01f);
    EXPECT_NEAR(DrawnCentre(draws[0])._y, 220.0f, 0.01f);
    EXPECT_NEAR(DrawnCentre(draws[1])._x, 160.0f, 0.01f);

    device.Device().ClearRecord();
    drawing.DrawBackground(grid, &frame, nullptr, 1.0f, 1.0f);
    EXPECT_EQ(device.Device().Draws().size(), drawing.FramePieces().size()) << "one draw per frame piece";

    device.Device().ClearRecord();
    drawing.DrawBackground(grid, nullptr, nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(device.Device().Draws().empty());
}

TEST(FieldDrawing, AFullBatchIsDrawnAndStartedAgain) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    Match3Parts::FieldDrawing drawing;
    drawing.BeginBatches(nullptr, 1.0f);
    for (int k = 0; k < 128; ++k) drawing.AddSpecialQuad(20.0f, 20.0f, 40.0f, 40.0f, 0.0f, 255, 17);
    EXPECT_EQ(drawing.SpecialCount(), 128);
    drawing.AddGlowQuad(20.0f, 20.0f, 64.0f, 0.0f, 255, 0);
    drawing.AddSpecialQuad(20.0f, 20.0f, 40.0f, 40.0f, 0.0f, 255, 17);
    EXPECT_EQ(drawing.SpecialCount(), 1) << "the full batch was let go for the next quad";
    EXPECT_EQ(drawing.GlowCount(), 0) << "the glows go with it";
    EXPECT_EQ(drawing.SpecialsDrawn(), 0) << "without the squares picture nothing is drawn";
    drawing.Flush();
    EXPECT_EQ(drawing.SpecialCount(), 0);
    drawing.BeginBatches(nullptr, 1.0f);
    EXPECT_EQ(drawing.SpecialCount(), 0);
}

}  // namespace
