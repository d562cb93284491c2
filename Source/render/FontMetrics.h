#pragma once

#include <string>
#include <vector>

// One glyph line of a font's metrics file.
struct FontGlyph {
    int code = 0;
    int A = 0;      // space before the ink
    int B = 0;      // ink width
    int C = 0;      // space after the ink
    int x = 0;      // the cell's left pixel in the page
    int y = 0;      // the cell's top pixel in the page
    int width = 0;  // the cell width: B + 2 xOffset
};

// What "font\<name>.txt" says: six header lines, then one line a glyph.
struct FontMetrics {
    // No metric exceeds the largest page a picture can be (either sign), before or
    // after scaling: a number beyond it makes the file malformed. Sums of a few of
    // them stay far inside an int.
    static constexpr int kLimit = 16384;

    int height = 0;  // of every cell and of a line, in pixels
    int ascent = 0;
    int descent = 0;
    int xOffset = 0;  // padding left and right of the ink in every cell
    int yOffset = 0;
    std::vector<FontGlyph> glyphs;  // in file order

    // False with the reason in error when a line does not match its pattern or
    // lines are missing. A scale other than 1 shrinks or grows the cells.
    bool Parse(const std::string& content, float scale, std::string& error);
};
