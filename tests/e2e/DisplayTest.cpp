// The game on X11 itself: the screensaver preview drawn inside a window another program made, and a
// display that goes away under a running game. Both run on an X server of the test's own; machines
// without Xvfb skip them. Where the display lends no windows, the preview says so and ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ChildGame.h"
#include "GameDriver.h"
#include "GamePictures.h"
#include "XServer.h"
#include "platform/registry/RegistryKey.h"
#include "platform/window/Window.h"

#if defined(ORVANDEL_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

using namespace testing_support;

namespace {

struct DisplayRun : ::testing::Test {
    TempDir dir;
    std::string folder = CopyGameFolder(dir / "game");
    std::string home = dir / "home";
    std::string marker = dir / "started";

    // The screensaver switched on in the options, as the game's options screen leaves it.
    void SwitchScreensaverOn() {
        ScopedEnv config("XDG_CONFIG_HOME", home + "/config");
        ASSERT_TRUE(platform::RegistryKey::GameKey().WriteNumber(platform::kScreenSaverValue, 1));
    }
};

TEST_F(DisplayRun, WithoutX11ThePreviewSaysItIsNotAvailableAndEnds) {
    SwitchScreensaverOn();
    ChildGame game(folder + "/orvandel", home);
    ASSERT_TRUE(game.Start({"/p", "1234"}));
    EXPECT_EQ(game.Wait(120), 0);
    const std::string log = ReadFile(game.LogPath());
    EXPECT_EQ(CountIn(log, "The preview inside window 1234 is not available on this display"), 1) << log;
    EXPECT_EQ(CountIn(log, "Application start!"), 0);
}

#if defined(ORVANDEL_HAVE_X11)

bool ServerOrSkip(XServer& server) {
    if (!XServer::Available()) return false;
    return server.Start();
}

// The host's picture, as the display holds it.
platform::gpu::FrameImage Grab(Display* display, Window window, int width, int height) {
    platform::gpu::FrameImage image;
    XImage* grabbed = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!grabbed) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(grabbed, x, y);
            std::uint8_t* out = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            out[0] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
            out[1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            out[2] = static_cast<std::uint8_t>(p & 0xFF);
            out[3] = 0xFF;
        }
    }
    XDestroyImage(grabbed);
    return image;
}

// Pixels of a picture that pass a test of their red, green and blue.
int CountColour(const platform::gpu::FrameImage& picture, bool (*test)(int r, int g, int b)) {
    int count = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) count += test(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]);
    return count;
}

// The window's picture once `drawn` finds it drawn, the game's last one when the game ends first or two minutes pass.
platform::gpu::FrameImage GrabWhenDrawn(Display* x, Window window, int width, int height, ChildGame& game,
                                        const std::function<bool(const platform::gpu::FrameImage&)>& drawn) {
    platform::gpu::FrameImage picture;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end && game.Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = Grab(x, window, width, height);
        if (drawn(picture)) break;
    }
    return picture;
}

bool White(int r, int g, int b) { return r + g + b == 3 * 255; }
bool Black(int r, int g, int b) { return r + g + b == 0; }
bool NearlyBlack(int r, int g, int b) { return r + g + b < 24; }

// The first country as the screensaver shows it in a picture of the screen (scaled down by shrink): the scene
// and not the still picture of the stage, and a later picture differs in the moving parts of the scene.
void ExpectTheLivingFirstCountry(const std::string& folder, Display* x, Window window,
                                 const platform::gpu::FrameImage& picture, int shrink, ChildGame& game) {
    GamePicture still;
    ASSERT_TRUE(still.Load(folder + "/textures/stage_1.jpg"));
    int unlike = 0, looked = 0;
    for (int y = 4; y < picture.height; y += 8) {
        for (int x0 = 4; x0 < picture.width; x0 += 8, ++looked) {
            if (!SameColour(picture.PixelRgba(x0, y), still.At(x0 * shrink, y * shrink), 24)) ++unlike;
        }
    }
    EXPECT_GT(unlike, looked / 2) << "the still picture of the stage is on show";
    const int enough = picture.width * picture.height / 200;
    platform::gpu::FrameImage later = GrabWhenDrawn(x, window, picture.width, picture.height, game,
        [&](const platform::gpu::FrameImage& p) {
            return CountChanged(picture, p, 0, 0, picture.width, picture.height, 24) > enough;
        });
    EXPECT_GT(CountChanged(picture, later, 0, 0, picture.width, picture.height, 24), enough) << "the scene stands still";
}

TEST_F(DisplayRun, ThePreviewDrawsTheScreensaverInsideTheHostsWindow) {
    XServer server;
    if (!ServerOrSkip(server)) GTEST_SKIP() << "no Xvfb on this machine (Debian package xvfb): the preview is not tried";
    SwitchScreensaverOn();
    ScopedEnv display("DISPLAY", server.Display());
    Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(x, nullptr);
    // The host: a white window of another program, as a desktop's screensaver settings show one.
    const int width = 400, height = 300;
    Window host = XCreateSimpleWindow(x, DefaultRootWindow(x), 50, 50, width, height, 0, 0,
                                      WhitePixel(x, DefaultScreen(x)));
    XMapWindow(x, host);
    XSync(x, False);

    ChildGame game(folder + "/orvandel", home);
    game.SetVideoDriver("x11");
    ASSERT_TRUE(game.Start({"/p", std::to_string(host)}));
    // Drawn once the white is gone and the main menu shows (the frames before it are black).
    platform::gpu::FrameImage picture = GrabWhenDrawn(x, host, width, height, game, [&](const platform::gpu::FrameImage& p) {
        return CountColour(p, White) < width * height / 100 && CountColour(p, Black) < width * height / 2;
    });
    const int white = CountColour(picture, White);
    ASSERT_TRUE(game.Running()) << ReadFile(game.LogPath());
    ASSERT_EQ(picture.width, width);
    platform::gpu::WritePng(picture, OutputDir() + "/screensaver-preview.png");
    EXPECT_LT(white, width * height / 100);

    // The whole 800 by 600 screen at half size: the first country, the one a new game's screensaver shows, living
    // its hour of the day: not the still picture of its levels, and its water and clouds move.
    ExpectTheLivingFirstCountry(folder, x, host, picture, 2, game);

    game.Terminate();
    EXPECT_EQ(game.Wait(120), 0);
    const std::string log = ReadFile(game.LogPath());
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1) << log;
    // The host's window is the host's: it is still there after the preview ended.
    XWindowAttributes attributes;
    EXPECT_NE(XGetWindowAttributes(x, host, &attributes), 0);
    XDestroyWindow(x, host);
    XCloseDisplay(x);
}

// "/s" from the command line: the first country of a new game fills the whole screen, and a moved mouse ends it.
TEST_F(DisplayRun, TheScreensaverFillsTheScreenAndAMovedMouseEndsIt) {
    XServer server;
    if (!ServerOrSkip(server)) GTEST_SKIP() << "no Xvfb on this machine (Debian package xvfb): the screensaver is not tried";
    SwitchScreensaverOn();
    ScopedEnv display("DISPLAY", server.Display());
    Display* x = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(x, nullptr);
    const Window root = DefaultRootWindow(x);
    const int width = 800, height = 600;

    ChildGame game(folder + "/orvandel", home);
    game.SetVideoDriver("x11");
    ASSERT_TRUE(game.Start({"/s"}));
    // Drawn once the screen is no longer black.
    platform::gpu::FrameImage picture = GrabWhenDrawn(x, root, width, height, game, [&](const platform::gpu::FrameImage& p) {
        return CountColour(p, NearlyBlack) < width * height / 10;
    });
    const int black = CountColour(picture, NearlyBlack);
    ASSERT_TRUE(game.Running()) << ReadFile(game.LogPath());
    platform::gpu::WritePng(picture, OutputDir() + "/screensaver-full-screen.png");
    EXPECT_LT(black, width * height / 10);
    ExpectTheLivingFirstCountry(folder, x, root, picture, 1, game);

    XWarpPointer(x, None, root, 0, 0, 0, 0, 100, 100);
    XSync(x, False);
    XWarpPointer(x, None, root, 0, 0, 0, 0, 300, 250);
    XSync(x, False);
    EXPECT_EQ(game.Wait(120), 0) << "the moved mouse did not end the screensaver";
    XCloseDisplay(x);
}

// Full screen asked for on a display of 1024 by 768 where no window manager carries it out: the window
// stays 800 by 600, and the whole main menu must still be drawn in it, not the lower-left part of
// a picture enlarged for the screen.
TEST_F(DisplayRun, AltEnterThatNoWindowManagerCarriesOutKeepsTheWholePictureInTheWindow) {
    XServer server;
    if (!XServer::Available() || !server.Start("1024x768x24"))
        GTEST_SKIP() << "no Xvfb on this machine (Debian package xvfb): full screen is not tried";
    ScopedEnv display("DISPLAY", server.Display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // The main menu's frame: each picture and a point of it that nothing covers, in window pixels (the
    // pictures stand at the frame's places: the top bar at the top, the side bars from 16 down, the bottom bar
    // from 500 down).
    struct FramePoint {
        const char* picture;
        int x, y;      // in the window
        int top, left;  // where the picture's top-left corner stands in the window
    };
    const FramePoint framePoints[] = {{"menu_top.png", 400, 8, 0, 0},     {"menu_top.png", 20, 8, 0, 0},
                                      {"menu_left.png", 10, 300, 16, 0},  {"menu_bottom.png", 20, 590, 500, 0},
                                      {"menu_bottom.png", 780, 590, 500, 0}};
    GameDriver game(folder);
    game.At(20, [&] { game.TapKey("Return", platform::Window::ModAlt); });
    game.CaptureAt(18);
    game.CaptureAt(40);
    game.At(42, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_EQ(CountIn(game.LogText(), "Alt+Enter pressed"), 1);
    for (int frame : {18, 40}) {
        SCOPED_TRACE(frame);
        const platform::gpu::FrameImage* picture = game.Captured(frame);
        ASSERT_NE(picture, nullptr);
        platform::gpu::WritePng(*picture, OutputDir() + "/alt-enter-without-window-manager-" + std::to_string(frame) + ".png");
        EXPECT_EQ(picture->width, 800);
        EXPECT_EQ(picture->height, 600);
        // The menu's frame at its places, corners included.
        for (const FramePoint& p : framePoints) {
            GamePicture frame;
            ASSERT_TRUE(frame.Load(folder + "/textures/MainMenu/" + p.picture));
            std::uint32_t drawn = picture->PixelRgba(p.x, p.y);
            std::uint32_t expected = frame.At(p.x - p.left, p.y - p.top);
            EXPECT_TRUE(SameColour(drawn, expected, 12))
                << p.picture << " " << p.x << "," << p.y << ": " << ColourText(drawn) << " drawn, " << ColourText(expected);
        }
    }
}

TEST_F(DisplayRun, APreviewWhoseHostIsNotThereEnds) {
    XServer server;
    if (!ServerOrSkip(server)) GTEST_SKIP() << "no Xvfb on this machine (Debian package xvfb): the preview is not tried";
    SwitchScreensaverOn();
    ScopedEnv display("DISPLAY", server.Display());
    ChildGame game(folder + "/orvandel", home);
    game.SetVideoDriver("x11");
    ASSERT_TRUE(game.Start({"/p", "12345"}));
    EXPECT_EQ(game.Wait(120), 0);
    const std::string log = ReadFile(game.LogPath());
    EXPECT_GE(CountIn(log, "The preview cannot be drawn inside window 12345"), 1) << log;
}

TEST_F(DisplayRun, LosingTheDisplayEndsTheGameAsACloseDoes) {
    XServer server;
    if (!ServerOrSkip(server)) GTEST_SKIP() << "no Xvfb on this machine (Debian package xvfb): the display is not lost";
    ScopedEnv display("DISPLAY", server.Display());
    WriteFile(folder + "/start_local.lua",
              "dofile(\"start.lua\")\nlocal mark = io.open(\"" + marker + "\", \"w\")\nmark:close()\n");
    ChildGame game(folder + "/orvandel", home);
    game.SetVideoDriver("x11");
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForFile(marker, 120)) << ReadFile(game.LogPath());
    // A few frames on the display first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(game.Running());
    server.Kill();
    EXPECT_EQ(game.Wait(120), 0);
    const std::string log = ReadFile(game.LogPath());
    EXPECT_EQ(CountIn(log, "The connection to the display was lost"), 1) << log;
    EXPECT_EQ(CountIn(log, "Application shutdown!"), 1) << log;
    EXPECT_EQ(CountIn(log, "FATAL ERROR"), 0) << log;
}

#endif

}  // namespace
