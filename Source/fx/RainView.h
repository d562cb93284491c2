#pragma once

#include <string>

#include "ui/Widget.h"

class TiXmlElement;

namespace Fx {

// The weather over a screen's scenery, as the country screens show it: the game's one rain, advanced with
// the screen and drawn with its lightning between the scenery and what stands in front of it. It takes no
// input. The layer files make it as "PlaneRain".
class RainView : public Widget {
public:
    RainView(const std::string& name, const TiXmlElement* elem);

    void Update(float dt) override;
    void Draw() override;
};

}  // namespace Fx
