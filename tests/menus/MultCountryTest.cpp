// The cut-scene screen in fixed steps: the caption sequencer's timing, the laying state machine, the phases of a
// country's cut-scene with their lengths, what a skip does in each phase, the intro's messages over time, and
// what a file that lacks layings, scenes, attributes or intro keys does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QueuedAndPlayed.h"
#include "RecordingRenderDevice.h"
#include "ReportLog.h"
#include "TestSupport.h"
#include "core/MessageManager.h"
#include "menus/MultCountry.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/TextureLookup.h"

using namespace testing_support;
using namespace Menus;

namespace {

// One frame at 60 a second. The time tolerances below are given in these steps, as a phase can
// only change on an update.
constexpr float kStep = 1.0f / 60.0f;

// A caption line without text, enough where only the timing is looked at.
SceneTextLine Line(float time, float pause) {
    SceneTextLine line;
    line.time = time;
    line.pause = pause;
    return line;
}

// A movie of `seconds` with nothing in it: the screen only reads its clock.
std::string MovieFile(float seconds) {
    return "<movie duration=\"" + std::to_string(seconds) +
           "\" x=\"110\" y=\"105\" width=\"590\" height=\"400\" frameCount=\"10\"><objects/></movie>";
}

// The inner text goes inside the scene element, which is how caption lines are put into a scene.
std::string SceneXml(const std::string& movie, const std::string& inner = "") {
    return "<Scene movieName=\"" + movie + "\" musicName=\"SceneMusic\">" + inner + "</Scene>";
}

// Tiles stand 90 apart from x 40, so laying 2 is at 220. The scenes name scene0.xml onwards; SetUp
// writes five such movies, so five scenes are the most that find a file.
std::string LayingXml(int index, int scenes, const std::string& extra = "") {
    std::string xml = "<Laying tex=\"#Tile" + std::to_string(index) + "\" texNoOpen=\"#Closed\" texNoMult=\"#Still" +
                      std::to_string(index) + "\" videoName=\"none\" countryName=\"Country" + std::to_string(index) +
                      "\" crystalName=\"NoSuchCrystal\" " + extra + "><position x=\"" + std::to_string(40 + 90 * index) +
                      "\" y=\"20\"/><posCrystal x=\"300\" y=\"250\"/>";
    for (int s = 0; s < scenes; ++s) xml += SceneXml("scene" + std::to_string(s) + ".xml");
    return xml + "</Laying>";
}

std::string IntroXml(int keys) {
    std::string xml = "<Mult endScaleSity=\"2\" StartScaleSity=\"1.5\" ScaleAltar=\"1.8\" mapTimerScale=\"0.5\">"
                      "<KeyMoveSity><Key x=\"10\" y=\"20\"/><Key x=\"30\" y=\"40\"/></KeyMoveSity>"
                      "<KeyMoveMap><Key x=\"-100\" y=\"-50\"/><Key x=\"-200\" y=\"-80\"/></KeyMoveMap>"
                      "<PosAltar x=\"-120\" y=\"-90\"/>";
    // Key values start at 1, while the screen counts keys from 0: the key at index 3 has the value
    // 4.
    for (int k = 0; k < keys; ++k) xml += "<TimeIntro Key=\"" + std::to_string(k + 1) + "\"/>";
    return xml + "</Mult>";
}

std::string File(const std::string& layings, const std::string& mult = IntroXml(7)) {
    return "<MenuEffect>" + mult + "<MultCountry><Layings>" + layings + "</Layings></MultCountry></MenuEffect>";
}

// The first laying gets five scenes and the other seven the given number, three unless a test asks
// for another.
std::string EightLayings(int countryScenes = 3) {
    std::string xml = LayingXml(0, 5);
    for (int i = 1; i < 8; ++i) xml += LayingXml(i, countryScenes);
    return xml;
}

// Each test runs in its own directory with its own movies. The message queue, the layers and the
// texture lookup are global, so they are cleared or replaced before a test and again after it.
struct MultCountryTest : ::testing::Test {
    TempDir dir;
    ScopedWorkingDir cwd{dir.Path()};
    TextureLookupFunc previous;
    void SetUp() override {
        // Finds no picture at all: the phases and messages are tested without any art. The
        // zoom-out test puts its own lookup in place.
        previous = SetTextureLookup([](const std::string&) -> RectangleTexture* { return nullptr; });
        // A new player name for every test keeps the click counts of one test out of the next.
        static int players = 0;
        gameInfo.AddNewPlayer("Mult" + std::to_string(++players));
        Core::messageManager.Clear();
        Core::guiManager.Release();  // no layer of an earlier test
        // All movies last 12 s, the length from which the phase times below are worked out.
        for (int s = 0; s < 5; ++s) WriteFile(dir / ("scene" + std::to_string(s) + ".xml"), MovieFile(12.0f));
    }
    void TearDown() override {
        SetTextureLookup(previous);
        Core::messageManager.Clear();
        Core::guiManager.Release();
        gameInfo.introStormMode = false;
    }
    void Write(const std::string& text) { WriteFile(dir / "MenuEffect.xml", text); }
    // Steps until the predicate holds; the seconds it took (or -1 after a minute).
    template <class Pred>
    float RunUntil(MultCountry& screen, Pred pred, std::vector<std::string>* queued = nullptr) {
        // The predicate is asked after an update, so the shortest answer is one step even if it
        // held beforehand. A minute of steps is the limit, after which -1 fails the callers'
        // checks.
        for (int i = 1; i <= 60 * 60; ++i) {
            screen.Update(kStep);
            // Without a list the messages stay in the queue, and a later call that passes one
            // collects them too.
            if (queued)
                for (const std::string& m : TakeQueuedMessages()) queued->push_back(m);
            if (pred()) return i * kStep;
        }
        return -1.0f;
    }
    // Has to run before InitMult starts an intro; without these three layers the intro ends early.
    void LoadIntroLayers() {
        WriteFile(dir / "layers.xml",
                  "<Layers><Layer name=\"MainMenuFon\"/><Layer name=\"Map\"/><Layer name=\"PrepareAltar\"/></Layers>");
        Core::guiManager.LoadLayers(dir / "layers.xml");
    }
    StatRecord& Clicks() {
        PlayerInfo& p = gameInfo.ActivePlayer();
        // Makes a first record for a player who has none, so that back() has something to return
        // and a count can be read before the first click.
        if (p.buttonClickStats.empty()) p.buttonClickStats = {NewButtonClickRecord()};
        return p.buttonClickStats.back();
    }
    int ClickCount(const std::string& key) {
        StatRecord& r = Clicks();
        auto it = r.find(key);
        // A missing key, an empty value and a single blank all count as 0; std::stoi would throw
        // on the last two.
        return it == r.end() || it->second.empty() || it->second == " " ? 0 : std::stoi(it->second);
    }
};

int Count(const std::vector<std::string>& list, const std::string& word) {
    int n = 0;
    // Whole messages are compared, so EndMult does not count EndIntroMult.
    for (const std::string& m : list) n += m == word;
    return n;
}

}  // namespace

// --- Captions.

TEST(SceneTextsTest, EachLineWaitsItsPauseStaysItsTimeAndFadesInAndOut) {
    SceneTexts texts;
    texts._lines = {Line(3.0f, 0.5f), Line(2.0f, 0.0f)};
    texts.Reset();
    // Fixes the starting pause, so the probe times do not depend on what the reset leaves in it.
    texts._pause = 0.0f;
    struct Probe {
        float at;     // seconds since the scene started
        int index;    // the line shown
        float alphaMin, alphaMax;
    };
    // One silent second; line 0 waits 0.5 s, rises at 250 a second to full, holds, falls in its last second;
    // line 1 (2 s) rises for one second and falls in the next; after it the sequence is over.
    const Probe probes[] = {
        {0.5f, -1, 0.0f, 0.0f},     {0.99f, -1, 0.0f, 0.0f},    {1.2f, 0, 0.0f, 0.0f},      {1.45f, 0, 0.0f, 0.0f},
        {2.0f, 0, 115.0f, 135.0f},  {2.6f, 0, 255.0f, 255.0f},  {3.4f, 0, 255.0f, 255.0f},  {3.9f, 0, 145.0f, 165.0f},
        {4.25f, 0, 55.0f, 80.0f},   {4.6f, 1, 10.0f, 45.0f},    {5.0f, 1, 110.0f, 150.0f},  {6.0f, 1, 110.0f, 150.0f},
        {6.8f, -1, 0.0f, 255.0f},   {30.0f, -1, 0.0f, 255.0f},
    };
    float now = 0.0f;
    const float dt = 0.01f;
    for (const Probe& p : probes) {
        // Half a step of slack keeps the sum's rounding error from adding or dropping a step just
        // at a probe.
        while (now + dt / 2 < p.at) {
            texts.Update(dt);
            now += dt;
        }
        EXPECT_EQ(texts._index, p.index) << "at " << p.at;
        EXPECT_GE(texts._alpha, p.alphaMin) << "at " << p.at;
        EXPECT_LE(texts._alpha, p.alphaMax) << "at " << p.at;
    }
}

TEST(SceneTextsTest, ASceneWithoutLinesShowsNothingAfterItsFirstSecond) {
    SceneTexts texts;
    texts.Reset();
    // Three seconds, well past the silent first one, with the index checked after each step so
    // that not even a single frame shows a line.
    for (int i = 0; i < 300; ++i) {
        texts.Update(0.01f);
        EXPECT_EQ(texts._index, -1) << i;
        EXPECT_EQ(texts.Current(), nullptr) << i;
    }
    EXPECT_GT(texts._time, 990.0f) << "over: the clock was set far ahead once, after the first second";
}

// What the band's draws make of a grey picture, blended as a device blends 8-bit colours, and how many of them
// cover each pixel.
struct Shaded {
    std::vector<int> grey;
    // Kept beside the colour, because two weak draws over a pixel could still come close to the
    // right grey.
    std::vector<int> covers;
};

// Replays the recorded quads in software: each quad's corners go through the world matrix of its
// own draw, and the pixels inside are darkened in the order of the draws. The result depends on
// the picture alone, not on how the band is cut into quads.
Shaded ShadeGrey(const std::vector<platform::gpu::RecordedDraw>& draws, int width, int height, int grey) {
    Shaded out{std::vector<int>(width * height, grey), std::vector<int>(width * height, 0)};
    for (const platform::gpu::RecordedDraw& draw : draws) {
        if (draw.VertexCount() != 4) continue;
        float lo[4], hi[4];
        // Vertices 0 and 3 are taken as opposite corners. The minimum and maximum below make it
        // indifferent which of them is which.
        const TexturedVertex a = draw.At<TexturedVertex>(0), b = draw.At<TexturedVertex>(3);
        draw.state.Get(platform::gpu::TransformState::World).Transform(a.x, a.y, a.z, lo);
        draw.state.Get(platform::gpu::TransformState::World).Transform(b.x, b.y, b.z, hi);
        // Black at the vertices' alpha over every pixel whose centre the quad covers.
        const int alpha = static_cast<int>(a.diffuse >> 24);
        EXPECT_EQ(a.diffuse & 0xFFFFFFu, 0u) << "the band is black";
        // Rounding an edge picks the pixels whose centres are inside: an edge at 10.4 starts with
        // pixel 10, one at 10.6 with pixel 11. The far edge is left out, so neighbouring quads
        // share no pixel, and the limits keep the index within the picture.
        for (int y = std::max(0, static_cast<int>(std::lround(std::min(lo[1], hi[1]))));
             y < std::min(height, static_cast<int>(std::lround(std::max(lo[1], hi[1])))); ++y)
            for (int x = std::max(0, static_cast<int>(std::lround(std::min(lo[0], hi[0]))));
                 x < std::min(width, static_cast<int>(std::lround(std::max(lo[0], hi[0])))); ++x) {
                int& v = out.grey[y * width + x];
                // Adding 127 rounds the division to the nearest level: grey 200 under alpha 100
                // gives 31127 / 255, which is 122.
                v = (v * (255 - alpha) + 127) / 255;
                ++out.covers[y * width + x];
            }
    }
    return out;
}

TEST(CaptionBandTest, EachPixelIsShadedOnceAsDeepAsTheLayersOverItMakeIt) {
    RecordingRenderDevice render;
    ASSERT_TRUE(render.Ready());
    constexpr int kWidth = 400, kHeight = 120, kGrey = 200;
    struct Case {
        int width, height;  // the caption's box
        float alpha;
    };
    // Even and odd boxes, the line at full strength and fading; a line all but faded leaves no band at all.
    const Case cases[] = {{200, 40, 1.0f}, {201, 41, 1.0f}, {120, 23, 0.55f}, {300, 60, 0.2f}, {200, 40, 0.01f}};
    for (const Case& c : cases) {
        const Point centre(kWidth / 2, kHeight / 2);
        // The frame is ended before the record is cleared and again after the band is drawn, so
        // the record holds this case's band and nothing left from the one before.
        render.Render().EndFrame();
        render.Device().ClearRecord();
        DrawCaptionBand(centre, c.width, c.height, c.alpha);
        render.Render().EndFrame();
        const Shaded got = ShadeGrey(render.Device().Draws(), kWidth, kHeight, kGrey);
        // The band as four nested layers, each blended over the ones under it, 9 by 4 units further in.
        const int layerAlpha = static_cast<int>(c.alpha * kCaptionBandLayerAlpha);
        long long shaded = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int want = kGrey;
                for (int i = 0; i < 4; ++i) {
                    // Layer 0 is the outermost, 72 wider and 32 higher than the caption; layer 3
                    // adds only 18 and 8. A box of 200 by 40 gives layers of 272 by 72, 254 by 64,
                    // 236 by 56 and 218 by 48.
                    const int w = c.width + 2 * (36 - 9 * i), h = c.height + 2 * (16 - 4 * i);
                    // Halving an odd width drops the remainder, so the extra pixel falls on the
                    // right: 273 reaches 136 to the left of the centre and 137 to the right.
                    const int x0 = centre.x - w / 2, y0 = centre.y - h / 2;
                    if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) want = (want * (255 - layerAlpha) + 127) / 255;
                }
                const int at = y * kWidth + x;
                // A layer blended four times rounds four times: two levels apart at most.
                ASSERT_NEAR(got.grey[at], want, 2) << c.width << "x" << c.height << " at " << x << "," << y;
                // The band has to be cut into pieces that do not overlap, even though the expected
                // colour is worked out from overlapping layers.
                ASSERT_LE(got.covers[at], 1) << c.width << "x" << c.height << " at " << x << "," << y;
                shaded += want != kGrey;
            }
        if (layerAlpha == 0) {
            EXPECT_TRUE(render.Device().Draws().empty()) << "a band of no strength is not drawn";
        } else {
            // Every pixel of the outermost layer has to be darkened. This also shows that no box
            // was cut off by the picture: the largest, 372 by 92, fits into 400 by 120.
            EXPECT_EQ(shaded, static_cast<long long>(c.width + 72) * (c.height + 32)) << c.width << "x" << c.height;
        }
    }
}

TEST(SceneTest, ResetArmsTheTimedTracksAndStopDisarmsThem) {
    Scene scene;
    // A track is its name, its pause and its countdown, where -1 means not armed.
    scene._music = {{"TrackNow", 0.0f, -1.0f}, {"TrackLater", 2.0f, -1.0f}};
    scene.Update(0.1f);
    EXPECT_LT(scene._music[0].countdown, 0.0f) << "not armed before a reset";
    EXPECT_FLOAT_EQ(scene._music[1].countdown, -1.0f);
    scene.Reset();
    // Reset copies each track's pause into its countdown, which is what arms it.
    EXPECT_FLOAT_EQ(scene._music[0].countdown, 0.0f);
    EXPECT_FLOAT_EQ(scene._music[1].countdown, 2.0f);
    scene.Update(0.01f);
    EXPECT_LT(scene._music[0].countdown, 0.0f) << "a pause of 0 starts on the first update";
    EXPECT_NEAR(scene._music[1].countdown, 1.99f, 1e-4f);
    scene.StopSounds(true);
    EXPECT_FLOAT_EQ(scene._music[1].countdown, -1.0f) << "disarmed";
    // Five seconds is more than the track's pause of 2, so a countdown still running would show
    // here.
    scene.Update(5.0f);
    EXPECT_FLOAT_EQ(scene._music[1].countdown, -1.0f) << "a disarmed track never starts";
}

// --- The laying state machine.

TEST(LayingTest, OpeningBecomesCurrentAndClosingBecomesIdleOnceTheSwitchClockPassesOne) {
    struct Case {
        int state;
        float layTime;
        float glow;
        int after;
        bool selected;
    };
    // An opening tile glows with the clock and a closing one against it, so 0.25 gives 0.25 and
    // 0.75. Outside 0 to 1 the glow is held at the end it passed. The other states have a fixed
    // glow whatever the clock says.
    const Case cases[] = {
        {STATE_OPENING, 0.25f, 0.25f, STATE_OPENING, false}, {STATE_OPENING, -0.5f, 0.0f, STATE_OPENING, false},
        {STATE_OPENING, 1.01f, 1.0f, STATE_CURRENT, true},   {STATE_CLOSING, 0.25f, 0.75f, STATE_CLOSING, false},
        {STATE_CLOSING, 1.01f, 0.0f, STATE_IDLE, false},     {STATE_CURRENT, 0.3f, 1.0f, STATE_CURRENT, false},
        {STATE_IDLE, 0.3f, 0.0f, STATE_IDLE, false},
    };
    for (const Case& c : cases) {
        Laying laying;
        laying._state = c.state;
        // The call is more than a reading: it also moves the state on once the clock is past 1, so
        // the state is checked after it.
        EXPECT_FLOAT_EQ(laying.SwitchGlow(c.layTime), c.glow) << c.state << " at " << c.layTime;
        EXPECT_EQ(laying._state, c.after) << c.state << " at " << c.layTime;
        // Selection comes with the change from opening to current. A tile put straight into the
        // current state stays unselected.
        EXPECT_EQ(laying._isSelected, c.selected) << c.state << " at " << c.layTime;
    }
}

TEST(LayingTest, ClosingUnselectsAndRestartsEveryScene) {
    Laying laying;
    laying._scenes.resize(2);
    laying._isSelected = true;
    for (Scene& s : laying._scenes) {
        // Values a reset scene would not have, so the checks below prove that closing touched both
        // scenes.
        s._texts._index = 3;
        s._texts._alpha = 200.0f;
    }
    laying.SetState(STATE_CLOSING);
    EXPECT_FALSE(laying._isSelected);
    for (const Scene& s : laying._scenes) {
        EXPECT_EQ(s._texts._index, -1);
        EXPECT_FLOAT_EQ(s._texts._alpha, 0.0f);
    }
    // Sets the same fields again to show that the restart belongs to closing and not to every
    // change of state.
    laying._isSelected = true;
    laying._scenes[0]._texts._index = 2;
    laying.SetState(STATE_HOVER);
    EXPECT_TRUE(laying._isSelected) << "hover changes nothing else";
    EXPECT_EQ(laying._scenes[0]._texts._index, 2);
}

TEST(LayingTest, TheHoverGlowRisesHoldsFallsAndReturnsTheTileToIdle) {
    Laying laying;
    laying.HoverEnter();
    EXPECT_EQ(laying._state, STATE_HOVER);
    EXPECT_TRUE(laying._hoverAnim);
    // 0.125 s at 4 a second is half the rise. The next 0.25 s takes the clock to 1.5, where the
    // glow stays at 1.
    laying.Update(0.125f);  // the glow's clock runs at 4 a second
    EXPECT_FLOAT_EQ(laying.HoverGlow(), 0.5f);
    laying.Update(0.25f);
    EXPECT_FLOAT_EQ(laying.HoverGlow(), 1.0f) << "held at full";
    // Left after a full rise: the fall's clock and start restart at 0.
    laying.HoverLeave();
    EXPECT_FALSE(laying._hoverAnim);
    EXPECT_FLOAT_EQ(laying._hoverTime, 0.0f);
    EXPECT_FLOAT_EQ(laying._hoverFrom, 0.0f);
    laying.Update(0.125f);
    // A fall that starts from 0 has no glow to lose, but the tile stays in hover until the clock
    // has passed 1: it stands at 0.5 here and at 1.3 after the next 0.2 s.
    EXPECT_FLOAT_EQ(laying.HoverGlow(), 0.0f);
    EXPECT_EQ(laying._state, STATE_HOVER) << "the fall runs its second";
    laying.HoverEnter();
    EXPECT_EQ(laying._state, STATE_HOVER);
    EXPECT_FALSE(laying._hoverAnim) << "a falling tile takes no new rise";
    laying.Update(0.2f);
    EXPECT_FLOAT_EQ(laying.HoverGlow(), 0.0f);
    EXPECT_EQ(laying._state, STATE_IDLE) << "a finished fall returns it to idle";
    EXPECT_FLOAT_EQ(laying._hoverTime, 0.0f);

    // Left halfway up: the fall starts from where the rise stood, on the same clock.
    laying.HoverEnter();
    laying.Update(0.1f);
    EXPECT_NEAR(laying.HoverGlow(), 0.4f, 1e-5f);
    laying.HoverLeave();
    EXPECT_NEAR(laying._hoverFrom, 0.4f, 1e-5f);
    // The glow is the starting height times what is left of the clock: 0.4 * (1 - 0.4) = 0.24. It
    // drops at once on leaving, because the clock runs on from the rise.
    EXPECT_NEAR(laying.HoverGlow(), 0.24f, 1e-5f);
    // Takes the clock from 0.4 to 1.2, past the end of the fall.
    laying.Update(0.2f);
    EXPECT_EQ(laying.HoverGlow(), 0.0f);
    EXPECT_EQ(laying._state, STATE_IDLE);

    // A tile that is not idle takes no hover.
    laying._state = STATE_CURRENT;
    laying.HoverEnter();
    EXPECT_EQ(laying._state, STATE_CURRENT);
}

// --- The phases of a country's cut-scene.

TEST_F(MultCountryTest, AThreeSceneCutSceneRunsEveryPhaseForItsLength) {
    Write(File(EightLayings()));
    // The stage chooses the laying that InitMult plays, so stage 3 plays laying 3.
    gameInfo.setStage(3);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    ASSERT_EQ(screen.CurrentLay(), 3);
    EXPECT_EQ(screen.Phase(), 2);
    EXPECT_EQ(screen.SceneNumber(), 1);
    EXPECT_EQ(screen.PictureMode(), 2);
    ASSERT_TRUE(screen.Player()._loaded) << "scene 1's movie";

    // Scenes 1 and 2 end in a black-out 0.75 s before their movies end (12 s each).
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 3; }), 11.25f, 2 * kStep);
    // The scene number changes while the picture is fully black, halfway through the black-out, so
    // the switch of movies is not seen.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.SceneNumber() == 2; }), 0.75f, 2 * kStep) << "to black";
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 2; }), 0.75f, 2 * kStep) << "and back";
    // The laying counts its scenes from 0 and the screen from 1, so index 1 is scene 2.
    EXPECT_EQ(screen.Layings()[3]._currentScene, 1);
    // Scene 2's movie started while the picture was black and has run 0.75 s by now, which
    // shortens the wait from 11.25 s to 10.5 s.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 3; }), 11.25f - 0.75f, 3 * kStep);
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 2; }), 1.5f, 2 * kStep);
    EXPECT_EQ(screen.SceneNumber(), 3);
    // The last scene gives way to the roll 9.5 s before its end.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 4; }), 2.5f - 0.75f, 3 * kStep);
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 5; }), 2.5f, 2 * kStep) << "the roll";
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 6; }), 1.2f / 0.45f, 2 * kStep) << "aside";
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 7; }), 5.0f, 2 * kStep) << "the crystal";
    std::vector<std::string> queued;
    // The first call to pass a list, so it also gathers what the earlier ones left in the queue:
    // EndMult is sent once in the whole cut-scene.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 8; }, &queued), 1.0f / 0.12f, 2 * kStep);
    EXPECT_EQ(Count(queued, "EndMult"), 1) << "in cut-scene mode the roll's end tells the scripts";
    EXPECT_EQ(screen.PictureMode(), 4);
    EXPECT_EQ(screen.Layings()[3]._state, STATE_CLOSING);
    // The closing fade runs at 1.5 a second, about 0.67 s, and then both the phase and the picture
    // are back at 0.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 0; }), 1.0f / 1.5f, 2 * kStep) << "picture fade";
    EXPECT_EQ(screen.PictureMode(), 0) << "back to the map picture";
}

TEST_F(MultCountryTest, ASkipDoesWhatItsPhaseAllows) {
    Write(File(EightLayings()));
    struct Case {
        const char* name;
        float playFor;   // seconds of the cut-scene before the skip
        int phaseBefore;
        const char* stat;  // counted, or null
        bool ends;
        int phaseAfter;
    };
    // The times follow from 12 s movies: scene 1 plays to 11.25 s, the black-out lasts to 12.75 s,
    // scene 2 plays to 23.25 s and scene 3 from 24.75 s to 26.5 s. The roll unrolls until 29 s,
    // moves aside until about 31.7 s and shows the crystal until about 36.7 s.
    const Case cases[] = {
        {"scene 1 plays", 2.0f, 2, "SkipScene1", false, 3},
        {"black-out", 11.5f, 3, nullptr, false, 3},
        {"scene 2 plays", 14.0f, 2, "SkipScene2", false, 3},
        {"scene 3 plays", 25.0f, 2, "SkipScene3", true, 2},
        {"the roll", 27.0f, 4, "SkipScene3", true, 4},
        {"the crystal", 33.0f, 6, "SkipScene3", true, 6},
    };
    for (const Case& c : cases) {
        gameInfo.setStage(2);
        MultCountry screen("Mult", nullptr);
        screen.AcceptMessage(Message("InitMult"));
        // The cases share one player and three of them count SkipScene3, so the rise is compared
        // and not the total.
        const int before = c.stat ? ClickCount(c.stat) : 0;
        for (float t = 0.0f; t < c.playFor; t += kStep) screen.Update(kStep);
        ASSERT_EQ(screen.Phase(), c.phaseBefore) << c.name;
        // Empties the queue, so that what is read after the skip was sent by the skip.
        TakeQueuedMessages();
        screen.AcceptMessage(Message("SkipScene"));
        const std::vector<std::string> queued = TakeQueuedMessages();
        if (c.stat) {
            EXPECT_EQ(ClickCount(c.stat), before + 1) << c.name;
        }
        EXPECT_EQ(Count(queued, "EndMult"), c.ends ? 1 : 0) << c.name;
        EXPECT_EQ(screen.Phase(), c.phaseAfter) << c.name;
        if (c.ends) {
            // A skip that ends the cut-scene leaves the phase where it was. It starts the
            // picture's fade and tells the scripts.
            EXPECT_EQ(screen.PictureMode(), 4) << c.name;
        }
    }
}

TEST_F(MultCountryTest, InCutSceneModeAnyPressSkipsAndWithoutAChosenLayingNothingHappens) {
    Write(File(EightLayings()));
    gameInfo.setStage(1);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("SkipScene"));  // nothing chosen yet
    EXPECT_EQ(screen.Phase(), 0);
    EXPECT_TRUE(TakeQueuedMessages().empty());
    screen.AcceptMessage(Message("InitMult"));
    // Half a second into scene 1, far from any black-out, so phase 3 can only come from the press.
    for (int i = 0; i < 30; ++i) screen.Update(kStep);
    // The press skips the scene and is still reported as not taken.
    EXPECT_FALSE(screen.MouseDown(Point(400, 300)));
    EXPECT_EQ(screen.Phase(), 3) << "a black-out to scene 2";
}

// --- The history screen.

TEST_F(MultCountryTest, HistoryOpensTheReachedLayingsAndAClickPlaysOneAfterItsMoveIn) {
    Write(File(EightLayings()));
    gameInfo.setStage(2);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitHistory"));
    ASSERT_EQ(screen.Layings().size(), 8u);
    // Stage 2 opens layings 0, 1 and 2; later ones stay closed.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.Layings()[i]._isOpen, i <= 2) << i;
    EXPECT_EQ(screen.PictureMode(), 0);
    const Rect tile = screen.Layings()[2]._rect;
    const Point inside(tile.x + 10, tile.y + 10);
    // The pointer has to be moved onto the tile first, as the release chooses the tile under it.
    screen.MouseMove(inside);
    screen.MouseUp(inside);
    EXPECT_EQ(screen.CurrentLay(), 2);
    EXPECT_EQ(screen.Phase(), 1) << "move-in";
    EXPECT_EQ(screen.Layings()[2]._state, STATE_OPENING);
    // A click during the move-in is ignored.
    const Rect other = screen.Layings()[1]._rect;
    screen.MouseMove(Point(other.x + 5, other.y + 5));
    screen.Update(kStep);
    screen.MouseUp(Point(other.x + 5, other.y + 5));
    EXPECT_EQ(screen.CurrentLay(), 2);
    // The move-in runs at 0.75 a second, about 1.33 s in all. The movie is loaded at its half,
    // after 0.67 s, and phase 2 follows after as long again.
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Player()._loaded; }), 0.5f / 0.75f, 2 * kStep)
        << "the scene starts halfway";
    EXPECT_NEAR(RunUntil(screen, [&] { return screen.Phase() == 2; }), 0.5f / 0.75f, 2 * kStep);
    // The tile completes its opening where the tiles are drawn.
    RecordingRenderDevice render;
    screen.Draw();
    EXPECT_EQ(screen.Layings()[2]._state, STATE_CURRENT);
    EXPECT_TRUE(screen.Layings()[2]._isSelected);
}

// --- The intro.

TEST_F(MultCountryTest, TheIntroTellsTheScriptsEachStepAtItsKey) {
    Write(File(EightLayings()));
    LoadIntroLayers();
    // Stage 0 is the one whose InitMult starts the intro.
    gameInfo.setStage(0);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    ASSERT_TRUE(screen.IsIntro());
    EXPECT_TRUE(gameInfo.introStormMode);
    std::vector<std::pair<std::string, float>> timeline;
    float now = 0.0f;
    Layer* map = Core::guiManager.getLayer("Map");
    Layer* altar = Core::guiManager.getLayer("PrepareAltar");
    ASSERT_TRUE(map && altar);
    float altarScale = 0.0f;
    // 31 s, one more than the last expected message needs.
    for (int i = 0; i < 31 * 60; ++i) {
        screen.Update(kStep);
        now += kStep;
        for (const std::string& m : TakeQueuedMessages()) {
            // A message repeated on every frame is noted once, with the time it first came.
            if (timeline.empty() || timeline.back().first != m) timeline.push_back({m, now});
            // The test plays the scripts' part here and answers the request.
            if (m == "GoToPoseidon") screen.AcceptMessage(Message("ScenePoseidon"));
        }
        // Keeps the last scale seen during step 6, as the layers have moved on by the time the
        // loop is over.
        if (screen.IntroStep() == 6) altarScale = altar->_scale;
    }
    // Keys 1..7 at the clock's quarter speed: key n is reached after 4 n seconds.
    const std::vector<std::pair<std::string, float>> expected = {
        {"GoToPoseidon", 8.0f},  {"GoFromPoseidon", 12.0f},     {"GoToMapNoHistory", 20.0f},
        {"GoToAltarNoHistory", 24.0f}, {"EndIntroMult", 28.0f + 2.0f},
    };
    std::vector<std::pair<std::string, float>> seen;
    for (const auto& e : timeline)
        if (e.first != "StartIntro") seen.push_back(e);
    ASSERT_GE(seen.size(), expected.size());
    // The index only goes forward, so the expected messages have to come in this order. Others in
    // between are passed over.
    size_t j = 0;
    for (const auto& e : expected) {
        while (j < seen.size() && seen[j].first != e.first) ++j;
        ASSERT_LT(j, seen.size()) << e.first << " never queued";
        // EndIntroMult comes 2 s after the last key, since the zoom runs at the file's
        // mapTimerScale of 0.5 a second.
        EXPECT_NEAR(seen[j].second, e.second, 3 * kStep) << e.first;
    }
    EXPECT_FLOAT_EQ(altarScale, 1.8f) << "the altar under the camera at its scale";
    EXPECT_EQ(screen.IntroStep(), 7);
    EXPECT_EQ(screen.CurrentLayer(), altar);
    // Until the scripts end it, the zoom's end is told on every frame.
    screen.Update(kStep);
    screen.Update(kStep);
    EXPECT_EQ(Count(TakeQueuedMessages(), "EndIntroMult"), 2);
    screen.AcceptMessage(Message("EndIntro"));
    EXPECT_FALSE(gameInfo.introStormMode);
    EXPECT_FLOAT_EQ(altar->_scale, 1.0f) << "every layer back in place";
    screen.Update(kStep);
    EXPECT_EQ(Count(TakeQueuedMessages(), "EndIntroMult"), 0);
}

TEST_F(MultCountryTest, ASkipDuringTheIntroJumpsTheClockToKeyThree) {
    Write(File(EightLayings()));
    LoadIntroLayers();
    gameInfo.setStage(0);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    // After one second the clock stands at 0.25, far short of the first key, so what follows comes
    // from the skip.
    for (int i = 0; i < 60; ++i) screen.Update(kStep);
    screen.AcceptMessage(Message("SkipScene"));
    // Keys are counted from 0, so key 3 is the file's fourth, whose value is 4.
    EXPECT_FLOAT_EQ(screen.IntroClock(), 4.0f) << "key 3";
    std::vector<std::string> queued;
    for (int i = 0; i < 4; ++i) {
        screen.Update(kStep);
        for (const std::string& m : TakeQueuedMessages()) queued.push_back(m);
    }
    // One timeline row a frame: Poseidon, back from it (the clock set back to key 2), ...
    ASSERT_GE(queued.size(), 2u);
    EXPECT_EQ(queued[0], "GoToPoseidon");
    EXPECT_EQ(queued[1], "GoFromPoseidon");
    // With the clock set back, the few frames run here add less than 0.02 to it, so the intro
    // waits at step 3 and does not run on to the map.
    EXPECT_EQ(screen.IntroStep(), 3);
}

TEST_F(MultCountryTest, AnIntroWithoutItsLayersEndsEarlyWithOneReport) {
    Write(File(EightLayings()));
    // LoadIntroLayers is left out on purpose, and SetUp has released the layers of earlier tests.
    gameInfo.setStage(0);
    ReportLog log;
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    std::vector<std::string> queued;
    for (int i = 0; i < 120; ++i) {
        screen.Update(kStep);
        for (const std::string& m : TakeQueuedMessages()) queued.push_back(m);
    }
    EXPECT_FALSE(screen.IsIntro());
    EXPECT_EQ(Count(queued, "EndIntroMult"), 1) << "the scripts go on";
    EXPECT_FALSE(gameInfo.introStormMode);
    // The log may hold the quotes as they are or escaped. Both spellings are added up, and
    // together they must make one report.
    EXPECT_EQ(CountMentions(log.Entries(), "no layer &quot;MainMenuFon&quot;") +
                  CountMentions(log.Entries(), "no layer \"MainMenuFon\""),
              1);
}

TEST_F(MultCountryTest, AnIntroWithTooFewKeysEndsAtOnce) {
    // Four keys do not cover the intro's steps, so it has to give up and not wait for a key that
    // never comes.
    Write(File(EightLayings(), IntroXml(4)));
    LoadIntroLayers();
    gameInfo.setStage(0);
    ReportLog log;
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    for (int i = 0; i < 600; ++i) screen.Update(kStep);
    EXPECT_FALSE(screen.IsIntro());
    // The intro counts as done as well as not running, so an early end leaves the same mark as a
    // full one.
    EXPECT_TRUE(screen.IntroDone());
    EXPECT_EQ(CountMentions(log.Entries(), "TimeIntro"), 1);
}

// --- What the file lacks.

TEST_F(MultCountryTest, MissingPiecesAreToldAndLeftOut) {
    // Each case gives the layings of a file and what must be left of them after reading, looked at
    // through one chosen laying and its first scene.
    struct Case {
        const char* name;
        std::string layings;
        size_t layingCount;
        int lay;              // a laying to look at
        size_t scenes;        // its scenes
        size_t linesInScene0; // its first scene's caption lines
    };
    // The good scene behind the broken one is not taken either: reading a laying's scenes stops at
    // the first without a movie, which leaves one of three. A laying without tex ends the list of
    // layings in the same way.
    const std::string noMovie = "<Laying tex=\"#T\" texNoOpen=\"#C\" texNoMult=\"#S\" countryName=\"C\" crystalName=\"X\">" +
                                SceneXml("scene0.xml") + "<Scene musicName=\"M\"/>" + SceneXml("scene1.xml") +
                                "</Laying>";
    // A caption line without text is passed over and the next one still read, so one of the two
    // lines remains.
    const std::string noText = "<Laying tex=\"#T\" texNoOpen=\"#C\" texNoMult=\"#S\" countryName=\"C\" crystalName=\"X\">" +
                               SceneXml("scene0.xml", "<Text Time=\"2\"/><Text Text=\"Cap\" Time=\"2\"/>") + "</Laying>";
    const Case cases[] = {
        {"all there", EightLayings(), 8, 5, 3, 0},
        {"three layings", LayingXml(0, 5) + LayingXml(1, 3) + LayingXml(2, 3), 3, 2, 3, 0},
        {"a laying without tex", LayingXml(0, 5) + LayingXml(1, 3) + "<Laying texNoOpen=\"#C\"/>" + LayingXml(3, 3), 2,
         1, 3, 0},
        {"a scene without movieName", LayingXml(0, 5) + noMovie, 2, 1, 1, 0},
        {"a line without Text", LayingXml(0, 5) + noText, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        Write(File(c.layings));
        // The log has to be there before the screen, which reads the file in its constructor.
        ReportLog log;
        MultCountry screen("Mult", nullptr);
        ASSERT_EQ(screen.Layings().size(), c.layingCount) << c.name;
        const Laying& laying = screen.Layings()[c.lay];
        ASSERT_EQ(laying._scenes.size(), c.scenes) << c.name;
        EXPECT_EQ(laying._scenes[0]._texts._lines.size(), c.linesInScene0) << c.name;
        // True for the first row alone, which must stay silent. The others have to name the file
        // in their report.
        const bool complete = c.layingCount == 8 && c.scenes == 3 && c.linesInScene0 == 0;
        if (complete) {
            EXPECT_EQ(CountMentions(log.Entries(), "MultCountry"), 0) << c.name;
        } else {
            EXPECT_GE(CountMentions(log.Entries(), "MenuEffect.xml"), 1) << c.name << ": told, naming the file";
        }
    }
}

TEST_F(MultCountryTest, AStageWithoutItsLayingEndsItsCutSceneAtOnce) {
    Write(File(LayingXml(0, 5) + LayingXml(1, 3)));
    // The file has layings 0 and 1 only, so stage 5 points past the end of the list.
    gameInfo.setStage(5);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    // Sent by InitMult itself, before any update, so the scripts are not kept waiting for a
    // cut-scene that cannot play.
    EXPECT_EQ(Count(TakeQueuedMessages(), "EndMult"), 1);
    // Updating and drawing must also work with no laying chosen.
    for (int i = 0; i < 60; ++i) screen.Update(kStep);
    RecordingRenderDevice render;
    screen.Draw();
    EXPECT_EQ(screen.Phase(), 0);
}

TEST_F(MultCountryTest, ACutSceneWithFewerScenesGoesToItsRollAfterTheLast) {
    Write(File(LayingXml(0, 5) + LayingXml(1, 1)));
    gameInfo.setStage(1);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    // RunUntil gives -1 if the roll never comes, so any positive time means that it was reached.
    EXPECT_GT(RunUntil(screen, [&] { return screen.Phase() == 4; }), 0.0f);
    EXPECT_EQ(screen.SceneNumber(), 1) << "no scene 2 was looked for";
}

// --- Drawing.

TEST_F(MultCountryTest, TheRollStartsAsAOneUnitViewportAtTheRightEdge) {
    Write(File(EightLayings()));
    // Made before the screen, so the drawing calls of the whole test go to the recording device.
    RecordingRenderDevice render;
    ASSERT_TRUE(render.Ready());
    gameInfo.setStage(2);
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    ASSERT_GT(RunUntil(screen, [&] { return screen.Phase() == 4; }), 0.0f);
    screen.Player().Unload();  // only the roll opens a viewport now
    render.Device().ClearRecord();
    screen.Draw();
    std::vector<std::string> viewports;
    // A search limited to position 0 is a test for the beginning of the call's text.
    for (const std::string& call : render.Device().Calls())
        if (call.rfind("SetViewport", 0) == 0) viewports.push_back(call);
    // In cut-scene mode the roll sits 20 lower: its viewport's top is at 150 + 20 from the top.
    ASSERT_GE(viewports.size(), 2u);
    // A viewport one wide at x 799 ends exactly at the right edge of the 800 wide screen.
    EXPECT_EQ(viewports[0].rfind("SetViewport 799 170 1 250 ", 0), 0u) << viewports[0];
    // After the roll the viewport must be the full screen again, or whatever is drawn next would
    // be clipped to the parchment.
    EXPECT_EQ(viewports.back().rfind("SetViewport 0 0 800 600 ", 0), 0u) << viewports.back();
    // Halfway through the unrolling the parchment shows from further left.
    for (int i = 0; i < 75; ++i) screen.Update(kStep);
    screen.Player().Unload();
    render.Device().ClearRecord();
    screen.Draw();
    int x = -1;
    for (const std::string& call : render.Device().Calls())
        if (call.rfind("SetViewport", 0) == 0) {
            // Skips the twelve characters of the call's name and its blank; the number read ends
            // at the next blank.
            x = std::stoi(call.substr(12));
            break;
        }
    EXPECT_GT(x, 200);
    EXPECT_LT(x, 799);
}

TEST_F(MultCountryTest, TheZoomOutDrawsThePanelRoundItsClearWindowAndTheFrameWithoutItsPadding) {
    // The panel fills the screen in a texture of 1024 by 1024; the frame's 600 by 400 lie in one of 1024 by 512.
    RectangleTexture panel, frame;
    panel._imageWidth = 800;
    panel._imageHeight = 600;
    // The texture is larger than its picture, so a draw that used the texture's size would cover
    // too much of the screen.
    panel._textureWidth = panel._textureHeight = 1024;
    frame._imageWidth = 600;
    frame._imageHeight = 400;
    frame._textureWidth = 1024;
    frame._textureHeight = 512;
    // The lookup refers to the two local textures. They are declared before the screen and so
    // outlive it.
    SetTextureLookup([&](const std::string& id) -> RectangleTexture* {
        return id == "#MultFon" ? &panel : id == "#MultRamka" ? &frame : nullptr;
    });
    Write(File(EightLayings()));
    LoadIntroLayers();
    gameInfo.setStage(0);
    RecordingRenderDevice render;
    ASSERT_TRUE(render.Ready());
    MultCountry screen("Mult", nullptr);
    screen.AcceptMessage(Message("InitMult"));
    ASSERT_TRUE(screen.IsIntro());
    ASSERT_GT(RunUntil(screen, [&] { return screen.IntroStep() == 7; }), 0.0f);
    // 0.3 of the zoom: the panel at 1.15 times its size, still at full strength.
    for (int i = 0; i < 36; ++i) screen.Update(kStep);
    // 36 steps are 0.6 s, which at 0.5 a second is 0.3 of the zoom: 1 + 0.5 * 0.3 = 1.15. The
    // factor is taken from the screen's own timer, so a step more or less does not shift the
    // probes.
    const float f = 1.0f + 0.5f * screen.TimerIntro();
    ASSERT_GT(f, 1.1f);
    ASSERT_LT(f, 1.2f);
    render.Device().ClearRecord();
    screen.Draw();
    // Each quad's rectangle on the screen.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const platform::gpu::RecordedDraw& draw : render.Device().Draws()) {
        ASSERT_EQ(draw.VertexCount(), 4);
        // Starts inside out, so the first vertex sets all four sides.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (int v = 0; v < 4; ++v) {
            const TexturedVertex t = draw.At<TexturedVertex>(v);
            float out[4];
            draw.state.Get(platform::gpu::TransformState::World).Transform(t.x, t.y, t.z, out);
            b = {std::min(b.x0, out[0]), std::min(b.y0, out[1]), std::max(b.x1, out[0]), std::max(b.y1, out[1])};
        }
        boxes.push_back(b);
    }
    auto covering = [&](float x, float y) {
        int n = 0;
        // The near sides belong to a box and the far sides do not, so a point on the seam of two
        // quads is counted once.
        for (const Box& b : boxes) n += b.x0 <= x && x < b.x1 && b.y0 <= y && y < b.y1;
        return n;
    };
    // Scaled about the screen's centre: where a point of the panel (or the frame, from its corner) lands.
    auto onScreen = [&](float x, float y) { return std::make_pair(400 + (x - 400) * f, 300 + (y - 300) * f); };
    // Taken from the screen's own constant, so the probes beside the window move with it.
    const Rect window = MultCountry::kPanelWindow;
    // Inside the window only the frame's shade is drawn; in the panel's wood the panel alone, or under the
    // frame's moulding; the panel reaches the screen's corners.
    struct Probe {
        float x, y;  // panel units
        int draws;
    };
    const Probe probes[] = {
        {400, 300, 1},
        // Just outside the window the frame's moulding lies over the panel.
        {static_cast<float>(window.x - 3), 300, 2},
        {static_cast<float>(window.x + window.width / 2), static_cast<float>(window.y + window.height + 3), 2},
        {60, 300, 1},
        {400, 560, 1},
    };
    for (const Probe& p : probes) {
        // At 1.15 panel point 400, 560 lands at y 599, just within the screen's 600, and 60, 300
        // lands at x 9.
        const auto at = onScreen(p.x, p.y);
        EXPECT_EQ(covering(at.first, at.second), p.draws) << "panel point " << p.x << "," << p.y;
    }
    // The centres of the first and the last pixel: the panel must leave no gap at either corner.
    for (const auto& corner : {std::make_pair(0.5f, 0.5f), std::make_pair(799.5f, 599.5f)})
        EXPECT_GE(covering(corner.first, corner.second), 1) << corner.first << "," << corner.second;
    // The frame's quad ends a texel past its picture: none of its texture's clear rest is drawn.
    const auto frameEnd = onScreen(105 + 601, 110 + 401);
    EXPECT_EQ(covering(frameEnd.first + 2, 300), 1) << "right of the frame only the panel";
    EXPECT_EQ(covering(400, frameEnd.second + 2), 1) << "above the frame only the panel";
}
