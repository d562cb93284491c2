#pragma once

#include <cstdint>
#include <string>

#include "render/Font.h"

namespace Render {

// One glyph placed on the line: its quad in font pixels (the pen starts at 0,
// the quad stands on y = 0) and the part of the page it shows.
struct GlyphQuad {
    float left = 0, right = 0, bottom = 0, top = 0;
    float uLeft = 0, uRight = 0, vBottom = 0, vTop = 0;
    std::uint32_t colour = 0xFFFFFFFF;  // of its four corners, 0xAARRGGBB
};

// The device's string buffer: a string laid out glyph by glyph into a fixed
// number of quads, so that drawing text allocates nothing. A longer string is
// laid out in pieces of kCapacity glyphs; the width always covers the whole.
class StringLayout {
public:
    static constexpr int kCapacity = 100;

    // Lays text out in font. Of the glyphs, those from number first on are kept,
    // as many as the buffer holds; every vertex takes colour (0xAARRGGBB).
    void Fill(const Font& font, const std::string& text, std::uint32_t colour, int first = 0);

    int GlyphCount() const { return _count; }
    // Glyphs of the whole string, kept or not.
    int TotalGlyphs() const { return _total; }
    // Of the last non-empty string laid out.
    int StringWidth() const { return _width; }
    std::uint32_t Colour() const { return _colour; }
    const GlyphQuad& Glyph(int i) const { return _glyphs[i]; }
    // One kept glyph in a colour of its own (a text that lights letter by letter); others are left alone.
    void SetGlyphColour(int i, std::uint32_t colour);

private:
    GlyphQuad _glyphs[kCapacity];
    int _count = 0;
    int _total = 0;
    int _width = 0;
    std::uint32_t _colour = 0xFFFFFFFF;
};

}  // namespace Render
