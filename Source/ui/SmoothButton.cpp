/*
 * Shows a button whose picture and caption pass from state to state through a
 * SmoothTextureChanger. The constructor reads pictures, fonts and sizes from XML and creates the
 * changer; the mouse methods then pick a look from _isActive, _mouseOver and _dragging and hand it
 * over through ChangeTo. Update advances the changer and Draw shows it. A press queues "down", and
 * a release over the button queues "press". The changer stays null when there is no normal
 * picture, and the methods that use it test for that.
 */
#include "ui/SmoothButton.h"

#include <cstring>

#include "core/CursorSet.h"
#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/SmoothTextureChanger.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/XmlPosition.h"
#include "ui/TextureLookup.h"

namespace GUI {

namespace {

const std::uint32_t kCaptionColour = 0xFFFFFFFF;
// Reaches the changer only along with a caption; a button without text passes on the picture
// alone.
const float kPressedScale = 0.97f;

// A state left out of the XML gives null, which ReadElement and ChangeTo take as no change.
RectangleTexture* StateTexture(const TiXmlElement* elem, const char* attribute) {
    const char* id = elem->Attribute(attribute);
    return id ? FindTexture(id) : nullptr;
}

}  // namespace

// The children are read in document order and later ones overwrite earlier ones, so a "rectangle"
// after "state" sets the size, while one before it loses to the pictures.
SmoothButton::SmoothButton(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    if (elem) {
        for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
            ReadElement(child);
        }
    }
    // Done after all children are read, so "orient" may stand anywhere among them. A quarter turn
    // makes a 120 x 40 button 40 x 120 for the mouse; a half turn needs no swap.
    if (_orientation == 1 || _orientation == 3) std::swap(_hitRect.width, _hitRect.height);
    _x = _relX = _hitRect.x;
    _y = _relY = _hitRect.y;
    _width = _hitRect.width;
    _height = _hitRect.height;
    // Without its normal picture the button has nothing to show: it stays
    // invisible to the mouse too.
    if (!_texNormal) {
        Log::Error("Button", "The button " + _name + " has no normal picture");
        return;
    }
    if (_text.empty()) {
        _changer = new SmoothTextureChanger(_texNormal);
    } else {
        _changer = new SmoothTextureChanger(_texNormal, _text, _fontNormal, 1.0f, kCaptionColour, _textX, _textY);
    }
}

// The button owns its changer; deleting null does nothing.
SmoothButton::~SmoothButton() { delete _changer; }

void SmoothButton::ReadElement(const TiXmlElement* child) {
    const std::string kind = child->Value();
    if (kind == "position") {
        ReadXmlPosition(*this, child);
    } else if (kind == "font") {
        ReadXmlStringAttribute(child, _fontNormal, "normal");
        ReadXmlStringAttribute(child, _fontActive, "active");
        ReadXmlStringAttribute(child, _fontPressed, "pressed");
        ReadXmlStringAttribute(child, _fontDeactive, "deactive");
    } else if (kind == "text") {
        SetText(child->GetText() ? child->GetText() : "");
    } else if (kind == "textPosition") {
        if (const TiXmlElement* point = child->FirstChildElement()) {
            Point p(point);
            _textX = p.x;
            _textY = p.y;
        }
    } else if (kind == "state") {
        // Normal, active and pressed pictures each set the size, so the last one present decides:
        // with 100 x 30 and then 96 x 28 the button is 96 x 28 and its caption sits at (48, 14).
        // This also overwrites an earlier "textPosition".
        if (RectangleTexture* t = StateTexture(child, "normal")) {
            _texNormal = t;
            TakeTextureSize(t);
        }
        if (RectangleTexture* t = StateTexture(child, "active")) {
            _texActive = t;
            TakeTextureSize(t);
        }
        if (RectangleTexture* t = StateTexture(child, "pressed")) {
            _texPressed = t;
            TakeTextureSize(t);
        }
        // The size stays that of the other pictures.
        if (RectangleTexture* t = StateTexture(child, "deactive")) _texDeactive = t;
    } else if (kind == "rectangle") {
        Rect r(child);
        _width = _hitRect.width = r.width;
        _height = _hitRect.height = r.height;
        _textX = r.width / 2;
        _textY = r.height / 2;
    } else if (kind == "orient") {
        int angle = 0;
        ReadXmlIntAttribute(child, angle, "angle");
        // Any other angle leaves the orientation as it was.
        if (angle == 90) _orientation = 1;
        if (angle == 180) _orientation = 2;
        if (angle == 270) _orientation = 3;
    }
}

void SmoothButton::TakeTextureSize(const RectangleTexture* texture) {
    _width = _hitRect.width = texture->_imageWidth;
    _height = _hitRect.height = texture->_imageHeight;
    _textX = texture->_imageWidth / 2;
    _textY = texture->_imageHeight / 2;
}

// Without a picture for the new state nothing changes, the caption's font and scale included.
// MouseMove calls this on every move, even when the state is the same.
void SmoothButton::ChangeTo(RectangleTexture* texture, const std::string& font, float scale) {
    if (!_changer || !texture) return;
    if (_text.empty()) {
        _changer->ChangeTexture(texture);
    } else {
        _changer->ChangeTo(texture, _text, font, scale, kCaptionColour, _textX, _textY);
    }
}

// The far edges count too: from x = 10 with width 100, both 10 and 110 are inside.
bool SmoothButton::Inside(const Point& p) const {
    return _hitRect.x <= p.x && p.x <= _hitRect.x + _hitRect.width && _hitRect.y <= p.y &&
           p.y <= _hitRect.y + _hitRect.height;
}

bool SmoothButton::MouseDown(const Point& p) {
    if (!_changer) return false;
    // Tested before the base class handles the press, so _dragging still tells how things stood
    // before it and a repeated press queues no second "down".
    if (_isActive && Inside(p) && !_dragging) {
        Core::messageManager.putMessage(Message(_name, "down", 0));
        Sound::soundSystem.PlaySample("ButtonClick");
        ChangeTo(_texPressed, _fontPressed, kPressedScale);
    }
    // The base class decides whether the press is taken, for an inactive button too; that one
    // queues no "down" here and resets the cursor.
    bool taken = Widget::MouseDown(p);
    if (!_isActive && taken && Core::cursorSet) Core::cursorSet->Reset();
    return taken;
}

void SmoothButton::MouseMove(const Point& p) {
    // Saved before the base call so that the hover sound plays on entering the button and not on
    // each move over it.
    bool wasOver = _mouseOver;
    Widget::MouseMove(p);
    if (!_changer) return;
    if (!_isActive) {
        if (_mouseOver && Core::cursorSet) Core::cursorSet->Reset();
        ChangeTo(_texDeactive, _fontNormal, 1.0f);
        return;
    }
    // Being pressed goes before being hovered, since _mouseOver holds in both cases. A pressed
    // button shows its normal picture while the mouse is off it.
    if (_mouseOver && _dragging) {
        ChangeTo(_texPressed, _fontPressed, kPressedScale);
    } else if (_mouseOver) {
        ChangeTo(_texActive, _fontActive, 1.0f);
        if (!wasOver) Sound::soundSystem.PlaySample("MouseOverButton");
    } else {
        ChangeTo(_texNormal, _fontNormal, 1.0f);
    }
}

void SmoothButton::MouseUp(const Point& p) {
    // An inactive button ignores the press, its release included.
    if (_changer && _isActive && _mouseOver && _dragging) {
        Core::messageManager.putMessage(Message(_name, "press", 0));
        ChangeTo(_texNormal, _fontActive, 1.0f);
    }
    Widget::MouseUp(p);
}

void SmoothButton::Update(float dt) {
    if (_changer) _changer->Update(dt);
}

void SmoothButton::Draw() {
    if (!_changer) return;
    // An alpha of 51 gives a factor of 0.2. No other part of _color is passed to the changer.
    _changer->alphaFactor = _color.alpha / 255.0f;
    _changer->Draw(_x, _y);
    if (_text.empty()) return;
    // Leaves the font of the button's state current, as the caption was drawn.
    RenderDevice& device = TheRenderDevice();
    device.PushColor(_color);
    if (!_isActive) {
        device.BindFont(_fontDeactive);
    } else if (_mouseOver && _dragging) {
        device.BindFont(_fontPressed);
    } else if (_mouseOver) {
        device.BindFont(_fontActive);
    } else {
        device.BindFont(_fontNormal);
    }
    device.PopColor();
}

// Zero or less makes the button inactive. Only the flag changes here: the picture follows at the
// next mouse move, while Draw picks its font by the flag at once.
void SmoothButton::AcceptMessage(const Message& message) {
    if (message.publisher == "Active") _isActive = message.integerParam > 0;
}

}  // namespace GUI
