#pragma once

#include <string>

#include "levels/CreditsScroll.h"
#include "ui/Widget.h"

class Text;
class TiXmlElement;

// The credits screen: the credits roll once on the parchment; a press anywhere, or the end of the roll, asks the
// layer's script to leave ("Exit"). "Reset" starts the roll from its beginning.
class Credits : public Widget {
public:
    Credits(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const CreditsScroll& Scroll() const { return _scroll; }

private:
    CreditsScroll _scroll;
    Text* _creditsText = nullptr;
};
