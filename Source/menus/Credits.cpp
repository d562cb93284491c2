/*
 * Shows the credits text as a roll that starts on request. The constructor only looks the text up;
 * the "Reset" message hands it to the scroll, which Update then advances and Draw paints.
 */
#include "menus/Credits.h"

#include <string>

#include "ui/Input.h"
#include "core/MessageManager.h"
#include "core/Xml.h"
#include "render/RenderDevice.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"
#include "ui/XmlPosition.h"

Credits::Credits(const std::string& name, const TiXmlElement* element) : Widget(name) {
    // "width", "height", "time", "from", "to" and "textPosition" of older layer files are read by nobody.
    const TiXmlElement* position = element ? element->FirstChildElement("position") : nullptr;
    if (position) ReadXmlPosition(*this, position);
    _creditsText = GetTextResource("Credits");
}

bool Credits::MouseDown(const Point&) {
    // Any press leaves, and still reaches the widgets below.
    Core::messageManager.putMessage(Message("Exit"));
    return false;
}

void Credits::Draw() {
    _scroll.Draw(1.0f);
    if (!gameInfo.getDevOption()) return;
    RenderDevice& device = TheRenderDevice();
    const InputRecord& input = Input::Record();
    device.BindFont("Help");
    device.DrawString(750, 550, std::to_string(input.x), 1.0f, false, 0);
    // The record's y is turned over against a height of 600, so 550 shows as 50.
    device.DrawString(750, 530, std::to_string(600 - input.y), 1.0f, false, 0);
}

void Credits::Update(float dt) {
    Widget::Update(dt);
    _scroll.Update(dt);
}

void Credits::AcceptMessage(const Message& message) {
    // Each "Reset" passes the same text again, so the screen can be opened repeatedly without a
    // new lookup.
    if (message.is("Reset")) _scroll.Start(_creditsText, false);
}
