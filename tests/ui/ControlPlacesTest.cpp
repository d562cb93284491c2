// Where a layer file puts a control is also where the window slides put it back.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "ui/Layer.h"
#include "ui/SmoothButton.h"
#include "ui/StaticText.h"

namespace {

struct ControlPlaces : ui_test::ControlFixture {};

TEST_F(ControlPlaces, ButtonsAndTextsGoBackToTheirPlaceWhenTheLayerIsReset) {
    AddTexture("#Plate", 200, 56);
    // Layer XML counts y down from the top of a 600 high screen while widgets count it up from the
    // bottom, so the button's 570 becomes 600 - 570 = 30 and the text's 72 becomes 528.
    struct Case {
        const char* xml;
        int x, y;
    } cases[] = {
        {"<Button name='b'><position x='300' y='570'/><state normal='#Plate'/><text>Back</text></Button>", 300, 30},
        {"<Text name='t'><position x='400' y='72'/><text>Title</text></Text>", 400, 528},
    };
    for (const Case& c : cases) {
        const TiXmlElement* elem = Element(c.xml);
        std::unique_ptr<Widget> widget;
        if (std::string(elem->Value()) == "Button") {
            widget = std::make_unique<GUI::SmoothButton>(elem->Attribute("name"), elem);
        } else {
            widget = std::make_unique<GUI::StaticText>(elem->Attribute("name"), elem);
        }
        Layer layer(Element("<Layer name='Window'/>"));
        // Taken before release() empties the unique_ptr, because the checks below still need the
        // widget.
        Widget* raw = widget.get();
        layer.AddWidget(widget.release());
        // A spot unlike either expected place, so the checks can't pass unless ResetPositions
        // really moves the widget and its hit rectangle.
        raw->setPosition(Point(10, 20));
        layer.ResetPositions();
        EXPECT_EQ(raw->_x, c.x) << c.xml;
        EXPECT_EQ(raw->_y, c.y) << c.xml;
        EXPECT_EQ(raw->_hitRect.x, c.x) << c.xml;
        EXPECT_EQ(raw->_hitRect.y, c.y) << c.xml;
    }
}

}  // namespace
