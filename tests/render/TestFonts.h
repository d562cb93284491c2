#pragma once

#include <string>
#include <vector>

#include "TestSupport.h"
#include "render/Font.h"

namespace test_fonts {

struct GlyphSpec {
    int code;
    int A, B, C;
};

// A font with the given glyphs, each in its own cell of a 256 by 256 page.
Font Make(int height, int xOffset, float track, int spaceSize, const std::vector<GlyphSpec>& glyphs);

// Sends the log to a fresh file for its lifetime; Count finds entries in it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int Count(const std::string& needle) const;

private:
    testing_support::TempDir _dir;
};

}  // namespace test_fonts
