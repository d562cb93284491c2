/*
 * Loads a picture into the shared pixel buffer, pads it to power-of-two sizes and derives from its
 * alpha a packed hit mask and a whole-picture opacity flag. Both come from the same buffer, so
 * they must be worked out in Load before another picture replaces the pixels. A texture made from
 * XML knows just its sizes at first; its pixels come later, and HitTest asks the resource manager
 * for them when they are still pending. Picture size and texture size are kept apart because rows
 * in the buffer are a texture width apart while hits and drawing are measured in picture pixels.
 */
#include "render/RectangleTexture.h"

#include <cstring>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"

RectangleTexture::RectangleTexture() { _image.textureKind = 1; }

RectangleTexture::RectangleTexture(const std::string& path, bool biteMask) {
    _image.textureKind = 1;
    _isBiteMask = biteMask;
    Load(path);
}

RectangleTexture::~RectangleTexture() { delete[] _biteMask; }

bool RectangleTexture::Load(const std::string& path) {
    // Cleared first, so a failed reload does not keep the previous picture's answer.
    _opaque = false;
    // A picture that cannot be read must not pad whatever the buffer held before.
    if (!LoadImageFile(path, _image)) return false;
    // The picture's size has to be saved before padding, which changes the width and height held
    // in _image.
    _imageWidth = _image.width;
    _imageHeight = _image.height;
    if (!PadToPowerOfTwo(_image)) return false;
    _image.alphaChannel = true;
    _textureWidth = _image.width;
    _textureHeight = _image.height;
    // Both steps need the two sizes set above: they walk the picture's pixels but step from row to
    // row by the texture width.
    if (_isBiteMask) BuildBiteMask();
    _opaque = AllOpaque();
    return true;
}

bool RectangleTexture::AllOpaque() const {
    if (_imageWidth <= 0 || _imageHeight <= 0) return false;
    const std::uint8_t* pixels = PixelBuffers::Pixels();
    const size_t available = PixelBuffers::PixelsSize();
    for (int y = 0; y < _imageHeight; ++y) {
        for (int x = 0; x < _imageWidth; ++x) {
            // Four bytes a pixel with alpha last. In a texture 128 wide, pixel (3, 2) has its
            // alpha at (2 * 128 + 3) * 4 + 3 = 1039.
            const size_t alphaAt = (static_cast<size_t>(y) * _textureWidth + x) * 4 + 3;
            // A buffer too short for the picture counts as not opaque, so nothing under it is
            // wrongly taken as hidden.
            if (alphaAt >= available || pixels[alphaAt] != 255) return false;
        }
    }
    return true;
}

void RectangleTexture::ReadImageInfo(const std::string& path) {
    ImageLoader::ReadInfo(_image, path);
    _imageWidth = _image.width;
    _imageHeight = _image.height;
    // The padded size is predicted from the header, so drawing code can compute texture
    // coordinates before any pixel is read.
    _textureWidth = PowerOfTwoTextureSize(_imageWidth);
    _textureHeight = PowerOfTwoTextureSize(_imageHeight);
}

void RectangleTexture::BuildBiteMask() {
    if (!_isBiteMask) return;
    Assert(_biteMask == NULL);
    delete[] _biteMask;
    _biteMask = nullptr;
    if (_imageWidth <= 0 || _imageHeight <= 0) return;
    _biteMaskRows = _imageHeight;
    // Rounded up to whole bytes: a picture 10 wide takes 2 bytes a row. The array starts zeroed,
    // so just the solid pixels need writing.
    _biteMaskStride = (_imageWidth + 7) / 8;
    _biteMask = new std::uint8_t[static_cast<size_t>(_biteMaskStride) * _biteMaskRows]();
    const std::uint8_t* pixels = PixelBuffers::Pixels();
    const size_t available = PixelBuffers::PixelsSize();
    for (int y = 0; y < _imageHeight; ++y) {
        for (int x = 0; x < _imageWidth; ++x) {
            const size_t alphaAt = (static_cast<size_t>(y) * _textureWidth + x) * 4 + 3;
            // Pixels beyond the buffer keep their zero bits and count as transparent.
            if (alphaAt >= available) return;
            // Strictly above the limit, so with the default 0 an alpha of 1 is already solid. Bits
            // run from the lowest: x = 10 sets bit 2 of the row's byte 1.
            if (pixels[alphaAt] > _alphaLimit)
                _biteMask[static_cast<size_t>(y) * _biteMaskStride + x / 8] |= static_cast<std::uint8_t>(1 << (x % 8));
        }
    }
}

void RectangleTexture::ReleaseBiteMask() {
    if (!_isBiteMask) return;
    Assert(_biteMask != NULL);
    delete[] _biteMask;
    // Back to null, which BuildBiteMask expects before it makes a new mask.
    _biteMask = nullptr;
}

bool RectangleTexture::HitTest(const Point& point) {
    // The mask is made with the pixels, which a picture not yet drawn has not read.
    if (_uploadPending) Core::resourceManager.UploadPending(*this);
    Assert(_isBiteMask);
    Assert(_biteMask != NULL);
    if (!_biteMask) return false;
    // The padding lies outside the picture's size, so a point over it is a miss.
    if (point.x < 0 || point.y < 0 || point.x >= _imageWidth || point.y >= _imageHeight) return false;
    if (point.x >= _biteMaskStride * 8 || point.y >= _biteMaskRows) return false;
    return (_biteMask[static_cast<size_t>(point.y) * _biteMaskStride + point.x / 8] >> (point.x % 8)) & 1;
}

// With f = 0.5, a picture 100 wide in a texture 128 wide gives a quad 50 wide with u up to 50 /
// 128. The quad takes the full texture height with v up to 1, which keeps the vertical scale at
// one to one.
void RectangleTexture::DrawHorizontalPart(const Point& point, float f) {
    if (_textureWidth <= 0) return;
    TheRenderDevice().DrawTexturedQuadPart(point.x, point.y, static_cast<int>(f * _imageWidth), _textureHeight,
                                           f * _imageWidth / _textureWidth, 1.0f);
}

// The caller owns the returned texture. Attributes are read after the header, and no pixels are
// loaded here.
RectangleTexture* RectangleTexture::CreateFromXml(const TiXmlElement* element) {
    const char* path = element ? element->Attribute("path") : nullptr;
    if (!path) return nullptr;
    RectangleTexture* res = new RectangleTexture();
    res->ReadImageInfo(path);
    const char* biteMask = element->Attribute("biteMask");
    if (biteMask && std::strcmp(biteMask, "true") == 0) res->_isBiteMask = true;
    res->_filter = 1;
    if (const char* filter = element->Attribute("filter")) {
        if (std::strcmp(filter, "nearest") == 0) {
            res->_filter = 0;
        } else if (std::strcmp(filter, "bilinear") == 0) {
            res->_filter = 1;
        } else {
            // An unknown filter name asserts and falls back to 0, whereas a missing attribute
            // leaves 1.
            Assert(false);
            res->_filter = 0;
        }
    }
    if (const char* alphaLimit = element->Attribute("alphaLimit")) {
        Assert(res->_isBiteMask);
        res->_alphaLimit = StringToInt(alphaLimit);
        // 255 is excluded because no alpha can exceed it, which would leave the mask empty.
        Assert(0 <= res->_alphaLimit && res->_alphaLimit <= 254);
    }
    return res;
}
