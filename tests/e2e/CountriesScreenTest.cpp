// The country screens in the running game: the gallery's "Countries" screen shows Troy at noon (its slider at
// the middle) and at midnight, and in the rain, Babylon at midnight and noon, the other five countries at noon and
// midnight, Phoenicia under lightning, and then the map's water; the stages' screens have their
// country behind the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/Message.h"
#include "fx/PlaneRain.h"
#include "map/Babylon.h"
#include "map/Greece.h"
#include "map/Phoenicia.h"
#include "render/RectangleTexture.h"
#include "map/Troy.h"
#include "StageField.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/Widget.h"

using namespace testing_support;

namespace {

// The gallery's button on the main menu, the gallery's "Countries" button and the middle of the hour
// slider's track, window pixels from the top-left.
const int kCountriesButtonX = 392, kCountriesButtonY = 475;
const int kNoonX = 406, kNoonY = 28;
const int kNextX = 688, kNextY = 564;
// The gallery's countries after Troy and Babylon, before the map's water.
const char* const kOthers[] = {"Rome", "Greece", "Phoenicia", "EgyptNew", "Karfagen"};
const int kOtherCountries = 5;

// The mean of red, green and blue over a grid of the picture below the slider.
double Brightness(const platform::gpu::FrameImage& frame) {
    double sum = 0;
    int n = 0;
    for (int y = 80; y < 520; y += 8)
        for (int x = 0; x < 800; x += 8) {
            const std::uint32_t p = frame.PixelRgba(x, y);
            sum += ((p >> 24) & 255) + ((p >> 16) & 255) + ((p >> 8) & 255);
            n += 3;
        }
    return sum / n;
}

int Differing(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b) {
    int different = 0;
    for (int y = 80; y < 520; y += 8)
        for (int x = 0; x < 800; x += 8) different += !SameColour(a.PixelRgba(x, y), b.PixelRgba(x, y), 24);
    return different;
}

struct Sky {
    int red = 0, green = 0, blue = 0;
};

Sky SkyOf(const platform::gpu::FrameImage& frame) {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 100; y < 150; y += 4)
        for (int x = 300; x < 420; x += 4) {
            const std::uint32_t p = frame.PixelRgba(x, y);
            r += (p >> 24) & 255;
            g += (p >> 16) & 255;
            b += (p >> 8) & 255;
            ++n;
        }
    return Sky{int(r / n), int(g / n), int(b / n)};
}

int ColourSum(std::uint32_t p) { return int((p >> 24) & 255) + int((p >> 16) & 255) + int((p >> 8) & 255); }

// The mean of red + green + blue over a box of window pixels.
double BoxBrightness(const platform::gpu::FrameImage& frame, int left, int top, int right, int bottom) {
    double sum = 0;
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++n) sum += ColourSum(frame.PixelRgba(x, y));
    return n ? sum / n : 0.0;
}

Widget* Gallery(const char* name) { return Core::guiManager.getLayer("Countries")->getWidget(name); }
Troy* GalleryTroy() { return dynamic_cast<Troy*>(Gallery("Troy")); }

TEST(CountryScreens, NoonMidnightAndRain) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    float noonTime = -1.0f;
    std::string hourShown;
    std::string stageBackgrounds;
    std::string pressTakers;
    game.OpenGalleryAt(5);
    game.ClickAt(100, kCountriesButtonX, kCountriesButtonY);
    game.ClickAt(170, kNoonX, kNoonY);
    game.At(176, [&] {
        noonTime = GalleryTroy()->DayTime();
        hourShown = Core::guiManager.getLayer("Countries")->getWidget("CountryHour")->_text;
        for (int stage = 1; stage <= 7; ++stage) {
            Layer* layer = Core::guiManager.getLayer("StageLayer_" + std::to_string(stage));
            auto* country = dynamic_cast<Country::SuperCountry*>(layer->getWidget("Background"));
            stageBackgrounds += (stage > 1 ? " " : "") + (country ? country->CountryName() : std::string("-"));
            // A level's background lets every press through to the field: none is ever dragged.
            if (country && country->MouseDown(Point(400, 300))) pressTakers += country->CountryName();
        }
    });
    game.CaptureAt(178);
    game.At(179, [] { GalleryTroy()->AcceptMessage(Message("SetTime", "0.0")); });
    game.CaptureAt(184);
    game.At(185, [] {
        // A shower held at its height.
        PlaneRain& rain = ThePlaneRain();
        rain._raining = true;
        rain._paused = true;
        rain._phase = 0.5f;
        rain._maxIntensity = 2.5f;
    });
    game.CaptureAt(200);
    game.At(201, [&] { ThePlaneRain()._raining = false; });
    // "Countries" shows the next: Babylon, at midnight (the slider's hour is kept) and at noon.
    game.ClickAt(202, kNextX, kNextY);
    game.At(210, [] { Gallery("Babylon")->AcceptMessage(Message("SetTime", "0.0")); });
    game.CaptureAt(215);
    game.At(216, [] { Gallery("Babylon")->AcceptMessage(Message("SetTime", "0.5")); });
    game.CaptureAt(221);
    // And after the other five countries, the map's water.
    for (int i = 0; i < kOtherCountries + 1; ++i) game.ClickAt(222 + 6 * i, kNextX, kNextY);
    const int waterFrame = 222 + 6 * kOtherCountries + 13;
    game.CaptureAt(waterFrame);
    game.CaptureAt(waterFrame + 60);  // a second later
    game.At(waterFrame + 61, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(waterFrame + 160), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
    EXPECT_NEAR(noonTime, 0.5f, 0.02f) << "the slider's middle is noon";
    EXPECT_EQ(hourShown, "12:00");
    EXPECT_EQ(stageBackgrounds, "Rome Greece Troy Phoenicia Babylon EgyptNew Karfagen")
        << "the stages' country screens behind their fields";
    EXPECT_EQ(pressTakers, "") << "the stages' scenes are static";

    const char* names[] = {"troy-noon", "troy-midnight", "troy-rain", "babylon-midnight", "babylon-noon",
                           "water", "water-later"};
    const int frames[] = {178, 184, 200, 215, 221, waterFrame, waterFrame + 60};
    const platform::gpu::FrameImage* shots[7] = {};
    for (int i = 0; i < 7; ++i) {
        shots[i] = game.Captured(frames[i]);
        ASSERT_NE(shots[i], nullptr) << names[i];
        platform::gpu::WritePng(*shots[i], OutputDir() + "/country-" + names[i] + ".png");
    }
    const int cells = 100 * 55;
    // Noon is brighter than midnight and most of the picture changes between them.
    EXPECT_GT(Brightness(*shots[0]), Brightness(*shots[1]) + 30);
    EXPECT_GT(Differing(*shots[0], *shots[1]), cells / 2);
    // The sky above the temple, left of the moon: blue at noon, dark at midnight.
    const Sky noonSky = SkyOf(*shots[0]), nightSky = SkyOf(*shots[1]);
    EXPECT_GT(noonSky.blue, noonSky.red + 20);
    EXPECT_GT(noonSky.blue, 150);
    EXPECT_LT(nightSky.red + nightSky.green + nightSky.blue, 200);
    // The rain's streaks over the night scene.
    EXPECT_GT(Differing(*shots[2], *shots[1]), cells / 50);
    // Babylon: another place, and its noon brighter than its midnight.
    EXPECT_GT(Differing(*shots[4], *shots[0]), cells / 2);
    EXPECT_GT(Brightness(*shots[4]), Brightness(*shots[3]) + 30);
    EXPECT_GT(Differing(*shots[4], *shots[3]), cells / 2);
    // The map's water: blue light laid over itself, drifting.
    EXPECT_GT(Differing(*shots[5], *shots[1]), cells / 2);
    const Sky water = SkyOf(*shots[5]);
    EXPECT_GT(water.blue, water.red + 40);
    EXPECT_GT(Differing(*shots[5], *shots[6]), cells / 10);
}

// The gallery's other five countries, each at noon and at midnight: the day pictures and their light; every
// country its own place. Over Phoenicia at midnight a shower brings a lightning bolt into the sky.
TEST(CountryScreens, TheOtherFiveAtNoonAndMidnightAndLightningOverPhoenicia) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    std::string shown[kOtherCountries];
    FPoint bolt(-1.0f, -1.0f);
    int boltWidth = 0, boltHeight = 0;
    float boltScale = 1.0f;
    bool flashed = false;
    game.OpenGalleryAt(5);
    game.ClickAt(100, kCountriesButtonX, kCountriesButtonY);
    game.ClickAt(170, kNextX, kNextY);  // Babylon
    game.ClickAt(176, kNextX, kNextY);  // the first of the five
    int frame = 190;
    int noon[kOtherCountries] = {}, midnight[kOtherCountries] = {};
    int rainFrame = 0, firstFlashFrame = 0;
    const int flashFrames = 24;
    for (int i = 0; i < kOtherCountries; ++i) {
        const char* name = kOthers[i];
        // Rome's falls run a while first, so that their water has come all the way down.
        if (std::string(name) == "Rome") frame += 150;
        game.At(frame, [&, i, name] {
            for (const char* other : kOthers)
                if (Gallery(other)->_visible) shown[i] += other;
            Gallery(name)->AcceptMessage(Message("SetTime", "0.5"));
        });
        noon[i] = frame + 5;
        game.CaptureAt(noon[i]);
        game.At(frame + 6, [name] { Gallery(name)->AcceptMessage(Message("SetTime", "0.0")); });
        midnight[i] = frame + 11;
        game.CaptureAt(midnight[i]);
        frame += 12;
        if (std::string(name) == "Phoenicia") {
            game.At(frame, [] {
                // A shower held at its height, its next flash put off.
                PlaneRain& rain = ThePlaneRain();
                rain._raining = true;
                rain._paused = true;
                rain._phase = 0.5f;
                rain._maxIntensity = 2.5f;
                rain._nextLightning = 1000.0f;
            });
            rainFrame = frame + 20;
            game.CaptureAt(rainFrame);
            game.At(rainFrame + 1, [] {
                ThePlaneRain()._lightningTimer = 0.0f;
                ThePlaneRain()._nextLightning = 0.0f;
            });
            firstFlashFrame = rainFrame + 3;
            for (int f = firstFlashFrame; f < firstFlashFrame + flashFrames; ++f) game.CaptureAt(f);
            game.At(firstFlashFrame + 2, [&] {
                PlaneRain& rain = ThePlaneRain();
                flashed = rain._lightningActive;
                bolt = rain._boltPoint;
                if (rain._boltTexture) {
                    boltWidth = rain._boltTexture->_imageWidth;
                    boltHeight = rain._boltTexture->_imageHeight;
                    if (boltHeight > 0) boltScale = std::min(1.0f, (580.0f - bolt._y) / boltHeight - 0.05f);
                }
            });
            frame = firstFlashFrame + flashFrames;
            game.At(frame, [] {
                PlaneRain& rain = ThePlaneRain();
                rain._raining = false;
                rain._nextLightning = 1000.0f;
            });
            frame += 4;
        }
        game.ClickAt(frame, kNextX, kNextY);
        frame += 8;
    }
    game.At(frame, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(frame + 100), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;

    const int cells = 100 * 55;
    const platform::gpu::FrameImage* noonShots[kOtherCountries] = {};
    for (int i = 0; i < kOtherCountries; ++i) {
        SCOPED_TRACE(kOthers[i]);
        EXPECT_EQ(shown[i], kOthers[i]) << "one country at a time, in the gallery's order";
        const platform::gpu::FrameImage* day = game.Captured(noon[i]);
        const platform::gpu::FrameImage* night = game.Captured(midnight[i]);
        ASSERT_NE(day, nullptr);
        ASSERT_NE(night, nullptr);
        std::string file = kOthers[i];
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        platform::gpu::WritePng(*day, OutputDir() + "/country-" + file + "-noon.png");
        platform::gpu::WritePng(*night, OutputDir() + "/country-" + file + "-midnight.png");
        EXPECT_GT(Brightness(*day), Brightness(*night) + 25);
        EXPECT_GT(Differing(*day, *night), cells / 2);
        noonShots[i] = day;
    }
    // Phoenicia by day: no moon over the bay; where the crescent stands at night is the day sky of its row.
    const struct { int x, y; } crescent[] = {{597, 76}, {600, 84}, {598, 68}, {601, 80}};
    for (const auto& point : crescent) {
        const int moon = ColourSum(noonShots[2]->PixelRgba(point.x, point.y));
        const int sky = ColourSum(noonShots[2]->PixelRgba(440, point.y));
        EXPECT_LT(moon - sky, 40) << "the crescent's place (" << point.x << ", " << point.y << ") by day";
    }
    // Rome by day: each fall is a band of white water, clearly brighter than the rock on both sides of it.
    const struct { const char* name; int left, top, right, bottom; } falls[] = {
        {"the upper fall", 650, 140, 662, 250}, {"the cascade", 522, 292, 538, 326}, {"the weir", 330, 516, 390, 532}};
    for (const auto& fall : falls) {
        const int width = fall.right - fall.left;
        const double water = BoxBrightness(*noonShots[0], fall.left, fall.top, fall.right, fall.bottom);
        const double before = BoxBrightness(*noonShots[0], fall.left - width - 6, fall.top, fall.left - 6, fall.bottom);
        const double after = BoxBrightness(*noonShots[0], fall.right + 6, fall.top, fall.right + width + 6, fall.bottom);
        EXPECT_GT(water, std::max(before, after) + 90) << fall.name << ": water " << water << ", beside it " << before
                                                       << " and " << after;
    }
    // Each its own place: any two noons differ over most of the picture.
    for (int i = 0; i < kOtherCountries; ++i)
        for (int j = i + 1; j < kOtherCountries; ++j)
            EXPECT_GT(Differing(*noonShots[i], *noonShots[j]), cells / 3) << kOthers[i] << " / " << kOthers[j];

    // The bolt: within its picture's box the sky is far brighter than in the same rain a moment before.
    ASSERT_TRUE(flashed) << "a flash began";
    ASSERT_GT(boltWidth, 0) << "the bolt's picture";
    const platform::gpu::FrameImage* rain = game.Captured(rainFrame);
    ASSERT_NE(rain, nullptr);
    platform::gpu::WritePng(*rain, OutputDir() + "/country-phoenicia-rain.png");
    const int left = std::max(0, int(bolt._x)), right = std::min(800, int(bolt._x + boltWidth * boltScale));
    const int top = std::max(0, 600 - int(bolt._y + boltHeight * boltScale)), bottom = std::min(600, 600 - int(bolt._y));
    int best = -1, brightest = 0;
    for (int f = firstFlashFrame; f < firstFlashFrame + flashFrames; ++f) {
        const platform::gpu::FrameImage* shot = game.Captured(f);
        ASSERT_NE(shot, nullptr);
        int brighter = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2) {
                auto sum = [](std::uint32_t p) { return int((p >> 24) & 255) + int((p >> 16) & 255) + int((p >> 8) & 255); };
                brighter += sum(shot->PixelRgba(x, y)) > sum(rain->PixelRgba(x, y)) + 120;
            }
        if (brighter > brightest) {
            brightest = brighter;
            best = f;
        }
    }
    ASSERT_GE(best, 0) << "no frame of the flash shows the bolt";
    platform::gpu::WritePng(*game.Captured(best), OutputDir() + "/country-phoenicia-lightning.png");
    EXPECT_GT(brightest, 60) << "the bolt's bright core";
}

// A player in the second stage plays its first level: Greece's scene stands behind the field where the
// stage's picture stood.
TEST(CountryScreens, TheSecondStagesLevelShowsGreeceBehindTheField) {
    GameDriver game(BuiltGameFolder());
    bool greece = false;
    std::vector<std::string> inLevel;
    game.At(1, [] { MakeTesterAtStage(2); });
    game.ClickAt(5, kMenuButtonX, kContinueY);  // the menu: "Continue"
    game.CaptureAt(520);        // the titles are gone and the stones rest
    game.At(520, [&] {
        inLevel = ScreenLayerNames();
        Layer* layer = Core::guiManager.getLayer("StageLayer_2");
        greece = layer && dynamic_cast<Greece*>(layer->getWidget("Background"));
    });
    game.At(522, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(720), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(inLevel, (std::vector<std::string>{"StageLayer_2"}));
    EXPECT_TRUE(greece);
    const platform::gpu::FrameImage* frame = game.Captured(520);
    ASSERT_NE(frame, nullptr);
    platform::gpu::WritePng(*frame, OutputDir() + "/country-greece-stage-2.png");
    GamePicture old;
    ASSERT_TRUE(old.Load(BuiltGameFolder() + "/textures/stage_2.jpg"));
    // Between the panels and the field, and right of the field: the scene, not the stage's old picture, and
    // a scene with things in it rather than a flat fill.
    int differing = 0, cells = 0, darkest = 255 * 3, brightest = 0;
    for (const int left : {280, 672}) {
        for (int y = 60; y < 560; y += 6) {
            for (int x = left; x < left + 56; x += 6) {
                const std::uint32_t p = frame->PixelRgba(x, y);
                differing += !SameColour(p, old.At(x, y), 24);
                const int sum = int((p >> 24) & 255) + int((p >> 16) & 255) + int((p >> 8) & 255);
                darkest = std::min(darkest, sum);
                brightest = std::max(brightest, sum);
                ++cells;
            }
        }
    }
    EXPECT_GT(differing, cells / 2);
    EXPECT_GT(brightest - darkest, 120);
}

}  // namespace
