/*
 * Keeps the textures and vertex buffers that OpenGL draws use. A texture's pixels arrive through
 * Lock and Unlock or through Write, and both paths end in Store, which warns the context's
 * watcher, takes a new content id, measures where the picture is opaque and then uploads it. The
 * first successful upload defines the texture's storage, so Bind sends zeros when nothing was
 * written before. Vertex buffers stay in ordinary memory and make no OpenGL calls. Both kinds
 * share ownership of the context, which therefore outlives them.
 */
#include "platform/gpu/gl/GlResources.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/report/Report.h"

namespace platform {
namespace gpu {

namespace {

// 4096 texels, or 16 by 16 tiles of AlphaTiles::kTile; a picture with fewer is not measured by
// tile.
constexpr int kTiledPixels = 64 * 64;

// The first id given is 1, so the 0 of a fresh _content matches no id. The counter is atomic, so
// two threads cannot draw the same one.
std::uint64_t NextContentId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

// The colour follows the three position floats, hence offset 12. The word 0xFF102030 lies in
// memory as 30 20 10 FF and becomes 10 20 30 FF. The swap is done in place and a second call
// undoes it, so run it once per copy of the vertices.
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
    // The parameter is empty after this move; later steps must go through t->_context.
    t->_context = std::move(context);
    t->_width = width;
    t->_height = height;
    t->_format = format;
    glGenTextures(1, &t->_name);
    // Create, Lock and Upload raise this counter because they replace the bound texture as a side
    // effect; the bind that ends Bind() does not.
    ++t->_context->textureBindsBehindDevice;
    glBindTexture(GL_TEXTURE_2D, t->_name);
    // Only level 0 is uploaded, and with this limit the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    t->ApplySampling(GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST);
    // The storage comes with the first picture written (one upload, no zeros sent first).
    t->_content = NextContentId();
    // Store leaves these two alone for this format, so the whole texture stays opaque whatever is
    // written.
    if (format == Format::X8R8G8B8) {
        t->_opaqueWidth = width;
        t->_opaqueHeight = height;
    }
    if (glGetError() != GL_NO_ERROR) {
        platform::ReportError("OpenGL", "texture creation failed");
        // Release runs the destructor, which also deletes the name generated above.
        t->Release();
        return nullptr;
    }
    return t;
}

GlTexture::~GlTexture() {
    // Told while the name still exists, so that draws recorded with this texture can go out before
    // it is deleted.
    if (_context->watcher) _context->watcher->BeforeTextureChange(this);
    if (_name && _context->MakeCurrent()) glDeleteTextures(1, &_name);
}

// Hands out a copy in memory, not the texture itself; changes count only from Unlock on. The
// present pixels are read back first because Unlock sends the whole picture, and texels the caller
// leaves alone must keep their values.
bool GlTexture::Lock(LockedRect& out) {
    if (_isLocked) return false;
    // A texture never written holds zeros: nothing to read back.
    _locked.assign(static_cast<size_t>(_width) * _height * 4, 0);
    if (_hasStorage && _context->MakeCurrent()) {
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
    Store(_locked.data());
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint8_t>().swap(_locked);
}

// Bytes past the picture's size are ignored and missing ones become zeros: a 2x2 texture takes 16
// bytes, so 10 given bytes are followed by 6 zeros.
bool GlTexture::Write(const void* pixels, std::size_t bytes) {
    if (_isLocked) return false;
    const size_t whole = static_cast<size_t>(_width) * _height * 4;
    if (bytes >= whole) return Store(pixels);
    std::vector<std::uint8_t> padded(whole, 0);
    if (bytes > 0 && pixels) std::memcpy(padded.data(), pixels, bytes);
    return Store(padded.data());
}

// The watcher must hear of the change before the upload, while the texture still shows the picture
// that recorded draws expect.
bool GlTexture::Store(const void* pixels) {
    if (_context->watcher) _context->watcher->BeforeTextureChange(this);
    _content = NextContentId();
    if (_format == Format::A8R8G8B8) {
        // Bytes B, G, R, A, row 0 first: the widest run of opaque texels in row 0, then the rows that
        // hold as many.
        const auto* bytes = static_cast<const std::uint8_t*>(pixels);
        const auto opaque = [this, bytes](int x, int y) {
            return bytes[(static_cast<size_t>(y) * _width + x) * 4 + 3] == 0xFF;
        };
        // Row 0 fixes the width. With opaque runs of 5, 7 and 3 texels in the first three rows,
        // the rectangle is 5 wide and 2 high.
        int w = 0;
        while (w < _width && opaque(w, 0)) ++w;
        int h = 0;
        // Without the test on w, an empty run would pass in each row and h would reach the full
        // height.
        while (w > 0 && h < _height) {
            int x = 0;
            while (x < w && opaque(x, h)) ++x;
            if (x < w) break;
            ++h;
        }
        _opaqueWidth = h > 0 ? w : 0;
        _opaqueHeight = h;
    }
    // Only a picture of many tiles can leave any out.
    if (_width * _height < kTiledPixels) _tiles.Forget();
    else if (_format == Format::A8R8G8B8) _tiles.Measure(static_cast<const std::uint8_t*>(pixels), _width, _height, _opaqueWidth, _opaqueHeight);
    else _tiles.MeasureOpaque(_width, _height);
    return _context->MakeCurrent() && Upload(pixels);
}

bool GlTexture::Upload(const void* pixels) {
    ++_context->textureBindsBehindDevice;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (_hasStorage) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Without an alpha channel the texture samples as opaque, whatever the fourth byte holds.
        const GLint internal = _format == Format::A8R8G8B8 ? GL_RGBA8 : GL_RGB8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, _width, _height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    }
    if (glGetError() != GL_NO_ERROR) {
        platform::ReportError("OpenGL", "texture upload failed: " + std::to_string(_width) + "x" +
                                            std::to_string(_height));
        return false;
    }
    // Set only after the error check, so a failed first upload is followed by another attempt to
    // define the storage.
    _hasStorage = true;
    return true;
}

// The context must be current already: unlike Store, this does not see to it.
void GlTexture::Bind() {
    // Drawn before anything was written: the zeros it holds by contract. Its picture does not change, so
    // draws already recorded need not be sent first.
    if (!_hasStorage) Upload(std::vector<std::uint8_t>(static_cast<size_t>(_width) * _height * 4, 0).data());
    glBindTexture(GL_TEXTURE_2D, _name);
}

void GlTexture::ApplySampling(GLint wrapS, GLint wrapT, GLint magFilter, GLint minFilter) {
    const GLint wanted[4] = {wrapS, wrapT, magFilter, minFilter};
    // OpenGL changes the bound texture, so bind this one first. _sampling starts as zeros, which
    // match no real mode, so the first call sends all four values; setting them elsewhere would
    // make this cache wrong.
    if (std::equal(wanted, wanted + 4, _sampling)) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    std::copy(wanted, wanted + 4, _sampling);
}

GlVertexBuffer* GlVertexBuffer::Create(std::shared_ptr<GlContext> context, int bytes, std::uint32_t vertexFormat) {
    // A position is required because the code that reads vertices takes the first 12 bytes as x, y
    // and z.
    if (!context || !context->MakeCurrent() || bytes <= 0 || !(vertexFormat & FvfXyz)) return nullptr;
    GlVertexBuffer* b = new GlVertexBuffer();
    b->_context = std::move(context);
    b->_format = vertexFormat;
    b->_data.assign(static_cast<size_t>(bytes), 0);
    return b;
}

// The pointer stays valid because _data is not resized after Create. In a buffer of 100 bytes,
// offset 60 with size 0 gives the last 40 bytes, and size 50 gives null.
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
