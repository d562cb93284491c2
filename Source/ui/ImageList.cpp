#include "ui/ImageList.h"

#include "core/Math.h"
#include "core/Xml.h"
#include "render/RectangleTexture.h"
#include "state/GameInfo.h"
#include "ui/ControlSupport.h"
#include "ui/TextureLookup.h"

namespace {

// A full fade takes about a quarter second.
const float kFadeSpeed = 1024.0f;

RectangleTexture* LinearTexture(const std::string& id) {
    RectangleTexture* texture = FindTexture(id);
    if (texture) texture->_filter = 1;
    return texture;
}

int ActiveCycle() { return gameInfo.GetPlayer(gameInfo.getName()).cycle; }

}  // namespace

ImageList::ImageList(const std::string& name, const TiXmlElement* elem)
    : Widget(name),
      _lock(LinearTexture("#Lock")),
      _strip(LinearTexture("#SmallBackgrounds")),
      _brightStrip(LinearTexture("#SmallBackgroundsActive")) {
    _freeze = true;
    if (_strip) SetControlSize(*this, _strip->_imageWidth, _strip->_imageHeight);
    if (const TiXmlElement* position = elem->FirstChildElement("position")) ReadControlPosition(*this, position);
}

int ImageList::OpenCells() const {
    int n = gameInfo.getMaxStage();
    if (n < 0) n = 0;
    if (ActiveCycle() > 1) n = kCells;
    // A stage beyond the last country opens no cell that does not exist.
    return n > kCells ? kCells : n;
}

bool ImageList::MouseDown(const Point& p) {
    if (!HitTest(p)) return false;
    const int k = (p.x - _x) / _cellWidth;
    if (k >= gameInfo.getMaxStage() && ActiveCycle() < 2) return true;
    if (IsCell(k)) _enabled[k] = !_enabled[k];
    return true;
}

void ImageList::Update(float dt) {
    for (int i = 0; i < kCells; ++i) {
        _alpha[i] += _enabled[i] ? kFadeSpeed * dt : -kFadeSpeed * dt;
        if (_alpha[i] < 0.0f) _alpha[i] = 0.0f;
        if (_alpha[i] > 255.0f) _alpha[i] = 255.0f;
    }
}

void ImageList::AcceptMessage(const Message& message) {
    const int cell = message.getIntegerParam();
    if (!IsCell(cell)) return;
    if (message.is("EnableBackground")) {
        _enabled[cell] = true;
        _alpha[cell] = 255.0f;
    } else if (message.is("DisableBackground")) {
        _enabled[cell] = false;
        _alpha[cell] = 0.0f;
    }
}

Message ImageList::QueryState(const Message& message) {
    if (!message.is("GetBackgroundState")) return Message();
    return Message(_name, IsEnabled(message.getIntegerParam()) ? "1" : "0");
}

std::string ImageList::HintTextId(int k) const {
    const PlayerInfo& player = gameInfo.GetPlayer(gameInfo.getName());
    const int openStage = player.cycle == 1 ? player.stage : kCells;
    if (k > openStage && player.cycle == 1) return "CountryLocked" + ToString(k);
    return (IsEnabled(k - 1) ? "CountryOn" : "CountryOff") + ToString(k);
}

void ImageList::Draw() {}
