/*
 * Checks the vertices and render states that quad drawing hands to the device, using a device that
 * records its draws. A test draws, fetches the record through OnlyDraw and compares corners with
 * ExpectVertex. Draws pile up in the record, so a test that draws repeatedly calls ClearRecord in
 * between. Direct quads arrive as a strip of four vertices, whereas QuadBuffer keeps six per quad
 * in its own array and reaches the device only when it is drawn.
 */
#include <functional>

#include "core/Color.h"
#include "RecordingRender.h"
#include "render/TexturedVertex.h"

using namespace platform::gpu;

namespace {

class QuadsTest : public RecordingRender {
protected:
    // The one draw recorded since the last ClearRecord.
    const RecordedDraw& OnlyDraw() {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions
        // returning void. With several draws the count fails and the last one is examined.
        EXPECT_EQ(device->Draws().size(), 1u);
        return device->Draws().back();
    }

    // Depth is expected to be 0, so quads with corners of their own depth are checked field by
    // field instead. Colours are compared exactly, coordinates within float rounding.
    static void ExpectVertex(const TexturedVertex& v, float x, float y, float u, float vv, std::uint32_t color) {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.u, u);
        EXPECT_FLOAT_EQ(v.v, vv);
        EXPECT_EQ(v.diffuse, color);
    }
};

}  // namespace

TEST_F(QuadsTest, QuadIsAStripOfFourCornersInTheCurrentColour) {
    render->SetColor(Color(10, 20, 30, 200));
    render->DrawTexturedQuad(10, 20, 30, 40);
    const RecordedDraw& d = OnlyDraw();
    EXPECT_EQ(d.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(d.primitiveCount, 2);
    EXPECT_EQ(d.stride, 24);
    EXPECT_EQ(d.state.vertexFormat, 0x142u);
    ASSERT_EQ(d.VertexCount(), 4);
    // Alpha, red, green, blue from the top byte down: 200, 10, 20, 30 are C8, 0A, 14, 1E.
    const std::uint32_t c = 0xC80A141E;
    // The strip order is (x, y), (x + w, y), (x, y + h), (x + w, y + h), here with x + w = 40 and
    // y + h = 60. The v coordinate rises with y.
    ExpectVertex(d.At<TexturedVertex>(0), 10, 20, 0, 0, c);
    ExpectVertex(d.At<TexturedVertex>(1), 40, 20, 1, 0, c);
    ExpectVertex(d.At<TexturedVertex>(2), 10, 60, 0, 1, c);
    ExpectVertex(d.At<TexturedVertex>(3), 40, 60, 1, 1, c);
}

TEST_F(QuadsTest, TextureCoordinateVariants) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        // The two opposite corners and the texture edges expected at them; x1 and y1 are position
        // plus size, not the size passed in.
        float x0, y0, x1, y1, uL, uR, vB, vT;
    };
    // The "uv float" row passes its edges in falling order, so sorting them would fail. The
    // "inset" row moves each edge inwards by 0.125, giving 0.125 and 0.875.
    const Case cases[] = {
        {"float", [&] { render->DrawTexturedQuadF(1.5f, 2.5f, 3, 4); }, 1.5f, 2.5f, 4.5f, 6.5f, 0, 1, 0, 1},
        {"uv", [&] { render->DrawTexturedQuadUV(Rect(1, 2, 3, 4), 0.1f, 0.2f, 0.3f, 0.4f); }, 1, 2, 4, 6, 0.1f, 0.2f, 0.3f, 0.4f},
        {"uv float", [&] { render->DrawTexturedQuadUVF(1, 2, 3, 4, 0.4f, 0.3f, 0.2f, 0.1f); }, 1, 2, 4, 6, 0.4f, 0.3f, 0.2f, 0.1f},
        // A 100 x 50 picture padded to 128 x 64: upright, without the padding.
        {"part", [&] { render->DrawTexturedQuadPart(5, 6, 100, 50, 100 / 128.0f, 50 / 64.0f); }, 5, 6, 105, 56, 0, 0.78125f, 0, 0.78125f},
        {"inset", [&] { render->DrawTexturedQuadInset(0, 0, 8, 8, 0.125f); }, 0, 0, 8, 8, 0.125f, 0.875f, 0.125f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->ClearRecord();
        c.draw();
        const RecordedDraw& d = OnlyDraw();
        ASSERT_EQ(d.VertexCount(), 4);
        // No colour is set in this test, so the vertices carry opaque white.
        ExpectVertex(d.At<TexturedVertex>(0), c.x0, c.y0, c.uL, c.vB, 0xFFFFFFFF);
        ExpectVertex(d.At<TexturedVertex>(1), c.x1, c.y0, c.uR, c.vB, 0xFFFFFFFF);
        ExpectVertex(d.At<TexturedVertex>(2), c.x0, c.y1, c.uL, c.vT, 0xFFFFFFFF);
        ExpectVertex(d.At<TexturedVertex>(3), c.x1, c.y1, c.uR, c.vT, 0xFFFFFFFF);
    }
}

TEST_F(QuadsTest, CornersKeepTheirDepth) {
    // Depths 1 to 4 differ, so a swapped corner shows. The arguments come in strip order.
    render->DrawTexturedQuadCorners(Vector3(0, 0, 1), Vector3(10, 1, 2), Vector3(1, 10, 3), Vector3(11, 11, 4), 0, 1, 0, 1);
    const RecordedDraw& d = OnlyDraw();
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(1).x, 10);
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(1).y, 1);
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(2).z, 3);
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(3).z, 4);
}

TEST_F(QuadsTest, InvisibleColourDrawsNothingButAGradientWithOneVisibleCornerDraws) {
    // Only alpha is zero while red, green and blue are full, so it must be alpha that suppresses
    // the draw.
    render->SetColor(Color(255, 255, 255, 0));
    render->DrawTexturedQuad(0, 0, 1, 1);
    render->DrawTexturedQuadF(0, 0, 1, 1);
    render->DrawTexturedQuadUV(Rect(0, 0, 1, 1), 0, 1, 0, 1);
    render->DrawTexturedQuadUVF(0, 0, 1, 1, 0, 1, 0, 1);
    render->DrawTexturedQuadPart(0, 0, 1, 1, 1, 1);
    render->DrawTexturedQuadInset(0, 0, 1, 1, 0);
    render->DrawTexturedQuadCorners(Vector3(), Vector3(), Vector3(), Vector3(), 0, 1, 0, 1);
    render->DrawTexturedQuadUVOriented(Rect(0, 0, 1, 1), 0, 1, 0, 1, 0);
    EXPECT_TRUE(device->Draws().empty());
    // Alpha 1 is the smallest that counts as visible.
    const Color none(255, 255, 255, 0), faint(1, 2, 3, 1);
    render->DrawGradientQuad(Vector3(), Vector3(), Vector3(), Vector3(), none, none, none, none, 0, 1, 0, 1);
    EXPECT_TRUE(device->Draws().empty());
    // The current colour still has alpha 0 here, so a gradient is judged by its corner colours
    // alone.
    render->DrawGradientQuad(Vector3(), Vector3(), Vector3(), Vector3(), none, none, none, faint, 0, 1, 0, 1);
    const RecordedDraw& d = OnlyDraw();
    // The visible corner keeps its own colour, and the invisible ones are sent with alpha 0 rather
    // than being changed.
    EXPECT_EQ(d.At<TexturedVertex>(3).diffuse, 0x01010203u);
    EXPECT_EQ(d.At<TexturedVertex>(0).diffuse, 0x00FFFFFFu);
}

TEST_F(QuadsTest, OrientationsTurnTheTextureAndQuarterTurnsTheRectangle) {
    struct UV {
        float u, v;
    };
    struct Case {
        int orientation;
        // The drawn size, which orientations 1 and 3 swap to 40 x 100. The rectangle keeps its (5,
        // 6) corner instead of turning about its centre.
        float w, h;
        UV corners[4];  // bottom-left, bottom-right, top-left, top-right
    };
    // uLeft 0.1, uRight 0.2, vBottom 0.3, vTop 0.4 on a 100 x 40 rectangle.
    const Case cases[] = {
        {0, 100, 40, {{0.1f, 0.3f}, {0.2f, 0.3f}, {0.1f, 0.4f}, {0.2f, 0.4f}}},
        {1, 40, 100, {{0.2f, 0.3f}, {0.2f, 0.4f}, {0.1f, 0.3f}, {0.1f, 0.4f}}},
        {2, 100, 40, {{0.2f, 0.4f}, {0.1f, 0.4f}, {0.2f, 0.3f}, {0.1f, 0.3f}}},
        {3, 40, 100, {{0.1f, 0.4f}, {0.1f, 0.3f}, {0.2f, 0.4f}, {0.2f, 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        device->ClearRecord();
        render->DrawTexturedQuadUVOriented(Rect(5, 6, 100, 40), 0.1f, 0.2f, 0.3f, 0.4f, c.orientation);
        const RecordedDraw& d = OnlyDraw();
        // Positions in strip order, matching the order of the corners table. In orientation 1, v
        // goes from 0.3 to 0.4 along x and u from 0.2 to 0.1 along y.
        const float xs[4] = {5, 5 + c.w, 5, 5 + c.w}, ys[4] = {6, 6, 6 + c.h, 6 + c.h};
        for (int i = 0; i < 4; ++i)
            ExpectVertex(d.At<TexturedVertex>(i), xs[i], ys[i], c.corners[i].u, c.corners[i].v, 0xFFFFFFFF);
    }
    device->ClearRecord();
    // Only 0 to 3 are orientations; the values just outside are ignored, not wrapped round.
    render->DrawTexturedQuadUVOriented(Rect(5, 6, 100, 40), 0, 1, 0, 1, 4);
    render->DrawTexturedQuadUVOriented(Rect(5, 6, 100, 40), 0, 1, 0, 1, -1);
    EXPECT_TRUE(device->Draws().empty());
}

TEST_F(QuadsTest, StripWithDepthTestSwitchesDepthOnForItselfOnly) {
    // Three triangles in a strip need 3 + 2 = 5 vertices; the count passed is that of triangles.
    TexturedVertex strip[5] = {};
    render->DrawStripWithDepthTest(strip, 3);
    const RecordedDraw& d = OnlyDraw();
    EXPECT_EQ(d.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(d.primitiveCount, 3);
    // The state stored with the draw shows depth testing on, while the device's state afterwards
    // shows it off again.
    EXPECT_EQ(d.state.Get(RenderState::ZEnable), 1u);
    EXPECT_EQ(d.state.Get(RenderState::ZFunc), CmpLessEqual);
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 0u);
}

TEST_F(QuadsTest, QuadBufferLaysOutTwoTrianglesPerQuad) {
    QuadBuffer& buffer = render->EffectsBuffer();
    buffer.SetQuad(0, Color(255, 0, 0, 255), 10, 20, 30, 40);
    const TexturedVertex* v = &buffer.Vertices()[0];
    const std::uint32_t red = 0xFFFF0000;
    // The triangles are vertices 0, 1, 2 and 3, 4, 5. They share a diagonal, so vertex 3 repeats 1
    // and vertex 4 repeats 2.
    ExpectVertex(v[0], 10, 20, 0, 0, red);
    ExpectVertex(v[1], 40, 20, 1, 0, red);
    ExpectVertex(v[2], 10, 60, 0, 1, red);
    ExpectVertex(v[3], 40, 20, 1, 0, red);
    ExpectVertex(v[4], 10, 60, 0, 1, red);
    ExpectVertex(v[5], 40, 60, 1, 1, red);
}

TEST_F(QuadsTest, RotatedQuadTurnsAboutItsCentre) {
    QuadBuffer& buffer = render->ParticleBuffer();
    // Position is the centre, (100, 50), unlike SetQuad, which takes a corner. The size is 20 x
    // 10, so the unturned corners lie 10 and 5 away.
    buffer.SetRotatedQuad(1, 100, 50, 20, 10, 3.14159265f / 2, Color(0, 0, 255, 128), 0.1f, 0.2f, 0.3f, 0.4f);
    const TexturedVertex* v = &buffer.Vertices()[6];
    // A float quarter turn has a cosine that is not exactly zero, so positions are compared with a
    // tolerance.
    const float eps = 1e-4f;
    // (-10, -5) turned a quarter: (5, -10).
    EXPECT_NEAR(v[0].x, 105, eps);
    EXPECT_NEAR(v[0].y, 40, eps);
    EXPECT_FLOAT_EQ(v[0].u, 0.1f);
    EXPECT_FLOAT_EQ(v[0].v, 0.3f);
    // (+10, +5) turned: (-5, 10).
    EXPECT_NEAR(v[5].x, 95, eps);
    EXPECT_NEAR(v[5].y, 60, eps);
    EXPECT_FLOAT_EQ(v[5].u, 0.2f);
    EXPECT_FLOAT_EQ(v[5].v, 0.4f);
    // Compared exactly, since the shared corners must coincide for the two triangles to meet
    // without a gap.
    EXPECT_EQ(v[3].x, v[1].x);
    EXPECT_EQ(v[4].y, v[2].y);
    EXPECT_EQ(v[2].diffuse, 0x800000FFu);
    // Quad 0 untouched.
    EXPECT_EQ(buffer.Vertices()[0].diffuse, 0u);
}

TEST_F(QuadsTest, ACentredQuadCarriesTheWholePictureAndTheDeviceColourGiven) {
    QuadBuffer& buffer = render->ParticleBuffer();
    // Here the colour is already packed and comes first. With angle 0 the corners are exact: 100 -
    // 10 = 90 and 50 - 5 = 45.
    buffer.SetRotatedQuadCentered(0x80402010u, 2, 100, 50, 20, 10, 0.0f);
    // Quad 2 starts at vertex 2 x 6 = 12.
    const TexturedVertex* v = &buffer.Vertices()[12];
    const std::uint32_t c = 0x80402010u;
    ExpectVertex(v[0], 90, 45, 0, 0, c);
    ExpectVertex(v[1], 110, 45, 1, 0, c);
    ExpectVertex(v[2], 90, 55, 0, 1, c);
    ExpectVertex(v[3], 110, 45, 1, 0, c);
    ExpectVertex(v[4], 90, 55, 0, 1, c);
    ExpectVertex(v[5], 110, 55, 1, 1, c);
    // An index past the batch writes nothing.
    buffer.SetRotatedQuadCentered(c, buffer.QuadCount(), 0, 0, 1, 1, 0.0f);
    // The last valid index is QuadCount() - 1, so these two calls test both borders.
    buffer.SetRotatedQuadCentered(c, -1, 0, 0, 1, 1, 0.0f);
    EXPECT_EQ(buffer.Vertices().size(), 6u * buffer.QuadCount());
}

TEST_F(QuadsTest, QuadBufferDrawsTheFirstQuadsAsOneTriangleList) {
    QuadBuffer& buffer = render->ParticleBuffer();
    // Three quads are filled but two are drawn: 2 x 6 = 12 vertices and 4 triangles, all in one
    // draw.
    for (int i = 0; i < 3; ++i) buffer.SetQuad(i, Color(1, 2, 3, 255), 10.0f * i, 0, 5, 5);
    buffer.Draw(2);
    EXPECT_EQ(buffer.VertexCount(), 12);
    const RecordedDraw& d = OnlyDraw();
    EXPECT_TRUE(d.fromBuffer);
    EXPECT_EQ(d.type, PrimitiveType::TriangleList);
    EXPECT_EQ(d.primitiveCount, 4);
    ASSERT_EQ(d.VertexCount(), 12);
    // Vertex 6 is the first corner of quad 1, placed at x = 10.
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(6).x, 10.0f);
    EXPECT_EQ(d.state.vertexFormat, 0x142u);
}

TEST_F(QuadsTest, DrawWithAlphaFadesByShiftingAndKeepsTheStoredColours) {
    QuadBuffer& buffer = render->ParticleBuffer();
    buffer.SetQuad(0, Color(9, 8, 7, 255), 0, 0, 1, 1);
    buffer.SetQuad(1, Color(9, 8, 7, 100), 0, 0, 1, 1);
    // With nothing pushed the alpha byte is 255, and dividing by 256 instead of 255 still takes a
    // step off: 65025 / 256 gives 254.
    buffer.DrawWithAlpha(2);
    {
        const RecordedDraw& d = OnlyDraw();
        EXPECT_EQ(d.At<TexturedVertex>(0).diffuse, 0xFE090807u);  // 255 x 255 / 256
        EXPECT_EQ(d.At<TexturedVertex>(6).diffuse, 0x63090807u);  // 100 x 255 / 256
    }
    // Fading applies to what is sent, so the stored alpha stays 255 and can be faded anew at the
    // next draw.
    EXPECT_EQ(buffer.Vertices()[0].diffuse, 0xFF090807u);
    device->ClearRecord();
    render->PushAlpha(0.5f);  // alpha byte 127
    buffer.DrawWithAlpha(1);
    // 255 x 127 = 32385, and divided by 256 that is 126, or 0x7E.
    EXPECT_EQ(OnlyDraw().At<TexturedVertex>(0).diffuse, 0x7E090807u);
    render->PopAlpha();
}

TEST_F(QuadsTest, QuadBufferIgnoresIndicesOutsideItAndClampsTheDrawCount) {
    QuadBuffer& buffer = render->ParticleBuffer();
    // The buffer holds 300 quads, so 300 is the first index outside it.
    buffer.SetQuad(300, Color(1, 1, 1, 255), 0, 0, 1, 1);
    buffer.SetRotatedQuad(-1, 0, 0, 1, 1, 0, Color(1, 1, 1, 255), 0, 1, 0, 1);
    buffer.Draw(1000);
    const RecordedDraw& d = OnlyDraw();
    // A count of 1000 is cut to the 300 quads held, at two triangles each.
    EXPECT_EQ(d.primitiveCount, 600);
}
