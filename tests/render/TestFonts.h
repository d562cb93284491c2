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

// Writes "<name>.txt" and "<name>.png" into folder: the glyphs' cells side by side
// in the page's top row, each glyph's ink a solid white block of the full line height.
void WriteBlockFont(const std::string& folder, const std::string& name, int height, int xOffset,
                    const std::vector<GlyphSpec>& glyphs);

// Makes folder the working folder for the object's lifetime.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::string& folder);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::string _old;
};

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
