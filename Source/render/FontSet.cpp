/*
 * Keeps bitmap fonts in a map by name and measures or wraps text with their advances. A font comes
 * in through AddFont or Add; the width methods look it up, walk the text one character code at a
 * time, sum the advances as doubles and turn the total into an int once, at the end, so that
 * fractions add up over the string. References to fonts stay good while others are added, as
 * std::map does not move its elements, but Clear ends them all.
 */
#include "render/FontSet.h"

#include "core/Log.h"
#include "core/Math.h"
#include "render/CodePage1251.h"
#include "render/FontFile.h"
#include "render/TextProperties.h"

namespace Render {

namespace {

void ReportUndeclared(const std::string& name) {
    AssertionReport("Error", "Font #" + name + " is not declared", SourcePathOf(__FILE__), __LINE__);
}

}  // namespace

double MeasureLiteral(const Font& font, const std::string& text) {
    double total = 0.0;
    for (size_t pos = 0; pos < text.size();) {
        const int c = CodePage1251::NextCode(text, pos);
        total += c == 32 || c == 160 ? font.SpaceAdvance() : font.Advance(c);
    }
    return total;
}

// A # switches from counting characters to collecting a name in word, and the next one switches
// back. If each character is 10 wide, "ab#hp#" gives 20 plus the literal width of the value of hp.
// Codes 32 and 160 count even inside a name; a name that is never closed adds nothing else.
double MeasureWithProperties(const Font& font, const std::string& text) {
    bool inWord = false;
    std::string word;
    double total = 0.0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const int c = CodePage1251::NextCode(text, pos);
        if (inWord && c != '#') word.append(text, at, pos - at);
        if (c == '#' && !inWord) {
            inWord = true;
            word.clear();
        }
        if (c == 32 || c == 160)
            total += font.SpaceAdvance();
        else if (!inWord)
            total += font.Advance(c);
        if (c == '#' && inWord && !word.empty()) {
            inWord = false;
            std::string value;
            if (TextProperties::Find(word, value)) total += MeasureLiteral(font, value);
        }
    }
    return total;
}

FontSet& FontSet::Instance() {
    static FontSet fonts;
    return fonts;
}

void FontSet::AddFont(const FontFile& file) {
    Font font = Font::Build(file, file.textureWidth, file.textureHeight, file.track, file.spaceSize);
    font.texture = file.texture;
    Add(file.name, font);
}

void FontSet::Add(const std::string& name, const Font& font) { _fonts.emplace(name, font); }

void FontSet::Clear() {
    _fonts.clear();
    // The current font may be one of those just destroyed.
    _current = nullptr;
}

void FontSet::ForgetPage(const Texture* page) {
    if (!page) return;
    for (auto& entry : _fonts)
        if (entry.second.texture == page) entry.second.texture = nullptr;
}

Font& FontSet::Declared(const std::string& name) {
    auto found = _fonts.find(name);
    if (found != _fonts.end()) return found->second;
    ReportUndeclared(name);
    return _fonts[name];
}

const Font* FontSet::Find(const std::string& name) const {
    auto found = _fonts.find(name);
    return found == _fonts.end() ? nullptr : &found->second;
}

int FontSet::GetStringWidth(const std::string& text, const std::string& fontName) {
    return TruncateToInt(MeasureWithProperties(Declared(fontName), text));
}

Font* FontSet::CurrentChecked() const {
    if (!_current) AssertionReport("Assertion failed", "_current_font", SourcePathOf(__FILE__), __LINE__);
    return _current;
}

int FontSet::GetTextWidth(const std::string& text) {
    const Font* font = CurrentChecked();
    return font ? TruncateToInt(MeasureWithProperties(*font, text)) : 0;
}

int FontSet::GetLiteralWidth(const std::string& text, const std::string& fontName) {
    return TruncateToInt(MeasureLiteral(Declared(fontName), text));
}

int FontSet::GetFontHeight(const std::string& fontName) { return Declared(fontName).lineHeight; }

int FontSet::GetCurrentFontHeight() {
    const Font* font = CurrentChecked();
    return font ? font->lineHeight : 0;
}

int FontSet::GetSpaceWidth(const std::string& fontName) {
    const Font* font = Find(fontName);
    if (!font) {
        // Unlike Declared, this adds no empty font, so each call with an undeclared name reports
        // again.
        ReportUndeclared(fontName);
        return 0;
    }
    return TruncateToInt(font->SpaceAdvance());
}

void FontSet::WrapString(const std::string& fontName, int width, const std::string& text,
                         std::vector<std::string>& out) {
    // An unknown name gets an empty font here without a report.
    const Font& font = _fonts[fontName];
    const double limit = width;
    size_t lineStart = 0, wordStart = 0;
    double lineWidth = 0.0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const int c = CodePage1251::NextCode(text, pos);
        if (c != 32) {
            lineWidth += font.Advance(c);
            continue;
        }
        // Tested only at a space, when a word has just ended; a line exactly as wide as the limit
        // is already too wide. With 10 for each character and space and a limit of 50, "aaa bb cc"
        // stands at 60 after bb: "aaa" goes out and bb starts the next line with 20.
        if (lineWidth >= limit) {
            if (lineStart >= wordStart) {
                // The line is one word wider than the limit: it stands alone.
                out.push_back(text.substr(lineStart, at - lineStart));
                lineWidth = 0.0;
                lineStart = at + 1;
            } else {
                // wordStart - 1 is the space before the last word, which is left out of both
                // lines.
                out.push_back(text.substr(lineStart, wordStart - 1 - lineStart));
                lineStart = wordStart;
                lineWidth = GetStringWidth(text.substr(wordStart, at - wordStart), fontName);
            }
        }
        if (lineWidth == 0.0)
            lineStart = at + 1;  // spaces at the start of a line are dropped
        else
            lineWidth += font.SpaceAdvance();
        wordStart = at + 1;
    }
    // Nothing remains when the text is empty or its end was only dropped spaces.
    if (lineStart == text.size()) return;
    // The last word has no space after it, so the loop has not yet tested it against the limit.
    if (lineWidth >= limit && lineStart < wordStart) {
        out.push_back(text.substr(lineStart, wordStart - 1 - lineStart));
        if (wordStart != text.size()) out.push_back(text.substr(wordStart));
    } else {
        out.push_back(text.substr(lineStart));
    }
}

}  // namespace Render
