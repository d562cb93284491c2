#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GlyphRaster.h"

// The glyphs of one font packed into cells on one page picture, with the
// metrics text the game reads: a header of six lines, then one line a glyph
// giving its code, its A, B and C widths and where its cell lies.
class FontPage {
public:
    // Padding around the ink of every cell: two columns each side (the game's
    // advance takes one xOffset back, so with its default track of 2 the pen
    // steps exactly as the face says) and one row above and below.
    static constexpr int kXOffset = 2;
    static constexpr int kYOffset = 1;

    FontPage(std::vector<GlyphImage> glyphs, int ascent, int descent);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int LineHeight() const { return _ascent + _descent + 2 * kYOffset; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }  // RGBA, top row first

    std::string Metrics() const;

private:
    struct Cell {
        int x = 0, top = 0;
    };
    bool Pack(int pageWidth);

    std::vector<GlyphImage> _glyphs;
    std::vector<Cell> _cells;
    int _ascent;
    int _descent;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};
