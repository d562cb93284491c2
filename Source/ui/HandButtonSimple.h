#pragma once

#include <memory>
#include <string>

#include "ui/HandButton.h"

class SmoothTextureChanger;

// A picture button with normal, hovered and pressed images (and optionally an
// inactive one), an optional caption, cross-fades between its states and a
// shine sweep that can repeat with a pause ("blinking"). It is as large as its
// normal image and centred on (x, y).
class HandButtonSimple : public HandButton {
public:
    // The textures belong to the resource manager.
    HandButtonSimple(const std::string& name, Widget* parent, RectangleTexture* normal, RectangleTexture* active,
                     RectangleTexture* pressed, int x, int y, RectangleTexture* inactive = nullptr);
    ~HandButtonSimple() override;

    bool MouseDown(const Point& p) override;
    void MouseMove(const Point& p) override;
    void MouseUp(const Point& p) override;
    void Update(float dt) override;
    void Draw(const Point& origin, float scale) override;
    // The caption's offset is from the centre of the normal image.
    void SetText(Point offset, std::string text, std::string font) override;
    // The new images show from the next change of state on.
    void SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed) override;
    // A sweep runs the phase from -1 to 2; repeating, it restarts pause / speed
    // seconds later. Switched off (or asked again while a sweep runs), the
    // running sweep ends and none follows.
    void SetBlinking(bool on, float speed, float pause) override;

    // Only for buttons built with an inactive image: shows it at once and
    // freezes the button until ResetInactive.
    void SetInactive(bool resetCursor);
    void ResetInactive();
    bool IsInactive() const { return _isInactive; }

    const SmoothTextureChanger& Changer() const { return *_smooth; }
    bool IsBlinking() const { return _blinking; }
    float BlinkPhase() const { return _blinkPhase; }

private:
    // Queues a cross-fade to that image (with the caption, when there is one).
    void ChangeImage(RectangleTexture* texture, float captionScale = 1.0f);
    // Ignoring input while inactive; a button marked inactive must have that state.
    bool InputFrozen() const;

    bool _hasText = false;
    Point _textPos;
    std::string _text;
    std::string _font;
    std::unique_ptr<SmoothTextureChanger> _smooth;
    RectangleTexture* _normalTex = nullptr;
    RectangleTexture* _activeTex = nullptr;
    RectangleTexture* _pressedTex = nullptr;
    RectangleTexture* _inactiveTex = nullptr;
    bool _isInactive = false;
    bool _hasInactiveState = false;
    bool _blinking = false;
    float _blinkPhase = -1.0f;
    float _blinkSpeed = 1.0f;
    float _blinkRest = 0.0f;
    bool _blinkRepeat = false;
};
