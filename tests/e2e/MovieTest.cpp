// The gallery's cut-scene: the movie with its pictures, texts, gull, sparks and script, the video over it in
// its frame, and the developer's test movie that a click in an empty place plays.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "fx/MoviePlayerControl.h"
#include "fx/MoviePlayerObjects.h"
#include "gallery/MovieDemo.h"
#include "gallery/MovieTestWidget.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"

using namespace testing_support;

namespace {

struct Moment {
    std::vector<std::string> layers;
    bool movieLoaded = false;
    float movieTime = 0.0f;
    int videoFrames = 0;
    float videoTime = 0.0f;
    std::vector<std::string> visible;
    float gullBob = 0.0f;
    bool testMovie = false;
};

Moment Look() {
    Moment m;
    m.layers = ScreenLayerNames();
    Layer* layer = Core::guiManager.getLayer("MovieLayer");
    auto* demo = layer ? dynamic_cast<Gallery::MovieDemo*>(layer->getWidget("Intro")) : nullptr;
    auto* test = layer ? dynamic_cast<::Test*>(layer->getWidget("DevMovie")) : nullptr;
    if (!demo || !test) return m;
    MoviePlayerControl& player = demo->Player();
    m.movieLoaded = player._loaded;
    m.movieTime = player._time;
    if (MoviePlayerControl::CVideoPlayer* video = player.CurrentVideoPlayer()) {
        m.videoFrames = video->FramesShown();
        m.videoTime = player.GetVideoTime();
    }
    for (MoviePlayerObject* object : player.Objects()) {
        if (object->IsVisible()) m.visible.push_back(object->GetId());
        if (object->GetId() == "Gull") m.gullBob = object->LuaObject().y;
    }
    m.testMovie = test->Player()._loaded;
    return m;
}

bool Shows(const Moment& m, const std::string& id) {
    for (const std::string& v : m.visible) {
        if (v == id) return true;
    }
    return false;
}

// How many different colours the video's opening (240..560 x 170..410 from the top) shows.
int VideoColours(const platform::gpu::FrameImage& frame) {
    std::set<std::uint32_t> colours;
    for (int y = 175; y < 405; y += 6) {
        for (int x = 245; x < 555; x += 6) colours.insert(frame.PixelRgba(x, y) & 0xF0F0F000u);
    }
    return static_cast<int>(colours.size());
}

int DifferentPixels(const platform::gpu::FrameImage& a, const platform::gpu::FrameImage& b, int left, int top,
                    int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; y += 4) {
        for (int x = left; x < right; x += 4) n += SameColour(a.PixelRgba(x, y), b.PixelRgba(x, y), 10) ? 0 : 1;
    }
    return n;
}

TEST(Movie, TheGalleryPlaysTheCutSceneWithItsVideoInTheFrame) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();  // the gallery opens with the developer option
    Moment early, middle, late, back;
    game.OpenGalleryAt(5);  // the developer key: the gallery
    game.ClickAt(100, 400, 520);  // gallery: Movie
    game.CaptureAt(190);
    game.At(190, [&] { early = Look(); });
    game.CaptureAt(330);
    game.At(330, [&] { middle = Look(); });
    // The left margin holds nothing but the developer's widget.
    game.ClickAt(400, 40, 300);
    game.CaptureAt(480);
    game.At(480, [&] { late = Look(); });
    game.ClickAt(500, 400, 562);  // Back
    game.At(600, [&] { back = Look(); });
    game.At(602, [&] { game.CloseWindow(); });

    EXPECT_EQ(game.Run(800), 0);
    const std::string log = game.LogText();
    EXPECT_EQ(CountIn(log, "Assertion failed"), 0) << log;
    EXPECT_EQ(CountIn(log, "Color = Red"), 0) << log;

    const std::vector<std::string> movieScreen{"Gallery", "Cross4", "MovieLayer"};
    EXPECT_EQ(early.layers, movieScreen);
    EXPECT_TRUE(early.movieLoaded);
    EXPECT_GT(early.movieTime, 1.0f);
    EXPECT_LT(early.movieTime, 2.0f);
    EXPECT_GT(early.videoFrames, 0) << "the video has come through to a texture";
    EXPECT_TRUE(Shows(early, "Title"));
    EXPECT_FALSE(Shows(early, "Sails"));
    EXPECT_NE(early.gullBob, 0.0f) << "the script moves the gull";

    EXPECT_GT(middle.movieTime, early.movieTime);
    EXPECT_GT(middle.videoFrames, early.videoFrames);
    EXPECT_GT(middle.videoTime, early.videoTime);
    EXPECT_TRUE(Shows(middle, "Dawn"));
    EXPECT_FALSE(late.visible.empty());
    EXPECT_FALSE(Shows(late, "Title")) << "hidden at frame 150";
    EXPECT_TRUE(Shows(late, "Sails"));
    EXPECT_TRUE(late.testMovie) << "the click in the margin started the developer's movie";
    EXPECT_FALSE(back.movieLoaded) << "Back stops the movie";
    EXPECT_EQ(back.layers, std::vector<std::string>{"Gallery"});

    const platform::gpu::FrameImage* first = game.Captured(190);
    const platform::gpu::FrameImage* second = game.Captured(330);
    const platform::gpu::FrameImage* third = game.Captured(480);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    platform::gpu::WritePng(*first, OutputDir() + "/movie-early.png");
    platform::gpu::WritePng(*second, OutputDir() + "/movie-middle.png");
    platform::gpu::WritePng(*third, OutputDir() + "/movie-late.png");

    // The sky as painted where nothing passes over it.
    GamePicture sky;
    ASSERT_TRUE(sky.Load(BuiltGameFolder() + "/textures/movie_sky.png"));
    for (const auto* frame : {first, second, third}) {
        EXPECT_TRUE(SameColour(frame->PixelRgba(650, 300), sky.At(550, 220), 6))
            << ColourText(frame->PixelRgba(650, 300)) << " vs " << ColourText(sky.At(550, 220));
    }
    // The video fills the frame's opening with a picture of its own, and it moves.
    EXPECT_GT(VideoColours(*first), 30);
    EXPECT_GT(DifferentPixels(*first, *second, 245, 175, 555, 405), 200);
    // The developer's movie turns its word in the left margin.
    EXPECT_GT(DifferentPixels(*second, *third, 0, 250, 100, 350), 10);
}

}  // namespace
