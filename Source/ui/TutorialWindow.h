#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/Spline.h"
#include "ui/NinePatch.h"

class RectangleTexture;
class Text;

// The framed hint that the match-3 field shows over itself the first time the
// player meets something new: a text, a "tap to continue" line, and
// optionally a bobbing arrow and a trail of small blinking arrows pointing at
// the thing. Each hint comes once per player. The field owns, updates and
// draws it.
class TutorialWindow {
public:
    enum State { HIDDEN = 0, APPEARING = 1, SHOWN = 2, DISAPPEARING = 3 };

    TutorialWindow();

    // False only while the player's hint mode is on and the hint is new to the player.
    bool IsHintDone(const std::string& textId) const;
    void MarkHintShown(const std::string& textId);
    // Records the hint as shown and lets the window appear with that text.
    void Show(const std::string& textId);
    void Hide();

    void UpdateLayout();
    void ResetLayout();
    // The centre, moved so that the whole window stays on the screen.
    void SetCenter(const FPoint& centre);
    void PlaceLeftOf(float x, float y);
    void PlaceRightOf(float x, float y);
    void PlaceAbove(float x, float y);

    // The big arrow's tip and turn (degrees); HideArrow takes it away.
    void SetArrow(const Point& tip, float angle);
    void HideArrow() { _hasArrow = false; }
    // Where the small arrows stand, in order.
    void SetPath(const std::vector<FPoint>& path) { _path = path; }
    void SetTapLine(bool on) { _hasTapLine = on; }

    void Update(float dt);
    void Draw();

    int GetState() const { return _state; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const FPoint& Center() const { return _centre; }
    bool HasArrow() const { return _hasArrow; }
    bool HasTapLine() const { return _hasTapLine; }
    const std::vector<FPoint>& Path() const { return _path; }
    const Point& TextOffset() const { return _textOffset; }
    const Point& TapOffset() const { return _tapOffset; }
    const Text* ShownText() const { return _text; }

private:
    void DrawArrow();
    void DrawTrail();

    int _width = 0;
    int _height = 0;
    float _fadeTime = 0.5f;
    int _state = HIDDEN;
    RectangleTexture* _windowTex = nullptr;
    RectangleTexture* _shadeTex = nullptr;
    Text* _text = nullptr;
    Point _arrowPoint;
    FPoint _centre{240.0f, 160.0f};
    RectangleTexture* _arrowTex = nullptr;
    RectangleTexture* _smallArrowTex = nullptr;
    float _animTime = 0.0f;
    float _clock = 0.0f;
    SplinePath<float> _scaleCurve;
    bool _hasArrow = false;
    bool _hasTapLine = true;
    float _arrowAngle = 0.0f;
    std::vector<FPoint> _path;
    Ui::Borders _fixed{26, 25, 20, 20};
    Ui::Borders _indent{23, 21, 20, 34};
    int _tapGap = 10;
    Text* _tapText = nullptr;
    Point _textOffset;
    Point _tapOffset;
};
