// The check box and the slider from synthetic presses, moves and messages.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "ui/CheckButton.h"
#include "ui/Slider.h"

using Strings = std::vector<std::string>;

namespace {

// A check box made afresh for each test. The two pictures differ in size so that a test can tell
// which of them the hit rectangle came from.
struct CheckButtonTest : ui_test::ControlFixture {
    std::unique_ptr<GUI::CheckButton> box;

    void SetUp() override {
        ControlFixture::SetUp();
        AddTexture("#Off", 40, 30);
        AddTexture("#On", 26, 20);
        box = Make("<CheckBox name=\"music\"><position x=\"100\" y=\"200\"/><state on=\"#On\" off=\"#Off\"/>"
                   "<text>Music</text></CheckBox>");
    }
    std::unique_ptr<GUI::CheckButton> Make(const std::string& xml) {
        const TiXmlElement* elem = Element(xml);
        return std::make_unique<GUI::CheckButton>(elem->Attribute("name"), elem);
    }
};

}  // namespace

TEST_F(CheckButtonTest, TakesItsPlaceAndSizeFromTheLayerFile) {
    EXPECT_EQ(box->_x, 100);
    // The layer file measures y from the top of the 600 high screen and the control from the
    // bottom: 600 - 200 = 400.
    EXPECT_EQ(box->_y, 400);
    // The size is that of the #Off picture, 40 x 30, although #On is smaller.
    EXPECT_EQ(box->_hitRect, Rect(100, 400, 40, 30));
    EXPECT_EQ(box->_initX, 100) << "the window sliders put controls back where the file put them";
    EXPECT_EQ(box->_initY, 400);
    EXPECT_EQ(box->_text, "Music");
    EXPECT_FALSE(box->IsChecked());
    // Of the values tried, "true" and "1" switch the box on at the start, while "yes" leaves it
    // off.
    EXPECT_TRUE(Make("<CheckBox name=\"b\" startupState=\"true\"/>")->IsChecked());
    EXPECT_TRUE(Make("<CheckBox name=\"b\" startupState=\"1\"/>")->IsChecked());
    EXPECT_FALSE(Make("<CheckBox name=\"b\" startupState=\"yes\"/>")->IsChecked());
}

TEST_F(CheckButtonTest, APressTogglesAndQueuesOneChange) {
    EXPECT_TRUE(box->MouseDown(Point(120, 415)));
    EXPECT_TRUE(box->IsChecked());
    // Queued() lists publisher, command and data, and empties the queue. The data stays 0 whether
    // the box went on or off, so a listener has to ask GetState for the new state.
    EXPECT_EQ(Queued(), Strings({"music/Change/0"}));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Press);
    // The release queues and toggles nothing, but without it the next press would be ignored.
    box->MouseUp(Point(120, 415));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(box->MouseDown(Point(120, 415)));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(Queued(), Strings({"music/Change/0"}));
}

TEST_F(CheckButtonTest, ASecondPressBeforeTheReleaseChangesNothing) {
    box->MouseDown(Point(120, 415));
    // Throws away the first press's message, so that the empty queue below speaks of the second
    // press alone.
    Queued();
    // The press is still taken, though it has no effect.
    EXPECT_TRUE(box->MouseDown(Point(120, 415)));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(CheckButtonTest, TheEdgeMarginIsFourUnits) {
    // The picture covers 100 to 140 across and 400 to 430 up. Four units off each side leave 104
    // to 136 and 404 to 426, with the limits themselves counted as hits.
    struct Case {
        Point p;
        bool hits;
    } cases[] = {
        {{103, 415}, false}, {{104, 415}, true}, {{136, 415}, true},
        {{137, 415}, false}, {{120, 403}, false}, {{120, 426}, true}, {{120, 427}, false},
    };
    for (const Case& c : cases) {
        // A new box for each point: one still held from the last hit would not toggle again.
        auto fresh = Make("<CheckBox name=\"m\"><position x=\"100\" y=\"200\"/><state off=\"#Off\"/></CheckBox>");
        EXPECT_EQ(fresh->MouseDown(c.p), c.hits) << c.p.x << "," << c.p.y;
        EXPECT_EQ(fresh->IsChecked(), c.hits);
    }
    // Drops the changes the hits queued, which are not compared here.
    Queued();
}

TEST_F(CheckButtonTest, CommandsSetTheStateWithoutQueuing) {
    // The data is read as a number and anything above zero means on. Text that is no number, and
    // empty text, count as 0, and -3 is off as well.
    struct Case {
        const char* data;
        bool checked;
    } cases[] = {{"0", false}, {"1", true}, {"7", true}, {"x", false}, {"", false}, {"-3", false}};
    for (const Case& c : cases) {
        // Switched on first, so that a case expecting "off" has to turn the box off and cannot
        // pass by doing nothing.
        box->AcceptMessage(Message("SetState", "1"));
        box->AcceptMessage(Message("SetState", c.data));
        EXPECT_EQ(box->IsChecked(), c.checked) << c.data;
    }
    box->AcceptMessage(Message("Switch"));
    EXPECT_TRUE(box->IsChecked());
    box->AcceptMessage(Message("Switch"));
    EXPECT_FALSE(box->IsChecked());
    // Change is what the box itself sends out; coming in, it is no command and leaves the state
    // alone.
    box->AcceptMessage(Message("Change", "1"));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(Queued().empty());
}

TEST_F(CheckButtonTest, AnswersGetStateOnly) {
    Message answer = box->QueryState(Message("GetState"));
    EXPECT_EQ(answer.publisher, "music");
    EXPECT_EQ(answer.data, "0");
    box->AcceptMessage(Message("Switch"));
    EXPECT_EQ(box->QueryState(Message("GetState")).data, "1");
    // An empty publisher marks a query the box does not know, as against a real answer whose data
    // is 0.
    Message other = box->QueryState(Message("GetPos"));
    EXPECT_EQ(other.publisher, "");
    EXPECT_EQ(other.data, "");
}

namespace {

// A track whose picture is 228 wide (the handle's way is 200) at (100, 300),
// a 20 x 30 handle set 10 right and 5 up.
struct SliderControlTest : ui_test::ControlFixture {
    std::unique_ptr<GUI::Slider> slider;

    void SetUp() override {
        ControlFixture::SetUp();
        AddTexture("#Track", 228, 40);
        AddTexture("#Fill", 214, 28);
        AddTexture("#Knob", 20, 30);
        slider = Make("<Slider name=\"volume\"><position x=\"100\" y=\"300\"/>"
                      "<manipulatorOffset><point x=\"10\" y=\"5\"/></manipulatorOffset>"
                      "<state inactive=\"#Track\" active=\"#Fill\" manipulator=\"#Knob\"/></Slider>");
    }
    std::unique_ptr<GUI::Slider> Make(const std::string& xml) {
        const TiXmlElement* elem = Element(xml);
        return std::make_unique<GUI::Slider>(elem->Attribute("name"), elem);
    }
    // Asks by message, as other parts of the game would, and so gets the rounded percentage; Pos()
    // gives the raw place in units.
    std::string GetPos() { return slider->QueryState(Message("GetPos")).data; }
    // The handle's lower-left corner.
    Point Handle() const { return Point(110 + slider->Pos(), 305); }
};

}  // namespace

TEST_F(SliderControlTest, TheRangeIsTheTrackPictureLessItsBorders) {
    EXPECT_EQ(slider->Range(), 200);
    EXPECT_EQ(slider->_x, 100);
    EXPECT_EQ(slider->_y, 300);
    slider->AcceptMessage(Message("SetPos", "50"));
    // SetPos takes a percentage and Pos() answers in units of the way: 50 percent of 200 is 100.
    EXPECT_EQ(slider->Pos(), 100);
    EXPECT_EQ(GetPos(), "50");
    EXPECT_EQ(slider->QueryState(Message("GetPos")).publisher, "volume");
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SliderControlTest, MessagesCutTheValueWhileGetPosRoundsIt) {
    // Place 199 is 99.5 percent: the queued message says 99 and the answer 100. The same goes for
    // 57, 28.5 percent, with 28 and 29. The order matters too: no click lands on the handle where
    // the case before left it, which would start a drag instead of a jump.
    struct Case {
        int pos;
        int queued;
        const char* answered;
    } cases[] = {{199, 99, "100"}, {1, 0, "1"}, {0, 0, "0"}, {200, 100, "100"}, {59, 29, "30"}, {57, 28, "29"}};
    for (const Case& c : cases) {
        // A click on the track puts the handle under the mouse.
        ASSERT_TRUE(slider->MouseDown(Point(110 + c.pos, 310)));
        slider->MouseUp(Point(110 + c.pos, 310));
        EXPECT_EQ(slider->Pos(), c.pos);
        // A change of value has an empty command, hence the two slashes.
        EXPECT_EQ(Queued(), Strings({"volume//" + std::to_string(c.queued)})) << c.pos;
        EXPECT_EQ(GetPos(), c.answered) << c.pos;
    }
}

TEST_F(SliderControlTest, AClickOnTheTrackJumpsButDoesNotDrag) {
    EXPECT_TRUE(slider->MouseDown(Point(260, 320)));
    // The handle's left edge goes to the mouse, not its middle: 260 - 110 = 150, which is 75
    // percent.
    EXPECT_EQ(slider->Pos(), 150);
    EXPECT_EQ(Queued(), Strings({"volume//75"}));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Press);
    // The handle now stands under the pressed mouse, yet it stays put, since the press took the
    // track and not the handle.
    slider->MouseMove(Point(200, 320));
    EXPECT_EQ(slider->Pos(), 150);
    EXPECT_TRUE(Queued().empty());
    slider->MouseUp(Point(200, 320));
    EXPECT_TRUE(Queued().empty()) << "no drag, no \"up\"";
}

TEST_F(SliderControlTest, DraggingTheHandleReportsEveryMoveAndTheEnd) {
    slider->AcceptMessage(Message("SetPos", "10"));
    // 10 percent puts the handle at 20 units, its corner at (130, 305) and the grip at (135, 315).
    // The 5 units between corner and grip are kept through the drag, so the handle does not jump
    // when taken.
    const Point grip(Handle().x + 5, Handle().y + 10);
    EXPECT_TRUE(slider->MouseDown(grip));
    EXPECT_TRUE(Queued().empty()) << "taking the handle reports nothing yet";
    // Only x counts in a drag; the mouse may leave the track up or down. 20 + 40 gives 60.
    slider->MouseMove(Point(grip.x + 40, 0));
    EXPECT_EQ(slider->Pos(), 60);
    slider->MouseMove(Point(grip.x + 500, 0));
    EXPECT_EQ(slider->Pos(), 200);
    // Still beyond the end, so the place is the same, but the move is reported again: the third
    // message below.
    slider->MouseMove(Point(grip.x + 600, 0));
    EXPECT_EQ(slider->Pos(), 200);
    EXPECT_EQ(Queued(), Strings({"volume//30", "volume//100", "volume//100"}));
    slider->MouseMove(Point(grip.x - 100, 0));
    EXPECT_EQ(slider->Pos(), 0);
    // The place is worked out from where the handle was taken, not from the last move, so
    // overshooting the end leaves no drift: 20 - 19 = 1.
    slider->MouseMove(Point(grip.x - 19, 0));
    EXPECT_EQ(slider->Pos(), 1);
    slider->MouseUp(Point(0, 0));
    // Place 1 is half a percent and is cut to 0, in the move's message and in the closing "up"
    // alike.
    EXPECT_EQ(Queued(), Strings({"volume//0", "volume//0", "volume/up/0"}));
    slider->MouseMove(Point(grip.x + 40, 0));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SliderControlTest, HandleAndTrackEdgesCount) {
    // At 0 the handle covers 110 to 130 across and 305 to 335 up. The track takes presses over the
    // same height, from 110 to 110 + 200 = 310, and all these limits are inclusive.
    struct Case {
        Point p;
        bool taken;
    } cases[] = {
        {{110, 305}, true},  {{130, 335}, true},  {{310, 320}, true},  {{311, 320}, false},
        {{109, 320}, false}, {{150, 304}, false}, {{150, 336}, false},
    };
    for (const Case& c : cases) {
        auto fresh = Make("<Slider name=\"s\"><position x=\"100\" y=\"300\"/>"
                          "<manipulatorOffset><point x=\"10\" y=\"5\"/></manipulatorOffset>"
                          "<state inactive=\"#Track\" manipulator=\"#Knob\"/></Slider>");
        EXPECT_EQ(fresh->MouseDown(c.p), c.taken) << c.p.x << "," << c.p.y;
    }
    Queued();
}

TEST_F(SliderControlTest, SetPosKeepsTheHandleOnTheTrack) {
    // Values outside 0 to 100 are held at the nearer end of the way.
    slider->AcceptMessage(Message("SetPos", "150"));
    EXPECT_EQ(slider->Pos(), 200);
    slider->AcceptMessage(Message("SetPos", "-20"));
    EXPECT_EQ(slider->Pos(), 0);
    slider->AcceptMessage(Message("SetPos", "33"));
    EXPECT_EQ(slider->Pos(), 66);
}

TEST_F(SliderControlTest, WithoutItsTrackPictureItTakesNoPressAndAnswersZero) {
    auto bare = Make("<Slider name=\"bare\"><position x=\"100\" y=\"300\"/><state manipulator=\"#Knob\"/></Slider>");
    // Without the picture there is no width to take a range from. It is 0, and the percentages
    // below must come out as 0 instead of dividing by it.
    EXPECT_EQ(bare->Range(), 0);
    EXPECT_FALSE(bare->MouseDown(Point(110, 310)));
    bare->AcceptMessage(Message("SetPos", "50"));
    EXPECT_EQ(bare->Pos(), 0);
    // A move and a release without a press taken must pass without a message.
    bare->MouseMove(Point(150, 310));
    bare->MouseUp(Point(150, 310));
    EXPECT_EQ(bare->QueryState(Message("GetPos")).data, "0");
    EXPECT_EQ(bare->TruncatedPercent(), 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SliderControlTest, HoverOverTheTrackShowsTheActiveCursor) {
    slider->MouseMove(Point(120, 310));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
    // Put back, so that the next check cannot be met by the Active left from the move before.
    cursors.Reset();
    slider->MouseMove(Point(110, 310));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Normal) << "the hover band starts 7 units in";
    // The far limit of the hover band, which is as wide as the #Fill picture, still counts: 117 +
    // 214 = 331.
    slider->MouseMove(Point(117 + 214, 310));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
}

TEST_F(SliderControlTest, AnUnknownQueryGetsAnEmptyAnswer) {
    Message answer = slider->QueryState(Message("GetState"));
    EXPECT_EQ(answer.publisher, "");
    EXPECT_EQ(answer.data, "");
}
