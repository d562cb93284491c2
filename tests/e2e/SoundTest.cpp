// The whole game heard through SDL's disk audio driver: the main menu's music is in the output,
// a button's click sounds within a frame of the click, and in the gallery's window demo the music
// dips under the training window's chime, which the developer overlay shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "GameDriver.h"
#include "GamePictures.h"
#include "SoundFixtures.h"
#include "fx/MusicVolumeController.h"
#include "sound/SoundSystem.h"
#include "platform/audio/Output.h"
#include "state/GameInfo.h"

using namespace testing_support;

namespace {

const int kRate = 44100;
// The main menu's "Gallery" button, window pixels from the top-left.
// The main menu's "Hall of Fame", window pixels.
const int kButtonX = kMenuButtonX, kButtonY = kHiScoresY;

// Sends the game's sound through the disk driver into a file and keeps the output's clock at hand.
class HeardGame {
public:
    HeardGame() : _driver("SDL_AUDIODRIVER", "disk"), _file("SDL_DISKAUDIOFILE", _dir / "out.raw") {
        Sound::soundSystem.SetOutputFactory([this] {
            std::unique_ptr<platform::audio::Output> output = platform::audio::CreateOutput();
            _output = output.get();
            return output;
        });
    }
    ~HeardGame() { Sound::soundSystem.SetOutputFactory(nullptr); }
    std::uint64_t Now() const { return Sound::soundSystem.IsAudioOpen() && _output ? _output->MixedFrames() : 0; }
    StereoCapture Heard() const { return StereoCapture::FromFile(_dir / "out.raw", kRate); }

private:
    TempDir _dir;
    ScopedEnv _driver;
    ScopedEnv _file;
    platform::audio::Output* _output = nullptr;
};

float Rms(const StereoCapture& capture, std::size_t from, std::size_t to) {
    double sum = 0.0;
    to = std::min(to, capture.Frames());
    for (std::size_t i = from; i < to; ++i)
        sum += double(capture.Left()[i]) * capture.Left()[i] + double(capture.Right()[i]) * capture.Right()[i];
    return to > from ? float(std::sqrt(sum / (2.0 * double(to - from)))) : 0.0f;
}

// The window opens the device; the start script's reading of the sound lists must not open it again.
TEST(Sound, TheStartOpensTheSoundDeviceOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    GameDriver game(BuiltGameFolder());
    const int before = platform::audio::DeviceOpenings();
    int opened = -1;
    bool open = false;
    game.At(30, [&] {
        opened = platform::audio::DeviceOpenings() - before;
        open = Sound::soundSystem.IsAudioOpen();
    });
    game.At(32, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(100), 0);
    EXPECT_TRUE(open);
    EXPECT_EQ(opened, 1);
}

TEST(Sound, TheFirstScreensMusicPlaysAndAClickIsHeardWithinAFrame) {
    HeardGame heard;
    GameDriver game(BuiltGameFolder());
    std::uint64_t musicFrom = 0, musicTo = 0, hovered = 0, beforeClick = 0, afterClick = 0;
    // From 2.5 s on the music has faded in; two seconds of it are measured (under load the sound may run
    // behind the frames, and a shorter stretch can fall in a quiet bar).
    game.At(150, [&] { musicFrom = heard.Now(); });
    game.At(270, [&] {
        musicTo = heard.Now();
        // The music is silenced so that the click stands alone.
        Sound::soundSystem.SetMusicVolume(0);
    });
    // The button's hover tick comes first and is over long before the press.
    game.At(275, [&] {
        hovered = heard.Now();
        game.MoveMouse(kButtonX, kButtonY);
    });
    game.At(300, [&] {
        beforeClick = heard.Now();
        game.Press(kButtonX, kButtonY);
    });
    game.At(301, [&] { afterClick = heard.Now(); });
    game.At(302, [&] { game.Release(kButtonX, kButtonY); });
    game.At(320, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(460), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;
    ASSERT_GT(beforeClick, 0u) << "the output did not play";

    const StereoCapture capture = heard.Heard();
    ASSERT_GT(capture.Frames(), afterClick);
    // The menu music at three quarters of its level (its loudest moment is at 0.53) that never falls silent.
    const float peak = capture.Peak(musicFrom, musicTo);
    EXPECT_GT(peak, 0.1f) << "over " << double(musicTo - musicFrom) / kRate << " s of sound";
    EXPECT_LT(peak, 0.6f);
    for (std::uint64_t at = musicFrom; at + kRate / 10 <= musicTo; at += kRate / 10)
        EXPECT_GT(Rms(capture, at, at + kRate / 10), 0.02f) << "music missing " << double(at) / kRate << " s in";

    // The click: nothing between the silenced music and the press, and the knock within a frame.
    EXPECT_LT(capture.Peak(hovered + kRate / 10, beforeClick), 0.01f);
    const std::size_t onset = capture.Onset(0.02f, beforeClick);
    ASSERT_NE(onset, StereoCapture::npos);
    EXPECT_LE(onset, afterClick + kRate / 60) << "heard " << double(onset - afterClick) / kRate * 1000 << " ms late";
    const float knock = capture.Peak(onset, onset + kRate / 12);
    EXPECT_GT(knock, 0.2f);
    EXPECT_LT(knock, 0.45f);
}

TEST(Sound, TheTrainingWindowsChimeDipsTheGallerysMusicAndTheOverlayShowsIt) {
    GameDriver game(BuiltGameFolder());
    // The saved game's developer option opens the gallery and shows the overlay.
    game.SetDevOption();
    const int handX = 150, handY = 600 - 430;
    float dipped = -1.0f;
    bool requestedBefore = true;
    game.OpenGalleryAt(5);
    game.ClickAt(100, 610, 520);  // the gallery's "Windows"
    game.At(200, [&] { game.MoveMouse(handX, handY); });
    game.At(240, [&] { requestedBefore = !MusicVolumeController::Requests().empty(); });
    game.ClickAt(250, handX, handY);
    game.CaptureAt(289);
    game.At(289, [&] {
        const auto& requests = MusicVolumeController::Requests();
        auto it = requests.find("Match3_1");
        if (it != requests.end()) dipped = it->second;
    });
    // The next frame without the developer option, to tell the overlay from the scene under it.
    game.At(290, [&] { gameInfo.setDevOption(false); });
    game.CaptureAt(290);
    game.At(300, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(400), 0);
    gameInfo.setDevOption(false);
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();

    EXPECT_FALSE(requestedBefore);
    EXPECT_GT(dipped, 0.2f);
    EXPECT_LT(dipped, 0.6f) << "the gallery's music is down while the window comes in";

    const platform::gpu::FrameImage* overlay = game.Captured(289);
    const platform::gpu::FrameImage* plain = game.Captured(290);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(plain, nullptr);
    platform::gpu::WritePng(*overlay, OutputDir() + "/music-dip-overlay.png");
    // The overlay's line "Match3_1: ..." from x 755 at height 400 (y up) runs off the right edge.
    int changed = 0;
    for (int y = 600 - 400 - 14; y < 600 - 400 + 2; ++y)
        for (int x = 756; x < 800; ++x) changed += !SameColour(overlay->PixelRgba(x, y), plain->PixelRgba(x, y), 40);
    EXPECT_GT(changed, 40) << "no overlay line where the requests are listed";
    int elsewhere = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 600; x < 800; ++x) elsewhere += !SameColour(overlay->PixelRgba(x, y), plain->PixelRgba(x, y), 40);
    EXPECT_LT(elsewhere, 20) << "the scene itself is the same in the two frames";
}

}  // namespace
