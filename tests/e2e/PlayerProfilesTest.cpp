// A player made in the gallery is kept in the saved game and is there again in the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameDriver.h"
#include "core/Message.h"
#include "platform/window/Window.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

const int kGalleryButtonX = 400, kGalleryButtonY = 452;

std::string ListedPlayer() {
    Layer* layer = Core::guiManager.getLayer("Gallery");
    return layer ? layer->getWidget("PlayersList")->QueryState(Message("CurrentItem")).getData() : "";
}

TEST(PlayerProfiles, ANewPlayerIsSavedAndComesBack) {
    std::string savedGame;
    {
        GameDriver game(BuiltGameFolder());
        std::string listed;
        game.ClickAt(5, kGalleryButtonX, kGalleryButtonY);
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
    again.ClickAt(5, kGalleryButtonX, kGalleryButtonY);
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
}

}  // namespace
