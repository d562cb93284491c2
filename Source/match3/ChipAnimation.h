#pragma once

class FrameAnimation;

namespace Match3Parts {

// One chip's own playing position over a sprite sheet that all chips of its type share: the sheet (a
// resource-manager animation) is never changed, so every chip keeps its own frame and clock.
// Without a sheet (a field built without pictures) it keeps its state and draws nothing.
class ChipAnimation {
public:
    ChipAnimation() = default;
    explicit ChipAnimation(const FrameAnimation* sheet, bool looping);

    bool Exists() const { return _sheet != nullptr; }
    // Back to the first frame (the last one for a sheet that plays backwards), playing or held.
    void Restart(bool play);
    void Stop() { Restart(false); }
    void Update(float dt);
    // Holds the frame at that place of the sheet's range (wrapping round), not playing.
    void ShowFrame(int index);
    // The current frame into the rectangle; binds the sheet.
    void Draw(float x, float y, float width, float height) const;

    int Frame() const { return _frame; }
    bool IsPlaying() const { return _playing; }
    bool IsLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }

private:
    int FirstFrame() const;
    int LastFrame() const;
    bool Backwards() const;

    const FrameAnimation* _sheet = nullptr;
    int _frame = 0;
    float _clock = 0.0f;
    bool _playing = false;
    bool _looping = true;
};

}  // namespace Match3Parts
