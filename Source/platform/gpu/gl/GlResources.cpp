#include "platform/gpu/gl/GlResources.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/report/Report.h"

namespace platform {
namespace gpu {

namespace {

std::uint64_t NextContentId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

void SwapColourBytes(std::uint8_t* vertices, int count, int stride, std::uint32_t vertexFormat) {
    if (!(vertexFormat & FvfDiffuse)) return;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* c = vertices + static_cast<size_t>(i) * stride + 12;
        std::swap(c[0], c[2]);
    }
}

GlTexture* GlTexture::Create(std::shared_ptr<GlContext> context, int width, int height, gpu::Format format) {
    if (!context || !context->MakeCurrent()) return nullptr;
    if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8) {
        platform::ReportError("OpenGL", "texture format not supported: " + std::to_string(static_cast<int>(format)));
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > context->MaxTextureSize() || height > context->MaxTextureSize()) {
        platform::ReportError("OpenGL", "texture size not supported: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    GlTexture* t = new GlTexture();
    t->_context = std::move(context);
    t->_width = width;
    t->_height = height;
    t->_format = format;
    glGenTextures(1, &t->_name);
    ++t->_context->textureBindsBehindDevice;
    glBindTexture(GL_TEXTURE_2D, t->_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    std::vector<std::uint8_t> zero(static_cast<size_t>(width) * height * 4, 0);
    // Without an alpha channel the texture samples as opaque, whatever the fourth byte holds.
    const GLint internal = format == Format::A8R8G8B8 ? GL_RGBA8 : GL_RGB8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, zero.data());
    t->ApplySampling(GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST);
    t->_content = NextContentId();
    if (format == Format::X8R8G8B8) {
        t->_opaqueWidth = width;
        t->_opaqueHeight = height;
    }
    if (glGetError() != GL_NO_ERROR) {
        platform::ReportError("OpenGL", "texture upload failed");
        t->Release();
        return nullptr;
    }
    return t;
}

GlTexture::~GlTexture() {
    if (_context->watcher) _context->watcher->BeforeTextureChange(this);
    if (_name && _context->MakeCurrent()) glDeleteTextures(1, &_name);
}

bool GlTexture::Lock(LockedRect& out) {
    if (_isLocked) return false;
    _locked.assign(static_cast<size_t>(_width) * _height * 4, 0);
    if (_context->MakeCurrent()) {
        ++_context->textureBindsBehindDevice;
        glBindTexture(GL_TEXTURE_2D, _name);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, _locked.data());
    }
    _isLocked = true;
    out.pitch = _width * 4;
    out.bits = _locked.data();
    return true;
}

void GlTexture::Unlock() {
    if (!_isLocked) return;
    _isLocked = false;
    if (_context->watcher) _context->watcher->BeforeTextureChange(this);
    _content = NextContentId();
    if (_format == Format::A8R8G8B8) {
        // Bytes B, G, R, A, row 0 first: the widest run of opaque texels in row 0, then the rows that
        // hold as many.
        const auto opaque = [this](int x, int y) {
            return _locked[(static_cast<size_t>(y) * _width + x) * 4 + 3] == 0xFF;
        };
        int w = 0;
        while (w < _width && opaque(w, 0)) ++w;
        int h = 0;
        while (w > 0 && h < _height) {
            int x = 0;
            while (x < w && opaque(x, h)) ++x;
            if (x < w) break;
            ++h;
        }
        _opaqueWidth = h > 0 ? w : 0;
        _opaqueHeight = h;
    }
    if (_context->MakeCurrent()) {
        ++_context->textureBindsBehindDevice;
        glBindTexture(GL_TEXTURE_2D, _name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_BGRA, GL_UNSIGNED_BYTE, _locked.data());
    }
    std::vector<std::uint8_t>().swap(_locked);
}

void GlTexture::ApplySampling(GLint wrapS, GLint wrapT, GLint magFilter, GLint minFilter) {
    const GLint wanted[4] = {wrapS, wrapT, magFilter, minFilter};
    if (std::equal(wanted, wanted + 4, _sampling)) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    std::copy(wanted, wanted + 4, _sampling);
}

GlVertexBuffer* GlVertexBuffer::Create(std::shared_ptr<GlContext> context, int bytes, std::uint32_t vertexFormat) {
    if (!context || !context->MakeCurrent() || bytes <= 0 || !(vertexFormat & FvfXyz)) return nullptr;
    GlVertexBuffer* b = new GlVertexBuffer();
    b->_context = std::move(context);
    b->_format = vertexFormat;
    b->_data.assign(static_cast<size_t>(bytes), 0);
    return b;
}

void* GlVertexBuffer::Lock(int offset, int size) {
    if (_isLocked || offset < 0 || size < 0 || offset > Size()) return nullptr;
    if (size == 0) size = Size() - offset;  // as the game's API: size 0 is "to the end"
    if (size > Size() - offset) return nullptr;
    _isLocked = true;
    return _data.data() + offset;
}

void GlVertexBuffer::Unlock() { _isLocked = false; }

}  // namespace gpu
}  // namespace platform
