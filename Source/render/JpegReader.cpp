// The one file that talks to libjpeg. The library's own error manager ends the
// process on a corrupt file; ours records the message and longjmps back to the
// function that armed setjmp. Those functions hold no C++ objects with
// destructors; everything that owns memory lives in their callers.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "core/Log.h"
#include "platform/paths/DataFile.h"
#include "render/ImageReaders.h"
#include "render/PixelBuffers.h"

namespace {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    FILE* fp;
    bool created;
};

void OnJpegError(j_common_ptr cinfo) {
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// A warning means corrupt data (a truncated file among them): the picture is refused
// rather than shown half grey.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) OnJpegError(cinfo);
}

void OnJpegOutput(j_common_ptr) {}

// Header and output size; nothing decoded yet.
bool ReadHeader(JpegJob* job, bool grey) {
    if (setjmp(job->err.jump)) return false;
    jpeg_create_decompress(&job->cinfo);
    job->created = true;
    jpeg_stdio_src(&job->cinfo, job->fp);
    jpeg_read_header(&job->cinfo, TRUE);
    // The alpha file of a pair is read as its luminance, whatever it was saved as.
    if (grey) job->cinfo.out_color_space = JCS_GRAYSCALE;
    jpeg_calc_output_dimensions(&job->cinfo);
    return true;
}

bool StartDecoder(JpegJob* job) {
    if (setjmp(job->err.jump)) return false;
    jpeg_start_decompress(&job->cinfo);
    return true;
}

// Rows bottom-up: the decoder's first (top) scanline goes to the last row.
bool ReadRows(JpegJob* job, uint8_t* dest, size_t stride) {
    if (setjmp(job->err.jump)) return false;
    JDIMENSION height = job->cinfo.output_height;
    while (job->cinfo.output_scanline < height) {
        JSAMPROW row = dest + size_t(height - 1 - job->cinfo.output_scanline) * stride;
        if (jpeg_read_scanlines(&job->cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&job->cinfo);
    return true;
}

bool Open(JpegJob& job, const std::string& fileName) {
    std::memset(&job, 0, sizeof job);
    job.cinfo.err = jpeg_std_error(&job.err.pub);
    job.err.pub.error_exit = OnJpegError;
    job.err.pub.emit_message = OnJpegMessage;
    job.err.pub.output_message = OnJpegOutput;
    job.fp = platform::OpenDataFile(fileName, "rb");
    if (!job.fp) Log::WriteError("Не найден файл: " + fileName);
    return job.fp != nullptr;
}

void Close(JpegJob& job) {
    if (job.created) jpeg_destroy_decompress(&job.cinfo);
    if (job.fp) std::fclose(job.fp);
    job.created = false;
    job.fp = nullptr;
}

struct Decoded {
    int width = 0;
    int height = 0;
    int components = 0;
};

// Decodes a whole file into the scratch buffer at offset, rows bottom-up.
bool DecodeToScratch(const std::string& fileName, bool grey, size_t offset, Decoded& out) {
    JpegJob job;
    bool ok = Open(job, fileName);
    if (ok && !ReadHeader(&job, grey)) {
        ImageReaders::LogReadError(fileName, job.err.message);
        ok = false;
    }
    if (ok) {
        out.width = int(job.cinfo.output_width);
        out.height = int(job.cinfo.output_height);
        out.components = job.cinfo.output_components;
        ok = ImageReaders::PictureSizeOk(fileName, out.width, out.height);
    }
    if (ok && out.components != 1 && out.components != 3) {
        ImageReaders::LogReadError(fileName, "unsupported colour space");
        ok = false;
    }
    if (ok) {
        size_t stride = size_t(out.width) * out.components;
        ok = PixelBuffers::ReserveScratch(offset + stride * out.height);
        if (ok && !(StartDecoder(&job) && ReadRows(&job, PixelBuffers::Scratch() + offset, stride))) {
            ImageReaders::LogReadError(fileName, job.err.message);
            ok = false;
        }
    }
    Close(job);
    return ok;
}

// Scratch (red, green, blue or grey) to the pixel buffer as blue, green, red, alpha.
void ExpandToPixels(const Decoded& picture, const uint8_t* alpha) {
    const uint8_t* src = PixelBuffers::Scratch();
    uint8_t* dst = PixelBuffers::Pixels();
    size_t count = size_t(picture.width) * picture.height;
    for (size_t i = 0; i < count; ++i, dst += 4) {
        if (picture.components == 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            src += 3;
        } else {
            dst[0] = dst[1] = dst[2] = src[0];
            src += 1;
        }
        dst[3] = alpha ? alpha[i] : 255;
    }
}

}  // namespace

namespace ImageReaders {

bool LoadJpeg(const std::string& fileName, ImageInfo& info) {
    Decoded picture;
    if (!DecodeToScratch(fileName, false, 0, picture)) return false;
    if (!PixelBuffers::ReservePixels(size_t(picture.width) * picture.height * 4)) return false;
    ExpandToPixels(picture, nullptr);
    info.width = picture.width;
    info.height = picture.height;
    info.components = 4;
    return true;
}

bool LoadJpegPair(const std::string& colourFile, const std::string& alphaFile, ImageInfo& info) {
    Decoded colour, alpha;
    if (!DecodeToScratch(colourFile, false, 0, colour)) return false;
    size_t alphaOffset = size_t(colour.width) * colour.height * colour.components;
    if (!DecodeToScratch(alphaFile, true, alphaOffset, alpha)) return false;
    if (alpha.width != colour.width || alpha.height != colour.height) {
        LogReadError(alphaFile, "the alpha picture's size differs from " + colourFile);
        return false;
    }
    if (!PixelBuffers::ReservePixels(size_t(colour.width) * colour.height * 4)) return false;
    ExpandToPixels(colour, PixelBuffers::Scratch() + alphaOffset);
    info.width = colour.width;
    info.height = colour.height;
    info.components = 4;
    return true;
}

bool ReadJpegSize(const std::string& fileName, int& width, int& height, int& components) {
    JpegJob job;
    bool ok = Open(job, fileName);
    if (ok && !ReadHeader(&job, false)) {
        LogReadError(fileName, job.err.message);
        ok = false;
    }
    if (ok) {
        width = int(job.cinfo.output_width);
        height = int(job.cinfo.output_height);
        components = job.cinfo.output_components;
    }
    Close(job);
    return ok;
}

}  // namespace ImageReaders
