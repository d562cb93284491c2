#pragma once

#include <string>

#include "render/FontMetrics.h"

class Texture;

// Reads the page of the font whose page this texture is, if it waits for its first use; false otherwise.
bool LoadPendingFontPage(const Texture& page);

// A bitmap font as the resource manager keeps it: its metrics and its page.
class FontFile : public FontMetrics {
public:
    FontFile() = default;
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // Reads the metrics and the page's size; the page's pixels wait for LoadPage. False (logged) when
    // the metrics file is missing or malformed: the font is then not to be used.
    bool Load(const std::string& fontName, bool texturePrint, float fontScale);
    // Reads and uploads the page, once, when the font first draws (its texture's _uploadPending);
    // a page that cannot be read is logged and the font draws nothing.
    void LoadPage();

    Texture* texture = nullptr;  // the page, owned
    int textureWidth = 0;
    int textureHeight = 0;
    std::string name;
    float track = 2.0f;
    int spaceSize = -100;  // until the resource XML gives one

private:
    std::string _page;
    bool _texturePrint = false;
};
