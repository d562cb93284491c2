/*
 * Checks a pixel buffer against the asked layout and writes it to disk through libpng or libjpeg.
 * The public writers refuse bad sizes, depths, palettes or qualities before any file is opened.
 * WriteFile then owns the file from opening to closing or removal, and calls back into
 * WritePngFile or WriteJpegFile for the library work. Both libraries leave by longjmp on a fatal
 * error, which those two functions catch and turn into false. The RGBA writers prepare a layout,
 * or drop the alpha, and hand over to the general ones.
 */
#include "platform/image/PictureWriter.h"

#include <csetjmp>
#include <cstdio>
#include <functional>

#include <png.h>
#include <jpeglib.h>

namespace platform {
namespace image {

namespace {

// The result is false on every path, so a caller can set the message and leave in one return; with
// a null why the text is dropped.
bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// A palette pixel is a single index byte, so it counts as one channel like grey.
int Channels(PngColour colour) {
    switch (colour) {
        case PngColour::Grey:
        case PngColour::Palette: return 1;
        case PngColour::GreyAlpha: return 2;
        case PngColour::Rgb: return 3;
        case PngColour::Rgba: return 4;
    }
    return 4;
}

int PngColourType(PngColour colour) {
    switch (colour) {
        case PngColour::Grey: return PNG_COLOR_TYPE_GRAY;
        case PngColour::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
        case PngColour::Rgb: return PNG_COLOR_TYPE_RGB;
        case PngColour::Rgba: return PNG_COLOR_TYPE_RGBA;
        case PngColour::Palette: return PNG_COLOR_TYPE_PALETTE;
    }
    return PNG_COLOR_TYPE_RGBA;
}

// Kept apart from WritePng so that no local of that function lives across libpng's longjmp.
bool WritePngFile(FILE* fp, int width, int height, const std::vector<std::uint8_t>& pixels, const PngLayout& layout) {
    // With no handlers given, libpng uses its own error handling, which jumps to the buffer set by
    // setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // If only the info struct failed, png still has to be freed; if png itself is null, there
        // is nothing to free.
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        return false;
    }
    // The vectors are filled before setjmp, so a jump back skips no constructor and the early
    // return still destroys them.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    const size_t rowBytes = PngRowBytes(width, layout);
    // libpng asks for non-const row pointers, but it copies each row before filtering it, so the
    // caller's pixels stay as they are.
    for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels.data() + y * rowBytes);
    std::vector<png_color> palette(layout.palette.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {layout.palette[i * 3], layout.palette[i * 3 + 1], layout.palette[i * 3 + 2]};
    // Gives 0 when first called and non-zero when libpng jumps back here after an error in one of
    // the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, width, height, layout.bitDepth, PngColourType(layout.colour),
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.gamma > 0) png_set_gAMA(png, info, layout.gamma);
    // The header must be set first, as libpng checks the palette against its colour type and
    // depth. The alpha list may be shorter than the palette; PNG treats the remaining entries as
    // opaque.
    if (layout.colour == PngColour::Palette) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (!layout.paletteAlpha.empty())
            png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The manager must stay the first member: JpegErrorExit gets a pointer to it and casts that to the
// whole struct.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's default error_exit ends the process, and a replacement must not return, hence the
// jump.
void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1); }

bool WriteJpegFile(FILE* fp, int width, int height, const std::vector<std::uint8_t>& pixels, const JpegLayout& layout) {
    jpeg_compress_struct info;
    JpegErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    // Set after jpeg_std_error, which fills in all the handlers and would overwrite this one.
    error.manager.error_exit = JpegErrorExit;
    const size_t rowBytes = static_cast<size_t>(width) * (layout.grey ? 1 : 3);
    // Armed before jpeg_create_compress, because that call can already raise an error.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, fp);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = layout.grey ? 1 : 3;
    info.in_color_space = layout.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, layout.quality, TRUE);
    // Has to follow jpeg_set_defaults, which chooses the sampling factors. With 1 by 1 for every
    // component, colour keeps the resolution of brightness.
    if (layout.fullChroma)
        for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row: at
    // width 10 in colour, row 3 starts at byte 90.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Opens the file, lets write fill it and closes it; a failure at any step is told apart in why.
bool WriteFile(const std::string& path, std::string* why, const std::function<bool(FILE*)>& write) {
    // Mode "wb" empties an existing file at once, so the checks on the picture must be done by
    // now.
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return Fail(why, "cannot open " + path);
    const bool written = write(fp);
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(fp) == 0;
    if (written && closed) return true;
    // Half a picture is no picture: nothing is left under its name.
    std::remove(path.c_str());
    return Fail(why, (written ? "cannot finish " : "cannot write ") + path);
}

}  // namespace

// A negative width counts as 0, since the cast would make it huge. Five Rgb pixels at 16 bits take
// 5 * 3 * 2 = 30 bytes.
size_t PngRowBytes(int width, const PngLayout& layout) {
    return static_cast<size_t>(width < 0 ? 0 : width) * Channels(layout.colour) * (layout.bitDepth == 16 ? 2 : 1);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              const PngLayout& layout, std::string* why) {
    if (width <= 0 || height <= 0) return Fail(why, "empty picture for " + path);
    if (layout.bitDepth != 8 && !(layout.bitDepth == 16 && layout.colour != PngColour::Palette))
        return Fail(why, "unsupported bit depth for " + path);
    if (pixels.size() != PngRowBytes(width, layout) * height) return Fail(why, "pixels do not fill " + path);
    if (layout.colour == PngColour::Palette &&
        (layout.palette.empty() || layout.palette.size() % 3 != 0 || layout.palette.size() > 256 * 3 ||
         layout.paletteAlpha.size() > layout.palette.size() / 3))
        return Fail(why, "bad palette for " + path);
    return WriteFile(path, why, [&](FILE* fp) { return WritePngFile(fp, width, height, pixels, layout); });
}

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                  std::string* why) {
    return WritePng(path, width, height, rgba, PngLayout{}, why);
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
               const JpegLayout& layout, std::string* why) {
    if (width <= 0 || height <= 0) return Fail(why, "empty picture for " + path);
    if (layout.quality < 1 || layout.quality > 100) return Fail(why, "bad quality for " + path);
    if (pixels.size() != static_cast<size_t>(width) * height * (layout.grey ? 1 : 3))
        return Fail(why, "pixels do not fill " + path);
    return WriteFile(path, why, [&](FILE* fp) { return WriteJpegFile(fp, width, height, pixels, layout); });
}

bool WriteRgbaJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                   int quality, std::string* why) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return Fail(why, "pixels do not fill " + path);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Pixel 2 takes bytes 8 to 10 of rgba into bytes 6 to 8 of rgb; byte 11, its alpha, is
    // skipped.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    JpegLayout layout;
    layout.quality = quality;
    return WriteJpeg(path, width, height, rgb, layout, why);
}

}  // namespace image
}  // namespace platform
