#pragma once

#include <string>
#include <vector>

#include "ReportLog.h"
#include "TestSupport.h"
#include "render/Font.h"

namespace test_fonts {

struct GlyphSpec {
    int code;
    int A, B, C;
};

// A font with the given glyphs, each in its own cell of a 256 by 256 page.
Font Make(int height, int xOffset, float track, int spaceSize, const std::vector<GlyphSpec>& glyphs);

// Writes "<name>.txt" and "<name>.png" into folder: the glyphs' cells side by side
// in the page's top row, each glyph's ink a solid white block of the full line height.
void WriteBlockFont(const std::string& folder, const std::string& name, int height, int xOffset,
                    const std::vector<GlyphSpec>& glyphs);

// The "font" folder the build makes in the game folder, with a trailing "/".
std::string GameFontDir();

using testing_support::ScopedWorkingDir;

// How often a text (as the log writes it) appears in the log.
int Mentions(const testing_support::ReportLog& log, const std::string& text);

}  // namespace test_fonts
