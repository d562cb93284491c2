/*
 * Checks how Fill turns a string into glyph quads: where the pen puts each one, which characters
 * give no quad, and how a string longer than the buffer is laid out piece by piece. The tests use
 * one small font that knows only "A" and the code 0xC6. Each Fill replaces the glyphs of the one
 * before.
 */
#include <gtest/gtest.h>

#include "TestFonts.h"
#include "render/StringLayout.h"

namespace {

using test_fonts::Mentions;

// xOffset 3, track 2: "A" advances 11, a space 7; the cell of "A" is 16 wide.
Font LayoutFont() { return test_fonts::Make(20, 3, 2.0f, 5, {{'A', 1, 10, 1}, {0xC6, 2, 12, 0}}); }

TEST(StringLayout, AnUndefinedCharacterTakesNoRoomAndMakesNoGlyph) {
    Font font = LayoutFont();
    Render::StringLayout layout;
    layout.Fill(font, "aA", 0xFF102030);
    ASSERT_EQ(layout.GlyphCount(), 1);
    const Render::GlyphQuad& q = layout.Glyph(0);
    EXPECT_FLOAT_EQ(q.left, -2.0f) << "pen 0 + A 1 - xOffset 3";
    EXPECT_FLOAT_EQ(q.right, 14.0f) << "the cell, padding included";
    EXPECT_FLOAT_EQ(q.bottom, 0.0f);
    EXPECT_FLOAT_EQ(q.top, 20.0f);
    EXPECT_FLOAT_EQ(q.uLeft, font.uLeft['A']);
    EXPECT_FLOAT_EQ(q.uRight, font.uRight['A']);
    EXPECT_FLOAT_EQ(q.vBottom, font.vBottom['A']);
    EXPECT_FLOAT_EQ(q.vTop, font.vTop['A']);
    EXPECT_EQ(layout.StringWidth(), 11);
    EXPECT_EQ(layout.Colour(), 0xFF102030u);
}

TEST(StringLayout, SpacesAdvanceWithoutGlyphs) {
    Font font = LayoutFont();
    Render::StringLayout layout;
    // C2 A0 is the no-break space in UTF-8, and it advances 7 like a plain space. The literal is
    // split because "A" is a hex digit and would otherwise be read as part of the \xA0 escape.
    layout.Fill(font,
                "A \xC2\xA0"
                "A",
                0xFFFFFFFF);
    ASSERT_EQ(layout.GlyphCount(), 2);
    EXPECT_FLOAT_EQ(layout.Glyph(1).left, 11.0f + 7 + 7 - 2);
    EXPECT_EQ(layout.StringWidth(), 36);
}

TEST(StringLayout, CyrillicLetterIsOneGlyph) {
    Font font = LayoutFont();
    Render::StringLayout layout;
    // D0 96 is one Cyrillic letter in UTF-8, found in the font under 0xC6, its Windows-1251 code.
    // It advances 2 + 12 + 0 + track 2 - xOffset 3 = 13, and the next cell starts at 13 + 2 - 3 =
    // 12.
    layout.Fill(font, "\xD0\x96\xD0\x96", 0xFFFFFFFF);
    ASSERT_EQ(layout.GlyphCount(), 2);
    EXPECT_FLOAT_EQ(layout.Glyph(1).left, 13.0f - 1);
}

TEST(StringLayout, AnEmptyStringKeepsTheLastWidth) {
    Font font = LayoutFont();
    Render::StringLayout layout;
    layout.Fill(font, "AA", 0xFFFFFFFF);
    layout.Fill(font, "", 0xFFFFFFFF);
    EXPECT_EQ(layout.GlyphCount(), 0);
    // Two "A" of 11 each; the empty Fill clears the glyphs but leaves this number standing.
    EXPECT_EQ(layout.StringWidth(), 22);
}

TEST(StringLayout, ALongStringFillsTheBufferAndIsLaidOutInPieces) {
    testing_support::ReportLog log;
    Font font = LayoutFont();
    Render::StringLayout layout;
    std::string text(250, 'A');
    layout.Fill(font, text, 0xFFFFFFFF);
    EXPECT_EQ(layout.GlyphCount(), Render::StringLayout::kCapacity);
    EXPECT_EQ(layout.TotalGlyphs(), 250);
    EXPECT_EQ(layout.StringWidth(), 250 * 11) << "the width covers the whole string";
    EXPECT_EQ(Mentions(log, "Ошибка FillStringBuffer:Недопустимое количество символов!"), 1);

    // The last argument is the index of the first character to lay out. Of 250, 50 remain after
    // 200, and the pen still counts the 200 skipped ones.
    layout.Fill(font, text, 0xFFFFFFFF, 200);
    EXPECT_EQ(layout.GlyphCount(), 50);
    EXPECT_FLOAT_EQ(layout.Glyph(0).left, 200 * 11 - 2.0f) << "piece three starts where glyph 201 stands";
    EXPECT_EQ(Mentions(log, "Ошибка FillStringBuffer:Недопустимое количество символов!"), 1)
        << "reported once a string";
}

TEST(StringLayout, NinetyNineCharactersAreNotReported) {
    testing_support::ReportLog log;
    Font font = LayoutFont();
    Render::StringLayout layout;
    // 99 letters of two bytes each: the count is of characters, not bytes.
    std::string text;
    for (int i = 0; i < 99; ++i) text += "\xD0\x96";
    layout.Fill(font, text, 0xFFFFFFFF);
    EXPECT_EQ(layout.GlyphCount(), 99);
    EXPECT_EQ(Mentions(log, "Ошибка FillStringBuffer:Недопустимое количество символов!"), 0);
    // The hundredth character is enough for the report, so the limit is met at 100 and not first
    // passed at 101.
    layout.Fill(font, text + "A", 0xFFFFFFFF);
    EXPECT_EQ(Mentions(log, "Ошибка FillStringBuffer:Недопустимое количество символов!"), 1);
}

}  // namespace
