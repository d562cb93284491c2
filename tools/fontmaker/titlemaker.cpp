// Letters words into pictures in the style of a game font: the country titles a level opens with.
//   titlemaker <title list> <folder of the faces> <output folder>
// The list's first line gives the style as the font list does (a name, then face, size, colours, outline
// and shadow); every further line is a picture's file name and the words it shows.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FontStyle.h"
#include "GlyphRaster.h"
#include "platform/image/PictureWriter.h"

namespace {

// Every character of a UTF-8 text; a broken sequence is taken byte by byte.
std::u32string Characters(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + length > text.size()) length = 1;
        char32_t ch = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) ch = ch << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(ch);
        i += length;
    }
    return out;
}

// The words on one line with a margin round them, straight-alpha RGBA, top row first.
bool Letter(GlyphRaster& raster, const std::string& words, const std::string& path) {
    const int margin = 6;
    const int ascent = raster.Ascent(), height = ascent + raster.Descent() + 2 * margin;
    std::vector<GlyphImage> glyphs;
    std::vector<int> pens;
    int pen = margin, right = margin;
    for (char32_t ch : Characters(words)) {
        GlyphImage glyph;
        if (raster.Draw(ch, 0, glyph)) {
            glyphs.push_back(glyph);
            pens.push_back(pen);
            right = std::max(right, pen + glyph.left + glyph.width);
            pen += glyph.advance;
        } else {
            // A space, or a character the face lacks: the width of a space.
            pen += raster.Ascent() / 3;
        }
    }
    const int width = right + margin;
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    for (size_t g = 0; g < glyphs.size(); ++g) {
        const GlyphImage& glyph = glyphs[g];
        const int left = pens[g] + glyph.left, top = margin + ascent - glyph.top;
        for (int y = 0; y < glyph.rows; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const int px = left + x, py = top + y;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const uint8_t* src = &glyph.rgba[(size_t(y) * glyph.width + x) * 4];
                uint8_t* dst = &rgba[(size_t(py) * width + px) * 4];
                // Neighbouring glyphs may overlap by a pixel of outline: the stronger ink stays.
                if (src[3] > dst[3]) std::copy(src, src + 4, dst);
            }
        }
    }
    return platform::image::WriteRgbaPng(path, width, height, rgba);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: titlemaker <title list> <folder of the faces> <output folder>\n");
        return 2;
    }
    std::ifstream list(argv[1], std::ios::binary);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    std::vector<FontStyle> styles;
    std::string error;
    if (lines.empty() || !ReadFontList(lines[0], styles, error) || styles.size() != 1) {
        std::fprintf(stderr, "titlemaker: %s: no style line %s\n", argv[1], error.c_str());
        return 1;
    }
    GlyphRaster raster;
    if (!raster.Open((std::filesystem::path(argv[2]) / styles[0].face).string(), styles[0], error)) {
        std::fprintf(stderr, "titlemaker: %s\n", error.c_str());
        return 1;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream fields(lines[i]);
        std::string file, words;
        fields >> file;
        std::getline(fields >> std::ws, words);
        // Some titles live in a folder of their own below the output folder.
        std::error_code ignored;
        std::filesystem::create_directories((std::filesystem::path(argv[3]) / file).parent_path(), ignored);
        if (file.empty() || words.empty() || !Letter(raster, words, (std::filesystem::path(argv[3]) / file).string())) {
            std::fprintf(stderr, "titlemaker: cannot make %s\n", lines[i].c_str());
            return 1;
        }
    }
    return 0;
}
