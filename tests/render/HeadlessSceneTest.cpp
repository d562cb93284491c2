// Whole frames drawn through the OpenGL back end without a display, read
// back and checked at chosen pixels; the frames are left as PNG files in the
// test output folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "TestSupport.h"
#include "core/Color.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/MagnifiedPicture.h"
#include "render/RenderDevice.h"

using namespace platform::gpu;

namespace {

class HeadlessSceneTest : public ::testing::Test {
protected:
    bool Open(int width, int height, bool windowed) {
        if (!window.Create("Orvandel Quest", width, height, false, false)) return false;
        render.reset(new RenderDevice());
        render->SetStartWindowed(windowed);
        SetTheRenderDevice(render.get());
        return render->Init(&window, width, height);
    }

    void TearDown() override {
        for (Texture* t : textures) t->Release();
        SetTheRenderDevice(nullptr);
        render.reset();
        window.Destroy();
    }

    // Texels as 0xAARRGGBB, bottom row first.
    Texture* MakeTexture(int w, int h, const std::vector<std::uint32_t>& texels) {
        Texture* t = render->GetDevice()->CreateTexture(w, h, Format::A8R8G8B8);
        if (!t) return nullptr;
        Texture::LockedRect r;
        if (t->Lock(r)) {
            std::memcpy(r.bits, texels.data(), texels.size() * 4);
            t->Unlock();
        }
        textures.push_back(t);
        return t;
    }

    void Use(Texture* t, std::uint32_t filter) {
        render->SetCurrentTexture(t);
        Device* d = render->GetDevice();
        d->SetTextureStageState(0, TextureStageState::MagFilter, filter);
        d->SetTextureStageState(0, TextureStageState::MinFilter, filter);
        d->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    }

    void BeginFrame() {
        // As the frame loop leaves it: blending on, normal blend from the cursor drawing.
        render->GetDevice()->SetRenderState(RenderState::AlphaBlendEnable, 1);
        render->SetBlendMode(RenderDevice::BLEND_NORMAL);
        render->BeginFrame();
        render->ResetViewport();
        render->Begin2D();
        render->PushMatrix();
    }

    FrameImage EndFrame(const std::string& pngName) {
        render->PopMatrix();
        render->End2D();
        FrameImage image;
        EXPECT_TRUE(render->GetDevice()->ReadBackBuffer(image));
        EXPECT_TRUE(WritePng(image, testing_support::OutputDir() + "/" + pngName));
        render->EndFrame();
        render->CheckMatrixStacksEmpty();
        return image;
    }

    // RGB of a pixel given in game space (y up from the bottom of the back buffer).
    static std::uint32_t Rgb(const FrameImage& image, int x, int y) {
        return image.PixelRgba(x, image.height - 1 - y) >> 8;
    }

    static void ExpectNear(std::uint32_t rgb, int r, int g, int b, int tolerance) {
        EXPECT_NEAR(static_cast<int>(rgb >> 16), r, tolerance) << std::hex << rgb;
        EXPECT_NEAR(static_cast<int>((rgb >> 8) & 0xFF), g, tolerance) << std::hex << rgb;
        EXPECT_NEAR(static_cast<int>(rgb & 0xFF), b, tolerance) << std::hex << rgb;
    }

    platform::Window window;
    std::unique_ptr<RenderDevice> render;
    std::vector<Texture*> textures;
};

std::vector<std::uint32_t> Palette16() {
    std::vector<std::uint32_t> texels;
    for (int i = 0; i < 16; ++i)
        texels.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 16 + 8) << 16 |
                         static_cast<std::uint32_t>(255 - i * 16) << 8 | static_cast<std::uint32_t>((i % 4) * 60));
    return texels;
}

// Thin soft strokes of white on a clear ground, some crossing the picture's edges, as rain streaks are painted.
std::vector<std::uint32_t> Streaks(int w, int h) {
    std::vector<std::uint32_t> texels(static_cast<size_t>(w) * h, 0x00FFFFFFu);
    std::uint32_t seed = 7;
    auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int stroke = 0; stroke < 40; ++stroke) {
        const int x = next(w), top = next(h), length = 20 + next(60), strength = 60 + next(190);
        for (int k = 0; k < length; ++k) {
            const int y = (top + k) % h;
            const std::uint32_t alpha = static_cast<std::uint32_t>(strength * (k + 1) / length);
            texels[static_cast<size_t>(y) * w + x] = alpha << 24 | 0xFFFFFFu;
            texels[static_cast<size_t>(y) * w + (x + 1) % w] = alpha / 3 << 24 | 0xFFFFFFu;
        }
    }
    return texels;
}

}  // namespace

TEST_F(HeadlessSceneTest, TexturedGradientBlendedAndAdditiveQuads) {
    ASSERT_TRUE(Open(800, 600, true));
    Texture* palette = MakeTexture(4, 4, Palette16());
    Texture* white = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_TRUE(palette && white);

    BeginFrame();
    // One to one, point and bilinear: both must land texel on pixel.
    Use(palette, FilterPoint);
    render->DrawTexturedQuad(16, 16, 4, 4);
    Use(palette, FilterLinear);
    render->DrawTexturedQuad(32, 16, 4, 4);
    // The same picture moved by the world transform.
    render->PushMatrix();
    render->Translate(48, 16, 0);
    Use(palette, FilterPoint);
    render->DrawTexturedQuad(0, 0, 4, 4);
    render->PopMatrix();

    // A gradient from black on the left to red on the right, 256 pixels wide.
    Use(white, FilterPoint);
    const Color black(0, 0, 0, 255), red(255, 0, 0, 255);
    render->DrawGradientQuad(Vector3(100, 100, 0), Vector3(356, 100, 0), Vector3(100, 140, 0), Vector3(356, 140, 0),
                             black, red, black, red, 0, 1, 0, 1);

    // Normal blending: half-transparent red over blue.
    render->SetColor(Color(0, 0, 255, 255));
    render->DrawTexturedQuad(400, 100, 40, 40);
    render->SetColor(Color(255, 0, 0, 128));
    render->DrawTexturedQuad(400, 100, 40, 40);
    // Additive: half red added to dark green.
    render->SetColor(Color(0, 100, 0, 255));
    render->DrawTexturedQuad(500, 100, 40, 40);
    render->SetBlendMode(RenderDevice::BLEND_ADD);
    render->SetColor(Color(255, 0, 0, 128));
    render->DrawTexturedQuad(500, 100, 40, 40);
    render->SetBlendMode(RenderDevice::BLEND_NORMAL);
    // An alpha factor pushed over an opaque white quad on black.
    render->ResetColor();
    render->PushAlpha(0.5f);
    render->DrawTexturedQuad(600, 100, 40, 40);
    render->PopAlpha();
    FrameImage image = EndFrame("render_scene.png");
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);

    const std::vector<std::uint32_t> texels = Palette16();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const std::uint32_t want = texels[y * 4 + x] & 0xFFFFFF;
            EXPECT_EQ(Rgb(image, 16 + x, 16 + y), want);
            EXPECT_EQ(Rgb(image, 32 + x, 16 + y), want);
            EXPECT_EQ(Rgb(image, 48 + x, 16 + y), want);
        }
    EXPECT_EQ(Rgb(image, 15, 16), 0u);
    EXPECT_EQ(Rgb(image, 20, 16), 0u);

    for (int x : {0, 64, 128, 192, 255}) ExpectNear(Rgb(image, 100 + x, 120), x, 0, 0, 2);
    EXPECT_EQ(Rgb(image, 99, 120), 0u);

    ExpectNear(Rgb(image, 420, 120), 128, 0, 127, 2);
    ExpectNear(Rgb(image, 520, 120), 128, 100, 0, 2);
    ExpectNear(Rgb(image, 620, 120), 127, 127, 127, 2);
}

TEST_F(HeadlessSceneTest, LetterboxedFullScreenFrameLeavesBlackBars) {
    // A 5:4 screen: 800 x 600 fills rows 32..991 of 1024.
    ASSERT_TRUE(Open(1280, 1024, false));
    ASSERT_TRUE(render->IsLetterboxed());
    Texture* white = MakeTexture(1, 1, {0xFFFFFFFF});
    ASSERT_TRUE(white);
    for (int frame = 0; frame < 2; ++frame) {
        BeginFrame();
        Use(white, FilterPoint);
        render->SetColor(Color(255, 255, 255, 255));
        render->DrawTexturedQuad(0, 0, 800, 600);
        render->SetColor(Color(255, 0, 0, 255));
        render->DrawTexturedQuad(0, 0, 10, 10);
        render->SetColor(Color(0, 0, 255, 255));
        render->DrawTexturedQuad(790, 590, 10, 10);
        render->ResetColor();
        FrameImage image = EndFrame(frame == 0 ? "render_letterbox.png" : "render_letterbox_2.png");
        ASSERT_EQ(image.width, 1280);
        ASSERT_EQ(image.height, 1024);
        SCOPED_TRACE(frame);
        // Rows counted from the top of the back buffer.
        EXPECT_EQ(image.PixelRgba(5, 10) >> 8, 0u);      // top bar
        EXPECT_EQ(image.PixelRgba(5, 1015) >> 8, 0u);    // bottom bar
        EXPECT_EQ(image.PixelRgba(640, 31) >> 8, 0u);
        EXPECT_EQ(image.PixelRgba(640, 32) >> 8, 0xFFFFFFu);
        EXPECT_EQ(image.PixelRgba(640, 991) >> 8, 0xFFFFFFu);
        EXPECT_EQ(image.PixelRgba(640, 992) >> 8, 0u);
        EXPECT_EQ(image.PixelRgba(5, 985) >> 8, 0xFF0000u);   // logical (3, 4)
        EXPECT_EQ(image.PixelRgba(1275, 36) >> 8, 0x0000FFu); // logical top right
    }
}

// The rain's streaks are drawn from their picture filtered beforehand at 8 x 2 times its size and sampled texel
// by texel: over the whole screen, turned, scaled and shifted by fractions of a texel, that shows what the linear
// filter shows of the picture itself.
TEST_F(HeadlessSceneTest, AMagnifiedRepeatingPictureSampledTexelForTexelShowsWhatFilteringTheOriginalShows) {
    ASSERT_TRUE(Open(800, 600, true));
    const int w = 128, h = 256, fx = 8, fy = 2;
    const std::vector<std::uint32_t> texels = Streaks(w, h);
    std::vector<std::uint8_t> bytes(texels.size() * 4);
    std::memcpy(bytes.data(), texels.data(), bytes.size());
    const std::vector<std::uint8_t> magnified = MagnifyRepeating(bytes.data(), w, h, fx, fy);
    ASSERT_EQ(magnified.size(), bytes.size() * fx * fy);
    std::vector<std::uint32_t> bigTexels(magnified.size() / 4);
    std::memcpy(bigTexels.data(), magnified.data(), magnified.size());
    Texture* original = MakeTexture(w, h, texels);
    Texture* big = MakeTexture(w * fx, h * fy, bigTexels);
    ASSERT_TRUE(original && big);

    auto draw = [&](Texture* picture, std::uint32_t filter, const char* png) {
        BeginFrame();
        Use(picture, filter);
        render->SetColor(Color(255, 255, 255, 230));
        render->SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
        render->LoadIdentity();
        render->Rotate(Vector3(0.0f, 0.0f, 1.0f), -1.5f);
        render->Translate(-0.2f - 0.3712f, 0.6187f, 0.0f);
        render->Scale(4.4f, 2.7f, 1.0f);
        render->SetMatrixMode(RenderDevice::MATRIX_WORLD);
        render->DrawTexturedQuad(0, 0, 800, 600);
        render->SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
        render->LoadIdentity();
        render->SetMatrixMode(RenderDevice::MATRIX_WORLD);
        render->ResetColor();
        return EndFrame(png);
    };
    const FrameImage filtered = draw(original, FilterLinear, "render_streaks_filtered.png");
    const FrameImage sampled = draw(big, FilterPoint, "render_streaks_magnified.png");
    ASSERT_EQ(filtered.width, sampled.width);
    ASSERT_EQ(filtered.height, sampled.height);
    int worst = 0, lit = 0, apart = 0;
    for (int y = 0; y < filtered.height; ++y)
        for (int x = 0; x < filtered.width; ++x) {
            const int a = static_cast<int>(filtered.PixelRgba(x, y) >> 24);
            const int b = static_cast<int>(sampled.PixelRgba(x, y) >> 24);
            if (a > 8) ++lit;
            if (std::abs(a - b) > 4) ++apart;
            worst = std::max(worst, std::abs(a - b));
        }
    // The streaks are there (a tenth of the screen or so); most of their pixels are within 4 levels, the rest at
    // their edges (placed at most a sixteenth of a texel across and a quarter down from where the filter puts
    // them), none far off.
    EXPECT_GT(lit, 30000);
    EXPECT_LE(worst, 56);
    EXPECT_LT(apart, lit / 6) << "pixels more than 4 apart";
}

TEST_F(HeadlessSceneTest, AQuadDrawnAroundAHoleShowsWhatTheWholeQuadShowsAroundIt) {
    ASSERT_TRUE(Open(800, 600, true));
    // A soft half-transparent picture, filtered and placed between pixels, under an opaque card.
    std::vector<std::uint32_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texels[static_cast<size_t>(y) * 64 + x] = static_cast<std::uint32_t>(60 + 2 * x) << 24 |
                                                      static_cast<std::uint32_t>(4 * x) << 16 |
                                                      static_cast<std::uint32_t>(4 * y) << 8 | 0x40u;
    Texture* shade = MakeTexture(64, 64, texels);
    ASSERT_NE(shade, nullptr);
    const float x = 100.37f, y = 80.61f, w = 500.0f, h = 400.0f;
    const float hx0 = 201.0f, hy0 = 151.0f, hx1 = 499.0f, hy1 = 399.0f;
    auto draw = [&](bool around, bool card, const char* png) {
        BeginFrame();
        render->SetCurrentTexture(nullptr);
        render->SetColor(Color(30, 90, 150, 255));
        render->DrawTexturedQuad(0, 0, 800, 600);
        Use(shade, FilterLinear);
        render->ResetColor();
        if (around)
            render->DrawTexturedQuadAround(x, y, w, h, hx0, hy0, hx1, hy1);
        else
            render->DrawTexturedQuadF(x, y, w, h);
        if (card) {
            render->SetCurrentTexture(nullptr);
            render->SetColor(Color(240, 220, 180, 255));
            render->DrawTexturedQuad(200, 150, 300, 250);
            render->ResetColor();
        }
        return EndFrame(png);
    };
    const FrameImage whole = draw(false, true, "render_around_whole.png");
    const FrameImage around = draw(true, true, "render_around_hole.png");
    ASSERT_EQ(whole.width, around.width);
    ASSERT_EQ(whole.height, around.height);
    int worst = 0, shaded = 0;
    for (int py = 0; py < whole.height; ++py)
        for (int px = 0; px < whole.width; ++px) {
            const std::uint32_t a = whole.PixelRgba(px, py), b = around.PixelRgba(px, py);
            for (int shift : {8, 16, 24})
                worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
            shaded += (a >> 8) != 0x1E5A96u;
        }
    EXPECT_LE(worst, 1) << "no seam, no pixel drawn twice";
    EXPECT_GT(shaded, 150000) << "the shade and the card are there";
    // Alone, the quad leaves its hole as it found it and covers the rest.
    const FrameImage alone = draw(true, false, "render_around_alone.png");
    ExpectNear(Rgb(alone, 350, 275), 30, 90, 150, 0);
    ExpectNear(Rgb(alone, 202, 152), 30, 90, 150, 0);
    ExpectNear(Rgb(alone, 497, 397), 30, 90, 150, 0);
    for (const auto& p : {std::array<int, 2>{150, 275}, {550, 275}, {350, 120}, {350, 430}})
        EXPECT_NE(Rgb(alone, p[0], p[1]), 0x1E5A96u) << p[0] << ", " << p[1];
}

