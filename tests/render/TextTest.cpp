/*
 * Checks how a Text splits into words and lines, measures itself, swaps property words for their
 * current values and loads from XML. The fixture registers two fonts of even width, so expected
 * sizes can be worked out by counting characters. Property values come from a map in the fixture
 * through a lookup function, and a test can change them between two calls of Format. Source()
 * holds the text as given, while Lines() holds the result of the last formatting.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestFonts.h"
#include "core/Xml.h"
#include "render/FontSet.h"
#include "render/Text.h"
#include "render/TextProperties.h"

namespace {

using test_fonts::GlyphSpec;
using test_fonts::Mentions;

// "F": every letter, digit and mark 10 wide, a space 10, lines 20 high. "G": letters 20 wide, space 5, lines 30.
Font EvenFont(int height, int glyphWidth, int spaceSize) {
    std::vector<GlyphSpec> glyphs;
    // Codes 33 to 126 are the printable ASCII characters without the space, whose width comes from
    // spaceSize. With no side bearings, track or offset, a glyph advances by exactly glyphWidth.
    for (int c = 33; c < 127; ++c) glyphs.push_back({c, 0, glyphWidth, 0});
    return test_fonts::Make(height, 0, 0.0f, spaceSize, glyphs);
}

struct TextFixture : ::testing::Test {
    // As a member it is there before SetUp and until after TearDown, so it also catches reports
    // made while a text is being built.
    testing_support::ReportLog log;
    std::map<std::string, std::string> properties;

    void SetUp() override {
        // The font set and the shared tag state are global. Without this a test would see fonts,
        // or a tag's font and colour, left by an earlier one.
        Render::FontSet::Instance().Clear();
        Render::FontSet::Instance().Add("F", EvenFont(20, 10, 10));
        Render::FontSet::Instance().Add("G", EvenFont(30, 20, 5));
        TagState::Shared() = TagState();
        // Reads the map at the moment of the call, so a changed value is seen by the next
        // formatting. Returning false marks the name as unknown.
        TextProperties::SetLookup([this](const std::string& name, std::string& value) {
            auto found = properties.find(name);
            if (found == properties.end()) return false;
            value = found->second;
            return true;
        });
    }
    void TearDown() override {
        // The lookup holds a pointer to this fixture and must be gone before the fixture is.
        TextProperties::SetLookup(nullptr);
        Render::FontSet::Instance().Clear();
    }

    // A text loaded from the root element of xml.
    static Text Load(const char* xml, const std::string& widthAttribute = "", const std::string& fontAttribute = "") {
        TiXmlDocument doc;
        doc.Parse(xml);
        Text text;
        // The two strings are names of extra attributes to read, such as "myWidth", not values.
        // The document ends with this function, so the returned text cannot lean on it.
        Text::LoadFromXml(widthAttribute, fontAttribute, text, doc.RootElement());
        return text;
    }

    static std::vector<std::string> LineTexts(const Text& text) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < text.Lines().size(); ++i) lines.push_back(text.GetLineText(i));
        return lines;
    }
};

using Strings = std::vector<std::string>;

TEST_F(TextFixture, PunctuationStaysWithTheWordBefore) {
    Text narrow("Hello , world !", "F", 70, 1.0f);
    EXPECT_EQ(LineTexts(narrow), (Strings{"Hello,", "world!"}));
    Text wide("Hello , world !", "F", 200, 1.0f);
    EXPECT_EQ(LineTexts(wide), (Strings{"Hello, world!"}));
    // The marks are drawn against the word before but measured as words of their own: four words
    // and three spaces make 150, although "Hello, world!" has only 13 characters.
    EXPECT_EQ(wide.width, 50 + 10 + 50 + 10 + 3 * 10) << "the measure counts a space after every word but the last";
}

TEST_F(TextFixture, WrapsGreedilyAndAWideWordStandsAlone) {
    Text text("aa bb cc dddddddddddd ee", "F", 65, 1.0f);
    // "aa bb" takes 50, and adding " cc" would make 80, over the limit of 65. The twelve letters
    // need 120 and cannot fit anywhere, so they get a line of their own, which then sets the width
    // of the whole text.
    EXPECT_EQ(LineTexts(text), (Strings{"aa bb", "cc", "dddddddddddd", "ee"}));
    EXPECT_EQ(text.height, 4 * 20);
    EXPECT_EQ(text.width, 120);
}

TEST_F(TextFixture, ALoneNewlineWordBreaksTheLine) {
    Text text("one \n two", "F", 1000, 1.0f);
    // The limit of 1000 rules out wrapping, so the break comes from the newline word. That word is
    // kept as the first of the new line, which is why it shows in the line's text.
    EXPECT_EQ(LineTexts(text), (Strings{"one", "\n two"}));
}

TEST_F(TextFixture, TaggedWordHasItsColourTheNextTheLineColour) {
    Text text("{A color=\"255,0,0,255\"}red{/A} plain", "F", 1000, 1.0f);
    ASSERT_EQ(text.Lines().size(), 1u);
    const TextLine& line = text.Lines()[0];
    ASSERT_EQ(line.words.size(), 2u);
    EXPECT_EQ(line.words[0].colour, Color(255, 0, 0, 255));
    EXPECT_TRUE(line.words[0].ownColour);
    // A word outside the tag carries a copy of the line's colour, and ownColour tells it apart
    // from one that was tagged.
    EXPECT_EQ(line.words[1].colour, line.colour);
    EXPECT_FALSE(line.words[1].ownColour);
    EXPECT_EQ(text.GetLineText(0), "red plain");
}

TEST_F(TextFixture, AWordInItsOwnFontSetsTheLineHeight) {
    Text text("{A font=\"G\"}big{/A} small", "F", 1000, 1.0f);
    const TextLine& line = text.Lines()[0];
    EXPECT_EQ(line.height, 30);
    // "big" is 3 * 20 in G, the space after it is G's 5, and "small" is 5 * 10 in F.
    EXPECT_EQ(line.width, 60 + 5 + 50) << "each word in its font, the space in the font of the word before it";
    EXPECT_EQ(line.words[0].font, "G");
    EXPECT_EQ(line.words[1].font, "F");
}

TEST_F(TextFixture, PropertyValueBecomesWordsAndFollowsItsChanges) {
    // The double space gives no empty word, and the tab stays inside "big\tone", which therefore
    // counts as one word of six visible glyphs.
    properties["Score"] = "12  big\tone";
    Text text("#Score# points", "F", 1000, 1.0f);
    EXPECT_EQ(text.GetLineText(0), "12 big\tone points") << "only spaces part the value";
    EXPECT_EQ(text.width, 20 + 10 + 60 + 10 + 60) << "the tab is no glyph of the font: it takes no room";

    properties["Score"] = "7";
    // Changing the map alone does nothing; the text has to be formatted again. No force is needed
    // because its source holds a property word.
    text.Format(false);
    EXPECT_EQ(text.GetLineText(0), "7 points");
    EXPECT_EQ(text.width, 10 + 10 + 60);
    ASSERT_EQ(text.Source()[0].words.size(), 2u) << "the source keeps the property word";
    EXPECT_TRUE(text.Source()[0].words[0].isProperty);
}

TEST_F(TextFixture, FormatWithoutForceLeavesTextsWithoutProperties) {
    Text plain("aaa", "F", 1000, 1.0f);
    EXPECT_EQ(plain.width, 30);
    Render::FontSet::Instance().Clear();
    // The same name now stands for a font half as wide, which shows whether the text was measured
    // again: 30 means it was not, 15 means it was.
    Render::FontSet::Instance().Add("F", EvenFont(20, 5, 10));
    plain.Format(false);
    EXPECT_EQ(plain.width, 30);
    plain.Format(true);
    EXPECT_EQ(plain.width, 15);
}

TEST_F(TextFixture, APropertyNamingAPropertyIsExpandedOnce) {
    properties["ActivePlayer"] = "#ActivePlayer#";
    properties["Other"] = "#Score#";
    properties["Score"] = "9";
    // The value names the property itself. Since a value is not expanded again, this ends after
    // one step and shows the name, 14 characters or 140 wide.
    Text self("Hi #ActivePlayer#", "F", 1000, 1.0f);
    EXPECT_EQ(self.GetLineText(0), "Hi #ActivePlayer#");
    EXPECT_EQ(self.width, 20 + 10 + 140) << "the name measured as it stands";
    Text other("#Other#", "F", 1000, 1.0f);
    EXPECT_EQ(other.GetLineText(0), "#Score#");
    // Shown and measured text differ here: the line reads "#Score#", while its width is that of
    // the single digit "9".
    EXPECT_EQ(other.width, 10) << "a word of the value is measured as any text is: \"#Score#\" as \"9\"";
}

TEST_F(TextFixture, AnUnknownPropertyShowsNothingAndIsReported) {
    Text text("left #Nobody# right", "F", 1000, 1.0f);
    // The unknown word drops out together with its space, so the neighbours stand one space apart.
    EXPECT_EQ(text.GetLineText(0), "left right");
    EXPECT_EQ(log.Count("_properties->count(word.str) > 0"), 1);
}

TEST_F(TextFixture, SetFontMeasuresEveryLineInTheNewFont) {
    Text text = Load("<t><string>ab</string><string>abcd</string></t>");
    // The strings name no font of their own and get G on both lines: two lines of 30 make 60, and
    // "abcd" at 20 a letter makes 80.
    text.SetFont("G");
    EXPECT_EQ(text.height, 60);
    EXPECT_EQ(text.width, 80);
    EXPECT_EQ(text.Lines()[1].font, "G");
    EXPECT_EQ(text.Lines()[1].height, 30);
}

TEST_F(TextFixture, GetLineTextPastTheEndIsEmpty) {
    Text text("a", "F", 100, 1.0f);
    EXPECT_EQ(text.GetLineText(1), "");
    Text copy(text);
    EXPECT_EQ(copy.width, text.width);
    EXPECT_EQ(copy.height, text.height);
}

TEST_F(TextFixture, TextChildSplitsAtNewlinesWithoutEmptyLines) {
    // &#10; is a newline inside an attribute. The empty pieces between the double newline and
    // after the last one are dropped, and the second text child adds nothing.
    Text text = Load(
        "<t height=\"2\"><text text=\"one&#10;&#10;two&#10;\" font=\"F\" color=\"255 0 0\" scale=\"0.5\" "
        "height=\"1.5\"/><text text=\"ignored\"/></t>");
    ASSERT_EQ(LineTexts(text), (Strings{"one", "two"}));
    const TextLine& line = text.Lines()[0];
    EXPECT_FALSE(line.wrap);
    EXPECT_EQ(line.colour, Color(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(line.scale, 0.5f);
    // The heights of the root and the child multiply, 2 * 1.5 = 3, so a line is 20 * 3 = 60 high.
    // Scale comes in only for the whole text: 2 * 60 * 0.5 = 60 high and 30 * 0.5 = 15 wide.
    EXPECT_FLOAT_EQ(line.heightScale, 3.0f);
    EXPECT_EQ(line.height, 60);
    EXPECT_EQ(text.height, 60) << "two lines of 60 at scale 0.5";
    EXPECT_EQ(text.width, 15);
}

TEST_F(TextFixture, TextChildFontGivesWayToTheExtraFontAttribute) {
    Text text = Load("<t><text text=\"x\" font=\"F\" captionFont=\"G\"/></t>", "", "captionFont");
    EXPECT_EQ(text.Lines()[0].font, "G");
}

TEST_F(TextFixture, ChildElementsInOrder) {
    properties["N"] = "3";
    Text text = Load(
        "<t>"
        "<formatedText text=\"aa bb cc\" myWidth=\"55\" color=\"0 255 0\"/>"
        "<ToLeftOrientShift/>"
        "<string font=\"G\" scale=\"2\">left #N#</string>"
        "<ToRightOrientShift/>"
        "<formatedText/>"
        "</t>",
        "myWidth", "");
    // Five children give three entries: the two shift elements add no line of text and, as the
    // last check shows, are not reported as unknown.
    ASSERT_EQ(text.Source().size(), 3u);
    const TextLine& wrapped = text.Source()[0];
    EXPECT_TRUE(wrapped.wrap);
    EXPECT_EQ(wrapped.wrapWidth, 55);
    // This child names no font and no extra font attribute was asked for, so the default for
    // wrapping text applies.
    EXPECT_EQ(wrapped.font, "TextInPanel17");
    EXPECT_EQ(wrapped.colour, Color(0, 255, 0, 255));
    const TextLine& plain = text.Source()[1];
    EXPECT_FALSE(plain.wrap);
    EXPECT_EQ(plain.font, "G");
    EXPECT_EQ(plain.text, "left #N#");
    EXPECT_EQ(text.Source()[2].text, "") << "a formatedText without text is empty";
    EXPECT_EQ(log.Count("false"), 0);
}

TEST_F(TextFixture, DefaultFontsOfChildElements) {
    Text text =
        Load("<t><formatedText text=\"a\" panelFont=\"G\"/><string panelFont=\"G\">b</string></t>", "", "panelFont");
    EXPECT_EQ(text.Source()[0].font, "G") << "the extra font attribute names the wrapping text's font";
    EXPECT_EQ(text.Source()[1].font, "text") << "but not a string's";
}

TEST_F(TextFixture, AnUnknownChildIsReported) {
    Text text = Load("<t><string font=\"F\">a</string><picture/></t>");
    // The unknown element is reported and skipped, and the string before it is kept.
    EXPECT_EQ(log.Count("false"), 1);
    EXPECT_EQ(text.Lines().size(), 1u);
}

TEST_F(TextFixture, AnEmptyElementIsReportedAsAnEmptyText) {
    Text text = Load("<t/>");
    EXPECT_EQ(log.Count("_source.size() > 0"), 1);
    EXPECT_EQ(text.height, 0);
}

TEST(DefaultLanguage, IsEnglish) { EXPECT_EQ(DefaultLanguageCode(), "en"); }

}  // namespace
