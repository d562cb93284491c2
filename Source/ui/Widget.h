#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Geometry.h"
#include "core/Message.h"
#include "ui/WidgetEffects.h"

class ParticleEffect;
struct ImageInfo;

// The base of everything a layer shows. Positions are in game space (800 by
// 600, origin bottom left, y up); a widget covers x .. x + width and
// y .. y + height. Its children are placed relative to it but owned, like the
// widget itself, by its layer.
class Widget {
public:
    explicit Widget(const std::string& name);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    virtual ~Widget();

    // True when the widget or one of its children took the press.
    virtual bool MouseDown(const Point& p);
    virtual void MouseDoubleClick(const Point& p);
    virtual void MouseUp(const Point& p);
    virtual void MouseMove(const Point& p);
    virtual void Draw();
    virtual void Reset();
    virtual void Update(float dt);
    // A command for this widget alone ("KeyPress", "SetTime", "Release" ...).
    virtual void AcceptMessage(const Message& message);
    // A question; the answer comes back as a message.
    virtual Message QueryState(const Message& message);
    // True when this widget's drawing, as it stands, paints every pixel of the screen outside `window` (game
    // units, y up) opaque, whatever lies under its layer.
    virtual bool HidesOutside(Rect& /*window*/) const { return false; }

    // Own drawing always; children and attached effects only while visible.
    void DrawAll();
    bool HitTest(const Point& p) const;

    // "#id" stands for the string resource id.
    void SetText(const std::string& value);
    void setVisible(bool visible) { _visible = visible; }
    // Colours the whole subtree.
    void setColor(const Color& color);
    void ApplyColor(const Color& color);

    // p as the data files and scripts give it, y counted from the top.
    void setPosition(const Point& p);
    void ResetPosition();
    void setInitPosition();
    // p in game space as it is; neither the hit rectangle nor the children follow.
    void SetCenterPosition(const Point& p);
    Point GetCenterPosition() const;

    ParticleEffect* AddEffect(const std::string& name);
    bool HasEffects() const;

    // Moves the widget and its hit rectangle, keeping the hit rectangle's size.
    void MoveTo(int x, int y);
    // Puts every child at this widget's position plus the child's relative position.
    void PlaceChildren();

    std::vector<Widget*> _children;
    Widget* _parent = nullptr;
    bool _freeze = false;
    bool _visible = true;
    bool _hoverCursor = true;
    bool _dragging = false;
    bool _mouseOver = false;
    bool _static = false;
    Point _dragStartMouse;
    Point _dragStartPosition;
    std::string _text;
    Color _color{255, 255, 255, 255};
    // Not owned: a decoded picture whose first byte per pixel decides hits.
    ImageInfo* _inputMask = nullptr;
    int _maskThreshold = 200;
    int _hitMargin = 0;
    std::unique_ptr<Ui::WidgetEffects> _effects;  // made on the first AddEffect
    std::string _name;
    std::string _parentName;
    std::string _layerName;
    int _width = 0;
    int _height = 0;
    int _x = 0;
    int _y = 0;
    int _relX = 0;
    int _relY = 0;
    Rect _hitRect;
    int _initX = 0;
    int _initY = 0;
};
