// The main road: the program starts, shows its main menu, takes a click and ends.
#include <gtest/gtest.h>

#include <fstream>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Log.h"
#include "state/GameInfo.h"

using namespace testing_support;

namespace {

// The main menu's "Exit", window pixels from the top-left, and its picture's size.
const int kButtonX = kMenuButtonX;
const int kButtonY = kExitY;

// Error entries with this title (each also leaves an assertion report that repeats it).
int Errors(const GameDriver& game, const std::string& title) {
    int count = 0;
    for (const auto& entry : game.LogEntries()) count += entry.IsError() && entry.title == title;
    return count;
}

TEST(FirstLayer, ShowsTheMainMenuWithTheCustomCursorAndItsExitEndsTheGame) {
    GameDriver game(BuiltGameFolder());
    gameInfo.setCustomCursor(true);
    game.CaptureAt(20);
    game.At(22, [&] { game.MoveMouse(120, 150); });
    game.CaptureAt(30);
    game.At(40, [&] { game.MoveMouse(kButtonX, kButtonY); });
    game.CaptureAt(70);
    game.At(80, [&] { game.Press(kButtonX, kButtonY); });
    game.At(82, [&] { game.Release(kButtonX, kButtonY); });

    EXPECT_EQ(game.Run(600), 0);
    EXPECT_FALSE(game.HitFrameLimit()) << "the button did not close the game";
    EXPECT_LT(game.MainLoopFrames(), 90);

    std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Application start!"), 1);
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1);
    EXPECT_LT(log.find("Application start!"), log.find("Application shutdown!"));
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    const platform::gpu::FrameImage* noMouse = game.Captured(20);
    const platform::gpu::FrameImage* frame = game.Captured(30);
    ASSERT_NE(noMouse, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width, 800);
    ASSERT_EQ(frame->height, 600);
    platform::gpu::WritePng(*frame, OutputDir() + "/first-layer.png");

    GamePicture button, buttonActive, cursor;
    ASSERT_TRUE(button.Load(BuiltGameFolder() + "/textures/MainMenu/menu_exit_normal.png"));
    ASSERT_TRUE(buttonActive.Load(BuiltGameFolder() + "/textures/MainMenu/menu_exit_active.png"));
    ASSERT_TRUE(cursor.Load(BuiltGameFolder() + "/textures/cur_normal.png"));
    // A point of the button's upper edge left of its caption, in the picture and on the screen.
    const int inX = 40, inY = 10;
    const int left = kButtonX - button.width / 2, top = kButtonY - button.height / 2;
    EXPECT_TRUE(SameColour(frame->PixelRgba(left + inX, top + inY), button.At(inX, inY), 2))
        << ColourText(frame->PixelRgba(left + inX, top + inY)) << " vs " << ColourText(button.At(inX, inY));
    // The arrow's body lies below and right of its point, which is on the mouse.
    EXPECT_TRUE(SameColour(frame->PixelRgba(120 - 1 + 3, 150 - 1 + 8), cursor.At(3, 8), 2))
        << ColourText(frame->PixelRgba(122, 157)) << " vs " << ColourText(cursor.At(3, 8));
    EXPECT_FALSE(SameColour(frame->PixelRgba(122, 157), noMouse->PixelRgba(122, 157), 10));

    // With the mouse over it, the button has faded to its active picture.
    const platform::gpu::FrameImage* hovered = game.Captured(70);
    ASSERT_NE(hovered, nullptr);
    EXPECT_FALSE(SameColour(button.At(inX, inY), buttonActive.At(inX, inY), 2)) << "two looks to tell apart";
    EXPECT_TRUE(SameColour(hovered->PixelRgba(left + inX, top + inY), buttonActive.At(inX, inY), 2))
        << ColourText(hovered->PixelRgba(left + inX, top + inY)) << " vs " << ColourText(buttonActive.At(inX, inY));
}

TEST(FirstLayer, ZeroSplashesShowOnlyTheLoadingBackgroundFadingIn) {
    GameDriver game(BuiltGameFolder());
    game.At(3, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    // Half a second of fade at 60 frames a second, then the frame in which the widget ends the loop.
    EXPECT_EQ(game.SplashFrames(), 31);
    EXPECT_GE(game.MainLoopFrames(), 3);
    EXPECT_EQ(CountIn(game.LogText(), "Splashes.xml"), 0);
}

struct BrokenGameFolder : ::testing::Test {
    TempDir copy;
    std::string folder = CopyGameFolder(copy / "game");
};

TEST_F(BrokenGameFolder, AStartScriptThatFailsIsLoggedAndTheGameStillEndsCleanly) {
    std::string script = ReadFile(folder + "/start.lua");
    WriteFile(folder + "/start.lua", "local broken = nil\nbroken.field = 1\n" + script);
    GameDriver game(folder);
    EXPECT_EQ(game.Run(20), 0);
    EXPECT_TRUE(game.HitFrameLimit());
    std::string log = game.LogText();
    EXPECT_EQ(Errors(game, "LUA: Ошибка выполнения"), 1) << log;
    // The shut-down still asks the script for the current screen, and goes on without it.
    EXPECT_EQ(Errors(game, "LUA: Ошибка вызова [getCurrentLayer]"), 1) << log;
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1);
}

TEST_F(BrokenGameFolder, WithoutSplashesXmlTheStartGoesOn) {
    std::remove((folder + "/Splashes.xml").c_str());
    GameDriver game(folder);
    game.At(2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_FALSE(game.HitFrameLimit());
    std::string log = game.LogText();
    EXPECT_NE(log.find("No layer &quot;Splashes&quot;"), std::string::npos) << log;
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1);
}

TEST_F(BrokenGameFolder, ASplashLayerWithoutItsWidgetIsSkipped) {
    WriteFile(folder + "/Splashes.xml",
              "<Layers><Layer name='Splashes'><Handler>none</Handler><Controls/></Layer></Layers>");
    GameDriver game(folder);
    game.At(2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_NE(game.LogText().find("has no splash widget"), std::string::npos);
}

TEST_F(BrokenGameFolder, ASettingsPathOutOfTheGameFolderIsIgnored) {
    std::ofstream(folder + "/settings.ini", std::ios::app) << "\npath=../elsewhere\n";
    GameDriver game(folder);
    game.At(2, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    std::string log = game.LogText();
    EXPECT_NE(log.find("leads out of the game's folder"), std::string::npos) << log;
    // Still in the game's folder: the first script ran and its screen was there to close.
    EXPECT_EQ(CountIn(log, "LUA:"), 0) << log;
}

TEST_F(BrokenGameFolder, WithoutCursorAndBorderPicturesTheGameRunsWithoutThem) {
    for (const char* name : {"cur_normal.png", "cur_active.png", "cur_press.png", "wide_left.png", "widep_left.jpg"}) {
        std::remove((folder + "/textures/" + name).c_str());
    }
    bool customCursor = gameInfo.getCustomCursor();
    gameInfo.setCustomCursor(true);
    GameDriver game(folder);
    game.CaptureAt(1);
    game.At(2, [&] { game.MoveMouse(470, 240); });
    game.CaptureAt(10);
    EXPECT_EQ(game.Run(20), 0);
    gameInfo.setCustomCursor(customCursor);
    std::string log = game.LogText();
    // Each missing picture is told once, not again in every frame that would have drawn it.
    EXPECT_LE(CountIn(log, "cur_normal.png"), 2) << log;
    EXPECT_EQ(CountIn(log, Log::EscapeHtml("Не вызван Upload")), 0) << log;
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1);
    // Nothing is drawn at the pointer: the sky there is as it was before the pointer came.
    const platform::gpu::FrameImage* before = game.Captured(1);
    const platform::gpu::FrameImage* frame = game.Captured(10);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(SameColour(frame->PixelRgba(472, 247), before->PixelRgba(472, 247), 4));
}

}  // namespace
