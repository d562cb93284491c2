#pragma once

#include <memory>

#include "core/Geometry.h"

class HandButtonSimple;
class ISpyConstants;
class RectangleTexture;
class Scroll;
class Widget;

// The frame of the altar level: a shade over the screen, four frame pieces at its edges, the title, the
// altar's scroll and the menu button. The level draws it with its intro's shifts, so that the pieces slide in
// from their edges and the shade fades in. A missing picture draws nothing in its place.
class PrepareAltarLevelPanel {
public:
    // The pictures are looked up by Load, when the level is first entered, not when the layer is read.
    explicit PrepareAltarLevelPanel(const ISpyConstants& constants);
    ~PrepareAltarLevelPanel();
    PrepareAltarLevelPanel(const PrepareAltarLevelPanel&) = delete;
    PrepareAltarLevelPanel& operator=(const PrepareAltarLevelPanel&) = delete;

    // The menu button's owner; before it every other operation is reported (once each) and goes on.
    void SetParent(Widget* parent);
    void Load();
    void Update(float dt);
    bool MouseDown(const Point& p);
    void MouseUp(const Point& p);
    void MouseMove(const Point& p);
    // xShift moves the left piece left and the right side right, yShift the top piece up and the bottom piece
    // (with the button) down; fade is the shade's alpha.
    void Draw(float xShift, float yShift, float fade);

    // Null before Load, or when its pictures are missing.
    HandButtonSimple* MenuButton() { return _menuButton.get(); }

private:
    void CheckParent(const char* what) const;
    void DrawShade();
    void DrawLeft();
    void DrawTop();
    void DrawBottom();
    void DrawRight(float xShift);

    const ISpyConstants& _constants;
    Widget* _parent = nullptr;
    bool _loaded = false;
    RectangleTexture* _shade = nullptr;
    RectangleTexture* _left = nullptr;
    RectangleTexture* _right = nullptr;
    RectangleTexture* _top = nullptr;
    RectangleTexture* _bottom = nullptr;
    Point _leftPos{0, 18};
    Point _rightPos{511, 18};
    Point _topPos{0, 569};
    Point _bottomPos{0, 0};
    Point _buttonMenuPos;
    std::unique_ptr<HandButtonSimple> _menuButton;
    RectangleTexture* _title = nullptr;
    Point _titlePos;
    bool _isParentSet = false;
    std::unique_ptr<Scroll> _scroll;
};
