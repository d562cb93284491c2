/*
 * Draws a rectangle of moving water by laying one picture over itself three times with additive
 * blending, each layer drifting its own way. The constructor loads the picture, takes colour and
 * place from the XML and hands a mover to the controller manager. The manager's updates advance
 * the mover's phase, and Draw reads that phase for its texture shifts, so the widget itself needs
 * no update.
 */
#include "map/Water.h"

#include "core/Geometry.h"
#include "core/Message.h"
#include "render/ImageLoader.h"
#include "render/RenderDevice.h"
#include "ui/ControllerManager.h"

void WaterMover::Update(float dt) {
    _phase += 0.02f * dt;
    // Taking off 1 instead of zeroing keeps the overshoot: 1.004 goes on as 0.004, without a
    // hitch.
    if (_phase > 1.0f) _phase -= 1.0f;
}

Water::Water(const std::string& name, const Xml::TiXmlElement* elem) : Widget(name) {
    _texture.name = "textures\\Map\\water.jpg";
    if (LoadImageFile(_texture.name, _texture._image)) _texture.Upload();
    _texture._filter = 1;
    _x = 40;
    _y = 0;
    _width = 600;
    _height = 600;
    _hitRect = Rect(_x, _y, _width, _height);
    _freeze = true;
    _static = true;
    // The values above are defaults that the children may override; a null element leaves them all
    // standing.
    for (const Xml::TiXmlElement* child = elem ? elem->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        const std::string kind = child->Value() ? child->Value() : "";
        if (kind == "color") {
            _color = Color::FromXml(child);
        } else if (kind == "rectangle") {
            const Rect rect(child);
            _x = rect.x;
            _y = rect.y;
            _width = rect.width;
            _height = rect.height;
            _hitRect = rect;
        }
    }
    _mover = new WaterMover();
    Core::controllerManager.addController(_mover);
}

Water::~Water() {
    // The mover is done with its widget. The manager deletes it now rather than at its next update: at
    // shut-down no update follows, and it would be left behind.
    _mover->_finish = true;
    Core::controllerManager.Delete(_mover);
    _mover = nullptr;
    _texture.Release();
}

void Water::Draw() {
    if (!_visible) return;
    RenderDevice& device = TheRenderDevice();
    const float p = _mover->_phase;
    const float shifts[3][2] = {{p, p}, {p + 0.3f, -p}, {-p, p - 0.4f}};
    device.SetBlendMode(RenderDevice::BLEND_ADD);
    device.SetColor(_color);
    Texture::Bind(&_texture);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    for (const auto& shift : shifts) {
        device.Translate(shift[0], shift[1], 0.0f);
        device.ScaleUniform(3.6f);
        device.DrawTexturedQuad(_x, _y, _width, _height);
        // Each layer starts from identity again, or its shift and scale would pile onto the
        // previous layer's.
        device.LoadIdentity();
    }
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.ResetColor();
}
