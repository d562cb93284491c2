// Makes the game's bitmap fonts: for every font of the list a metrics text
// "<name>.txt" and its page picture "<name>.png" in the output folder.
//   fontmaker <font list> <folder of the faces> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FontPage.h"
#include "FontStyle.h"
#include "GlyphRaster.h"
#include "platform/image/PictureWriter.h"
#include "render/CodePage1251.h"

namespace {

// Every byte the game's texts may hold a glyph for: printable ASCII and the upper half of the
// Cyrillic code page. Space and no-break space are advanced, never drawn; the soft hyphen has no ink.
bool WantsGlyph(int code) {
    if (code <= 32 || code == 127) return false;
    return code != 0xA0 && code != 0xAD && CodePage1251::ToUnicode(code) != 0;
}

bool MakeFont(const FontStyle& style, const std::filesystem::path& faces, const std::filesystem::path& out) {
    GlyphRaster raster;
    std::string error;
    if (!raster.Open((faces / style.face).string(), style, error)) {
        std::fprintf(stderr, "fontmaker: %s: %s\n", style.name.c_str(), error.c_str());
        return false;
    }
    std::vector<GlyphImage> glyphs;
    for (int code = 0; code < 256; ++code) {
        GlyphImage glyph;
        if (WantsGlyph(code) && raster.Draw(CodePage1251::ToUnicode(code), code, glyph)) glyphs.push_back(glyph);
    }
    FontPage page(std::move(glyphs), raster.Ascent(), raster.Descent());

    std::ofstream metrics(out / (style.name + ".txt"), std::ios::binary | std::ios::trunc);
    metrics << page.Metrics();
    metrics.close();
    if (!metrics) {
        std::fprintf(stderr, "fontmaker: cannot write %s.txt\n", style.name.c_str());
        return false;
    }
    if (!platform::image::WriteRgbaPng((out / (style.name + ".png")).string(), page.Width(), page.Height(), page.Pixels())) {
        std::fprintf(stderr, "fontmaker: cannot write %s.png\n", style.name.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontmaker <font list> <folder of the faces> <output folder>\n");
        return 2;
    }
    std::ifstream listFile(argv[1], std::ios::binary);
    std::stringstream list;
    list << listFile.rdbuf();
    std::vector<FontStyle> styles;
    std::string error;
    if (!listFile || !ReadFontList(list.str(), styles, error)) {
        std::fprintf(stderr, "fontmaker: %s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[3], ec);
    if (ec) {
        std::fprintf(stderr, "fontmaker: cannot make %s\n", argv[3]);
        return 1;
    }
    for (const FontStyle& style : styles)
        if (!MakeFont(style, argv[2], argv[3])) return 1;
    return 0;
}
