// Font descriptions made to overflow the widths of strings, and the scales the resource file
// may give a font.
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "PictureFiles.h"
#include "RecordingRender.h"
#include "TestFonts.h"
#include "render/FontFile.h"
#include "render/FontSet.h"

using testing_support::FixturePath;

namespace {

const char* const kMetricsHeader = "ascent = 10\ndescent = 2\nheight = 12\n";

class HostileFontFiles : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        std::filesystem::create_directories(game / "font");
        cwd.reset(new testing_support::ScopedWorkingDir(game.Path()));
        Render::FontSet::Instance().Clear();
    }
    void TearDown() override {
        Render::FontSet::Instance().Clear();
        files.clear();
        cwd.reset();
        RecordingRender::TearDown();
    }

    // The metrics under the name, with a small page of its own.
    void Write(const std::string& name, const std::string& metrics) {
        testing_support::WriteFile(game / ("font/" + name + ".txt"), metrics);
        picture_files::WritePng(game / ("font/" + name + ".png"), picture_files::Pattern(8, 8),
                                picture_files::PngKind::Rgba);
    }
    // Loads and declares the font as the resource manager does; false when it was refused.
    bool Declare(const std::string& name, float scale) {
        files.emplace_back(new FontFile());
        if (!files.back()->Load(name, false, scale)) return false;
        render->AddFont(*files.back());
        return true;
    }
    std::string Glyph(int A, int B, int C) const {
        return "char = 65; A = " + std::to_string(A) + "; B = " + std::to_string(B) + "; C = " + std::to_string(C) +
               "; x = 0; y = 0;\n";
    }

    testing_support::TempDir game;
    std::unique_ptr<testing_support::ScopedWorkingDir> cwd;
    std::vector<std::unique_ptr<FontFile>> files;
};

TEST_F(HostileFontFiles, MetricsBeyondAnyPageMakeTheFileMalformed) {
    const struct {
        const char* fixture;
        float scale;
        const char* line;
    } cases[] = {{"font-B-1000000.txt", 1.0f, "line 7 is not a glyph line"},
                 {"font-xOffset-1000000.txt", 64.0f, "line 4 is not \"xOffset = %d\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Write("Hostile", testing_support::ReadFile(FixturePath(std::string("hostile/") + c.fixture)));
        EXPECT_FALSE(Declare("Hostile", c.scale));
        EXPECT_TRUE(Reported(std::string("font\\Hostile.txt: ") + c.line)) << reports->Text();
        // What a layer would do with the name all the same: measure and draw a long string.
        const std::string text(2200, 'A');
        EXPECT_EQ(render->GetStringWidth(text, "Hostile"), 0) << "an undeclared font has no width";
        render->BindFont("Hostile");
        render->DrawString(0, 0, text, 1.0f, false, 2);
        Render::FontSet::Instance().Clear();
    }
}

TEST_F(HostileFontFiles, WidthsOfTheWidestGlyphsAddUpWithoutWrapping) {
    // Each "A" advances 3 x 16384 + 16384 + 2: 32768 of them pass the int range.
    Write("Widest", std::string(kMetricsHeader) + "xOffset = -16384\nyOffset = 0\nnumChars = 1\n" +
                        Glyph(16384, 16384, 16384));
    ASSERT_TRUE(Declare("Widest", 1.0f));
    EXPECT_EQ(render->GetStringWidth(std::string(1000, 'A'), "Widest"), 1000 * 65538);
    EXPECT_EQ(render->GetStringWidth(std::string(40000, 'A'), "Widest"), INT_MAX);
    render->BindFont("Widest");
    EXPECT_EQ(render->GetTextWidth(std::string(40000, 'A')), INT_MAX);
    render->DrawString(0, 0, std::string(40000, 'A'), 1.0f, false, 2);
    std::vector<std::string> lines;
    render->WrapString("Widest", 100, std::string(40000, 'A') + " A", lines);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(HostileFontFiles, ALargeScaleKeepsTheCellsOnThePage) {
    // The fixture's scale 64 with an offset the page can hold: the scaled offset stays at its bound.
    Write("Scaled", std::string(kMetricsHeader) + "xOffset = -16384\nyOffset = 0\nnumChars = 1\n" + Glyph(0, 5, 0));
    ASSERT_TRUE(Declare("Scaled", 64.0f));
    const Font* font = Render::FontSet::Instance().Find("Scaled");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->xOffset, -FontMetrics::kLimit);
    EXPECT_EQ(font->height, 12 * 64);
    EXPECT_EQ(render->GetStringWidth(std::string(34, 'A'), "Scaled"), 34 * (5 + 16384 + 2));
}

// The resource file's "scale" is taken as it is read: a text that is no number reads 0, a
// negative one stays negative. Only a scale that is no finite number is taken as 1.
TEST_F(HostileFontFiles, AFontScaleIsTakenAsRead) {
    const struct {
        const char* name;
        float scale;
        int height;
        bool reported;
    } cases[] = {{"Zero", 0.0f, 0, false},     {"Half", 0.5f, 6, false},       {"Negative", -2.0f, -24, false},
                 {"Big", 100.0f, 1200, false}, {"NaN", std::nanf(""), 12, true}, {"Inf", INFINITY, 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        Write(c.name, std::string(kMetricsHeader) + "xOffset = 1\nyOffset = 0\nnumChars = 1\n" + Glyph(1, 8, 1));
        ASSERT_TRUE(Declare(c.name, c.scale));
        EXPECT_EQ(render->GetFontHeight(c.name), c.height);
        EXPECT_EQ(Reported("taken as 1"), c.reported) << reports->Text();
        render->BindFont(c.name);
        render->DrawString(100, 100, "AAA", 1.0f, false, 2);
    }
}

}  // namespace
