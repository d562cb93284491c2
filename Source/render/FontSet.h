#pragma once

#include <map>
#include <string>
#include <vector>

#include "render/Font.h"
#include "render/StringLayout.h"

class FontFile;

namespace Render {

// The declared bitmap fonts by name (case-sensitive), the current one, the
// string buffer, and everything that measures or wraps text in them. The render
// device draws with it; texts measure through it without a device.
class FontSet {
public:
    // The one set the device and the texts use.
    static FontSet& Instance();

    // A name already declared keeps its first font.
    void AddFont(const FontFile& file);
    void Add(const std::string& name, const Font& font);
    // Forgets every font (the device is going away).
    void Clear();
    // A page is going away with its font file: the fonts drawn from it keep their
    // metrics but no longer reach the freed texture.
    void ForgetPage(const Texture* page);

    // The font of that name; when it was never declared this is reported and an
    // empty font is declared in its place, so that it is reported once.
    Font& Declared(const std::string& name);
    // Null when the name was never declared; nothing is reported.
    const Font* Find(const std::string& name) const;

    void SetCurrent(Font* font) { _current = font; }
    Font* Current() const { return _current; }
    // The current font; null, reported, before any font was made current.
    Font* CurrentChecked() const;

    // The one string buffer: a layout and its drawing must not be separated by another layout.
    StringLayout& Layout() { return _layout; }

    // Widths of a string: a word between two "#" counts as the value of the GUI
    // property it names (measured as it stands, so a value naming a property is
    // not looked up again; an unknown property counts 0).
    int GetStringWidth(const std::string& text, const std::string& fontName);
    int GetTextWidth(const std::string& text);  // in the current font
    // The width of the string as drawn, every character as it stands.
    int GetLiteralWidth(const std::string& text, const std::string& fontName);

    int GetFontHeight(const std::string& fontName);
    int GetCurrentFontHeight();
    int GetSpaceWidth(const std::string& fontName);

    // Appends the lines of a greedy word wrap of text at width.
    void WrapString(const std::string& fontName, int width, const std::string& text, std::vector<std::string>& out);

private:
    std::map<std::string, Font> _fonts;
    Font* _current = nullptr;
    StringLayout _layout;
};

// The walks behind the widths, for one font.
double MeasureWithProperties(const Font& font, const std::string& text);
double MeasureLiteral(const Font& font, const std::string& text);

}  // namespace Render
