// Fonts loaded from a game folder of the test's own and drawn through the
// recording device: what reaches the device for each string and text block.
#include <sys/stat.h>

#include <memory>

#include "PictureFiles.h"
#include "RecordingRender.h"
#include "TestFonts.h"
#include "core/Color.h"
#include "core/Xml.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/Text.h"
#include "render/TextProperties.h"
#include "render/Texture.h"
#include "render/TexturedVertex.h"

using namespace platform::gpu;
using test_fonts::GlyphSpec;

namespace {

// "Blocks": lines 16 high, xOffset 1, track 2; "A" advances 11 (cell 10), "B" 7, a space 6.
const std::vector<GlyphSpec> kBlockGlyphs = {{'A', 1, 8, 1}, {'B', 0, 6, 0}};

class FontDrawing : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        ::mkdir((game / "font").c_str(), 0700);
        cwd.reset(new test_fonts::ScopedWorkingDir(game.Path()));
        Render::FontSet::Instance().Clear();
        TagState::Shared() = TagState();
    }

    void TearDown() override {
        Render::FontSet::Instance().Clear();
        files.clear();
        cwd.reset();
        RecordingRender::TearDown();
    }

    // Loads a font of the game folder and declares it, as the resource manager does.
    FontFile* Declare(const std::string& name, float scale = 1.0f, bool texturePrint = false) {
        files.emplace_back(new FontFile());
        FontFile* file = files.back().get();
        EXPECT_TRUE(file->Load(name, texturePrint, scale));
        render->AddFont(*file);
        return file;
    }

    FontFile* Blocks() {
        test_fonts::WriteBlockFont(game / "font", "Blocks", 16, 1, kBlockGlyphs);
        return Declare("Blocks");
    }

    int Count(const std::string& text) const { return test_fonts::Mentions(*reports, text); }

    static float WorldX(const RecordedDraw& d) { return d.state.Get(TransformState::World).m[3][0]; }
    static float WorldY(const RecordedDraw& d) { return d.state.Get(TransformState::World).m[3][1]; }

    testing_support::TempDir game;
    std::unique_ptr<test_fonts::ScopedWorkingDir> cwd;
    std::vector<std::unique_ptr<FontFile>> files;
};

TEST_F(FontDrawing, LoadReadsTheMetricsAndThePageWhenItFirstDraws) {
    FontFile* file = Blocks();
    EXPECT_EQ(file->name, "Blocks");
    EXPECT_EQ(file->height, 16);
    ASSERT_EQ(file->glyphs.size(), 2u);
    ASSERT_NE(file->texture, nullptr);
    EXPECT_EQ(file->texture->_texture, nullptr);
    render->BindFont("Blocks");
    EXPECT_NE(file->texture->_texture, nullptr);
    EXPECT_EQ(file->textureWidth, 32);
    EXPECT_EQ(file->textureHeight, 16);
    EXPECT_EQ(file->texture->_filter, 1);
    EXPECT_EQ(file->texture->_image.pixels, nullptr);
    EXPECT_EQ(device->LiveTextures(), 1);
    files.clear();
    EXPECT_EQ(device->LiveTextures(), 0) << "the font file releases its page";
}

TEST_F(FontDrawing, AFontWhoseFileWentAwayNoLongerReachesItsPage) {
    Blocks();
    files.clear();
    render->BindFont("Blocks");
    EXPECT_TRUE(Reported("Не загружен шрифт Blocks!"));
    device->ClearRecord();
    render->DrawString(10, 10, "AA", 1.0f, false, 0);
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(render->GetStringWidth("AA", "Blocks"), 22) << "its metrics stay";
}

TEST_F(FontDrawing, TexturePrintKeepsACopyOfThePixels) {
    test_fonts::WriteBlockFont(game / "font", "Kept", 16, 1, kBlockGlyphs);
    FontFile* file = Declare("Kept", 1.0f, true);
    render->BindFont("Kept");
    ASSERT_NE(file->texture->_image.pixels, nullptr);
    EXPECT_TRUE(file->texture->_image.freePixelsAfterUpload);
    // The first cell's ink starts one column in: row 0, column 1 is opaque white.
    const uint8_t* texel = file->texture->_image.pixels + (15 * 32 + 1) * 4;
    EXPECT_EQ(texel[3], 255);
}

TEST_F(FontDrawing, TgaPageIsPreferredToPng) {
    test_fonts::WriteBlockFont(game / "font", "Both", 16, 1, kBlockGlyphs);
    std::vector<uint8_t> tga = picture_files::TgaHeader(2, 64, 32, 32);
    std::vector<uint8_t> pixels = picture_files::TgaPixels(picture_files::Pattern(64, 32), 32);
    tga.insert(tga.end(), pixels.begin(), pixels.end());
    picture_files::WriteBytes(game / "font/Both.tga", tga);
    FontFile* file = Declare("Both");
    EXPECT_EQ(file->textureWidth, 64);
    EXPECT_EQ(file->textureHeight, 32);
}

TEST_F(FontDrawing, AScaledFontShrinksItsCells) {
    test_fonts::WriteBlockFont(game / "font", "Half", 16, 1, {{'A', 1, 8, 1}, {'C', 0, 30, 0}, {'D', 0, 20, 0}});
    Declare("Half", 0.5f);
    // "D" stands at x = 10 + 32 = 42 in the page: halved to 21.
    EXPECT_FLOAT_EQ(Render::FontSet::Instance().Find("Half")->uLeft['D'], 21.0f / 64);
    EXPECT_EQ(render->GetFontHeight("Half"), 8);
}

TEST_F(FontDrawing, AMissingOrBrokenFileGivesNoFont) {
    FontFile missing;
    EXPECT_FALSE(missing.Load("Nope", false, 1.0f));
    EXPECT_TRUE(Reported("Can't load font\\Nope.txt"));
    EXPECT_EQ(missing.texture, nullptr);

    testing_support::WriteFile(game / "font/Bad.txt", "ascent = 1\ndescent = x\n");
    FontFile bad;
    EXPECT_FALSE(bad.Load("Bad", false, 1.0f));
    EXPECT_TRUE(Reported("font\\Bad.txt: line 2 is not \"descent = %d\""));
    EXPECT_EQ(device->LiveTextures(), 0);
}

TEST_F(FontDrawing, AFontWithoutItsPageIsReportedAndDrawsNothing) {
    testing_support::WriteFile(game / "font/NoPage.txt",
                               "ascent = 16\ndescent = 0\nheight = 16\nxOffset = 1\nyOffset = 0\nnumChars = 1\n"
                               "char = 65; A = 1; B = 8; C = 1; x = 0; y = 16;\n");
    FontFile* file = Declare("NoPage");
    EXPECT_EQ(file->texture->_texture, nullptr);
    render->BindFont("NoPage");
    EXPECT_EQ(Count("Не вызван Upload для шрифта NoPage!"), 2) << "the error entry and the assertion report";
    render->DrawString(10, 10, "AAA", 1.0f, false, 0);
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_EQ(render->GetStringWidth("AAA", "NoPage"), 33) << "it still measures";
}

TEST_F(FontDrawing, AnUndeclaredFontIsReportedOnceAndDrawsNothing) {
    render->BindFont("Ghost");
    render->DrawString(10, 10, "A", 1.0f, false, 0);
    render->BindFont("Ghost");
    EXPECT_EQ(Count("Font #Ghost is not declared"), 1);
    EXPECT_EQ(Count("Не загружен шрифт Ghost!"), 2) << "the first bind only: the error entry and the assertion report";
    EXPECT_TRUE(device->Draws().empty());
}

TEST_F(FontDrawing, CurrentFontHeightBeforeAnyBindIsZero) {
    EXPECT_EQ(render->GetCurrentFontHeight(), 0);
    EXPECT_TRUE(Reported("_current_font"));
    Blocks();
    render->BindFont("Blocks");
    EXPECT_EQ(render->GetCurrentFontHeight(), 16);
}

TEST_F(FontDrawing, BindFontPutsThePageOnStageZero) {
    FontFile* file = Blocks();
    render->BindFont("Blocks");
    EXPECT_EQ(render->GetCurrentTexture(), file->texture->_texture);
    EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::ColorArg1), ArgTexture);
    EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::MagFilter), FilterLinear);
    render->BindFontAlpha("Blocks");
    EXPECT_EQ(render->GetCurrentTexture(), file->texture->_texture);
    EXPECT_EQ(device->GetTextureStageState(0, TextureStageState::ColorArg1), ArgDiffuse);
}

TEST_F(FontDrawing, AStringIsATriangleListOfItsGlyphsInTheCurrentColour) {
    Blocks();
    render->BindFont("Blocks");
    render->SetColor(Color(10, 20, 30, 200));
    device->ClearRecord();
    render->DrawString(100, 50, "aA B", 1.0f, false, 0);
    ASSERT_EQ(device->Draws().size(), 1u);
    const RecordedDraw& d = device->Draws()[0];
    EXPECT_EQ(d.type, PrimitiveType::TriangleList);
    EXPECT_EQ(d.primitiveCount, 4) << "two glyphs; the small a is not in the font";
    EXPECT_EQ(d.stride, 24);
    EXPECT_EQ(d.state.vertexFormat, 0x142u);
    ASSERT_EQ(d.VertexCount(), 12);
    const Font& font = *Render::FontSet::Instance().Find("Blocks");
    // "A": pen 0 - 1 + 1; its cell 10 wide and 16 high.
    const TexturedVertex bl = d.At<TexturedVertex>(0), br = d.At<TexturedVertex>(1), tl = d.At<TexturedVertex>(2),
                         tr = d.At<TexturedVertex>(5);
    EXPECT_FLOAT_EQ(bl.x, 0.0f);
    EXPECT_FLOAT_EQ(bl.y, 0.0f);
    EXPECT_FLOAT_EQ(br.x, 10.0f);
    EXPECT_FLOAT_EQ(tl.y, 16.0f);
    EXPECT_FLOAT_EQ(tr.x, 10.0f);
    EXPECT_FLOAT_EQ(tr.y, 16.0f);
    EXPECT_FLOAT_EQ(bl.u, font.uLeft['A']);
    EXPECT_FLOAT_EQ(bl.v, font.vBottom['A']);
    EXPECT_FLOAT_EQ(tr.u, font.uRight['A']);
    EXPECT_FLOAT_EQ(tr.v, font.vTop['A']);
    EXPECT_EQ(bl.diffuse, 0xC80A141Eu);
    // "B" after "A" (11) and the space (6): its cell starts at 17 - 1.
    EXPECT_FLOAT_EQ(d.At<TexturedVertex>(6).x, 16.0f);
    EXPECT_FLOAT_EQ(WorldX(d), 100.0f);
    EXPECT_FLOAT_EQ(WorldY(d), 50.0f);
    render->ResetColor();
}

struct AlignCase {
    const char* what;
    float scale;
    bool drop;
    int alignment;
    float x, y;  // where the string's origin lands
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.what; }

class StringAlignment : public FontDrawing, public ::testing::WithParamInterface<AlignCase> {};

// "BB" measures 14, "B" 7.
TEST_P(StringAlignment, ShiftsTheString) {
    Blocks();
    render->BindFont("Blocks");
    device->ClearRecord();
    render->DrawString(200, 100, GetParam().alignment == 2 && GetParam().scale == 1.0f ? "B" : "BB", GetParam().scale,
                       GetParam().drop, GetParam().alignment);
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_FLOAT_EQ(WorldX(device->Draws()[0]), GetParam().x);
    EXPECT_FLOAT_EQ(WorldY(device->Draws()[0]), GetParam().y);
    EXPECT_TRUE(render->GetDevice()->GetTransform(TransformState::World) == Matrix::Identity()) << "matrix popped";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringAlignment,
    ::testing::Values(AlignCase{"Left", 1.0f, false, 0, 200, 100}, AlignCase{"Right", 1.0f, false, 1, 186, 100},
                      AlignCase{"CentredOddWidth", 1.0f, false, 2, 197, 100},
                      AlignCase{"CentredScaled", 2.0f, false, 2, 186, 100},
                      AlignCase{"UnknownIsLeft", 1.0f, false, 7, 200, 100},
                      AlignCase{"HalfLineDropped", 1.0f, true, 0, 200, 92},
                      AlignCase{"HalfLineDroppedScaled", 2.0f, true, 1, 172, 84}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.what); });

TEST_F(FontDrawing, TheBufferIsDrawnAgainElsewhere) {
    Blocks();
    render->BindFont("Blocks");
    render->FillStringBuffer("B");
    device->ClearRecord();
    render->DrawStringBuffer(2, 100, 50, 2.0f);
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_FLOAT_EQ(WorldX(device->Draws()[0]), 94.0f) << "width 7: shifted by -(7 / 2) x 2";
    EXPECT_FLOAT_EQ(device->Draws()[0].state.Get(TransformState::World).m[0][0], 2.0f);
    EXPECT_EQ(device->Draws()[0].primitiveCount, 2);
}

TEST_F(FontDrawing, ALongStringIsDrawnWholeInPiecesOfTheBuffer) {
    Blocks();
    render->BindFont("Blocks");
    device->ClearRecord();
    render->DrawString(0, 0, std::string(250, 'A'), 1.0f, false, 0);
    ASSERT_EQ(device->Draws().size(), 3u);
    EXPECT_EQ(device->Draws()[0].primitiveCount, 200);
    EXPECT_EQ(device->Draws()[1].primitiveCount, 200);
    EXPECT_EQ(device->Draws()[2].primitiveCount, 100);
    EXPECT_FLOAT_EQ(device->Draws()[2].At<TexturedVertex>(0).x, 200 * 11.0f) << "the third piece goes on from glyph 201";
    EXPECT_EQ(device->Draws()[2].VertexCount(), 300);
}

class TextDrawing : public FontDrawing {
protected:
    void SetUp() override {
        FontDrawing::SetUp();
        Blocks();
        // "Tall": lines 32 high, "A" advances 15.
        test_fonts::WriteBlockFont(game / "font", "Tall", 32, 1, {{'A', 1, 12, 1}});
        Declare("Tall");
    }

    // Where each word's string was drawn: its origin.
    std::vector<std::pair<float, float>> Origins() const {
        std::vector<std::pair<float, float>> out;
        for (const RecordedDraw& d : device->Draws()) out.emplace_back(WorldX(d), WorldY(d));
        return out;
    }
};

using Points = std::vector<std::pair<float, float>>;

// Two lines: the green "AA" in Tall with the white "AA" (32 high), then "AA" (16 high).
const char* const kTwoLines = "{A font=\"Tall\" color=\"0,255,0,255\"}AA{/A} AA AA";

TEST_F(TextDrawing, WordsInTheirFontsAndColours) {
    Text text(kTwoLines, "Blocks", 70, 1.0f);
    ASSERT_EQ(text.Lines().size(), 2u);
    render->PushAlpha(0.5f);
    device->ClearRecord();
    render->DrawText(Point(100, 400), text, 0, 0);
    render->PopAlpha();
    // Tall "AA " advances 15 + 15 + 10.
    EXPECT_EQ(Origins(), (Points{{100, 368}, {140, 368}, {100, 352}}));
    ASSERT_EQ(device->Draws().size(), 3u);
    EXPECT_EQ(device->Draws()[0].At<TexturedVertex>(0).diffuse, 0x7F00FF00u) << "green under the pushed alpha";
    EXPECT_EQ(device->Draws()[1].At<TexturedVertex>(0).diffuse, 0x7FFFFFFFu);
    EXPECT_EQ(device->Draws()[0].primitiveCount, 4);
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu) << "every pushed colour popped";
}

struct TextAlignCase {
    const char* what;
    int vertical, horizontal;
    Points origins;
};

void PrintTo(const TextAlignCase& c, std::ostream* os) { *os << c.what; }

class TextAlignment : public TextDrawing, public ::testing::WithParamInterface<TextAlignCase> {};

TEST_P(TextAlignment, PlacesTheBlock) {
    Text text(kTwoLines, "Blocks", 70, 1.0f);
    device->ClearRecord();
    render->DrawText(Point(100, 400), text, GetParam().vertical, GetParam().horizontal);
    EXPECT_EQ(Origins(), GetParam().origins);
}

// Line widths: 30 + 10 + 22 = 62 and 22; heights 32 and 16, 48 in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignment,
    ::testing::Values(
        TextAlignCase{"TopLeft", 0, 0, {{100, 368}, {140, 368}, {100, 352}}},
        TextAlignCase{"HorizontalOneIsLeft", 0, 1, {{100, 368}, {140, 368}, {100, 352}}},
        TextAlignCase{"Centred", 0, 2, {{69, 368}, {109, 368}, {89, 352}}},
        // The middle: 400 + 24, each line lowered by half its font's line.
        TextAlignCase{"Middle", 1, 0, {{100, 424 - 16}, {140, 424 - 8}, {100, 408 - 8}}},
        // The last line's bottom at the point: 400 + 48 - 32 for the first, 16 lower for the second.
        TextAlignCase{"Bottom", 2, 0, {{100, 416}, {140, 416}, {100, 400}}},
        TextAlignCase{"UnknownVertical", 5, 0, {{100, 400}, {140, 400}, {100, 384}}}),
    [](const ::testing::TestParamInfo<TextAlignCase>& info) { return std::string(info.param.what); });

TEST_F(TextDrawing, UnknownVerticalAlignmentIsReported) {
    Text text("AA", "Blocks", 100, 1.0f);
    render->DrawText(Point(0, 0), text, 3, 0);
    EXPECT_TRUE(Reported("Assertion failed: false"));
}

// The words a property's value brings are measured and advanced over like any other text:
// a property word among them stands for its own value's width, drawn as it is written.
TEST_F(TextDrawing, WordsFromAPropertyAdvanceAsTheirTextMeasures) {
    TextProperties::SetLookup([](const std::string& name, std::string& value) {
        if (name == "Lives") value = "AA";
        else if (name == "Pair") value = "#Lives# A";
        else return false;
        return true;
    });
    Text text("#Pair#", "Blocks", 1000, 1.0f);
    TextProperties::SetLookup(nullptr);
    ASSERT_EQ(text.GetLineText(0), "#Lives# A");
    EXPECT_EQ(text.width, 22 + 6 + 11) << "\"#Lives#\" measures as \"AA\"";
    TextProperties::SetLookup([](const std::string& name, std::string& value) {
        value = "AA";
        return name == "Lives";
    });
    device->ClearRecord();
    render->DrawText(Point(100, 400), text, 0, 0);
    TextProperties::SetLookup(nullptr);
    // The first word has no glyph of the font; the second starts after "AA" and a space.
    EXPECT_EQ(Origins(), (Points{{128, 384}}));
}

TEST_F(TextDrawing, AScaledLineStepsAndAdvancesScaled) {
    TiXmlDocument doc;
    doc.Parse("<t><string font=\"Blocks\" scale=\"0.5\">A A</string><string font=\"Blocks\">A</string></t>");
    Text text;
    Text::LoadFromXml("", "", text, doc.RootElement());
    device->ClearRecord();
    render->DrawText(Point(0, 100), text, 0, 0);
    // "A " advances 17, 8 at half size; the first line is 8 high, the second 16.
    EXPECT_EQ(Origins(), (Points{{0, 92}, {8, 92}, {0, 76}}));
    EXPECT_FLOAT_EQ(device->Draws()[0].state.Get(TransformState::World).m[0][0], 0.5f);
}

}  // namespace

TEST_F(FontDrawing, APageIsReadWhenItsFontFirstDraws) {
    FontFile* file = Blocks();
    EXPECT_EQ(file->textureWidth, 32) << "the size from the page's header";
    EXPECT_EQ(file->textureHeight, 16);
    EXPECT_EQ(file->texture->_texture, nullptr) << "nothing read before the font draws";
    EXPECT_EQ(device->LiveTextures(), 0);
    EXPECT_EQ(render->GetStringWidth("AAA", "Blocks"), 33) << "it measures without its pixels";
    render->BindFont("Blocks");
    render->DrawString(10, 10, "AB", 1.0f, false, 0);
    EXPECT_NE(file->texture->_texture, nullptr);
    EXPECT_FALSE(device->Draws().empty());
    render->DrawString(10, 10, "A", 1.0f, false, 0);
    EXPECT_EQ(device->LiveTextures(), 1) << "read once";
    EXPECT_FALSE(Reported("Не вызван Upload")) << reports->Text();
}

TEST_F(FontDrawing, ABrokenPageReadLateIsReportedOnceAndDrawsNothing) {
    test_fonts::WriteBlockFont(game / "font", "Torn", 16, 1, kBlockGlyphs);
    // The header stands, the pixels after it are garbage.
    const std::string page = testing_support::ReadFile(game / "font/Torn.png");
    const size_t pixels = page.find("IDAT");
    ASSERT_NE(pixels, std::string::npos);
    testing_support::WriteFile(game / "font/Torn.png",
                               page.substr(0, pixels + 4) + std::string(page.size() - pixels - 4, '\xff'));
    FontFile* file = Declare("Torn");
    EXPECT_EQ(file->textureWidth, 32);
    ClearLog();
    for (int frame = 0; frame < 3; ++frame) {
        render->BindFont("Torn");
        render->DrawString(10, 10, "AB", 1.0f, false, 0);
    }
    EXPECT_EQ(Count("Can't load the page font\\Torn.png of font Torn"), 1) << reports->Text();
    EXPECT_EQ(file->texture->_texture, nullptr);
    EXPECT_TRUE(device->Draws().empty());
}
