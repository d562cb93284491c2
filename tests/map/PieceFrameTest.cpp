// The animated tile border: how many tiles a rectangle takes, the fade-in over time, the swell along the border
// and the one upload and one draw a frame makes.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRenderDevice.h"
#include "map/PieceFrame.h"
#include "render/QuadBuffer.h"
#include "render/TexturedVertex.h"

namespace {

constexpr std::uint32_t kYellow = 0x00FFFF20u;

// The size of quad k in the shared batch (its two corners 0 and 5).
float QuadSize(int k) {
    const auto& v = PieceFrame::SharedBuffer()->Vertices();
    return v[static_cast<size_t>(k) * 6 + 5].x - v[static_cast<size_t>(k) * 6].x;
}

TEST(PieceFrameTiles, CountsAlongTheBorder) {
    struct Case {
        int width, height, step, tiles;
        bool collapsed;
    };
    const Case cases[] = {
        {88, 48, 4, 64, false},     // the help screen's frame
        {66, 67, 5, 48, false},     // the map's small frame
        {66, 252, 5, 122, false},   // the map's tall frame
        {3, 3, 4, 0, false},        // smaller than one tile: no border
        {1000, 1000, 4, 0, true},   // would need 996 tiles
        {1004, 4, 4, 500, false},   // 2 * (1 + 251) - 4: just fits
        {1008, 4, 4, 0, true},      // two tiles more than the batch holds
    };
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " step " << c.step);
        PieceFrame frame(10, 20, c.width, c.height, kYellow, c.step, 0.5f, 0.7f, 100);
        EXPECT_EQ(frame.IsCollapsed(), c.collapsed);
        EXPECT_EQ(frame.Tiles(), c.collapsed ? PieceFrame::TileCount(c.width, c.height, c.step) : c.tiles);
        frame.Draw();
        EXPECT_EQ(frame.QuadCount(), c.collapsed ? 0 : c.tiles);
    }
}

TEST(PieceFrameTiles, OneUploadOneDrawOfEveryTile) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    PieceFrame frame(100, 200, 66, 67, kYellow | 0xFF000000u, 5, 0.5f, 0.7f, 255);
    const size_t before = device.Device().Draws().size();
    frame.Draw();
    ASSERT_EQ(device.Device().Draws().size(), before + 1);
    const auto& draw = device.Device().Draws().back();
    EXPECT_EQ(draw.primitiveCount, 48 * 2);
    EXPECT_TRUE(draw.fromBuffer);
    EXPECT_EQ(draw.stride, 24);
    EXPECT_EQ(draw.At<TexturedVertex>(0).diffuse, 0xFFFFFF20u);
}

TEST(PieceFrameTiles, SwellRunsAlongTheBorderWithTheClock) {
    testing_support::RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    // Amplitude 0: the tiles do not sway, so each quad is centred on its grid place.
    PieceFrame frame(0, 0, 88, 48, 0xFFFFFF20u, 4, 1.0f, 0.0f, 255);
    frame.Draw();
    // The first tile drawn has phase 0 (nothing), the one half-way round the full 7 units.
    EXPECT_NEAR(QuadSize(0), 0.0f, 1e-4f);
    EXPECT_NEAR(QuadSize(32), 7.0f, 1e-3f);
    const auto& v = PieceFrame::SharedBuffer()->Vertices();
    // Tile 32 is the last of the right edge: corner (84, 44), centre (86, 46).
    EXPECT_NEAR(v[32 * 6].x, 82.5f, 1e-3f);
    EXPECT_NEAR(v[32 * 6].y, 42.5f, 1e-3f);
    // The first tile's centre is the corner tile's (0 + 2, 0 + 2).
    EXPECT_NEAR(v[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(v[0].y, 2.0f, 1e-4f);
    // A tenth of a clock unit later the swell has moved 5 places on: tile 27 now has the full size.
    frame.Update(0.1f);
    frame.Draw();
    EXPECT_NEAR(QuadSize(27), 7.0f, 1e-3f);
    EXPECT_LT(QuadSize(32), 7.0f);
}

TEST(PieceFrameFade, AlphaOverTime) {
    struct Case {
        int initialAlpha, maximum;
        float speed;
        float seconds;
        int alpha;
    };
    const Case cases[] = {
        {0, 100, 0.5f, 1.0f, 70},   // 100 x sin(pi/4), truncated
        {0, 100, 0.5f, 2.0f, 100},  // the clock reached 1
        {0, 100, 0.5f, 3.0f, 100},
        {0, 100, 1.2f, 0.5f, 80},   // 100 x sin(0.3 pi)
        {255, 255, 1.0f, 0.5f, 255},  // already at the maximum: untouched
    };
    testing_support::RecordingRenderDevice device;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " after " << c.seconds);
        PieceFrame frame(0, 0, 66, 67, kYellow | static_cast<std::uint32_t>(c.initialAlpha) << 24, 5, c.speed, 0.7f,
                         c.maximum);
        // Fixed steps of a tenth of a second.
        const int steps = static_cast<int>(std::lround(c.seconds * 10));
        for (int i = 0; i < steps; ++i) frame.Update(0.1f);
        EXPECT_EQ(frame.Alpha(), c.alpha);
    }
}

TEST(PieceFrameFade, ReachedAlphaStaysWhileTheClockRuns) {
    testing_support::RecordingRenderDevice device;
    PieceFrame frame(0, 0, 66, 67, kYellow, 5, 0.5f, 0.7f, 100);
    for (int i = 0; i < 100; ++i) frame.Update(0.1f);
    EXPECT_EQ(frame.Alpha(), 100);
    EXPECT_NEAR(frame.Time(), 5.0f, 1e-3f);
}

TEST(PieceFrameBatch, SharedWhileAnyFrameLives) {
    testing_support::RecordingRenderDevice device;
    EXPECT_EQ(PieceFrame::SharedBuffer(), nullptr);
    {
        PieceFrame a(0, 0, 66, 67, kYellow, 5, 0.5f, 0.7f, 100);
        const QuadBuffer* batch = PieceFrame::SharedBuffer();
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->QuadCount(), PieceFrame::kMaxTiles);
        {
            PieceFrame b(0, 0, 88, 48, kYellow, 4, 1.0f, 1.5f, 255);
            EXPECT_EQ(PieceFrame::SharedBuffer(), batch);
        }
        EXPECT_EQ(PieceFrame::SharedBuffer(), batch);
        a.Draw();
        EXPECT_EQ(a.QuadCount(), 48);
    }
    EXPECT_EQ(PieceFrame::SharedBuffer(), nullptr);
}

}  // namespace
