// The gallery's effects screen: every effect the game starts by name, the rain held in a storm with
// its lightning, the round title and the ribbon, in the running game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "fx/PlaneRain.h"
#include "gallery/EffectsDemo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

struct Seen {
    std::vector<std::string> layers;
    std::vector<std::string> effects;  // the screen's running effects, in starting order
    float intensity = 0.0f;
    bool flash = false;
    size_t letters = 0;
    std::string caption;
};

Seen Look() {
    Seen seen;
    seen.layers = ScreenLayerNames();
    Layer* layer = Core::guiManager.getLayer("Effects");
    auto* stage = layer ? dynamic_cast<Gallery::EffectsDemo*>(layer->getWidget("Stage")) : nullptr;
    if (stage) {
        if (auto* effects = dynamic_cast<EffectsContainer*>(stage->_effects.get()))
            for (size_t i = 0; i < effects->Count(); ++i) seen.effects.push_back(effects->At(i)->Name());
        seen.letters = stage->Title().Letters().size();
        seen.caption = stage->Title().Caption();
    }
    seen.intensity = ThePlaneRain()._intensity;
    seen.flash = ThePlaneRain()._lightningActive;
    return seen;
}

double MeanBrightness(const platform::gpu::FrameImage& frame) {
    double sum = 0;
    for (int y = 0; y < 600; y += 4)
        for (int x = 0; x < 800; x += 4) {
            const std::uint32_t c = frame.PixelRgba(x, y);
            sum += (int(c >> 24) + int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF)) / 3.0;
        }
    return sum / (150.0 * 200.0);
}

TEST(EffectsScreen, EveryEffectRunsUnderTheStormWithItsLightningTitleAndRibbon) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    Seen opened, replayed, raining, flashing, back;
    game.OpenGalleryAt(5);  // the developer key: the gallery
    game.ClickAt(100, 660, 434);  // gallery: Effects
    game.At(200, [&] { opened = Look(); });
    // "Replay" starts every effect again: the ones still running from where they are, the ended ones anew.
    game.ClickAt(240, 610, 520);
    game.CaptureAt(256);
    game.At(256, [&] { replayed = Look(); });
    game.CaptureAt(300);
    game.At(300, [&] { raining = Look(); });
    // A flash at once, then its picture a few frames in.
    game.At(301, [] { ThePlaneRain()._lightningTimer = ThePlaneRain()._nextLightning + 0.01f; });
    game.CaptureAt(308);
    game.At(308, [&] { flashing = Look(); });
    // The weather the rain had before the screen: a dry spell running its course.
    bool pausedBefore = true, pausedAfter = true, rainingAfter = true;
    float phaseBefore = -1.0f, phaseAfter = -1.0f;
    game.At(3, [&] {
        pausedBefore = ThePlaneRain()._paused;
        phaseBefore = ThePlaneRain()._phase;
    });
    game.ClickAt(350, 190, 520);  // Back
    game.At(450, [&] {
        back = Look();
        pausedAfter = ThePlaneRain()._paused;
        rainingAfter = ThePlaneRain()._raining;
        phaseAfter = ThePlaneRain()._phase;
    });
    game.At(452, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(600), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    EXPECT_EQ(opened.layers.back(), "Effects");
    EXPECT_FLOAT_EQ(opened.intensity, 1.0f) << "the screen holds the storm at its height";
    EXPECT_EQ(opened.caption, "Round 1");
    EXPECT_EQ(opened.letters, 6u);
    EXPECT_EQ(replayed.effects.size(), 13u);
    EXPECT_FALSE(raining.flash);
    EXPECT_TRUE(flashing.flash);
    EXPECT_EQ(back.layers.back(), "Gallery");
    // Leaving the screen leaves the game's weather as it was: the storm is not held over the levels.
    EXPECT_FALSE(pausedBefore);
    EXPECT_FALSE(pausedAfter);
    EXPECT_FALSE(rainingAfter);
    EXPECT_FLOAT_EQ(phaseAfter, phaseBefore);

    const platform::gpu::FrameImage* mid = game.Captured(256);
    const platform::gpu::FrameImage* rain = game.Captured(300);
    const platform::gpu::FrameImage* flash = game.Captured(308);
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(flash, nullptr);
    platform::gpu::WritePng(*mid, OutputDir() + "/effects-mid-flight.png");
    platform::gpu::WritePng(*rain, OutputDir() + "/effects-rain.png");
    platform::gpu::WritePng(*flash, OutputDir() + "/effects-rain-lightning.png");

    // The bomb's fire, thrown out just after the replay, is gone a second later (window pixels, y down).
    auto fire = [](int r, int g, int b) { return r >= 200 && g >= 90 && b <= 140 && r - b >= 90; };
    const int fireMid = CountPixels(*mid, 220, 90, 360, 230, fire);
    EXPECT_GT(fireMid, 80);
    EXPECT_LT(CountPixels(*rain, 220, 90, 360, 230, fire), fireMid / 4);
    // The title's golden letters, left of the sun.
    auto gold = [](int r, int g, int b) { return r >= 200 && g >= 150 && b <= 120; };
    EXPECT_GT(CountPixels(*mid, 280, 360, 480, 420, gold), 300);
    // Rain over the dark upper sky, below the screen's title, where the picture's red and green stay under 50.
    auto streak = [](int r, int g, int b) { return r > 70 && g > 70; };
    EXPECT_GT(CountPixels(*rain, 0, 75, 800, 115, streak), 600);
    // The flash lights the whole screen.
    EXPECT_GT(MeanBrightness(*flash), MeanBrightness(*rain) + 10.0);
}

}  // namespace
