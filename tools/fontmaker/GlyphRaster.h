#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FontStyle.h"

// One glyph drawn in its style: straight-alpha RGBA pixels, top row first.
struct GlyphImage {
    int code = 0;      // the byte the game's texts use for it
    int width = 0;     // ink columns (the B width)
    int rows = 0;
    int left = 0;      // from the pen to the first ink column (the A width)
    int top = 0;       // rows from the first row down to the baseline
    int advance = 0;   // pen step of the face, in pixels
    std::vector<uint8_t> rgba;
};

// Draws glyphs of one face in one style through FreeType.
class GlyphRaster {
public:
    GlyphRaster();
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    bool Open(const std::string& facePath, const FontStyle& style, std::string& error);

    // False when the face has no glyph for the character or it has no ink.
    bool Draw(char32_t ch, int code, GlyphImage& out);

    // The face's own line metrics in pixels, widened by the outline.
    int Ascent() const;
    int Descent() const;

private:
    struct Library;
    Library* _ft;
    FontStyle _style;
};
