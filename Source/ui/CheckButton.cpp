/*
 * Implements a check box that is built from layer XML, flips on a mouse press and answers script
 * messages. The constructor reads position, caption, font and textures from the child elements;
 * afterwards the single flag _state drives both the drawing and the "GetState" answer. A press
 * flips the flag and queues "Change", while script messages set it silently, so a script reacting
 * to "Change" can set the box without starting a loop.
 */
#include "ui/CheckButton.h"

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

CheckButton::CheckButton(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    // The box answers only well inside its edges.
    _hitMargin = 4;
    ReadXmlBoolAttribute(elem, _state, "startupState");
    // Child elements may come in mixed order, and unknown ones are skipped.
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "position") {
            ReadControlPosition(*this, child);
        } else if (kind == "font") {
            ReadXmlFloatAttribute(child, _fontScale, "scale");
            ReadXmlStringAttribute(child, _fontName, "name");
        } else if (kind == "text") {
            SetText(child->GetText() ? child->GetText() : "");
        } else if (kind == "textPosition") {
            _textOffset = ReadNestedPoint(child, _textOffset);
        } else if (kind == "state") {
            std::string id;
            if (ReadXmlStringAttribute(child, id, "on")) _onTexture = FindTexture(id);
            if (ReadXmlStringAttribute(child, id, "off")) _offTexture = FindTexture(id);
            // The box takes its size, and so its clickable area, from the "off" picture; without
            // one the size is not touched here.
            if (_offTexture) SetControlSize(*this, _offTexture->_imageWidth, _offTexture->_imageHeight);
        }
    }
}

bool CheckButton::MouseDown(const Point& p) {
    if (!HitTest(p)) return false;
    Sound::soundSystem.PlaySample("CheckboxClick");
    if (Core::cursorSet) Core::cursorSet->ShowPress();
    // A second press before the release (a double click) changes nothing.
    if (!_dragging) {
        // The flag flips before the message is queued, so a receiver that asks "GetState" gets the
        // new value.
        _state = !_state;
        Core::messageManager.putMessage(Message(_name, "Change", 0));
    }
    _dragging = true;
    return true;
}

void CheckButton::AcceptMessage(const Message& message) {
    if (message.is("SetState")) {
        // Numbers above 0 check the box; "0" and negative numbers clear it.
        _state = StringToInt(message.getData()) > 0;
    } else if (message.is("Switch")) {
        _state = !_state;
    }
}

// Answers "1" or "0" under the box's own name, and gives an empty message to other questions.
Message CheckButton::QueryState(const Message& message) {
    if (message.is("GetState")) return Message(_name, _state ? "1" : "0");
    return Message();
}

void CheckButton::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetColor(_color);
    DrawTextureAt(_offTexture, _x, _y);
    // The "off" picture is the box itself and is drawn in both states; the mark goes on top,
    // shifted by (7, 8) to sit inside it.
    if (_state) DrawTextureAt(_onTexture, _x + 7, _y + 8);
    device.BindFont(_fontName);
    device.DrawString(_x + _textOffset.x, _y + _textOffset.y, _text, _fontScale, false, 0);
    device.ResetColor();
}

}  // namespace GUI
