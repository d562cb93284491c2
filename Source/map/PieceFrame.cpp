/*
 * Draws an animated border of small textured quads around a rectangle. The constructor fixes the
 * tile count, Update moves the time and the fade, and Draw works out each quad afresh from that
 * time. All frames write into one shared buffer from index 0, so each must finish its own draw
 * call before the next starts writing. A count of live frames decides when the buffer is made and
 * freed.
 */
#include "map/PieceFrame.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Color.h"
#include "render/QuadBuffer.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"

namespace {

constexpr float kPi = 3.1415925f;

std::unique_ptr<QuadBuffer>& Shared() {
    static std::unique_ptr<QuadBuffer> buffer;
    return buffer;
}
int& LiveFrames() {
    static int count = 0;
    return count;
}

}  // namespace

int PieceFrame::TileCount(int width, int height, int step) {
    if (step <= 0) return 0;
    // The four corners belong to two sides each, hence the 4 taken off. A 100 by 60 rectangle at
    // step 20 gives 2 * (3 + 5) - 4 = 12.
    return 2 * (height / step + width / step) - 4;
}

PieceFrame::PieceFrame(int x, int y, int width, int height, std::uint32_t color, int step, float speed,
                       float amplitude, int maximumAlpha)
    : _color(color), _x(x), _y(y), _width(width), _height(height), _step(step), _speed(speed),
      _amplitude(amplitude), _maximumAlpha(maximumAlpha) {
    _texture = Core::resourceManager.GetTexture("#FramePiece");
    if (_texture) _texture->_filter = 1;
    // A rectangle smaller than two tiles either way has no border at all.
    _tileCount = std::max(0, TileCount(width, height, step));
    // The tile count is kept as computed, so Tiles still tells how many were needed; the collapsed
    // flag is what stops Draw.
    if (_tileCount > kMaxTiles) {
        _x = _y = _width = _height = 0;
        _collapsed = true;
    }
    // The increment stands first in the condition so that it runs for every frame, whichever test
    // decides.
    if (LiveFrames()++ == 0 || !Shared()) {
        Shared().reset(new QuadBuffer);
        Shared()->Create(kMaxTiles);
    }
}

PieceFrame::~PieceFrame() {
    if (--LiveFrames() == 0) Shared().reset();
}

const QuadBuffer* PieceFrame::SharedBuffer() { return Shared().get(); }

void PieceFrame::Update(float dt) {
    _time += _speed * dt;
    const int alpha = static_cast<int>(_color >> 24);
    if (alpha < _maximumAlpha) {
        // The alpha comes from the time alone, not from the starting alpha, which only decides
        // whether the fade runs at all. With a maximum of 200, time 0.5 gives sin(45 degrees) *
        // 200, or 141.
        const int next = _time >= 1.0f ? _maximumAlpha
                                       : static_cast<int>(std::sin(_time * kPi / 2.0f) * static_cast<float>(_maximumAlpha));
        _color = (_color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(next & 0xFF) << 24);
    }
}

void PieceFrame::Draw() {
    QuadBuffer* buffer = Shared().get();
    _quadCount = 0;
    if (!buffer || _collapsed || _step <= 0) return;
    Texture::Bind(_texture);
    const int n = _tileCount;
    if (n <= 0) return;
    const int e = static_cast<int>(_time * 50.0f);
    const Color color(static_cast<unsigned char>(_color >> 16), static_cast<unsigned char>(_color >> 8),
                      static_cast<unsigned char>(_color), static_cast<unsigned char>(_color >> 24));
    const int half = _step / 2;
    auto tile = [&](int tx, int ty) {
        if (_quadCount >= n || _quadCount >= kMaxTiles) return;
        // The second remainder keeps the index in 0..n-1 when the time runs backwards: with n =
        // 12, -1 becomes 11.
        const int j = ((e + _quadCount) % n + n) % n;
        const float p = static_cast<float>(j) / static_cast<float>(n);
        // This is half the tile's size: 0 at the start of the swell and 3.5 halfway round, for a
        // quad 7 wide.
        float s = 3.5f * std::sin(p * kPi);
        if (s < 0.0f) s = 0.0f;
        const float cx = static_cast<float>(tx + half), cy = static_cast<float>(ty + half);
        const float qx = cx - s + _amplitude * std::sin(3.0f * p - 4.0f * _time);
        const float qy = cy - s + _amplitude * std::sin(4.0f * p - 3.0f * _time + 3.0f);
        buffer->SetQuad(_quadCount, color, qx, qy, 2.0f * s, 2.0f * s);
        ++_quadCount;
    };
    const int across = _width / _step, up = _height / _step;
    // The four runs go round in one direction, so neighbouring indexes are neighbouring tiles, and
    // no corner is taken twice: a 5 by 3 border takes 5 + 2 + 3 + 2 = 12.
    for (int i = 0; i < across; ++i) tile(_x + i * _step, _y);
    for (int i = 1; i < up; ++i) tile(_x + _width - _step, _y + i * _step);
    for (int k = across - 2; k >= 1; --k) tile(_x + k * _step, _y + _height - _step);
    for (int k = up - 1; k >= 1; --k) tile(_x, _y + k * _step);
    buffer->Draw(_quadCount);
}
