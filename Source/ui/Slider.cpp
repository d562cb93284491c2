/*
 * Turns mouse presses and drags on a horizontal track into a handle position in pixels, and that
 * position into a percentage for the message queue. The constructor takes the track length from
 * the inactive picture; MouseDown, MouseMove and AcceptMessage then keep _pos within 0 and _range.
 * A drag lives from a press on the handle to MouseUp, and its moves are measured from where it
 * began. Draw and the percentage methods derive what they need from _pos.
 */
#include "ui/Slider.h"

#include "core/CursorSet.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"
#include "ui/TextureLookup.h"

namespace GUI {

namespace {

// The inactive picture is this much longer than the handle's way.
const int kTrackBorders = 28;

// Both ends count as inside.
bool Between(int lo, int value, int hi) { return lo <= value && value <= hi; }

}  // namespace

Slider::Slider(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    ReadXmlCoordinateAttribute(elem, _move, "move");
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "position") {
            ReadControlPosition(*this, child);
        } else if (kind == "manipulatorOffset") {
            _handleOffset = ReadNestedPoint(child, _handleOffset);
        } else if (kind == "state") {
            std::string id;
            if (ReadXmlStringAttribute(child, id, "inactive")) {
                _inactiveTexture = FindTexture(id);
                // A picture 228 wide gives a way of 200 pixels; one narrower than the borders
                // gives 0, which turns presses off.
                _range = _inactiveTexture ? _inactiveTexture->_imageWidth - kTrackBorders : 0;
                if (_range < 0) _range = 0;
            }
            if (ReadXmlStringAttribute(child, id, "active")) _activeTexture = FindTexture(id);
            if (ReadXmlStringAttribute(child, id, "manipulator")) {
                _handleTexture = FindTexture(id);
                if (_handleTexture) _handleRect = Rect(0, 0, _handleTexture->_imageWidth, _handleTexture->_imageHeight);
            }
        }
    }
}

// The test keeps a track without length from dividing by zero.
double Slider::Percent() const { return _range > 0 ? _pos * 100.0 / _range : 0.0; }

int Slider::TruncatedPercent() const { return TruncateToInt(Percent()); }

// At 29 of 200 pixels the value is 14.5: this gives 15, while the queued messages carry 14. Adding
// a half rounds correctly because _pos is not negative.
int Slider::RoundedPercent() const { return TruncateToInt(Percent() + 0.5); }

void Slider::Report(const std::string& data) {
    Core::messageManager.putMessage(Message(_name, data, TruncatedPercent()));
}

// The handle is tested first because it lies over the track. Grabbing it queues nothing until the
// mouse moves. A press elsewhere on the track puts the handle's left edge under the mouse and
// reports at once, but starts no drag, so no "up" follows. A further press during a drag is taken
// without restarting it.
bool Slider::MouseDown(const Point& p) {
    if (_range <= 0) return false;
    if (!_dragging) {
        const int trackX = _x + _handleOffset.x;
        const int hx = trackX + _pos;
        const int hy = _y + _handleOffset.y;
        const bool onTrackHeight = Between(hy, p.y, hy + _handleRect.height);
        if (Between(hx, p.x, hx + _handleRect.width) && onTrackHeight) {
            _dragging = true;
            _dragStartMouse = p;
            _dragStartPos = _pos;
        } else if (Between(trackX, p.x, trackX + _range) && onTrackHeight) {
            _pos = p.x - trackX;
            Report("");
        } else {
            return false;
        }
    }
    if (Core::cursorSet) Core::cursorSet->ShowPress();
    Sound::soundSystem.PlaySample("SliderClick");
    return true;
}

void Slider::MouseMove(const Point& p) {
    const int trackX = _x + _handleOffset.x;
    const int hy = _y + _handleOffset.y;
    if (_dragging) {
        if (Core::cursorSet) Core::cursorSet->ShowPress();
        // Measuring from the start of the drag keeps the handle from jumping to the mouse: grabbed
        // at 50 with the mouse at 300, it stands at 80 when the mouse is at 330. The height of the
        // mouse does not matter here.
        _pos = _dragStartPos + (p.x - _dragStartMouse.x);
        if (_pos > _range) _pos = _range;
        if (_pos < 1) _pos = 0;
        Report("");
    } else if (Between(trackX + 7, p.x, trackX + 7 + _range + 14) && Between(hy, p.y, hy + _handleRect.height)) {
        if (Core::cursorSet) Core::cursorSet->ShowActive();
    }
    // Follows the parent with or without a drag. The tests above still used the position from
    // before this step.
    if (_parent) MoveTo(_parent->_x + _relX, _parent->_y + _relY);
}

void Slider::MouseUp(const Point& /*p*/) {
    if (!_dragging) return;
    _dragging = false;
    Report("up");
}

void Slider::AcceptMessage(const Message& message) {
    if (!message.is("SetPos")) return;
    // The pixel is cut: 33 on a way of 150 gives 49.5, so 49, which "GetPos" still answers as 33.
    // During a drag the next mouse move overrides this, as the drag's start is left alone.
    _pos = TruncateToInt(StringToFloat(message.getData()) / 100.0 * _range);
    // A script's value outside 0..100 must not put the handle off the track.
    if (_pos > _range) _pos = _range;
    if (_pos < 0) _pos = 0;
}

Message Slider::QueryState(const Message& message) {
    if (message.is("GetPos")) return Message(_name, ToString(RoundedPercent()));
    return Message();
}

void Slider::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetColor(_color);
    DrawTextureAt(_inactiveTexture, _x, _y);
    if (_activeTexture) {
        Texture::Bind(_activeTexture);
        // The filled part is cut to the share of the way covered, and the handle is drawn after it
        // so that it lies on top.
        _activeTexture->DrawHorizontalPart(Point(_x + 7, _y + 6), static_cast<float>(Percent() / 100.0));
    }
    DrawTextureAt(_handleTexture, _x + _move + _pos + _handleOffset.x, _y + _handleOffset.y);
    device.ResetColor();
}

}  // namespace GUI
