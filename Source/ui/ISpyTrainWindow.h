#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Spline.h"
#include "ui/NinePatch.h"
#include "ui/Widget.h"

class HandButtonSimple;
class Layer;
class RectangleTexture;
class Text;

// The framed tip that explains the game to a new player, always named
// "TrainWindow" on a layer of its own that a game screen pushes over itself.
// It pops in, shows a text, optionally an OK button and bobbing arrows that
// point at things below, and passes the mouse input that misses it on to the
// layer underneath. The player's answers are queued as messages: "Train-OK"
// and "Train-Skip" with "press", and "KillMe" once it has faded out after
// "Hide".
class ISpyTrainWindow : public Widget {
public:
    ISpyTrainWindow(const std::string& name, const TiXmlElement* elem);
    ~ISpyTrainWindow() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Init", "SetTextId" (data: the text id), "Hide" and "KeyPress".
    void AcceptMessage(const Message& message) override;

    // The window's rectangle from the last layout: lower-left corner, width, height.
    Rect WindowRect() const { return Rect(_x, _y, _width, _height); }
    const Point& Centre() const { return _centre; }
    bool HasOkButton() const { return _hasOkButton; }
    HandButtonSimple* OkButton() const { return _buttonOK.get(); }
    float Scale() const { return _scale; }
    float Alpha() const { return _alpha; }
    bool IsHiding() const { return _hiding; }
    bool IsKilled() const { return _killed; }
    float NotKillTime() const { return _notKillTime; }
    const std::vector<Point>& Arrows() const { return _arrows; }
    // Where arrow i is drawn now and how far it has bobbed; false before the arrows show.
    bool ArrowPlace(size_t i, Point& at, float& phase) const;

private:
    void ReadArrows(const TiXmlElement* elem);
    void ReadPosition(const TiXmlElement* elem);
    void Layout();
    bool Inside(const Point& p) const;
    // Relative to the OK button's centre.
    Point ButtonPoint(const Point& p) const;
    // The layer just below this window's layer; null when there is none to pass input to.
    Layer* LayerBelow() const;
    void Answer(const std::string& publisher);
    void DrawArrows();

    bool _hasOkButton = false;
    RectangleTexture* _windowTex = nullptr;
    RectangleTexture* _shadeTex = nullptr;
    Ui::Borders _fixed{30, 30, 30, 30};
    std::unique_ptr<HandButtonSimple> _buttonOK;
    int _halfWidth = 0;
    int _okButtonY = 40;
    int _buttonBand = 0;
    bool _relative = false;
    Point _arrowPos;
    Point _position{400, 300};
    std::string _relativeTo;
    RectangleTexture* _arrowTex = nullptr;
    float _timer = 0.0f;
    float _bobFrequency = 2.0f;
    bool _canSkip = false;
    SplinePath<float> _scaleCurve;
    Point _centre;
    float _fadeTime = 0.3f;
    float _arrowFallSpeed = 1500.0f;
    float _arrowDelay = 0.3f;
    bool _hiding = false;
    float _hideStart = -1.0f;
    float _scale = 1.0f;
    float _alpha = 0.0f;
    bool _killed = false;
    Ui::Borders _indent{30, 30, 20, 20};
    Rect _targetRect{-1, -1, -1, -1};
    std::string _okName = "Train-OK";
    std::string _skipName = "Train-Skip";
    Text* _text = nullptr;
    std::vector<Point> _arrows;
    std::vector<std::string> _arrowDirections;
    float _notKillTime = 0.0f;
    bool _continueWithoutButton = false;

};

// Opens a training window: tells the game screen on top that a window comes
// ("OnShowWindow"), pushes the named layer and starts its "TrainWindow" with
// that text (none when textId is empty).
void ShowTrainWindow(const std::string& layerName, const std::string& textId);
