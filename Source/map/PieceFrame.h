#pragma once

#include <cstdint>

class QuadBuffer;
class RectangleTexture;

// An animated border of small glowing tiles ("#FramePiece") around a rectangle: a swell runs along the border,
// each tile sways on its own, and the whole border fades in to its maximum alpha. The owner updates and draws it
// from its own Update and Draw. Every frame shares one batch of 500 quads, drawn in one upload and one draw call;
// a rectangle that would need more tiles is collapsed to nothing at the origin and draws nothing. The batch lives
// while any frame does, so it never outlives the render device it was made on.
class PieceFrame {
public:
    static constexpr int kMaxTiles = 500;

    // (x, y) is the bottom-left corner in game space; colour is 0xAARRGGBB, its alpha where the fade starts.
    PieceFrame(int x, int y, int width, int height, std::uint32_t color, int step, float speed, float amplitude,
               int maximumAlpha);
    ~PieceFrame();
    PieceFrame(const PieceFrame&) = delete;
    PieceFrame& operator=(const PieceFrame&) = delete;

    void Update(float dt);
    void Draw();

    // The tiles along the border of a rectangle at that pitch (integer division throughout).
    static int TileCount(int width, int height, int step);

    int Tiles() const { return _tileCount; }
    bool IsCollapsed() const { return _collapsed; }
    int Alpha() const { return static_cast<int>(_color >> 24); }
    float Time() const { return _time; }
    // Tiles written by the last Draw.
    int QuadCount() const { return _quadCount; }
    // The batch every frame writes into; null while no frame lives.
    static const QuadBuffer* SharedBuffer();

private:
    std::uint32_t _color;
    int _x, _y, _width, _height;
    bool _collapsed = false;
    int _step;
    RectangleTexture* _texture = nullptr;
    float _time = 0.0f;
    float _speed;
    float _amplitude;
    int _quadCount = 0;
    int _tileCount = 0;
    int _maximumAlpha;
};
