/*
 * Exercises the state that the render device keeps between draws: colour and alpha, the matrix
 * stacks, projection, viewport and blending. Changes go in through render; results are read from
 * its current colour or from the transforms and render states that reached the recording device.
 * Pushes and pops have to balance, and a broken rule appears as the text of an assertion in the
 * log while the call still returns. Tests therefore look for that text with Reported, and clear
 * the log where an older message could be mistaken for a new one.
 */
#include "core/Color.h"
#include "RecordingRender.h"

using namespace platform::gpu;

namespace {

class DrawingStateTest : public RecordingRender {
protected:
    // Colours are packed as alpha, red, green, blue from the top byte down, so 0x80FF0000 gives
    // 128.
    int AlphaByte() const { return static_cast<int>(render->GetCurrentColor() >> 24); }

    // Where the current world transform puts a point.
    void WorldPoint(float x, float y, float& ox, float& oy) const {
        // Takes the point at depth 0 and drops the depth and the fourth value of the result, which
        // is enough for moves, turns and scales in the plane.
        float out[4];
        device->GetTransform(TransformState::World).Transform(x, y, 0, out);
        ox = out[0];
        oy = out[1];
    }
};

}  // namespace

// Half of 255 is 127.5 and a quarter is 63.75; cutting off gives 127 and 63 where rounding would
// give 128 and 64.
TEST_F(DrawingStateTest, AlphaFactorsMultiplyAndTruncate) {
    render->PushAlpha(0.5f);
    EXPECT_EQ(AlphaByte(), 127);
    render->PushAlpha(0.5f);
    EXPECT_EQ(AlphaByte(), 63);
    render->PopAlpha();
    EXPECT_EQ(AlphaByte(), 127);
    render->PopAlpha();
    EXPECT_EQ(AlphaByte(), 255);
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(Reported("Assertion failed"));
}

TEST_F(DrawingStateTest, PushAlphaKeepsTheColourChannels) {
    render->SetColor(Color(10, 20, 30, 255));
    render->PushAlpha(0.25f);
    // 255 * 0.25 is 63.75, cut to 63 or 0x3F; 10, 20 and 30 stay as 0A, 14 and 1E.
    EXPECT_EQ(render->GetCurrentColor(), 0x3F0A141Eu);
    render->PopAlpha();
    EXPECT_EQ(render->GetCurrentColor(), 0xFF0A141Eu);
}

TEST_F(DrawingStateTest, PushColorReplacesRgbAndMultipliesAlpha) {
    struct Case {
        Color color;
        std::uint32_t pushed;
    };
    // The stack starts at full alpha, so a single push shows the colour's own alpha unchanged: 128
    // is 0x80.
    const Case cases[] = {
        {Color(255, 0, 0, 128), 0x80FF0000u},
        {Color(0, 255, 0, 255), 0xFF00FF00u},
        {Color(1, 2, 3, 0), 0x00010203u},
    };
    for (const Case& c : cases) {
        render->PushColor(c.color);
        EXPECT_EQ(render->GetCurrentColor(), c.pushed);
        render->PopColor();
        EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
    }
    // Nested: the inner colour's alpha multiplies the outer one's.
    render->PushColor(Color(255, 0, 0, 128));
    render->PushColor(Color(0, 0, 255, 128));
    EXPECT_EQ(render->GetCurrentColor() & 0x00FFFFFF, 0x0000FFu);
    // About 64.25, cut to 64. The product is written out in float steps because the result is
    // truncated.
    EXPECT_EQ(AlphaByte(), static_cast<int>(128 / 255.0f * (128 / 255.0f) * 255.0f));
    render->PopColor();
    EXPECT_EQ(render->GetCurrentColor(), 0x80FF0000u);
    render->PopColor();
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(Reported("Assertion failed"));
}

// The alpha stack holds one base entry when everything is popped. The open push makes it two,
// which SetColor reports before it sets the colour all the same.
TEST_F(DrawingStateTest, SetColorAndSetAlphaReportUnbalancedStacksButStillSet) {
    render->PushAlpha(0.5f);
    render->SetColor(Color(1, 2, 3, 4));
    EXPECT_TRUE(Reported("_alphaStack.size() == 1"));
    EXPECT_EQ(render->GetCurrentColor(), 0x04010203u);
    ClearLog();
    // Breaks two rules at once, the range and the balance, and the log must name both.
    render->SetAlpha(300);
    EXPECT_TRUE(Reported("0 <= alpha && alpha <= 255"));
    EXPECT_TRUE(Reported("_alphaStack.size() == 1"));
}

TEST_F(DrawingStateTest, SetAlphaGivesWhiteWithThatAlpha) {
    render->SetColor(Color(1, 2, 3, 4));
    // Replaces the colour set before as well: red, green and blue go to 255, and 17 is 0x11.
    render->SetAlpha(17);
    EXPECT_EQ(render->GetCurrentColor(), 0x11FFFFFFu);
    render->ResetColor();
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
}

TEST_F(DrawingStateTest, ChangingAlphaBetweenPushAndPopIsReported) {
    render->PushAlpha(0.5f);
    render->SetAlpha(200);
    // SetAlpha has already complained about the open push; that message must not mix with the one
    // expected from the pop.
    ClearLog();
    // The pop expects the alpha its factor gave, (int)(255 * 0.5) = 127, but finds 200. It reports
    // this and still returns to the full alpha below.
    render->PopAlpha();
    EXPECT_TRUE(Reported("oldIntAlpha == (int)(255 * oldFloatAlpha)"));
    EXPECT_EQ(AlphaByte(), 255);
}

TEST_F(DrawingStateTest, PoppingTheBaseEntryIsReportedAndKeepsIt) {
    render->SetAlpha(100);
    render->PopAlpha();
    EXPECT_TRUE(Reported("!_alphaStack.empty()"));
    EXPECT_EQ(AlphaByte(), 100);
    ClearLog();
    // Gives 127 and not half of 100: the base entry left after the refused pop stands for a factor
    // of 1, whatever alpha is current.
    render->PushAlpha(0.5f);
    EXPECT_FALSE(Reported("Assertion failed"));
    EXPECT_EQ(AlphaByte(), 127);
}

TEST_F(DrawingStateTest, PopColorOnEmptyStackIsReported) {
    render->PopColor();
    EXPECT_TRUE(Reported("!_colorStack.empty()"));
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
}

TEST_F(DrawingStateTest, PushAlphaOutOfRangeIsReported) {
    render->PushAlpha(1.5f);
    EXPECT_TRUE(Reported("0.0f <= multiplier && multiplier <= 1.0f"));
    render->PopAlpha();
}

TEST_F(DrawingStateTest, TransformsNestTheLastNamedAppliesFirst) {
    render->Begin2D();
    render->Translate(100, 50, 0);
    // Each new transform works on the point before the ones named earlier, so this turn happens
    // around the origin and the move comes after it.
    render->Rotate(Vector3(0, 0, 1), 90);
    float x, y;
    WorldPoint(10, 0, x, y);  // turned to (0, 10), then moved
    EXPECT_NEAR(x, 100, 1e-4);
    EXPECT_NEAR(y, 60, 1e-4);
    // Keeps the move and the turn, so PopMatrix can drop the scale and send (10, 0) to (100, 60)
    // again.
    render->PushMatrix();
    render->Scale(2, 3, 1);
    WorldPoint(1, 1, x, y);  // (2, 3) turned to (-3, 2), then moved
    EXPECT_NEAR(x, 97, 1e-4);
    EXPECT_NEAR(y, 52, 1e-4);
    render->PopMatrix();
    WorldPoint(10, 0, x, y);
    EXPECT_NEAR(x, 100, 1e-4);
    EXPECT_NEAR(y, 60, 1e-4);
    render->ScaleUniform(0.5f);
    render->LoadIdentity();
    EXPECT_EQ(device->GetTransform(TransformState::World), Matrix::Identity());
    render->End2D();
    render->CheckMatrixStacksEmpty();
    EXPECT_FALSE(Reported("Assertion failed"));
}

TEST_F(DrawingStateTest, OrthoProjectionPutsTheScreenCornersOnTheViewportCornersWithoutAShift) {
    render->Begin2D();
    const Matrix p = device->GetTransform(TransformState::Projection);
    float out[4];
    // On the 800 by 600 screen x and y run from -1 to 1 with y upwards, and depths from -1000 to
    // 1000 become 0 to 1, so depth 0 lands at 0.5. The values are exact, without an offset of half
    // a pixel.
    p.Transform(0, 0, 0, out);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    p.Transform(800, 600, 1000, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_FLOAT_EQ(out[2], 1.0f);
    p.Transform(400, 300, -1000, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_EQ(device->GetTransform(TransformState::View), Matrix::Identity());
    EXPECT_EQ(render->GetMatrixMode(), RenderDevice::MATRIX_WORLD);
    render->End2D();
    // End2D gives the projection of before back.
    EXPECT_EQ(device->GetTransform(TransformState::Projection), Matrix::Identity());
}

TEST_F(DrawingStateTest, ViewportProjectionFillsTheViewport) {
    render->Begin2DViewport(100, 100, 200, 50);
    const Matrix p = device->GetTransform(TransformState::Projection);
    float out[4];
    // Coordinates count from the viewport's own corner: its size (200, 50) maps to (1, 1), and its
    // position (100, 100) plays no part in the projection.
    p.Transform(200, 50, 0, out);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    EXPECT_EQ(device->GetViewport().width, 200);
    render->End2D();
    render->ResetViewport();
    EXPECT_EQ(device->GetViewport().width, 800);
}

TEST_F(DrawingStateTest, TextureModeTranslationIsSetAndUniformScaleKeepsIt) {
    render->SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    render->PushMatrix();
    // Texture coordinates have two parts, so the move is kept in row 2 of the matrix and the third
    // value, 7, goes nowhere.
    render->Translate(0.25f, 0.5f, 7.0f);
    render->Translate(0.125f, 0.75f, 0.0f);  // replaces, not adds
    Matrix t = device->GetTransform(TransformState::Texture0);
    EXPECT_FLOAT_EQ(t.m[2][0], 0.125f);
    EXPECT_FLOAT_EQ(t.m[2][1], 0.75f);
    EXPECT_FLOAT_EQ(t.m[3][2], 0.0f);
    // Sets the diagonal, m[3][3] included, but leaves the move alone: 0.125 does not become 0.25.
    render->ScaleUniform(2.0f);
    t = device->GetTransform(TransformState::Texture0);
    EXPECT_FLOAT_EQ(t.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(t.m[3][3], 2.0f);
    EXPECT_FLOAT_EQ(t.m[2][0], 0.125f);
    EXPECT_FLOAT_EQ(t.m[2][1], 0.75f);
    render->PopMatrix();
    EXPECT_EQ(device->GetTransform(TransformState::Texture0), Matrix::Identity());
    // The mode stays in force until it is changed, so world matrices are selected again.
    render->SetMatrixMode(RenderDevice::MATRIX_WORLD);
}

TEST_F(DrawingStateTest, PopOnEmptyStackIsReportedAndLeavesTheTransform) {
    render->Translate(3, 4, 0);
    const Matrix before = device->GetTransform(TransformState::World);
    render->PopMatrix();
    EXPECT_TRUE(Reported("_currentMatrixStack->size() > 0"));
    EXPECT_EQ(device->GetTransform(TransformState::World), before);
}

// In the world mode that Begin2D selects, PushMatrix uses the stack named _viewMatrixStack. Its
// extra entry stays there from frame to frame, so the report returns each time, while End2D still
// balances the projection stack.
TEST_F(DrawingStateTest, AForgottenPopIsReportedAtTheFrameEndAndTheStackGrows) {
    for (int frame = 1; frame <= 3; ++frame) {
        ClearLog();
        render->Begin2D();
        render->PushMatrix();  // never popped
        render->End2D();
        render->CheckMatrixStacksEmpty();
        EXPECT_TRUE(Reported("_viewMatrixStack.size() == 0"));
        EXPECT_FALSE(Reported("_projectMatrixStack.size() == 0"));
    }
}

TEST_F(DrawingStateTest, BlendModes) {
    struct Case {
        int mode;
        std::uint32_t src, dest;
    };
    // Modes 0 and 1 blend by alpha; 2 and 7 add to what is there. Mode 2 is set before both 0 and
    // 1, so each of them has to change the destination factor back. Tried right after 0, a mode 1
    // that did nothing would pass.
    const Case cases[] = {{2, BlendSrcAlpha, BlendOne}, {0, BlendSrcAlpha, BlendInvSrcAlpha},
                          {2, BlendSrcAlpha, BlendOne}, {1, BlendSrcAlpha, BlendInvSrcAlpha},
                          {2, BlendSrcAlpha, BlendOne}, {7, BlendSrcAlpha, BlendOne}};
    for (const Case& c : cases) {
        render->SetBlendMode(c.mode);
        EXPECT_EQ(device->GetRenderState(RenderState::SrcBlend), c.src) << c.mode;
        EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), c.dest) << c.mode;
    }
}
