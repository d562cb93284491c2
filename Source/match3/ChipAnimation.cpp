#include "match3/ChipAnimation.h"

#include "render/FrameAnimation.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"

namespace Match3Parts {

namespace {

// A long frame step (a stall, a paused debugger) must not walk the frames for ever.
constexpr int kMaxStepsPerUpdate = 64;

}  // namespace

ChipAnimation::ChipAnimation(const FrameAnimation* sheet, bool looping) : _sheet(sheet), _looping(looping) {
    Restart(false);
}

bool ChipAnimation::Backwards() const { return _sheet && (_sheet->Mode() & FrameAnimation::kReverse) != 0; }

int ChipAnimation::FirstFrame() const { return _sheet ? _sheet->First() : 0; }

int ChipAnimation::LastFrame() const { return _sheet ? _sheet->Last() : 0; }

void ChipAnimation::Restart(bool play) {
    _frame = Backwards() ? LastFrame() : FirstFrame();
    _clock = 0.0f;
    _playing = play && _sheet;
}

void ChipAnimation::ShowFrame(int index) {
    const int count = LastFrame() - FirstFrame() + 1;
    _playing = false;
    if (count <= 0) return;
    _frame = FirstFrame() + (index % count + count) % count;
}

void ChipAnimation::Update(float dt) {
    if (!_playing || !_sheet || !(dt > 0.0f)) return;
    const float frameTime = _sheet->FrameTime();
    if (!(frameTime > 0.0f)) return;
    _clock += dt;
    const int step = Backwards() ? -1 : 1;
    for (int n = 0; _clock >= frameTime && n < kMaxStepsPerUpdate; ++n) {
        _clock -= frameTime;
        int next = _frame + step;
        if (next > LastFrame() || next < FirstFrame()) {
            // One pass done: round again, or rest on the first frame.
            next = Backwards() ? LastFrame() : FirstFrame();
            if (!_looping) {
                _frame = next;
                _playing = false;
                _clock = 0.0f;
                return;
            }
        }
        _frame = next;
    }
    if (_clock >= frameTime) _clock = 0.0f;
}

void ChipAnimation::Draw(float x, float y, float width, float height) const {
    if (!_sheet || !_sheet->Texture()) return;
    const RectangleTexture& sheet = *_sheet->Texture();
    const int frameWidth = _sheet->FrameWidth();
    const int frameHeight = _sheet->FrameHeight();
    if (frameWidth <= 0 || frameHeight <= 0 || sheet._textureWidth <= 0 || sheet._textureHeight <= 0) return;
    // Frames run left to right along the rows of the picture, the top row first; the picture sits at the
    // bottom of its padded texture.
    const int perRow = sheet._imageWidth / frameWidth > 0 ? sheet._imageWidth / frameWidth : 1;
    const int column = _frame % perRow;
    const int row = _frame / perRow;
    const float uLeft = float(column * frameWidth) / sheet._textureWidth;
    const float uRight = uLeft + float(frameWidth) / sheet._textureWidth;
    const float vTop = float(sheet._imageHeight - row * frameHeight) / sheet._textureHeight;
    const float vBottom = vTop - float(frameHeight) / sheet._textureHeight;
    Texture::Bind(&sheet);
    TheRenderDevice().DrawTexturedQuadUVF(x, y, width, height, uLeft, uRight, vBottom, vTop);
}

}  // namespace Match3Parts
