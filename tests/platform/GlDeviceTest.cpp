#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "TestSupport.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/gl/GlBackend.h"
#include "platform/gpu/gl/GlContext.h"
#include "platform/gpu/gl/GlDrawList.h"
#include "platform/gpu/gl/TexelQuad.h"
#include "platform/window/Window.h"

using namespace platform;
using namespace platform::gpu;

namespace {

struct Vertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "the game's vertex layout");

constexpr std::uint32_t kFvf = FvfXyz | FvfDiffuse | FvfTex1;

// Screen-pixel projection, y up, depth -1000..1000 to 0..1.
Matrix Ortho(float w, float h) {
    Matrix m = Matrix::Zero();
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    m.m[2][2] = 1.0f / 2000.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    m.m[3][2] = 1000.0f / 2000.0f;
    m.m[3][3] = 1.0f;
    return m;
}

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr int W = 64;
    static constexpr int H = 48;

    void SetUp() override { Open(W, H); }

    void Open(int w, int h) {
        ASSERT_TRUE(window.Create("gpu", w, h, false, false));
        backend = new GlBackend();
        PresentParameters p;
        p.backBufferWidth = w;
        p.backBufferHeight = h;
        p.backBufferFormat = Format::X8R8G8B8;
        p.windowed = true;
        p.swapEffect = SwapEffect::Copy;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = Format::D16;
        params = p;
        device = backend->CreateDevice(&window, p);
        ASSERT_NE(device, nullptr);
        device->SetTransform(TransformState::Projection, Ortho(static_cast<float>(w), static_cast<float>(h)));
        device->SetRenderState(RenderState::CullMode, CullNone);
        device->SetVertexShader(kFvf);
    }

    void TearDown() override {
        if (device) device->Release();
        if (backend) backend->Release();
    }

    // A texture filled with one B, G, R, A pixel value per texel, bottom row first.
    Texture* MakeTexture(int w, int h, const std::vector<std::uint32_t>& argb, Format f = Format::A8R8G8B8) {
        Texture* t = device->CreateTexture(w, h, f);
        if (!t) return nullptr;
        Texture::LockedRect r;
        EXPECT_TRUE(t->Lock(r));
        std::memcpy(r.bits, argb.data(), argb.size() * 4);
        t->Unlock();
        return t;
    }

    void Quad(float x, float y, float w, float h, std::uint32_t color, float u0 = 0, float u1 = 1, float v0 = 0,
              float v1 = 1) {
        Vertex v[4] = {{x, y, 0, color, u0, v0},
                       {x + w, y, 0, color, u1, v0},
                       {x, y + h, 0, color, u0, v1},
                       {x + w, y + h, 0, color, u1, v1}};
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex));
    }

    FrameImage Read() {
        FrameImage image;
        EXPECT_TRUE(device->ReadBackBuffer(image));
        return image;
    }

    // (x, y) in device pixels from the bottom-left, as the quads are placed.
    std::uint32_t At(const FrameImage& image, int x, int y) { return image.PixelRgba(x, image.height - 1 - y); }

    Window window;
    Backend* backend = nullptr;
    Device* device = nullptr;
    PresentParameters params;
};

}  // namespace

TEST_F(GlDeviceTest, ClearFillsOnlyTheViewportCountedFromTheTop) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFFFF0000, 1.0f, 0);
    Viewport top;
    top.width = W;
    top.height = H / 2;
    device->SetViewport(top);
    device->Clear(ClearTarget, 0xFF00FF00, 1.0f, 0);
    FrameImage image = Read();
    ASSERT_EQ(image.width, W);
    ASSERT_EQ(image.height, H);
    EXPECT_EQ(image.PixelRgba(5, 2), 0x00FF00FFu);       // top rows
    EXPECT_EQ(image.PixelRgba(5, H - 2), 0xFF0000FFu);   // bottom rows untouched
}

TEST_F(GlDeviceTest, TextureBytesAreBlueGreenRedAlphaWithRowZeroAtTheBottom) {
    // 2 x 2: bottom row red, green; top row blue, white.
    Texture* t = MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE(t, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, t);
    Quad(0, 0, 20, 20, 0xFFFFFFFF);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(At(image, 15, 5), 0x00FF00FFu);
    EXPECT_EQ(At(image, 5, 15), 0x0000FFFFu);
    EXPECT_EQ(At(image, 15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 25, 5), 0x000000FFu);  // outside the quad
    t->Release();
}

TEST_F(GlDeviceTest, QuadCoversExactlyItsPixels) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, nullptr);
    Quad(10, 10, 10, 10, 0xFFFFFFFF);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 19, 19), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 9, 10), 0x000000FFu);
    EXPECT_EQ(At(image, 20, 10), 0x000000FFu);
    EXPECT_EQ(At(image, 10, 9), 0x000000FFu);
    EXPECT_EQ(At(image, 10, 20), 0x000000FFu);
}

struct StageCase {
    const char* name;
    std::uint32_t colorOp, colorArg1;
    std::uint32_t texel, diffuse;
    std::uint32_t expectedRgba;
};

TEST_F(GlDeviceTest, StageOperationsCombineTextureAndVertexColour) {
    const StageCase cases[] = {
        {"modulate", OpModulate, ArgTexture, 0xFF808080, 0xFF80FF40, 0x408020FF},
        {"add", OpAdd, ArgTexture, 0xFF404040, 0xFF102030, 0x506070FF},
        {"add saturates", OpAdd, ArgTexture, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},
        {"vertex colour only", OpSelectArg1, ArgDiffuse, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF},
    };
    Texture* t = nullptr;
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        t = MakeTexture(1, 1, {c.texel});
        ASSERT_NE(t, nullptr);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetTexture(0, t);
        device->SetTextureStageState(0, TextureStageState::ColorOp, c.colorOp);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, c.colorArg1);
        Quad(0, 0, 8, 8, c.diffuse);
        FrameImage image = Read();
        const std::uint32_t got = At(image, 4, 4);
        for (int shift = 8; shift < 32; shift += 8) {
            const int e = (c.expectedRgba >> shift) & 0xFF, g = (got >> shift) & 0xFF;
            EXPECT_NEAR(g, e, 1) << std::hex << got;
        }
        device->SetTexture(0, nullptr);
        t->Release();
    }
}

TEST_F(GlDeviceTest, TextureAlphaModulatedByVertexAlphaWithAlphaTestAndBlending) {
    // Left texel fully transparent, right one half transparent.
    Texture* t = MakeTexture(2, 1, {0x00FFFFFF, 0x80FFFFFF});
    ASSERT_NE(t, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);  // blue
    device->SetTexture(0, t);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaRef, 1);
    device->SetRenderState(RenderState::AlphaFunc, CmpGreaterEqual);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    Quad(0, 0, 20, 10, 0xFFFF0000);  // red vertices
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0x0000FFFFu);
    const std::uint32_t half = At(image, 15, 5);
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 127, 2);

    // Additive: source alpha and one.
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000080, 1.0f, 0);
    device->SetRenderState(RenderState::DestBlend, BlendOne);
    Quad(0, 0, 20, 10, 0xFFFF0000);
    image = Read();
    const std::uint32_t added = At(image, 15, 5);
    EXPECT_NEAR(static_cast<int>(added >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((added >> 8) & 0xFF), 128, 2);
    t->Release();
}

TEST_F(GlDeviceTest, CullModesDropTheFacesTurnedAsNamedOnScreen) {
    // With y up, (0,0) (10,0) (0,10) runs counter-clockwise as the player sees it.
    struct Case {
        std::uint32_t cull;
        bool counterClockwiseShown;
        bool clockwiseShown;
    };
    const Case cases[] = {{CullNone, true, true}, {CullCCW, false, true}, {CullCW, true, false}};
    device->SetTexture(0, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cull);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetRenderState(RenderState::CullMode, c.cull);
        Vertex counter[3] = {{0, 0, 0, 0xFFFF0000, 0, 0}, {10, 0, 0, 0xFFFF0000, 0, 0}, {0, 10, 0, 0xFFFF0000, 0, 0}};
        Vertex clockwise[3] = {{20, 0, 0, 0xFF00FF00, 0, 0}, {20, 10, 0, 0xFF00FF00, 0, 0}, {30, 0, 0, 0xFF00FF00, 0, 0}};
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, counter, sizeof(Vertex));
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise, sizeof(Vertex));
        const FrameImage image = Read();
        EXPECT_EQ(At(image, 2, 2), c.counterClockwiseShown ? 0xFF0000FFu : 0x000000FFu);
        EXPECT_EQ(At(image, 22, 2), c.clockwiseShown ? 0x00FF00FFu : 0x000000FFu);
        device->Present();
    }
    device->SetRenderState(RenderState::CullMode, CullNone);
}

TEST_F(GlDeviceTest, AWindowWithoutAlphaGivesEveryDrawAnOpaqueDestination) {
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // Half-transparent white, blended as usual: it would leave alpha below one where alpha is kept.
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    Quad(0, 0, 40, 10, 0x80FFFFFF);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5) & 0xFF, 0xFFu) << "read as the window shows it";
    struct Case {
        const char* name;
        std::uint32_t src, dest;
        float x;
        std::uint32_t expected;
    };
    // Over the grey: red scaled by the destination's alpha, or the grey kept by its inverse.
    const Case cases[] = {{"destination alpha", BlendDestAlpha, BlendZero, 0, 0xFF0000FFu},
                          {"inverse destination alpha", BlendOne, BlendInvDestAlpha, 20, 0xFF0000FFu}};
    for (const Case& c : cases) {
        device->SetRenderState(RenderState::SrcBlend, c.src);
        device->SetRenderState(RenderState::DestBlend, c.dest);
        Quad(c.x, 0, 10, 10, 0xFFFF0000);
    }
    image = Read();
    for (const Case& c : cases) EXPECT_EQ(At(image, static_cast<int>(c.x) + 5, 5), c.expected) << c.name;
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}

TEST_F(GlDeviceTest, DepthIsTestedButNotWrittenWhenWritesAreOff) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    Quad(0, 0, 10, 10, 0xFFFF0000);
    Quad(0, 0, 10, 10, 0xFF00FF00);  // same depth, later: drawn over
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0x00FF00FFu);
    // With writes on, an equal depth still passes the less-or-equal test.
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    Quad(0, 0, 10, 10, 0xFF0000FF);
    image = Read();
    EXPECT_EQ(At(image, 5, 5), 0x0000FFFFu);
}

TEST_F(GlDeviceTest, VertexBufferDrawsTriangleLists) {
    VertexBuffer* vb = device->CreateVertexBuffer(6 * 24 * 2, kFvf);
    ASSERT_NE(vb, nullptr);
    Vertex* v = static_cast<Vertex*>(vb->Lock(0, 6 * 24 * 2));
    ASSERT_NE(v, nullptr);
    auto quad = [](Vertex* o, float x, std::uint32_t c) {
        o[0] = {x, 0, 0, c, 0, 0};
        o[1] = {x + 10, 0, 0, c, 1, 0};
        o[2] = {x, 10, 0, c, 0, 1};
        o[3] = o[1];
        o[4] = o[2];
        o[5] = {x + 10, 10, 0, c, 1, 1};
    };
    quad(v, 0, 0xFFFF0000);
    quad(v + 6, 20, 0xFF00FF00);
    vb->Unlock();
    EXPECT_EQ(vb->Lock(0, 100000), nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, vb, 24);
    device->DrawPrimitive(PrimitiveType::TriangleList, 0, 4);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(At(image, 25, 5), 0x00FF00FFu);
    // Drawing past the end of the buffer draws nothing.
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->DrawPrimitive(PrimitiveType::TriangleList, 6, 4);
    image = Read();
    EXPECT_EQ(At(image, 25, 5), 0x000000FFu);
    vb->Release();
}

TEST_F(GlDeviceTest, ABatchRefilledBetweenDrawsKeepsWhatEachDrawWasGivenAndTheRestOfIt) {
    // One batch of two quads: drawn, then its first quad moved and drawn again, as the particles of
    // several emitters pass through one batch in a frame.
    VertexBuffer* vb = device->CreateVertexBuffer(6 * 24 * 2, kFvf);
    ASSERT_NE(vb, nullptr);
    auto quad = [](Vertex* o, float x, std::uint32_t c) {
        o[0] = {x, 0, 0, c, 0, 0};
        o[1] = {x + 10, 0, 0, c, 1, 0};
        o[2] = {x, 10, 0, c, 0, 1};
        o[3] = o[1];
        o[4] = o[2];
        o[5] = {x + 10, 10, 0, c, 1, 1};
    };
    Vertex* v = static_cast<Vertex*>(vb->Lock(0, 6 * 24 * 2));
    ASSERT_NE(v, nullptr);
    quad(v, 0, 0xFFFF0000);
    quad(v + 6, 40, 0xFF0000FF);
    vb->Unlock();
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, vb, 24);
    device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2);
    v = static_cast<Vertex*>(vb->Lock(0, 6 * 24));
    ASSERT_NE(v, nullptr);
    quad(v, 20, 0xFF00FF00);
    vb->Unlock();
    device->SetStreamSource(0, vb, 24);
    device->DrawPrimitive(PrimitiveType::TriangleList, 0, 4);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0xFF0000FFu) << "the first draw keeps the quad it was given";
    EXPECT_EQ(At(image, 25, 5), 0x00FF00FFu);
    EXPECT_EQ(At(image, 45, 5), 0x0000FFFFu) << "the part not written again stays";
    vb->Release();
}

TEST_F(GlDeviceTest, TextureTransformTranslatesTextureCoordinates) {
    // 2 x 1: red, green. Shifting u by half a texture shows green on the left.
    Texture* t = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    ASSERT_NE(t, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, t);
    Matrix shift = Matrix::Identity();
    shift.m[2][0] = 0.5f;
    device->SetTransform(TransformState::Texture0, shift);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags, TransformCount2);
    Quad(0, 0, 20, 10, 0xFFFFFFFF);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 5, 5), 0x00FF00FFu);
    EXPECT_EQ(At(image, 15, 5), 0xFF0000FFu);
    t->Release();
}

TEST_F(GlDeviceTest, LossIsOnlyEverSimulatedAndEndsWithReset) {
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
    device->SimulateLoss(Result::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceLost);
    device->SimulateLoss(Result::DeviceNotReset);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::DeviceNotReset);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    EXPECT_EQ(device->Reset(device->GetPresentParameters()), Result::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
    // A reset returns every state to its start.
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(device->GetTransform(TransformState::Projection), Matrix::Identity());
}

TEST_F(GlDeviceTest, TexturesKeepTheContextUntilTheyAreReleased) {
    const int before = GlContext::LiveCount();
    Texture* t = MakeTexture(1, 1, {0xFF102030});
    ASSERT_NE(t, nullptr);
    device->Release();
    device = nullptr;
    EXPECT_EQ(GlContext::LiveCount(), before);
    Texture::LockedRect r;
    ASSERT_TRUE(t->Lock(r));
    std::uint32_t texel;
    std::memcpy(&texel, r.bits, 4);
    EXPECT_EQ(texel, 0xFF102030u);
    t->Unlock();
    t->Release();
    EXPECT_EQ(GlContext::LiveCount(), before - 1);
}

TEST_F(GlDeviceTest, WindowGoingFirstLeavesTexturesInert) {
    const int before = GlContext::LiveCount();
    Texture* t = MakeTexture(1, 1, {0xFF102030});
    ASSERT_NE(t, nullptr);
    window.Destroy();
    EXPECT_EQ(GlContext::LiveCount(), before - 1);
    Texture::LockedRect r;
    EXPECT_TRUE(t->Lock(r));
    t->Unlock();
    t->Release();
    device->Clear(ClearTarget, 0, 1.0f, 0);
    Quad(0, 0, 1, 1, 0xFFFFFFFF);
    device->Present();
    FrameImage image;
    EXPECT_FALSE(device->ReadBackBuffer(image));
}

TEST_F(GlDeviceTest, UnsupportedTexturesAreRefused) {
    EXPECT_EQ(device->CreateTexture(0, 4, Format::A8R8G8B8), nullptr);
    EXPECT_EQ(device->CreateTexture(1 << 20, 4, Format::A8R8G8B8), nullptr);
    EXPECT_EQ(device->CreateTexture(4, 4, Format::R5G6B5), nullptr);
    DeviceCaps caps;
    EXPECT_EQ(device->GetDeviceCaps(caps), Result::Ok);
    EXPECT_GE(caps.maxTextureWidth, 4096);
}

TEST_F(GlDeviceTest, OpaqueFormatIgnoresTheAlphaByte) {
    Texture* t = MakeTexture(1, 1, {0x00FF0000}, Format::X8R8G8B8);
    ASSERT_NE(t, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, t);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaRef, 1);
    device->SetRenderState(RenderState::AlphaFunc, CmpGreaterEqual);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(At(Read(), 2, 2), 0xFF0000FFu);
    t->Release();
}

TEST_F(GlDeviceTest, FrameWritesAsPng) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFF336699, 1.0f, 0);
    FrameImage image = Read();
    const std::string path = testing_support::OutputDir() + "/gl_device_clear.png";
    ASSERT_TRUE(WritePng(image, path));
    const std::string bytes = testing_support::ReadFile(path);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_FALSE(WritePng(FrameImage(), path + ".empty.png"));
}

TEST(GlBackend, OpenGLIsAvailableHeadless) { EXPECT_TRUE(IsOpenGLAvailable()); }

TEST_F(GlDeviceTest, FillingAnotherTextureBetweenDrawsKeepsTheBoundOne) {
    Texture* red = MakeTexture(1, 1, {0xFFFF0000});
    ASSERT_NE(red, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, red);
    Quad(0, 0, 4, 4, 0xFFFFFFFF);
    Texture* green = MakeTexture(1, 1, {0xFF00FF00});  // binds behind the device's back
    ASSERT_NE(green, nullptr);
    Quad(10, 0, 4, 4, 0xFFFFFFFF);
    FrameImage image = Read();
    EXPECT_EQ(At(image, 12, 2), 0xFF0000FFu);
    green->Release();
    red->Release();
}

TEST_F(GlDeviceTest, APresentedFrameLeavesABlackBackBuffer) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFFFFFFFF, 1.0f, 0);
    device->Present();
    EXPECT_EQ(Read().PixelRgba(3, 3), 0x000000FFu);
}

TEST_F(GlDeviceTest, AFrameThatClearsPartOfThePictureFindsBlackAroundIt) {
    device->SetFramePacing(false);
    device->Clear(ClearTarget | ClearZBuffer, 0xFFFFFFFF, 1.0f, 0);
    device->Present();
    Viewport top;
    top.width = W;
    top.height = H / 2;
    device->SetViewport(top);
    device->Clear(ClearTarget, 0xFF00FF00, 1.0f, 0);
    const FrameImage image = Read();
    EXPECT_EQ(image.PixelRgba(5, 2), 0x00FF00FFu);
    EXPECT_EQ(image.PixelRgba(5, H - 2), 0x000000FFu) << "not the white of the frame before";
}

TEST_F(GlDeviceTest, WrittenPicturesAreDrawnAndLockedAsWritten) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> written;  // B, G, R, A words, bottom row first, of a 2 x 2 texture
        std::vector<std::uint32_t> held;     // what the texture holds afterwards
    };
    const Case cases[] = {
        {"whole", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
        {"first row only", {0xFFFF0000, 0xFF00FF00}, {0xFFFF0000, 0xFF00FF00, 0, 0}},
        {"nothing", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Texture* t = device->CreateTexture(2, 2, Format::A8R8G8B8);
        ASSERT_NE(t, nullptr) << c.name;
        ASSERT_TRUE(t->Write(c.written.data(), c.written.size() * 4)) << c.name;
        device->Clear(ClearTarget | ClearZBuffer, 0xFF808080, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, 8, 8, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        const FrameImage image = Read();
        // Texel (1, 1), the top right, at the quad's top right; the frame reads R, G, B and an opaque A.
        const std::uint32_t argb = c.held[3];
        const std::uint32_t rgba = (argb & 0xFFFFFF) << 8 | 0xFFu;
        EXPECT_EQ(At(image, 6, 6), rgba) << c.name;
        Texture::LockedRect r;
        ASSERT_TRUE(t->Lock(r)) << c.name;
        std::vector<std::uint32_t> held(4);
        std::memcpy(held.data(), r.bits, 16);
        EXPECT_EQ(held, c.held) << c.name;
        EXPECT_FALSE(t->Write(c.written.data(), c.written.size() * 4)) << c.name << ": not while locked";
        t->Unlock();
        t->Release();
    }
}

TEST_F(GlDeviceTest, ATextureNeverWrittenDrawsAsZeros) {
    Texture* t = device->CreateTexture(4, 4, Format::A8R8G8B8);
    ASSERT_NE(t, nullptr);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF808080, 1.0f, 0);
    device->SetTexture(0, t);
    Quad(0, 0, 8, 8, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    // A texture without its storage would not take part, and the quad would come out white.
    EXPECT_EQ(At(Read(), 4, 4), 0x000000FFu);
    Texture::LockedRect r;
    ASSERT_TRUE(t->Lock(r));
    const std::vector<std::uint8_t> zeros(4 * 4 * 4, 0);
    EXPECT_EQ(std::memcmp(r.bits, zeros.data(), zeros.size()), 0);
    t->Unlock();
    t->Release();
}

TEST_F(GlDeviceTest, TheLastFrameIsPutBackAndOnlyWhatChangedIsDrawnAgain) {
    // Frames as the game draws them: the screen cleared, a background, a picture and a small quad that
    // moves once; depth tested, not written.
    device->SetFramePacing(false);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    Texture* t = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    ASSERT_NE(t, nullptr);
    const float moving[] = {40, 40, 48, 48, 48};
    DrawStats stats[5];
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetTexture(0, nullptr);
        Quad(0, 0, W, H, 0xFF202020);
        device->SetTexture(0, t);
        Quad(10, 10, 20, 10, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        Quad(moving[f], 30, 6, 6, 0xFF0000FF);
        FrameImage image = Read();
        EXPECT_EQ(At(image, 2, 40), 0x202020FFu);
        EXPECT_EQ(At(image, 15, 15), 0xFF0000FFu);
        EXPECT_EQ(At(image, 25, 15), 0x00FF00FFu);
        EXPECT_EQ(At(image, static_cast<int>(moving[f]) + 3, 33), 0x0000FFFFu);
        // Where the small quad stood before shows the background again.
        EXPECT_EQ(At(image, f >= 2 ? 43 : 51, 33), 0x202020FFu);
        device->Present();
        stats[f] = device->LastFrameStats();
        EXPECT_EQ(stats[f].commands, 4);
    }
    EXPECT_EQ(stats[0].redrawnPercent, 100) << "nothing to compare the first frame with";
    EXPECT_EQ(stats[1].redrawnPercent, 0);
    EXPECT_EQ(stats[1].drawCalls, 0) << "a frame that repeats draws nothing: the kept picture is shown";
    EXPECT_GT(stats[2].redrawnPercent, 0) << "where the quad was and is";
    EXPECT_LT(stats[2].redrawnPercent, 10);
    EXPECT_EQ(stats[3].redrawnPercent, 0);
    EXPECT_EQ(stats[4].drawCalls, 0);
    t->Release();
}

// A driver that looks at few frames has the others drawn without pixels: the frame drawn after such a frame is
// right everywhere, also where the frame drawn before it and the skipped one had their quads.
TEST_F(GlDeviceTest, AFrameWithItsDrawingSkippedLeavesThePictureAndTheNextIsDrawnRight) {
    device->SetFramePacing(false);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    auto frame = [&](std::uint32_t background, float x, float y, std::uint32_t colour) {
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        Quad(0, 0, W, H, background);
        Quad(x, y, 6, 6, colour);
    };
    frame(0xFF202020, 10, 10, 0xFFFF0000);
    device->Present();

    device->SetDrawingSkipped(true);
    frame(0xFFFFFFFF, 30, 10, 0xFF0000FF);
    device->Present();
    device->SetDrawingSkipped(false);

    frame(0xFF202020, 40, 30, 0xFFFF0000);
    const FrameImage image = Read();
    EXPECT_EQ(At(image, 12, 12), 0x202020FFu) << "where the last drawn frame had its quad";
    EXPECT_EQ(At(image, 32, 12), 0x202020FFu) << "the skipped frame left nothing";
    EXPECT_EQ(At(image, 42, 32), 0xFF0000FFu);
    device->Present();
    // Compared with the frame drawn last, not the white one skipped: only where the quads stood is drawn again.
    EXPECT_LT(device->LastFrameStats().redrawnPercent, 50);
}

TEST_F(GlDeviceTest, NewPixelsInATextureOrABatchAreDrawnNotPutBack) {
    device->SetFramePacing(false);
    Texture* t = MakeTexture(1, 1, {0xFFFF0000});
    ASSERT_NE(t, nullptr);
    VertexBuffer* vb = device->CreateVertexBuffer(6 * 24, kFvf);
    ASSERT_NE(vb, nullptr);
    auto fillBatch = [&](std::uint32_t c) {
        Vertex* v = static_cast<Vertex*>(vb->Lock(0, 6 * 24));
        ASSERT_NE(v, nullptr);
        v[0] = {30, 0, 0, c, 0, 0};
        v[1] = {40, 0, 0, c, 1, 0};
        v[2] = {30, 10, 0, c, 0, 1};
        v[3] = v[1];
        v[4] = v[2];
        v[5] = {40, 10, 0, c, 1, 1};
        vb->Unlock();
    };
    fillBatch(0xFF0000FF);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        if (f == 3) {
            Texture::LockedRect r;
            ASSERT_TRUE(t->Lock(r));
            *static_cast<std::uint32_t*>(r.bits) = 0xFF00FF00;
            t->Unlock();
            fillBatch(0xFFFFFFFF);
        }
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, 10, 10, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
        device->SetStreamSource(0, vb, 24);
        device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2);
        FrameImage image = Read();
        EXPECT_EQ(At(image, 5, 5), f >= 3 ? 0x00FF00FFu : 0xFF0000FFu);
        EXPECT_EQ(At(image, 35, 5), f >= 3 ? 0xFFFFFFFFu : 0x0000FFFFu);
        device->Present();
    }
    vb->Release();
    t->Release();
}

TEST_F(GlDeviceTest, ADepthWriteEndsThePartThatCanBePutBack) {
    // A near quad writes depth; the quad behind it must stay hidden when it changes in a later frame.
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    auto quadAt = [&](float z, std::uint32_t c) {
        Vertex v[4] = {{0, 0, z, c, 0, 0}, {10, 0, z, c, 1, 0}, {0, 10, z, c, 0, 1}, {10, 10, z, c, 1, 1}};
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex));
    };
    const std::uint32_t behind[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF};
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::ZWriteEnable, 1);
        device->SetRenderState(RenderState::ZFunc, CmpLessEqual);
        quadAt(-200.0f, 0xFFFF0000);
        quadAt(200.0f, behind[f]);
        EXPECT_EQ(At(Read(), 5, 5), 0xFF0000FFu);
        device->Present();
    }
}

TEST_F(GlDeviceTest, DrawsOfOneStateGoAsOneAndEachTriangleKeepsItsTurn) {
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    // Two quads as strips, one as a fan and one as a list, turned both ways: each cull mode must keep and
    // drop the same ones whether they go one by one or as one draw.
    auto drawAll = [&](bool oneByOne) {
        Vertex strip[4] = {{0, 0, 0, 0xFFFF0000, 0, 0}, {10, 0, 0, 0xFFFF0000, 0, 0},
                           {0, 10, 0, 0xFFFF0000, 0, 0}, {10, 10, 0, 0xFFFF0000, 0, 0}};
        Vertex turned[4] = {{20, 0, 0, 0xFF00FF00, 0, 0}, {20, 10, 0, 0xFF00FF00, 0, 0},
                            {30, 0, 0, 0xFF00FF00, 0, 0}, {30, 10, 0, 0xFF00FF00, 0, 0}};
        Vertex fan[4] = {{40, 0, 0, 0xFF0000FF, 0, 0}, {50, 0, 0, 0xFF0000FF, 0, 0},
                         {50, 10, 0, 0xFF0000FF, 0, 0}, {40, 10, 0, 0xFF0000FF, 0, 0}};
        Vertex list[3] = {{0, 20, 0, 0xFFFFFFFF, 0, 0}, {0, 30, 0, 0xFFFFFFFF, 0, 0}, {10, 20, 0, 0xFFFFFFFF, 0, 0}};
        // A quad with another state in between keeps the draws apart.
        auto apart = [&] {
            if (!oneByOne) return;
            device->SetRenderState(RenderState::AlphaTestEnable, 1);
            Vertex none[3] = {{60, 40, 0, 0xFF000000, 0, 0}, {61, 40, 0, 0xFF000000, 0, 0}, {60, 41, 0, 0xFF000000, 0, 0}};
            device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, none, sizeof(Vertex));
            device->SetRenderState(RenderState::AlphaTestEnable, 0);
        };
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, strip, sizeof(Vertex));
        apart();
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, turned, sizeof(Vertex));
        apart();
        device->DrawPrimitiveUP(PrimitiveType::TriangleFan, 2, fan, sizeof(Vertex));
        apart();
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, list, sizeof(Vertex));
    };
    for (std::uint32_t cull : {CullNone, CullCW, CullCCW}) {
        SCOPED_TRACE(cull);
        FrameImage images[2];
        for (int oneByOne = 0; oneByOne < 2; ++oneByOne) {
            device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
            device->SetRenderState(RenderState::CullMode, cull);
            drawAll(oneByOne == 1);
            images[oneByOne] = Read();
            device->Present();
            EXPECT_EQ(device->LastFrameStats().drawCalls, oneByOne ? 7 : 1);
        }
        for (const int x : {3, 7, 23, 27, 43, 47})
            for (const int y : {3, 7})
                EXPECT_EQ(At(images[0], x, y), At(images[1], x, y)) << x << "," << y;
        EXPECT_EQ(At(images[0], 2, 22), At(images[1], 2, 22));
        if (cull == CullNone) {
            EXPECT_EQ(At(images[0], 5, 5), 0xFF0000FFu);
            EXPECT_EQ(At(images[0], 25, 5), 0x00FF00FFu);
            EXPECT_EQ(At(images[0], 45, 5), 0x0000FFFFu);
            EXPECT_EQ(At(images[0], 2, 22), 0xFFFFFFFFu);
        }
    }
}

struct FadedQuadCase {
    const char* name;
    std::uint32_t destBlend;
    std::uint32_t expectedRgba;
    int commands;  // the clear, and the quad when it can change the picture
};

TEST_F(GlDeviceTest, AQuadThatCannotChangeThePictureIsNotDrawn) {
    device->SetFramePacing(false);
    const FadedQuadCase cases[] = {
        {"over", BlendInvSrcAlpha, 0x0000FFFFu, 1},
        {"added", BlendOne, 0x0000FFFFu, 1},
        {"replacing", BlendZero, 0x000000FFu, 2},
    };
    for (const FadedQuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, nullptr);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        device->SetRenderState(RenderState::DestBlend, c.destBlend);
        device->SetRenderState(RenderState::ZWriteEnable, 0);
        Quad(0, 0, 10, 10, 0x00FF0000);  // red with no alpha
        EXPECT_EQ(At(Read(), 5, 5), c.expectedRgba);
        device->Present();
        EXPECT_EQ(device->LastFrameStats().commands, c.commands);
    }
}

TEST_F(GlDeviceTest, DrawsOfOneStateGoTogetherPastDrawsThatDoNotTouchTheirPixels) {
    struct Placed {
        float x;
        bool tested;  // another state: the alpha test on, which every opaque pixel passes
        std::uint32_t color;
    };
    struct Case {
        const char* name;
        std::vector<Placed> quads;  // 10 x 10 each, in the order drawn
        int drawCalls;
        std::vector<std::pair<int, std::uint32_t>> shown;  // x at y 5, R G B A
    };
    const Case cases[] = {
        {"apart", {{0, false, 0xFFFF0000}, {20, true, 0xFF00FF00}, {40, false, 0xFF0000FF}}, 2,
         {{5, 0xFF0000FFu}, {25, 0x00FF00FFu}, {45, 0x0000FFFFu}}},
        {"over each other",
         {{0, false, 0xFFFF0000}, {5, true, 0xFF00FF00}, {8, false, 0xFF0000FF}}, 3,
         {{2, 0xFF0000FFu}, {6, 0x00FF00FFu}, {9, 0x0000FFFFu}, {16, 0x0000FFFFu}}},
        {"one between touching, one beyond", {{0, false, 0xFFFF0000}, {5, true, 0xFF00FF00},
                                              {40, true, 0xFFFFFFFF}, {8, false, 0xFF0000FF}}, 3,
         {{2, 0xFF0000FFu}, {6, 0x00FF00FFu}, {9, 0x0000FFFFu}, {45, 0xFFFFFFFFu}}},
    };
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::AlphaRef, 1);
    device->SetRenderState(RenderState::AlphaFunc, CmpGreaterEqual);
    std::uint32_t background = 0xFF000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another background each time: the whole frame is drawn, none of it kept.
        device->Clear(ClearTarget | ClearZBuffer, ++background, 1.0f, 0);
        for (const Placed& q : c.quads) {
            device->SetRenderState(RenderState::AlphaTestEnable, q.tested ? 1 : 0);
            Quad(q.x, 0, 10, 10, q.color);
        }
        device->SetRenderState(RenderState::AlphaTestEnable, 0);
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(device->LastFrameStats().drawCalls, c.drawCalls);
        for (const auto& [x, rgba] : c.shown) EXPECT_EQ(At(image, x, 5), rgba) << x;
    }
}

TEST_F(GlDeviceTest, DrawsPlacedApartByTheirTransformsGoAsOneWhereTheyStand) {
    struct Case {
        const char* name;
        Matrix second;  // the world transform of the second quad; the first is at the origin
        int drawCalls;
        int x;  // where the second quad's middle is shown, at y 5
    };
    Matrix perspective = Matrix::Translation(20, 0, 0);
    perspective.m[2][3] = 0.001f;  // leaves w alone at z 0, but is not a plain placement
    const Case cases[] = {
        {"moved", Matrix::Translation(20, 0, 0), 1, 25},
        {"moved and turned half around", Matrix::RotationAxis(0, 0, 1, 3.14159265f) * Matrix::Translation(50, 10, 0),
         1, 45},
        {"with perspective", perspective, 2, 25},
    };
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    std::uint32_t background = 0xFF000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget | ClearZBuffer, ++background, 1.0f, 0);
        device->SetTransform(TransformState::World, Matrix::Identity());
        Quad(0, 0, 10, 10, 0xFFFF0000);
        device->SetTransform(TransformState::World, c.second);
        Quad(0, 0, 10, 10, 0xFF00FF00);
        device->SetTransform(TransformState::World, Matrix::Identity());
        Quad(0, 20, 10, 10, 0xFF0000FF);
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(device->LastFrameStats().drawCalls, c.drawCalls);
        EXPECT_EQ(At(image, 5, 5), 0xFF0000FFu);
        EXPECT_EQ(At(image, c.x, 5), 0x00FF00FFu);
        EXPECT_EQ(At(image, 5, 25), 0x0000FFFFu) << "the draw after keeps its own place";
    }
}

TEST_F(GlDeviceTest, ASmallOpaquePictureAmongBlendedOnesGoesInTheirDraw) {
    // Leaving blending off for a few pixels would cost a change of state on each side of them.
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
    Quad(0, 0, 10, 10, 0x80FF0000);
    Quad(20, 0, 10, 10, 0xFFFF0000);
    Quad(40, 0, 10, 10, 0x80FF0000);
    const FrameImage image = Read();
    device->Present();
    EXPECT_EQ(device->LastFrameStats().drawCalls, 1);
    EXPECT_EQ(At(image, 25, 5), 0xFF0000FFu);
    const std::uint32_t half = At(image, 45, 5);
    EXPECT_NEAR(static_cast<int>(half >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 127, 2);
}

TEST_F(GlDeviceTest, PicturesWithAnyTransparencyWhereTheyAreDrawnStayBlended) {
    // Left texel opaque red, right one transparent red: an opaque part is not an opaque picture.
    Texture* t = MakeTexture(2, 1, {0xFFFF0000, 0x00FF0000});
    ASSERT_NE(t, nullptr);
    Texture* solid = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_NE(solid, nullptr);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    for (const std::uint32_t filter : {FilterPoint, FilterLinear}) {
        SCOPED_TRACE(filter);
        device->SetTextureStageState(0, TextureStageState::MagFilter, filter);
        device->SetTextureStageState(0, TextureStageState::MinFilter, filter);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, 20, 10, 0xFFFFFFFF);            // both texels
        Quad(0, 20, 10, 10, 0xFFFFFFFF, 0, 0.5f);  // up to the edge of the opaque texel
        device->SetTexture(0, solid);
        Quad(30, 0, 10, 10, 0x80FFFFFF);  // opaque texels, half-transparent vertices
        FrameImage image = Read();
        if (filter == FilterPoint) {
            EXPECT_EQ(At(image, 2, 5), 0xFF0000FFu);
            EXPECT_EQ(At(image, 18, 5), 0x0000FFFFu) << "the transparent texel shows what is behind";
            EXPECT_EQ(At(image, 5, 25), 0xFF0000FFu);
        } else {
            // Filtered, the last pixel before the edge takes almost half of the transparent texel.
            const int blue = (At(image, 9, 25) >> 8) & 0xFF;
            EXPECT_GT(blue, 60) << "what is behind shows through";
            EXPECT_LT(blue, 200);
        }
        const std::uint32_t half = At(image, 35, 5);
        EXPECT_NEAR(static_cast<int>(half >> 24), 128, 2);
        EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
        device->Present();
    }
    solid->Release();
    t->Release();
}

namespace {

struct ChangeCase {
    const char* name;
    // Quads of the frame before and of this one: x, width (y 10, height 10), texture content.
    std::vector<std::array<int, 3>> before, now;
    std::vector<PixelRect> expected;  // in pixels of a 64 x 48 back buffer, y from the bottom
    long long joinBelow = 0;
};

// A device's state for drawing quads in pixels of a 64 x 48 back buffer.
DeviceState PixelQuadState() {
    PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 48;
    DeviceState device;
    device.SetDefaults(p);
    device.transforms[static_cast<int>(TransformState::Projection)] = Ortho(64, 48);
    device.vertexFormat = kFvf;
    return device;
}

DrawList QuadList(const std::vector<std::array<int, 3>>& quads, Texture* texture) {
    DeviceState device = PixelQuadState();
    device.texture = texture;
    DrawList list;
    for (const auto& q : quads) {
        DrawState state(device, static_cast<std::uint64_t>(q[2]));
        state.stride = sizeof(Vertex);
        const float x = static_cast<float>(q[0]), w = static_cast<float>(q[1]);
        const Vertex v[4] = {{x, 10, 0, 0xFFFFFFFF, 0, 0}, {x + w, 10, 0, 0xFFFFFFFF, 1, 0},
                             {x, 20, 0, 0xFFFFFFFF, 0, 1}, {x + w, 20, 0, 0xFFFFFFFF, 1, 1}};
        list.AddDraw(state, PrimitiveType::TriangleStrip, 4, reinterpret_cast<const std::uint8_t*>(v));
    }
    return list;
}

}  // namespace

TEST(ChangedAreas, CoverWhatEitherFrameDrawsDifferentlyAndNothingElse) {
    // A pixel more each way, two more at the far edges: what a draw can touch.
    const ChangeCase cases[] = {
        {"the same frame", {{0, 4, 1}, {20, 4, 1}}, {{0, 4, 1}, {20, 4, 1}}, {}},
        {"a quad moved", {{0, 4, 1}, {20, 4, 1}, {40, 4, 1}}, {{0, 4, 1}, {24, 4, 1}, {40, 4, 1}}, {{19, 9, 30, 22}}},
        {"a quad added between", {{0, 4, 1}, {40, 4, 1}}, {{0, 4, 1}, {20, 4, 1}, {40, 4, 1}}, {{19, 9, 26, 22}}},
        {"a quad left out", {{0, 4, 1}, {20, 4, 1}, {40, 4, 1}}, {{0, 4, 1}, {40, 4, 1}}, {{19, 9, 26, 22}}},
        {"new pixels in its texture", {{0, 4, 1}, {20, 4, 1}}, {{0, 4, 1}, {20, 4, 2}}, {{19, 9, 26, 22}}},
        {"a longer frame", {{0, 4, 1}}, {{0, 4, 1}, {50, 4, 1}}, {{49, 9, 56, 22}}},
        {"two changes far apart", {{0, 4, 1}, {20, 4, 1}, {50, 4, 1}}, {{0, 4, 2}, {20, 4, 1}, {50, 4, 2}},
         {{0, 9, 6, 22}, {49, 9, 56, 22}}},
        // Joined, the two take 728 pixels instead of 169.
        {"two changes far apart, joined where another area costs more than 559 pixels",
         {{0, 4, 1}, {20, 4, 1}, {50, 4, 1}}, {{0, 4, 2}, {20, 4, 1}, {50, 4, 2}}, {{0, 9, 56, 22}}, 560},
        {"two changes far apart, kept apart where another area costs less",
         {{0, 4, 1}, {20, 4, 1}, {50, 4, 1}}, {{0, 4, 2}, {20, 4, 1}, {50, 4, 2}}, {{0, 9, 6, 22}, {49, 9, 56, 22}},
         559},
    };
    Texture* texture = reinterpret_cast<Texture*>(0x1000);  // only compared, never used
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawList before = QuadList(c.before, texture);
        const DrawList now = QuadList(c.now, texture);
        std::vector<PixelRect> areas = ChangedAreas(now, now.Size(), before, 48, 4, c.joinBelow);
        std::sort(areas.begin(), areas.end(), [](const PixelRect& a, const PixelRect& b) { return a.x0 < b.x0; });
        ASSERT_EQ(areas.size(), c.expected.size());
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i].x0, c.expected[i].x0);
            EXPECT_EQ(areas[i].y0, c.expected[i].y0);
            EXPECT_EQ(areas[i].x1, c.expected[i].x1);
            EXPECT_EQ(areas[i].y1, c.expected[i].y1);
        }
    }
    // Many changes at once are one area around them all, and at most as many as asked for.
    std::vector<std::array<int, 3>> before, now;
    for (int i = 0; i < 10; ++i) {
        before.push_back({i * 6, 2, 1});
        now.push_back({i * 6, 2, 2});
    }
    EXPECT_LE(ChangedAreas(QuadList(now, texture), 10, QuadList(before, texture), 48, 3).size(), 3u);
}

namespace {

// A back buffer large enough for an opaque part worth drawing on its own.

// A picture of 256 x 192 texels drawn texel for texel over the whole back buffer: its first quarter clear,
// the middle half opaque red, the last quarter half-transparent green.
std::vector<std::uint32_t> ThreeKindsOfTiles() {
    std::vector<std::uint32_t> texels(256 * 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x)
            texels[y * 256 + x] = x < 64 ? 0x00FFFFFFu : x < 192 ? 0xFFFF0000u : 0x8000FF00u;
    return texels;
}

void NormalBlending(Device* device) {
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device->SetTextureStageState(0, TextureStageState::MagFilter, FilterLinear);
    device->SetTextureStageState(0, TextureStageState::MinFilter, FilterLinear);
}

// A back buffer large enough for an opaque part worth drawing on its own, blending as the game does, and
// the picture of three kinds of tiles.
class GlDeviceLargeTest : public GlDeviceTest {
protected:
    static constexpr int LW = 256;
    static constexpr int LH = 192;
    void SetUp() override {
        Open(LW, LH);
        device->SetFramePacing(false);
        t = MakeTexture(LW, LH, ThreeKindsOfTiles());
        ASSERT_NE(t, nullptr);
        NormalBlending(device);
    }
    void TearDown() override {
        if (t) t->Release();
        GlDeviceTest::TearDown();
    }
    Texture* t = nullptr;
};

}  // namespace

TEST_F(GlDeviceLargeTest, APictureDrawnTexelForTexelLeavesOutItsClearTilesAndBlendsOnlyWhereItMust) {
    struct Case {
        const char* name;
        std::uint32_t vertexColour;
        long long blended;  // pixels
    } cases[] = {
        {"opaque vertices: only the half-transparent tiles blend", 0xFFFFFFFF, 64 * LH},
        {"half-transparent vertices: the opaque tiles blend too", 0x80FFFFFF, 192 * LH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, LW, LH, c.vertexColour);
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(device->LastFrameStats().blendedPixels, c.blended);
        EXPECT_EQ(At(image, 8, 20), 0x0000FFFFu) << "the clear tiles leave what is behind";
        EXPECT_EQ(At(image, 63, 100), 0x0000FFFFu);
        const std::uint32_t red = At(image, 64, 100), green = At(image, 200, 20);
        if (c.vertexColour >> 24 == 0xFF) {
            EXPECT_EQ(red, 0xFF0000FFu);
        } else {
            EXPECT_NEAR(static_cast<int>(red >> 24), 128, 2);
            EXPECT_NEAR(static_cast<int>((red >> 8) & 0xFF), 127, 2);
        }
        EXPECT_GT((green >> 16) & 0xFF, 40u) << "the half-transparent tiles blend";
        EXPECT_GT((green >> 8) & 0xFF, 40u);
    }
}

TEST_F(GlDeviceLargeTest, APictureNotDrawnTexelForTexelStaysWhole) {
    // Stretched, its texels fall between pixels: the filter mixes them, so no part can be left out.
    device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
    device->SetTexture(0, t);
    Quad(0, 0, 2 * LW, LH, 0xFFFFFFFF);
    const FrameImage image = Read();
    device->Present();
    EXPECT_GE(device->LastFrameStats().blendedPixels, static_cast<long long>(LW) * LH);
    EXPECT_EQ(At(image, 8, 20), 0x0000FFFFu);
    EXPECT_EQ(At(image, 160, 20), 0xFF0000FFu);
}

// A picture under white vertices is taken as it is, without multiplying it by their colour (cheaper for a
// software driver), its alpha too under opaque ones; the pixels are what multiplying would give. A tinted or
// small draw keeps the multiplication.
TEST_F(GlDeviceLargeTest, APictureUnderOpaqueWhiteIsTakenAsItIs) {
    struct Case {
        const char* name;
        std::uint32_t vertexColour;
        float width, height;  // stretched across: not texel for texel
        bool alone;
        std::uint32_t red;  // red, green and blue where the picture is opaque red, over blue
    } cases[] = {
        {"opaque white over the whole buffer", 0xFFFFFFFF, 2.0f * LW, LH, true, 0xFF0000FFu},
        {"a tint", 0xFF808080, 2.0f * LW, LH, false, 0x800000FFu},
        {"half-transparent white: its alpha still multiplied", 0x80FFFFFF, 2.0f * LW, LH, true, 0x800080FFu},
        {"too small to be worth a change of state", 0xFFFFFFFF, 64.0f, 16.0f, false, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, c.width, c.height, c.vertexColour);
        const FrameImage image = Read();
        device->Present();
        const long long covered = static_cast<long long>(std::min<float>(c.width, LW) * c.height);
        EXPECT_EQ(device->LastFrameStats().textureAlonePixels, c.alone ? covered : 0);
        // Texel 96 of the red half lies under pixel 192 stretched twice, and under pixel 40 at 64 wide.
        const int x = c.width > LW ? 192 : 40;
        const std::uint32_t red = At(image, x, 8);
        for (int shift : {24, 16, 8})
            EXPECT_NEAR(static_cast<int>((red >> shift) & 0xFF), static_cast<int>((c.red >> shift) & 0xFF), 2)
                << "channel at bit " << shift;
        EXPECT_EQ(At(image, 8, 8), 0x0000FFFFu) << "clear texels leave the blue";
    }
}

// Blending keeps the destination where alpha is 0: a test that drops only such fragments is left out, one that
// drops more stays, and so does one where the vertices' alpha may carry a fragment below 1 / 255.
TEST_F(GlDeviceLargeTest, AnAlphaTestThatDropsOnlyClearFragmentsIsLeftOut) {
    struct Case {
        const char* name;
        std::uint32_t func, ref, vertexColour;
        bool tested;
        bool greenShows;  // the half-transparent texels pass
    } cases[] = {
        {"at least 1", CmpGreaterEqual, 1, 0xFFFFFFFF, false, true},
        {"more than 0", CmpGreater, 0, 0xFFFFFFFF, false, true},
        {"more than 128 drops the half-transparent texels", CmpGreater, 128, 0xFFFFFFFF, true, false},
        {"vertices half-transparent", CmpGreaterEqual, 1, 0x80FFFFFF, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, c.func);
        device->SetRenderState(RenderState::AlphaRef, c.ref);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, t);
        Quad(0, 0, LW, 2.0f * LH, c.vertexColour);  // stretched upwards: drawn whole
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(device->LastFrameStats().alphaTestedPixels, c.tested ? static_cast<long long>(LW) * LH : 0);
        EXPECT_EQ(At(image, 8, 8), 0x0000FFFFu) << "clear texels leave the blue";
        EXPECT_GT(static_cast<int>(At(image, 100, 8) >> 24), 100) << "the red texels pass";
        const std::uint32_t green = At(image, 200, 8);
        if (c.greenShows) {
            EXPECT_GT(static_cast<int>((green >> 16) & 0xFF), 40) << "the green texels pass";
        } else {
            EXPECT_EQ(green, 0x0000FFFFu) << "the green texels are dropped";
        }
    }
    device->SetRenderState(RenderState::AlphaTestEnable, 0);
}

TEST_F(GlDeviceLargeTest, ADrawUnderALaterOpaquePictureIsNotSent) {
    device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
    device->SetTexture(0, nullptr);
    Quad(100, 10, 8, 8, 0xFFFFFF00);  // under the opaque part
    Quad(10, 10, 8, 8, 0xFFFFFF00);   // under the clear one: it shows
    device->SetTexture(0, t);
    Quad(0, 0, LW, LH, 0xFFFFFFFF);
    const FrameImage image = Read();
    device->Present();
    // The yellow quads go as one draw, then the picture's opaque and blended parts.
    EXPECT_EQ(device->LastFrameStats().drawCalls, 3);
    EXPECT_EQ(At(image, 104, 14), 0xFF0000FFu);
    EXPECT_EQ(At(image, 14, 14), 0xFFFF00FFu);

    // Another background: the whole frame is drawn again.
    device->Clear(ClearTarget | ClearZBuffer, 0xFF00FF00, 1.0f, 0);
    device->SetTexture(0, nullptr);
    Quad(100, 10, 8, 8, 0xFFFFFF00);
    device->SetTexture(0, t);
    Quad(0, 0, LW, LH, 0xFFFFFFFF);
    Read();
    device->Present();
    EXPECT_EQ(device->LastFrameStats().drawCalls, 2) << "only the picture's two parts";
}

TEST_F(GlDeviceLargeTest, WhatChangesOnlyUnderALaterOpaquePictureDrawsNothingAgain) {
    // A scene that moves under a screen that hides it, as a menu under a full-screen page; the page has a
    // clear band on the left where a second quad shows.
    struct Frame {
        float hidden;  // x of the quad under the opaque part; 0: left out
        float shown;   // x of the quad in the clear band
        int redrawnAtMost;
    } frames[] = {
        // The first two frames make the picture that later ones are compared with.
        {100, 10, 100}, {100, 10, 100}, {110, 10, 0}, {120, 20, 10}, {0, 20, 0},
    };
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, nullptr);
        if (frames[f].hidden > 0) Quad(frames[f].hidden, 10, 8, 8, 0xFFFFFF00);
        Quad(frames[f].shown, 10, 8, 8, 0xFFFFFF00);
        device->SetTexture(0, t);
        Quad(0, 0, LW, LH, 0xFFFFFFFF);
        const FrameImage image = Read();
        device->Present();
        const DrawStats stats = device->LastFrameStats();
        EXPECT_LE(stats.redrawnPercent, frames[f].redrawnAtMost);
        if (f == 2 || f == 4) {
            EXPECT_EQ(stats.drawCalls, 0) << "the kept picture is shown";
        }
        if (f == 3) {
            EXPECT_GT(stats.drawCalls, 0) << "the shown quad moved";
        }
        const int shown = static_cast<int>(frames[f].shown);
        EXPECT_EQ(At(image, shown + 4, 14), 0xFFFF00FFu);
        EXPECT_EQ(At(image, shown == 10 ? 24 : 12, 14), 0x0000FFFFu) << "blue beside the shown quad";
        for (int x : {100, 104, 112, 124}) EXPECT_EQ(At(image, x, 14), 0xFF0000FFu) << x;
    }
}

TEST_F(GlDeviceTest, TheDepthTestStaysWhereItDecidesSomething) {
    // Cleared to the far plane and never written, the test passes everything; cleared nearer, it does not.
    device->SetFramePacing(false);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::ZFunc, CmpLessEqual);
    device->SetTexture(0, nullptr);
    for (const float clearDepth : {1.0f, 0.25f}) {
        SCOPED_TRACE(clearDepth);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, clearDepth, 0);
        Quad(0, 0, W, H, 0xFFFF0000);  // z 0 lies at depth 0.5 in this projection
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(At(image, 10, 10), clearDepth == 1.0f ? 0xFF0000FFu : 0x000000FFu);
    }
}

TEST_F(GlDeviceTest, OnlyAFrameThatTestsDepthIsDrawnWithADepthBuffer) {
    // A software driver fills a picture without depth by much faster means: frames that never test depth get
    // none, and one that does still gets its depth right, also where the test starts after part of the frame
    // was drawn (and its depth cleared) without depth.
    device->SetFramePacing(false);
    device->SetTexture(0, nullptr);
    auto quadAt = [&](float x, float z, std::uint32_t c) {
        Vertex v[4] = {{x, 0, z, c, 0, 0}, {x + 20, 0, z, c, 1, 0}, {x, 20, z, c, 0, 1}, {x + 20, 20, z, c, 1, 1}};
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(Vertex));
    };
    auto depth = [&](bool test, bool write) {
        device->SetRenderState(RenderState::ZEnable, test ? 1 : 0);
        device->SetRenderState(RenderState::ZWriteEnable, write ? 1 : 0);
        device->SetRenderState(RenderState::ZFunc, CmpLessEqual);
    };
    auto depthBitsNow = [] {
        GLint bits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        return bits;
    };
    enum Kind { Flat, Writes, ClearedNear, TestedAfterARead };
    struct Case {
        const char* name;
        Kind kind;
        bool withDepth;
        std::uint32_t at5, at25;  // the colours shown in the first and in the second quad's place
    };
    const Case cases[] = {
        {"no depth test", Flat, false, 0xFF0000FFu, 0x00FF00FFu},
        {"the test fails against depth cleared nearer", ClearedNear, true, 0x000000FFu, 0x00FF00FFu},
        {"a near quad writes depth, a far one behind it stays hidden", Writes, true, 0xFF0000FFu, 0x00FF00FFu},
        {"no depth test again", Flat, false, 0xFF0000FFu, 0x00FF00FFu},
        // Nearer than what the frame with depth before wrote, but not than this frame's clear.
        {"cleared nearer, tested only after the frame's start was read", TestedAfterARead, true, 0x000000FFu,
         0x00FF00FFu},
        {"and without again", Flat, false, 0xFF0000FFu, 0x00FF00FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        depth(false, false);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, c.kind == Flat || c.kind == Writes ? 1.0f : 0.25f, 0);
        switch (c.kind) {
        case Flat:
            quadAt(0, 0, 0xFFFF0000);
            quadAt(20, 0, 0xFF00FF00);
            break;
        case Writes:
            quadAt(20, 0, 0xFF00FF00);
            depth(true, true);
            quadAt(0, -200.0f, 0xFFFF0000);  // at depth 0.4
            quadAt(0, 200.0f, 0xFF0000FF);
            break;
        case ClearedNear:
            quadAt(20, 0, 0xFF00FF00);
            depth(true, false);
            quadAt(0, 0, 0xFFFF0000);  // z 0 lies at depth 0.5 in this projection
            break;
        case TestedAfterARead:
            quadAt(20, 0, 0xFF00FF00);
            EXPECT_EQ(At(Read(), 25, 5), 0x00FF00FFu);
            depth(true, false);
            quadAt(0, -400.0f, 0xFFFF0000);  // at depth 0.3
            break;
        }
        const FrameImage image = Read();
        EXPECT_EQ(depthBitsNow() > 0, c.withDepth) << depthBitsNow() << " depth bits";
        device->Present();
        EXPECT_EQ(At(image, 5, 5), c.at5);
        EXPECT_EQ(At(image, 25, 5), c.at25);
    }
}

namespace {

struct MappingCase {
    const char* name;
    float x, y, w, h;        // the quad in pixels, y up
    float u0, u1, v0, v1;    // its texture coordinates at left, right, bottom, top
    bool mapped;
    int x0, x1;              // the texels shown across, when mapped
    std::uint32_t colour1 = 0xFFFFFFFF;  // the second vertex's colour
};

}  // namespace

TEST(TexelMapping, OnlyQuadsThatPutEachTexelOnOnePixelAreMapped) {
    const MappingCase cases[] = {
        {"texel for texel", 0, 0, 64, 48, 0, 1, 0, 1, true, 0, 64},
        {"moved by whole pixels, part outside the viewport", -16, 8, 64, 48, 0, 1, 0, 1, true, 16, 64},
        {"mirrored", 0, 0, 64, 48, 1, 0, 0, 1, true, 0, 64},
        {"a part of the texture", 10, 0, 32, 48, 0.25f, 0.75f, 0, 1, true, 16, 48},
        {"half a pixel off", 0.5f, 0, 64, 48, 0, 1, 0, 1, false, 0, 0},
        {"stretched", 0, 0, 128, 48, 0, 1, 0, 1, false, 0, 0},
        {"texels beyond the texture (wrapped)", 0, 0, 64, 48, 0.5f, 1.5f, 0, 1, false, 0, 0},
        {"a colour changing across", 0, 0, 64, 48, 0, 1, 0, 1, false, 0, 0, 0xFF000000},
    };
    const DeviceState device = PixelQuadState();
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawState state(device, 1);
        state.stride = sizeof(Vertex);
        const Vertex v[4] = {{c.x, c.y, 0, 0xFFFFFFFF, c.u0, c.v0},
                             {c.x + c.w, c.y, 0, c.colour1, c.u1, c.v0},
                             {c.x, c.y + c.h, 0, 0xFFFFFFFF, c.u0, c.v1},
                             {c.x + c.w, c.y + c.h, 0, 0xFFFFFFFF, c.u1, c.v1}};
        TexelMapping mapping;
        EXPECT_EQ(MapsTexelsToPixels(state, PrimitiveType::TriangleStrip, reinterpret_cast<const std::uint8_t*>(v),
                                     4, 64, 48, 48, mapping),
                  c.mapped);
        if (!c.mapped) continue;
        EXPECT_EQ(mapping.x0, c.x0);
        EXPECT_EQ(mapping.x1, c.x1);
        EXPECT_EQ(mapping.scaleX, c.u1 > c.u0 ? 1 : -1);
    }
    // A texture transform that turns the coordinates places texels elsewhere.
    DrawState turned(device, 1);
    turned.stride = sizeof(Vertex);
    turned.Set(TextureStageState::TextureTransformFlags, TransformCount2);
    turned.texture0 = Matrix::RotationAxis(0, 0, 1, 0.5f);
    const Vertex v[4] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {64, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 48, 0, 0xFFFFFFFF, 0, 1},
                         {64, 48, 0, 0xFFFFFFFF, 1, 1}};
    TexelMapping mapping;
    EXPECT_FALSE(MapsTexelsToPixels(turned, PrimitiveType::TriangleStrip, reinterpret_cast<const std::uint8_t*>(v), 4,
                                    64, 48, 48, mapping));
}

TEST(AlphaTiles, KindsOfTilesAndOfRectanglesAcrossThem) {
    // 40 x 20 texels: tiles of 16, the last column and row of tiles partial.
    std::vector<std::uint8_t> bgra(40 * 20 * 4, 0);
    auto alpha = [&](int x, int y, std::uint8_t a) { bgra[(static_cast<size_t>(y) * 40 + x) * 4 + 3] = a; };
    for (int y = 0; y < 20; ++y)
        for (int x = 16; x < 40; ++x) alpha(x, y, 0xFF);
    alpha(20, 3, 0x80);  // one half-transparent texel in the second tile
    AlphaTiles tiles;
    EXPECT_EQ(tiles.Of(0, 0, 16, 16), AlphaTiles::Mixed) << "unknown before measuring";
    tiles.Measure(bgra.data(), 40, 20, 0, 0);
    EXPECT_EQ(tiles.Of(0, 0, 16, 16), AlphaTiles::Clear);
    EXPECT_EQ(tiles.Of(16, 0, 32, 16), AlphaTiles::Mixed);
    EXPECT_EQ(tiles.Of(32, 0, 40, 16), AlphaTiles::Opaque);
    EXPECT_EQ(tiles.Of(32, 16, 40, 20), AlphaTiles::Opaque) << "the partial corner tile";
    EXPECT_EQ(tiles.Of(8, 16, 24, 20), AlphaTiles::Mixed) << "clear and opaque tiles together";
    EXPECT_EQ(tiles.Of(-5, -5, 10, 10), AlphaTiles::Clear) << "clamped to the picture";
    // An opaque rectangle from the first texel decides rectangles inside it, whatever its tiles hold.
    std::vector<std::uint8_t> padded(32 * 32 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) padded[(static_cast<size_t>(y) * 32 + x) * 4 + 3] = 0xFF;
    tiles.Measure(padded.data(), 32, 32, 20, 20);
    EXPECT_EQ(tiles.Of(0, 16, 20, 20), AlphaTiles::Opaque);
    EXPECT_EQ(tiles.Of(0, 16, 21, 20), AlphaTiles::Mixed);
}

// Tiles measured a row of texels at a time are what their texels one by one give: every mix of clear, opaque
// and half-transparent texels, in pictures whose last tiles are partial.
TEST(AlphaTiles, EachTileIsTheKindItsTexelsMake) {
    struct Case {
        const char* name;
        int width, height;
        std::uint8_t alphas[3];  // the texels' alphas, taken in turn as the picture's pattern asks
        int every;               // a texel takes the second alpha every `every` texels, the third where x == y
    };
    const Case cases[] = {
        {"clear with a few opaque texels", 40, 20, {0x00, 0xFF, 0x00}, 37},
        {"opaque with a few clear texels", 33, 47, {0xFF, 0x00, 0xFF}, 29},
        {"opaque with a half-transparent diagonal", 48, 48, {0xFF, 0xFF, 0x80}, 1},
        {"clear with a nearly clear diagonal", 17, 35, {0x00, 0x00, 0x01}, 1},
        {"nearly opaque everywhere", 20, 20, {0xFE, 0xFE, 0xFE}, 1},
        {"clear and opaque in stripes", 64, 18, {0x00, 0xFF, 0x00}, 2},
        {"one texel", 1, 1, {0x80, 0x80, 0x80}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bgra(static_cast<std::size_t>(c.width) * c.height * 4, 0x5A);
        std::vector<std::uint8_t> expected(static_cast<std::size_t>((c.width + 15) / 16) * ((c.height + 15) / 16), 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int n = y * c.width + x;
                const std::uint8_t a = x == y ? c.alphas[2] : n % c.every == 0 ? c.alphas[1] : c.alphas[0];
                bgra[static_cast<std::size_t>(n) * 4 + 3] = a;
                expected[static_cast<std::size_t>(y / 16) * ((c.width + 15) / 16) + x / 16] |=
                    a == 0 ? AlphaTiles::Clear : a == 0xFF ? AlphaTiles::Opaque : AlphaTiles::Mixed;
            }
        AlphaTiles tiles;
        tiles.Measure(bgra.data(), c.width, c.height, 0, 0);
        for (int ty = 0; ty * 16 < c.height; ++ty)
            for (int tx = 0; tx * 16 < c.width; ++tx)
                EXPECT_EQ(tiles.Of(tx * 16, ty * 16, tx * 16 + 16, ty * 16 + 16),
                          expected[static_cast<std::size_t>(ty) * ((c.width + 15) / 16) + tx])
                    << "tile " << tx << "," << ty;
    }
}

TEST_F(GlDeviceLargeTest, AnOpaqueBandScrolledAcrossItsWrappedColumnsDrawsUnblended) {
    // A sky band: the first 192 rows opaque, the rows above clear; u scrolled by a fraction, v up to the
    // band's top on a whole pixel, through a texture transform that leaves the coordinates as they are.
    std::vector<std::uint32_t> texels(256 * 256, 0x00000000u);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) texels[y * 256 + x] = 0xFF000000u | (x * 0x010000u) | (y & 0xFF);
    Texture* band = MakeTexture(256, 256, texels);
    ASSERT_NE(band, nullptr);
    device->SetTextureStageState(0, TextureStageState::AddressU, AddressWrap);
    device->SetTextureStageState(0, TextureStageState::AddressV, AddressWrap);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags, TransformCount2);
    device->SetTransform(TransformState::Texture0, Matrix::Identity());
    struct Case {
        const char* name;
        float vTop;
        bool blended;
    } cases[] = {
        {"up to the band's top", 0.75f, false},
        {"a row beyond it", 193.0f / 256.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f, 0);
        device->SetTexture(0, band);
        Quad(0, 0, LW, LH, 0xFFFFFFFF, 0.3f, 1.3f, 0.0f, c.vTop);
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(device->LastFrameStats().blendedPixels > 0, c.blended);
        if (!c.blended) EXPECT_EQ(At(image, 100, LH - 1) & 0xFF, 0xFFu) << "the top row is the band's";
    }
    band->Release();
}

namespace {

// A rainy scene as the country screens draw it: a still landscape with a small sprite, under full-screen layers
// that change every frame, and a drop over them.
struct RainyFrame {
    const char* name;
    float sprite;          // x of the sprite under the rain
    int extraStill;        // more still pictures under the rain
    std::uint8_t rain;     // the rain layer's alpha, different each frame; 0: no rain
    bool textureChanges;   // a texture drawn both under and over the rain gets new pixels between its draws
    bool writesDepth;      // the landscape writes depth
    bool depthOverRain = false;  // two pictures over the rain, the second hidden in part by the depth the first wrote
    std::uint32_t largeStill = 0;  // the colour of a large still picture under the rain; 0: none
};

class GlDeviceBaseTest : public GlDeviceLargeTest {
protected:
    void Prepare() {
        device->SetFramePacing(false);
        device->SetTransform(TransformState::Projection, Ortho(static_cast<float>(LW), static_cast<float>(LH)));
        device->SetRenderState(RenderState::CullMode, CullNone);
        device->SetVertexShader(kFvf);
        NormalBlending(device);
    }

    void Fill(Texture* texture, std::uint32_t argb) {
        Texture::LockedRect r;
        ASSERT_TRUE(texture->Lock(r));
        for (int i = 0; i < 8 * 8; ++i) static_cast<std::uint32_t*>(r.bits)[i] = argb;
        texture->Unlock();
    }

    void Draw(const RainyFrame& f, int index) {
        if (f.textureChanges) Fill(small, 0xFF000000u | (0x30u * index) << 8);
        device->SetTexture(0, nullptr);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::ZWriteEnable, 0);
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        device->SetRenderState(RenderState::ZEnable, f.writesDepth ? 1 : 0);
        device->SetRenderState(RenderState::ZWriteEnable, f.writesDepth ? 1 : 0);
        Quad(0, 0, LW, LH, 0xFF204060);          // sky
        Quad(10, 20, 200, 100, 0x80C08040);      // hills
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::ZWriteEnable, 0);
        device->SetTexture(0, t);
        Quad(0, 0, LW, LH, 0xFFFFFFFF, 0.0f, 1.0f, 0.0f, 0.5f);  // a town, stretched
        device->SetTexture(0, small);
        Quad(150, 130, 40, 40, 0xC0FFFFFF, 0.1f, 0.9f, 0.1f, 0.9f);
        device->SetTexture(0, nullptr);
        for (int i = 0; i < f.extraStill; ++i) Quad(30.0f + 20 * i, 120, 16, 16, 0xC0FF00FF);
        if (f.largeStill) Quad(20, 60, 110, 80, f.largeStill);
        Quad(f.sprite, 40, 12, 12, 0xFFFFFF00);
        // The rain: two full-screen layers that change every frame.
        if (f.rain) {
            Quad(0, 0, LW, LH, static_cast<std::uint32_t>(f.rain) << 24 | 0x8090A0u);
            Quad(-1.5f * index, 0, LW + 8, LH, 0x20FFFFFFu);
        }
        if (f.textureChanges) {
            device->SetTexture(0, small);
            Quad(20, 150, 30, 30, 0xFFFFFFFF, 0.1f, 0.9f, 0.1f, 0.9f);
            Fill(small, 0xFF0000FFu | (0x20u * index) << 16);  // the draws waiting must see the old pixels
            Quad(60, 150, 30, 30, 0xFFFFFFFF, 0.1f, 0.9f, 0.1f, 0.9f);
            device->SetTexture(0, nullptr);
        }
        Quad(100.0f + 7 * index, 160, 4, 8, 0xA0FFFFFF);  // a drop
        if (f.depthOverRain) {
            const std::uint32_t test = device->GetRenderState(RenderState::ZFunc);
            device->SetRenderState(RenderState::ZEnable, 1);
            device->SetRenderState(RenderState::ZWriteEnable, 1);
            Quad(180, 100, 30, 30, 0xC000FF00);
            device->SetRenderState(RenderState::ZFunc, CmpLess);
            Quad(190, 110, 30, 30, 0xC0FF0000);
            device->SetRenderState(RenderState::ZFunc, test);
            device->SetRenderState(RenderState::ZEnable, 0);
            device->SetRenderState(RenderState::ZWriteEnable, 0);
        }
    }

    // Each frame drawn whole: the device forgets what it kept before each.
    template <class DrawFrame>
    std::vector<FrameImage> DrawnWhole(std::size_t count, DrawFrame draw) {
        std::vector<FrameImage> images;
        Fill(small, kGrey);
        for (std::size_t f = 0; f < count; ++f) {
            device->Reset(params);
            Prepare();
            draw(f);
            images.push_back(Read());
            device->Present();
        }
        device->Reset(params);
        Prepare();
        Fill(small, kGrey);
        return images;
    }
    std::vector<FrameImage> DrawnWhole(const std::vector<RainyFrame>& frames) {
        return DrawnWhole(frames.size(), [&](std::size_t f) { Draw(frames[f], static_cast<int>(f)); });
    }

    // Pixels that differ, and where the first is.
    static std::string Differences(const FrameImage& a, const FrameImage& b) {
        if (a.width != b.width || a.height != b.height) return "sizes differ";
        int count = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.PixelRgba(x, y) != b.PixelRgba(x, y) && count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (count == 0) return "";
        return std::to_string(count) + " pixels, the first at " + std::to_string(firstX) + "," +
               std::to_string(firstY);
    }

    void SetUp() override {
        GlDeviceLargeTest::SetUp();
        small = MakeTexture(8, 8, std::vector<std::uint32_t>(64, kGrey));
        ASSERT_NE(small, nullptr);
    }
    void TearDown() override {
        if (small) small->Release();
        GlDeviceLargeTest::TearDown();
    }
    static constexpr std::uint32_t kGrey = 0xFF808080u;
    Texture* small = nullptr;
};

}  // namespace

TEST_F(GlDeviceBaseTest, UnderChangingRainTheStillPartIsKeptAndEveryFrameIsWhatDrawingItWholeGives) {
    // How much of the base a frame draws again, where it is drawn over one.
    enum Redrawn { None, Little, Whole, Any };
    struct Expected {
        bool overBase;
        Redrawn redrawn;
    };
    // A split found in one frame is made into a base in the next one that finds it, and kept from then on.
    const std::vector<std::pair<RainyFrame, Expected>> frames = {
        {{"first", 40, 0, 0x40, false, false}, {false, Any}},
        {{"the split found", 40, 0, 0x44, false, false}, {false, Any}},
        {{"found again: the base made", 40, 0, 0x48, false, false}, {true, Whole}},
        {{"only the rain changed", 40, 0, 0x50, false, false}, {true, None}},
        {{"the sprite moved under the rain", 70, 0, 0x58, false, false}, {true, Little}},
        {{"two more still pictures: the split moves", 70, 2, 0x60, false, false}, {true, Little}},
        {{"kept at the new split", 70, 2, 0x68, false, false}, {true, None}},
        {{"and back", 70, 0, 0x70, false, false}, {true, Any}},
        {{"kept again", 70, 0, 0x78, false, false}, {true, None}},
        {{"no rain, the sprite moves", 100, 0, 0, false, false}, {false, Any}},
        {{"rain again over what the frame before drew", 100, 0, 0x7C, false, false}, {false, Any}},
        {{"the base made again", 100, 0, 0x80, false, false}, {true, Whole}},
        {{"a texture changes between its draws", 100, 0, 0x84, true, false}, {true, Little}},
        {{"the landscape writes depth", 100, 0, 0x88, false, true}, {false, Any}},
        {{"after it", 100, 0, 0x90, false, false}, {false, Any}},
        {{"its split found", 100, 0, 0x98, false, false}, {false, Any}},
        {{"found again", 100, 0, 0xA0, false, false}, {true, Whole}},
        {{"kept", 100, 0, 0xA8, false, false}, {true, None}},
    };
    std::vector<RainyFrame> scenes;
    for (const auto& f : frames) scenes.push_back(f.first);
    const std::vector<FrameImage> whole = DrawnWhole(scenes);
    std::vector<DrawStats> stats;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(frames[f].first.name);
        Draw(frames[f].first, static_cast<int>(f));
        const FrameImage image = Read();
        device->Present();
        stats.push_back(device->LastFrameStats());
        EXPECT_EQ(Differences(image, whole[f]), "") << "frame " << f;
    }
    // The sprite shows under the rain where it stands, and not where it stood.
    EXPECT_NE(At(whole[4], 75, 45), At(whole[3], 75, 45));
    EXPECT_NE(At(whole[4], 45, 45), At(whole[3], 45, 45));

    const int rainAt = stats[2].baseCommands;
    EXPECT_GT(rainAt, 0);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(frames[f].first.name);
        const Expected& e = frames[f].second;
        if (!e.overBase) {
            EXPECT_EQ(stats[f].baseCommands, 0);
            continue;
        }
        EXPECT_EQ(stats[f].baseCommands - rainAt, frames[f].first.extraStill) << "the split lies just under the rain";
        switch (e.redrawn) {
        case None: EXPECT_EQ(stats[f].baseRedrawnPercent, 0); break;
        case Little:
            EXPECT_GT(stats[f].baseRedrawnPercent, 0);
            EXPECT_LT(stats[f].baseRedrawnPercent, 10);
            break;
        case Whole: EXPECT_EQ(stats[f].baseRedrawnPercent, 100); break;
        case Any: break;
        }
    }
}

// Sprites of one state moved by their own transforms go as one draw when drawn whole, and one of them goes alone
// when only its area is drawn again: each pixel must come out the same either way.
TEST_F(GlDeviceBaseTest, ASpriteMovedByItsTransformIsDrawnAloneAsItIsWithOthers) {
    // A wheel of many thin spokes in changing colours, turned and placed at fractions of a pixel.
    std::vector<Vertex> wheel;
    wheel.push_back({0, 0, 0, 0xFFFFFFFF, 0, 0});
    constexpr int kSpokes = 96;
    for (int i = 0; i <= kSpokes; ++i) {
        const float a = 6.2831853f * i / kSpokes;
        const std::uint32_t c = 0xC0000000u | (i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (i * 53 % 256);
        wheel.push_back({30.0f * std::cos(a), 30.0f * std::sin(a), 0, c, 0, 0});
    }
    auto placed = [](float x, float y, float turn) {
        Matrix m = Matrix::RotationAxis(0, 0, 1, turn);
        m.m[3][0] = x;
        m.m[3][1] = y;
        return m;
    };
    const float secondX[] = {170.37f, 170.37f, 173.71f, 173.71f};
    auto draw = [&](std::size_t f) {
        device->SetTexture(0, nullptr);
        device->SetTransform(TransformState::World, Matrix::Identity());
        device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f, 0);
        Quad(0, 0, LW, LH, 0xFF304050);
        device->SetTransform(TransformState::World, placed(60.29f, 90.61f, 0.377f));
        device->DrawPrimitiveUP(PrimitiveType::TriangleFan, kSpokes, wheel.data(), sizeof(Vertex));
        device->SetTransform(TransformState::World, Matrix::Identity());
        device->SetTexture(0, small);
        Quad(110, 20, 20, 20, 0xFFFFFFFF, 0.1f, 0.9f, 0.1f, 0.9f);  // between them, touching neither
        device->SetTexture(0, nullptr);
        device->SetTransform(TransformState::World, placed(secondX[f], 95.13f, 1.213f));
        device->DrawPrimitiveUP(PrimitiveType::TriangleFan, kSpokes, wheel.data(), sizeof(Vertex));
        device->SetTransform(TransformState::World, Matrix::Identity());
    };
    const std::vector<FrameImage> whole = DrawnWhole(4, draw);
    for (std::size_t f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        draw(f);
        const FrameImage image = Read();
        device->Present();
        EXPECT_EQ(Differences(image, whole[f]), "");
        if (f == 2) {
            EXPECT_LT(device->LastFrameStats().redrawnPercent, 50) << "only where the second wheel was and is";
        }
    }
}

// Where the last frame was drawn over the base and the rain's first draw comes again where the base ends, the
// base is brought up to date and sent as soon as that draw is made, while the rest of the frame is still to
// come: whatever that rest does, the frame is what drawing it whole gives.
TEST_F(GlDeviceBaseTest, TheStillPartGoesAheadOfTheRainAndTheFrameIsWhatDrawingItWholeGives) {
    // With each frame, whether its base went ahead.
    const std::vector<std::pair<RainyFrame, bool>> frames = {
        {{"first", 40, 0, 0x40, false, false}, false},
        {{"the split found", 40, 0, 0x44, false, false}, false},
        {{"found again: the base made", 40, 0, 0x48, false, false}, false},
        {{"only the rain changed", 40, 0, 0x50, false, false}, true},
        {{"the sprite moved under the rain", 70, 0, 0x58, false, false}, true},
        {{"a texture drawn under the rain changes over it", 70, 0, 0x60, true, false}, true},
        {{"depth tested over the rain", 70, 0, 0x68, false, false, true}, true},
        {{"after it", 75, 0, 0x70, false, false}, true},
        {{"the rain's first layer as before", 75, 0, 0x70, false, false}, false},
        {{"two more still pictures where the rain began", 75, 2, 0x78, false, false}, false},
        {{"at the new split", 80, 2, 0x7A, false, false}, true},
        {{"kept at the new split", 80, 2, 0x7C, false, false}, true},
        {{"a still picture fewer: the rain's first layer where the base ended", 80, 1, 0x7E, false, false}, false},
        {{"no rain", 80, 2, 0, false, false}, false},
        {{"rain again", 80, 2, 0x80, false, false}, false},
    };
    std::vector<RainyFrame> scenes;
    for (const auto& f : frames) scenes.push_back(f.first);
    const std::vector<FrameImage> whole = DrawnWhole(scenes);
    // The second picture over the rain shows only where the first one is not.
    EXPECT_NE(At(whole[6], 195, 115), At(whole[6], 215, 135));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(frames[f].first.name);
        Draw(frames[f].first, static_cast<int>(f));
        const FrameImage image = Read();
        device->Present();
        const DrawStats stats = device->LastFrameStats();
        EXPECT_EQ(Differences(image, whole[f]), "") << "frame " << f;
        EXPECT_EQ(stats.baseAhead, frames[f].second ? 1 : 0);
        if (frames[f].second) {
            EXPECT_GT(stats.baseCommands, 0);
        }
    }
}

// A large picture under the rain that changes in one frame makes that frame's best split lie under it; until a
// later frame finds that split again, the base stays where it is kept and only the changed picture is drawn again.
TEST_F(GlDeviceBaseTest, ALargeChangeUnderTheRainKeepsTheBaseWhereItIs) {
    // The rain's first layer as the frame before draws it, so that only the whole frame decides where it splits.
    const std::vector<RainyFrame> frames = {
        {"first", 40, 0, 0x40, false, false, false, 0xFF336699},
        {"the split found", 40, 0, 0x44, false, false, false, 0xFF336699},
        {"found again: the base made", 40, 0, 0x48, false, false, false, 0xFF336699},
        {"the large picture changes, the rain's first layer does not", 40, 0, 0x48, false, false, false, 0xFF993366},
        {"it changes back under all the rain", 40, 0, 0x4C, false, false, false, 0xFF336699},
        {"it changes again, the rain's first layer does not", 40, 0, 0x4C, false, false, false, 0xFF669933},
    };
    const std::vector<FrameImage> whole = DrawnWhole(frames);
    std::vector<DrawStats> stats;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(frames[f].name);
        Draw(frames[f], static_cast<int>(f));
        const FrameImage image = Read();
        device->Present();
        stats.push_back(device->LastFrameStats());
        EXPECT_EQ(Differences(image, whole[f]), "") << "frame " << f;
    }
    EXPECT_NE(At(whole[3], 60, 100), At(whole[2], 60, 100)) << "the large picture shows its change";
    ASSERT_GT(stats[2].baseCommands, 0);
    for (std::size_t f = 3; f < frames.size(); ++f) {
        SCOPED_TRACE(frames[f].name);
        EXPECT_EQ(stats[f].baseCommands, stats[2].baseCommands) << "the base kept at the rain";
        EXPECT_GT(stats[f].baseRedrawnPercent, 0);
        EXPECT_LT(stats[f].baseRedrawnPercent, 50) << "only the large picture drawn again";
    }
}

// Small blended draws of one state, each opaque where it draws, go unblended together where they add up to many
// pixels: alone, none would pay for the change of state. One that is not opaque everywhere keeps them blended.
TEST_F(GlDeviceBaseTest, SmallOpaqueDrawsOfOneStateGoUnblendedTogether) {
    Prepare();
    device->SetRenderState(RenderState::ZEnable, 0);
    std::vector<std::uint32_t> argb(64 * 64);
    for (std::uint32_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | ((i * 2654435761u) >> 8 & 0xFFFFFFu);
    std::vector<std::uint32_t> holedArgb = argb;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) holedArgb[static_cast<std::size_t>(y) * 64 + x] = 0;
    Texture* opaque = MakeTexture(64, 64, argb);
    Texture* holed = MakeTexture(64, 64, holedArgb);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(holed, nullptr);
    struct Case {
        const char* name;
        Texture* texture;  // null: flat quads of opaque colours
        int pieces;        // of 64 x 16 pixels, four to a row
        bool unblended;
    };
    const Case cases[] = {
        {"pieces of an opaque picture, texel for texel", opaque, 24, true},
        {"opaque flat quads", nullptr, 24, true},
        {"too few pixels together", opaque, 8, false},
        {"pieces of a picture with a clear corner", holed, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool blended) {
            device->SetRenderState(RenderState::AlphaBlendEnable, blended ? 1 : 0);
            device->SetTexture(0, nullptr);
            device->Clear(ClearTarget, 0xFF204060, 1.0f, 0);
            device->SetTexture(0, c.texture);
            for (int p = 0; p < c.pieces; ++p) {
                const float v = (p % 4) / 4.0f;
                const std::uint32_t colour = c.texture ? 0xFFFFFFFFu : 0xFF000000u | (p * 0x0A1B2Cu & 0xFFFFFFu);
                Quad(64.0f * (p % 4), 16.0f * (p / 4), 64, 16, colour, 0, 1, v, v + 0.25f);
            }
            const FrameImage image = Read();
            device->Present();
            return image;
        };
        const FrameImage reference = draw(false);
        const FrameImage image = draw(true);
        const DrawStats stats = device->LastFrameStats();
        if (c.unblended) {
            EXPECT_GE(stats.opaqueRunPixels, c.pieces * 64 * 16);
            EXPECT_EQ(Differences(image, reference), "") << "opaque: blending changes nothing";
        } else {
            EXPECT_EQ(stats.opaqueRunPixels, 0);
        }
        if (c.texture == holed) {
            EXPECT_NE(Differences(image, reference), "") << "the clear corners stay clear";
        }
    }
    opaque->Release();
    holed->Release();
}

// A base sent ahead is sent so again only while the frames cost less so than drawing only what changed: once the
// top over the split stands still but for one large picture, the frame after goes back to drawing what changed.
TEST_F(GlDeviceBaseTest, TheStillPartStopsGoingAheadWhereDrawingOnlyWhatChangedCostsLess) {
    // Frames 0-3: two full-screen layers over the scene change every frame (rain). From frame 4 the first layer
    // is a quarter of the picture, still changing, and the second stands still.
    auto draw = [&](std::size_t f) {
        device->SetTexture(0, nullptr);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->Clear(ClearTarget, 0xFF000000, 1.0f, 0);
        Quad(0, 0, LW, LH, 0xFF204060);
        Quad(10, 20, 200, 100, 0x80C08040);
        const std::uint32_t shade = static_cast<std::uint32_t>(0x30 + 8 * f) << 24;
        if (f < 4) {
            Quad(0, 0, LW, LH, shade | 0x8090A0u);
            Quad(-1.5f * f, 0, LW + 8, LH, 0x20FFFFFFu);
        } else {
            Quad(0, 0, LW / 2, LH / 2, shade | 0x8090A0u);
            Quad(0, 0, LW, LH, 0x20FFFFFFu);
        }
    };
    const std::size_t count = 9;
    const std::vector<FrameImage> whole = DrawnWhole(count, draw);
    std::vector<DrawStats> stats;
    for (std::size_t f = 0; f < count; ++f) {
        SCOPED_TRACE(f);
        draw(f);
        const FrameImage image = Read();
        device->Present();
        stats.push_back(device->LastFrameStats());
        EXPECT_EQ(Differences(image, whole[f]), "");
    }
    EXPECT_EQ(stats[3].baseAhead, 1) << "the rain's frames";
    EXPECT_EQ(stats[5].baseAhead, 1) << "the first frame like the last cannot know it yet";
    for (std::size_t f = 6; f < count; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(stats[f].baseAhead, 0);
        EXPECT_EQ(stats[f].baseCommands, 0);
        EXPECT_LT(stats[f].redrawnPercent, 50) << "only what changed";
    }
}
