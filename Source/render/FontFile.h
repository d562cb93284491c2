#pragma once

#include <string>

#include "render/FontMetrics.h"

class Texture;

// A bitmap font as the resource manager keeps it: its metrics and its page.
class FontFile : public FontMetrics {
public:
    FontFile() = default;
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Reads the metrics and loads and uploads the page. False (logged) when the
    // metrics file is missing or malformed: the font is then not to be used.
    bool Load(const std::string& fontName, bool texturePrint, float fontScale);

    Texture* texture = nullptr;  // the page, owned
    int textureWidth = 0;
    int textureHeight = 0;
    std::string name;
    float track = 2.0f;
    int spaceSize = -100;  // until the resource XML gives one
};
