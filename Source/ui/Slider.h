#pragma once

#include <string>

#include "core/Geometry.h"
#include "ui/Widget.h"

class RectangleTexture;
class TiXmlElement;

namespace GUI {

// A horizontal track with a handle whose value runs from 0 to 100 ("Slider"
// in layer XML). A click on the track or a drag of the handle queues
// (name, "", percentage); the end of a drag queues (name, "up", percentage).
// Without its inactive picture the track has no length: the slider takes no
// press and its value is 0.
class Slider : public Widget {
public:
    Slider(const std::string& name, const TiXmlElement* elem);

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    // "SetPos" with a percentage moves the handle without queuing anything.
    void AcceptMessage(const Message& message) override;
    // "GetPos": the percentage rounded to the nearest whole number.
    Message QueryState(const Message& message) override;

    int Pos() const { return _pos; }
    int Range() const { return _range; }
    // The value as the messages carry it (cut) and as "GetPos" answers it (rounded).
    int TruncatedPercent() const;
    int RoundedPercent() const;

private:
    // pos / range x 100, exact where it is a whole or half number.
    double Percent() const;
    void Report(const std::string& data);

    int _pos = 0;
    int _dragStartPos = 0;
    int _range = 0;
    int _move = 0;
    Point _handleOffset;
    RectangleTexture* _activeTexture = nullptr;
    RectangleTexture* _inactiveTexture = nullptr;
    RectangleTexture* _handleTexture = nullptr;
    Rect _handleRect;
};

}  // namespace GUI
