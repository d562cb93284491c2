/*
 * Turns the text of a font list into FontStyle records. Colours are first read as words and then
 * converted by ParseColour, so that a malformed one fails the whole line. The first bad line ends
 * the reading, but styles from the lines before it stay in out, which is appended to and not
 * cleared.
 */
#include "FontStyle.h"

#include <cstdlib>
#include <sstream>

namespace {

bool ParseColour(const std::string& text, uint32_t& out) {
    if (text.size() != 6) return false;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // strtoul stops at the first character it can't use: "12G456" leaves end at the G and is
    // refused.
    if (*end != '\0') return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool ReadFontList(const std::string& text, std::vector<FontStyle>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines count too, so the number in the error matches the line in the list.
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        FontStyle style;
        std::string top, bottom, outline;
        fields >> style.name >> style.face >> style.pixelSize >> top >> bottom >> outline >> style.outlineWidth >>
            style.shadow;
        if (fields.fail() || !ParseColour(top, style.fillTop) || !ParseColour(bottom, style.fillBottom) ||
            !ParseColour(outline, style.outline) || style.pixelSize < 4 || style.pixelSize > 200 ||
            style.outlineWidth < 0 || style.outlineWidth > 8 || style.shadow < 0 || style.shadow > 8) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        out.push_back(style);
    }
    return true;
}
