// The edit box, the panel, the solid rectangle and the game frame.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "ui/EditBox.h"
#include "ui/GameFrame.h"
#include "ui/Panel.h"
#include "ui/SolidRect.h"

using Strings = std::vector<std::string>;

namespace {

// ShiftHeld takes no arguments, so its answer has to come from state at file level. The value
// outlives a test, which is why SetUp resets it.
bool shiftHeld = false;
bool ShiftHeld() { return shiftHeld; }

struct EditBoxTest : ui_test::ControlFixture {
    GUI::EditBox::ShiftQuery saved = nullptr;

    void SetUp() override {
        ControlFixture::SetUp();
        shiftHeld = false;
        // The query belongs to the class, not to one box, so it stays in force after the test.
        // SetShiftQuery returns the previous one, which TearDown puts back.
        saved = GUI::EditBox::SetShiftQuery(&ShiftHeld);
    }
    void TearDown() override {
        GUI::EditBox::SetShiftQuery(saved);
        ControlFixture::TearDown();
    }
    std::unique_ptr<GUI::EditBox> Make(const std::string& xml) {
        const TiXmlElement* elem = Element(xml);
        // The XML must carry a name: Attribute returns null for one that is absent.
        return std::make_unique<GUI::EditBox>(elem->Attribute("name"), elem);
    }
    // A key code travels as decimal text in the message's data. Negative codes are keys, positive
    // ones typed characters, which the box ignores.
    static void Key(GUI::EditBox& box, int code) { box.AcceptMessage(Message("KeyPress", std::to_string(code))); }
    static std::string Text(GUI::EditBox& box) { return box.QueryState(Message("Text")).data; }
};

}  // namespace

// A key's code is the negative of its character code: -65 types "a", or "A" with shift. Shift does
// not alter a digit, so -48 still gives "0". A space is refused as the first character but may be
// repeated after others.
TEST(EditBoxTyping, KeysAndTheirCharacters) {
    struct Case {
        const char* start;
        int code;
        bool shift;
        const char* result;
    } cases[] = {
        {"", -65, false, "a"},   {"", -65, true, "A"},    {"x", -90, false, "xz"}, {"x", -90, true, "xZ"},
        {"", -53, false, "5"},   {"", -48, true, "0"},    {"", -57, false, "9"},   {"", -32, false, ""},
        {"ab", -32, false, "ab "}, {"ab ", -32, false, "ab  "},
        {"ab", 65, false, "ab"},   // a typed character, not a key
        {"ab", 13, false, "ab"},   {"ab", -13, false, "ab"}, {"ab", -8, false, "a"}, {"", -8, false, ""},
        {"ab", -64, false, "ab"},  {"ab", -91, false, "ab"}, {"ab", -47, false, "ab"}, {"ab", -58, false, "ab"},
        {"ab", -96, false, "ab"},  // the keypad's 0 is not a digit key here
        {"ab", -2147483647 - 1, false, "ab"},
    };
    // The rows at -64, -91, -47 and -58 lie just outside the letters and digits and must type
    // nothing. The last row is the smallest int, whose negation does not fit an int, so TypeKey
    // has to cope with it without relying on -code. The limit of 20 is never reached here.
    for (const Case& c : cases) {
        std::string text = c.start;
        GUI::EditBox::TypeKey(text, c.code, 20, c.shift);
        EXPECT_EQ(text, c.result) << c.start << " " << c.code;
    }
}

// Three characters already fill the limit of 3, so the letter and the space are dropped. Backspace
// makes room, and the same letter key then adds its "d".
TEST(EditBoxTyping, TheLimitStopsTypingButNotBackspace) {
    std::string text = "abc";
    GUI::EditBox::TypeKey(text, -68, 3, false);
    EXPECT_EQ(text, "abc");
    GUI::EditBox::TypeKey(text, -32, 3, false);
    EXPECT_EQ(text, "abc");
    GUI::EditBox::TypeKey(text, -8, 3, false);
    EXPECT_EQ(text, "ab");
    GUI::EditBox::TypeKey(text, -68, 3, false);
    EXPECT_EQ(text, "abd");
}

TEST_F(EditBoxTest, TypesThroughKeyPressMessages) {
    auto box = Make("<EditBox name=\"player\"><position x=\"300\" y=\"250\"/></EditBox>");
    EXPECT_EQ(box->_x, 300);
    // The file counts y from the top, the widget from the bottom: 600 - 250 = 350.
    EXPECT_EQ(box->_y, 350);
    // This space meets an empty text and is dropped. Then come "n", a shifted "I" and "c"; 99 is a
    // typed character and adds nothing; the second space now counts, and -55 adds the "7".
    Key(*box, -32);
    Key(*box, -78);
    shiftHeld = true;
    Key(*box, -73);
    shiftHeld = false;
    Key(*box, -67);
    Key(*box, 99);
    Key(*box, -32);
    Key(*box, -55);
    EXPECT_EQ(Text(*box), "nIc 7");
    EXPECT_EQ(box->QueryState(Message("Text")).publisher, "player");
    // A query the box does not know comes back with an empty publisher, which tells it apart from
    // an empty text.
    EXPECT_EQ(box->QueryState(Message("Name")).publisher, "");
    EXPECT_TRUE(Queued().empty());
}

TEST_F(EditBoxTest, TheDefaultLimitIsTwentyAndTheFileMayChangeIt) {
    auto box = Make("<EditBox name=\"player\"/>");
    // Runs through the keys for "a" to "y"; the last five find the box full at 20.
    for (int i = 0; i < 25; ++i) Key(*box, -65 - i % 26);
    EXPECT_EQ(Text(*box).size(), 20u);
    Key(*box, -8);
    EXPECT_EQ(Text(*box).size(), 19u);
    auto shortBox = Make("<EditBox name=\"code\" limit=\"4\"/>");
    for (int i = 0; i < 6; ++i) Key(*shortBox, -49);
    EXPECT_EQ(Text(*shortBox), "1111");
}

TEST_F(EditBoxTest, ClearEmptiesAndTheCursorRestartsOnEveryKey) {
    auto box = Make("<EditBox name=\"player\"/>");
    // Clearing a box that is already empty must do no harm.
    box->AcceptMessage(Message("Clear"));
    EXPECT_EQ(Text(*box), "");
    Key(*box, -65);
    // Both steps are exact in binary and add up to 0.75, so the timer is seen to accumulate before
    // a key sets it back.
    box->Update(0.5f);
    box->Update(0.25f);
    EXPECT_FLOAT_EQ(box->CursorTimer(), 0.75f);
    Key(*box, 65);  // even a key that types nothing
    EXPECT_FLOAT_EQ(box->CursorTimer(), 0.0f);
    box->AcceptMessage(Message("Clear"));
    EXPECT_EQ(Text(*box), "");
}

namespace {

struct PanelTest : ui_test::ControlFixture {
    // As for the edit box, the XML must have a name attribute.
    std::unique_ptr<GUI::Panel> Make(const std::string& xml) {
        const TiXmlElement* elem = Element(xml);
        return std::make_unique<GUI::Panel>(elem->Attribute("name"), elem);
    }
};

}  // namespace

TEST_F(PanelTest, TakesEveryPressAndQueuesIt) {
    RectangleTexture* back = AddTexture("#Back", 300, 200);
    AddTexture("#Under", 50, 20);
    auto panel = Make("<Panel name=\"window\" freeze=\"true\"><position x=\"250\" y=\"400\"/>"
                      "<texture name=\"#Back\"/><texUnderButton name=\"#Under\"/>"
                      "<posUnderButton x=\"10\" y=\"20\"/><posUnderButton x=\"10\" y=\"60\"/></Panel>");
    // The file's y of 400 becomes 600 - 400 = 200, the lower edge of the hit rectangle; its size
    // is that of the picture, 300 by 200.
    EXPECT_EQ(panel->_hitRect, Rect(250, 200, 300, 200));
    EXPECT_EQ(panel->_initY, 200);
    EXPECT_TRUE(panel->_freeze);
    EXPECT_FALSE(panel->_static);
    EXPECT_FALSE(panel->_hoverCursor);
    EXPECT_EQ(panel->Picture(), back);
    EXPECT_EQ(back->_filter, 1);
    // The offsets keep the order of the file and, unlike the position, their y is not turned over.
    EXPECT_EQ(panel->UnderButtonOffsets(), (std::vector<Point>{Point(10, 20), Point(10, 60)}));
    EXPECT_TRUE(panel->MouseDown(Point(300, 300)));
    EXPECT_TRUE(panel->MouseDown(Point(5, 5))) << "no hit test: whatever reaches the panel";
    EXPECT_EQ(Queued(), Strings({"window/press/0", "window/press/0"}));
}

TEST_F(PanelTest, BelowAButtonInTheSameLayerItTakesTheMisses) {
    AddTexture("#Back", 800, 600);
    auto panel = Make("<Panel name=\"back\"><position x=\"0\" y=\"600\"/><texture name=\"#Back\"/></Panel>");
    // The button's lower edge is at 600 - 200 = 400, so it covers y from 400 to 430 and x from 100
    // to 180. The first press falls inside, the second outside.
    ui_test::Probe button("ok", Element("<Probe name=\"ok\"><position x=\"100\" y=\"200\"/>"
                                        "<size width=\"80\" height=\"30\"/></Probe>"));
    // The layer offers a press from the last widget down.
    auto press = [&](const Point& p) { return button.MouseDown(p) || panel->MouseDown(p); };
    // The button takes this press, so || never asks the panel and the queue stays empty.
    EXPECT_TRUE(press(Point(120, 410)));
    EXPECT_TRUE(Queued().empty());
    // Releases the button, so that the next press does not meet one that is still held down.
    button.MouseUp(Point(120, 410));
    EXPECT_TRUE(press(Point(500, 100)));
    EXPECT_EQ(Queued(), Strings({"back/press/0"}));
}

TEST(SolidRectTest, FillsItsRectangleAndNeverTakesAPress) {
    TiXmlDocument doc;
    doc.Parse("<SolidRect name=\"shade\"><color r=\"0\" g=\"0\" b=\"0\" a=\"128\"/>"
              "<rectangle x=\"10\" y=\"20\" width=\"300\" height=\"100\"/></SolidRect>");
    SolidRect rect("shade", doc.RootElement());
    EXPECT_EQ(rect._color, Color(0, 0, 0, 128));
    EXPECT_EQ(rect._hitRect, Rect(10, 20, 300, 100));
    EXPECT_EQ(rect._x, 10);
    EXPECT_EQ(rect._y, 20) << "the rectangle is in game space as it stands";
    EXPECT_EQ(rect._width, 300);
    EXPECT_TRUE(rect._static);
    // The point lies inside the rectangle, which spans x 10 to 310 and y 20 to 120, so the refusal
    // is not a matter of a miss.
    EXPECT_FALSE(rect.MouseDown(Point(50, 50)));
    EXPECT_FALSE(rect._dragging);
}

// Message names are case-sensitive: "setScale" changes the scale, while "SetScale" is ignored and
// leaves the 0.9 set before.
TEST_F(PanelTest, TheGameFrameTakesItsScaleFromMessages) {
    GameFrame frame("frame");
    EXPECT_FLOAT_EQ(frame.Scale(), 1.0f);
    frame.AcceptMessage(Message("setScale", "0.9"));
    EXPECT_FLOAT_EQ(frame.Scale(), 0.9f);
    frame.AcceptMessage(Message("SetScale", "0.5"));
    EXPECT_FLOAT_EQ(frame.Scale(), 0.9f);
    frame.AcceptMessage(Message("setScale", "x"));
    EXPECT_FLOAT_EQ(frame.Scale(), 0.9f) << "a text that is no number leaves the scale";
}
