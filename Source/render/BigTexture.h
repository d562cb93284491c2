#pragma once

#include <memory>
#include <string>
#include <vector>

class Texture;
class TiXmlElement;
struct Point;

// A picture too large for one texture, cut into power-of-two chunk textures. The
// chunks keep their pixel copies, so an upload needs no decoding.
class BigTexture {
public:
    struct Chunk {
        Texture* texture;
        // From the picture's bottom-left corner, in pixels.
        int x;
        int y;
    };

    BigTexture() = default;
    BigTexture(const BigTexture&) = delete;
    BigTexture& operator=(const BigTexture&) = delete;
    ~BigTexture();

    // An element of the resource section "BigTextures": "path" (required),
    // "chunkWidth" and "chunkHeight" (rounded up to powers of two); loaded at once.
    static std::unique_ptr<BigTexture> CreateFromXml(const TiXmlElement* element);

    // Cuts the picture into chunks, row 0 the bottom strip, left to right; the
    // picture padded with zero bytes to whole chunks, at most 1024 of them. False (logged) when the
    // picture can't be had; then there are no chunks.
    bool Load(const std::string& path);
    // Creates the chunks' device textures from their pixel copies.
    void Upload();
    // Frees the device textures and keeps the chunks.
    void Release();
    // Deletes every chunk.
    void Clear();

    // Each chunk bound and drawn at the point plus its offset.
    void Draw(const Point& point) const;

    int ChunkWidth() const { return _chunkWidth; }
    int ChunkHeight() const { return _chunkHeight; }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    const std::vector<Chunk>& Chunks() const { return _chunks; }

private:
    // Chunks too small for the picture are enlarged (logged once) until there are few enough.
    void LimitChunkCount(int width, int height, const std::string& path);

    int _chunkWidth = 256;
    int _chunkHeight = 256;
    int _rows = 0;
    int _columns = 0;
    std::vector<Chunk> _chunks;
};
