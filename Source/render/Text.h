#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "render/TextMarkup.h"

class TiXmlElement;

// One source paragraph, and after formatting one drawn line.
struct TextLine {
    std::string text;    // the paragraph as read (empty for lines made by wrapping)
    std::string source;  // a second copy of it
    std::string font;
    int height = 0;            // in screen units
    float heightScale = 1.0f;  // on the measured height
    int width = 0;             // in font units, unscaled
    float scale = 1.0f;        // of the glyphs and of the line step
    Color colour{255, 255, 255, 255};  // of words without their own colour
    std::vector<TextSegment> words;
    bool wrap = false;
    int wrapWidth = 0;  // in font units
};

// A block of marked-up text (see TextMarkup.h), word-wrapped, measured and
// drawn line by line by the render device. The source paragraphs keep their
// property words, so formatting again shows the properties' new values.
class Text {
public:
    Text() = default;
    Text(const std::string& text, const std::string& fontName, int wrapWidth, float heightFactor);

    // One wrapping paragraph; formatted at once.
    void SetText(const std::string& text, const std::string& fontName, int wrapWidth, float heightFactor);

    // Fills text from a text element: its "text" child, or its "formatedText",
    // "string" and other children. Empty attribute names mean "formateWidth"
    // for the wrap width and no extra font attribute.
    static void LoadFromXml(const std::string& widthAttribute, const std::string& fontAttribute, Text& text,
                            const TiXmlElement* element);

    // Rebuilds the lines from the source; without force only when some word is a property word.
    void Format(bool force);

    // Every line in that font, measured again but not wrapped again.
    void SetFont(const std::string& fontName);
    // Every run of the drawn lines in that colour, runs of a colour of their own included.
    void SetColor(const Color& colour);

    // The words of a line as drawn, spaces included; empty past the last line.
    std::string GetLineText(size_t line) const;

    const std::vector<TextLine>& Lines() const { return _text; }
    const std::vector<TextLine>& Source() const { return _source; }

    int width = 0;   // of the widest line, scaled
    int height = 0;  // of all lines, scaled

private:
    static void Parse(TextLine& line);
    static void ExpandLine(TextLine& line);
    void Wrap(const TextLine& paragraph);

    std::vector<TextLine> _text;
    std::vector<TextLine> _source;
};

// The language of this build; screens compare it with others to adjust their layouts.
std::string DefaultLanguageCode();
