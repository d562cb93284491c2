#pragma once

#include "core/Geometry.h"

class RectangleTexture;
class Text;

// The parchment roll that shows a short text, optionally with a picture above
// it. On a change of content the old text fades out, the paper rolls to the
// height the new content needs, and the new text fades in, while the wooden
// rolls at its ends sway. The owner updates and draws it, and owns neither the
// texts nor the pictures.
class Scroll {
public:
    enum State { FADING_IN = 0, FADING_OUT = 1, STEADY = 2 };

    // lower: the altar level's side panel, which holds the scroll lower.
    explicit Scroll(bool lower = false);

    // Shows the content at once, at full height and alpha.
    void SetContent(Text* text, RectangleTexture* picture);
    // False while a change may not start yet or when that text is already coming.
    bool ChangeContent(Text* text, RectangleTexture* picture);
    // No change may start for that long (a content the owner wants seen whatever the mouse does).
    void HoldFor(float seconds) { _cooldown = seconds; }

    void Update(float dt);
    // dx shifts the paper and its content to the right.
    void Draw(float dx);

    int GetState() const { return _state; }
    float TextAlpha() const { return _alphaText; }
    float TargetHeight() const { return _targetHeight; }
    float HalfHeight() const { return _halfHeight; }
    float Unroll() const { return _unroll; }
    const Text* ShownText() const { return _oldText; }
    const Text* IncomingText() const { return _newText; }
    RectangleTexture* ShownPicture() const { return _oldPicture; }
    const Point& PictureOffset() const { return _pictureOffset; }
    Point Position() const { return Point(_x, _y); }

private:
    // The paper height the content needs and where its picture hangs.
    void Measure(const Text* text, const RectangleTexture* picture);
    // The paper and its content, clipped to the unrolled height.
    void DrawPaper(float dx, int d, int hh);
    void DrawContent(const Text* text, RectangleTexture* picture, const Point& pictureOffset);
    void DrawRoll(RectangleTexture* texture, int xOffset, float yOffset, const float sway[6]);

    RectangleTexture* _topRollTex = nullptr;
    RectangleTexture* _bottomRollTex = nullptr;
    RectangleTexture* _paperTex = nullptr;
    RectangleTexture* _edgeTex = nullptr;
    RectangleTexture* _picture = nullptr;
    RectangleTexture* _oldPicture = nullptr;
    RectangleTexture* _topShadeTex = nullptr;
    RectangleTexture* _bottomShadeTex = nullptr;
    float _edgePhase = 0.0f;
    float _targetHeight = 20.0f;
    float _halfHeight = 0.0f;
    float _startHalfHeight = 0.0f;
    float _cooldown = 0.0f;
    Text* _oldText = nullptr;
    Text* _newText = nullptr;
    float _alphaText = 0.0f;
    int _x = 577;
    int _y = 310;
    float _unroll = 1.0f;
    float _swayTime = 0.0f;
    Point _oldPictureOffset;
    Point _pictureOffset;
    int _state = FADING_IN;
};
