/*
 * Checks the two shine effects by reading back the draws captured by a recording device. Each test
 * makes one draw call, then inspects the number of draws, their blend state and the position,
 * texture coordinates and alpha of chosen corners. Both effects must draw with additive blending
 * and leave the destination blend at inverse source alpha afterwards.
 */
#include "core/Color.h"
#include "RecordingRender.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"

using namespace platform::gpu;

namespace {

class ShineTest : public RecordingRender {
protected:
    // Alpha is the top byte of the packed colour: 0x8DFF8040 gives 0x8D, which is 141.
    static int Alpha(const TexturedVertex& v) { return static_cast<int>(v.diffuse >> 24); }
};

}  // namespace

TEST_F(ShineTest, StripsBeforeTheSweepShowNothing) {
    render->DrawShineStrips(250, 40, 256, 64, 25, -1.0f);
    EXPECT_TRUE(device->Draws().empty());
    // The blend state must hold on this path too, where no strip is drawn.
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), BlendInvSrcAlpha);
}

TEST_F(ShineTest, StripsAreAdditiveGradientsCentredOnTheirPosition) {
    render->SetColor(Color(0, 0, 0, 0));  // the strips ignore the current colour
    render->DrawShineStrips(250, 40, 256, 64, 25, 0.5f);
    const auto& draws = device->Draws();
    // Strips 5 to 21 have a visible corner (strip 21 only on its left); each is drawn twice.
    ASSERT_EQ(draws.size(), 34u);
    for (const RecordedDraw& d : draws) {
        EXPECT_EQ(d.state.Get(RenderState::SrcBlend), BlendSrcAlpha);
        EXPECT_EQ(d.state.Get(RenderState::DestBlend), BlendOne);
    }
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), BlendInvSrcAlpha);
    // Visible strips start at 5 and take two draws each, so strip 12 is at index 2 x 7 = 14 and
    // its repeat at 15.
    const RecordedDraw& strip12 = draws[2 * (12 - 5)];
    const TexturedVertex left = strip12.At<TexturedVertex>(0), right = strip12.At<TexturedVertex>(3);
    EXPECT_EQ(Alpha(left), 222);
    EXPECT_EQ(Alpha(right), 255);
    EXPECT_EQ(right.diffuse & 0xFFFFFF, 0xFFFFFFu);
    // Strips are 10 wide: strip 12 spans 120 to 130, and strip 5, the first drawn, starts at 50.
    EXPECT_FLOAT_EQ(left.x, 120.0f);
    EXPECT_FLOAT_EQ(right.x, 130.0f);
    EXPECT_FLOAT_EQ(right.y, 40.0f);
    EXPECT_FLOAT_EQ(right.u, 130.0f / 256);
    EXPECT_FLOAT_EQ(right.v, 40.0f / 64);
    EXPECT_EQ(draws[15].vertices, draws[14].vertices);
    EXPECT_FLOAT_EQ(draws[0].At<TexturedVertex>(0).x, 50.0f);
    EXPECT_EQ(Alpha(draws[33].At<TexturedVertex>(3)), 0);
}

TEST_F(ShineTest, CellGlintsOverTheTopLeftOfThePicture) {
    RectangleTexture picture;
    // The image is smaller than its texture, so the test can tell that coordinates are divided by
    // the texture size, 128 x 64, and not by 100 x 50.
    picture._imageWidth = 100;
    picture._imageHeight = 50;
    picture._textureWidth = 128;
    picture._textureHeight = 64;
    render->DrawShineCell(&picture, 1.0f, 1.0f, 200, 0x00FF8040);
    const auto& draws = device->Draws();
    // A grid of 5 x 5 cells, one draw each, running along x first: index 4 ends the first row and
    // index 24 is the far corner.
    ASSERT_EQ(draws.size(), 25u);
    EXPECT_EQ(draws[0].state.Get(RenderState::DestBlend), BlendOne);
    EXPECT_EQ(device->GetRenderState(RenderState::DestBlend), BlendInvSrcAlpha);
    // Corner (0, 0): t = 1 - 5/10 x 1/2 = 0.75, sin(0.75 pi) x 200 = 141.
    const TexturedVertex bl = draws[0].At<TexturedVertex>(0);
    // The glint fills the alpha byte, 141 = 0x8D, while the colour passed in keeps its lower three
    // bytes.
    EXPECT_EQ(bl.diffuse, 0x8DFF8040u);
    EXPECT_FLOAT_EQ(bl.v, 10.0f / 64);
    // Corner (5, 0): t = 1 - 1/2 = 0.5, the full glint.
    EXPECT_EQ(Alpha(draws[4].At<TexturedVertex>(1)), 200);
    // The last cell's top-right corner (5, 5).
    const TexturedVertex tr = draws[24].At<TexturedVertex>(3);
    // Five cells of 8 reach 40. Over that height v runs from 10/64 to 50/64, which leaves out the
    // first 10 of the image's 50 rows.
    EXPECT_FLOAT_EQ(tr.x, 40.0f);
    EXPECT_FLOAT_EQ(tr.y, 40.0f);
    EXPECT_FLOAT_EQ(tr.u, 40.0f / 128);
    EXPECT_FLOAT_EQ(tr.v, 50.0f / 64);
    EXPECT_EQ(Alpha(tr), 141);
    // The picture was bound for it (never uploaded: reported, drawn untextured).
    EXPECT_TRUE(Reported("Не вызван Upload текстуры #"));
}
