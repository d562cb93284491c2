// Strings and a marked-up text block drawn through the OpenGL back end without
// a display, read back and checked at chosen pixels. The frame is left as
// "text_render.png" in the test output folder for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "TestFonts.h"
#include "TestSupport.h"
#include "core/Color.h"
#include "platform/gpu/Device.h"
#include "platform/window/Window.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "render/Text.h"

using namespace platform::gpu;

namespace {

class TextRender : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir((game / "font").c_str(), 0700);
        // Solid blocks: every pixel of a glyph's ink is the colour it is drawn in.
        test_fonts::WriteBlockFont(game / "font", "Blocks", 16, 1, {{'A', 1, 8, 1}});
        test_fonts::WriteBlockFont(game / "font", "Tall", 32, 1, {{'A', 1, 12, 1}});
        // And one font the build made for the game.
        for (const char* ext : {".txt", ".png"})
            testing_support::WriteFile(game / (std::string("font/Title") + ext),
                                       testing_support::ReadFile(test_fonts::GameFontDir() + "Title" + ext));
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
        Render::FontSet::Instance().Clear();
        TagState::Shared() = TagState();

        ASSERT_TRUE(window.Create("Orvandel Quest", 800, 600, false, false));
        render.reset(new RenderDevice());
        SetTheRenderDevice(render.get());
        ASSERT_TRUE(render->Init(&window, 800, 600));
        for (const char* name : {"Blocks", "Tall", "Title"}) {
            files.emplace_back(new FontFile());
            ASSERT_TRUE(files.back()->Load(name, false, 1.0f)) << name;
            render->AddFont(*files.back());
        }
    }

    void TearDown() override {
        Render::FontSet::Instance().Clear();
        files.clear();
        SetTheRenderDevice(nullptr);
        render.reset();
        window.Destroy();
        cwd.reset();
    }

    FrameImage DrawFrame() {
        render->GetDevice()->SetRenderState(RenderState::AlphaBlendEnable, 1);
        render->SetBlendMode(RenderDevice::BLEND_NORMAL);
        render->BeginFrame();
        render->ResetViewport();
        render->Begin2D();
        render->PushMatrix();

        render->BindFont("Blocks");
        render->SetColor(Color(255, 0, 0, 255));
        render->DrawString(400, 100, "AA", 1.0f, false, 1);
        render->DrawString(400, 200, "AAA", 2.0f, false, 2);
        render->DrawString(600, 300, "A", 1.0f, true, 0);
        render->ResetColor();

        // Green "AA" in Tall and white "AA" in Blocks, then a second line.
        Text block("{A font=\"Tall\" color=\"0,255,0,255\"}AA{/A} AA AA", "Blocks", 70, 1.0f);
        EXPECT_EQ(block.Lines().size(), 2u);
        render->DrawText(Point(100, 400), block, 0, 0);

        render->BindFont("Title");
        titleWidth = render->GetTextWidth(kTitle);
        titleHeight = render->GetCurrentFontHeight();
        render->DrawString(100, 500, kTitle, 1.0f, false, 0);

        render->PopMatrix();
        render->End2D();
        FrameImage image;
        EXPECT_TRUE(render->GetDevice()->ReadBackBuffer(image));
        EXPECT_TRUE(WritePng(image, testing_support::OutputDir() + "/text_render.png"));
        render->EndFrame();
        render->CheckMatrixStacksEmpty();
        return image;
    }

    // RGB of a pixel in game space (y up from the bottom).
    static std::uint32_t Rgb(const FrameImage& image, int x, int y) {
        return image.PixelRgba(x, image.height - 1 - y) >> 8;
    }

    static constexpr const char* kTitle = "Orvandel \xD0\x81\xD0\xB6";  // Cyrillic capital Yo, small zhe

    testing_support::TempDir game;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
    platform::Window window;
    std::unique_ptr<RenderDevice> render;
    std::vector<std::unique_ptr<FontFile>> files;
    int titleWidth = 0;
    int titleHeight = 0;
};

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0;

struct Probe {
    int x, y;
    std::uint32_t rgb;
};

TEST_F(TextRender, StringsAndAMarkedUpBlock) {
    FrameImage image = DrawFrame();
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);

    const Probe probes[] = {
        // "AA" ending at 400: ink columns 379..386 and 390..397, rows 100..115.
        {382, 101, kRed},
        {382, 114, kRed},
        {393, 108, kRed},
        {377, 108, kBlack},
        {388, 108, kBlack},
        {399, 108, kBlack},
        {382, 98, kBlack},
        {382, 117, kBlack},
        // "AAA" at twice the size, centred on 400: from 368, glyphs 22 apart, rows 200..231.
        {375, 215, kRed},
        {395, 215, kRed},
        {389, 215, kBlack},
        {366, 215, kBlack},
        {375, 233, kBlack},
        // Lowered by half its line: rows 292..307.
        {604, 294, kRed},
        {604, 305, kRed},
        {604, 290, kBlack},
        {604, 309, kBlack},
        // The block's first line from 368 up: Tall glyphs 32 high, Blocks glyphs 16.
        {106, 390, kGreen},
        {106, 372, kGreen},
        {120, 380, kGreen},
        {130, 380, kBlack},
        {144, 375, kWhite},
        {156, 375, kWhite},
        {144, 392, kBlack},
        {150, 375, kBlack},
        // Its second line, 16 lower.
        {104, 360, kWhite},
        {115, 356, kWhite},
        {104, 349, kBlack},
    };
    for (const Probe& p : probes) EXPECT_EQ(Rgb(image, p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

TEST_F(TextRender, AGameFontInkStaysInsideItsMeasuredBox) {
    FrameImage image = DrawFrame();
    ASSERT_GT(titleWidth, 100);
    ASSERT_GT(titleHeight, 20);
    int inked = 0, gold = 0;
    for (int y = 500; y < 500 + titleHeight; ++y)
        for (int x = 100; x < 100 + titleWidth; ++x) {
            const std::uint32_t rgb = Rgb(image, x, y);
            if (rgb == 0) continue;
            ++inked;
            const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            if (r > 200 && g > 120 && b < 120 && r > g && g > b) ++gold;
        }
    EXPECT_GT(inked, titleWidth * titleHeight / 10) << "the string shows";
    EXPECT_GT(gold, 50) << "in the font's own colour";
    // Nothing beyond the measured width (a glyph's outline may reach a few pixels past its advance)
    // and nothing above the line.
    for (int y = 490; y < 500 + titleHeight + 10; ++y)
        for (int x = 100 + titleWidth + 6; x < 100 + titleWidth + 40; ++x)
            ASSERT_EQ(Rgb(image, x, y), kBlack) << "at " << x << "," << y;
    for (int x = 90; x < 100 + titleWidth; ++x)
        for (int y = 500 + titleHeight; y < 500 + titleHeight + 10; ++y)
            ASSERT_EQ(Rgb(image, x, y), kBlack) << "at " << x << "," << y;
}

}  // namespace
