/*
 * Renders a text into a picture in memory by copying glyph pixels out of bitmap font pages, then
 * makes a texture of it. CreateTexture first runs Layout, which rebuilds the lines and the total
 * size through AddLine, and then draws line by line, from the highest rows of the picture
 * downwards. Font pages are looked up once per call and kept only until it returns. The line
 * heights summed in Layout and those stepped through in CreateTexture have to be computed alike,
 * or the text would not fit its picture.
 */
#include "fx/MoviePlayerTextResource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "fx/MovieXml.h"
#include "fx/MoviePlayerAnimation.h"
#include "platform/paths/DataFile.h"
#include "render/CodePage1251.h"
#include "render/Font.h"
#include "render/FontSet.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"
#include "render/Texture.h"

namespace {

// Sizes of a text can grow past any texture; they stay well inside an int on the way.
constexpr double kSizeLimit = 1.0e7;

// ⟨v⟩: the nearest whole number, halves away from zero, kept within the size limit (0 for no number).
int Near(double v) {
    // Only a NaN differs from itself. It has to go first, since clamp would let it through and
    // casting it to int is undefined.
    if (!(v == v)) return 0;
    v = std::clamp(v, -kSizeLimit, kSizeLimit);
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Cuts towards zero, 3.9 to 3 and -3.9 to -3; pen advances use this, while sizes and glyph edges
// use Near.
int Trunc(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -kSizeLimit, kSizeLimit));
}

// A factor of the text file: 1 when absent; a value that does not read is reported and gives 1.
float Factor(const TiXmlElement* element, const char* name, const char* expression) {
    float value = 1.0f;
    // The attribute is optional here, so its presence is tested first; MovieReal fails on a
    // missing one, and that would be reported.
    if (element->Attribute(name) && !MOVIE_CHECK(MovieReal(element, name, value), expression)) value = 1.0f;
    return value;
}

// A font page's pixels: the copy its font file kept, or the page read again from the game folder.
struct Page {
    // Null when the page could not be loaded; its lines then stay blank.
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Filled only for a page read from a file; otherwise pixels points into the font texture's own
    // image.
    std::vector<unsigned char> own;
};

const Page& PageOf(const Font& font, const std::string& fontName, std::map<const Font*, Page>& pages) {
    auto found = pages.find(&font);
    if (found != pages.end()) return found->second;
    // The entry is made before loading, so a failed page is remembered too and not tried again for
    // the next line. Later insertions into the map do not move it, which keeps returned references
    // valid.
    Page& page = pages[&font];
    const Texture* texture = font.texture;
    // BlendGlyph steps four bytes a pixel and reads the fourth as alpha, so an image with another
    // layout cannot be borrowed.
    if (texture && texture->_image.pixels && texture->_image.components == 4) {
        page.pixels = texture->_image.pixels;
        page.width = texture->_image.width;
        page.height = texture->_image.height;
        return page;
    }
    const std::string name = texture && !texture->name.empty() ? texture->name : fontName;
    std::string file = "font\\" + name + ".tga";
    if (!platform::DataFileExists(file)) file = "font\\" + name + ".png";
    ImageInfo image;
    // A failed load counts as 0 bytes. A picture larger than the shared buffer is refused as well,
    // as the copy below would read past its end.
    const size_t bytes = LoadImageFile(file, image) ? size_t(image.width) * image.height * 4 : 0;
    if (bytes == 0 || bytes > PixelBuffers::PixelsSize()) {
        Log::WriteErrorOnce("Movie text page", file, "MoviePlayerTextResource", "Can't load " + file);
        return page;
    }
    // Copied, because the pages of other fonts are read through the same buffer.
    page.own.assign(PixelBuffers::Pixels(), PixelBuffers::Pixels() + bytes);
    page.pixels = page.own.data();
    page.width = image.width;
    page.height = image.height;
    return page;
}

// The glyph's rectangle of the page laid over the target at (x, y), both clipped: colours by the glyph's
// alpha, the alpha by itself.
void BlendGlyph(const Page& page, int left, int bottom, int right, int top, std::vector<unsigned char>& target,
                int targetWidth, int targetHeight, long long x, long long y) {
    for (int row = bottom; row < top; ++row) {
        const long long ty = y + (row - bottom);
        // Rows and columns outside the page or the target are skipped one by one, so a glyph may
        // hang over an edge.
        if (row < 0 || row >= page.height || ty < 0 || ty >= targetHeight) continue;
        for (int col = left; col < right; ++col) {
            const long long tx = x + (col - left);
            if (col < 0 || col >= page.width || tx < 0 || tx >= targetWidth) continue;
            const unsigned char* s = page.pixels + (size_t(row) * page.width + col) * 4;
            unsigned char* d = &target[(size_t(ty) * targetWidth + size_t(tx)) * 4];
            const int a = s[3];
            // A source colour of 200 with alpha 128 over an empty pixel gives 200 * 128 / 255 =
            // 100, and the alpha becomes 128 * 128 / 255 = 64. Alpha 255 replaces the target
            // pixel, 0 leaves it as it was.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<unsigned char>((s[k] * a + d[k] * (255 - a)) / 255);
            d[3] = static_cast<unsigned char>((a * a + d[3] * (255 - a)) / 255);
        }
    }
}

// One line with its left end at startX (its right end for align 1, its middle for align 2) and its glyphs'
// lower edge on row y of the target.
void DrawLine(const Font& font, const Page& page, const std::string& text, int startX, int y, int align,
              std::vector<unsigned char>& target, int targetWidth, int targetHeight) {
    // Measured without the line's scale, since the glyphs are drawn at their own size.
    const int stringWidth = Near(Render::MeasureLiteral(font, text));
    long long x = startX;
    if (align == 1) x -= stringWidth;
    if (align == 2) x -= stringWidth / 2;
    const double pw = page.width, ph = page.height;
    // NextCode moves pos on; the loop has no other step.
    for (size_t pos = 0; pos < text.size();) {
        const int c = CodePage1251::NextCode(text, pos);
        // The font's tables are indexed by one byte's range; other codes are skipped and take no
        // room.
        if (c < 0 || c > 255) continue;
        if (c == ' ') {
            x += Trunc(double(font.spaceSize) + font.track);
            continue;
        }
        if (!font.defined[c]) continue;
        x += font.A[c] - font.xOffset;
        // Page coordinates are fractions: 0.25 on a page 256 wide is column 64.
        BlendGlyph(page, Near(font.uLeft[c] * pw), Near(font.vBottom[c] * ph), Near(font.uRight[c] * pw),
                   Near(font.vTop[c] * ph), target, targetWidth, targetHeight, x, y);
        x += Trunc(double(font.B[c]) + font.C[c] + font.track);
        // Keeps the pen from overflowing on long texts or wild font values. The bound lies far
        // outside any target, so a glyph drawn there is clipped away.
        x = std::clamp<long long>(x, -(1LL << 40), 1LL << 40);
    }
}

}  // namespace

// The element is cloned, so the text outlives the document it came from. Null gives an empty
// element, which yields no lines and so no texture.
MoviePlayerTextResource::MoviePlayerTextResource(const TiXmlElement* element)
    : _element(element ? static_cast<TiXmlElement*>(element->Clone()) : new TiXmlElement("text")) {}

// Defined here because the header only declares TiXmlElement, and unique_ptr needs the full type
// to delete it.
MoviePlayerTextResource::~MoviePlayerTextResource() = default;

void MoviePlayerTextResource::AddLine(const std::string& text, const std::string& fontName, float scale, float height,
                                      float factor) {
    const Font* font = Render::FontSet::Instance().Find(fontName);
    // A line in an unknown font is reported and dropped; it takes no height.
    if (!MOVIE_CHECK(font != nullptr, "false")) return;
    _currentFont = font;
    _currentFontName = fontName;
    Line line;
    line.text = text;
    line.font = fontName;
    line.scale = scale;
    // A line height of 20 with a yOffset of 2 and a height of 1.5 gives (20 - 4) * 1.5 = 24. The
    // scale is left out here and applied wherever the heights are added up.
    line.lineHeight = Near((double(font->lineHeight) - 2.0 * font->yOffset) * height * factor);
    _width = std::max(_width, Near(double(Render::MeasureLiteral(*font, text)) * scale));
    _lines.push_back(line);
}

void MoviePlayerTextResource::Layout(int width) {
    _width = _height = 0;
    _lines.clear();
    const TiXmlElement* elem = _element.get();
    const float factor = Factor(elem, "height", "elem->QueryDoubleAttribute(\"height\", &value) == TIXML_SUCCESS");
    // With a "text" child only the first one counts, and width plays no part: lines break just
    // where the text says so.
    if (const TiXmlElement* txtElem = elem->FirstChildElement("text")) {
        const char* font = txtElem->Attribute("font");
        const char* text = txtElem->Attribute("text");
        const float scale =
            Factor(txtElem, "scale", "txtElem->QueryDoubleAttribute(\"scale\", &value) == TIXML_SUCCESS");
        const float height =
            Factor(txtElem, "height", "txtElem->QueryDoubleAttribute(\"height\", &value) == TIXML_SUCCESS");
        // Lines part at a written "\n" or at a line break in the attribute itself.
        std::string all = text ? text : "";
        // Each pass turns one written backslash and n into a real line break, so the search runs
        // out.
        for (size_t at; (at = all.find("\\n")) != std::string::npos;) all.replace(at, 2, "\n");
        std::vector<std::string> pieces;
        SplitString(all, "\n", pieces);
        for (const std::string& piece : pieces) AddLine(piece, font ? font : "", scale, height, factor);
    } else {
        std::string font;
        for (const TiXmlElement* xmlStr = elem->FirstChildElement(); xmlStr; xmlStr = xmlStr->NextSiblingElement()) {
            // The font carries over to the following elements until one names another; scale and
            // height start again at 1 for each.
            if (const char* name = xmlStr->Attribute("font")) font = name;
            const float scale =
                Factor(xmlStr, "scale", "xmlStr->QueryDoubleAttribute(\"scale\", &value) == TIXML_SUCCESS");
            const float height =
                Factor(xmlStr, "height", "xmlStr->QueryDoubleAttribute(\"height\", &value) == TIXML_SUCCESS");
            const std::string kind = xmlStr->Value() ? xmlStr->Value() : "";
            if (kind == "formatedText") {
                const char* text = xmlStr->Attribute("text");
                // Tested before wrapping, so an unknown font is reported once and not for each
                // wrapped line.
                if (!Render::FontSet::Instance().Find(font)) {
                    MOVIE_CHECK(false, "false");
                    continue;
                }
                std::vector<std::string> wrapped;
                Render::FontSet::Instance().WrapString(font, width, text ? text : "", wrapped);
                for (const std::string& line : wrapped) AddLine(line, font, scale, height, factor);
            } else if (kind == "string") {
                // GetText gives null for an element without text, which std::string must not be
                // built from.
                AddLine(xmlStr->GetText() ? xmlStr->GetText() : "", font, scale, height, factor);
            } else {
                MOVIE_CHECK(false, "false");
            }
        }
    }
    long long total = 0;
    // Rounded line by line, as in CreateTexture; rounding only the sum could differ by some
    // pixels.
    for (const Line& line : _lines) total += Near(double(line.lineHeight) * line.scale);
    _height = static_cast<int>(std::clamp<long long>(total, -(1LL << 30), 1LL << 30));
}

RectangleTexture* MoviePlayerTextResource::CreateTexture(int width, int align) {
    Layout(width);
    if (_lines.empty() || _width <= 0 || _height <= 0) return nullptr;
    const int targetWidth = _width + 10, targetHeight = _height;
    // Checked before the buffer is allocated, which limits it to 4096 * 4096 * 4 bytes, 64 MB.
    if (targetWidth > kMaxTextureSide || targetHeight > kMaxTextureSide) {
        Log::WriteErrorOnce("Movie text", std::to_string(targetWidth) + "x" + std::to_string(targetHeight),
                            "MoviePlayerTextResource",
                            "A text of " + std::to_string(targetWidth) + " x " + std::to_string(targetHeight) +
                                " pixels does not fit a texture");
        return nullptr;
    }
    // All zero, so whatever no glyph covers stays transparent.
    std::vector<unsigned char> target(size_t(targetWidth) * targetHeight * 4, 0);
    // Five pixels of margin on either side: a text 200 wide gets a picture 210 wide and starts at
    // 5, ends at 205 or centres on 105.
    const int startX = align == 1 ? _width + 5 : (align == 2 ? _width / 2 + 5 : 5);
    long long y = targetHeight - 1;
    std::map<const Font*, Page> pages;
    for (size_t i = 0; i < _lines.size(); ++i) {
        const Line& line = _lines[i];
        // Stepped down before drawing, because y is the line's lower edge.
        y -= Near(double(line.lineHeight) * line.scale);
        if (i == 0) {
            const Font* first = Render::FontSet::Instance().Find(line.font);
            // Taken off once, yet it lowers the later lines too, since y runs on.
            y -= first ? first->yOffset : 0;
        }
        y = std::clamp<long long>(y, -(1LL << 30), 1LL << 30);
        const Font* font = Render::FontSet::Instance().Find(line.font);
        if (!font) continue;
        _currentFont = font;
        _currentFontName = line.font;
        const Page& page = PageOf(*font, line.font, pages);
        if (page.pixels) DrawLine(*font, page, line.text, startX, static_cast<int>(y), align, target, targetWidth,
                                  targetHeight);
    }
    RectangleTexture* texture = NewPaddedTexture(target.data(), targetWidth, targetHeight, true);
    if (!texture) return nullptr;
    texture->name = "movie text";
    texture->Upload();
    // The pixels in memory are given up only after the upload, which needs them.
    texture->_image.FreePixels();
    return texture;
}
