/*
 * Shows a label from one of two sources, a plain string or a formatted text resource, with
 * _resourceMode telling Draw which. The XML and later messages both end in SetText or
 * UseTextResource. A resource that cannot be found switches the mode off, so Draw falls back to
 * the plain string.
 */
#include "ui/StaticText.h"

#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "ui/XmlPosition.h"
#include "ui/TextResources.h"

namespace GUI {

StaticText::StaticText(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    // Without an element the label keeps the defaults of its fields.
    if (!elem) return;
    ReadXmlBoolAttribute(elem, _freeze, "freeze");
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        ReadElement(child);
    }
}

void StaticText::ReadElement(const TiXmlElement* child) {
    const std::string kind = child->Value();
    if (kind == "position") {
        ReadXmlPosition(*this, child);
    } else if (kind == "text") {
        // GetText returns null for an element without text, and a std::string must not be built
        // from null.
        std::string content = child->GetText() ? child->GetText() : "";
        if (!content.empty() && content[0] == '@') {
            UseTextResource(content.substr(1));
        } else {
            SetText(content);
        }
    } else if (kind == "font") {
        ReadXmlFloatAttribute(child, _scale, "scale");
        ReadXmlStringAttribute(child, _fontName, "name");
    } else if (kind == "align") {
        std::string word = child->GetText() ? child->GetText() : "";
        // Any other word leaves the alignment as it was.
        if (word == "Center") _align = 2;
        if (word == "Right") _align = 1;
        if (word == "Left") _align = 0;
    }
}

void StaticText::UseTextResource(const std::string& id) {
    _textResource = GetTextResource(id);
    // A text that is not there leaves the plain string showing, never a missing text.
    _resourceMode = _textResource != nullptr;
}

bool StaticText::MouseDown(const Point& /*p*/) { return false; }

void StaticText::AcceptMessage(const Message& message) {
    if (message.publisher == "SetString") {
        // The mode must be left here, or Draw would go on showing the resource instead of the new
        // string.
        _resourceMode = false;
        SetText(message.data);
    } else if (message.publisher == "SetText") {
        UseTextResource(message.data);
    }
}

void StaticText::Draw() {
    RenderDevice& device = TheRenderDevice();
    device.SetColor(_color);
    if (_resourceMode && _textResource) {
        // The shared text keeps its own colours for its other readers.
        Text coloured = *_textResource;
        coloured.SetColor(_color);
        device.DrawText(Point(_x, _y), coloured, 0, 2);
    } else {
        device.BindFont(_fontName);
        device.DrawString(_x, _y, _text, _scale, false, _align);
    }
    device.ResetColor();
}

}  // namespace GUI
