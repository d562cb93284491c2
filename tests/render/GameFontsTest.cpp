// The fonts the build makes into the game folder: every font the screens name
// is there, its metrics read, its cells lie on its page, and it has the Latin
// and Cyrillic letters.
#include <gtest/gtest.h>

#include "TestFonts.h"
#include "TestSupport.h"
#include "render/CodePage1251.h"
#include "render/FontMetrics.h"

namespace {

// The size in a PNG's header; 0 by 0 when the file is no PNG.
void PngSize(const std::string& bytes, int& width, int& height) {
    width = height = 0;
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return;
    auto be32 = [&](size_t at) {
        int value = 0;
        for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    width = be32(16);
    height = be32(20);
}

class GameFont : public ::testing::TestWithParam<const char*> {};

TEST_P(GameFont, IsMadeWholeAndFitsItsPage) {
    const std::string base = test_fonts::GameFontDir() + GetParam();
    ASSERT_TRUE(testing_support::FileExists(base + ".txt")) << base << ".txt: build the target game_fonts";
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse(testing_support::ReadFile(base + ".txt"), 1.0f, error)) << error;
    int pageWidth = 0, pageHeight = 0;
    PngSize(testing_support::ReadFile(base + ".png"), pageWidth, pageHeight);
    ASSERT_GT(pageWidth, 0);
    ASSERT_GT(pageHeight, 0);
    EXPECT_GT(m.height, 0);
    EXPECT_EQ(m.height, m.ascent + m.descent + 2 * m.yOffset);

    bool has[256] = {};
    for (const FontGlyph& g : m.glyphs) {
        has[g.code] = true;
        EXPECT_GT(g.B, 0) << "code " << g.code;
        EXPECT_GE(g.x, 0) << "code " << g.code;
        EXPECT_LE(g.x + g.width, pageWidth) << "code " << g.code;
        // The rows the game shows for a glyph, counted from the page's top.
        const int bottom = g.y + m.descent + 2 * m.yOffset;
        EXPECT_GE(bottom - m.height, 0) << "code " << g.code;
        EXPECT_LE(bottom, pageHeight) << "code " << g.code;
    }
    for (int c = '!'; c <= '~'; ++c) EXPECT_TRUE(has[c]) << "code " << c;
    for (int c = 0xC0; c <= 0xFF; ++c) EXPECT_TRUE(has[c]) << "Cyrillic code " << c;
    EXPECT_TRUE(has[CodePage1251::FromUnicode(U'Ё')]);
    EXPECT_TRUE(has[CodePage1251::FromUnicode(U'ё')]);
    EXPECT_FALSE(has[32]) << "a space is advanced, never drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Named, GameFont,
    ::testing::Values("ActiveFont", "Letter", "scores", "TextInPanel17", "TextInPanel20", "Round", "CountryName",
                      "bonus", "ScoreBig", "Tutorial", "LevelComplete", "UnderArtefact", "UnderArtefactISpy", "arial",
                      "arialSmall", "Small", "text", "Help", "Hint", "HiScore", "StatTotalScore", "NamePanel",
                      "Welcome", "Journey", "TimeIsOut", "MultCountryOpen", "MultCountryNoOpen", "MapCountryActive",
                      "MapCountryNoActive", "ButtonNormal", "ButtonActive", "ButtonPress", "ButtonNormalBW", "Normal",
                      "Title"));

}  // namespace
