#include "FontPage.h"

#include <algorithm>
#include <cstdio>

namespace {

// Cells stand one pixel apart so that bilinear filtering at a cell's rim only sees empty texels.
constexpr int kGap = 1;

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

FontPage::FontPage(std::vector<GlyphImage> glyphs, int ascent, int descent)
    : _glyphs(std::move(glyphs)), _ascent(ascent), _descent(descent) {
    // No glyph may stand out of its cell.
    for (const GlyphImage& g : _glyphs) {
        _ascent = std::max(_ascent, g.top);
        _descent = std::max(_descent, g.rows - g.top);
    }
    // The narrowest power-of-two page that holds every cell without being taller than twice its width.
    for (int width = 64; width <= 4096; width *= 2)
        if (Pack(width) && _height <= 2 * _width) break;

    _pixels.assign(size_t(_width) * _height * 4, 0);
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const GlyphImage& g = _glyphs[i];
        int left = _cells[i].x + kXOffset;
        int top = _cells[i].top + kYOffset + (_ascent - g.top);
        for (int y = 0; y < g.rows; ++y)
            std::copy_n(&g.rgba[size_t(y) * g.width * 4], size_t(g.width) * 4,
                        &_pixels[(size_t(top + y) * _width + left) * 4]);
    }
}

bool FontPage::Pack(int pageWidth) {
    _cells.assign(_glyphs.size(), Cell{});
    _width = pageWidth;
    int x = 0, top = 0;
    const int cellHeight = LineHeight();
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        int cellWidth = _glyphs[i].width + 2 * kXOffset;
        if (cellWidth > pageWidth) return false;
        if (x + cellWidth > pageWidth) {
            x = 0;
            top += cellHeight + kGap;
        }
        _cells[i] = {x, top};
        x += cellWidth + kGap;
    }
    _height = PowerOfTwoAtLeast(top + cellHeight);
    return true;
}

std::string FontPage::Metrics() const {
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "ascent = %d\ndescent = %d\nheight = %d\nxOffset = %d\nyOffset = %d\nnumChars = %d\n",
                  _ascent, _descent, LineHeight(), kXOffset, kYOffset, int(_glyphs.size()));
    text += line;
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const GlyphImage& g = _glyphs[i];
        // The game finds a cell's rows from y, the descent and the padding: y + descent + 2 yOffset is the
        // row under the cell, so y is the cell's top row plus the ascent.
        int y = _cells[i].top + LineHeight() - _descent - 2 * kYOffset;
        std::snprintf(line, sizeof line, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;\n", g.code, g.left,
                      g.width, g.advance - g.left - g.width, _cells[i].x, y);
        text += line;
    }
    return text;
}
