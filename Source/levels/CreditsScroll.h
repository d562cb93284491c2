#pragma once

#include <string>

class RectangleTexture;
class Text;

// The parchment roll the credits rise on: the paper between two rolled ends that sway, the text and the logos
// moving with it. A normal run scrolls one text once and then queues "Exit" on every update; a final run scrolls
// its text, goes on without a break to the credits and queues "SkipMegaScroll" at the end.
class CreditsScroll {
public:
    CreditsScroll();
    CreditsScroll(const CreditsScroll&) = delete;
    CreditsScroll& operator=(const CreditsScroll&) = delete;

    void Start(Text* text, bool final);
    void Update(float dt);
    // alpha 0..1 over everything the roll draws.
    void Draw(float alpha);

    bool HasText() const { return _text != nullptr; }
    const Text* CurrentText() const { return _text; }
    bool IsFinal() const { return _isFinal; }
    float Offset() const { return _offset; }
    int StartOffset() const { return _start; }
    float Target() const { return _target; }
    float Progress() const { return _progress; }
    float Speed() const { return _speed; }
    float SpeedBlend() const { return _speedBlend; }
    const std::string& EndMessage() const { return _endMessage; }
    // How far the text's top has risen above its starting place (h of the drawing).
    float Risen() const { return static_cast<float>(_start) - _offset; }

    // The rectangle under the paper that the paper hides at this alpha, a pixel in from its edges; empty when it
    // hides nothing (no paper, or the roll fading).
    struct PaperHole {
        bool empty = true;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };
    PaperHole HiddenUnderPaper(float alpha) const;

    // How far the roll sways at a moment of its wobble: the upper end and the shade by (x, y), the lower end by
    // (bx, by). Whole units: the sway is a few units wide and slow, so in most frames nothing of the roll moves and
    // the pictures land on whole pixels, drawn texel for texel instead of filtered whole.
    struct Sway {
        int x = 0, y = 0, bx = 0, by = 0;
    };
    static Sway SwayAt(float wobbleTime);
    // The offset the paper, the turning ends and the text are drawn at: the text's whole row, so that the three
    // move together, a whole unit at a time.
    float DrawnOffset() const;

private:
    void DrawRolledEnd(float alpha, float bulge) const;
    void DrawShade(RectangleTexture* texture, int dx, int dy, float alpha) const;
    // The shade under the whole roll, swayed by (sx, sy), left out where the paper hides it.
    void DrawAllShade(float alpha, float sx, float sy) const;

    RectangleTexture* _paper = nullptr;
    RectangleTexture* _paperSmall = nullptr;
    RectangleTexture* _topShade = nullptr;
    RectangleTexture* _bottomShade = nullptr;
    RectangleTexture* _allShade = nullptr;
    RectangleTexture* _studioLogo = nullptr;
    RectangleTexture* _makerLogo = nullptr;
    int _x = 85;
    int _y = 300;
    Text* _text = nullptr;
    Text* _creditsText = nullptr;
    bool _isFinal = false;
    float _offset = 0.0f;
    int _start = 200;
    float _target = 0.0f;
    float _progress = 0.0f;
    float _speed = 0.0f;
    float _speedBlend = 0.0f;
    float _easeIn = 0.01f;
    float _easeOut = 0.01f;
    float _wobbleTime = 0.0f;
    std::string _endMessage = "Exit";
};
