#pragma once

#include <string>

#include "core/Geometry.h"
#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;

namespace GUI {

// A box with a caption that a click turns on and off ("CheckBox" in layer XML).
// A click queues (name, "Change"); the scripts ask "GetState" and set the box
// with "SetState" and "Switch", which queue nothing.
class CheckButton : public Widget {
public:
    CheckButton(const std::string& name, const TiXmlElement* elem);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool IsChecked() const { return _state; }

private:
    std::string _fontName = "TextInPanel17";
    float _fontScale = 1.0f;
    Point _textOffset{50, 0};
    RectangleTexture* _offTexture = nullptr;
    RectangleTexture* _onTexture = nullptr;
    bool _state = false;
};

}  // namespace GUI
