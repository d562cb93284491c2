#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How one bitmap font of the game looks: the face it is cut from, its pixel
// size and the colours baked into its page.
struct FontStyle {
    std::string name;
    std::string face;
    int pixelSize = 0;
    uint32_t fillTop = 0xFFFFFF;     // RRGGBB at the top of a line
    uint32_t fillBottom = 0xFFFFFF;  // RRGGBB at the bottom of a line
    uint32_t outline = 0x000000;
    int outlineWidth = 0;
    int shadow = 0;  // drop-shadow offset in pixels, 0 for none
};

// Reads the font list: one font a line, blank lines and "#" comments skipped:
//   name face pixelSize fillTop fillBottom outline outlineWidth shadow
// Colours are six hexadecimal digits. False with a message for a bad line.
bool ReadFontList(const std::string& text, std::vector<FontStyle>& out, std::string& error);
