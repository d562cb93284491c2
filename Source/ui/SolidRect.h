#pragma once

#include <string>

#include "ui/Widget.h"

class TiXmlElement;

// A rectangle filled with one colour ("SolidRect" in layer XML): the dark
// backings behind windows. It never takes a press.
class SolidRect : public Widget {
public:
    SolidRect(const std::string& name, const TiXmlElement* elem);

    void Draw() override;
};
