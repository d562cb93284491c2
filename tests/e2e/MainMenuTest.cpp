// The game's front door: the program starts on the main menu over its sea, the view travels up to the Pantheon
// where the player's stones are lit and back, a teaching tip points at a button, and the menu's buttons lead on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/LuaState.h"
#include "core/Message.h"
#include "menus/MainMenuFon.h"
#include "menus/MyMainMenu.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/HandButtonSimple.h"
#include "ui/Layer.h"
#include "ui/ToolTip.h"

using namespace testing_support;

namespace {

MyMainMenu* Menu() {
    Layer* layer = Core::guiManager.getLayer("MyMainMenu");
    return layer ? dynamic_cast<MyMainMenu*>(layer->getWidget("MyMainMenu")) : nullptr;
}

MainMenuFon* Scene() {
    Layer* layer = Core::guiManager.getLayer("MainMenuFon");
    return layer ? dynamic_cast<MainMenuFon*>(layer->getWidget("MainMenuFon")) : nullptr;
}

TEST(MainMenu, TheGameStartsOnTheMenuAtSea) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> layers;
    game.At(30, [&] { layers = ScreenLayerNames(); });
    game.CaptureAt(60);
    game.At(62, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(200), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
    EXPECT_EQ(layers, (std::vector<std::string>{"MainMenuFon", "MyMainMenu"}));
    const platform::gpu::FrameImage* frame = game.Captured(60);
    ASSERT_NE(frame, nullptr);
    platform::gpu::WritePng(*frame, OutputDir() + "/main-menu-at-sea.png");
}

}  // namespace

namespace {

// A player of the first cycle on that stage, greeted anew by the menu.
void PlayerOnStage(int stage, int cycle) {
    DoString("gameInfo:AddNewPlayer('Ann') gameInfo:setStage(" + std::to_string(stage) + ") gameInfo:setLevel(1) " +
             "gameInfo:setNumber(1)");
    gameInfo.ActivePlayer().cycle = cycle;
    gameInfo.setNumShowSS(stage);
    DoString("MainMenuShown()");
}

TEST(MainMenu, TheAltarButtonTakesTheViewUpToThePantheonWithThePlayersStones) {
    GameDriver game(BuiltGameFolder());
    game.At(1, [] { PlayerOnStage(5, 1); });
    game.CaptureAt(20);
    game.ClickAt(30, 290, 600 - 32);  // the altar button
    game.CaptureAt(200);
    // A slot's light mask sweeps a shine over it every few seconds, won or not; the stones are looked at in
    // several frames, each without the slots shining then.
    const std::vector<int> topFrames{500, 530, 560, 590, 620};
    for (int frame : topFrames) game.CaptureAt(frame);
    std::vector<std::vector<bool>> shining(topFrames.size());
    for (size_t f = 0; f < topFrames.size(); ++f)
        game.At(topFrames[f], [&, f] {
            if (MainMenuFon* scene = Scene())
                for (const FonLightMask& mask : scene->LightMasks()) shining[f].push_back(mask.Shining());
        });
    std::vector<std::string> topLayers;
    float midView = 0.0f;
    int lit = -1;
    std::vector<FPoint> stones;
    game.At(200, [&] {
        if (MainMenuFon* scene = Scene()) midView = scene->Travel().skyY;
    });
    game.At(500, [&] {
        topLayers = ScreenLayerNames();
        if (MainMenuFon* scene = Scene()) {
            lit = scene->VisibleStones();
            for (const FonStone& stone : scene->Stones()) stones.push_back(stone.Centre());
        }
    });
    game.At(622, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(800), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    const platform::gpu::FrameImage* sea = game.Captured(20);
    const platform::gpu::FrameImage* mid = game.Captured(200);
    const platform::gpu::FrameImage* top = game.Captured(500);
    ASSERT_TRUE(sea && mid && top);
    platform::gpu::WritePng(*mid, OutputDir() + "/main-menu-mid-travel.png");
    platform::gpu::WritePng(*top, OutputDir() + "/main-menu-pantheon.png");

    // Mid-way the menu has slid away and the view is between the sea and the Pantheon: the sky passes.
    EXPECT_LT(midView, -600.0f);
    EXPECT_GT(midView, -2400.0f);
    auto sky = [](int r, int g, int b) { return b > 150 && b > r + 10; };
    EXPECT_GT(CountPixels(*mid, 0, 350, 800, 600, sky), 800 * 250 * 8 / 10);
    EXPECT_GT(CountChanged(*sea, *mid, 0, 0, 800, 600), 800 * 600 / 2);

    // At the Pantheon the altar menu stands over it; a player on the fifth stage has lit four stones, whose
    // faces shine pale, while the slots not yet won show their grey fragments.
    EXPECT_EQ(topLayers, std::vector<std::string>{"MainMenuFon"});
    ASSERT_EQ(lit, 4);
    ASSERT_EQ(stones.size(), 7u);
    auto brightness = [&](const platform::gpu::FrameImage& image, const FPoint& c) {
        int sum = 0, n = 0;
        for (int dy = -6; dy <= 6; dy += 3)
            for (int dx = -6; dx <= 6; dx += 3) {
                const std::uint32_t p = image.PixelRgba(static_cast<int>(c._x) + dx, 600 - static_cast<int>(c._y) + dy);
                sum += int(p >> 24) + int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF);
                ++n;
            }
        return sum / n;
    };
    // The light masks' soft flicker stays on: the won stones are held against the closed slots' mean.
    int compared = 0;
    for (size_t f = 0; f < topFrames.size(); ++f) {
        const platform::gpu::FrameImage* image = game.Captured(topFrames[f]);
        ASSERT_TRUE(image);
        ASSERT_EQ(shining[f].size(), 7u);
        int dimmestLit = 3 * 255, litSum = 0, litN = 0, unlitSum = 0, unlitN = 0;
        for (int i = 0; i < 7; ++i) {
            if (shining[f][static_cast<size_t>(i)]) continue;
            const int b = brightness(*image, stones[static_cast<size_t>(i)]);
            if (i < lit) {
                dimmestLit = std::min(dimmestLit, b);
                litSum += b;
                ++litN;
            } else {
                unlitSum += b;
                ++unlitN;
            }
        }
        if (litN == 0 || unlitN == 0) continue;
        ++compared;
        const int litMean = litSum / litN, unlitMean = unlitSum / unlitN;
        EXPECT_GT(dimmestLit, unlitMean + 40) << "frame " << topFrames[f];
        EXPECT_GT(litMean, unlitMean + 80) << "frame " << topFrames[f];
    }
    EXPECT_GT(compared, 0);
    // The altar menu's parchment scroll at the right.
    EXPECT_GT(CountPixels(*top, 590, 200, 770, 380, Parchment), 180 * 180 / 2);
}

TEST(MainMenu, TheScreensaverTipPointsAtItsButtonOnANewStage) {
    GameDriver game(BuiltGameFolder());
    // A player who saw the tip on the first stage and has reached the second.
    game.At(1, [] {
        PlayerOnStage(2, 1);
        gameInfo.setNumShowSS(1);
        DoString("MainMenuShown()");
    });
    game.CaptureAt(10);
    game.CaptureAt(90);
    bool shown = false;
    Point arrow;
    game.At(90, [&] {
        if (MyMainMenu* menu = Menu()) {
            shown = menu->ScreenSaverTip() && menu->ScreenSaverTip()->IsShown();
            arrow = menu->ArrowPosition();
        }
    });
    game.At(92, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(200), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(arrow, Point(620, 25));
    const platform::gpu::FrameImage* before = game.Captured(10);
    const platform::gpu::FrameImage* tip = game.Captured(90);
    ASSERT_TRUE(before && tip);
    platform::gpu::WritePng(*tip, OutputDir() + "/main-menu-tip.png");
    // The tip's parchment window over the bottom of the scene, and the arrow over the screen-saver button.
    EXPECT_GT(CountPixels(*tip, 250, 440, 580, 550, Parchment) - CountPixels(*before, 250, 440, 580, 550, Parchment),
              330 * 110 / 2);
    EXPECT_GT(CountChanged(*before, *tip, 585, 520, 655, 580), 300) << "the arrow by the button";
}

}  // namespace

