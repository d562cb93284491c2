#pragma once

#include <string>

#include "ui/Widget.h"

class RectangleTexture;

// Four border pieces along the screen edges ("GameFrame" in layer XML), drawn
// scaled about the screen centre; "setScale" changes the scale.
class GameFrame : public Widget {
public:
    explicit GameFrame(const std::string& name);

    void AcceptMessage(const Message& message) override;
    void Draw() override;

    float Scale() const { return _scale; }

private:
    float _scale = 1.0f;
    RectangleTexture* _left = nullptr;
    RectangleTexture* _right = nullptr;
    RectangleTexture* _down = nullptr;
    RectangleTexture* _up = nullptr;
};
