#pragma once

#include "render/FontMetrics.h"

class Texture;

// The glyph tables of one font as the device draws it, indexed by the byte a
// text uses for the character (see CodePage1251.h).
struct Font {
    Texture* texture = nullptr;  // the font file's page, not owned
    int xOffset = 0;
    int yOffset = 0;
    int width[256] = {};  // cell width: the quad width
    float uLeft[256] = {};
    float uRight[256] = {};
    float vBottom[256] = {};
    float vTop[256] = {};
    int A[256] = {};
    int B[256] = {};
    int C[256] = {};
    int spaceSize = 0;  // advance of a space before track
    float track = 0.0f;
    bool defined[256] = {};
    int lineHeight = 0;
    int height = 0;  // quad height of every glyph
    int textureWidth = 0;
    int textureHeight = 0;

    // The tables for metrics whose page is textureWidth by textureHeight. A
    // spaceSize below 1 means a quarter of the height.
    static Font Build(const FontMetrics& metrics, int textureWidth, int textureHeight, float track, int spaceSize);

    // How far the pen moves for a character other than a space, defined or not. Texts
    // add these up in double: a long text of wide glyphs passes the int range.
    double Advance(int code) const { return static_cast<double>(A[code]) + B[code] + C[code] - xOffset + track; }
    double SpaceAdvance() const { return static_cast<double>(spaceSize) + track; }
};
