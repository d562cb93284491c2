/*
 * Makes small fonts with known numbers for the text tests, either in memory or as a metrics file
 * with a PNG page, and helps find the game's fonts and count texts in the log. Both makers set the
 * cells side by side from x = 0, each B + 2 * xOffset wide, which leaves xOffset columns of
 * padding on either side of the ink.
 */
#include "TestFonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "PictureFiles.h"
#include "core/Log.h"

namespace test_fonts {

Font Make(int height, int xOffset, float track, int spaceSize, const std::vector<GlyphSpec>& glyphs) {
    FontMetrics metrics;
    metrics.height = height;
    metrics.xOffset = xOffset;
    int x = 0;
    for (const GlyphSpec& spec : glyphs) {
        // With xOffset 3 and B 10 the first cell is 16 wide, so the second begins at x = 16.
        FontGlyph g{spec.code, spec.A, spec.B, spec.C, x, 0, spec.B + 2 * xOffset};
        metrics.glyphs.push_back(g);
        x += g.width;
    }
    return Font::Build(metrics, 256, 256, track, spaceSize);
}

void WriteBlockFont(const std::string& folder, const std::string& name, int height, int xOffset,
                    const std::vector<GlyphSpec>& glyphs) {
    std::string metrics = "ascent = " + std::to_string(height) + "\ndescent = 0\nheight = " + std::to_string(height) +
                          "\nxOffset = " + std::to_string(xOffset) +
                          "\nyOffset = 0\nnumChars = " + std::to_string(glyphs.size()) + "\n";
    // Both sides double from 4 until the cells fit, so they stay powers of two: a single cell of
    // 10 by 16 gives a page of 16 by 16.
    int pageWidth = 4, pageHeight = 4, used = 0;
    for (const GlyphSpec& g : glyphs) used += g.B + 2 * xOffset;
    while (pageWidth < used) pageWidth *= 2;
    while (pageHeight < height) pageHeight *= 2;
    // Starts fully transparent, and only the ink is painted below.
    picture_files::Rgba page{pageWidth, pageHeight, std::vector<uint8_t>(size_t(pageWidth) * pageHeight * 4, 0)};
    int x = 0;
    for (const GlyphSpec& g : glyphs) {
        char line[160];
        // The cell's rows are y - height .. y (descent and yOffset are 0): the page's top row on.
        std::snprintf(line, sizeof line, "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d;\n", g.code, g.A, g.B, g.C,
                      x, height);
        metrics += line;
        // With x 0, xOffset 1 and B 8 the ink fills columns 1 to 8 and the padding columns 0 and 9
        // stay clear.
        for (int row = 0; row < height; ++row)
            for (int col = x + xOffset; col < x + xOffset + g.B; ++col) {
                uint8_t* px = page.At(col, row);
                px[0] = px[1] = px[2] = px[3] = 255;
            }
        x += g.B + 2 * xOffset;
    }
    testing_support::WriteFile(folder + "/" + name + ".txt", metrics);
    picture_files::WritePng(folder + "/" + name + ".png", page, picture_files::PngKind::Rgba);
}

std::string GameFontDir() {
#ifdef ORVANDEL_GAME_DIR
    return std::string(ORVANDEL_GAME_DIR) + "/font/";
#else
    // The build makes the game folder beside the test output folder.
    return testing_support::OutputDir() + "/../game/font/";
#endif
}

int Mentions(const testing_support::ReportLog& log, const std::string& text) {
    // The log holds escaped HTML, so the wanted text is escaped the same way before the search.
    // Each search resumes behind the last hit, so overlapping hits count once.
    const std::string all = log.Text(), needle = Log::EscapeHtml(text);
    int n = 0;
    for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace test_fonts
