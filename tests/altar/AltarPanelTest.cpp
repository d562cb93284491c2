// The altar's side panel: the frame pieces slide in from their edges by the shifts they are given, the
// drawing with the intro over equals the drawing in place, and a press off the menu button is not taken.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LevelFixture.h"
#include "hidden_object/PrepareAltarLevelPanel.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/TextureLookup.h"

namespace {

struct AltarPanelTest : LevelFixture {
    std::map<std::string, std::string> pictures = {
        {"#AltarMenuLeft", "#Cell"},           {"#AltarMenuRight", "#CellOff"},
        {"#AltarMenuTop", "#TickPlaced"},      {"#AltarMenuBottom", "#Light"},
        {"#AltarShade", "#HintWindow"},        {"#AltarMenuNormal", "#BackComplete"},
        {"#AltarMenuActive", "#BackIncomplete"}, {"#AltarMenuPressed", "#BackIncomplete"},
    };
    TextureLookupFunc previous;

    void SetUp() override {
        LevelFixture::SetUp();
        previous = SetTextureLookup([this](const std::string& id) -> RectangleTexture* {
            auto it = pictures.find(id);
            return it == pictures.end() ? nullptr : Core::resourceManager.GetTexture(it->second);
        });
        Xml::TiXmlDocument doc;
        doc.Parse(R"(<Constants><ButtonMenuPos x="665" y="38"/><PanelTitlePos x="665" y="562"/></Constants>)");
        constants.LoadElement(doc.RootElement());
    }
    void TearDown() override {
        SetTextureLookup(previous);
        LevelFixture::TearDown();
    }

    // The lower-left corner where the piece's picture landed on the screen in the last drawing.
    FPoint Corner(const std::string& id) {
        const auto draws = DrawsOf(Core::resourceManager.GetTexture(pictures[id]));
        if (draws.empty()) return FPoint(-9999.0f, -9999.0f);
        const auto corners = ScreenCorners(draws.back());
        FPoint low = corners.front();
        for (const FPoint& c : corners) {
            low._x = std::min(low._x, c._x);
            low._y = std::min(low._y, c._y);
        }
        return low;
    }
};

struct SlideCase {
    float x, y;
    // Where the pieces land: left, right, top, bottom.
    FPoint left, right, top, bottom;
};

TEST_F(AltarPanelTest, ThePiecesSlideInFromTheirEdgesByTheShifts) {
    PrepareAltarLevelPanel panel(constants);
    panel.SetParent(field);
    panel.Load();
    const std::vector<SlideCase> cases = {
        {0, 0, FPoint(0, 18), FPoint(511, 18), FPoint(0, 569), FPoint(0, 0)},
        {500, 0, FPoint(-500, 18), FPoint(1011, 18), FPoint(0, 569), FPoint(0, 0)},
        {0, 200, FPoint(0, 18), FPoint(511, 18), FPoint(0, 769), FPoint(0, -200)},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        device.Device().ClearRecord();
        panel.Draw(c.x, c.y, 0.5f);
        for (const auto& piece : {std::make_pair("#AltarMenuLeft", c.left), std::make_pair("#AltarMenuRight", c.right),
                                  std::make_pair("#AltarMenuTop", c.top), std::make_pair("#AltarMenuBottom", c.bottom)}) {
            const FPoint at = Corner(piece.first);
            EXPECT_NEAR(at._x, piece.second._x, 0.5f) << piece.first;
            EXPECT_NEAR(at._y, piece.second._y, 0.5f) << piece.first;
        }
    }
}

TEST_F(AltarPanelTest, WithTheIntroOverTheDrawingIsTheDrawingInPlace) {
    PrepareAltarLevelPanel panel(constants);
    panel.SetParent(field);
    panel.Load();
    device.Device().ClearRecord();
    panel.Draw(0.0f, 0.0f, 1.0f);
    std::map<std::string, FPoint> inPlace;
    for (const auto& p : pictures) inPlace[p.first] = Corner(p.first);
    const size_t draws = device.Device().Draws().size();
    device.Device().ClearRecord();
    panel.Draw(0.0f, 0.0f, 0.999f);
    EXPECT_EQ(device.Device().Draws().size(), draws);
    for (const char* id : {"#AltarMenuLeft", "#AltarMenuRight", "#AltarMenuTop", "#AltarMenuBottom", "#AltarShade"}) {
        EXPECT_NEAR(Corner(id)._x, inPlace[id]._x, 0.5f) << id;
        EXPECT_NEAR(Corner(id)._y, inPlace[id]._y, 0.5f) << id;
    }
}

TEST_F(AltarPanelTest, APressOffTheMenuButtonIsNotTakenAndOneOnItIs) {
    PrepareAltarLevelPanel panel(constants);
    panel.SetParent(field);
    panel.Load();
    ASSERT_NE(panel.MenuButton(), nullptr);
    panel.Draw(0.0f, 0.0f, 1.0f);  // a button knows where it stands once drawn
    panel.MouseMove(Point(100, 300));
    EXPECT_FALSE(panel.MouseDown(Point(100, 300)));
    EXPECT_FALSE(panel.MenuButton()->IsPressed());
    // The button takes the press where it stands, once the pointer is over it.
    // Centred on its point: taken just inside either edge of its 110-pixel picture, not just outside.
    for (const int dx : {-54, 54}) {
        panel.MouseMove(Point(665 + dx, 38));
        EXPECT_TRUE(panel.MouseDown(Point(665 + dx, 38))) << dx;
        panel.MouseUp(Point(665 + dx, 38));
    }
    for (const int dx : {-57, 57}) {
        panel.MouseMove(Point(665 + dx, 38));
        EXPECT_FALSE(panel.MouseDown(Point(665 + dx, 38))) << dx;
    }
}

TEST_F(AltarPanelTest, WithoutItsPicturesThePanelHasNoButtonAndDrawsNothing) {
    pictures.clear();
    PrepareAltarLevelPanel panel(constants);
    panel.SetParent(field);
    panel.Load();
    EXPECT_EQ(panel.MenuButton(), nullptr);
    EXPECT_FALSE(panel.MouseDown(Point(665, 38)));
    device.Device().ClearRecord();
    panel.Update(0.1f);
    panel.Draw(100.0f, 100.0f, 0.5f);
    // Only the scroll's own paper may show: no frame piece, shade or button.
    for (const auto& p : {"#Cell", "#CellOff", "#TickPlaced", "#Light", "#HintWindow", "#BackComplete"})
        EXPECT_TRUE(DrawsOf(Core::resourceManager.GetTexture(p)).empty()) << p;
}

}  // namespace
