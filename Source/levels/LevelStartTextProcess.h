#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "fx/AnimatedLetterText.h"
#include "levels/ISpyProcess.h"

class RectangleTexture;

// The level-start title: the stage's country picture ("#CountryName" and the stage) squeezes in from a wide,
// flat shape with a dark halo, grows a little and fades, over three seconds after half a second's wait,
// while the round caption (the word "Round" and the number) runs on its own clock below it. Layer
// "StartLevel"; it ends when both are over. A missing picture leaves the caption alone.
class LevelStartTextProcess : public ISpyProcess {
public:
    // kind is "ISpy" or "Bonus"; the round and the kind do not change what is shown.
    LevelStartTextProcess(const Point& position, int stage, int round, const std::string& kind);

    bool IsFinished() override { return _duration < _time && _letters.IsFinished(); }
    void Draw() override;
    void Update(float dt) override;

    float Time() const { return _time; }
    RectangleTexture* Picture() const { return _picture; }
    const AnimatedLetterText& Letters() const { return _letters; }

private:
    Point _position;
    SplinePath<float> _scaleX;
    SplinePath<float> _scaleY;
    SplinePath<float> _alpha;
    RectangleTexture* _picture = nullptr;
    float _duration = 3.0f;
    float _time = -0.5f;
    AnimatedLetterText _letters;
};
