#include "render/FontMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include "core/Log.h"
#include "core/Math.h"

namespace {

// numChars only has to stay an int; the lines it promises must be there anyway.
constexpr long kCountLimit = 1000000;

// Matches a line the way the game's scanf patterns do: a blank in the pattern
// takes any run of white space (none too), "%d" a signed decimal number (after
// white space), anything else itself. What follows the pattern is ignored.
// A number beyond limit (either sign) fails the match.
bool MatchLine(const std::string& line, const char* pattern, std::initializer_list<int*> values, long limit) {
    size_t at = 0;
    auto value = values.begin();
    auto skipSpace = [&] {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    };
    for (const char* p = pattern; *p; ++p) {
        if (*p == ' ') {
            skipSpace();
        } else if (p[0] == '%' && p[1] == 'd') {
            ++p;
            skipSpace();
            bool negative = false;
            if (at < line.size() && (line[at] == '-' || line[at] == '+')) negative = line[at++] == '-';
            size_t digits = at;
            long number = 0;
            while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
                number = number * 10 + (line[at++] - '0');
                if (number > limit) return false;
            }
            if (at == digits || value == values.end()) return false;
            **value++ = static_cast<int>(negative ? -number : number);
        } else {
            if (at >= line.size() || line[at] != *p) return false;
            ++at;
        }
    }
    return true;
}

// Scaled metrics stay on the page as well, whatever the scale.
int Scaled(float factor, int value) {
    return std::clamp(TruncateToInt(static_cast<double>(factor) * value), -FontMetrics::kLimit, FontMetrics::kLimit);
}

}  // namespace

bool FontMetrics::Parse(const std::string& content, float scale, std::string& error) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < content.size();) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }

    struct Header {
        const char* pattern;
        int* value;
    };
    int numChars = 0;
    const Header header[] = {{"ascent = %d", &ascent},   {"descent = %d", &descent}, {"height = %d", &height},
                             {"xOffset = %d", &xOffset}, {"yOffset = %d", &yOffset}, {"numChars = %d", &numChars}};
    size_t line = 0;
    for (const Header& h : header) {
        if (line >= lines.size()) {
            error = "the file ends before \"" + std::string(h.pattern) + "\"";
            return false;
        }
        if (!MatchLine(lines[line], h.pattern, {h.value}, h.value == &numChars ? kCountLimit : kLimit)) {
            error = "line " + std::to_string(line + 1) + " is not \"" + h.pattern + "\"";
            return false;
        }
        ++line;
    }
    if (numChars < 0) {
        error = "numChars is negative";
        return false;
    }
    if (lines.size() - line < static_cast<size_t>(numChars)) {
        error = "numChars is " + std::to_string(numChars) + " but " + std::to_string(lines.size() - line) +
                " glyph lines follow";
        return false;
    }

    glyphs.clear();
    glyphs.reserve(numChars);
    int outOfRange = 0;
    for (int i = 0; i < numChars; ++i, ++line) {
        FontGlyph g;
        if (!MatchLine(lines[line], "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;",
                       {&g.code, &g.A, &g.B, &g.C, &g.x, &g.y}, kLimit)) {
            error = "line " + std::to_string(line + 1) + " is not a glyph line";
            return false;
        }
        // A glyph the byte-indexed tables cannot hold is left out rather than folded onto another byte.
        if (g.code < 0 || g.code > 255) {
            ++outOfRange;
            continue;
        }
        g.width = g.B + 2 * xOffset;
        glyphs.push_back(g);
    }
    if (outOfRange > 0)
        Log::WriteError("FontMetrics", std::to_string(outOfRange) + " glyphs with codes outside 0..255 left out");

    if (scale != 1.0f) {
        for (FontGlyph& g : glyphs) {
            g.x = Scaled(scale, g.x);
            g.y = Scaled(scale, g.y);
            g.width = Scaled(scale, g.width);
        }
        height = Scaled(scale, height);
        xOffset = Scaled(scale, xOffset);
        yOffset = Scaled(scale, yOffset);
    }
    return true;
}
