/*
 * Places a string's glyphs along a pen that runs from left to right. Each call walks the whole
 * string, so a caller that draws in pieces raises first by the glyphs already taken and still gets
 * the full width and total.
 */
#include "render/StringLayout.h"

#include "core/Log.h"
#include "core/Math.h"
#include "render/CodePage1251.h"

namespace Render {

void StringLayout::Fill(const Font& font, const std::string& text, std::uint32_t colour, int first) {
    if (first == 0) {
        size_t characters = 0;
        for (size_t pos = 0; pos < text.size(); ++characters) CodePage1251::NextCode(text, pos);
        if (characters >= kCapacity) Log::Error("Ошибка FillStringBuffer", "Недопустимое количество символов!");
    }
    _colour = colour;
    _count = 0;
    _total = 0;
    double pen = 0.0;
    for (size_t pos = 0; pos < text.size();) {
        const int c = CodePage1251::NextCode(text, pos);
        // Spaces, 160 being the no-break one, move the pen but take no quad and no glyph number.
        if (c == 32 || c == 160) {
            pen += font.SpaceAdvance();
            continue;
        }
        if (!font.defined[c]) continue;
        // With the pen at 10, A = 1, xOffset = 2, B = 8, C = 1 and track = 0, left is 9 and the
        // pen moves on to 18.
        const double left = pen + (font.A[c] - font.xOffset);
        if (_total >= first && _count < kCapacity) {
            GlyphQuad& q = _glyphs[_count++];
            q.left = static_cast<float>(left);
            q.right = static_cast<float>(left + font.width[c]);
            q.bottom = 0.0f;
            q.top = static_cast<float>(font.height);
            q.uLeft = font.uLeft[c];
            q.uRight = font.uRight[c];
            q.vBottom = font.vBottom[c];
            q.vTop = font.vTop[c];
            q.colour = colour;
        }
        ++_total;
        pen = left + font.B[c] + font.C[c] + font.track;
    }
    if (!text.empty()) _width = TruncateToInt(pen);
}

void StringLayout::SetGlyphColour(int i, std::uint32_t colour) {
    if (i >= 0 && i < _count) _glyphs[i].colour = colour;
}

}  // namespace Render
