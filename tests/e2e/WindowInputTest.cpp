// What the window does with keys: Alt+Enter switches the mode, developer keys run their scripts.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "GameDriver.h"
#include "core/LuaState.h"
#include "app/MainWindow.h"
#include "platform/window/Window.h"
#include "state/GameInfo.h"

using namespace testing_support;

namespace {

// The game state outlives a run; what a test changes there it puts back.
struct GameStateFlags {
    // Both values are read when the guard is constructed, so it has to be declared before a test
    // changes either flag; declared first, it is also destroyed last, after the driver.
    bool fullscreen = gameInfo.getFullscreen();
    bool dev = gameInfo.getDevOption();
    ~GameStateFlags() {
        gameInfo.setFullscreen(fullscreen);
        gameInfo.setDevOption(dev);
    }
};

TEST(WindowInput, AltEnterSwitchesToFullScreenAndBackAndTheOptionFollows) {
    GameStateFlags keep;
    gameInfo.setFullscreen(false);
    GameDriver game(BuiltGameFolder());
    std::vector<bool> seen;
    auto look = [&] {
        seen.push_back(application->IsFullscreen());
        seen.push_back(gameInfo.getFullscreen());
        // Mode 0 is the full-screen one here: this entry is expected to be true only together with
        // the two above it.
        seen.push_back(application->GetMainWindow()->WindowMode() == 0);
    };
    game.At(3, look);
    game.At(4, [&] { game.TapKey("Return", platform::Window::ModAlt); });
    game.At(10, look);
    game.At(11, [&] { game.TapKey("Return", platform::Window::ModAlt); });
    game.At(20, look);
    game.At(22, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    // Three looks of three values each: windowed at frame 3, full screen at frame 10, windowed
    // again at frame 20.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, true, true, false, false, false}));
    EXPECT_EQ(CountIn(game.LogText(), "Alt+Enter pressed"), 2);
    EXPECT_GE(game.MainLoopFrames(), 22);
}

TEST(WindowInput, DeveloperKeysRunTheirScriptsOnlyWithTheDevOption) {
    GameStateFlags keep;
    TempDir copy;
    std::string folder = CopyGameFolder(copy / "game");
    // The script counts its own runs in a Lua global, which stays nil until the first one.
    WriteFile(folder + "/KeyMap.xml", "<KeyMap><Key key='K' script='devKeyRan = (devKeyRan or 0) + 1'/></KeyMap>");
    gameInfo.setDevOption(false);
    GameDriver game(folder);
    int ran = -1;
    game.At(3, [&] { game.TapKey("K"); });
    game.At(8, [&] {
        gameInfo.setDevOption(true);
        game.TapKey("K");
    });
    game.At(14, [&] {
        lua_State* L = GetLuaState();
        lua_getglobal(L, "devKeyRan");
        // A nil global gives 0, while -1 means this step never ran.
        ran = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
        lua_pop(L, 1);
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(100), 0);
    // The press at frame 3, with the option off, must add nothing; the one at frame 8 adds 1. Were
    // both obeyed, this would be 2.
    EXPECT_EQ(ran, 1);
}

}  // namespace
