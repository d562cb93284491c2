// A player made in the gallery is kept in the saved game and is there again in the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Message.h"
#include "platform/window/Window.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {


std::string ListedPlayer() {
    Layer* layer = Core::guiManager.getLayer("Gallery");
    return layer ? layer->getWidget("PlayersList")->QueryState(Message("CurrentItem")).getData() : "";
}

TEST(PlayerProfiles, ANewPlayerIsSavedAndComesBack) {
    std::string savedGame;
    {
        GameDriver game(BuiltGameFolder());
        game.SetDevOption();  // the gallery opens with the developer option
        std::string listed;
        game.OpenGalleryAt(5);
        game.At(100, [&] { game.TapKey("Z", platform::Window::ModShift); });
        game.At(102, [&] { game.TapKey("E"); });
        game.At(104, [&] { game.TapKey("D"); });
        game.At(106, [&] { game.TapKey("Return"); });
        game.At(120, [&] { listed = ListedPlayer(); });
        game.At(122, [&] { game.CloseWindow(); });
        EXPECT_EQ(game.Run(400), 0);
        const std::string log = game.LogText();
        EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
        EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
        EXPECT_EQ(listed, "Zed") << "the new player is listed and chosen";
        savedGame = ReadFile(game.UserDataFolder() + "/GameInfo.xml");
        EXPECT_NE(savedGame.find("<Player name=\"Zed\""), std::string::npos) << savedGame;
        EXPECT_NE(savedGame.find("<ActivePlayer name=\"Zed\" />"), std::string::npos) << savedGame;
    }

    GameDriver again(BuiltGameFolder());
    std::filesystem::create_directories(again.UserDataFolder());
    WriteFile(again.UserDataFolder() + "/GameInfo.xml", savedGame);
    std::string listed;
    again.OpenGalleryAt(5);
    again.At(110, [&] { listed = ListedPlayer(); });
    // Over the player's row the list's hint tells where the saved player stands: before the altar.
    again.At(112, [&] { again.MoveMouse(196, 247); });
    again.CaptureAt(190);
    again.At(192, [&] { again.CloseWindow(); });
    EXPECT_EQ(again.Run(400), 0);
    EXPECT_EQ(listed, "Zed") << "read back from the saved game";
    EXPECT_NE(again.LogText().find("Select player on load"), std::string::npos);
    const platform::gpu::FrameImage* gallery = again.Captured(190);
    ASSERT_NE(gallery, nullptr);
    platform::gpu::WritePng(*gallery, OutputDir() + "/gallery-saved-player.png");
    // The hint window stands to the right of the list over the dark sky, the altar's golden plinth on it.
    auto gold = [](int r, int g, int b) { return r > 190 && g > 120 && b < 110; };
    EXPECT_GT(CountPixels(*gallery, 385, 165, 430, 290, Parchment), 4000) << "the hint window's parchment";
    EXPECT_GT(CountPixels(*gallery, 440, 160, 515, 240, gold), 500) << "the altar on the hint";
    // The saved player's row is the chosen one, lettered light; the rows above are not.
    auto light = [](int r, int g, int b) { return r > 200 && g > 200 && b > 170; };
    EXPECT_GT(CountPixels(*gallery, 170, 238, 225, 257, light), 30) << "Zed's row is lit";
    EXPECT_EQ(CountPixels(*gallery, 165, 126, 225, 228, light), 0) << "no other row is";
}

}  // namespace

namespace {

// The bounding box of the pixels that differ between two frames (window pixels from the top-left).
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Box Difference(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, const Box& within) {
    Box box;
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) {
            const std::uint32_t p = a.PixelRgba(x, y), q = b.PixelRgba(x, y);
            int most = 0;
            for (int shift : {24, 16, 8}) most = std::max(most, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
            if (most < 24) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// The caret blinks after the typed name: at its brightest and when it is gone the frames differ only
// in it. It is a thin upright bar, not a digit that reads as part of the name ("Tester1").
TEST(PlayerProfiles, TheNameBeingTypedEndsInACaretBarNotAOne) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    game.OpenGalleryAt(5);
    int frame = 100;
    game.At(frame, [&] { game.TapKey("T", platform::Window::ModShift); });
    for (const char* key : {"E", "S", "T", "E", "R"}) {
        frame += 2;
        game.At(frame, [&game, key] { game.TapKey(key); });
    }
    // The caret's brightness is |sin(4 t)| from the last key: full after pi/8 s, none after pi/4 s.
    const int bright = frame + 24, dark = frame + 47;
    game.CaptureAt(bright);
    game.CaptureAt(dark);
    std::string typed;
    game.At(dark + 1, [&] {
        Layer* layer = Core::guiManager.getLayer("Gallery");
        if (layer) typed = layer->getWidget("NameEdit")->QueryState(Message("Text")).getData();
    });
    game.At(dark + 2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(400), 0);
    EXPECT_EQ(typed, "Tester");
    const platform::gpu::FrameImage* shown = game.Captured(bright);
    const platform::gpu::FrameImage* gone = game.Captured(dark);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(gone, nullptr);
    platform::gpu::WritePng(*shown, OutputDir() + "/gallery-name-caret.png");
    // The name's field: 446..746 across, 262..294 up from the bottom of the 800 by 600 screen.
    Box field;
    field.left = 446, field.right = 746, field.top = 600 - 294 - 8, field.bottom = 600 - 262 + 8;
    const Box caret = Difference(*shown, *gone, field);
    ASSERT_FALSE(caret.Empty()) << "the caret blinks";
    EXPECT_LE(caret.Width(), 5) << "a bar, from x " << caret.left << " to " << caret.right;
    EXPECT_GE(caret.Height(), 14) << "as tall as the letters, from y " << caret.top << " to " << caret.bottom;
    // Right of the name: the edit box starts at x 454.
    EXPECT_GT(caret.left, 454 + 40);
}

}  // namespace
