#pragma once

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;
class TiXmlElement;
struct Font;

// One text of a movie's text files: its description ("text" element) is kept, and every text object made of
// it lays it out in bitmap fonts and renders it into a texture of its own. The glyphs are copied pixel for
// pixel (a line's scale widens its spacing, never its letters) into a picture exactly as large as the text.
class MoviePlayerTextResource {
public:
    struct Line {
        std::string text;
        std::string font;
        int lineHeight = 0;
        float scale = 1.0f;
    };

    // The texts are up to this wide (with the margins) and high: a texture cannot be larger.
    static constexpr int kMaxTextureSide = 4096;

    explicit MoviePlayerTextResource(const TiXmlElement* element);
    ~MoviePlayerTextResource();
    MoviePlayerTextResource(const MoviePlayerTextResource&) = delete;
    MoviePlayerTextResource& operator=(const MoviePlayerTextResource&) = delete;

    // Lays the text out for width and renders it: align 0 left, 1 right, 2 centred. The texture is uploaded
    // and the caller's; null when the text has nothing to show or would not fit a texture.
    RectangleTexture* CreateTexture(int width, int align);

    // The layout of the last CreateTexture.
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<Line>& Lines() const { return _lines; }

private:
    void Layout(int width);
    void AddLine(const std::string& text, const std::string& fontName, float scale, float height, float factor);

    int _width = 0;
    int _height = 0;
    std::vector<Line> _lines;
    const Font* _currentFont = nullptr;
    std::string _currentFontName;
    std::unique_ptr<TiXmlElement> _element;
};
