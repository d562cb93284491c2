#pragma once

#include <memory>
#include <vector>

#include "platform/gpu/Device.h"
#include "platform/gpu/gl/GlContext.h"
#include "platform/gpu/gl/TexelQuad.h"

namespace platform {
namespace gpu {

class GlTexture : public Texture {
public:
    // Null when the context cannot make it.
    static GlTexture* Create(std::shared_ptr<GlContext> context, int width, int height, gpu::Format format);

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    gpu::Format Format() const override { return _format; }
    bool Lock(LockedRect& out) override;
    void Unlock() override;
    bool Write(const void* pixels, std::size_t bytes) override;
    void Release() override { delete this; }

    GLuint Name() const { return _name; }
    // Binds it to the current stage, giving it its storage first if nothing was written yet.
    void Bind();
    // Another number whenever the pixels change; no two textures share one.
    std::uint64_t ContentId() const { return _content; }
    // The opaque rectangle from texel (0, 0): the columns and rows in which every texel has full alpha.
    int OpaqueWidth() const { return _opaqueWidth; }
    int OpaqueHeight() const { return _opaqueHeight; }
    // Where the pixels last written are clear or opaque; unknown before the first picture and for small ones.
    const AlphaTiles& Tiles() const { return _tiles; }
    // Sampling settings live with an OpenGL texture, not with the stage.
    void ApplySampling(GLint wrapS, GLint wrapT, GLint magFilter, GLint minFilter);

private:
    GlTexture() = default;
    ~GlTexture() override;
    // The whole picture from pixels; the first call defines the storage.
    bool Store(const void* pixels);
    // Sends the whole picture to the current context; no draw is told of it.
    bool Upload(const void* pixels);

    std::shared_ptr<GlContext> _context;
    GLuint _name = 0;
    int _width = 0;
    int _height = 0;
    gpu::Format _format = gpu::Format::Unknown;
    std::vector<std::uint8_t> _locked;
    bool _isLocked = false;
    bool _hasStorage = false;
    GLint _sampling[4] = {0, 0, 0, 0};
    std::uint64_t _content = 0;
    int _opaqueWidth = 0;
    int _opaqueHeight = 0;
    AlphaTiles _tiles;
};

// Holds the vertices as given; each draw copies the vertices it uses, so
// nothing else is uploaded.
class GlVertexBuffer : public VertexBuffer {
public:
    static GlVertexBuffer* Create(std::shared_ptr<GlContext> context, int bytes, std::uint32_t vertexFormat);

    int Size() const override { return static_cast<int>(_data.size()); }
    std::uint32_t VertexFormat() const override { return _format; }
    void* Lock(int offset, int size) override;
    void Unlock() override;
    void Release() override { delete this; }

    const std::uint8_t* Data() const { return _data.data(); }

private:
    GlVertexBuffer() = default;
    ~GlVertexBuffer() override = default;

    std::shared_ptr<GlContext> _context;
    std::uint32_t _format = 0;
    std::vector<std::uint8_t> _data;
    bool _isLocked = false;
};

// Vertex colours are 0xAARRGGBB words (bytes B, G, R, A); OpenGL 2.1 reads R, G, B, A.
void SwapColourBytes(std::uint8_t* vertices, int count, int stride, std::uint32_t vertexFormat);

}  // namespace gpu
}  // namespace platform
