#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Reading the game's UTF-8 texts, the one way every part of the game does it (over the utfcpp library).
// Ill-formed input is handled one way everywhere: a byte that does not begin a well-formed sequence (a stray
// continuation byte, a lead byte without all its continuation bytes, an over-long form, a surrogate, a code
// point above U+10FFFF, the bytes 0xC0, 0xC1 and 0xF5..0xFF) is one character of one byte, U+FFFD, and the
// next byte is read afresh: a broken byte never swallows the characters after it.
namespace platform {
namespace text {

constexpr char32_t kReplacement = 0xFFFD;

// The character at pos, and pos moved past it (by one byte where the input is ill-formed). False for an
// ill-formed byte, whose character is then kReplacement. pos must be below text.size().
bool NextCharacter(const std::string& text, std::size_t& pos, char32_t& character);

// Every character of the text, ill-formed bytes as kReplacement.
std::vector<char32_t> Characters(const std::string& text);

// The text cut into its characters' bytes, each character whole; an ill-formed byte is one of its own.
std::vector<std::string> Letters(const std::string& text);

}  // namespace text
}  // namespace platform
