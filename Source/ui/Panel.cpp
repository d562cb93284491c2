/*
 * Builds a panel from its XML element, draws its picture with the copies under the buttons, and
 * answers presses with a message. The constructor handles the child elements in file order, and a
 * picture loaded from a file must come before the input mask. Pictures found by a "#" name are
 * only pointed to, while a picture loaded from a file and the mask's pixels belong to the panel
 * and go with it.
 */
#include "ui/Panel.h"

#include <cstring>

#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "core/XmlAttributes.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "ui/ControlSupport.h"
#include "ui/TextureLookup.h"

namespace GUI {

Panel::Panel(const std::string& name, const TiXmlElement* elem) : Widget(name) {
    _hoverCursor = false;
    ReadXmlBoolAttribute(elem, _freeze, "freeze");
    ReadXmlBoolAttribute(elem, _static, "static");
    // Offsets add up, one per element, while a later "texUnderButton" replaces the earlier one:
    // the copies share one picture. Elements with other names are skipped.
    for (const TiXmlElement* child = elem->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string kind = child->Value();
        if (kind == "position") {
            ReadControlPosition(*this, child);
        } else if (kind == "texture") {
            std::string texture;
            ReadXmlStringAttribute(child, texture, "name");
            ReadTexture(texture);
        } else if (kind == "input_mask") {
            ReadInputMask(child);
        } else if (kind == "posUnderButton") {
            _underButtonOffsets.push_back(Point(child));
        } else if (kind == "texUnderButton") {
            std::string texture;
            ReadXmlStringAttribute(child, texture, "name");
            _underButtonTexture = FindTexture(texture);
            if (_underButtonTexture) _underButtonTexture->_filter = 1;
        }
    }
}

Panel::~Panel() {
    // The pointer goes first, so that it never refers to pixels already freed.
    if (_inputMask == &_mask) _inputMask = nullptr;
    _mask.FreePixels();
    if (_ownTexture) _ownTexture->Release();
}

void Panel::ReadTexture(const std::string& name) {
    if (!name.empty() && name[0] == '#') {
        _texture = FindTexture(name);
        if (_texture) _texture->_filter = 1;
    } else {
        // The panel's mask has its own copy of its pixels, but a picture loaded
        // after it still marks a layer file written in the wrong order.
        Assert(_mask.pixels == nullptr);
        _ownTexture.reset(new RectangleTexture(name, false));
        _ownTexture->Upload();
        // After the upload the pixels in main memory are no longer needed for drawing.
        _ownTexture->_image.FreePixels();
        _texture = _ownTexture.get();
    }
    if (_texture) SetControlSize(*this, _texture->_imageWidth, _texture->_imageHeight);
}

// Every early return comes before _mask is touched, so a mask that cannot be loaded leaves the
// former state in place.
void Panel::ReadInputMask(const TiXmlElement* elem) {
    const TiXmlElement* texture = elem->FirstChildElement("texture");
    std::string path;
    if (!texture || !ReadXmlStringAttribute(texture, path, "name")) return;
    ImageInfo info;
    if (!LoadImageFile(path, info) || !PadToPowerOfTwo(info)) return;
    // The cast comes first so that the product is worked out in size_t and not in int.
    const size_t bytes = static_cast<size_t>(info.width) * info.height * info.components;
    if (info.components <= 0 || bytes > PixelBuffers::PixelsSize()) return;
    _mask.FreePixels();
    _mask = info;
    // The pixels lie in a buffer shared by image loads, so the mask needs its own copy; the
    // pointer just copied from info is replaced here.
    _mask.pixels = new uint8_t[bytes];
    std::memcpy(_mask.pixels, PixelBuffers::Pixels(), bytes);
    _inputMask = &_mask;
}

bool Panel::MouseDown(const Point& /*p*/) {
    Core::messageManager.putMessage(Message(_name, "press"));
    return true;
}

void Panel::Draw() {
    RenderDevice& device = TheRenderDevice();
    // Pushed and popped outside the visibility test, so that the colour stack stays balanced for a
    // hidden panel too.
    device.PushColor(_color);
    if (_visible) {
        DrawTextureAt(_texture, _x, _y);
        for (const Point& offset : _underButtonOffsets) {
            DrawTextureAt(_underButtonTexture, _x + offset.x, _y + offset.y);
        }
    }
    device.PopColor();
}

}  // namespace GUI
