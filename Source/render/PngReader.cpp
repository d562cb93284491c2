// The one file that talks to libpng. libpng reports errors by longjmp: the functions
// that arm setjmp hold no C++ objects with destructors, and everything that owns
// memory lives in the caller.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/ImageReaders.h"
#include "render/PixelBuffers.h"

namespace {

// State of one read, shared by the functions below. It is also libpng's error pointer, so it must
// stay at one address from Begin to End.
struct PngJob {
    FILE* fp = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    size_t rowBytes = 0;
    int channels = 0;
    int bitDepth = 0;
    char message[256] = {0};
};

// Must not return, since libpng cannot go on after an error. The text goes into the job's fixed
// array, which outlives the jump, and control lands in whichever function armed setjmp last.
void OnPngError(png_structp png, png_const_charp text) {
    PngJob* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", text ? text : "");
    png_longjmp(png, 1);
}

// Warnings are about chunks we do not use.
void OnPngWarning(png_structp, png_const_charp) {}

// Each function that calls libpng arms setjmp anew, because a jump buffer is valid only while the
// function that set it is still running.
bool ReadInfoChunks(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_init_io(job->png, job->fp);
    // Begin has already consumed the 8 signature bytes, so libpng must not look for them again.
    png_set_sig_bytes(job->png, 8);
    png_read_info(job->png, job->info);
    job->width = png_get_image_width(job->png, job->info);
    job->height = png_get_image_height(job->png, job->info);
    return true;
}

// Whatever the file holds comes out as 8-bit blue, green, red, alpha.
bool SetTransforms(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_structp png = job->png;
    png_infop info = job->info;
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // Example: a 2-bit palette file without tRNS is expanded to three 8-bit colours, then gets a
    // filler byte, four channels in all. With tRNS the fourth channel comes from the transparency
    // data, so no filler is added.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);

    double fileGamma = 0.0;
    // A file without a gAMA chunk is taken as encoded for 2.2: 2.2 x 0.45455 is about 1, so its
    // samples stay practically unchanged.
    if (!png_get_gAMA(png, info, &fileGamma)) fileGamma = 0.45455;
    png_set_gamma(png, 2.2, fileGamma);
    png_set_interlace_handling(png);

    // Must follow the transforms: only after this call do the getters below describe the converted
    // rows instead of the file's own, and Decode relies on those values.
    png_read_update_info(png, info);
    job->rowBytes = png_get_rowbytes(png, info);
    job->channels = png_get_channels(png, info);
    job->bitDepth = png_get_bit_depth(png, info);
    return true;
}

// The row table belongs to Decode, as a jump out of here would skip a vector's destructor. Reading
// on to the end means that an error after the last row also refuses the picture.
bool ReadRows(PngJob* job, png_bytepp rows) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_read_image(job->png, rows);
    png_read_end(job->png, nullptr);
    return true;
}

// Opens the file, checks the signature and reads the header chunks; logs what fails.
bool Begin(PngJob& job, const std::string& fileName) {
    job.fp = platform::OpenDataFile(fileName, "rb");
    if (!job.fp) return false;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, job.fp) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        Log::WriteError("Can't load texture " + fileName + ". Error while opening file.");
        return false;
    }
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
    if (!job.png) {
        Log::WriteError("Can't load texture " + fileName + ". Error while allocating memory for reading data.");
        return false;
    }
    job.info = png_create_info_struct(job.png);
    if (!job.info) {
        Log::WriteError("Can't load texture " + fileName + ". Error while reading texture info.");
        return false;
    }
    if (!ReadInfoChunks(&job)) {
        ImageReaders::LogReadError(fileName, job.message);
        return false;
    }
    return true;
}

// Copes with a job that Begin left half filled, so callers run it whatever the outcome. The
// pointers are cleared, which makes a second call harmless.
void End(PngJob& job) {
    if (job.png) png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    if (job.fp) std::fclose(job.fp);
    job.png = nullptr;
    job.info = nullptr;
    job.fp = nullptr;
}

bool Decode(PngJob& job, const std::string& fileName, ImageInfo& info) {
    if (!Begin(job, fileName)) return false;
    // Checked before anything is sized from the header's width and height.
    if (!ImageReaders::PictureSizeOk(fileName, job.width, job.height)) return false;
    if (!SetTransforms(&job)) {
        ImageReaders::LogReadError(fileName, job.message);
        return false;
    }
    size_t width = job.width, height = job.height;
    // The row pointers and the final copy assume exactly four bytes a pixel without padding, so
    // any other outcome of the transforms is refused.
    if (job.bitDepth != 8 || job.channels != 4 || job.rowBytes != width * 4) {
        ImageReaders::LogReadError(fileName, "unsupported pixel format");
        return false;
    }
    size_t bytes = height * job.rowBytes;
    if (!PixelBuffers::ReserveScratch(bytes)) return false;
    uint8_t* scratch = PixelBuffers::Scratch();
    // With three rows, the file's row 0 is written at 2 * rowBytes and its row 2 at the start of
    // the scratch buffer.
    std::vector<png_bytep> rows(height);
    // The file's first row is the picture's top: it goes last.
    for (size_t i = 0; i < height; ++i) rows[i] = scratch + (height - 1 - i) * job.rowBytes;
    if (!ReadRows(&job, rows.data())) {
        ImageReaders::LogReadError(fileName, job.message);
        return false;
    }
    // The pixel buffer is touched only now, when the whole picture has been decoded in scratch; a
    // file that breaks off midway leaves the previous picture intact.
    if (!PixelBuffers::ReservePixels(bytes)) return false;
    std::memcpy(PixelBuffers::Pixels(), PixelBuffers::Scratch(), bytes);
    info.width = int(width);
    info.height = int(height);
    info.components = 4;
    return true;
}

}  // namespace

namespace ImageReaders {

bool LoadPng(const std::string& fileName, ImageInfo& info) {
    PngJob job;
    bool ok = Decode(job, fileName, info);
    End(job);
    return ok;
}

// Stops after the header chunks, so success here does not promise that the pixel data can be
// decoded.
bool ReadPngSize(const std::string& fileName, int& width, int& height) {
    PngJob job;
    bool ok = Begin(job, fileName);
    if (ok) {
        width = int(job.width);
        height = int(job.height);
    }
    End(job);
    return ok;
}

}  // namespace ImageReaders
