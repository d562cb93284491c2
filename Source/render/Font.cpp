#include "render/Font.h"

#include <algorithm>

Font Font::Build(const FontMetrics& metrics, int pageWidth, int pageHeight, float fontTrack, int fontSpaceSize) {
    Font font;
    // Track and space size come from the resource file: bounded like the metrics themselves.
    const float limit = static_cast<float>(FontMetrics::kLimit);
    font.track = fontTrack == fontTrack ? std::clamp(fontTrack, -limit, limit) : 0.0f;
    font.xOffset = metrics.xOffset;
    font.yOffset = metrics.yOffset;
    font.textureWidth = pageWidth;
    font.textureHeight = pageHeight;
    font.height = font.lineHeight = metrics.height;

    // A page that did not load has no size: its glyphs keep zero coordinates rather than infinite ones.
    const float tw = pageWidth > 0 ? static_cast<float>(pageWidth) : 0.0f;
    const float th = pageHeight > 0 ? static_cast<float>(pageHeight) : 0.0f;
    for (const FontGlyph& g : metrics.glyphs) {
        if (g.code < 0 || g.code > 255) continue;
        const int i = g.code;
        if (tw > 0.0f && th > 0.0f) {
            font.uLeft[i] = g.x / tw;
            font.uRight[i] = font.uLeft[i] + g.width / tw;
            font.vBottom[i] = 1.0f - (g.y + metrics.descent + 2 * metrics.yOffset) / th;
            font.vTop[i] = font.vBottom[i] + metrics.height / th;
        }
        font.width[i] = g.width;
        font.A[i] = g.A;
        font.B[i] = g.B;
        font.C[i] = g.C;
        font.defined[i] = true;
    }

    // The space is advanced, never drawn.
    font.width[32] = font.B[32] = metrics.height / 4;
    font.A[32] = font.C[32] = 0;
    font.spaceSize = fontSpaceSize >= 1 ? std::min(fontSpaceSize, FontMetrics::kLimit) : metrics.height / 4;
    return font;
}
