// What the game shows when its window steps back: paused under a veil, the pointer gone from it, the
// system's own pointer over its buttons; and the frames' time untouched by the loads the scripts ask for.
#include <gtest/gtest.h>

#include <chrono>

#include "GameDriver.h"
#include "GamePictures.h"
#include "app/MainWindow.h"
#include "core/LuaState.h"
#include "core/Timer.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"

using namespace testing_support;
using platform::Window;

namespace {

// The main menu's "Continue", window pixels; a place of open sky over the sea, away from the buttons.
const int kButtonX = kMenuButtonX;
const int kButtonY = kContinueY;
const int kSkyX = 470;
const int kSkyY = 240;

// The player's cursor option as the options screen sets it, from the first frame on (the saved game the
// program loads at start brings its own).
void SetCustomCursorOption(GameDriver& game, bool on) {
    game.At(1, [on] {
        application->SetCustomCursorOption(on);
        application->UpdateCursorVisibility();
    });
}

Window& GameWindow() { return application->GetMainWindow()->Window(); }

int Channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

TEST(WindowStates, AnInactiveWindowIsRepaintedUnderTheVeilWithPausedInTheMiddle) {
    GameDriver game(BuiltGameFolder());
    SetCustomCursorOption(game, false);  // the veil is compared with the picture under it, cursor or not
    bool pausedFlag = false;
    game.At(2, [&] { GameWindow().InjectWindowChange(Window::WindowChange::FocusGained); });
    game.CaptureAt(10);
    game.At(11, [&] {
        // Away, drawn again while away, and back: no frame runs in between.
        GameWindow().InjectWindowChange(Window::WindowChange::FocusLost);
        GameWindow().InjectWindowChange(Window::WindowChange::Exposed);
        GameWindow().InjectWindowChange(Window::WindowChange::FocusGained);
    });
    game.At(14, [&] { pausedFlag = application->IsInactive(); });
    game.CaptureAt(15);
    game.At(20, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_FALSE(pausedFlag) << "active again after the repaint";

    const platform::gpu::FrameImage* before = game.Captured(10);
    const platform::gpu::FrameImage* after = game.Captured(15);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(game.Repaints().size(), 1u);
    const platform::gpu::FrameImage& veiled = game.Repaints()[0];
    ASSERT_EQ(veiled.width, 800);
    platform::gpu::WritePng(veiled, OutputDir() + "/pause-veil.png");

    // 0xAF black over everything: what shows through is (255 - 175) / 255 of the picture.
    for (auto p : {std::make_pair(10, 10), std::make_pair(700, 80), std::make_pair(560, 400), std::make_pair(400, 530)}) {
        const std::uint32_t open = before->PixelRgba(p.first, p.second);
        const std::uint32_t dim = veiled.PixelRgba(p.first, p.second);
        for (int shift : {24, 16, 8}) {
            EXPECT_NEAR(Channel(dim, shift), Channel(open, shift) * 80 / 255, 3)
                << p.first << "," << p.second << ": " << ColourText(dim) << " over " << ColourText(open);
        }
    }
    // The word in the middle, in the light gold of its font, and only there.
    int bright = 0, brightElsewhere = 0;
    for (int y = 250; y < 350; ++y) {
        for (int x = 300; x < 500; ++x) {
            if (Channel(veiled.PixelRgba(x, y), 24) > 200) ++bright;
        }
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 800; x += 2) {
            if (Channel(veiled.PixelRgba(x, y), 24) > 200) ++brightElsewhere;
        }
    }
    EXPECT_GT(bright, 100);
    EXPECT_EQ(brightElsewhere, 0);
    // Active again, the frames show the screen without the veil.
    EXPECT_TRUE(SameColour(after->PixelRgba(10, 10), before->PixelRgba(10, 10), 2));
    EXPECT_EQ(CountIn(game.LogText(), "not found"), 0) << game.LogText();
}

TEST(WindowStates, ThePointerLeavingTheWindowTakesTheCustomCursorWithIt) {
    GameDriver game(BuiltGameFolder());
    SetCustomCursorOption(game, true);
    bool drawnInside = false, drawnOutside = true, systemOutside = false, drawnBack = false;
    game.CaptureAt(1);
    game.At(2, [&] { game.MoveMouse(kSkyX, kSkyY); });
    game.CaptureAt(6);
    game.At(7, [&] { drawnInside = application->IsCustomCursorShown() && !Window::IsSystemCursorShown(); });
    game.At(8, [&] { GameWindow().InjectWindowChange(Window::WindowChange::PointerLeft); });
    game.CaptureAt(12);
    game.At(13, [&] {
        drawnOutside = application->IsCustomCursorShown();
        systemOutside = Window::IsSystemCursorShown();
    });
    game.At(14, [&] { game.MoveMouse(kSkyX + 20, kSkyY); });
    game.At(18, [&] {
        drawnBack = application->IsCustomCursorShown();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_TRUE(drawnInside);
    EXPECT_FALSE(drawnOutside);
    EXPECT_TRUE(systemOutside);
    EXPECT_TRUE(drawnBack);

    // The arrow's body lies a few pixels below and right of the point; outside, the sky shows there as it did
    // before the pointer came.
    const platform::gpu::FrameImage* before = game.Captured(1);
    const platform::gpu::FrameImage* inside = game.Captured(6);
    const platform::gpu::FrameImage* outside = game.Captured(12);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(outside, nullptr);
    const int x = kSkyX + 4, y = kSkyY + 12;
    EXPECT_FALSE(SameColour(inside->PixelRgba(x, y), before->PixelRgba(x, y), 8)) << ColourText(inside->PixelRgba(x, y));
    EXPECT_TRUE(SameColour(outside->PixelRgba(x, y), before->PixelRgba(x, y), 4)) << ColourText(outside->PixelRgba(x, y));
}

TEST(WindowStates, WithoutTheCustomCursorTheSystemsHandShowsOverTheButtons) {
    GameDriver game(BuiltGameFolder());
    SetCustomCursorOption(game, false);
    std::vector<Window::SystemCursor> seen;
    auto look = [&] { seen.push_back(GameWindow().CurrentSystemCursor()); };
    game.At(2, [&] { game.MoveMouse(kSkyX, kSkyY); });
    game.At(5, look);
    game.At(6, [&] { game.MoveMouse(kButtonX, kButtonY); });
    game.At(9, look);
    game.At(10, [&] { game.MoveMouse(kSkyX, kSkyY); });
    game.At(13, look);
    game.At(14, [&] {
        EXPECT_FALSE(application->IsCustomCursorShown());
        EXPECT_TRUE(Window::IsSystemCursorShown());
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_EQ(seen, (std::vector<Window::SystemCursor>{Window::SystemCursor::Arrow, Window::SystemCursor::Hand,
                                                        Window::SystemCursor::Arrow}));
}

TEST(WindowStates, TheWindowShowsTheGamesIcon) {
    GameDriver game(BuiltGameFolder());
    int iconWidth = 0;
    game.At(2, [&] {
        iconWidth = GameWindow().IconWidth();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_EQ(iconWidth, 128);
}

// A load the scripts ask for stands outside the frame's time: the application's timer waits meanwhile.
TEST(WindowStates, ResourceLoadsDoNotCountAsFrameTime) {
    GameDriver game(BuiltGameFolder());
    double loadSeconds = 0.0;
    float step = 0.0f;
    game.At(5, [&] {
        Timer& timer = application->GetTimer();
        timer.Stop();
        timer.Start();
        auto start = std::chrono::steady_clock::now();
        // Released and loaded again, so that the pictures are really read each time.
        for (int i = 0; i < 5; ++i) DoString("ReleaseResourceGroup(\"Start\") UploadResourceGroup(\"Start\")");
        loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        step = timer.Stop();
        timer.Start();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    ASSERT_GT(loadSeconds, 0.0);
    EXPECT_LT(step, loadSeconds / 4) << "the loads took " << loadSeconds << " s";
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
}

}  // namespace
