#pragma once

#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "render/Texture.h"

// A picture of any size padded to power-of-two texture sizes, the picture at
// the bottom left (u up to _imageWidth / _textureWidth, v up to
// _imageHeight / _textureHeight), with an optional one-bit hit mask built from
// its alpha so that clicks on transparent pixels can be told from solid ones.
class RectangleTexture : public Texture {
public:
    RectangleTexture();
    // Loads and pads the picture (and builds the mask when asked); not uploaded:
    // the owner calls Upload next, while the pixel buffer still holds it.
    RectangleTexture(const std::string& path, bool biteMask);
    // The hit mask goes with the texture, released or not.
    ~RectangleTexture() override;
    RectangleTexture(const RectangleTexture&) = delete;
    RectangleTexture& operator=(const RectangleTexture&) = delete;

    // False when the picture could not be read; then nothing is padded or masked.
    bool Load(const std::string& path);
    // Only the picture's header: its size and the texture size it will need.
    void ReadImageInfo(const std::string& path);

    void BuildBiteMask();
    // Whether every pixel of the picture just read is opaque.
    bool AllOpaque() const;
    void ReleaseBiteMask();
    // (x, y) in picture pixels from its bottom-left corner.
    bool HitTest(const Point& point);

    // The left part f of the picture with its lower-left corner at the point.
    void DrawHorizontalPart(const Point& point, float f);

    // A "texture2D" element of the resource XML; null without a "path".
    static RectangleTexture* CreateFromXml(const TiXmlElement* element);

    int _textureWidth = 0;
    int _textureHeight = 0;
    int _imageWidth = 0;
    int _imageHeight = 0;
    bool _isBiteMask = false;
    std::uint8_t* _biteMask = nullptr;
    int _biteMaskStride = 0;
    int _biteMaskRows = 0;
    int _alphaLimit = 0;
    // Every pixel of the picture is opaque (known once its pixels have been read): drawn whole, it hides what
    // lies under it.
    bool _opaque = false;
};
