#pragma once

#include <memory>
#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "levels/ISpyProcess.h"

class Text;

// One animated caption or letter over a level: six curves (turn, size, opacity, stretch, drift across and
// up) over an animation time that runs from 0 to 1, all acting about the centre, the text at its offset
// from it, with a dark shadow below unless switched off. The mode picks the curves: 1 a gentle pop-in,
// 9 a letter of the level-complete caption (grows in tilted, holds, then flies off to a random side while it
// fades), 11 a caption that pops in and out in place (an assembled artefact's).
class LetterTextProcess : public ISpyProcess {
public:
    enum Mode { MODE_POP = 1, MODE_LEVEL_COMPLETE = 9, MODE_CAPTION = 11 };

    // A negative delay starts the animation -delay seconds later; speed is animation time per second.
    LetterTextProcess(const std::string& text, const Point& centre, float delay, float speed, const Point& offset);

    bool IsFinished() override { return _time >= 1.0f; }
    void Draw() override;
    void Update(float dt) override;

    // Another mode is reported and leaves the curves empty (nothing shows).
    void SetMode(int mode);
    void SetFont(const std::string& font) { _font = font; }
    void SetNoShadow() { _noShadow = true; }
    // Drawn instead of the text; a null text is reported and changes nothing.
    void SetText(const std::shared_ptr<Text>& text);

    float Time() const { return _time; }
    int GetMode() const { return _mode; }
    const std::string& GetText() const { return _text; }
    const Point& Centre() const { return _centre; }
    const Point& Offset() const { return _offset; }
    const std::string& GetFont() const { return _font; }
    // The curves at animation time t: turn, size, opacity, stretch, drift x, drift y.
    float Rotation(float t) const { return _rotation.getGlobalFrame(t); }
    float Scale(float t) const { return _scale.getGlobalFrame(t); }
    float Alpha(float t) const { return _alpha.getGlobalFrame(t); }
    float Stretch(float t) const { return _stretch.getGlobalFrame(t); }
    float DriftX(float t) const { return _driftX.getGlobalFrame(t); }
    float DriftY(float t) const { return _driftY.getGlobalFrame(t); }

private:
    // The string or the text object at the offset, in the current transform, colour and font.
    void DrawCaption();

    float _time;
    float _speed;
    Point _centre;
    std::string _text;
    SplinePath<float> _rotation;
    SplinePath<float> _scale;
    SplinePath<float> _alpha;
    SplinePath<float> _stretch;
    SplinePath<float> _driftX;
    SplinePath<float> _driftY;
    Point _offset;
    int _mode = MODE_POP;
    std::string _font = "TextInPanel17";
    bool _noShadow = false;
    std::shared_ptr<Text> _textObject;
};
