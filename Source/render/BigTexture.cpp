/*
 * Keeps a large picture as a grid of equal chunk textures, each with its own pixel copy. Load
 * takes the decoded picture from the shared PixelBuffers, settles the chunk size and copies the
 * chunks out; Upload later puts each copy back into PixelBuffers before its texture is uploaded.
 * The chunks hold raw owning pointers, which Clear deletes.
 */
#include "render/BigTexture.h"

#include <algorithm>
#include <cstring>

#include "core/Geometry.h"
#include "core/Log.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"

namespace {

constexpr int kMaxChunkSize = 4096;
// Each chunk is a texture object with its own pixel copy: tiny chunks of a big picture
// would make millions of them.
constexpr long long kMaxChunks = 1024;

// The next power of two; no chunk is larger than a texture can be.
int ChunkSize(int requested, const std::string& path) {
    if (requested > kMaxChunkSize) {
        Log::WriteError("BigTexture", path + ": chunk size " + std::to_string(requested) + " lowered to 4096");
        return kMaxChunkSize;
    }
    // 300 becomes 512 and 256 stays 256; the cap above also keeps the doubling inside int.
    int size = 1;
    while (size < requested) size *= 2;
    return size;
}

}  // namespace

BigTexture::~BigTexture() { Clear(); }

std::unique_ptr<BigTexture> BigTexture::CreateFromXml(const TiXmlElement* element) {
    std::string path;
    if (!ReadXmlStringAttribute(element, path, "path")) return nullptr;
    std::unique_ptr<BigTexture> big(new BigTexture);
    int size = 0;
    if (ReadXmlIntAttribute(element, size, "chunkWidth") && size > 0) big->_chunkWidth = ChunkSize(size, path);
    size = 0;
    if (ReadXmlIntAttribute(element, size, "chunkHeight") && size > 0) big->_chunkHeight = ChunkSize(size, path);
    // The result is not checked: a picture that fails to load still yields an object, one without
    // chunks, so null means only that the path could not be read.
    big->Load(path);
    return big;
}

bool BigTexture::Load(const std::string& path) {
    // Comes first so that a failed load leaves no chunks of the former picture.
    Clear();
    ImageInfo image;
    if (!LoadImageFile(path, image)) {
        Log::WriteError("BigTexture", "Can't load " + path);
        return false;
    }
    const int width = image.width, height = image.height, components = image.components;
    // Has to precede the grid: it may enlarge the chunk size that the divisions below use.
    LimitChunkCount(width, height, path);
    // Rounds up: a width of 1000 in chunks of 256 gives 1255 / 256 = 4 columns.
    _columns = (width + _chunkWidth - 1) / _chunkWidth;
    _rows = (height + _chunkHeight - 1) / _chunkHeight;
    // Points into the shared buffer, so nothing in the loops may refill it.
    const uint8_t* picture = PixelBuffers::Pixels();
    const size_t chunkRowBytes = size_t(_chunkWidth) * components;
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            Texture* texture = new Texture();
            ImageInfo& info = texture->_image;
            info.width = _chunkWidth;
            info.height = _chunkHeight;
            info.components = components;
            info.alphaChannel = image.alphaChannel;
            // Zero where the picture ends: the padding to whole chunks.
            info.pixels = new uint8_t[chunkRowBytes * _chunkHeight]();
            const int x = c * _chunkWidth, y = r * _chunkHeight;
            // The last column copies only what is left: for width 1000 and chunks of 256, x is 768
            // and 232 pixels remain.
            const size_t rowBytes = size_t(std::min(_chunkWidth, width - x)) * components;
            for (int row = 0; row < _chunkHeight && y + row < height; ++row)
                std::memcpy(info.pixels + row * chunkRowBytes, picture + (size_t(y + row) * width + x) * components,
                            rowBytes);
            _chunks.push_back({texture, x, y});
        }
    }
    return true;
}

// For 20000 x 20000 in 256 x 256 chunks the count is 79 * 79 = 6241. On a tie the width doubles,
// giving 40 * 79 = 3160, then the height, 40 * 40 = 1600, then the width again, 20 * 40 = 800, so
// the chunks end at 1024 x 512. The new size stays in the object for later loads.
void BigTexture::LimitChunkCount(int width, int height, const std::string& path) {
    auto count = [&] {
        return ((width + static_cast<long long>(_chunkWidth) - 1) / _chunkWidth) *
               ((height + static_cast<long long>(_chunkHeight) - 1) / _chunkHeight);
    };
    if (count() <= kMaxChunks) return;
    const int askedWidth = _chunkWidth, askedHeight = _chunkHeight;
    // The narrower side doubles first, so the chunks grow towards squares.
    while (count() > kMaxChunks) {
        if (_chunkWidth <= _chunkHeight && _chunkWidth < kMaxChunkSize)
            _chunkWidth *= 2;
        else if (_chunkHeight < kMaxChunkSize)
            _chunkHeight *= 2;
        else if (_chunkWidth < kMaxChunkSize)
            _chunkWidth *= 2;
        else
            break;
    }
    Log::WriteErrorOnce("BigTexture chunks", path, "BigTexture",
                        path + ": chunks of " + std::to_string(askedWidth) + " x " + std::to_string(askedHeight) +
                            " enlarged to " + std::to_string(_chunkWidth) + " x " + std::to_string(_chunkHeight));
}

void BigTexture::Upload() {
    for (const Chunk& chunk : _chunks) {
        const ImageInfo& info = chunk.texture->_image;
        size_t bytes = size_t(info.width) * info.height * info.components;
        // A chunk that cannot be staged is skipped and the loop goes on with the rest.
        if (!info.pixels || !PixelBuffers::ReservePixels(bytes)) continue;
        std::memcpy(PixelBuffers::Pixels(), info.pixels, bytes);
        chunk.texture->Upload();
    }
}

void BigTexture::Release() {
    for (const Chunk& chunk : _chunks) chunk.texture->Release();
}

void BigTexture::Clear() {
    for (const Chunk& chunk : _chunks) {
        chunk.texture->Release();
        delete chunk.texture;
    }
    _chunks.clear();
    _rows = _columns = 0;
}

void BigTexture::Draw(const Point& point) const {
    for (const Chunk& chunk : _chunks) {
        Texture::Bind(chunk.texture);
        // Quads are full chunks, padding included: a 1000-pixel width in chunks of 256 covers
        // 1024.
        TheRenderDevice().DrawTexturedQuad(point.x + chunk.x, point.y + chunk.y, _chunkWidth, _chunkHeight);
    }
}
