// The cut-scenes in the running game: a country's story with its captions, its roll unrolling and its crystal; the
// story told by a video in the frame; the history screen opened from the map's button; the intro that a new
// player's first game begins with; the gallery's "Cut-scenes".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "GamePictures.h"
#include "core/LuaState.h"
#include "menus/MultCountry.h"
#include "render/RenderDevice.h"
#include "render/ResourceManager.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "app/MainWindow.h"
#include "platform/window/Window.h"
#include "ui/ScreenImpl.h"

using namespace testing_support;

namespace {

MultCountry* Mult() {
    Layer* layer = Core::guiManager.getLayer("MultCountry");
    if (!layer || !layer->IsWidgetExists("MultCountry")) return nullptr;
    return dynamic_cast<MultCountry*>(layer->getWidget("MultCountry"));
}

// The cut-scenes' own pictures (the frame, the tiles, the roll) are in memory.
bool MultPicturesUp() {
    const std::vector<std::string> groups = Core::resourceManager.UploadedTextureGroups();
    return std::find(groups.begin(), groups.end(), "Mult") != groups.end();
}

const platform::gpu::FrameImage& Shot(GameDriver& game, int frame, const std::string& name) {
    const platform::gpu::FrameImage* shot = game.Captured(frame);
    EXPECT_NE(shot, nullptr) << frame;
    static const platform::gpu::FrameImage none{};
    if (!shot) return none;
    platform::gpu::WritePng(*shot, OutputDir() + "/" + name);
    return *shot;
}

// The captions' dark gold letters.
bool Caption(int r, int g, int b) { return r > 115 && g > 95 && b < 95 && r - b > 45 && r > g; }
// The roll's brown parchment.
bool RollPaper(int r, int g, int b) {
    return r >= 95 && r <= 150 && g >= 80 && g <= 135 && b >= 50 && b <= 100 && r - b >= 30 && r - b <= 65 && r > g && g > b;
}
// A crystal's light sea-green glass (Greece's).
bool Glass(int r, int g, int b) { return g > 110 && b > 110 && std::abs(g - b) < 25 && r < g - 15; }
// An open tile's painted colours (a closed one is grey).
bool Colourful(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 60; }
// The frame's gilded edge.
bool Gilt(int r, int g, int b) { return r > 150 && g > 100 && b < 90 && r - b > 80; }

// The band of the frame where the captions stand, and the frame's window (window pixels from the top-left).
constexpr int kCaptionBand[] = {150, 395, 650, 455};
constexpr int kWindow[] = {125, 110, 685, 470};

// A player of the first journey who has just reached the stage, and its story as the stage's first visit plays it.
void PlayStoryOfStage(int stage) {
    DoString("gameInfo:AddNewPlayer('Voyager') gameInfo:setStage(" + std::to_string(stage) +
             ") gameInfo:setLevel(1) gameInfo:setNumber(1) PlayCutScene(nil)");
}

void ExpectCleanLog(GameDriver& game) {
    EXPECT_EQ(CountIn(game.LogText(), "Assertion failed"), 0) << game.LogText();
    EXPECT_EQ(CountIn(game.LogText(), "ERROR"), 0) << game.LogText();
}

// Greece's story: captions over its scenes (two of them skipped by a click), the roll unrolling from the right,
// the roll moving aside and the crystal lighting up on it.
TEST(CutScene, AStoryShowsItsCaptionsUnrollsItsRollAndLightsItsCrystal) {
    GameDriver game(BuiltGameFolder());
    struct Seen {
        int phase = -1;
        int scene = -1;
        bool caption = false;
        float moveTime = -1;
    };
    Seen silent, captioned, unrolling, crystal;
    auto look = [](Seen& seen) {
        MultCountry* mult = Mult();
        if (!mult || mult->CurrentLay() < 0) return;
        seen.phase = mult->Phase();
        seen.scene = mult->SceneNumber();
        seen.moveTime = mult->MoveTime();
        const Menus::Laying& laying = mult->Layings()[mult->CurrentLay()];
        seen.caption = laying._currentScene < (int)laying._scenes.size() &&
                       laying._scenes[laying._currentScene]._texts.Current() != nullptr;
    };
    std::vector<std::string> layers;
    game.At(5, [] { PlayStoryOfStage(2); });
    game.CaptureAt(60);
    game.At(60, [&] { look(silent); });
    game.CaptureAt(200);
    game.At(200, [&] {
        look(captioned);
        layers = ScreenLayerNames();
    });
    game.ClickAt(250, 400, 300);  // skips scene 1
    game.ClickAt(400, 400, 300);  // and scene 2
    game.CaptureAt(1040);
    game.At(1040, [&] { look(unrolling); });
    game.CaptureAt(1600);
    game.At(1600, [&] {
        look(crystal);
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(1700), 0);
    ExpectCleanLog(game);
    EXPECT_EQ(layers, std::vector<std::string>{"MultCountry"});

    // The first second of a scene is silent; then its first line stands in the frame's lower band.
    EXPECT_EQ(silent.phase, 2);
    EXPECT_FALSE(silent.caption);
    EXPECT_TRUE(captioned.caption);
    const auto& a = Shot(game, 60, "cutscene-silent.png");
    const auto& b = Shot(game, 200, "cutscene-caption.png");
    EXPECT_LT(CountPixels(a, kCaptionBand[0], kCaptionBand[1], kCaptionBand[2], kCaptionBand[3], Caption), 100);
    EXPECT_GT(CountPixels(b, kCaptionBand[0], kCaptionBand[1], kCaptionBand[2], kCaptionBand[3], Caption), 800);
    // The line stands on a soft dark band that reaches past its letters, so it reads over a bright picture: beside
    // the line the column's foot is darker against its shaft than before the line came (the scene itself still
    // fades in then, evenly).
    const auto footAgainstShaft = [](const platform::gpu::FrameImage& f) {
        return Brightness(f, 166, 155, 175, 195) * 100 / std::max(1, Brightness(f, 140, 220, 168, 300));
    };
    EXPECT_LT(footAgainstShaft(b) * 4, footAgainstShaft(a) * 3);
    // The scene's picture fills the window inside the gilded frame.
    EXPECT_GT(CountPixels(b, 100, 85, 710, 100, Gilt), 1000) << "the frame's top edge";

    // The skipped scenes bring the last one sooner: its roll unrolls, half open now, its parchment over the scene.
    EXPECT_EQ(unrolling.scene, 3);
    EXPECT_EQ(unrolling.phase, 4);
    EXPECT_GT(unrolling.moveTime, 0.3f);
    EXPECT_LT(unrolling.moveTime, 0.8f);
    const auto& c = Shot(game, 1040, "cutscene-roll.png");
    EXPECT_LT(CountPixels(b, 240, 190, 680, 400, RollPaper), 10000) << "no parchment before the roll";
    EXPECT_GT(CountPixels(c, 240, 190, 680, 400, RollPaper), 30000);
    EXPECT_LT(CountPixels(c, 120, 190, 180, 400, RollPaper), 60 * 210 / 2) << "the roll has not reached the left yet";

    // Moved aside and grown, the roll carries the crystal, lit in its slot.
    EXPECT_GE(crystal.phase, 6);
    const auto& d = Shot(game, 1600, "cutscene-crystal.png");
    EXPECT_EQ(CountPixels(c, 440, 220, 600, 370, Glass), 0) << "no crystal while the roll unrolls";
    EXPECT_GT(CountPixels(d, 440, 220, 600, 370, Glass), 3000);
}

// Phoenicia's story is a video: its frames play in the cut-scene's window, under the captions.
TEST(CutScene, AVideoStoryPlaysItsFramesInTheWindow) {
    GameDriver game(BuiltGameFolder());
    bool video = false;
    std::vector<int> framesShown;
    game.At(5, [] { PlayStoryOfStage(4); });
    for (int f : {150, 450}) {
        game.CaptureAt(f);
        game.At(f, [&] {
            MultCountry* mult = Mult();
            ASSERT_NE(mult, nullptr);
            video = mult->IsVideo();
            MoviePlayerControl::CVideoPlayer* player = mult->Player().CurrentVideoPlayer();
            framesShown.push_back(player ? player->FramesShown() : -1);
        });
    }
    game.At(450, [&] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(500), 0);
    ExpectCleanLog(game);
    EXPECT_TRUE(video);
    ASSERT_EQ(framesShown.size(), 2u);
    EXPECT_GT(framesShown[0], 20);
    EXPECT_GT(framesShown[1], framesShown[0] + 50) << "five seconds of the clip later";
    const auto& a = Shot(game, 150, "cutscene-video-a.png");
    const auto& b = Shot(game, 450, "cutscene-video.png");
    // The clip moves inside the window, and only there: the frame around it stands still.
    EXPECT_GT(CountChanged(a, b, kWindow[0], kWindow[1], kWindow[2], kWindow[3], 10), 2000);
    EXPECT_EQ(CountChanged(a, b, 0, 0, 800, 85), 0);
    EXPECT_GT(ColoursIn(b, 130, 140, 680, 480), 40) << "a picture, not a plain fill";
}

// The map's scroll button opens the history screen: the stories reached stand open down the left, the others
// closed; a closed one shows its still, an open one plays; the back button returns to the map.
TEST(CutScene, TheMapsHistoryButtonOpensTheStoriesSeenAndLeadsBack) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> onMap, inHistory, back;
    std::vector<bool> open;
    int phaseAfterClick = -1;
    game.At(5, [] {
        DoString("gameInfo:AddNewPlayer('Voyager') gameInfo:setStage(2) gameInfo:setLevel(1) gameInfo:setNumber(1) "
                 "MapComing() Transition('CrossFade', { Layer1 = 'Map', EndHandler = 'MapArrived' })");
    });
    bool picturesInHistory = false, picturesBack = true;
    game.At(100, [&] { onMap = ScreenLayerNames(); });
    game.ClickAt(110, 508, 569);  // the map's history button
    game.CaptureAt(240);
    game.At(240, [&] {
        inHistory = ScreenLayerNames();
        picturesInHistory = MultPicturesUp();
        if (MultCountry* mult = Mult())
            for (const Menus::Laying& l : mult->Layings()) open.push_back(l._isOpen);
    });
    game.ClickAt(250, 54, 365);  // Greece's tile, open
    game.CaptureAt(450);
    game.At(450, [&] { phaseAfterClick = Mult() ? Mult()->Phase() : -1; });
    game.ClickAt(460, 400, 552);  // back
    game.At(600, [&] {
        back = ScreenLayerNames();
        picturesBack = MultPicturesUp();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(700), 0);
    ExpectCleanLog(game);
    EXPECT_EQ(onMap, std::vector<std::string>{"Map"});
    // The history screen's pictures are in memory while it is shown, and go with it.
    EXPECT_TRUE(picturesInHistory);
    EXPECT_FALSE(picturesBack) << "the way back lets them go";
    EXPECT_EQ(inHistory, std::vector<std::string>{"MultCountry"});
    EXPECT_EQ(open, (std::vector<bool>{true, true, true, false, false, false, false, false}));
    EXPECT_EQ(phaseAfterClick, 2) << "Greece's story plays";
    EXPECT_EQ(back, std::vector<std::string>{"Map"});

    const auto& history = Shot(game, 240, "cutscene-history.png");
    // The map's still fills the window; the open tiles on the left are coloured, the closed ones on the right grey.
    EXPECT_GT(CountPixels(history, 20, 110, 90, 410, Colourful), 2000) << "open tiles";
    EXPECT_LT(CountPixels(history, 710, 110, 780, 520, Colourful), 400) << "closed tiles";
    EXPECT_GT(ColoursIn(history, 130, 140, 680, 480), 40) << "the map's still in the window";
    const auto& playing = Shot(game, 450, "cutscene-history-playing.png");
    EXPECT_GT(CountChanged(history, playing, kWindow[0], kWindow[1], kWindow[2], kWindow[3]), 20000);
}

// A new player's first game opens with the intro: the sea of the menu under the cut-scene's frame, the skip button
// at the lower right; skipped, it flies on over the map and the altar, and then the first country's story plays.
TEST(CutScene, ANewPlayersFirstGameBeginsWithTheIntroThenTheFirstStory) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> layers, afterIntro;
    bool intro = false;
    int step = -1, storyLay = -1, stage = -1;
    std::vector<std::string> under;
    game.At(1, [] { gameInfo.AddNewPlayer("Tester"); });
    game.ClickAt(5, kMenuButtonX, kNewGameY);
    game.CaptureAt(300);
    game.At(300, [&] {
        layers = ScreenLayerNames();
        intro = Mult() && Mult()->IsIntro();
        step = Mult() ? Mult()->IntroStep() : -1;
    });
    game.ClickAt(310, 750, 552);  // the skip button
    for (int f = 400; f < 1700; f += 20)
        game.At(f, [&] {
            const std::vector<std::string> now = ScreenLayerNames();
            if (now.size() == 2 && (under.empty() || under.back() != now[0])) under.push_back(now[0]);
        });
    game.CaptureAt(2100);
    bool picturesInStory = false, picturesInLevel = true;
    game.At(2100, [&] {
        afterIntro = ScreenLayerNames();
        storyLay = Mult() ? Mult()->CurrentLay() : -1;
        stage = gameInfo.getStage();
        picturesInStory = MultPicturesUp();
    });
    // The story's three scenes and its roll skipped: the first level follows.
    for (int f = 2150; f <= 2650; f += 100) game.ClickAt(f, 250, 400);
    std::string levelLayer;
    game.CaptureAt(3200);
    game.At(3200, [&] {
        levelLayer = TopLayerName();
        picturesInLevel = MultPicturesUp();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(3300), 0);
    ExpectCleanLog(game);
    EXPECT_EQ(layers, (std::vector<std::string>{"MainMenuFon", "MultCountry"}));
    EXPECT_TRUE(intro);
    EXPECT_GE(step, 1);
    const auto& shot = Shot(game, 300, "cutscene-intro.png");
    EXPECT_GT(CountPixels(shot, 100, 85, 710, 100, Gilt), 1000) << "the frame's top edge";
    EXPECT_GT(ColoursIn(shot, 130, 140, 680, 480), 10) << "the menu's scene in the window";
    // The camera's flight: the sea, the map, the altar, each under the frame in turn.
    EXPECT_EQ(under, (std::vector<std::string>{"MainMenuFon", "Map", "PrepareAltar"}));
    EXPECT_EQ(afterIntro, std::vector<std::string>{"MultCountry"});
    EXPECT_EQ(storyLay, 1) << "the first country's story";
    // The story after the intro still has the cut-scenes' pictures; the level does not keep them.
    EXPECT_TRUE(picturesInStory);
    EXPECT_FALSE(picturesInLevel);
    EXPECT_EQ(stage, 1);
    const auto& story = Shot(game, 2100, "cutscene-after-intro.png");
    EXPECT_GT(ColoursIn(story, 130, 140, 680, 480), 40);
    // The intro flew over the altar, whose pictures went back when it ended; the level's own (its menu button
    // at the top) are drawn all the same, not left as a blank white patch.
    EXPECT_EQ(levelLayer, "StageLayer_1");
    const auto& level = Shot(game, 3200, "cutscene-then-level.png");
    EXPECT_LT(CountPixels(level, 460, 4, 580, 38, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }), 200)
        << "the level's menu button";
}

// A won level that opens a new stage: its story plays before the map, and the map's journey goes on after it.
TEST(CutScene, AStagesFirstVisitTellsItsStoryBeforeTheMap) {
    GameDriver game(BuiltGameFolder());
    std::vector<std::string> during, after;
    int lay = -1;
    game.At(5, [] {
        // The last round of the first country is won: the player now stands at the second's first round.
        DoString("gameInfo:AddNewPlayer('Voyager') gameInfo:setStage(1) gameInfo:setLevel(6) gameInfo:setNumber(1) "
                 "MapBeforeLevel() gameInfo:setStage(2) gameInfo:setLevel(1) gameInfo:setNumber(1) "
                 "ShowMapFromStage()");
    });
    game.At(300, [&] {
        during = ScreenLayerNames();
        lay = Mult() ? Mult()->CurrentLay() : -1;
    });
    game.CaptureAt(300);
    for (int f : {320, 480, 640}) game.ClickAt(f, 400, 300);  // skips the three scenes
    bool picturesAfter = true;
    game.At(900, [&] {
        after = ScreenLayerNames();
        picturesAfter = MultPicturesUp();
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(1000), 0);
    ExpectCleanLog(game);
    EXPECT_EQ(during, std::vector<std::string>{"MultCountry"});
    EXPECT_EQ(lay, 2);
    EXPECT_EQ(after, std::vector<std::string>{"Map"});
    EXPECT_FALSE(picturesAfter) << "the map does not keep the story's pictures";
    const auto& shot = Shot(game, 300, "cutscene-first-visit.png");
    EXPECT_GT(ColoursIn(shot, 130, 140, 680, 480), 40);
}

// The gallery's "Cut-scenes" opens the history screen with every story open.
TEST(CutScene, TheGalleryOpensEveryStory) {
    GameDriver game(BuiltGameFolder());
    game.SetDevOption();
    std::vector<bool> open;
    std::string top;
    game.OpenGalleryAt(5);
    game.ClickAt(150, 89, 221);  // "Cut-scenes"
    game.CaptureAt(300);
    game.At(300, [&] {
        top = TopLayerName();
        if (MultCountry* mult = Mult())
            for (const Menus::Laying& l : mult->Layings()) open.push_back(l._isOpen);
        game.CloseWindow();
    });
    EXPECT_EQ(game.Run(400), 0);
    ExpectCleanLog(game);
    EXPECT_EQ(top, "MultCountry");
    EXPECT_EQ(open, std::vector<bool>(8, true));
    const auto& shot = Shot(game, 300, "cutscene-gallery-history.png");
    EXPECT_GT(CountPixels(shot, 710, 110, 780, 520, Colourful), 2000) << "the right column's tiles open too";
}

}  // namespace

// The panel around the frame is opaque everywhere but its window, and the frame's moulding covers the window's
// edge, so the layers the intro flies over are drawn only inside what the frame leaves: only that is drawn again
// each frame, and the frames are those of the layers drawn whole, to the pixel, over the sea, the map and the
// altar; while the sea lord's movie fills the window, the layers under it are left out. So with the cross fade
// into the intro, whose closing frame hides all but its hole.
TEST(CutScene, TheIntroDrawsWhatItFliesOverOnlyInsideTheFramesWindowAndLooksTheSame) {
    GamePicture panel;
    ASSERT_TRUE(panel.Load(BuiltGameFolder() + "/textures/Mult/cutscene_back.png"));
    ASSERT_EQ(panel.width, 800);
    ASSERT_EQ(panel.height, 600);
    const Rect window = MultCountry::kPanelWindow;
    int seeThrough = 0, openInside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool inside = x >= window.x && x < window.x + window.width && 599 - y >= window.y &&
                                599 - y < window.y + window.height;
            const bool opaque = (panel.At(x, y) & 0xFF) == 0xFF;
            if (!inside && !opaque) ++seeThrough;
            if (inside && !opaque) ++openInside;
        }
    EXPECT_EQ(seeThrough, 0) << "the panel shows what lies under it outside the window";
    EXPECT_GT(openInside, window.width * window.height * 9 / 10) << "the window is cut in the panel";
    // The frame over the window, at (105, 110), hides all of it but the scene's window.
    GamePicture frame;
    ASSERT_TRUE(frame.Load(BuiltGameFolder() + "/textures/Mult/frame.png"));
    ASSERT_EQ(frame.width, 600);
    ASSERT_EQ(frame.height, 400);
    const Rect scene = MultCountry::kSceneWindow;
    int frameSeeThrough = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const int gy = 599 - y;
            const bool inPanelWindow = x >= window.x && x < window.x + window.width && gy >= window.y &&
                                       gy < window.y + window.height;
            const bool inScene = x >= scene.x && x < scene.x + scene.width && gy >= scene.y &&
                                 gy < scene.y + scene.height;
            if (!inPanelWindow || inScene) continue;
            const int fx = x - 105, fy = 399 - (gy - 110);
            const bool opaque = fx >= 0 && fx < 600 && fy >= 0 && fy < 400 && (frame.At(fx, fy) & 0xFF) == 0xFF;
            if (!opaque) ++frameSeeThrough;
        }
    EXPECT_EQ(frameSeeThrough, 0) << "the frame shows what lies under it outside the scene's window";

    // At each moment the screen is drawn again twice as the window asks, the layers under the frame clipped to
    // its window and then drawn whole; the frame before tells what was drawn again.
    const std::vector<int> frames = {20, 30, 40, 50, 60, 70, 80, 420, 560, 700, 850, 1000, 1150, 1300, 1450, 1600};
    int crossHides = 0;
    int movieHides = 0;
    std::vector<std::string> under;
    std::vector<int> redrawn;
    std::vector<bool> hides;
    GameDriver game(BuiltGameFolder());
    game.At(1, [] { gameInfo.AddNewPlayer("Tester"); });
    game.ClickAt(5, kMenuButtonX, kNewGameY);
    game.ClickAt(310, 750, 552);  // the skip button: on to the map and the altar
    for (int f : frames) {
        game.At(f, [&] {
            const std::vector<std::string> now = ScreenLayerNames();
            under.push_back(now.size() == 2 && now[1] == "MultCountry" ? now[0] : "");
            redrawn.push_back(TheRenderDevice().GetDevice()->LastFrameStats().redrawnPercent);
            Rect hole;
            const bool clips = Mult() && Mult()->HidesOutside(hole);
            const bool movieFills = clips && Mult()->Player()._loaded && hole == Rect(MultCountry::kSceneWindow.x,
                                                                                      MultCountry::kSceneWindow.y, 1, 1);
            hides.push_back(clips && (hole == MultCountry::kSceneWindow || movieFills));
            if (movieFills) ++movieHides;
            if (now.size() > 1 && now.back() == "CrossCycle" && Core::mainScreen.GetTopLayer()->HidesOutside(hole))
                ++crossHides;
            application->GetMainWindow()->Window().InjectWindowChange(platform::Window::WindowChange::Exposed);
            Core::mainScreen.SetClipUnderCovers(false);
            application->GetMainWindow()->Window().InjectWindowChange(platform::Window::WindowChange::Exposed);
            Core::mainScreen.SetClipUnderCovers(true);
        });
    }
    game.At(frames.back() + 1, [&game] { game.CloseWindow(); });
    EXPECT_EQ(game.Run(frames.back() + 100), 0);
    ExpectCleanLog(game);
    ASSERT_EQ(game.Repaints().size(), 2 * frames.size());
    std::vector<std::string> seen;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i]) + " over " + under[i]);
        const platform::gpu::FrameImage& clipped = game.Repaints()[2 * i];
        const platform::gpu::FrameImage& whole = game.Repaints()[2 * i + 1];
        EXPECT_EQ(CountChanged(clipped, whole, 0, 0, 800, 600, 0), 0);
        if (under[i].empty() || !hides[i]) continue;
        if (seen.empty() || seen.back() != under[i]) seen.push_back(under[i]);
        EXPECT_LE(redrawn[i], 50) << "only the window is drawn again";
        if (i == 0) WritePng(clipped, OutputDir() + "/cutscene-intro-clipped.png");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"MainMenuFon", "Map", "PrepareAltar"}));
    EXPECT_GE(crossHides, 3) << "the cross fade's frame closed in over the menu and opened over the intro";
    // The sea lord's storm, a movie of opaque pictures over all the window, leaves the layers under it one pixel
    // it covers (and the frames stay those drawn whole).
    EXPECT_GE(movieHides, 2);
}
