#pragma once

#include <string>

#include "render/ImageInfo.h"

// Decodes PNG, JPEG, TGA and JPEG pairs (colour and separate alpha, extension "msk")
// into the shared pixel buffer (PixelBuffers.h): rows bottom-up, four bytes a pixel
// in the order blue, green, red, alpha, and fills the record's width, height,
// components (4) and alphaChannel. A missing or broken file leaves the record and
// the pixel buffer as they were and is logged (a missing PNG or TGA only in
// compressed mode).
class ImageLoader {
public:
    ImageLoader(ImageInfo& info, const std::string& fileName);

    // True when the picture is now in the pixel buffer.
    bool Load();

    // Only the size: width, height, components and alphaChannel (plus origWidth
    // and origHeight when the image-size cache knows the name). Nothing decoded.
    static void ReadInfo(ImageInfo& info, const std::string& fileName);

    // "useComressedData" of settings.ini: a missing PNG or TGA is replaced by a
    // pair of JPEG files, a missing JPEG by base + "_b.jpg".
    static void SetUseCompressedData(bool on);
    static bool UseCompressedData();

private:
    ImageInfo* _info;
    std::string _fileName;
};

// The loader for one picture: ImageLoader(info, fileName).Load().
bool LoadImageFile(const std::string& fileName, ImageInfo& info);

// Enlarges the picture in the pixel buffer to power-of-two sizes (4 to 4096), the
// picture kept at the bottom left, the rest zero; the record gets the padded size.
// Read the picture's own size before calling. False (logged, nothing changed) for
// a picture wider or higher than 4096 or without pixels.
bool PadToPowerOfTwo(ImageInfo& info);

// The smallest power of two from 4 to 4096 not below size; 0 when size is above 4096 or below 1.
int PowerOfTwoTextureSize(int size);
