// The level's own pictures, the score counter, the menu button and the left panel, drawn on the recording
// device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "LogEntries.h"
#include "levels/ISpyMenuButton.h"
#include "levels/ISpyPanel.h"
#include "hidden_object/ISpyResourceManager.h"
#include "ui/HandButtonSimple.h"

namespace {

using LevelPiecesTest = LevelFolder;
using LevelPiecesDrawTest = LevelFixture;

// Of the three children only the first becomes a picture: the font element is skipped, and the
// repeated id is reported while the first picture stays, as its size of 20 by 10 shows.
TEST_F(LevelPiecesTest, TheLevelsPicturesAreLoadedWithTheirHitMasksAndUploaded) {
    WritePicture("ISpy/vase.png", 20, 10);
    // A backslash path must find the file written with a forward slash.
    ISpyResourceManager resources(Parse(R"(<Resources>
        <texture2D id="vase" path="ISpy\vase.png"/>
        <font name="ignored"/>
        <texture2D id="vase" path="ISpy\other.png"/>
    </Resources>)"));
    EXPECT_EQ(resources.Size(), 1u);
    RectangleTexture* vase = resources.GetTexture("vase");
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(vase->_imageWidth, 20);
    EXPECT_EQ(vase->_imageHeight, 10);
    EXPECT_NE(vase->_texture, nullptr) << "uploaded";
    EXPECT_EQ(vase->_addressMode, 1);
    EXPECT_EQ(vase->_colorMode, 1);
    // The left half of a width of 20 is columns 0 to 9, so column 2 is solid and column 15 clear.
    EXPECT_TRUE(vase->HitTest(Point(2, 5)));
    EXPECT_FALSE(vase->HitTest(Point(15, 5))) << "the clear half is no hit";
    EXPECT_EQ(reports->Count("_textures.find(textureId) == _textures.end()"), 1);
    resources.Release();
    EXPECT_EQ(resources.Size(), 0u);
    EXPECT_EQ(resources.GetTexture("vase"), nullptr);
}

TEST_F(LevelPiecesTest, APathOutsideTheGameFolderOrABrokenEntryIsRefusedWithALogLine) {
    WritePicture("ISpy/vase.png", 8, 8);
    WritePicture("outside.png", 8, 8);
    struct Case {
        const char* element;
        const char* log;  // a piece of the report
    };
    // The first path climbs one folder above the game folder. A file of the same name lies in the
    // game folder itself, so a loader that merely dropped the climb would find a picture and fail
    // the size check.
    const Case cases[] = {
        {R"(<texture2D id="a" path="ISpy\..\..\outside.png"/>)", "outside the game folder"},
        {R"(<texture2D id="a" path="/etc/passwd"/>)", "outside the game folder"},
        {R"(<texture2D id="a" path="C:\Windows\win.ini"/>)", "outside the game folder"},
        {R"(<texture2D id="a" path=".."/>)", "outside the game folder"},
        {R"(<texture2D id="a" path="ISpy\missing.png"/>)", "cannot be read"},
        {R"(<texture2D id="a" path="ISpy\vase.png\"/>)", "cannot be read"},
        {R"(<texture2D path="ISpy\vase.png"/>)", "id != NULL"},
        {R"(<texture2D id="a"/>)", "path != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The log gathers reports across cases, so it is emptied before each one.
        ClearLog();
        ISpyResourceManager resources(Parse(std::string("<Resources>") + c.element + "</Resources>"));
        EXPECT_EQ(resources.Size(), 0u);
        EXPECT_TRUE(Reported(c.log)) << reports->Text();
        EXPECT_EQ(resources.GetTexture("a"), nullptr);
    }
    ClearLog();
    // A null element gives an empty manager that can still be asked.
    ISpyResourceManager none(nullptr);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.GetTexture("x"), nullptr);
    EXPECT_EQ(none.GetTexture("x"), nullptr);
    EXPECT_EQ(reports->Count("i != _textures.end()"), 1) << "a frame may ask again: told once";
}

TEST_F(LevelPiecesDrawTest, TheMenuButtonStandsOnItsPlaceAndQueuesItsPress) {
    AddPicture("#GameMenuNormal", 110, 44);
    AddPicture("#GameMenuActive", 110, 44);
    AddPicture("#GameMenuPressed", 110, 44);
    ISpyMenuButton menu(nullptr, Constants(R"(<MenuButtonPos x="95" y="38"/>)"));
    menu.Draw();
    // MenuButtonPos is the centre of the button: 95 - 110 / 2 = 40 and 38 - 44 / 2 = 16.
    EXPECT_EQ(menu._button->HitRect(), Rect(40, 16, 110, 44));
    menu.MouseMove(Point(95, 38));
    EXPECT_TRUE(menu.MouseDown(Point(95, 38)));
    menu.MouseUp(Point(95, 38));
    // One click queues exactly these three, in this order; the move before it queues nothing.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MenuButton:down", "MenuButton:press", "MenuButton:up"}));
    menu.MouseMove(Point(300, 300));
    EXPECT_FALSE(menu.MouseDown(Point(300, 300))) << "a press away from it";
}

TEST_F(LevelPiecesDrawTest, ThePanelsOverlayFadesInOverASecondAndIsReportedWhenStartedTwice) {
    AddPicture("#LeftPanel", 200, 600);
    AddPicture("#ISpyBonusBackgroundWithCount", 120, 60);
    ISpyPanel panel(Constants(R"(<PanelTitlePos x="95" y="562"/><PanelLivesPos x="95" y="430"/>
        <Background8Shift x="0" y="0"/><PanelBackground value="#LeftPanel"/>)"));
    panel.SetInfo("Rome", 3, 7);
    EXPECT_EQ(panel.OverlayAlpha(), 0.0f);
    panel.StartShowCount();
    panel.Update(0.5f);
    EXPECT_FLOAT_EQ(panel.OverlayAlpha(), 0.5f);
    // The alpha grows by the seconds passed: 0.5 + 0.75 would be 1.25 and is held at 1.
    panel.Update(0.75f);
    EXPECT_FLOAT_EQ(panel.OverlayAlpha(), 1.0f);
    // Only the one Draw below may be in the record, since the first and last quads are judged by
    // drawing order.
    device->ClearRecord();
    panel.Draw();
    const std::vector<Rect> quads = Quads();
    ASSERT_GE(quads.size(), 2u);
    EXPECT_EQ(quads.front(), Rect(0, 0, 200, 600)) << "the background from the corner";
    EXPECT_EQ(quads.back(), Rect(172, 28, 120, 60)) << "the overlay at its place";
    // The overlay counts as started even when fully faded in, so a second start is reported.
    panel.StartShowCount();
    EXPECT_EQ(reports->Count("_doShowCount == false"), 1);
    panel.SetInfo("Rome", 3, 7);
    EXPECT_EQ(panel.OverlayAlpha(), 0.0f) << "new information switches the overlay off";
}

TEST_F(LevelPiecesDrawTest, APanelWithoutBackgroundOrTitleIsToldOnceAndDrawsTheRest) {
    // No picture is added and SetInfo is not called, so background, title and lives are all
    // missing. Three frames must still give one report of each, not three.
    ISpyPanel panel(Constants(R"(<PanelTitlePos x="95" y="562"/><PanelLivesPos x="95" y="430"/>
        <Background8Shift x="0" y="0"/><PanelBackground value="#NoSuchPanel"/>)"));
    for (int frame = 0; frame < 3; ++frame) panel.Draw();
    EXPECT_EQ(reports->Count("_background != NULL"), 1);
    EXPECT_EQ(reports->Count("!_title.empty()"), 1);
    EXPECT_EQ(reports->Count("_lives >= 0"), 1);
}

}  // namespace
