/*
 * Walks UTF-8 text by byte position: NextCharacter decodes one character and moves pos, and
 * Characters and Letters loop on it, so both split a text at the same places.
 */
#include "platform/text/Utf8.h"

#include <utf8cpp/utf8.h>

namespace platform {
namespace text {

bool NextCharacter(const std::string& text, std::size_t& pos, char32_t& character) {
    std::string::const_iterator it = text.begin() + static_cast<std::ptrdiff_t>(pos);
    try {
        character = static_cast<char32_t>(utf8::next(it, text.end()));
        pos = static_cast<std::size_t>(it - text.begin());
        return true;
    } catch (const utf8::exception&) {
        character = kReplacement;
        // A failed decode has not changed pos, so this step is what lets the callers' loops end:
        // "a", 0xFF, "b" gives three characters.
        ++pos;
        return false;
    }
}

std::vector<char32_t> Characters(const std::string& text) {
    std::vector<char32_t> characters;
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        NextCharacter(text, pos, c);
        characters.push_back(c);
    }
    return characters;
}

std::vector<std::string> Letters(const std::string& text) {
    std::vector<std::string> letters;
    char32_t c = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        NextCharacter(text, pos, c);
        letters.push_back(text.substr(start, pos - start));
    }
    return letters;
}

}  // namespace text
}  // namespace platform
