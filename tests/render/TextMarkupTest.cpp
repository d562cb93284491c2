/*
 * Parses marked-up strings into words and compares them with a compact one-line description that
 * shows fonts, colours and property words. Each table case starts from a fresh TagState and names
 * the one assertion it should report, if there is one. A separate test passes the same TagState to
 * two texts to show what carries over.
 */
#include "render/TextMarkup.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "TestFonts.h"

namespace {

// Each word as str, "@font" when it has its own font, "~AARRGGBB" when it has its own colour;
// property words begin with "#".
std::string Describe(const std::vector<TextSegment>& words) {
    std::string out;
    for (const TextSegment& w : words) {
        if (!out.empty()) out += " | ";
        if (w.isProperty) out += "#";
        out += w.str;
        if (w.ownFont) out += "@" + w.font;
        if (w.ownColour) {
            char hex[16];
            // Alpha comes first: Color(1, 2, 3, 4) prints as "~04010203". The mark, eight digits
            // and the closing zero need 10 of the 16 characters.
            std::snprintf(hex, sizeof hex, "~%08X", w.colour.ToArgb());
            out += hex;
        }
    }
    return out;
}

struct MarkupCase {
    const char* what;
    std::string text;
    std::string words;
    std::string report;  // the assertion reported, empty for none
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, Words) {
    testing_support::ReportLog log;
    // A new state for each case, or an empty {A} would pick up the font and colour of whichever
    // case ran before.
    TagState tags;
    EXPECT_EQ(Describe(ParseMarkup(GetParam().text, tags)), GetParam().words);
    if (GetParam().report.empty())
        EXPECT_EQ(log.Total(), 0);
    else
        EXPECT_EQ(log.Count(GetParam().report), 1);
}

// A tag that names no colour shows FFFFC81E, the colour of a fresh TagState. Channels are read as
// red, green, blue, alpha and wrap at 256, so 256,257,300,511 becomes 0, 1, 44, 255, printed
// FF00012C. Missing numbers count as 0, alpha included, so "9,8" gives 00090800. When a tag is cut
// short, the words before it are kept and the rest of the text is lost.
const MarkupCase kMarkupCases[] = {
    MarkupCase{"Spaces", "Hello  world ", "Hello | world", ""},
    MarkupCase{"LeadingSpaces", "   lead", "lead", ""},
    MarkupCase{"PropertyWord", "#Lives# left", "#Lives | left", ""},
    MarkupCase{"HashEndsAWord", "abc#def", "abc# | def", ""},
    MarkupCase{"HashInsideNoProperty", "a#Lives#", "a# | Lives#", ""},
    MarkupCase{"LoneHashIsAPropertyWithoutName", "a # b", "a | # | b", ""},
    MarkupCase{"ColouredRun", "{A color=\"255,0,0,255\"}Red{/A} plain", "Red~FFFF0000 | plain", ""},
    MarkupCase{"FontRunTakesTagColour", "{A font=\"Big\"}Word{/A}", "Word@Big~FFFFC81E", ""},
    MarkupCase{"SingleQuotes", "{A font='Big' color='1,2,3,4'}a", "a@Big~04010203", ""},
    MarkupCase{"TagSplitsAWord", "ab{A color=\"0,0,255,255\"}cd{/A}ef", "ab | cd~FF0000FF | ef", ""},
    MarkupCase{"EmptyTagTakesTheLastTag", "{A font=\"F\" color=\"1,2,3,4\"}a{/A} {A}b",
               "a@F~04010203 | b@F~04010203", ""},
    MarkupCase{"EmptyTagAtFirst", "{A}x", "x~FFFFC81E", ""},
    MarkupCase{"ChannelsModulo256", "{A color=\"256,257,300,511\"}a", "a~FF00012C", ""},
    MarkupCase{"FewerNumbersEndAtTheBrace", "{A color=\"9,8\"}a b", "a~00090800 | b~00090800", ""},
    MarkupCase{"UnknownAttributeEndsTheTag", "{A size=\"3\"}a{/A} b", "a~FFFFC81E | b", "false"},
    MarkupCase{"UnknownAttributeUnterminated", "x {A zzz y w", "x", "false"},
    MarkupCase{"UnterminatedColour", "x {A color=\"1,2,3", "x", ""},
    MarkupCase{"UnterminatedFont", "x {A font=\"Big", "x", ""},
    MarkupCase{"FontWithoutQuote", "{A font=}a", "a~FFFFC81E", ""},
    MarkupCase{"BraceAtTheEnd", "x {", "x", "str[i+1] == 'A'"},
    MarkupCase{"ClosingCutShort", "x {/", "x", "str[i+2] == 'A'"},
    MarkupCase{"ClosingWithoutBrace", "x {/A", "x", ""},
    MarkupCase{"ClosingOtherLetter", "{/B}x", "x", "str[i+2] == 'A'"},
    MarkupCase{"OpeningOtherLetter", "{B}x", "x~FFFFC81E", "str[i+1] == 'A'"},
    // Every word that begins with "#" is a property word: an unclosed one still loses its last character.
    MarkupCase{"PropertyNeverClosed", "#abc", "#ab", "str.at(str.length()-1) == '#'"},
    MarkupCase{"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8 #Name#", "\xD0\x9F\xD1\x80\xD0\xB8 | #Name", ""},
};

// The case's first field becomes the test's name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup, ::testing::ValuesIn(kMarkupCases),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.what); });

TEST(MarkupTagState, AnOpeningTagLeavesItsFontAndColourForLaterTexts) {
    TagState tags;
    // The closing tag ends the run for the words, yet the state keeps what the opening tag set.
    ParseMarkup("{A font=\"F\" color=\"10,20,30,40\"}x{/A}", tags);
    EXPECT_EQ(tags.font, "F");
    EXPECT_EQ(tags.colour, Color(10, 20, 30, 40));
    // The bare {A} takes up the stored font and colour; 40, 10, 20, 30 in hex read 28 0A 14 1E.
    EXPECT_EQ(Describe(ParseMarkup("{A}later", tags)), "later@F~280A141E");
}

}  // namespace
