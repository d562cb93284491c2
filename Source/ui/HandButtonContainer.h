#pragma once

#include <list>
#include <string>

#include "core/Geometry.h"

class HandButton;

// The hand buttons of one owner, in the order they were added. Owns them.
class HandButtonContainer {
public:
    HandButtonContainer() = default;
    HandButtonContainer(const HandButtonContainer&) = delete;
    HandButtonContainer& operator=(const HandButtonContainer&) = delete;
    ~HandButtonContainer();

    void Add(HandButton* button);
    // Deletes every button.
    void Clear();
    void Draw(const Point& origin, float scale);
    // Offered in order until one button takes it.
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);

    // By name: every button of that name.
    void SetBlinking(const std::string& name, float speed, float pause);
    void HideButton(const std::string& name);
    // Comes back at once in its normal image, without hover.
    void ShowButton(const std::string& name);

    // Owners walk the list themselves to update every button.
    std::list<HandButton*>& Buttons() { return _buttons; }

private:
    std::list<HandButton*> _buttons;
};
