/*
 * Gives the widgets their common behaviour: passing mouse events and drawing down the tree of
 * children, hit testing, dragging, colour and effects. Positions are kept from the top left of an
 * 800 by 600 screen, with a hit rectangle beside them and an offset from the parent for children.
 * A press starts a drag, MouseMove carries it out and MouseUp ends it.
 */
#include "ui/Widget.h"

#include <algorithm>

#include "core/CursorSet.h"
#include "core/Log.h"
#include "core/XmlAttributes.h"
#include "render/ImageInfo.h"
#include "render/RenderDevice.h"
#include "ui/TextResources.h"

namespace {
const int kScreenWidth = 800;
const int kScreenHeight = 600;
}  // namespace

Widget::Widget(const std::string& name) : _name(name) {}

Widget::~Widget() = default;

// Children are asked first, and the first one that takes the press ends the search. A static
// widget never takes a press itself but still passes it to its children.
bool Widget::MouseDown(const Point& p) {
    for (Widget* child : _children) {
        if (child->MouseDown(p)) return true;
    }
    if (!_static && HitTest(p)) {
        _dragging = true;
        _dragStartMouse = p;
        _dragStartPosition = Point(_x, _y);
        if (Core::cursorSet) Core::cursorSet->ShowPress();
        return true;
    }
    return false;
}

void Widget::MouseDoubleClick(const Point& /*p*/) {}

void Widget::MouseUp(const Point& p) {
    // Cleared before the MouseMove below, which then refreshes the hover state without dragging
    // the widget to the release point.
    _dragging = false;
    for (Widget* child : _children) {
        child->MouseUp(p);
        child->MouseMove(p);
    }
    MouseMove(p);
}

void Widget::MouseMove(const Point& p) {
    if (_dragging && !_freeze) {
        _x = _relX = _dragStartPosition.x + (p.x - _dragStartMouse.x);
        _y = _relY = _dragStartPosition.y + (p.y - _dragStartMouse.y);
        // Each clamp restarts the drag from where the widget stopped, so that
        // moving back releases it at once.
        auto restart = [&] {
            _dragStartMouse = p;
            _dragStartPosition = Point(_x, _y);
        };
        // A widget 100 wide dragged to x = 750 stops at 700. The drag restarts there, so moving
        // the mouse back by 10 gives 690. The left and top limits come last and win for a widget
        // larger than the screen.
        if (_x > kScreenWidth - _width) {
            _x = kScreenWidth - _width;
            restart();
        }
        if (_y > kScreenHeight - _height) {
            _y = kScreenHeight - _height;
            restart();
        }
        if (_x < 0) {
            _x = 0;
            restart();
        }
        if (_y < 0) {
            _y = 0;
            restart();
        }
        _hitRect = Rect(_x, _y, _width, _height);
    }

    if (HitTest(p)) {
        // With _hoverCursor set, any widget that is not static shows the active cursor; without
        // it, the cursor changes only during a drag.
        if (((!_static && _hoverCursor) || (!_hoverCursor && _dragging)) && Core::cursorSet) Core::cursorSet->ShowActive();
        _mouseOver = true;
    } else {
        _mouseOver = false;
    }

    // The parent has already moved when it passes the event on, so its children follow it here.
    if (_parent) MoveTo(_parent->_x + _relX, _parent->_y + _relY);

    for (Widget* child : _children) child->MouseMove(p);
}

void Widget::Draw() {}

void Widget::Reset() {}

void Widget::Update(float /*dt*/) {}

void Widget::AcceptMessage(const Message& /*message*/) {}

Message Widget::QueryState(const Message& /*message*/) { return Message(); }

void Widget::DrawAll() {
    // Draw is called for a hidden widget too; the flag below holds back just the children and the
    // effects.
    Draw();
    if (!_visible) return;
    for (Widget* child : _children) child->DrawAll();
    if (HasEffects()) {
        RenderDevice& device = TheRenderDevice();
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PushMatrix();
        device.Translate(static_cast<float>(_x), static_cast<float>(_y), 0.0f);
        _effects->Draw();
        // The effects may leave another matrix mode behind, and the pop must act on the stack that
        // was pushed.
        device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
        device.PopMatrix();
        device.ResetColor();
    }
}

bool Widget::HitTest(const Point& p) const {
    const Rect& r = _hitRect;
    if (_inputMask) {
        if (p.x < r.x || p.x > r.x + r.width || p.y < r.y || p.y > r.y + r.height) return false;
        const int mx = p.x - _x;
        const int my = p.y - _y;
        const ImageInfo& mask = *_inputMask;
        int value = 0;
        if (mask.pixels && mx >= 0 && mx < mask.width && my >= 0 && my < mask.height) {
            // Takes the pixel's first component: in a mask 64 wide with 4 components, pixel (3, 2)
            // starts at (3 + 2 * 64) * 4 = 524. A point outside the mask keeps the value 0.
            value = mask.pixels[(static_cast<size_t>(mx) + static_cast<size_t>(my) * mask.width) * mask.components];
        }
        return value > _maskThreshold;
    }
    const int m = _hitMargin;
    // The margin shrinks the area on all sides, edges included: x = 10, width 100 and margin 5
    // accept 15 to 105.
    return r.x + m <= p.x && p.x <= r.x + r.width - m && r.y + m <= p.y && p.y <= r.y + r.height - m;
}

void Widget::SetText(const std::string& value) {
    // A leading '#' marks a resource name: "#Play" looks up "Play".
    if (!value.empty() && value[0] == '#') {
        _text = GetStringResource(value.substr(1));
    } else {
        _text = value;
    }
}

void Widget::setColor(const Color& color) {
    _color = color;
    for (Widget* child : _children) child->setColor(color);
}

void Widget::ApplyColor(const Color& color) { setColor(color); }

void Widget::setPosition(const Point& p) {
    // Scripts hand in any number; the layout arithmetic keeps to the range files may give.
    const int x = std::clamp(p.x, -kXmlCoordinateLimit, kXmlCoordinateLimit);
    const int y = std::clamp(p.y, -kXmlCoordinateLimit, kXmlCoordinateLimit);
    _x = _relX = x;
    // Callers count y from the bottom, so 100 is stored as 500.
    _y = _relY = kScreenHeight - y;
    _hitRect = Rect(_x, _y, _width, _height);
    PlaceChildren();
}

void Widget::ResetPosition() { MoveTo(_initX, _initY); }

// Stores the position already converted, which is why ResetPosition can hand it to MoveTo without
// turning y round again.
void Widget::setInitPosition() {
    _initX = _x;
    _initY = _y;
}

// Takes y from the top, unlike setPosition. GetCenterPosition halves the size in the same way, so
// an odd size still returns the same centre.
void Widget::SetCenterPosition(const Point& p) {
    _x = std::clamp(p.x, -kXmlCoordinateLimit, kXmlCoordinateLimit) - _width / 2;
    _y = std::clamp(p.y, -kXmlCoordinateLimit, kXmlCoordinateLimit) - _height / 2;
}

Point Widget::GetCenterPosition() const { return Point(_x + _width / 2, _y + _height / 2); }

ParticleEffect* Widget::AddEffect(const std::string& name) {
    // Made on first use; while none can be made, each later call tries again, but the error is
    // logged once per name.
    if (!_effects) _effects = Ui::MakeWidgetEffects();
    if (!_effects) {
        Log::ErrorOnce("effect", name, "Effect", "Effect " + name + " not found!");
        return nullptr;
    }
    return _effects->AddEffect(name);
}

bool Widget::HasEffects() const { return _effects && !_effects->IsEmpty(); }

// Leaves the offset from the parent and the children alone; PlaceChildren or the next MouseMove
// brings the children along.
void Widget::MoveTo(int x, int y) {
    _x = x;
    _y = y;
    _hitRect.x = x;
    _hitRect.y = y;
}

void Widget::PlaceChildren() {
    for (Widget* child : _children) child->MoveTo(_x + child->_relX, _y + child->_relY);
}
