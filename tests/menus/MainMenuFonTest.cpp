// The menu's scene as the scripts and the menu drive it: how many Pantheon stones are lit for a player, the
// travel up to the Pantheon and back, the energy flashes at rest there, and a file with fewer stones than the
// scene's seven slots.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "RecordingRenderDevice.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "WholePixels.h"
#include "core/MessageManager.h"
#include "fx/EffectObserver.h"
#include "fx/FxModule.h"
#include "fx/ParticleEffect.h"
#include "menus/MainMenuFon.h"
#include "platform/gpu/Device.h"
#include "render/ResourceManager.h"
#include "render/TexturedVertex.h"
#include "state/GameInfo.h"
#include "ui/TextureLookup.h"

using namespace testing_support;

namespace {

// A scene of `stones` stones, numbered from the last to the first so that sorting shows, each with a key stone.
std::string SceneFile(int stones) {
    std::string stoneList, keyStones, tracks;
    for (int i = 0; i < stones; ++i) {
        stoneList += "<Stone texture=\"#PhanteonStone" + std::to_string(i) + "\" Number=\"" +
                     std::to_string(stones - i) + "\"><position x=\"" + std::to_string(100 + 80 * i) +
                     "\" y=\"300\"/></Stone>";
        keyStones += "<KeyStone><Key x=\"" + std::to_string(100 + 80 * i) +
                     "\" y=\"300\" Height=\"10\"/><Key x=\"200\" y=\"450\" Height=\"20\"/></KeyStone>";
        tracks += "<FishStoneTrack pauseStone=\"" + std::to_string(0.2 * i) + "\"/>";
    }
    return "<MenuEffect><MainMenuFon>"
           "<KeyMove><Key y=\"0\"/><Key y=\"-600\"/><Key y=\"-1800\"/><Key y=\"-3000\"/></KeyMove>"
           "<Stone>" +
           stoneList + "</Stone><FlashStone>" + keyStones +
           "</FlashStone>"
           "</MainMenuFon><Mult>" +
           tracks + "</Mult></MenuEffect>";
}

struct MainMenuFonTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    void SetUp() override {
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        static int players = 0;
        gameInfo.AddNewPlayer("Fon" + std::to_string(++players));
    }
    void TearDown() override {
        SetTextureLookup(previous);
        Core::messageManager.Clear();
    }
    void WriteScene(int stones) { WriteFile(dir / "MenuEffect.xml", SceneFile(stones)); }
    // A player in the fifth stage of the first journey: four stones lit, each with its star.
    static void LightFourStones(MainMenuFon& scene) {
        gameInfo.setStage(5);
        gameInfo.ActivePlayer().cycle = 1;
        scene.AcceptMessage(Message("Init"));
    }
};

TEST_F(MainMenuFonTest, LitStonesFollowThePlayersCycleAndStage) {
    WriteScene(7);
    MainMenuFon scene("MainMenuFon", nullptr);
    EXPECT_EQ(scene.VisibleStones(), 0);
    struct Case {
        int cycle;
        int stage;
        int lit;
    };
    const Case cases[] = {{1, 0, 0}, {1, 1, 0}, {1, 3, 2}, {1, 7, 6}, {1, 8, 0}, {2, 3, 7}, {2, 0, 7}};
    for (const Case& c : cases) {
        gameInfo.ActivePlayer().cycle = c.cycle;
        gameInfo.setStage(c.stage);
        scene.AcceptMessage(Message("Init"));
        EXPECT_EQ(scene.VisibleStones(), c.lit) << c.cycle << " " << c.stage;
        // The lit stones stand in the order of their numbers.
        for (int i = 1; i < scene.VisibleStones(); ++i)
            EXPECT_LT(scene.Stones()[i - 1].number, scene.Stones()[i].number) << c.cycle << " " << c.stage;
        EXPECT_EQ(scene.PantheonRaysShown(), c.lit == 7);
    }
}

TEST_F(MainMenuFonTest, AFileWithFewerStonesLightsNoMoreThanItGives) {
    WriteScene(3);
    MainMenuFon scene("MainMenuFon", nullptr);
    gameInfo.ActivePlayer().cycle = 2;
    scene.AcceptMessage(Message("Init"));
    EXPECT_EQ(scene.VisibleStones(), 3);
    scene.AcceptMessage(Message("StartMult"));
    EXPECT_EQ(scene.VisibleStones(), 3);
    EXPECT_EQ(scene.IntroStones().size(), 3u);
    // Drawn and stepped with its empty slots, nothing to crash on.
    for (int i = 0; i < 30; ++i) {
        scene.Update(0.1f);
        scene.Draw();
    }
}

TEST_F(MainMenuFonTest, TheDeveloperKeyGoesRoundTheSlotsBackToItsStart) {
    WriteScene(7);
    MainMenuFon scene("MainMenuFon", nullptr);
    gameInfo.setStage(4);
    gameInfo.ActivePlayer().cycle = 1;
    scene.AcceptMessage(Message("Init"));
    ASSERT_EQ(scene.VisibleStones(), 3);
    scene.AcceptMessage(Message("KeyPress", "110"));
    EXPECT_EQ(scene.VisibleStones(), 3) << "only with the developer option";
    const bool dev = gameInfo.getDevOption();
    gameInfo.setDevOption(true);
    std::set<int> seen;
    for (int i = 0; i < 8; ++i) {
        scene.AcceptMessage(Message("KeyPress", "110"));
        seen.insert(scene.VisibleStones());
    }
    gameInfo.setDevOption(dev);
    EXPECT_EQ(scene.VisibleStones(), 3);
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MainMenuFonTest, UpToThePantheonWhereEachLitStoneSendsItsEnergyAndBack) {
    WriteScene(7);
    MainMenuFon scene("MainMenuFon", nullptr);
    gameInfo.setStage(5);
    gameInfo.ActivePlayer().cycle = 1;
    scene.AcceptMessage(Message("Init"));
    ASSERT_EQ(scene.VisibleStones(), 4);
    // The scene starts at the sea, its menu's slide still settling.
    EXPECT_TRUE(scene.SlidePending());
    scene.AcceptMessage(Message("NaDno"));
    int steps = 0;
    // The settling ends where the view holds on the Pantheon's edge; near the top the altar menu's slide starts.
    float settledAt = -1.0f, altarSlideAt = -1.0f;
    while (scene.Travel().moving) {
        scene.Update(0.05f);
        if (!scene.SlidePending() && settledAt < 0.0f) settledAt = scene.Travel().travel;
        if (scene.SlidePending() && settledAt >= 0.0f && altarSlideAt < 0.0f) altarSlideAt = scene.Travel().travel;
        ASSERT_LT(++steps, 400);
    }
    EXPECT_GT(settledAt, 0.0f);
    EXPECT_LT(settledAt, 0.9f);
    EXPECT_GE(altarSlideAt, 0.9f);
    EXPECT_TRUE(scene.Travel().AtPantheon());
    EXPECT_FLOAT_EQ(scene.Travel().viewY, -1200.0f);
    // At rest: within 12 seconds every lit stone has sent a flash to its own slot, no other.
    std::set<int> targets;
    for (int i = 0; i < 240; ++i) {
        scene.Update(0.05f);
        for (const auto& flash : scene.Flashes()) targets.insert(flash->TargetIndex());
    }
    std::set<int> lit;
    for (int i = 0; i < 4; ++i) lit.insert(scene.Stones()[i].number);
    EXPECT_EQ(targets, lit);
    // Back down: no new flash once the view has left, and the view comes to rest at the sea.
    scene.AcceptMessage(Message("NaDno"));
    scene.Update(0.05f);
    const size_t running = scene.Flashes().size();
    steps = 0;
    float menuSlideAt = -1.0f;
    bool settled = false;
    while (scene.Travel().moving) {
        EXPECT_LE(scene.Flashes().size(), running);
        scene.Update(0.05f);
        settled = settled || !scene.SlidePending();
        if (settled && scene.SlidePending() && menuSlideAt < 0.0f) menuSlideAt = scene.Travel().travel;
        ASSERT_LT(++steps, 400);
    }
    EXPECT_EQ(scene.Travel().viewY, 0.0f);
    EXPECT_EQ(scene.Travel().direction, 1);
    EXPECT_GE(menuSlideAt, 0.0f) << "coming back started the menu's slide";
    EXPECT_LE(menuSlideAt, 0.1f);
}

TEST_F(MainMenuFonTest, PressesAreIgnoredWhileTheViewTravels) {
    WriteFile(dir / "MenuEffect.xml",
              "<M><MainMenuFon><Button><Button name=\"MainMenu\"><state normal=\"#a\" active=\"#a\" pressed=\"#a\"/>"
              "<position x=\"5\" y=\"5\"/></Button></Button></MainMenuFon></M>");
    MainMenuFon scene("MainMenuFon", nullptr);
    scene.AcceptMessage(Message("NaDno"));
    EXPECT_FALSE(scene.MouseDown(Point(288, 23)));
}

TEST_F(MainMenuFonTest, TheIntroRisesThroughTheStormAndTheStonesLoseTheirSymbols) {
    WriteScene(7);
    MainMenuFon scene("MainMenuFon", nullptr);
    scene.AcceptMessage(Message("StartMult"));
    EXPECT_EQ(scene.GetMode(), MainMenuFon::kIntro);
    EXPECT_EQ(scene.VisibleStones(), 7);
    ASSERT_EQ(scene.IntroStones().size(), 7u);
    scene.AcceptMessage(Message("MultMoveDown"));
    scene.AcceptMessage(Message("MultStorm"));
    int steps = 0;
    while (scene.GetMode() == MainMenuFon::kIntro) {
        scene.Update(0.05f);
        ASSERT_LT(++steps, 400);
    }
    // Passing the Pantheon's edge starts the stones' part of the intro by itself.
    EXPECT_EQ(scene.GetMode(), MainMenuFon::kStonesRising);
    EXPECT_LT(scene.Travel().viewY, -600.0f);
    EXPECT_GT(scene.StormProgress(), 0.0f);
    for (const FonIntroStone& stone : scene.IntroStones()) EXPECT_TRUE(stone.symbolFading);
    scene.AcceptMessage(Message("EndMult"));
    EXPECT_EQ(scene.GetMode(), MainMenuFon::kFree);
    EXPECT_FALSE(scene.Storm());
    EXPECT_EQ(scene.Travel().viewY, 0.0f);
}

// The storm heaves the sea world along a quarter circle as it rises: by whole units, never more than half a unit
// from the curve, and at its height 40 units left and 160 down.
TEST_F(MainMenuFonTest, TheStormHeavesTheSeaByWholeUnitsAlongItsCurve) {
    WriteScene(7);
    MainMenuFon scene("MainMenuFon", nullptr);
    scene.AcceptMessage(Message("StartMult"));
    EXPECT_EQ(scene.StormHeave().x, 0);
    EXPECT_EQ(scene.StormHeave().y, 0);
    scene.AcceptMessage(Message("MultStorm"));
    const float pi = 3.14159265f;
    int steps = 0, moved = 0;
    Point last = scene.StormHeave();
    while (scene.StormProgress() < 1.0f) {
        scene.Update(0.05f);
        ASSERT_LT(++steps, 400);
        const float a = std::sin(scene.StormProgress() * pi / 2.0f);
        const Point heave = scene.StormHeave();
        SCOPED_TRACE(scene.StormProgress());
        EXPECT_LE(std::fabs(heave.x - std::cos(a * pi / 2.0f + pi / 2.0f) * 40.0f), 0.5f);
        EXPECT_LE(std::fabs(heave.y - (std::sin(a * pi / 2.0f + pi / 2.0f) * 160.0f - 160.0f)), 0.5f);
        if (heave.x != last.x || heave.y != last.y) ++moved;
        last = heave;
    }
    EXPECT_GT(moved, 20) << "the sea moves on as the storm rises";
    EXPECT_EQ(scene.StormHeave().x, -40);
    EXPECT_EQ(scene.StormHeave().y, -160);
}

// The scene's slow motions hold still between their steps, so that a frame between draws nothing new: with
// frames shorter than a step, the boats and the storm's rise change on the same frames, on at most half of
// them, each time by all the time gone since their last change (none lost); with longer frames, on each.
TEST_F(MainMenuFonTest, TheSlowMotionsStepTogetherByTheTimeGoneSinceTheirLastStep) {
    struct Case {
        float frame;
        int frames;
        bool mostlyStill;  // frames shorter than a step
    };
    for (const Case c : {Case{1.0f / 60.0f, 200, true}, Case{1.0f / 144.0f, 480, true}, Case{0.1f, 30, false}}) {
        SCOPED_TRACE(c.frame);
        WriteFile(dir / "MenuEffect.xml",
                  "<M><MainMenuFon><Boat><Boat amp='2' speed='0.05' timeScale='1' StartTime='0'>"
                  "<PosStart x='0' y='100'/><PosEnd x='800' y='100'/></Boat></Boat></MainMenuFon></M>");
        MainMenuFon scene("MainMenuFon", nullptr);
        scene.AcceptMessage(Message("StartMult"));
        scene.AcceptMessage(Message("MultStorm"));
        ASSERT_EQ(scene.Boats().size(), 1u);
        float boatPhase = scene.Boats()[0].phase, progress = scene.StormProgress(), gone = 0.0f;
        int changes = 0;
        for (int i = 0; i < c.frames; ++i) {
            scene.Update(c.frame);
            gone += c.frame;
            const bool boatMoved = scene.Boats()[0].phase != boatPhase;
            const bool stormRose = scene.StormProgress() != progress;
            ASSERT_EQ(boatMoved, stormRose) << "frame " << i;
            if (!stormRose) continue;
            ++changes;
            // Below 0.4 the storm rises by 0.1 a second.
            EXPECT_NEAR(scene.StormProgress() - progress, 0.1f * gone, 1e-5f) << "frame " << i;
            EXPECT_GT(scene.Boats()[0].phase - boatPhase, gone * 0.99f) << "frame " << i;
            boatPhase = scene.Boats()[0].phase;
            progress = scene.StormProgress();
            gone = 0.0f;
        }
        ASSERT_LT(progress, 0.4f);
        EXPECT_GT(changes, 0);
        EXPECT_LT(gone, MainMenuFon::kSceneStep);
        if (c.mostlyStill) {
            EXPECT_LE(changes * 2, c.frames);
        } else {
            EXPECT_EQ(changes, c.frames);
        }
    }
}

// The sea's glitter and the stones' stars at the Pantheon move with the slow motions: in the game's frames, 60 a
// second (the effect observer's update, the scene's, its drawing), every such effect's clock moves on the same
// frames, on at most half of them, and by all the time gone since its last move.
TEST_F(MainMenuFonTest, TheSeasGlitterAndTheStonesStarsMoveInTheSlowMotionsSteps) {
    ASSERT_TRUE(LoadEffectsFromText("<Effects><Effect name=\"AltarStoneStar\"><ParticleSystem numOfParticles=\"2\" "
                                    "lifeInitial=\"1\"/></Effect><Effect name=\"SeaGlitter\"><ParticleSystem "
                                    "numOfParticles=\"2\" lifeInitial=\"1\"/></Effect></Effects>"));
    std::string file = SceneFile(7);
    file.insert(file.find("<Stone>"), "<Effects><Effects name=\"SeaGlitter\"><position x=\"300\" y=\"200\"/></Effects>"
                                      "<Effects name=\"SeaGlitter\"><position x=\"500\" y=\"200\"/></Effects></Effects>");
    WriteFile(dir / "MenuEffect.xml", file);
    for (const bool atPantheon : {false, true}) {
        SCOPED_TRACE(atPantheon ? "stars at the Pantheon" : "glitter at sea");
        RecordingRenderDevice device;
        ASSERT_TRUE(device.Ready());
        MainMenuFon scene("MainMenuFon", nullptr);
        LightFourStones(scene);
        ASSERT_EQ(scene.StarEffects().size(), 4u);
        ASSERT_EQ(scene.SeaEffects().Count(), 2u);
        if (atPantheon) {
            scene.AcceptMessage(Message("NaDno"));
            for (int steps = 0; scene.Travel().moving; ++steps) {
                scene.Update(0.05f);
                ASSERT_LT(steps, 400);
            }
            ASSERT_TRUE(scene.Travel().AtPantheon());
        }
        std::vector<const ParticleEffect*> effects;
        if (atPantheon) {
            const std::vector<ParticleEffect*> stars = scene.StarEffects();
            effects.assign(stars.begin(), stars.end());
        } else {
            for (size_t i = 0; i < scene.SeaEffects().Count(); ++i) effects.push_back(scene.SeaEffects().At(i));
        }
        const float dt = 1.0f / 60.0f;
        float last = effects[0]->Time(), gone = 0.0f;
        int moves = 0;
        constexpr int kFrames = 120;
        for (int frame = 0; frame < kFrames; ++frame) {
            Core::TheEffectObserver().Update(dt);
            scene.Update(dt);
            scene.Draw();
            device.Render().EndFrame();
            gone += dt;
            const float now = effects[0]->Time();
            for (const ParticleEffect* effect : effects) ASSERT_FLOAT_EQ(effect->Time(), now) << frame;
            if (now == last) continue;
            ++moves;
            EXPECT_NEAR(now - last, gone, 1e-4f) << frame;
            last = now;
            gone = 0.0f;
        }
        EXPECT_GT(moves, 0);
        EXPECT_LE(moves * 2, kFrames);
    }
    Fx::Shutdown();
}

// A stone's star whose effect has no definition ends at its first step and the effect observer deletes it: the
// scene touches it no more, neither in its later steps at the Pantheon nor when the intro lets the stars go.
TEST_F(MainMenuFonTest, StarsWithoutTheirEffectEndAndAreNotTouchedAfterwards) {
    WriteScene(7);
    RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    MainMenuFon scene("MainMenuFon", nullptr);
    LightFourStones(scene);
    ASSERT_EQ(scene.StarEffects().size(), 4u);
    scene.AcceptMessage(Message("NaDno"));
    for (int frame = 0; frame < 600; ++frame) {
        Core::TheEffectObserver().Update(0.05f);
        scene.Update(0.05f);
        scene.Draw();
        device.Render().EndFrame();
    }
    EXPECT_TRUE(scene.Travel().AtPantheon());
    EXPECT_TRUE(scene.StarEffects().empty());
    scene.AcceptMessage(Message("StartMult"));
    scene.AcceptMessage(Message("EndMult"));
    Core::TheEffectObserver().Update(0.05f);
}

// The cloud bands, which cover the sky's whole width, take every second slow step, by the time gone since their
// last: with the game's 60 frames a second they move on the frames where the boats do, every second time.
TEST_F(MainMenuFonTest, TheCloudBandsTakeEverySecondSlowStep) {
    WriteFile(dir / "MenuEffect.xml",
              "<M><MainMenuFon><Boat><Boat amp='2' speed='0.05' timeScale='1' StartTime='0'>"
              "<PosStart x='0' y='100'/><PosEnd x='800' y='100'/></Boat></Boat>"
              "<Clouds><CloudBack texture='#c' x='0' y='236' v='6' vVariation='0'><Move x='0' y='0'/></CloudBack>"
              "</Clouds></MainMenuFon></M>");
    MainMenuFon scene("MainMenuFon", nullptr);
    ASSERT_EQ(scene.Boats().size(), 1u);
    ASSERT_EQ(scene.BackClouds().size(), 1u);
    const float v = scene.BackClouds()[0].v;
    ASSERT_GT(v, 0.0f);
    float boatPhase = scene.Boats()[0].phase, cloudX = scene.BackClouds()[0].x, gone = 0.0f;
    int boatSteps = 0, cloudSteps = 0;
    for (int frame = 0; frame < 240; ++frame) {
        scene.Update(1.0f / 60.0f);
        gone += 1.0f / 60.0f;
        const bool boatMoved = scene.Boats()[0].phase != boatPhase;
        const bool cloudMoved = scene.BackClouds()[0].x != cloudX;
        boatPhase = scene.Boats()[0].phase;
        if (boatMoved) ++boatSteps;
        if (!cloudMoved) continue;
        ++cloudSteps;
        EXPECT_TRUE(boatMoved) << frame;
        EXPECT_EQ(boatSteps % 2, 0) << frame;
        EXPECT_NEAR(scene.BackClouds()[0].x - cloudX, v * gone, 1e-3f) << frame;
        cloudX = scene.BackClouds()[0].x;
        gone = 0.0f;
    }
    EXPECT_GT(boatSteps, 0);
    EXPECT_EQ(cloudSteps, boatSteps / 2);
}

}  // namespace

// Every picture that the view's travel moves lands on whole pixels in every frame of the way up, so that the
// device draws it texel for texel instead of filtering and blending it whole; the shift stays within half a
// unit of the travel's exact height, and the pictures moving by their own factor (sky pieces, cloud bands that
// drift with the view) land on whole pixels too, as does the altar menu's frame sliding in at the top.
TEST_F(MainMenuFonTest, EveryPictureTheTravelAndTheAltarMenusSlideMoveLandsOnWholePixels) {
    WriteFile(dir / "MenuEffect.xml",
              "<MenuEffect><MainMenuFon>"
              "<KeyMove><Key y=\"0\"/><Key y=\"-600\"/><Key y=\"-1800\"/><Key y=\"-3000\"/></KeyMove>"
              "<Clouds><CloudBack texture=\"#Band\" x=\"3\" y=\"420\" v=\"0\"><Move x=\"0\" y=\"-120\"/></CloudBack>"
              "<CloudMainMenu texture=\"#Band\" x=\"0\" y=\"470\" v=\"0\"><Move x=\"7\" y=\"220\"/></CloudMainMenu>"
              "<CloudPhanteon texture=\"#Band\" x=\"0\" y=\"-130\" v=\"0\"><Move x=\"0\" y=\"0\"/></CloudPhanteon>"
              "</Clouds><SkyBetweens>"
              "<SkyBetween texture=\"#Piece\" speedScale=\"1\"><Position x=\"0\" y=\"600\"/></SkyBetween>"
              "<SkyWisp texture=\"#Piece\" speedScale=\"1.15\"><Position x=\"60\" y=\"1000\"/></SkyWisp>"
              "<SkyWisp texture=\"#Piece\" speedScale=\"0.9\"><Position x=\"300\" y=\"1500\"/></SkyWisp>"
              "</SkyBetweens></MainMenuFon></MenuEffect>");
    RecordingRenderDevice device;
    ASSERT_TRUE(device.Ready());
    menus_test::LoadWhitePictures(dir,
                                  {"FonSea", "FonSky", "FonTrees", "PanteonBackground", "PanteonColumn", "PanteonPlants",
                                   "AltarMenuLeft", "AltarMenuRight", "AltarMenuTop", "AltarMenuBottom", "Band", "Piece"},
                                  "TravelTest");
    {
        MainMenuFon scene("MainMenuFon", nullptr);
        scene.AcceptMessage(Message("NaDno"));
        int frames = 0, between = 0;
        size_t checked = 0;
        while (scene.Travel().moving) {
            scene.Update(1.0f / 60.0f);
            ASSERT_LT(++frames, 1000);
            const float sky = scene.Travel().skyY;
            if (std::fabs(sky - std::round(sky)) > 0.1f) ++between;
            EXPECT_LE(std::fabs(scene.Travel().DrawnSkyY() - sky), 0.5f);
            EXPECT_FLOAT_EQ(scene.Travel().DrawnViewY(), Menus::MenuTravel::ViewY(scene.Travel().DrawnSkyY()));
            device.Render().EndFrame();
            const size_t mark = device.Device().Draws().size();
            scene.Draw();
            device.Render().EndFrame();
            const long long corners =
                menus_test::CornersOnWholePixels(device.Device(), mark, "at sky " + std::to_string(sky));
            ASSERT_GE(corners, 0);
            checked += static_cast<size_t>(corners);
        }
        EXPECT_GT(between, 100) << "the travel passes heights between whole units";
        EXPECT_GT(checked, 1000u);
        EXPECT_TRUE(scene.Travel().AtPantheon());
        EXPECT_EQ(scene.Travel().DrawnSkyY(), -3000.0f);
        // There the altar menu's frame slides in, at whole units whatever its step.
        for (const char* step : {"123.37", "0.5", "-47.6", "301.25"})
            EXPECT_GT(menus_test::SlidCornersOnWholePixels(scene, device, step), 0);
    }
    Core::resourceManager.ReleaseGroup("TravelTest");
}
