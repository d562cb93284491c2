#pragma once

#include <cstdint>

// The description of a picture that every texture carries: filled by the image
// loader, uploaded from the shared pixel buffer. Pixels there are rows bottom-up,
// four bytes a pixel in the order blue, green, red, alpha.
struct ImageInfo {
    // The owner deletes the own pixel copy right after uploading it.
    bool freePixelsAfterUpload = false;
    // 0 in a plain Texture, 1 in a RectangleTexture; the loader never looks at it.
    int textureKind = 0;
    // Uploaded with an alpha channel (A8R8G8B8) rather than without (X8R8G8B8).
    bool alphaChannel = false;
    // The texture's own pixel copy, new[] / delete[]; copies of the record share it.
    uint8_t* pixels = nullptr;
    // After PadToPowerOfTwo: the padded size.
    int width = 0;
    int height = 0;
    int components = 0;
    // Kept with the image-size cache; the loader never computes them.
    int origWidth = 0;
    int origHeight = 0;

    void FreePixels() {
        delete[] pixels;
        pixels = nullptr;
    }
};
