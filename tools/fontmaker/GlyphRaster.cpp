/*
 * Draws one character of a FreeType face as a styled picture: shadow, outline and vertical
 * gradient fill are laid over each other in premultiplied floats, then trimmed at the sides and
 * turned into straight-alpha bytes. Open must succeed before Ascent, Descent or Draw, which read
 * the face it loads and the style it stores. Draw spans its gradient over Ascent plus Descent, so
 * rows at one height above the baseline get the same fill colour in every glyph.
 */
#include "GlyphRaster.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

struct GlyphRaster::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

struct Rgb {
    float r, g, b;
};

Rgb ToRgb(uint32_t value) {
    return {float(value >> 16 & 0xFF), float(value >> 8 & 0xFF), float(value & 0xFF)};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Premultiplied "over": the layer (colour c, alpha a) on top of what is there.
void Over(float* pixel, const Rgb& c, float a) {
    pixel[0] = c.r * a + pixel[0] * (1 - a);
    pixel[1] = c.g * a + pixel[1] * (1 - a);
    pixel[2] = c.b * a + pixel[2] * (1 - a);
    pixel[3] = a + pixel[3] * (1 - a);
}

// Margin on each side for the outline: width 2 gives 3, which holds the pen's whole 2.5 radius.
int Padding(const FontStyle& style) { return style.outlineWidth > 0 ? style.outlineWidth + 1 : 0; }

}  // namespace

GlyphRaster::GlyphRaster() : _ft(new Library) {}

GlyphRaster::~GlyphRaster() {
    // The face goes first, because FT_Done_FreeType also frees the library's faces.
    if (_ft->face) FT_Done_Face(_ft->face);
    if (_ft->library) FT_Done_FreeType(_ft->library);
    delete _ft;
}

bool GlyphRaster::Open(const std::string& facePath, const FontStyle& style, std::string& error) {
    _style = style;
    if (!_ft->library && FT_Init_FreeType(&_ft->library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    // A later Open drops the former face; nulling it keeps the destructor off freed memory should
    // the next face fail to load.
    if (_ft->face) {
        FT_Done_Face(_ft->face);
        _ft->face = nullptr;
    }
    if (FT_New_Face(_ft->library, facePath.c_str(), 0, &_ft->face) != 0) {
        error = "cannot open " + facePath;
        return false;
    }
    if (FT_Set_Pixel_Sizes(_ft->face, 0, style.pixelSize) != 0) {
        error = "no size " + std::to_string(style.pixelSize) + " in " + facePath;
        return false;
    }
    return true;
}

int GlyphRaster::Ascent() const {
    // Metrics are in 1/64 pixel; adding 63 rounds up, so 1000 (15.6 pixels) gives 16.
    return static_cast<int>((_ft->face->size->metrics.ascender + 63) >> 6) + Padding(_style);
}

int GlyphRaster::Descent() const {
    // The descender is negative below the baseline, hence the sign; the shadow falls downwards, so
    // only this side grows by it.
    return static_cast<int>((-_ft->face->size->metrics.descender + 63) >> 6) + Padding(_style) + _style.shadow;
}

bool GlyphRaster::Draw(char32_t ch, int code, GlyphImage& out) {
    FT_Face face = _ft->face;
    // Index 0 is the face's missing-glyph box, which must not be drawn as a letter.
    if (FT_Get_Char_Index(face, ch) == 0) return false;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return false;

    const int pad = Padding(_style);
    const int shadow = _style.shadow;
    const int bw = static_cast<int>(bitmap.width);
    const int bh = static_cast<int>(bitmap.rows);
    const int w = bw + 2 * pad + shadow;
    const int h = bh + 2 * pad + shadow;

    std::vector<float> cover(size_t(w) * h, 0.f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            cover[size_t(y + pad) * w + x + pad] = bitmap.buffer[y * bitmap.pitch + x] / 255.f;

    // A round pen of the outline's width run along the ink, its rim anti-aliased.
    std::vector<float> outline(cover.size(), 0.f);
    if (_style.outlineWidth > 0) {
        const float radius = _style.outlineWidth + 0.5f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float best = 0.f;
                for (int dy = -pad; dy <= pad; ++dy)
                    for (int dx = -pad; dx <= pad; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        // Full reach up to half a pixel short of the width, none from half a pixel
                        // beyond: for width 2, distance 1 gives 1, distance 2 gives 0.5, distance
                        // 3 gives 0.
                        float reach = std::clamp(radius - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
                        best = std::max(best, cover[size_t(sy) * w + sx] * reach);
                    }
                outline[size_t(y) * w + x] = best;
            }
    }

    const int top = face->glyph->bitmap_top + pad;
    const int ascent = Ascent();
    const int lineHeight = ascent + Descent();
    const Rgb fillTop = ToRgb(_style.fillTop), fillBottom = ToRgb(_style.fillBottom);
    const Rgb outlineColour = ToRgb(_style.outline);
    const Rgb black{0, 0, 0};

    std::vector<float> pixels(size_t(w) * h * 4, 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = &pixels[(size_t(y) * w + x) * 4];
            // The shadow is the silhouette moved right and down; the outline plane stays zero
            // without an outline, so the letter's own coverage is needed too.
            if (shadow > 0 && x >= shadow && y >= shadow) {
                size_t from = size_t(y - shadow) * w + x - shadow;
                Over(p, black, 0.55f * std::max(cover[from], outline[from]));
            }
            size_t at = size_t(y) * w + x;
            if (_style.outlineWidth > 0) Over(p, outlineColour, outline[at]);
            // How far the row lies below the line's top: ascent 20, descent 5, top 15 and y 0 give
            // (20 - 15) / 25 = 0.2.
            float t = std::clamp(float(ascent - (top - y)) / float(lineHeight), 0.f, 1.f);
            Over(p, Mix(fillTop, fillBottom, t), cover[at]);
        }

    // Empty columns at either side are no ink: the A and C widths take them.
    auto columnEmpty = [&](int x) {
        // The same threshold as the rounding of alpha below: under 0.5 the byte becomes 0.
        for (int y = 0; y < h; ++y)
            if (pixels[(size_t(y) * w + x) * 4 + 3] * 255.f >= 0.5f) return false;
        return true;
    };
    int first = 0, last = w - 1;
    while (first <= last && columnEmpty(first)) ++first;
    while (last >= first && columnEmpty(last)) --last;
    if (first > last) return false;

    const Rgb hidden = _style.outlineWidth > 0 ? outlineColour : fillBottom;
    out.code = code;
    out.width = last - first + 1;
    out.rows = h;
    // Column 0 lies pad columns left of the bitmap: bitmap_left 1, pad 3 and first 1 give -1.
    out.left = face->glyph->bitmap_left - pad + first;
    out.top = top;
    out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    out.rgba.assign(size_t(out.width) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = first; x <= last; ++x) {
            const float* p = &pixels[(size_t(y) * w + x) * 4];
            uint8_t* q = &out.rgba[(size_t(y) * out.width + x - first) * 4];
            float a = p[3];
            // Transparent texels keep a colour of the glyph's rim, so that filtering does not darken edges.
            Rgb c = a > 0.f ? Rgb{p[0] / a, p[1] / a, p[2] / a} : hidden;
            q[0] = uint8_t(std::lround(std::clamp(c.r, 0.f, 255.f)));
            q[1] = uint8_t(std::lround(std::clamp(c.g, 0.f, 255.f)));
            q[2] = uint8_t(std::lround(std::clamp(c.b, 0.f, 255.f)));
            q[3] = uint8_t(std::lround(std::clamp(a * 255.f, 0.f, 255.f)));
        }
    return true;
}
