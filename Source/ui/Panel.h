#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "render/ImageInfo.h"
#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;

namespace GUI {

// A picture, with copies of a second picture at listed offsets, that takes
// every press reaching it and queues (name, "press") ("Panel" in layer XML):
// the backs of windows and menus, so that a click beside the buttons does not
// fall through to the layer below.
class Panel : public Widget {
public:
    Panel(const std::string& name, const TiXmlElement* elem);
    ~Panel() override;

    bool MouseDown(const Point& p) override;
    void Draw() override;

    const RectangleTexture* Picture() const { return _texture; }
    const std::vector<Point>& UnderButtonOffsets() const { return _underButtonOffsets; }

private:
    void ReadTexture(const std::string& name);
    void ReadInputMask(const TiXmlElement* elem);

    RectangleTexture* _texture = nullptr;
    RectangleTexture* _underButtonTexture = nullptr;
    std::vector<Point> _underButtonOffsets;
    // A picture named by file rather than by resource belongs to the panel.
    std::unique_ptr<RectangleTexture> _ownTexture;
    ImageInfo _mask;
};

}  // namespace GUI
