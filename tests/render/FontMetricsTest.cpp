#include "render/FontMetrics.h"

#include <gtest/gtest.h>

#include "TestFonts.h"

namespace {

using test_fonts::Mentions;

const char* const kHeader =
    "ascent = 24\n"
    "descent = 6\n"
    "height = 30\n"
    "xOffset = 3\n"
    "yOffset = 1\n";

TEST(FontMetrics, ReadsHeaderAndGlyphsInFileOrder) {
    std::string text = std::string(kHeader) +
                       "numChars = 2\n"
                       "char = 65; A = 1; B = 10; C = 2; x = 33; y = 40;\n"
                       "char = 98; A = -1; B = 8; C = 0; x = 50; y = 40;\n";
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse(text, 1.0f, error)) << error;
    EXPECT_EQ(m.ascent, 24);
    EXPECT_EQ(m.descent, 6);
    EXPECT_EQ(m.height, 30);
    EXPECT_EQ(m.xOffset, 3);
    EXPECT_EQ(m.yOffset, 1);
    ASSERT_EQ(m.glyphs.size(), 2u);
    const FontGlyph& a = m.glyphs[0];
    EXPECT_EQ(a.code, 65);
    EXPECT_EQ(a.A, 1);
    EXPECT_EQ(a.B, 10);
    EXPECT_EQ(a.C, 2);
    EXPECT_EQ(a.x, 33);
    EXPECT_EQ(a.y, 40);
    EXPECT_EQ(a.width, 16) << "B + 2 xOffset";
    EXPECT_EQ(m.glyphs[1].code, 98);
    EXPECT_EQ(m.glyphs[1].A, -1);
}

// A blank in a pattern takes any white space or none; Windows line ends and text after a pattern are harmless.
TEST(FontMetrics, PatternsTakeAnyWhiteSpace) {
    std::string text =
        "ascent=24\r\n"
        "descent =\t6\r\n"
        "height  =  30 pixels\r\n"
        "xOffset = 3\r\n"
        "yOffset = 1\r\n"
        "numChars = 1\r\n"
        "char=65;A=1;B=10;C=2;x=33;y=40;\r\n";
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse(text, 1.0f, error)) << error;
    EXPECT_EQ(m.height, 30);
    ASSERT_EQ(m.glyphs.size(), 1u);
    EXPECT_EQ(m.glyphs[0].y, 40);
}

TEST(FontMetrics, ScaleTruncatesCellsAndLeavesAbcWidths) {
    std::string text = std::string(kHeader) +
                       "numChars = 1\n"
                       "char = 65; A = 1; B = 11; C = 2; x = 33; y = 41;\n";
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse(text, 0.5f, error)) << error;
    const FontGlyph& g = m.glyphs[0];
    EXPECT_EQ(g.x, 16);
    EXPECT_EQ(g.y, 20);
    EXPECT_EQ(g.width, 8) << "(11 + 6) / 2 truncated";
    EXPECT_EQ(m.height, 15);
    EXPECT_EQ(m.xOffset, 1);
    EXPECT_EQ(m.yOffset, 0);
    EXPECT_EQ(g.A, 1);
    EXPECT_EQ(g.B, 11);
    EXPECT_EQ(g.C, 2);
    EXPECT_EQ(m.ascent, 24);
    EXPECT_EQ(m.descent, 6);
}

TEST(FontMetrics, GlyphsOutsideTheByteRangeAreLeftOutAndLogged) {
    testing_support::ReportLog log;
    std::string text = std::string(kHeader) +
                       "numChars = 3\n"
                       "char = 1040; A = 1; B = 10; C = 2; x = 0; y = 0;\n"
                       "char = -5; A = 1; B = 10; C = 2; x = 0; y = 0;\n"
                       "char = 255; A = 1; B = 10; C = 2; x = 0; y = 0;\n";
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse(text, 1.0f, error)) << error;
    ASSERT_EQ(m.glyphs.size(), 1u);
    EXPECT_EQ(m.glyphs[0].code, 255);
    EXPECT_EQ(Mentions(log, "2 glyphs with codes outside 0..255"), 1);
}

struct BadFile {
    const char* what;
    std::string text;
};

class FontMetricsRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(FontMetricsRejects, WithAReason) {
    FontMetrics m;
    std::string error;
    EXPECT_FALSE(m.Parse(GetParam().text, 1.0f, error));
    EXPECT_FALSE(error.empty());
}

const std::string kGlyph = "char = 65; A = 1; B = 10; C = 2; x = 0; y = 0;\n";

INSTANTIATE_TEST_SUITE_P(
    Malformed, FontMetricsRejects,
    ::testing::Values(
        BadFile{"Empty", ""},
        BadFile{"Junk", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        BadFile{"HeaderOutOfOrder", "descent = 6\nascent = 24\nheight = 30\nxOffset = 3\nyOffset = 1\nnumChars = 0\n"},
        BadFile{"HeaderCutShort", "ascent = 24\ndescent = 6\nheight = 30\n"},
        BadFile{"NoNumber", "ascent = 24\ndescent = six\nheight = 30\nxOffset = 3\nyOffset = 1\nnumChars = 0\n"},
        BadFile{"HugeNumber", "ascent = 24\ndescent = 6\nheight = 99999999999999999999\nxOffset = 3\nyOffset = 1\n"
                              "numChars = 0\n"},
        BadFile{"NegativeCount", std::string(kHeader) + "numChars = -1\n"},
        BadFile{"FewerGlyphLinesThanCounted", std::string(kHeader) + "numChars = 3\n" + kGlyph + kGlyph},
        BadFile{"HugeCountWithoutLines", std::string(kHeader) + "numChars = 1000000\n" + kGlyph},
        BadFile{"GlyphLineCutShort", std::string(kHeader) + "numChars = 1\nchar = 65; A = 1; B = 10; C = 2; x = 0;\n"},
        BadFile{"BlankLineAmongGlyphs", std::string(kHeader) + "numChars = 2\n" + kGlyph + "\n" + kGlyph}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

}  // namespace
