#include "render/FontSet.h"

#include <gtest/gtest.h>

#include <map>

#include "TestFonts.h"
#include "render/TextProperties.h"

namespace {

using test_fonts::Mentions;
using test_fonts::Make;

// xOffset 3 and track 2: a glyph advances A + B + C - 1, an undefined byte -1, a space 5 + 2.
Font MeasureFont() {
    return Make(20, 3, 2.0f, 5,
                {{'A', 1, 10, 1}, {'b', 0, 8, 2}, {'#', 0, 6, 0}, {0xC6 /* Zhe */, 1, 12, 1}});
}

struct FontSetFixture : ::testing::Test {
    testing_support::ReportLog log;
    Render::FontSet fonts;
    std::map<std::string, std::string> properties;

    void SetUp() override {
        fonts.Add("T", MeasureFont());
        TextProperties::SetLookup([this](const std::string& name, std::string& value) {
            auto found = properties.find(name);
            if (found == properties.end()) return false;
            value = found->second;
            return true;
        });
    }
    void TearDown() override { TextProperties::SetLookup(nullptr); }
};

TEST(FontBuild, TextureCoordinatesOfACell) {
    FontMetrics m;
    m.height = 30;
    m.descent = 6;
    m.xOffset = 3;
    m.yOffset = 1;
    m.glyphs.push_back({65, 1, 10, 2, 32, 64, 16});
    Font f = Font::Build(m, 256, 128, 2.0f, -100);
    EXPECT_FLOAT_EQ(f.uLeft[65], 32.0f / 256);
    EXPECT_FLOAT_EQ(f.uRight[65], 48.0f / 256);
    EXPECT_FLOAT_EQ(f.vBottom[65], 1.0f - (64 + 6 + 2) / 128.0f);
    EXPECT_FLOAT_EQ(f.vTop[65], f.vBottom[65] + 30 / 128.0f);
    EXPECT_EQ(f.width[65], 16);
    EXPECT_TRUE(f.defined[65]);
    EXPECT_FALSE(f.defined[66]);
    EXPECT_EQ(f.lineHeight, 30);
    EXPECT_EQ(f.height, 30);
}

TEST(FontBuild, ScaledCellStartsWhereTheScaleSays) {
    FontMetrics m;
    std::string error;
    ASSERT_TRUE(m.Parse("ascent = 1\ndescent = 0\nheight = 30\nxOffset = 0\nyOffset = 0\nnumChars = 1\n"
                        "char = 65; A = 0; B = 10; C = 0; x = 33; y = 0;\n",
                        0.5f, error));
    Font f = Font::Build(m, 512, 512, 2.0f, -100);
    EXPECT_FLOAT_EQ(f.uLeft[65], 16.0f / 512);
}

TEST(FontBuild, SpaceIsAQuarterOfTheHeightUnlessGiven) {
    FontMetrics m;
    m.height = 30;
    Font byHeight = Font::Build(m, 64, 64, 2.0f, -100);
    EXPECT_EQ(byHeight.spaceSize, 7);
    EXPECT_EQ(byHeight.width[32], 7);
    EXPECT_EQ(byHeight.B[32], 7);
    EXPECT_EQ(Font::Build(m, 64, 64, 2.0f, 0).spaceSize, 7);
    EXPECT_EQ(Font::Build(m, 64, 64, 2.0f, 12).spaceSize, 12);
}

TEST(FontBuild, ALaterLineForTheSameByteWins) {
    FontMetrics m;
    m.height = 10;
    m.glyphs.push_back({65, 1, 10, 2, 0, 0, 10});
    m.glyphs.push_back({65, 4, 5, 6, 20, 0, 5});
    Font f = Font::Build(m, 64, 64, 2.0f, -100);
    EXPECT_EQ(f.A[65], 4);
    EXPECT_EQ(f.width[65], 5);
}

TEST(FontBuild, APageThatDidNotLoadGivesFiniteCoordinates) {
    FontMetrics m;
    m.height = 10;
    m.glyphs.push_back({65, 1, 10, 2, 8, 8, 10});
    Font f = Font::Build(m, 0, 0, 2.0f, -100);
    EXPECT_EQ(f.uLeft[65], 0.0f);
    EXPECT_EQ(f.vTop[65], 0.0f);
    EXPECT_TRUE(f.defined[65]);
}

TEST_F(FontSetFixture, AFontDeclaredTwiceKeepsTheFirst) {
    fonts.Add("T", Make(99, 0, 0.0f, 1, {}));
    EXPECT_EQ(fonts.GetFontHeight("T"), 20);
}

TEST_F(FontSetFixture, AnUndeclaredFontIsReportedOnceAndMeasuresNothing) {
    EXPECT_EQ(fonts.GetFontHeight("Nope"), 0);
    EXPECT_EQ(fonts.GetStringWidth("AAA", "Nope"), 0);
    Font& again = fonts.Declared("Nope");
    EXPECT_EQ(again.texture, nullptr);
    EXPECT_EQ(Mentions(log, "Font #Nope is not declared"), 1);
}

TEST_F(FontSetFixture, SpaceWidthOfAnUndeclaredFontIsZeroAndDeclaresNothing) {
    EXPECT_EQ(fonts.GetSpaceWidth("T"), 7);
    EXPECT_EQ(fonts.GetSpaceWidth("Nope"), 0);
    EXPECT_EQ(fonts.GetSpaceWidth("Nope"), 0);
    EXPECT_EQ(fonts.Find("Nope"), nullptr);
    EXPECT_EQ(Mentions(log, "Font #Nope is not declared"), 2);
}

TEST_F(FontSetFixture, CurrentFontHeightWithoutACurrentFontIsZero) {
    EXPECT_EQ(fonts.GetCurrentFontHeight(), 0);
    EXPECT_EQ(Mentions(log, "_current_font"), 1);
    fonts.SetCurrent(&fonts.Declared("T"));
    EXPECT_EQ(fonts.GetCurrentFontHeight(), 20);
    EXPECT_EQ(fonts.GetTextWidth("AA"), 22);
}

struct WidthCase {
    const char* what;
    std::string text;
    int width;
};

class StringWidth : public FontSetFixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(StringWidth, InFontT) {
    properties = {{"Lives", "AA"}, {"Self", "#Self#"}, {"Chain", "#Lives#"}, {"Two", "3 A"}};
    EXPECT_EQ(fonts.GetStringWidth(GetParam().text, "T"), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringWidth,
    ::testing::Values(
        WidthCase{"Empty", "", 0}, WidthCase{"OneGlyph", "A", 11},
        // An undefined byte still counts -xOffset + track.
        WidthCase{"UndefinedSmallA", "aA", 10}, WidthCase{"TwoSpaces", "A  A", 36},
        WidthCase{"NoBreakSpaceByte", "A\xA0" "A", 29}, WidthCase{"NoBreakSpaceUtf8", "A\xC2\xA0" "A", 29},
        WidthCase{"CyrillicIsOneCharacter", "\xD0\x96", 13}, WidthCase{"CyrillicThenLatin", "\xD0\x96" "b", 22},
        WidthCase{"Property", "#Lives#", 22}, WidthCase{"WordSpaceProperty", "A #Lives#", 40},
        WidthCase{"UnknownPropertyCountsNothing", "#Nobody#A", 11},
        // Two "#" with nothing between leave the word open: what follows is gathered, not measured.
        WidthCase{"EmptyWordStaysOpen", "##b", 0}, WidthCase{"OpenWordClosesOnProperty", "##Lives#A", 33},
        WidthCase{"SpacesInsideAWordCount", "#Li ves#", 7},
        // A value that names a property is measured as it stands: "#", four undefined letters, "#".
        WidthCase{"SelfReferenceOnce", "#Self#", 5 + 4 * -1 + 5},
        WidthCase{"ValueNamingAnotherPropertyOnce", "#Chain#", 5 + 5 * -1 + 5},
        WidthCase{"ValueWithSpace", "#Two#", -1 + 7 + 11}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.what); });

TEST_F(FontSetFixture, LiteralWidthCountsEveryCharacterAsItStands) {
    properties = {{"Lives", "AA"}};
    EXPECT_EQ(fonts.GetLiteralWidth("#Lives#", "T"), 5 + 5 * -1 + 5);
    EXPECT_EQ(fonts.GetLiteralWidth("A A", "T"), 29);
}

struct WrapCase {
    const char* what;
    int width;
    std::string text;
    std::vector<std::string> lines;
};

class WrapString : public ::testing::TestWithParam<WrapCase> {};

// Every letter 20 wide, a space 10: a two-letter word measures 40.
TEST_P(WrapString, Lines) {
    Render::FontSet fonts;
    fonts.Add("W", Make(20, 0, 0.0f, 10, {{'a', 0, 20, 0}, {'b', 0, 20, 0}, {0xE6 /* zhe */, 0, 20, 0}}));
    std::vector<std::string> out{"kept"};
    fonts.WrapString("W", GetParam().width, GetParam().text, out);
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapString,
    ::testing::Values(
        WrapCase{"ThreeWords", 100, "aa bb ab", {"aa bb", "ab"}},
        WrapCase{"OneWordWiderThanTheWidth", 100, "aaaaaaaa", {"aaaaaaaa"}},
        WrapCase{"LeadingSpacesDropped", 100, "  ab", {"ab"}},
        WrapCase{"AllFits", 1000, "aa bb ab", {"aa bb ab"}},
        WrapCase{"LongWordInTheMiddle", 100, "aa bbbbbbbb ab", {"aa", "bbbbbbbb", "ab"}},
        WrapCase{"WidthReachedBreaks", 90, "aa bb", {"aa", "bb"}},
        WrapCase{"Cyrillic", 100, "\xD0\xB6\xD0\xB6 \xD0\xB6\xD0\xB6 \xD0\xB6\xD0\xB6",
                 {"\xD0\xB6\xD0\xB6 \xD0\xB6\xD0\xB6", "\xD0\xB6\xD0\xB6"}},
        WrapCase{"Empty", 100, "", {}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.what); });

TEST(WrapStringFont, AnUndeclaredFontIsDeclaredSilently) {
    testing_support::ReportLog log;
    Render::FontSet fonts;
    std::vector<std::string> out;
    fonts.WrapString("Missing", 10, "a b", out);
    EXPECT_NE(fonts.Find("Missing"), nullptr);
    EXPECT_EQ(Mentions(log, "is not declared"), 0);
}

}  // namespace
