/*
 * Turns marked-up paragraphs into measured lines ready to draw. SetText and LoadFromXml put parsed
 * paragraphs into _source; Format then copies each one, replaces its properties by their values,
 * wraps it where asked and fills _text, from which the total width and height come. _source keeps
 * the property names, so Format can run again when values change. SetFont and SetColor alter only
 * _text, so their effect lasts until Format next rebuilds it.
 */
#include "render/Text.h"

#include <algorithm>
#include <sstream>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/FontSet.h"
#include "render/TextProperties.h"

namespace {

void Report(const char* expression, int line) {
    AssertionReport("Assertion failed", expression, SourcePathOf(__FILE__), line);
}

// Wrap and Format share this test, so a mark that is kept with the word before it also gets no
// space in front. An empty word does not count.
bool StartsWithPunctuation(const std::string& word) {
    return !word.empty() && (word[0] == '.' || word[0] == ',' || word[0] == '!' || word[0] == '?');
}

int WordWidth(const TextSegment& word, const std::string& fontName) {
    return Render::FontSet::Instance().GetStringWidth(word.str, fontName);
}

int SpaceWidth(const std::string& fontName) { return Render::FontSet::Instance().GetSpaceWidth(fontName); }

// "r g b" as three numbers; the text resources have no alpha.
Color ReadColour(const TiXmlElement* element) {
    const char* value = element->Attribute("color");
    if (!value) return Color(255, 255, 255, 255);
    std::istringstream in(value);
    // Components that are absent or unreadable stay 0: "255 128" gives (255, 128, 0).
    int r = 0, g = 0, b = 0;
    in >> r >> g >> b;
    return Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b), 255);
}

TextLine Paragraph(const std::string& text, const std::string& font, const Color& colour, float scale,
                   float heightScale, bool wrap, int wrapWidth) {
    TextLine line;
    line.text = line.source = text;
    line.font = font;
    line.colour = colour;
    line.scale = scale;
    line.heightScale = heightScale;
    line.wrap = wrap;
    line.wrapWidth = wrapWidth;
    return line;
}

}  // namespace

Text::Text(const std::string& text, const std::string& fontName, int wrapWidth, float heightFactor) {
    SetText(text, fontName, wrapWidth, heightFactor);
}

void Text::SetText(const std::string& text, const std::string& fontName, int wrapWidth, float heightFactor) {
    _source.clear();
    TextLine line = Paragraph(text, fontName, Color(255, 255, 255, 255), 1.0f, heightFactor, true, wrapWidth);
    Parse(line);
    _source.push_back(std::move(line));
    Format(true);
}

void Text::Parse(TextLine& line) { line.words = ParseMarkup(line.text, TagState::Shared()); }

// Format calls this twice: on a whole paragraph, to replace properties before the wrapping, and on
// each finished line, to measure it. Colour and font are filled in only where the markup gave the
// word none of its own.
void Text::ExpandLine(TextLine& line) {
    std::vector<TextSegment> words;
    for (TextSegment word : line.words) {
        if (!word.ownColour) word.colour = line.colour;
        if (!word.ownFont) word.font = line.font;
        if (!word.isProperty) {
            words.push_back(std::move(word));
            continue;
        }
        std::string value;
        if (!TextProperties::Find(word.str, value)) {
            // An unknown property shows nothing.
            Report("_properties->count(word.str) > 0", __LINE__);
            continue;
        }
        // The value is cut at its spaces so that it can wrap like ordinary words: "10  coins"
        // becomes "10" and "coins", each with the look of the property it replaces.
        for (size_t start = 0; start < value.size();) {
            size_t end = value.find(' ', start);
            if (end == std::string::npos) end = value.size();
            const std::string piece = value.substr(start, end - start);
            start = end + 1;
            if (piece.empty()) continue;  // a run of spaces
            TextSegment part;
            part.str = piece;
            part.font = word.font;
            part.ownFont = !word.font.empty();
            part.colour = word.colour;
            part.ownColour = word.ownColour;
            words.push_back(std::move(part));
        }
    }
    line.words = std::move(words);

    Render::FontSet& fonts = Render::FontSet::Instance();
    // Each width is an int of its own; many of them together are summed wide.
    long long width = 0;
    int tallest = 0;
    for (size_t k = 0; k < line.words.size(); ++k) {
        const TextSegment& word = line.words[k];
        width += WordWidth(word, word.font);
        if (k + 1 < line.words.size()) width += SpaceWidth(word.font);
        tallest = std::max(tallest, fonts.GetFontHeight(word.font));
    }
    line.width = TruncateToInt(static_cast<double>(width));
    line.height = TruncateToInt(static_cast<double>(tallest) * line.heightScale);
    // A line without words has no tallest font, so it takes the height of its own font and still
    // fills a row.
    if (line.height == 0) line.height = TruncateToInt(static_cast<double>(fonts.GetFontHeight(line.font)) * line.heightScale);
}

void Text::Wrap(const TextLine& paragraph) {
    // A new line inherits the look and wrapping of the paragraph but none of its words.
    auto startLine = [&paragraph] {
        TextLine line;
        line.font = paragraph.font;
        line.colour = paragraph.colour;
        line.heightScale = paragraph.heightScale;
        line.scale = paragraph.scale;
        line.wrap = paragraph.wrap;
        line.wrapWidth = paragraph.wrapWidth;
        return line;
    };
    const std::vector<TextSegment>& words = paragraph.words;
    TextLine line = startLine();
    long long filled = 0;
    for (size_t k = 0; k < words.size(); ++k) {
        const TextSegment& word = words[k];
        const bool withPunctuation = k + 1 < words.size() && StartsWithPunctuation(words[k + 1].str);
        // A word that begins with a punctuation mark never leaves the word before it.
        const long long w =
            static_cast<long long>(WordWidth(word, word.font)) + (withPunctuation ? WordWidth(words[k + 1], word.font) : 0);
        // A "\n" word ends the line before it and becomes the first word of the next one; at the
        // very start of a paragraph it leaves an empty line above.
        const bool breakHere = word.str == "\n" && !withPunctuation;
        // Greedy filling: with words 40 wide, spaces of 5 and wrapWidth 100, the second word
        // passes (80 < 100) and fills the line to 85, while the third would reach 125 and starts a
        // new line at 40. The test is strict, so reaching exactly wrapWidth breaks. A word wider
        // than the limit is still accepted on an empty line, as no other line would hold it
        // better.
        if (!breakHere && (filled + w < paragraph.wrapWidth || line.words.empty())) {
            if (filled > 0) filled += SpaceWidth(word.font);
            filled += w;
        } else {
            _text.push_back(std::move(line));
            line = startLine();
            filled = w;
        }
        line.words.push_back(word);
        // The punctuation word is already counted in w, so the loop steps over it here.
        if (withPunctuation) line.words.push_back(words[++k]);
    }
    _text.push_back(std::move(line));
}

void Text::Format(bool force) {
    // Without force the lines are rebuilt only if a source word is a property, as only those can
    // have a new value since the last run.
    if (!force) {
        bool anyProperty = false;
        for (const TextLine& line : _source)
            for (const TextSegment& word : line.words) anyProperty = anyProperty || word.isProperty;
        if (!anyProperty) return;
    }
    _text.clear();
    for (const TextLine& source : _source) {
        // A copy, because ExpandLine overwrites the property words that _source must keep for the
        // next run.
        TextLine paragraph = source;
        ExpandLine(paragraph);
        if (paragraph.wrap)
            Wrap(paragraph);
        else
            _text.push_back(std::move(paragraph));
    }

    width = 0;
    // Summed as a fraction and truncated once at the end: two lines of height 15 at scale 1.5 give
    // 45, where truncating each would give 44.
    double total = 0.0;
    for (TextLine& line : _text) {
        // Measured before the spaces are appended below, since ExpandLine adds the width of the
        // gaps itself.
        ExpandLine(line);
        // Written as k + 1 < size() because size() - 1 would wrap round on an empty line. The
        // words "Hello" "," "world" become "Hello" ", " "world".
        for (size_t k = 0; k + 1 < line.words.size(); ++k)
            if (!StartsWithPunctuation(line.words[k + 1].str)) line.words[k].str += ' ';
        width = std::max(width, TruncateToInt(static_cast<double>(line.width) * line.scale));
        total += static_cast<double>(line.height) * line.scale;
    }
    height = TruncateToInt(total);
    if (_source.empty()) Report("_source.size() > 0", __LINE__);
    if (_text.empty()) Report("_text.size() > 0", __LINE__);
}

void Text::SetFont(const std::string& fontName) {
    Render::FontSet& fonts = Render::FontSet::Instance();
    width = 0;
    long long total = 0;
    for (TextLine& line : _text) {
        total += fonts.GetFontHeight(fontName);
        width = std::max(width, fonts.GetStringWidth(line.text, fontName));
        line.font = fontName;
        line.height = fonts.GetFontHeight(fontName);
    }
    height = ClampToInt(total);
}

// Overrides the colours set by the markup as well; the cleared ownColour lets the words follow the
// line's colour from then on.
void Text::SetColor(const Color& colour) {
    for (TextLine& line : _text) {
        line.colour = colour;
        for (TextSegment& word : line.words) {
            word.colour = colour;
            word.ownColour = false;
        }
    }
}

// Plain joining is enough, as Format has already put the spaces into the words. A line number past
// the end gives an empty string.
std::string Text::GetLineText(size_t line) const {
    std::string text;
    if (line >= _text.size()) return text;
    for (const TextSegment& word : _text[line].words) text += word.str;
    return text;
}

// Paragraphs are added to those text already holds; SetText is the one that clears them. A null
// element leaves text untouched, without a Format.
void Text::LoadFromXml(const std::string& widthAttribute, const std::string& fontAttribute, Text& text,
                       const TiXmlElement* element) {
    if (!element) return;
    const std::string widthName = widthAttribute.empty() ? "formateWidth" : widthAttribute;
    float factor = 1.0f;
    ReadXmlFloatAttribute(element, factor, "height");

    auto readLook = [&](const TiXmlElement* child, std::string& font, Color& colour, float& scale, float& heightScale) {
        ReadXmlStringAttribute(child, font, "font");
        colour = ReadColour(child);
        scale = 1.0f;
        ReadXmlFloatAttribute(child, scale, "scale");
        heightScale = 1.0f;
        ReadXmlFloatAttribute(child, heightScale, "height");
        // The element's own height factor multiplies that of the child: 1.5 outside and 0.8 inside
        // give 1.2.
        heightScale *= factor;
    };
    auto add = [&text](TextLine line) {
        Parse(line);
        text._source.push_back(std::move(line));
    };

    // A "text" child takes over completely: its siblings are not read.
    if (const TiXmlElement* child = element->FirstChildElement("text")) {
        std::string all, font;
        Color colour;
        float scale, heightScale;
        ReadXmlStringAttribute(child, all, "text");
        readLook(child, font, colour, scale, heightScale);
        if (!fontAttribute.empty()) ReadXmlStringAttribute(child, font, fontAttribute);
        for (size_t start = 0; start <= all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            // Each line of the attribute becomes an unwrapped paragraph of its own and blank ones
            // are dropped, so "a\n\nb" gives two.
            if (end > start) add(Paragraph(all.substr(start, end - start), font, colour, scale, heightScale, false, 0));
            start = end + 1;
        }
    } else {
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const std::string kind = child->Value() ? child->Value() : "";
            std::string font;
            Color colour;
            float scale, heightScale;
            if (kind == "formatedText") {
                std::string body;
                int wrapWidth = 0;
                ReadXmlStringAttribute(child, body, "text");
                readLook(child, font, colour, scale, heightScale);
                // The default comes before fontAttribute is read, so that a font named there takes
                // precedence over it.
                if (!child->Attribute("font")) font = "TextInPanel17";
                if (!fontAttribute.empty()) ReadXmlStringAttribute(child, font, fontAttribute);
                ReadXmlCoordinateAttribute(child, wrapWidth, widthName);
                add(Paragraph(body, font, colour, scale, heightScale, true, wrapWidth));
            } else if (kind == "string") {
                readLook(child, font, colour, scale, heightScale);
                if (!child->Attribute("font")) font = "text";
                const char* body = child->GetText();
                // A "string" element without text still adds a paragraph, which keeps its row in
                // the layout.
                add(Paragraph(body ? body : "", font, colour, scale, heightScale, false, 0));
            } else if (kind != "ToLeftOrientShift" && kind != "ToRightOrientShift") {
                // The two shift elements are passed over in silence; an element of another kind is
                // reported and the reading goes on.
                Report("false", __LINE__);
            }
        }
    }
    // Formatting waits until the whole element is read, so that width and height cover all the
    // paragraphs.
    text.Format(true);
}

std::string DefaultLanguageCode() { return "en"; }
