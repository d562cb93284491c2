#pragma once

#include <string>

#include "core/Geometry.h"

class ISpyConstants;
class RectangleTexture;

// The left panel of the hidden-object screens: its background (the picture named by the constant
// "PanelBackground"), the title (a country's name, font "CountryName") at "PanelTitlePos", below it the
// round line in "TextInPanel17", and on bonus levels an overlay that fades in over a second. The owner
// sets the title, lives and round; a missing background or title is reported once and left out.
class ISpyPanel {
public:
    explicit ISpyPanel(const ISpyConstants& constants);

    // Switches the overlay off.
    void SetInfo(const std::string& title, int lives, int round);
    // The overlay comes in; it must be off.
    void StartShowCount();
    void Update(float dt);
    void Draw();

    // Where the lives are shown: the extra life pulses there.
    const Point& LivesPos() const { return _livesPos; }
    float OverlayAlpha() const;

    Point _titlePos;
    Point _livesPos;
    Point _background8Shift;
    RectangleTexture* _background = nullptr;
    RectangleTexture* _background8 = nullptr;
    RectangleTexture* _countOverlay = nullptr;
    std::string _title;
    int _lives = -1;
    int _roundNumber = -1;
    bool _doShowCount = false;
    float _showClock = 0.0f;
    float _overlayFadeTime = 1.0f;
};
