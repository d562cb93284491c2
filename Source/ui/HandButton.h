#pragma once

#include <string>

#include "core/Geometry.h"
#include "core/Message.h"

class RectangleTexture;
class Widget;

// A light-weight button that a game screen owns, draws and feeds with its
// mouse events itself, instead of placing a control on a layer. Clicks are
// queued under the button's name, as the layer controls queue theirs, so the
// screen's script cannot tell the two apart.
class HandButton {
public:
    explicit HandButton(const std::string& name, Widget* parent = nullptr);
    HandButton(const HandButton&) = delete;
    HandButton& operator=(const HandButton&) = delete;
    virtual ~HandButton();

    // True when the press was taken. A press needs an earlier move over the button.
    virtual bool MouseDown(const Point& p) = 0;
    virtual void MouseMove(const Point& p) = 0;
    virtual void MouseUp(const Point& p) = 0;
    virtual void Update(float dt) = 0;
    // The owner has set the transform already; origin and scale only place the
    // hit rectangle in the coordinates of the mouse points it passes in.
    virtual void Draw(const Point& origin, float scale) = 0;
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);
    virtual void SetText(Point offset, std::string text, std::string font);
    virtual void SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed);
    virtual void SetBlinking(bool on, float speed, float pause);

    std::string GetName() const { return _name; }
    // Given at most once.
    void SetParent(Widget* parent);
    Widget* GetParent() const { return _parent; }

    // A disabled button draws nothing, has no hit rectangle and ignores all input.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    // The button's place (its centre); the hit rectangle follows at the next Draw.
    void MoveTo(int x, int y) {
        _x = x;
        _y = y;
    }
    bool IsMouseOver() const { return _mouseOver; }
    bool IsPressed() const { return _pressed; }
    const Rect& HitRect() const { return _hitRect; }

protected:
    std::string _name;
    float _alpha = 1.0f;
    Widget* _parent = nullptr;
    int _x = 0;
    int _y = 0;
    bool _pressed = false;
    bool _mouseOver = false;
    Rect _hitRect;
    bool _enabled = true;
};
