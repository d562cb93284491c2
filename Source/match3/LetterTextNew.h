#pragma once

#include <memory>
#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "match3/GameEffect.h"

class Text;

// The field's message: a short text that grows in, wobbles, fades and leaves along the curves of its mode
// (1 reshuffle, 2 lost life, 6 hurry-up, 8 pieces in flight, 9 a title letter, 10 a time-score step,
// 11 an artefact's description). A negative start time is a delay of that many seconds.
class LetterTextNew : public GameEffectNew {
public:
    LetterTextNew(const std::string& text, const Point& position, const Point& textOffset, float startTime,
                  float speed);

    // Rebuilds the six curves; an unknown mode is logged once and builds mode 1.
    void SetMode(int mode);
    // Written instead of the plain text; an empty one is reported and the plain text stays.
    void SetTextBlock(std::shared_ptr<Text> text);
    void SetFont(const std::string& font) { _font = font; }
    void SetNoShadow(bool noShadow) { _noShadow = noShadow; }
    // Played in the first update that makes the text visible.
    void SetSample(const std::string& sample) {
        _sample = sample;
        _samplePending = !sample.empty();
    }

    void Update(float dt) override;
    void Draw() override;

    // Where and how the text shows at time t (in the coordinates of its list).
    struct Pose {
        float x = 0, y = 0;      // the centre
        float scaleX = 0, scaleY = 0;
        float rotation = 0;      // degrees
        int alpha = 0;
    };
    Pose PoseAt(float t) const;
    int Mode() const { return _mode; }
    const std::string& Font() const { return _font; }
    bool HasShadow() const { return !_noShadow; }

private:
    Point _position;
    std::string _text;
    SplinePath<float> _rotation, _scale, _alpha, _stretch, _dx, _dy;
    Point _textOffset;
    int _mode = 1;
    std::string _font = "TextInPanel17";
    bool _noShadow = false;
    bool _samplePending = false;
    std::string _sample;
    std::shared_ptr<Text> _block;
};
