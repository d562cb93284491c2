/*
 * Wraps a hand button with the menu's pictures and position, passing updates, mouse events and
 * drawing straight through to it.
 */
#include "levels/ISpyMenuButton.h"

#include "state/ISpyConstants.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextureLookup.h"

// _pos is declared before _button and so is initialised first, which the button's coordinates rely
// on; keep that order in the class.
ISpyMenuButton::ISpyMenuButton(Widget* owner, const ISpyConstants& constants)
    : _pos(constants.GetPoint("MenuButtonPos")),
      _button(new HandButtonSimple("MenuButton", owner, FindTexture("#GameMenuNormal"), FindTexture("#GameMenuActive"),
                                   FindTexture("#GameMenuPressed"), _pos.x, _pos.y)) {}

ISpyMenuButton::~ISpyMenuButton() = default;

void ISpyMenuButton::Update(float dt) { _button->Update(dt); }
bool ISpyMenuButton::MouseDown(const Point& p) { return _button->MouseDown(p); }
void ISpyMenuButton::MouseUp(const Point& p) { _button->MouseUp(p); }
void ISpyMenuButton::MouseMove(const Point& p) { _button->MouseMove(p); }
void ISpyMenuButton::Draw() { _button->Draw(Point(0, 0), 1.0f); }
