/*
 * Builds buttons from small pieces of layer XML, feeds them mouse moves, presses and messages, and
 * checks what they queue, which cursor they ask for and which picture they settle on. The fixture
 * replaces the program-wide texture lookup and cursor set by its own for the length of a test and
 * puts them back afterwards. Pictures change through queued fades, so a test lets time pass with
 * Settled before it looks at the final one. Messages gather in the shared queue until Queued
 * empties it. Tests that draw put a recording render in place before they make the button.
 */
#include "ui/SmoothButton.h"

#include "ui/Factories.h"
#include "ui/StaticText.h"

#include <map>

#include "UiTestSupport.h"
#include "core/CursorSet.h"
#include "render/SmoothTextureChanger.h"
#include "platform/gpu/recording/RecordingBackend.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "ui/TextureLookup.h"
#include "app/Registration.h"

using namespace ui_test;

namespace {

// Four button pictures of 100 x 40 in textures of 128 x 64, found by "#id" as the resource manager would.
struct ButtonFixture : UiFixture {
    std::map<std::string, RectangleTexture> pictures;
    TextureLookupFunc oldLookup;
    Core::CursorSet cursor;

    void SetUp() override {
        UiFixture::SetUp();
        for (const char* id : {"#Normal", "#Active", "#Press", "#Off"}) {
            RectangleTexture& t = pictures[id];
            // Picture and texture differ in size on purpose: the button's width, height and hit
            // area must follow the 100 x 40, while the drawn quad covers the 128 x 64.
            t._imageWidth = 100;
            t._imageHeight = 40;
            t._textureWidth = 128;
            t._textureHeight = 64;
        }
        // The function keeps a pointer to this fixture, so it must not stay installed after the
        // test. The former one is kept for TearDown.
        oldLookup = SetTextureLookup([this](const std::string& id) -> RectangleTexture* {
            // find is used because [] would add an empty picture for an unknown id and hide the
            // missing one. The returned addresses stay valid, as a map does not move its entries.
            auto it = pictures.find(id);
            return it == pictures.end() ? nullptr : &it->second;
        });
        Core::cursorSet = &cursor;
    }
    // The shared pointers are taken back before the base class cleans up and before the members
    // they lead to are destroyed.
    void TearDown() override {
        Core::cursorSet = nullptr;
        SetTextureLookup(oldLookup);
        UiFixture::TearDown();
    }

    // Pass only the four ids from SetUp: [] creates an entry for any other, and the lookup would
    // then find it.
    RectangleTexture* Tex(const char* id) { return &pictures[id]; }

    // The document lives only until this returns, so the button has to take all it needs while it
    // is being constructed.
    std::unique_ptr<GUI::SmoothButton> Make(const std::string& inner) {
        Xml::TiXmlDocument doc;
        doc.Parse(("<Button name='Play'>" + inner + "</Button>").c_str());
        return std::unique_ptr<GUI::SmoothButton>(new GUI::SmoothButton("Play", doc.RootElement()));
    }
    // The file counts y from the top of a screen 600 high, so 500 becomes 600 - 500 = 100. The
    // extra elements come after the state element, which matters where a later element overrides
    // an earlier one.
    std::unique_ptr<GUI::SmoothButton> Standard(const std::string& more = "") {
        // Lower-left corner at (200, 100) in game space.
        return Make("<position x='200' y='500'/>"
                    "<state normal='#Normal' active='#Active' pressed='#Press' deactive='#Off'/>" +
                    more);
    }

    // Reading empties the queue, so a second call returns only what was queued in between.
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) {
            Message m = Core::messageManager.PopMessage();
            out.push_back(m.getPublisher() + ":" + m.getData());
        }
        return out;
    }
    // The picture the button shows once its fades are done.
    static RectangleTexture* Settled(GUI::SmoothButton& b) {
        // Ten updates make up one second, enough for several fades waiting one behind the other.
        for (int i = 0; i < 10; ++i) b.Update(0.1f);
        return b._changer->Current().texture;
    }
};

TEST_F(ButtonFixture, ReadsItsPlaceSizeAndPicturesFromTheLayerFile) {
    auto b = Standard();
    EXPECT_EQ(b->_x, 200);
    EXPECT_EQ(b->_y, 100);
    EXPECT_EQ(b->_width, 100);
    EXPECT_EQ(b->_height, 40);
    EXPECT_EQ(b->_hitRect, Rect(200, 100, 100, 40));
    EXPECT_EQ(b->_texNormal, Tex("#Normal"));
    EXPECT_EQ(b->_texDeactive, Tex("#Off"));
    EXPECT_TRUE(b->_freeze);
    ASSERT_NE(b->_changer, nullptr);
    EXPECT_EQ(b->_changer->Current().texture, Tex("#Normal"));
    // Without a textPosition the caption is centred on the picture: 100 / 2 and 40 / 2.
    EXPECT_EQ(b->_textX, 50);
    EXPECT_EQ(b->_textY, 20);
}

TEST_F(ButtonFixture, TheCaptionPlaceFollowsTheLaterElement) {
    auto explicitLast = Standard("<textPosition><point x='7' y='9'/></textPosition>");
    EXPECT_EQ(explicitLast->_textX, 7);
    EXPECT_EQ(explicitLast->_textY, 9);
    // The state element sets the caption to the middle again, so a textPosition before it is lost.
    auto stateLast = Make("<textPosition><point x='7' y='9'/></textPosition><position x='0' y='600'/>"
                          "<state normal='#Normal'/>");
    EXPECT_EQ(stateLast->_textX, 50);
    EXPECT_EQ(stateLast->_textY, 20);
    auto rect = Standard("<rectangle x='1' y='2' width='61' height='31'/>");
    // The rectangle gives only its size to the hit area; its x and y of 1 and 2 change nothing.
    // The caption moves to its middle in whole numbers: 61 / 2 is 30 and 31 / 2 is 15.
    EXPECT_EQ(rect->_hitRect, Rect(200, 100, 61, 31));
    EXPECT_EQ(rect->_textX, 30);
    EXPECT_EQ(rect->_textY, 15);
}

TEST_F(ButtonFixture, FontsAndCaptionComeFromTheirElements) {
    auto b = Standard("<font normal='A' pressed='B'/><text>Play</text>");
    EXPECT_EQ(b->_fontNormal, "A");
    EXPECT_EQ(b->_fontPressed, "B");
    // Fonts that the element does not name keep their defaults.
    EXPECT_EQ(b->_fontActive, "ButtonActive");
    EXPECT_EQ(b->_fontDeactive, "ButtonNormalBW");
    EXPECT_EQ(b->_text, "Play");
    EXPECT_TRUE(b->_changer->Current().hasCaption);
    EXPECT_EQ(b->_changer->Current().font, "A");
}

TEST_F(ButtonFixture, APressAndAReleaseOnTheButtonQueueDownThenPress) {
    auto b = Standard();
    Point inside(250, 120);
    // The move comes first because the button learns from it that the mouse is over it.
    b->MouseMove(inside);
    EXPECT_TRUE(b->MouseDown(inside));
    EXPECT_EQ(cursor.Current(), Core::CursorSet::Press);
    b->MouseUp(inside);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Play:down", "Play:press"}));
    // Released over it, the button shows the picture under the mouse.
    EXPECT_EQ(Settled(*b), Tex("#Active"));
}

TEST_F(ButtonFixture, AReleaseOutsideQueuesOnlyDown) {
    auto b = Standard();
    b->MouseMove(Point(250, 120));
    b->MouseDown(Point(250, 120));
    b->MouseMove(Point(10, 10));
    b->MouseUp(Point(10, 10));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Play:down"}));
    EXPECT_EQ(Settled(*b), Tex("#Normal"));
}

// Both ends count, x from 200 to 300 and y from 100 to 140, so 301 and 99 are the first values
// outside. A new button is made for each point so that no press is left over from the one before.
TEST_F(ButtonFixture, TheEdgesOfTheButtonCount) {
    for (Point p : {Point(300, 140), Point(200, 100), Point(300, 100), Point(200, 140)}) {
        auto b = Standard();
        EXPECT_TRUE(b->MouseDown(p)) << p.x << "," << p.y;
        EXPECT_EQ(Queued(), (std::vector<std::string>{"Play:down"})) << p.x << "," << p.y;
    }
    auto b = Standard();
    EXPECT_FALSE(b->MouseDown(Point(301, 120)));
    EXPECT_FALSE(b->MouseDown(Point(250, 99)));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ButtonFixture, MousePicturesFollowTheMouse) {
    auto b = Standard();
    b->MouseMove(Point(250, 120));
    EXPECT_EQ(Settled(*b), Tex("#Active"));
    EXPECT_EQ(cursor.Current(), Core::CursorSet::Active);
    b->MouseDown(Point(250, 120));
    EXPECT_EQ(Settled(*b), Tex("#Press"));
    // Moving within a pressed button must not bring the hover picture back.
    b->MouseMove(Point(260, 125));
    EXPECT_EQ(Settled(*b), Tex("#Press"));
    b->MouseUp(Point(260, 125));
    b->MouseMove(Point(5, 5));
    EXPECT_EQ(Settled(*b), Tex("#Normal"));
}

TEST_F(ButtonFixture, WithoutHoverOrPressPicturesThePictureStays) {
    auto b = Make("<position x='200' y='500'/><state normal='#Normal'/>");
    b->MouseMove(Point(250, 120));
    b->MouseDown(Point(250, 120));
    // With no picture to change to, nothing may be queued at all. The log is searched as well,
    // since asking for a change to a null texture would be reported there.
    EXPECT_TRUE(b->_changer->Queue().empty());
    EXPECT_EQ(b->_changer->Current().texture, Tex("#Normal"));
    EXPECT_EQ(LogText().find("newTexture != NULL"), std::string::npos);
}

TEST_F(ButtonFixture, AnInactiveButtonIgnoresPressesAndShowsItsInactivePictureAtTheNextMove) {
    auto b = Standard();
    // Switching off changes the state at once but not the picture, which follows at the next mouse
    // move.
    b->AcceptMessage(Message("Active", 0));
    EXPECT_FALSE(b->_isActive);
    EXPECT_EQ(b->_changer->Current().texture, Tex("#Normal"));
    b->MouseMove(Point(250, 120));
    EXPECT_EQ(cursor.Current(), Core::CursorSet::Normal);
    EXPECT_EQ(Settled(*b), Tex("#Off"));
    b->MouseDown(Point(250, 120));
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(cursor.Current(), Core::CursorSet::Normal);
    EXPECT_FALSE(cursor.Pressed());
    b->MouseUp(Point(250, 120));
    EXPECT_TRUE(Queued().empty()) << "the release of an ignored press is no press either";
    // Any number other than 0 is meant to switch it on, here 2 rather than 1.
    b->AcceptMessage(Message("Active", 2));
    EXPECT_TRUE(b->_isActive);
    b->MouseMove(Point(251, 120));
    EXPECT_EQ(Settled(*b), Tex("#Active"));
}

TEST_F(ButtonFixture, TurnedANinetyDegreesItTakesClicksOnTheTurnedArea) {
    auto b = Standard("<orient angle='90'/>");
    EXPECT_EQ(b->_orientation, 1);
    EXPECT_EQ(b->_hitRect, Rect(200, 100, 40, 100));
    // A quarter turn swaps width and height, so the area reaches to x 240 and y 200 and holds this
    // point. Unturned it ends at y 140, which is why the same point misses the button at 45
    // degrees, an angle that counts as no turn.
    EXPECT_TRUE(b->MouseDown(Point(235, 190)));
    auto other = Standard("<orient angle='45'/>");
    EXPECT_EQ(other->_orientation, 0);
    EXPECT_FALSE(other->MouseDown(Point(235, 190)));
}

TEST_F(ButtonFixture, WithoutItsNormalPictureItDrawsNothingAndTakesNoPress) {
    RecordingRender render;
    ASSERT_TRUE(render.Ready());
    auto b = Make("<position x='200' y='500'/><state active='#Active'/><text>Play</text>");
    EXPECT_EQ(b->_changer, nullptr);
    EXPECT_FALSE(b->MouseDown(Point(250, 120)));
    EXPECT_TRUE(Queued().empty());
    // Moves and updates have to get along without a changer, even though a hover picture is named.
    b->MouseMove(Point(250, 120));
    b->Update(0.1f);
    render.Device().ClearRecord();
    b->Draw();
    EXPECT_TRUE(render.Device().Draws().empty());
}

TEST_F(ButtonFixture, DrawsItsPictureAtItsPlaceWithItsAlpha) {
    RecordingRender render;
    ASSERT_TRUE(render.Ready());
    auto b = Standard();
    b->_color.alpha = 128;
    render.Device().ClearRecord();
    b->Draw();
    ASSERT_EQ(render.Device().Draws().size(), 1u);
    const platform::gpu::RecordedDraw& quad = render.Device().Draws()[0];
    ASSERT_EQ(quad.VertexCount(), 4);
    TexturedVertex bottomLeft = quad.At<TexturedVertex>(0);
    TexturedVertex topRight = quad.At<TexturedVertex>(3);
    EXPECT_FLOAT_EQ(bottomLeft.x, 200.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 100.0f);
    // The quad spans the whole texture: 200 + 128 and 100 + 64. The alpha of 128 sits in the top
    // byte of the vertex colour.
    EXPECT_FLOAT_EQ(topRight.x, 328.0f);
    EXPECT_FLOAT_EQ(topRight.y, 164.0f);
    EXPECT_EQ(bottomLeft.diffuse >> 24, 128u);
}

}  // namespace

namespace {

TEST_F(ButtonFixture, LayerFilesMakeButtonsAndTextsByTheirTypeNames) {
    // The factory is shared by the whole program, so the types are registered only if no earlier
    // test has done it.
    if (!Core::widgetFactory.IsRegistered("Button")) RegisterFactoryTypes();
    Xml::TiXmlDocument doc;
    doc.Parse("<Controls><Button name='Go'><position x='0' y='600'/><state normal='#Normal'/></Button>"
              "<Text name='Label'><text>Hi</text></Text></Controls>");
    std::unique_ptr<Widget> button(Core::widgetFactory.Create(doc.RootElement()->FirstChildElement("Button")));
    std::unique_ptr<Widget> text(Core::widgetFactory.Create(doc.RootElement()->FirstChildElement("Text")));
    ASSERT_NE(dynamic_cast<GUI::SmoothButton*>(button.get()), nullptr);
    ASSERT_NE(dynamic_cast<GUI::StaticText*>(text.get()), nullptr);
    EXPECT_EQ(button->_name, "Go");
    EXPECT_EQ(text->_text, "Hi");
}

}  // namespace
