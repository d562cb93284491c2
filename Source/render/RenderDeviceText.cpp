// The render device's bitmap-font and text drawing: fonts are kept and
// measured by the FontSet, laid out into its string buffer and drawn here as
// glyph quads through the device.
#include "core/Color.h"
#include "core/Log.h"
#include "core/Math.h"
#include "render/FontFile.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "render/StringLayout.h"
#include "render/Text.h"
#include "render/Texture.h"

namespace gpu = platform::gpu;

namespace {

// Makes the named font current; null (logged) when its page never loaded or was never uploaded:
// such a font binds and draws nothing.
Font* MakeCurrent(const std::string& name, const char* title) {
    Render::FontSet& fonts = Render::FontSet::Instance();
    Font& font = fonts.Declared(name);
    // Set before the checks, so a font without a usable page still becomes the current one;
    // CanDraw later keeps its glyphs from being drawn.
    fonts.SetCurrent(&font);
    if (!font.texture) {
        Log::ErrorOnce("font", name, title, "Не загружен шрифт " + name + "!");
        return nullptr;
    }
    // Pages may wait for their first use. The upload has to come before the check of _texture
    // below, which then sees its result.
    if (font.texture->_uploadPending) Core::resourceManager.UploadPending(*font.texture);
    if (!font.texture->_texture) {
        Log::ErrorOnce("font upload", name, title, "Не вызван Upload для шрифта " + name + "!");
        return nullptr;
    }
    return &font;
}

// The same conditions as in MakeCurrent, but silent, as the failure was logged when the font was
// bound.
bool CanDraw(const Font* font) { return font && font->texture && font->texture->_texture; }

// Draws the whole buffer in one call. Glyphs do not join up, so they go as a triangle list with
// six vertices each: 10 glyphs make 60 vertices and 20 triangles. The array is sized for a full
// buffer, so the layout may not hold more than kCapacity glyphs.
void DrawGlyphs(gpu::Device* device, const Render::StringLayout& layout) {
    if (!device || layout.GlyphCount() == 0) return;
    TexturedVertex vertices[Render::StringLayout::kCapacity * 6];
    for (int i = 0; i < layout.GlyphCount(); ++i) {
        const Render::GlyphQuad& q = layout.Glyph(i);
        const std::uint32_t c = q.colour;
        TexturedVertex* v = &vertices[i * 6];
        // Two triangles: bottom-left, bottom-right, top-left and top-left, bottom-right, top-right.
        v[0] = TexturedVertex{q.left, q.bottom, 0.0f, c, q.uLeft, q.vBottom};
        v[1] = TexturedVertex{q.right, q.bottom, 0.0f, c, q.uRight, q.vBottom};
        v[2] = TexturedVertex{q.left, q.top, 0.0f, c, q.uLeft, q.vTop};
        v[3] = v[2];
        v[4] = v[1];
        v[5] = TexturedVertex{q.right, q.top, 0.0f, c, q.uRight, q.vTop};
    }
    device->SetVertexShader(TEXTURED_VERTEX_FORMAT);
    device->DrawPrimitiveUP(gpu::PrimitiveType::TriangleList, layout.GlyphCount() * 2, vertices,
                            sizeof(TexturedVertex));
}

}  // namespace

void RenderDevice::AddFont(const FontFile& file) { Render::FontSet::Instance().AddFont(file); }

void RenderDevice::BindFont(const std::string& name) {
    if (Font* font = MakeCurrent(name, "Ошибка BindFont")) {
        Texture::Bind(font->texture);
        font->texture->_filter = 1;
    }
}

void RenderDevice::BindFontAlpha(const std::string& name) {
    if (Font* font = MakeCurrent(name, "Ошибка BindFontAlpha")) {
        Texture::BindAlpha(font->texture);
        font->texture->_filter = 1;
    }
}

// The colour is fixed here: DrawStringBuffer passes none, so changing it between the two calls has
// no effect on the glyphs. The buffer is shared with DrawString, which refills it, so no other
// string may be drawn in between.
void RenderDevice::FillStringBuffer(const std::string& text) {
    Render::FontSet& fonts = Render::FontSet::Instance();
    if (Font* font = fonts.CurrentChecked()) fonts.Layout().Fill(*font, text, _color);
}

// Moves the matrix instead of the glyphs. A later transform acts on the glyphs first, so shifts
// made after Scale are in font units: half of a 20 high line at scale 2 moves the text by 20, not
// 10. Alignment 1 ends the text at x, 2 centres it there, and other values start it at x.
void RenderDevice::DrawString(int x, int y, const std::string& text, float scale, bool dropHalfLine, int alignment) {
    Render::FontSet& fonts = Render::FontSet::Instance();
    Font* font = fonts.CurrentChecked();
    if (!font) return;
    Render::StringLayout& layout = fonts.Layout();
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    Scale(scale, scale, 1.0f);
    if (dropHalfLine) Translate(0.0f, static_cast<float>(-(font->lineHeight / 2)), 0.0f);
    // Must come before the alignment, which reads the width of the string just laid out.
    layout.Fill(*font, text, _color);
    if (alignment == 1)
        Translate(static_cast<float>(-layout.StringWidth()), 0.0f, 0.0f);
    else if (alignment == 2)
        Translate(static_cast<float>(-(layout.StringWidth() / 2)), 0.0f, 0.0f);
    if (CanDraw(font)) {
        DrawGlyphs(_d3dDevice, layout);
        // A string longer than the buffer is drawn in pieces of the buffer's size.
        for (int first = Render::StringLayout::kCapacity; first < layout.TotalGlyphs(); first += Render::StringLayout::kCapacity) {
            layout.Fill(*font, text, _color, first);
            DrawGlyphs(_d3dDevice, layout);
        }
    }
    PopMatrix();
}

void RenderDevice::DrawStringBuffer(int alignment, int x, int y, float scale) {
    Render::FontSet& fonts = Render::FontSet::Instance();
    const Render::StringLayout& layout = fonts.Layout();
    PushMatrix();
    Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const int w = layout.StringWidth();
    // These shifts come before Scale, so they carry the factor themselves: a width of 100 at scale
    // 0.5 moves the text left by 50.
    if (alignment == 1)
        Translate(-w * scale, 0.0f, 0.0f);
    else if (alignment == 2)
        Translate(-(w / 2) * scale, 0.0f, 0.0f);
    Scale(scale, scale, 1.0f);
    // Draws just what the buffer holds; unlike DrawString, it has no text from which to fetch
    // further pieces.
    if (CanDraw(fonts.Current())) DrawGlyphs(_d3dDevice, layout);
    PopMatrix();
}

// Places each line by its own height and scale, going down from the first, and draws its words
// from left to right, each with its own font and colour if it has them. For three lines of height
// 20 at scale 1 and a point at y = 100, alignment 0 draws at 80, 60 and 40, and alignment 2 at
// 140, 120 and 100.
void RenderDevice::DrawText(const Point& point, const Text& text, int verticalAlignment, int horizontalAlignment) {
    const std::vector<TextLine>& lines = text.Lines();
    if (lines.empty()) return;
    // Heights, widths and scales come from files: the pen moves in wide numbers and is
    // brought back into an int only where a string is drawn.
    double total = 0.0;
    for (const TextLine& line : lines) total += static_cast<double>(line.height) * line.scale;
    const double first = static_cast<double>(lines[0].height) * lines[0].scale;

    long long y = point.y;
    bool drop = false;
    switch (verticalAlignment) {
        case 0:
            y -= TruncateToInt(first);
            break;
        case 1:
            y += TruncateToInt(total * 0.5);
            drop = true;
            break;
        case 2:
            y += TruncateToInt(total - first);
            break;
        default:
            // An unknown alignment is reported, and the first line is then drawn at the point's
            // own y.
            AssertionReport("Assertion failed", "false", SourcePathOf(__FILE__), __LINE__);
    }

    Render::FontSet& fonts = Render::FontSet::Instance();
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        long long x = horizontalAlignment == 2 ? static_cast<long long>(point.x) - line.width / 2 : point.x;
        for (const TextSegment& word : line.words) {
            Color colour = line.colour;
            if (word.ownColour) {
                colour = word.colour;
                // A word's alpha is scaled by its line's: 128 on both gives 64.
                colour.alpha = static_cast<unsigned char>(line.colour.alpha / 255.0f * word.colour.alpha);
            }
            // Comes before DrawString, which lays its glyphs out with _color. As the alpha goes
            // through the stack, text inside an outer PushAlpha fades along with it.
            PushColor(colour);
            BindFont(word.font.empty() ? line.font : word.font);
            // Alignment is 0 because x already holds the word's left edge.
            DrawString(ClampToInt(x), ClampToInt(y), word.str, line.scale, drop, 0);
            PopColor();
            // Measures with the current font, so it has to follow BindFont for this word. Each
            // step is truncated: a width of 33 at scale 0.5 advances by 16.
            x += TruncateToInt(static_cast<double>(fonts.GetTextWidth(word.str)) * line.scale);
        }
        // The step down is the height of the line about to be drawn, not of the one just finished.
        if (i + 1 < lines.size()) y -= TruncateToInt(static_cast<double>(lines[i + 1].height) * lines[i + 1].scale);
    }
}

int RenderDevice::GetStringWidth(const std::string& text, const std::string& fontName) {
    return Render::FontSet::Instance().GetStringWidth(text, fontName);
}

// Takes no font name, so the answer depends on the font made current last; GetStringWidth is told
// which one to use.
int RenderDevice::GetTextWidth(const std::string& text) { return Render::FontSet::Instance().GetTextWidth(text); }

int RenderDevice::GetFontHeight(const std::string& fontName) { return Render::FontSet::Instance().GetFontHeight(fontName); }

int RenderDevice::GetCurrentFontHeight() { return Render::FontSet::Instance().GetCurrentFontHeight(); }

int RenderDevice::GetSpaceWidth(const std::string& fontName) { return Render::FontSet::Instance().GetSpaceWidth(fontName); }

void RenderDevice::WrapString(const std::string& fontName, int width, const std::string& text,
                              std::vector<std::string>& out) {
    Render::FontSet::Instance().WrapString(fontName, width, text, out);
}
