/*
 * Feeds a platform::Window with made-up input and checks the WindowEvents it hands back. Most
 * tests take the same path: Inject calls queue input, Drain polls until nothing is left, and the
 * collected events are compared by count, order and content. The fixture creates a 320 by 240
 * window for each test and empties its queue first, so a test sees just the events it caused. Key,
 * text, mouse and focus input is covered this way; cursor, size and destruction are checked by
 * asking the window directly.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Window;
using platform::WindowEvent;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a window
        // that was not created.
        ASSERT_TRUE(window.Create("Orvandel Quest", 320, 240, false, false));
        // Throws away whatever creating the window queued; one leftover event would shift every
        // index and count in the tests.
        Drain();
    }

    // Returns the waiting events in the order PollEvent gives them and leaves the queue empty, so
    // it also separates one step of a test from the next.
    std::vector<WindowEvent> Drain() {
        std::vector<WindowEvent> out;
        WindowEvent e;
        while (window.PollEvent(e)) out.push_back(e);
        return out;
    }

    Window window;
};

// One key press and what must come of it: an event of the given type carrying vk, then a Char
// event if character is not 0.
struct KeyCase {
    const char* key;
    int modifiers;
    WindowEvent::Type type;
    int vk;
    int character;  // 0: no character follows
};

}  // namespace

TEST_F(WindowTest, KeysArriveAsVirtualKeysWithTheControlCharactersWindowsTypes) {
    // Return, Keypad Enter, Escape and Backspace bring a Char of their own when no modifier is
    // held; letters, digits and Space bring none here, since typed text comes in through
    // InjectText. Num Lock decides the keypad: with it Keypad 5 is VK_NUMPAD0 + 5, without it
    // Keypad 8 is the up arrow.
    const KeyCase cases[] = {
        {"Return", 0, WindowEvent::KeyDown, platform::VK_RETURN, 13},
        {"Keypad Enter", 0, WindowEvent::KeyDown, platform::VK_RETURN, 13},
        {"Escape", 0, WindowEvent::KeyDown, platform::VK_ESCAPE, 27},
        {"Backspace", 0, WindowEvent::KeyDown, platform::VK_BACK, 8},
        {"A", 0, WindowEvent::KeyDown, 'A', 0},
        {"Z", Window::ModShift, WindowEvent::KeyDown, 'Z', 0},
        {"7", 0, WindowEvent::KeyDown, '7', 0},
        {"F1", 0, WindowEvent::KeyDown, platform::VK_F1, 0},
        {"F12", 0, WindowEvent::KeyDown, platform::VK_F12, 0},
        {"Left", 0, WindowEvent::KeyDown, platform::VK_LEFT, 0},
        {"Down", 0, WindowEvent::KeyDown, platform::VK_DOWN, 0},
        {"Space", 0, WindowEvent::KeyDown, platform::VK_SPACE, 0},
        {"`", 0, WindowEvent::KeyDown, platform::VK_OEM_3, 0},
        {"Keypad 5", Window::ModNumLock, WindowEvent::KeyDown, platform::VK_NUMPAD0 + 5, 0},
        {"Keypad 8", 0, WindowEvent::KeyDown, platform::VK_UP, 0},
        {"Left Shift", 0, WindowEvent::KeyDown, platform::VK_SHIFT, 0},
        // Alt+Enter is the full-screen switch: a system key and no typed Enter.
        {"Return", Window::ModAlt, WindowEvent::SysKeyDown, platform::VK_RETURN, 0},
        {"F10", 0, WindowEvent::SysKeyDown, platform::VK_F10, 0},
        {"Return", Window::ModCtrl, WindowEvent::KeyDown, platform::VK_RETURN, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " mod " + std::to_string(c.modifiers));
        // InjectKey answers false for a key name it does not know, so a misspelt row stops here.
        ASSERT_TRUE(window.InjectKey(c.key, true, c.modifiers));
        std::vector<WindowEvent> events = Drain();
        // The count is exact, which rules out a stray Char after Alt+Enter or Ctrl+Enter and makes
        // reading events[1] below valid.
        ASSERT_EQ(events.size(), c.character ? 2u : 1u);
        EXPECT_EQ(events[0].type, c.type);
        EXPECT_EQ(events[0].key, c.vk);
        if (c.character) {
            EXPECT_EQ(events[1].type, WindowEvent::Char);
            EXPECT_EQ(events[1].key, c.character);
        }
    }
}

// Both presses are queued before the first poll. The shift state must therefore follow the event
// being handed out: if it followed the injection, B without Shift would already have cleared it
// when A is read.
TEST_F(WindowTest, ShiftIsHeldWhileTheKeyItCameWithIsHandled) {
    ASSERT_TRUE(window.InjectKey("A", true, Window::ModShift));
    ASSERT_TRUE(window.InjectKey("B", true));
    WindowEvent event;
    ASSERT_TRUE(window.PollEvent(event));
    EXPECT_EQ(event.key, 'A');
    EXPECT_TRUE(Window::IsShiftDown());
    ASSERT_TRUE(window.PollEvent(event));
    EXPECT_EQ(event.key, 'B');
    EXPECT_FALSE(Window::IsShiftDown());
}

TEST_F(WindowTest, HeldKeyRepeatsAndReleaseIsKeyUp) {
    // The last argument marks the press as a repeat. It still gives KeyDown and Char, and the
    // release adds a single KeyUp without a character, three events in all.
    window.InjectKey("Escape", true, 0, true);
    window.InjectKey("Escape", false);
    std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, WindowEvent::KeyDown);
    EXPECT_EQ(events[1].type, WindowEvent::Char);
    EXPECT_EQ(events[2].type, WindowEvent::KeyUp);
    EXPECT_EQ(events[2].key, platform::VK_ESCAPE);
    EXPECT_FALSE(window.InjectKey("NoSuchKey", true));
}

TEST_F(WindowTest, TypedTextArrivesOneCodePointPerCharacter) {
    // The text is 7 bytes of UTF-8 (1 + 2 + 1 + 3) but must give 4 events, each with a whole code
    // point as its key.
    window.InjectText(u8"aЖ €");
    std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 4u);
    const int expected[] = {'a', 0x416, ' ', 0x20AC};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].type, WindowEvent::Char);
        EXPECT_EQ(events[i].key, expected[i]);
    }
    // Longer than one SDL text event holds, split only between characters.
    std::string longText;
    // Forty letters of two bytes make 80 bytes. A cut inside a letter would spoil its code point
    // or change the count of 40.
    for (int i = 0; i < 40; ++i) longText += u8"Ж";
    window.InjectText(longText);
    events = Drain();
    ASSERT_EQ(events.size(), 40u);
    for (const WindowEvent& e : events) EXPECT_EQ(e.key, 0x416);
}

TEST_F(WindowTest, SecondPressOfADoubleClickIsADoubleClick) {
    window.InjectMouseMove(10, 20);
    // The first argument chooses the right button, the second says pressed or released, and the
    // last is the click count. Count 2 turns a press into a double click; count 3 is a plain press
    // again.
    window.InjectMouseButton(false, true, 10, 20, 1);
    window.InjectMouseButton(false, false, 10, 20, 1);
    window.InjectMouseButton(false, true, 10, 20, 2);
    window.InjectMouseButton(false, false, 10, 20, 2);
    window.InjectMouseButton(false, true, 10, 20, 3);
    window.InjectMouseButton(true, true, 30, 40, 1);
    window.InjectMouseButton(true, false, 30, 40, 1);
    window.InjectMouseButton(true, true, 30, 40, 2);
    std::vector<WindowEvent> events = Drain();
    const WindowEvent::Type expected[] = {
        WindowEvent::MouseMove,       WindowEvent::LeftButtonDown,        WindowEvent::LeftButtonUp,
        WindowEvent::LeftButtonDoubleClick, WindowEvent::LeftButtonUp,  WindowEvent::LeftButtonDown,
        WindowEvent::RightButtonDown, WindowEvent::RightButtonUp,         WindowEvent::RightButtonDoubleClick,
    };
    // The count is asserted first because the loop indexes expected by the number of events
    // received.
    ASSERT_EQ(events.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].type, expected[i]) << i;
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[6].x, 30);
    EXPECT_EQ(events[6].y, 40);
}

// Eight changes give six events. The second FocusGained adds nothing, and neither does Minimized
// after FocusLost, because the window is already inactive. The later Minimized comes while it is
// active, so that one does deactivate.
TEST_F(WindowTest, FocusChangesActivateAndDeactivateOnce) {
    using WC = Window::WindowChange;
    window.InjectWindowChange(WC::FocusGained);
    window.InjectWindowChange(WC::FocusGained);
    window.InjectWindowChange(WC::FocusLost);
    window.InjectWindowChange(WC::Minimized);
    window.InjectWindowChange(WC::FocusGained);
    window.InjectWindowChange(WC::Minimized);
    window.InjectWindowChange(WC::Exposed);
    window.InjectWindowChange(WC::Close);
    std::vector<WindowEvent> events = Drain();
    const WindowEvent::Type expected[] = {WindowEvent::Activate,   WindowEvent::Deactivate, WindowEvent::Activate,
                                          WindowEvent::Deactivate, WindowEvent::Paint,      WindowEvent::Close};
    ASSERT_EQ(events.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].type, expected[i]) << i;
    // The flag tells the two ways of losing activity apart: event 3 came from Minimized, event 1
    // from FocusLost.
    EXPECT_TRUE(events[3].minimized);
    EXPECT_FALSE(events[1].minimized);
}

TEST_F(WindowTest, ThePointerLeavingIsReportedAndItsComingBackIsAMove) {
    using WC = Window::WindowChange;
    window.InjectMouseMove(40, 50);
    window.InjectWindowChange(WC::PointerLeft);
    // Entering gives no event of its own; the move that follows is what reports the pointer again,
    // so four inputs give three events.
    window.InjectWindowChange(WC::PointerEntered);
    window.InjectMouseMove(41, 50);
    std::vector<WindowEvent> events = Drain();
    const WindowEvent::Type expected[] = {WindowEvent::MouseMove, WindowEvent::MouseLeave, WindowEvent::MouseMove};
    ASSERT_EQ(events.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].type, expected[i]) << i;
}

TEST_F(WindowTest, TheSystemPointerShowsAsAskedAndTakesTheShapeAskedFor) {
    window.ShowSystemCursor(false);
    EXPECT_FALSE(Window::IsSystemCursorShown());
    window.ShowSystemCursor(true);
    EXPECT_TRUE(Window::IsSystemCursorShown());
    // Hiding and showing the pointer has not changed its shape.
    EXPECT_EQ(window.CurrentSystemCursor(), Window::SystemCursor::Arrow);
    window.SetSystemCursor(Window::SystemCursor::Hand);
    EXPECT_EQ(window.CurrentSystemCursor(), Window::SystemCursor::Hand);
    window.SetSystemCursor(Window::SystemCursor::Arrow);
    EXPECT_EQ(window.CurrentSystemCursor(), Window::SystemCursor::Arrow);
}

// The headless driver has no windows of other programs: the preview's window is refused, nothing is left open.
TEST(WindowInside, AnotherProgramsWindowIsRefusedWhereTheDisplayLendsNone) {
    // This depends on the display driver: one that can draw into other programs' windows fails
    // here.
    EXPECT_FALSE(Window::CanDrawInsideOtherWindows());
    // Stands outside the fixture because it needs a window that was never created. Polling such a
    // window must answer false.
    Window inside;
    EXPECT_FALSE(inside.CreateInside(1234));
    EXPECT_FALSE(inside.IsCreated());
    WindowEvent e;
    EXPECT_FALSE(inside.PollEvent(e));
}

TEST_F(WindowTest, InjectedMessagesComeFirstAndAsGiven) {
    window.InjectMouseMove(5, 6);
    // Queued after the mouse move but delivered before it: events given through InjectEvent
    // overtake ordinary input.
    window.InjectEvent(WindowEvent::Make(WindowEvent::Char, 'x'));
    std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, WindowEvent::Char);
    EXPECT_EQ(events[0].key, 'x');
    EXPECT_EQ(events[1].type, WindowEvent::MouseMove);
}

TEST_F(WindowTest, WaitEventTimesOutWhenNothingComes) {
    WindowEvent e;
    // With a timeout of 0 and an empty queue the call has to return false at once; an event
    // already waiting is still delivered, as the Q below shows.
    EXPECT_FALSE(window.WaitEvent(e, 0));
    window.InjectKey("Q", true);
    ASSERT_TRUE(window.WaitEvent(e, 0));
    EXPECT_EQ(e.key, 'Q');
}

TEST_F(WindowTest, DestroyTellsListenersBeforeTheWindowGoesAndOnlyOnce) {
    int calls = 0;
    bool hadWindow = false;
    // The pointer is the key under which a listener is later removed. The lambda writes to locals
    // of this test, so Destroy is called here while they still exist. Reading NativeHandle inside
    // it shows that the native window outlives the notification.
    window.AddDestroyListener(this, [&] {
        ++calls;
        hadWindow = window.NativeHandle() != nullptr;
    });
    int removedCalls = 0;
    window.AddDestroyListener(&removedCalls, [&] { ++removedCalls; });
    window.RemoveDestroyListener(&removedCalls);
    window.Destroy();
    // Destroying again must do nothing; calls staying at 1 proves it.
    window.Destroy();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hadWindow);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_FALSE(window.IsCreated());
}

TEST_F(WindowTest, SizesAndModes) {
    int w, h;
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // Counts on one drawable pixel per unit of client size.
    window.GetDrawableSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    window.SetClientSize(400, 300);
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_FALSE(window.IsFullscreen());
    int dw, dh;
    // The desktop's size and scale belong to the machine, so they are just required to be
    // positive.
    EXPECT_TRUE(Window::GetDesktopSize(dw, dh));
    EXPECT_GT(dw, 0);
    EXPECT_GT(dh, 0);
    EXPECT_GT(Window::GetDpiScale(), 0.0f);
}
