/*
 * Holds the button's optional behaviour: messages, text, textures and blinking are ignored unless
 * a derived class overrides them.
 */
#include "ui/HandButton.h"

#include "core/Log.h"

HandButton::HandButton(const std::string& name, Widget* parent) : _name(name), _parent(parent) {}

HandButton::~HandButton() = default;

void HandButton::AcceptMessage(const Message& message) {}

Message HandButton::QueryState(const Message& message) {
    Assert(false);
    return Message();
}

void HandButton::SetText(Point offset, std::string text, std::string font) {}

void HandButton::SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed) {}

void HandButton::SetBlinking(bool on, float speed, float pause) {}

// A parent passed to the constructor counts too, so a later call trips the assertion.
void HandButton::SetParent(Widget* newParent) {
    Widget* parent = _parent;
    Assert(parent == NULL);
    _parent = newParent;
}
