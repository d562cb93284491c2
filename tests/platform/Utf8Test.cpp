/*
 * Runs a table of byte strings through the UTF-8 reader in both its forms, as code points and as
 * the pieces of text they came from, and then steps through one text by hand. Both forms must cut
 * a text at the same places. An ill-formed byte becomes one replacement character in the first
 * form and stays as it was in the second, so the pieces joined give the text back.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::text::Characters;
using platform::text::kReplacement;
using platform::text::Letters;

namespace {

constexpr char32_t R = kReplacement;

struct Utf8Case {
    const char* what;
    std::string text;
    std::vector<char32_t> characters;
    std::vector<std::string> letters;
};

// Some literals are split, as in "a\x80" "b": a hex escape runs on over all hex digits, and the b
// would become part of it. Strings with a zero byte need their length given.
const Utf8Case kCases[] = {
    {"empty", "", {}, {}},
    {"ASCII", "Ab1", {U'A', U'b', U'1'}, {"A", "b", "1"}},
    {"two-byte Cyrillic", "\xD0\x96z", {0x416, U'z'}, {"\xD0\x96", "z"}},
    {"three-byte euro", "\xE2\x82\xAC", {0x20AC}, {"\xE2\x82\xAC"}},
    {"four-byte, the last plane", "\xF4\x8F\xBF\xBF", {0x10FFFF}, {"\xF4\x8F\xBF\xBF"}},
    {"a real U+FFFD", "\xEF\xBF\xBD", {0xFFFD}, {"\xEF\xBF\xBD"}},
    // Ill-formed: each bad byte alone, the next read afresh.
    {"stray continuation", "a\x80" "b", {U'a', R, U'b'}, {"a", "\x80", "b"}},
    {"two stray continuations", "\xBF\x80", {R, R}, {"\xBF", "\x80"}},
    {"lead cut by ASCII", "\xD0" "A", {R, U'A'}, {"\xD0", "A"}},
    {"lead at the end", "A\xD0", {U'A', R}, {"A", "\xD0"}},
    {"three-byte lead cut after one", "\xE2\x82" "A", {R, R, U'A'}, {"\xE2", "\x82", "A"}},
    {"four-byte lead cut after two", "\xF0\x9F\x98", {R, R, R}, {"\xF0", "\x9F", "\x98"}},
    {"lead followed by a lead", "\xD0\xD0\x96", {R, 0x416}, {"\xD0", "\xD0\x96"}},
    {"over-long slash C0", "\xC0\xAF", {R, R}, {"\xC0", "\xAF"}},
    {"over-long nul C1", "\xC1\x80", {R, R}, {"\xC1", "\x80"}},
    {"over-long three-byte", "\xE0\x80\xAF", {R, R, R}, {"\xE0", "\x80", "\xAF"}},
    {"over-long four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}, {"\xF0", "\x80", "\x80", "\xAF"}},
    {"surrogate", "\xED\xA0\x80" "a", {R, R, R, U'a'}, {"\xED", "\xA0", "\x80", "a"}},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, {"\xF4", "\x90", "\x80", "\x80"}},
    {"lead F5", "\xF5\x80", {R, R}, {"\xF5", "\x80"}},
    {"byte FF", "\xFF" "a", {R, U'a'}, {"\xFF", "a"}},
    {"code page 1251 text", "\xCF\xF0\xE8", {R, R, R}, {"\xCF", "\xF0", "\xE8"}},
    {"nul inside", std::string("a\0b", 3), {U'a', 0, U'b'}, {"a", std::string(1, '\0'), "b"}},
};

}  // namespace

TEST(Utf8, EveryTextIsReadOneWayAndEachIllFormedByteIsOneReplacement) {
    for (const Utf8Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Characters(c.text), c.characters);
        EXPECT_EQ(Letters(c.text), c.letters);
    }
}

TEST(Utf8, NextCharacterTellsAnIllFormedByteFromARealReplacementCharacter) {
    // A real U+FFFD of three bytes, then the first two bytes of another. Both yield the same
    // character, so the return value is what tells them apart; the position goes 3, 4, 5, one byte
    // for each bad one.
    const std::string text = "\xEF\xBF\xBD\xEF\xBF";
    size_t pos = 0;
    char32_t c = 0;
    EXPECT_TRUE(platform::text::NextCharacter(text, pos, c));
    EXPECT_EQ(c, kReplacement);
    EXPECT_EQ(pos, 3u);
    EXPECT_FALSE(platform::text::NextCharacter(text, pos, c));
    EXPECT_EQ(c, kReplacement);
    EXPECT_EQ(pos, 4u) << "only the bad byte is taken";
    EXPECT_FALSE(platform::text::NextCharacter(text, pos, c));
    EXPECT_EQ(pos, 5u);
}
