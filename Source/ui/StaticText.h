#pragma once

#include <string>

#include "ui/Widget.h"

class Text;
class TiXmlElement;

namespace GUI {

// A label: one string in a bitmap font at the widget's position, or a
// formatted text resource centred on it. It never takes a press.
class StaticText : public Widget {
public:
    StaticText(const std::string& name, const TiXmlElement* elem);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    // "SetString": shows the data (a leading "#" names a string resource).
    // "SetText": shows the text resource named by the data.
    void AcceptMessage(const Message& message) override;

    float _scale = 1.0f;
    std::string _fontName = "ButtonActive";
    int _align = 0;  // 0 left, 1 right, 2 centre
    bool _resourceMode = false;
    Text* _textResource = nullptr;  // the GUI manager's

private:
    void ReadElement(const TiXmlElement* child);
    void UseTextResource(const std::string& id);
};

}  // namespace GUI
