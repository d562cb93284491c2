/*
 * Feeds the picture to libjpeg one row at a time through a buffer that keeps three of every four
 * bytes. Fatal library errors jump back into WriteJpeg, which then cleans up and returns false.
 */
#include "JpegFile.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// The manager must stay the first member, because OnError casts libjpeg's pointer to it back to
// the whole struct.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// An error_exit handler must not return to libjpeg, hence the jump.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

}  // namespace

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, int quality) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return false;
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    std::vector<std::uint8_t> row(size_t(width) * 3);
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    volatile bool ok = false;
    if (setjmp(error.jump) == 0) {
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, fp);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + c] = rgba[(size_t(y) * width + x) * 4 + c];
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        ok = true;
    }
    jpeg_destroy_compress(&info);
    // The file is closed even after an error, and a failed close counts as a failed write.
    return std::fclose(fp) == 0 && ok;
}
