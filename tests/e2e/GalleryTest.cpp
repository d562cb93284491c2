// From the main menu to the controls gallery through the ring transition, and back; the gallery's key works
// only with the developer option.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Message.h"
#include "platform/window/Window.h"
#include "render/RenderDevice.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/SmoothButton.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

// Buttons by their centres, window pixels from the top-left.
const int kBackButtonX = 190, kBackButtonY = 520;

TEST(Gallery, TheRingTransitionLeadsToTheGalleryAndBack) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    std::vector<std::string> duringTransition, inGallery, afterBack;
    std::string volumeShown, typed, listed;

    game.CaptureAt(4);
    game.OpenGalleryAt(5);
    // Just before the change of screens: the frame and the rings close over the main menu.
    game.CaptureAt(36);
    game.At(36, [&] { duringTransition = ScreenLayerNames(); });
    // The middle of the volume slider's track, then two letters into the name box.
    game.ClickAt(95, 556, 238);
    game.At(105, [&] { game.TapKey("A", platform::Window::ModShift); });
    game.At(107, [&] { game.TapKey("B"); });
    // "Up" brings the later names up: the first row now holds the second name.
    game.ClickAt(110, 130, 300);
    game.CaptureAt(130);
    std::vector<std::string> overflowing;
    game.At(130, [&] {
        inGallery = ScreenLayerNames();
        Layer* layer = Core::guiManager.getLayer("Gallery");
        // Every button's label, in the widest of its looks (under the mouse), stays inside the button.
        for (Widget* widget : layer->_widgets) {
            auto* button = dynamic_cast<GUI::SmoothButton*>(widget);
            if (!button || button->_text.empty()) continue;
            TheRenderDevice().BindFont(button->_fontActive);
            const int width = TheRenderDevice().GetTextWidth(button->_text);
            if (width > button->_width - 4)
                overflowing.push_back(button->_name + " (" + std::to_string(width) + " in " +
                                      std::to_string(button->_width) + ")");
        }
        volumeShown = layer->getWidget("VolumeValue")->_text;
        typed = layer->getWidget("NameEdit")->QueryState(Message("Text")).getData();
        listed = layer->getWidget("PlayersList")->QueryState(Message("CurrentItem")).getData();
    });
    game.ClickAt(140, kBackButtonX, kBackButtonY);
    game.At(260, [&] { afterBack = ScreenLayerNames(); });
    game.At(262, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(400), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    EXPECT_EQ(duringTransition, (std::vector<std::string>{"MainMenuFon", "MyMainMenu", "CrossCycle"}));
    EXPECT_EQ(inGallery, (std::vector<std::string>{"Gallery"}));
    EXPECT_EQ(overflowing, std::vector<std::string>{});
    EXPECT_EQ(afterBack, MainMenuLayers());
    EXPECT_EQ(volumeShown, "50") << "the script shows what the slider reports";
    EXPECT_EQ(typed, "Ab");
    EXPECT_EQ(listed, "Bertram");

    const platform::gpu::FrameImage* menu = game.Captured(4);
    const platform::gpu::FrameImage* middle = game.Captured(36);
    const platform::gpu::FrameImage* gallery = game.Captured(130);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(gallery, nullptr);
    platform::gpu::WritePng(*middle, OutputDir() + "/transition-to-gallery.png");
    platform::gpu::WritePng(*gallery, OutputDir() + "/gallery.png");

    GamePicture panel, box;
    ASSERT_TRUE(panel.Load(BuiltGameFolder() + "/textures/panel.png"));
    ASSERT_TRUE(box.Load(BuiltGameFolder() + "/textures/checkbox_off.png"));

    // Mid-way the closing frame and the rings cover much of the main menu.
    EXPECT_GT(CountChanged(*menu, *middle, 0, 0, 800, 600, 40), 800 * 600 / 4);

    // The gallery's panel where the layer puts it.
    const int panelTop = 350 - panel.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(420 + panel.width / 2, panelTop + 4), panel.At(panel.width / 2, 4), 3))
        << ColourText(gallery->PixelRgba(420 + panel.width / 2, panelTop + 4)) << " vs "
        << ColourText(panel.At(panel.width / 2, 4));
    // The check box starts ticked: its rim as painted, its inside partly covered by the tick.
    const int boxLeft = 450, boxTop = 172 - box.height;
    EXPECT_TRUE(SameColour(gallery->PixelRgba(boxLeft + 2, boxTop + box.height / 2), box.At(2, box.height / 2), 3));
    int ticked = 0;
    for (int y = 6; y < box.height - 6; ++y) {
        for (int x = 6; x < box.width - 6; ++x) {
            if (!SameColour(gallery->PixelRgba(boxLeft + x, boxTop + y), box.At(x, y), 12)) ++ticked;
        }
    }
    EXPECT_GT(ticked, 40);
}

// The gallery is developer content: its key opens it only with the saved game's developer option; for a
// player the key does nothing and the main menu stays.
struct GalleryKeyCase {
    const char* name;
    bool dev;
    std::vector<std::string> afterKey;  // the screen's layers
};

void PrintTo(const GalleryKeyCase& c, std::ostream* out) { *out << c.name; }

const GalleryKeyCase kGalleryKeys[] = {
    {"dev", true, {"Gallery"}},
    {"player", false, {"MainMenuFon", "MyMainMenu"}},
};

class GalleryKey : public ::testing::TestWithParam<GalleryKeyCase> {};

TEST_P(GalleryKey, TheGalleryKeyOpensItOnlyWithTheDeveloperOption) {
    const GalleryKeyCase& expected = GetParam();
    GameDriver game(BuiltGameFolder());
    if (expected.dev) game.SetDevOption();
    std::vector<std::string> before, afterKey;
    game.At(30, [&] { before = ScreenLayerNames(); });
    game.OpenGalleryAt(40);
    game.At(170, [&] { afterKey = ScreenLayerNames(); });
    game.At(172, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(300), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(before, MainMenuLayers());
    EXPECT_EQ(afterKey, expected.afterKey);
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryKey, ::testing::ValuesIn(kGalleryKeys),
                         [](const ::testing::TestParamInfo<GalleryKeyCase>& info) { return info.param.name; });

}  // namespace
