/*
 * Builds hot spots from "ToolTips" elements and passes each mouse move down the list, so the first
 * spot hit shows its text and the others hide theirs. A hit needs the mask's rectangle first and
 * then a solid pixel under the mouse. Until Read has made the tool-tip, moving, updating and
 * drawing a spot do nothing.
 */
#include "map/FonToolTip.h"

#include "map/CountryXml.h"
#include "map/FonPicture.h"
#include "render/RectangleTexture.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

using namespace Country;

FonToolTip::FonToolTip() = default;
FonToolTip::~FonToolTip() = default;

void FonToolTip::Read(const Xml::TiXmlElement* elem) {
    position = ChildPoint(elem, "Position");
    mask = CountryTexture(StringAttr(elem, "Texture"), true);
    // Without a mask the rectangle is 0 by 0, so Hit turns down every point before it asks about
    // pixels.
    rect = Rect(position.x, position.y, mask ? mask->_imageWidth : 0, mask ? mask->_imageHeight : 0);
    toolTip = std::make_unique<ToolTip>(GetStringResource(StringAttr(elem, "Text")), "#HintWindow", Point(0, 0),
                                        Point(10, 5), Point(0, 0), 250, true);
    // It comes up only when the mouse rests on the spot.
    toolTip->_showDelay = 0.5f;
}

void FonToolTip::ReadAll(const Xml::TiXmlElement* outer, std::vector<std::unique_ptr<FonToolTip>>& list) {
    list.clear();
    for (const Xml::TiXmlElement* e = outer ? outer->FirstChildElement("ToolTips") : nullptr; e;
         e = e->NextSiblingElement("ToolTips")) {
        auto spot = std::make_unique<FonToolTip>();
        spot->Read(e);
        list.push_back(std::move(spot));
    }
}

bool FonToolTip::Hit(const Point& mouse) const {
    // The far edges are left out: a spot at x = 100 with width 50 takes 100 to 149.
    if (!(rect.x <= mouse.x && mouse.x < rect.x + rect.width && rect.y <= mouse.y && mouse.y < rect.y + rect.height))
        return false;
    // The mask is asked in its own coordinates: with the spot at (100, 40), a mouse at (112, 45)
    // tests pixel (12, 5).
    return Menus::PictureSolidAt(mask, Point(mouse.x - position.x, mouse.y - position.y));
}

bool FonToolTip::MouseMove(const Point& mouse) {
    if (!toolTip) return false;
    if (Hit(mouse)) {
        toolTip->ShowAt(mouse);
        return true;
    }
    toolTip->Hide();
    return false;
}

void FonToolTip::MouseMoveAll(const std::vector<std::unique_ptr<FonToolTip>>& list, const Point& mouse) {
    bool shown = false;
    for (const std::unique_ptr<FonToolTip>& spot : list) {
        if (!spot) continue;
        // Once one spot shows its tool-tip the rest are asked at (0, 0), which hides them.
        if (spot->MouseMove(shown ? Point(0, 0) : mouse)) shown = true;
    }
}

void FonToolTip::Update(float dt) {
    if (toolTip) toolTip->Update(dt);
}

void FonToolTip::Draw() {
    if (toolTip) toolTip->Draw();
}
