#pragma once

#include "core/Geometry.h"
#include "ui/Widget.h"

class TiXmlElement;

// The invisible widget of the screensaver's layer: a key or a few large mouse moves queue "ShutDown" for
// the layer's script (never in the preview, which the desktop's settings page hosts), and while enabled it
// moves on to another country every 10 to 20 seconds.
class Screensaver : public Widget {
public:
    Screensaver(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsEnabled() const { return _enabled; }
    int MoveCount() const { return _moveCount; }

    // The countdown to the next switch is one for the program, shared by every such widget.
    static float Countdown();
    static void SetCountdown(float seconds);

private:
    bool _enabled = false;
    Point _lastMouse;
    int _moveCount = 0;
};
