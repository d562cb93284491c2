#include "TestFonts.h"

#include "core/Log.h"

namespace test_fonts {

Font Make(int height, int xOffset, float track, int spaceSize, const std::vector<GlyphSpec>& glyphs) {
    FontMetrics metrics;
    metrics.height = height;
    metrics.xOffset = xOffset;
    int x = 0;
    for (const GlyphSpec& spec : glyphs) {
        FontGlyph g{spec.code, spec.A, spec.B, spec.C, x, 0, spec.B + 2 * xOffset};
        metrics.glyphs.push_back(g);
        x += g.width;
    }
    return Font::Build(metrics, 256, 256, track, spaceSize);
}

LogCapture::LogCapture() { Log::Init(_dir / "log.htm", true); }

LogCapture::~LogCapture() { Log::Init(""); }

int LogCapture::Count(const std::string& needle) const {
    std::string text = testing_support::ReadFile(_dir / "log.htm");
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace test_fonts
