/*
 * Reads a colour and a rectangle from XML and fills that rectangle with the colour at each Draw
 * while the widget is visible.
 */
#include "ui/SolidRect.h"

#include "core/Color.h"
#include "core/Xml.h"
#include "render/RenderDevice.h"

SolidRect::SolidRect(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _freeze = true;
    _static = true;
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "color") {
            _color = Color::FromXml(child);
        } else if (kind == "rectangle") {
            // Game space as it stands, y up.
            _hitRect = Rect(child);
            // Draw reads _hitRect alone, so assigning _x or _width by itself does not move the
            // picture.
            _x = _hitRect.x;
            _y = _hitRect.y;
            _width = _hitRect.width;
            _height = _hitRect.height;
        }
    }
}

void SolidRect::Draw() {
    if (!_visible) return;
    RenderDevice& device = TheRenderDevice();
    device.PushColor(_color);
    platform::gpu::Texture* current = device.GetCurrentTexture();
    // Without a current texture only the pushed colour fills the quad; the former texture is put
    // back afterwards.
    device.SetCurrentTexture(nullptr);
    device.DrawTexturedQuad(_hitRect.x, _hitRect.y, _hitRect.width, _hitRect.height);
    device.SetCurrentTexture(current);
    device.PopColor();
}
