#pragma once

#include <string>

#include "ui/Widget.h"

class TiXmlElement;

namespace GUI {

// A one-line text input for letters, digits and spaces ("EditBox" in layer
// XML), typed through "KeyPress" messages; "Clear" empties it and the query
// "Text" answers what was typed.
class EditBox : public Widget {
public:
    EditBox(const std::string& name, const TiXmlElement* elem);

    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;
    void Update(float dt) override;
    void Draw() override;

    const std::string& Typed() const { return _typed; }
    float CursorTimer() const { return _cursorTimer; }

    // One key event on a text of at most limit characters: the negated virtual
    // key of a key going down (letters, digits, space, backspace count), or a
    // typed character code, which changes nothing. Letters are lower case
    // unless Shift is down; no text begins with a space.
    static void TypeKey(std::string& text, int code, int limit, bool shiftDown);

    // Whether Shift is held at this moment; the window layer provides it.
    using ShiftQuery = bool (*)();
    // Returns the query it replaces; null means Shift never counts as held.
    static ShiftQuery SetShiftQuery(ShiftQuery query);
    static bool ShiftQueryInstalled();

private:
    std::string _typed;
    std::string _fontName = "ActiveFont";
    int _limit = 20;
    float _cursorTimer = 0.0f;
};

}  // namespace GUI
