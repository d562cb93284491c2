#pragma once

#include <string>

#include "ui/Widget.h"

class RectangleTexture;
class SmoothTextureChanger;
class TiXmlElement;

namespace GUI {

// The ordinary push button: four state pictures (normal, under the mouse,
// pressed, inactive) that cross-fade into each other, and an optional caption.
// A press queues (name, "down"), a release over the button (name, "press").
class SmoothButton : public Widget {
public:
    SmoothButton(const std::string& name, const TiXmlElement* elem);
    ~SmoothButton() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Active": the integer above 0 makes the button active, else inactive.
    void AcceptMessage(const Message& message) override;

    std::string _fontNormal = "ButtonNormal";
    std::string _fontPressed = "ButtonPress";
    std::string _fontActive = "ButtonActive";
    std::string _fontDeactive = "ButtonNormalBW";
    int _textX = 0;  // the caption's place relative to the button (y up)
    int _textY = 0;
    int _orientation = 0;  // 0, or 1, 2, 3 for 90, 180 and 270 degrees
    RectangleTexture* _texNormal = nullptr;
    RectangleTexture* _texPressed = nullptr;
    RectangleTexture* _texActive = nullptr;
    RectangleTexture* _texDeactive = nullptr;
    SmoothTextureChanger* _changer = nullptr;
    bool _isActive = true;

private:
    void ReadElement(const TiXmlElement* child);
    void TakeTextureSize(const RectangleTexture* texture);
    void ChangeTo(RectangleTexture* texture, const std::string& font, float scale);
    bool Inside(const Point& p) const;
};

}  // namespace GUI
