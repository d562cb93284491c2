/*
 * Drives picture buttons and their container with draw, mouse and update calls, then checks the
 * messages, sounds, cursor and pictures that result. The order of calls matters: drawing gives a
 * button its hit rectangle, a move over that rectangle sets the hover, and a press is accepted on
 * the hover alone. Picture changes wait in the button's changer until an update plays them, so
 * most checks look at the queue instead of the current picture. The message queue, the sound list
 * and the cursor set are global, and the fixture resets them around each test. The blinking tests
 * advance time in half seconds and read the phase after each step.
 */
#include "ui/HandButtonSimple.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlSamples.h"
#include "ReportLog.h"
#include "core/CursorSet.h"
#include "core/MessageManager.h"
#include "render/SmoothTextureChanger.h"
#include "sound/SoundSystem.h"
#include "render/RectangleTexture.h"
#include "ui/HandButtonContainer.h"

namespace {

// A picture of the given size, never uploaded: the buttons only read its sizes.
std::unique_ptr<RectangleTexture> Picture(int width, int height) {
    std::unique_ptr<RectangleTexture> texture(new RectangleTexture());
    texture->_imageWidth = width;
    texture->_imageHeight = height;
    // The texture is larger than the image on purpose: hit rectangles must come from the image
    // size, 100 by 40 for the usual picture, and not from 128 by 64.
    texture->_textureWidth = 128;
    texture->_textureHeight = 64;
    return texture;
}

struct HandButtonTest : ::testing::Test {
    testing_support::ReportLog log;
    Core::CursorSet cursors;
    // Core::cursorSet is a global pointer. It points at the fixture's own set during a test and
    // must be put back, because that set dies with the fixture.
    Core::CursorSet* savedCursors = nullptr;
    // Buttons get raw pointers to these pictures, so the fixture owns them and they outlive the
    // buttons made in the test bodies. They are separate objects of one size: a pointer comparison
    // tells which one is shown, and a change of picture does not change the hit rectangle.
    std::unique_ptr<RectangleTexture> normal = Picture(100, 40), active = Picture(100, 40),
                                      pressed = Picture(100, 40), inactive = Picture(100, 40);

    void SetUp() override {
        savedCursors = Core::cursorSet;
        Core::cursorSet = &cursors;
        // Messages and sounds left by an earlier test would otherwise turn up in the lists
        // compared here.
        Core::messageManager.Clear();
        Sound::soundSystem.ClearPlayedSamples();
        window_test::KnowControlSamples();
    }
    void TearDown() override {
        Core::cursorSet = savedCursors;
        Core::messageManager.Clear();
    }

    // Centred on (100, 100), so that it covers x 50..149 and y 80..119 once drawn at origin (0, 0).
    std::unique_ptr<HandButtonSimple> Button(const std::string& name = "B", bool withInactive = false) {
        // Without the last picture the button has no inactive state, and using that state is then
        // reported as misuse.
        return std::unique_ptr<HandButtonSimple>(new HandButtonSimple(
            name, nullptr, normal.get(), active.get(), pressed.get(), 100, 100, withInactive ? inactive.get() : nullptr));
    }

    // Empties the queue while reading it, so each call returns what was queued since the one
    // before. Some tests call it just to throw away the messages of their setup.
    static std::vector<std::string> Queued() {
        std::vector<std::string> out;
        while (!Core::messageManager.IsEmpty()) {
            Message m = Core::messageManager.PopMessage();
            out.push_back(m.getPublisher() + ":" + m.getData());
        }
        return out;
    }
    // Unlike Queued, this leaves the list as it is: sounds add up until ClearPlayedSamples is
    // called.
    static std::vector<std::string> Sounds() {
        const auto& played = Sound::soundSystem.PlayedSamples();
        return std::vector<std::string>(played.begin(), played.end());
    }
    // Returns the picture the button will end up with, the last in the queue, or null when no
    // change is waiting.
    static RectangleTexture* Waiting(const HandButtonSimple& button) {
        const auto& queue = button.Changer().Queue();
        return queue.empty() ? nullptr : queue.back().texture;
    }
};

using Strings = std::vector<std::string>;
const Point kInside(100, 100);
const Point kOutside(300, 300);

// The point is the middle of the button, so a rectangle taken from the constructor's position
// would already accept it.
TEST_F(HandButtonTest, ButtonNotYetDrawnHasNoHitRectangleAndTakesNoPress) {
    auto button = Button();
    button->MouseMove(kInside);
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_FALSE(button->MouseDown(kInside));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(HandButtonTest, HitRectangleFollowsOriginAndScale) {
    struct Case {
        int imageWidth, imageHeight;
        Point origin;
        float scale;
        Rect expected;
    };
    // The corner is origin + (position - half size) * scale, and the origin itself is not scaled.
    // In the second case x is 10 + (100 - 50) * 0.5 = 35 and y is 20 + (100 - 20) * 0.5 = 60. In
    // the last one 100 - 50.5 = 49.5 is floored to 49.
    const Case cases[] = {
        {100, 40, Point(0, 0), 1.0f, Rect(50, 80, 100, 40)},
        {100, 40, Point(10, 20), 0.5f, Rect(35, 60, 50, 20)},
        {100, 40, Point(-5, 0), 2.0f, Rect(95, 160, 200, 80)},
        // An odd width: the half is taken in floating point and floored.
        {101, 41, Point(0, 0), 1.0f, Rect(49, 79, 101, 41)},
    };
    for (const Case& c : cases) {
        auto picture = Picture(c.imageWidth, c.imageHeight);
        HandButtonSimple button("B", nullptr, picture.get(), picture.get(), picture.get(), 100, 100);
        button.Draw(c.origin, c.scale);
        EXPECT_EQ(button.HitRect(), c.expected) << c.imageWidth << " at scale " << c.scale;
    }
}

TEST_F(HandButtonTest, HoverTestsTheRectangleWithItsLeftAndBottomEdgesIn) {
    auto button = Button();
    button->Draw(Point(0, 0), 1.0f);
    // The rectangle starts at (50, 80) and is 100 by 40, so x = 150 and y = 120 are the first
    // values outside.
    const std::pair<Point, bool> cases[] = {
        {Point(50, 80), true},   {Point(149, 119), true}, {Point(150, 100), false},
        {Point(100, 120), false}, {Point(49, 100), false}, {Point(100, 79), false},
    };
    for (const auto& c : cases) {
        button->MouseMove(c.first);
        EXPECT_EQ(button->IsMouseOver(), c.second) << c.first.x << "," << c.first.y;
    }
}

TEST_F(HandButtonTest, ClickQueuesDownThenPressAndUpWithTheirSoundsAndCursors) {
    auto button = Button();
    button->Draw(Point(0, 0), 1.0f);
    button->MouseMove(kInside);
    EXPECT_EQ(Sounds(), Strings({"MouseOverButton"}));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
    EXPECT_EQ(Waiting(*button), active.get());
    // The press is taken on the hover alone, wherever the point is.
    EXPECT_TRUE(button->MouseDown(Point(-500, -500)));
    EXPECT_EQ(Queued(), Strings({"B:down"}));
    EXPECT_EQ(Sounds(), Strings({"MouseOverButton", "ButtonClick"}));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Press);
    EXPECT_TRUE(cursors.Pressed());
    EXPECT_EQ(Waiting(*button), pressed.get());
    // Queued has already taken the "down", so what follows comes from the release alone. The
    // pointer is still over the button, hence the active cursor and picture and not the normal
    // ones.
    button->MouseUp(kInside);
    EXPECT_EQ(Queued(), Strings({"B:press", "B:up"}));
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Active);
    EXPECT_FALSE(cursors.Pressed());
    EXPECT_EQ(Waiting(*button), active.get());
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(HandButtonTest, ReleaseAfterLeavingQueuesNothingAndClearsThePress) {
    auto button = Button();
    button->Draw(Point(0, 0), 1.0f);
    button->MouseMove(kInside);
    ASSERT_TRUE(button->MouseDown(kInside));
    Queued();
    button->MouseMove(kOutside);
    EXPECT_EQ(Waiting(*button), normal.get());
    // The release clears the pressed state even away from the button. If it did not, the later
    // release over the button would count as a click.
    button->MouseUp(kOutside);
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(button->IsPressed());
    // A later release back over it is no click either.
    button->MouseMove(kInside);
    button->MouseUp(kInside);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(HandButtonTest, ComingBackWhilePressedShowsThePressedImageSilentlyAndTheReleaseClicks) {
    auto button = Button();
    button->SetText(Point(0, -2), "OK", "Button");
    button->Draw(Point(0, 0), 1.0f);
    button->MouseMove(kInside);
    ASSERT_TRUE(button->MouseDown(kInside));
    // This is a reference to the live queue, so the checks further down see it as it is after the
    // later moves.
    const auto& queue = button->Changer().Queue();
    ASSERT_FALSE(queue.empty());
    EXPECT_FLOAT_EQ(queue.back().scale, 0.97f) << "the caption shrinks while the button is held";
    // The caption's offset is half the image plus the offset given to SetText: 100 / 2 + 0 = 50
    // and 40 / 2 - 2 = 18.
    EXPECT_EQ(queue.back().offsetX, 50);
    EXPECT_EQ(queue.back().offsetY, 18);
    button->MouseMove(kOutside);
    // The first hover and the click have already made sounds. Clearing them leaves just what the
    // return to the button adds.
    Sound::soundSystem.ClearPlayedSamples();
    button->MouseMove(kInside);
    EXPECT_TRUE(Sounds().empty()) << "entering a pressed button makes no hover sound";
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.back().texture, pressed.get());
    EXPECT_FLOAT_EQ(queue.back().scale, 1.0f);
    Queued();
    button->MouseUp(kInside);
    EXPECT_EQ(Queued(), Strings({"B:press", "B:up"}));
}

TEST_F(HandButtonTest, DisabledButtonDrawsNothingAndIgnoresInput) {
    auto button = Button();
    // Drawn once while enabled, the button has a rectangle to lose.
    button->Draw(Point(0, 0), 1.0f);
    button->SetEnabled(false);
    button->Draw(Point(0, 0), 1.0f);
    EXPECT_EQ(button->HitRect(), Rect(0, 0, 0, 0));
    button->MouseMove(kInside);
    EXPECT_FALSE(button->IsMouseOver());
    EXPECT_FALSE(button->MouseDown(kInside));
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(HandButtonTest, ShownAgainAButtonComesBackAtOnceInItsNormalImageWithoutHover) {
    HandButtonContainer container;
    auto owned = Button("Map");
    HandButtonSimple* button = owned.get();
    // The container takes over the button, and the raw pointer stays usable as long as the
    // container lives.
    container.Add(owned.release());
    container.Draw(Point(0, 0), 1.0f);
    container.MouseMove(kInside);
    // One second is enough for the queued change to finish, so the active picture is the current
    // one before the button is hidden.
    button->Update(1.0f);
    ASSERT_EQ(button->Changer().Current().texture, active.get());
    container.HideButton("Map");
    EXPECT_FALSE(button->IsEnabled());
    container.ShowButton("Map");
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_FALSE(button->IsMouseOver());
    // Hiding and showing drops the hover although the pointer has not moved, and sets the normal
    // picture directly with no change left to play.
    EXPECT_EQ(button->Changer().Current().texture, normal.get());
    EXPECT_TRUE(button->Changer().Queue().empty());
}

TEST_F(HandButtonTest, ContainerOffersThePressInOrderUntilOneTakesItButMovesAndReleasesReachAll) {
    HandButtonContainer container;
    auto first = Button("First"), second = Button("Second");
    HandButtonSimple* a = first.get();
    HandButtonSimple* b = second.get();
    container.Add(first.release());
    container.Add(second.release());
    // Both buttons lie in the same place, so the point hits both and the order of adding decides
    // who gets the press.
    container.Draw(Point(0, 0), 1.0f);
    container.MouseMove(kInside);
    EXPECT_TRUE(a->IsMouseOver());
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_TRUE(container.MouseDown(kInside));
    EXPECT_EQ(Queued(), Strings({"First:down"}));
    EXPECT_FALSE(b->IsPressed());
    // The release reaches both buttons, but the second was never pressed and so queues nothing.
    container.MouseUp(kInside);
    EXPECT_EQ(Queued(), Strings({"First:press", "First:up"}));
    container.MouseMove(kOutside);
    EXPECT_FALSE(a->IsMouseOver());
    EXPECT_FALSE(b->IsMouseOver());
    EXPECT_FALSE(container.MouseDown(kInside));
}

// Phases seen every half second of a blinking button (speed 1, pause 3).
std::vector<float> Phases(HandButtonSimple& button, int steps) {
    std::vector<float> phases;
    for (int i = 0; i < steps; ++i) {
        button.Update(0.5f);
        phases.push_back(button.BlinkPhase());
    }
    return phases;
}

TEST_F(HandButtonTest, BlinkingSweepsForThreeSecondsThenRestsForThree) {
    auto button = Button();
    button->SetBlinking(true, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(button->BlinkPhase(), -1.0f);
    // The phase starts at -1 and grows by speed times time. On reaching 2 it drops to -1 minus the
    // pause, here -4, so -4 shows up where 2.0 would have been. Climbing from -4 back to -1 takes
    // the three seconds of rest.
    const std::vector<float> expected = {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f, -4.0f,   // the sweep, then the rest begins
                                         -3.5f, -3.0f, -2.5f, -2.0f, -1.5f, -1.0f,  // nothing drawn while <= -1
                                         -0.5f, 0.0f};
    // Exact comparison works because steps of one half have exact floating point values.
    EXPECT_EQ(Phases(*button, 14), expected);
}

TEST_F(HandButtonTest, HoverCancelsTheWaitingSweepAndLeavingLetsItResume) {
    auto button = Button();
    button->Draw(Point(0, 0), 1.0f);
    button->SetBlinking(true, 1.0f, 3.0f);
    Phases(*button, 7);  // into the rest
    ASSERT_FLOAT_EQ(button->BlinkPhase(), -3.5f);
    button->MouseMove(kInside);
    // Hovering during the rest moves the phase straight to the end of the sweep, and updates hold
    // it there while the pointer stays.
    EXPECT_FLOAT_EQ(button->BlinkPhase(), 2.0f);
    EXPECT_EQ(Phases(*button, 4), std::vector<float>(4, 2.0f)) << "no sweep while hovered";
    button->MouseMove(kOutside);
    // Once the pointer has left, the next update drops the held 2.0 to -4, so a full rest comes
    // before the next sweep.
    EXPECT_EQ(Phases(*button, 3), std::vector<float>({-4.0f, -3.5f, -3.0f}));
}

TEST_F(HandButtonTest, HoverDuringASweepLetsItEndWithoutAnother) {
    auto button = Button();
    button->Draw(Point(0, 0), 1.0f);
    button->SetBlinking(true, 1.0f, 3.0f);
    // Two steps take the phase from -1 to 0, the middle of a sweep. Hovering there does not cut it
    // short: it runs on to 2 and then stays instead of dropping to -4.
    Phases(*button, 2);
    button->MouseMove(kInside);
    EXPECT_EQ(Phases(*button, 5), std::vector<float>({0.5f, 1.0f, 1.5f, 2.0f, 2.0f}));
}

TEST_F(HandButtonTest, InactiveButtonShowsItsImageAtOnceAndFreezesUntilReset) {
    auto button = Button("B", true);
    button->Draw(Point(0, 0), 1.0f);
    button->MouseMove(kInside);
    cursors.ShowActive();
    // The hover has queued the active picture. Going inactive must drop that waiting change, or it
    // would later replace the inactive picture, and it must also take back the active cursor.
    button->SetInactive(true);
    EXPECT_EQ(button->Changer().Current().texture, inactive.get());
    EXPECT_TRUE(button->Changer().Queue().empty());
    EXPECT_EQ(cursors.Current(), Core::CursorSet::Normal);
    EXPECT_FALSE(cursors.OverActive());
    EXPECT_FALSE(button->MouseDown(kInside));
    button->MouseMove(kOutside);
    button->MouseMove(kInside);
    EXPECT_TRUE(button->Changer().Queue().empty()) << "the image stays frozen";
    EXPECT_TRUE(Queued().empty());
    // The hover is still followed while the picture is frozen, so the reset can show the normal
    // picture at once and then queue the active one.
    button->ResetInactive();
    EXPECT_EQ(button->Changer().Current().texture, normal.get());
    EXPECT_EQ(Waiting(*button), active.get()) << "the pointer still over it brings the hover back";
    EXPECT_TRUE(button->MouseDown(kInside));
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(HandButtonTest, MisuseIsReportedAndSurvived) {
    auto button = Button();
    button->SetInactive(false);
    EXPECT_EQ(log.Count("_hasInactiveState"), 1);
    EXPECT_EQ(log.Count("_inactiveTex != NULL"), 1);
    EXPECT_FALSE(button->MouseDown(kInside));
    // The count includes the report from SetInactive above, so this press adds the second.
    EXPECT_EQ(log.Count("_hasInactiveState"), 2);
    int widget = 0;
    // The address belongs to an int and no widget exists there, so this works only while SetParent
    // compares the pointer without following it.
    button->SetParent(reinterpret_cast<Widget*>(&widget));
    EXPECT_EQ(log.Count("parent == NULL"), 0);
    button->SetParent(nullptr);
    EXPECT_EQ(log.Count("parent == NULL"), 1);
    // A query the button does not know is reported and answered with an empty message.
    EXPECT_EQ(button->QueryState(Message("Anything")).getPublisher(), "");
    EXPECT_EQ(log.Count("false"), 1);
}

}  // namespace
