/*
 * Passes drawing, mouse input and commands by name on to a list of raw button pointers, in the
 * order they were added. Null entries are skipped. Clear deletes the buttons and also runs on
 * destruction, so pointers kept elsewhere dangle afterwards.
 */
#include "ui/HandButtonContainer.h"

#include "ui/HandButton.h"

HandButtonContainer::~HandButtonContainer() { Clear(); }

void HandButtonContainer::Clear() {
    for (HandButton* button : _buttons) delete button;
    _buttons.clear();
}

void HandButtonContainer::Add(HandButton* button) { _buttons.push_back(button); }

void HandButtonContainer::Draw(const Point& origin, float scale) {
    for (HandButton* button : _buttons)
        if (button) button->Draw(origin, scale);
}

// Buttons after the taker do not see the press. Releases go to all of them, so a pressed button is
// told wherever the pointer ends up.
bool HandButtonContainer::MouseDown(const Point& p) {
    for (HandButton* button : _buttons)
        if (button && button->MouseDown(p)) return true;
    return false;
}

void HandButtonContainer::MouseMove(const Point& p) {
    for (HandButton* button : _buttons)
        if (button) button->MouseMove(p);
}

void HandButtonContainer::MouseUp(const Point& p) {
    for (HandButton* button : _buttons)
        if (button) button->MouseUp(p);
}

void HandButtonContainer::SetBlinking(const std::string& name, float speed, float pause) {
    for (HandButton* button : _buttons)
        if (button && button->GetName() == name) button->SetBlinking(true, speed, pause);
}

void HandButtonContainer::HideButton(const std::string& name) {
    for (HandButton* button : _buttons)
        if (button && button->GetName() == name) button->SetEnabled(false);
}

void HandButtonContainer::ShowButton(const std::string& name) {
    for (HandButton* button : _buttons) {
        if (!button || button->GetName() != name) continue;
        // Enabling comes first, because a disabled HandButtonSimple returns from MouseMove before
        // it queues its normal image.
        button->SetEnabled(true);
        // Far off screen: the hover goes and the normal image is queued...
        button->MouseMove(Point(-1000, -1000));
        // ...and a long step completes the change at once.
        button->Update(10.0f);
    }
}
