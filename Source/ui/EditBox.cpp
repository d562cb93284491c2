/*
 * Keeps one line of typed text and draws it with a blinking bar behind it. AcceptMessage turns the
 * data of a "KeyPress" message into a number and lets TypeKey edit _typed in place; QueryState
 * hands the text out under the widget's name. Update only advances _cursorTimer, from which Draw
 * works out how opaque the bar is. The Shift query is shared by all boxes.
 */
#include "ui/EditBox.h"

#include <cmath>

#include "core/Color.h"
#include "core/Math.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"

namespace GUI {

namespace {

EditBox::ShiftQuery shiftQuery = nullptr;

const int kBackspaceKey = 8;
const int kSpaceKey = 32;
// A bar, not a letter or digit the player could take for part of the name.
const char kCaret[] = "|";

}  // namespace

bool EditBox::ShiftQueryInstalled() { return shiftQuery != nullptr; }

EditBox::ShiftQuery EditBox::SetShiftQuery(ShiftQuery query) {
    ShiftQuery old = shiftQuery;
    shiftQuery = query;
    return old;
}

EditBox::EditBox(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    ReadXmlIntAttribute(elem, _limit, "limit");
    // elem is dereferenced here, so a box cannot be built without its XML element.
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "position") {
            ReadControlPosition(*this, child);
        } else if (kind == "font") {
            ReadXmlStringAttribute(child, _fontName, "name");
        }
    }
}

void EditBox::TypeKey(std::string& text, int code, int limit, bool shiftDown) {
    // Backspace is handled before the limit is tested, so a full text can still be shortened.
    if (code == -kBackspaceKey) {
        if (!text.empty()) text.pop_back();
        return;
    }
    if (static_cast<int>(text.size()) >= limit) return;
    // Widened: a script may send any number, and the most negative int has no negation.
    const long long c = -static_cast<long long>(code);
    // Code -65 gives c = 65, an 'A', stored as 65 + 32 = 97, 'a', unless Shift is down. A positive
    // code makes c negative and matches no branch.
    if ('A' <= c && c <= 'Z') {
        text += static_cast<char>(shiftDown ? c : c + 32);
    } else if ('0' <= c && c <= '9') {
        text += static_cast<char>(c);
    } else if (c == kSpaceKey && !text.empty()) {
        text += ' ';
    }
}

void EditBox::AcceptMessage(const Message& message) {
    if (message.is("KeyPress")) {
        _cursorTimer = 0.0f;
        TypeKey(_typed, StringToInt(message.getData()), _limit, shiftQuery && shiftQuery());
    } else if (message.is("Clear")) {
        _typed.clear();
    }
}

Message EditBox::QueryState(const Message& message) {
    if (message.is("Text")) return Message(_name, _typed);
    return Message();
}

void EditBox::Update(float dt) { _cursorTimer += dt; }

void EditBox::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetColor(_color);
    device.BindFont(_fontName);
    device.DrawString(_x, _y, _typed, 1.0f, false, 0);
    // Right after a key the cursor is gone and fades back in.
    const float d = std::fabs(std::sin(4.0f * _cursorTimer));
    // The bar goes from clear to opaque white and back every pi / 4, about 0.79 seconds of the
    // timer, whatever colour the text has.
    device.SetColor(lerp(Color(255, 255, 255, 0), Color(255, 255, 255, 255), d));
    device.DrawString(_x + device.GetStringWidth(_typed, _fontName), _y, kCaret, 1.0f, false, 0);
    device.ResetColor();
}

}  // namespace GUI
