// What of a country scene changes from one frame to the next: cloud bands and the cloud sky of Babylon scroll by
// whole texels, trees sway and water slides in whole-pixel steps, so that the frames between two steps draw the
// same picture (and the device need not draw it again), while each stays within half a step of its exact place;
// and a country screen's slow motions step together twenty times a second, by the whole time gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../render/RecordingRender.h"
#include "TestSupport.h"
#include "core/Xml.h"
#include "fx/PlaneRain.h"
#include "map/Babylon.h"
#include "map/CountryCloud.h"
#include "map/CountryMotion.h"
#include "map/FonSky.h"
#include "map/Greece.h"
#include "map/Phoenicia.h"
#include "map/SuperCountry.h"
#include "map/Troy.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "state/GameInfo.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFrame = 1.0f / 60.0f;

// A picture of that size whose pixels the recording device never needs.
std::unique_ptr<RectangleTexture> Picture(int width, int height, int imageWidth = 0, int imageHeight = 0) {
    auto picture = std::make_unique<RectangleTexture>();
    picture->_textureWidth = width;
    picture->_textureHeight = height;
    picture->_imageWidth = imageWidth ? imageWidth : width;
    picture->_imageHeight = imageHeight ? imageHeight : height;
    return picture;
}

// A quad as drawn: its corners' x and u at the lower left and upper right, and its lower and upper y.
struct Quad {
    float left, right, bottom, top, uLeft, uRight, vTop;
};

class SceneSteps : public RecordingRender {
protected:
    void SetUp() override {
        RecordingRender::SetUp();
        render->Begin2D();
        device->ClearRecord();
    }
    void TearDown() override {
        render->End2D();
        RecordingRender::TearDown();
    }

    // A screen built here reads no files of the game's.
    testing_support::TempDir _dir;
    testing_support::ScopedWorkingDir _cwd{_dir.Path()};

    // Only the call's draws in the record.
    template <class Draw>
    void Record(Draw draw) {
        render->EndFrame();
        device->ClearRecord();
        draw();
        render->EndFrame();
    }

    // The quads of the draws made by the call, in the order drawn.
    template <class Draw>
    std::vector<Quad> QuadsOf(Draw draw) {
        Record(draw);
        std::vector<Quad> quads;
        for (const platform::gpu::RecordedDraw& d : device->Draws()) {
            if (d.VertexCount() != 4) continue;
            const TexturedVertex low = d.At<TexturedVertex>(0), high = d.At<TexturedVertex>(3);
            quads.push_back(Quad{low.x, high.x, low.y, high.y, low.u, high.u, high.v});
        }
        return quads;
    }

    // Where every vertex of the call's draws lands on the screen and which texel it shows (through the world
    // and texture transforms), with its colour: to tell two frames' pictures apart.
    template <class Draw>
    std::vector<float> VerticesOf(Draw draw) {
        Record(draw);
        std::vector<float> all;
        for (const platform::gpu::RecordedDraw& d : device->Draws()) {
            for (int i = 0; i < d.VertexCount(); ++i) {
                const TexturedVertex v = d.At<TexturedVertex>(i);
                float at[4], uv[4];
                d.state.Get(platform::gpu::TransformState::World).Transform(v.x, v.y, v.z, at);
                // A texture's 2-D shift stands in the matrix's third row.
                d.state.Get(platform::gpu::TransformState::Texture0).Transform(v.u, v.v, 1.0f, uv);
                all.insert(all.end(), {at[0], at[1], uv[0], uv[1], static_cast<float>(v.diffuse)});
            }
        }
        return all;
    }

    // Every pixel column x of a band drawn at the scroll shows the texel column (x + shift) mod width, whole,
    // and each once, over the texture's width.
    static void ExpectWrapped(const std::vector<Quad>& quads, int width, int shift, float bottom, float top,
                              float vTop) {
        ASSERT_EQ(quads.size(), shift > 0 ? 2u : 1u);
        float covered = 0.0f;
        for (const Quad& q : quads) {
            EXPECT_EQ(q.left, covered);
            EXPECT_EQ(q.bottom, bottom);
            EXPECT_EQ(q.top, top);
            EXPECT_FLOAT_EQ(q.vTop, vTop);
            EXPECT_FLOAT_EQ(q.uLeft * static_cast<float>(width),
                            static_cast<float>((static_cast<int>(covered) + shift) % width));
            EXPECT_FLOAT_EQ((q.uRight - q.uLeft) * static_cast<float>(width), q.right - q.left);  // a texel a pixel
            covered = q.right;
        }
        EXPECT_EQ(covered, static_cast<float>(width));
    }
};

TEST_F(SceneSteps, ACloudBandScrollsByWholeTexelsAndIsCutWhereItWraps) {
    const auto night = Picture(64, 16), day = Picture(64, 16);
    CountryCloud cloud;
    cloud.nightTexture = night.get();
    cloud.dayTexture = day.get();
    cloud.y = 30;
    struct Case {
        float x;
        int shift;  // the texel column at the band's left edge
    };
    const Case cases[] = {{0.0f, 0},  {5.4f, 5},  {5.6f, 6},   {-3.2f, 61},
                          {64.0f, 0}, {130.6f, 3}, {-64.4f, 0}, {63.7f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FonCloud::ScrollTexels(c.x, 64), c.shift);
        cloud.x = c.x;
        // At dusk both the night band and the day band show, each scrolled alike.
        const std::vector<Quad> quads = QuadsOf([&] { cloud.Draw(Color(255, 255, 255, 128)); });
        const size_t half = quads.size() / 2;
        ASSERT_EQ(quads.size() % 2, 0u);
        ExpectWrapped(std::vector<Quad>(quads.begin(), quads.begin() + half), 64, c.shift, 30.0f, 46.0f, 1.0f);
        ExpectWrapped(std::vector<Quad>(quads.begin() + half, quads.end()), 64, c.shift, 30.0f, 46.0f, 1.0f);
        const std::vector<Quad> keyed = QuadsOf([&] { cloud.DrawKeyed(); });
        ExpectWrapped(std::vector<Quad>(keyed.begin(), keyed.begin() + keyed.size() / 2), 64, c.shift, 30.0f, 46.0f,
                      1.0f);
    }
}

TEST_F(SceneSteps, ACloudBandDrawsTheSamePictureUntilItHasDriftedATexel) {
    const auto night = Picture(64, 16);
    CountryCloud cloud;
    cloud.nightTexture = night.get();
    cloud.speed = 6.0f;  // a texel each ten frames
    cloud.x = 0.45f;
    const Color dark(255, 255, 255, 0);
    std::vector<float> last = VerticesOf([&] { cloud.Draw(dark); });
    int changes = 0;
    for (int frame = 0; frame < 120; ++frame) {
        cloud.Drift(kFrame, 1.0f);
        const std::vector<float> now = VerticesOf([&] { cloud.Draw(dark); });
        if (now != last) ++changes;
        last = now;
    }
    // Twelve texels in two seconds: one picture for each, not a new one each frame.
    EXPECT_EQ(changes, 12);
}

TEST_F(SceneSteps, APaddedCloudPictureKeepsItsStretchedBand) {
    // A picture narrower than its texture is spread over the texture's width as before.
    const auto night = Picture(64, 16, 48, 12);
    CountryCloud cloud;
    cloud.nightTexture = night.get();
    cloud.x = 8.5f;
    const std::vector<Quad> quads = QuadsOf([&] { cloud.Draw(Color(255, 255, 255, 0)); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].right - quads[0].left, 64.0f);
    EXPECT_FLOAT_EQ(quads[0].uLeft, 8.5f / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].uRight, (8.5f + 48.0f) / 64.0f);
    EXPECT_FLOAT_EQ(quads[0].vTop, 12.0f / 16.0f);
}

TEST_F(SceneSteps, BabylonsCloudSkyScrollsByWholeTexels) {
    const Xml::TiXmlElement elem("Babylon");
    Babylon screen("Background", &elem);
    const auto night = Picture(1024, 1024), day = Picture(1024, 1024);
    screen._cloudNight = night.get();
    screen._cloudDay = day.get();
    struct Case {
        float scroll;
        int shift;
    };
    const Case cases[] = {{0.0f, 0}, {0.0100f, 10}, {0.0105f, 11}, {0.9999f, 0}, {1.25f, 256}, {2.5004f, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        screen._cloudScroll = c.scroll;
        std::vector<Quad> quads = QuadsOf([&] { screen.DrawCloudSky(*night); });
        ExpectWrapped(quads, 1024, c.shift, 0.0f, 600.0f, 0.5859375f);
    }
    // Frames of the sky's own slow drift draw the same sky until it has moved a texel on.
    screen._cloudScroll = 0.0f;
    std::vector<float> last = VerticesOf([&] { screen.DrawCloudSky(*night); });
    int changes = 0;
    for (int frame = 0; frame < 240; ++frame) {
        screen._cloudScroll += kFrame * 0.008f;
        const std::vector<float> now = VerticesOf([&] { screen.DrawCloudSky(*night); });
        if (now != last) ++changes;
        last = now;
    }
    const int texels = static_cast<int>(std::lround(240 * kFrame * 0.008f * 1024.0f));
    EXPECT_NEAR(changes, texels, 1);
    EXPECT_LT(changes, 240 / 4);
}

TEST(TreeSway, DrawnPoseStaysWithinHalfAPixelOfTheSway) {
    const auto picture = Picture(64, 128, 60, 100);
    CountryTree tree;
    tree.nightTexture = picture.get();
    tree.pivot = Point(30, 0);  // the foot of the trunk: the top corners lie farthest
    tree.amplitudeAngle = 1.6f;
    tree.amplitudeX = 1.0f;
    tree.amplitudeY = 0.5f;
    tree.timeScale = 0.25f;
    const float reach = std::hypot(30.0f, 100.0f);
    EXPECT_FLOAT_EQ(tree.Reach(), reach);
    const float step = 180.0f / kPi / reach;  // a turn that moves the top corners a pixel
    for (float phase : {0.0f, 0.3f, 1.1f, 2.0f, 4.7f, 9.9f, 123.4f}) {
        for (float rain : {0.0f, 2.5f}) {
            SCOPED_TRACE(testing::Message() << "phase " << phase << " rain " << rain);
            tree.phase = phase;
            float angle = 0, dx = 0, dy = 0, drawnAngle = 0, drawnX = 0, drawnY = 0;
            tree.Pose(rain, angle, dx, dy);
            tree.DrawnPose(rain, drawnAngle, drawnX, drawnY);
            EXPECT_EQ(drawnX, std::round(drawnX));
            EXPECT_EQ(drawnY, std::round(drawnY));
            EXPECT_LE(std::fabs(drawnX - dx), 0.5f);
            EXPECT_LE(std::fabs(drawnY - dy), 0.5f);
            EXPECT_NEAR(drawnAngle / step, std::round(drawnAngle / step), 1e-3f);
            // The farthest corner lies within half a pixel of where the exact turn puts it.
            EXPECT_LE(std::fabs(drawnAngle - angle) / 180.0f * kPi * reach, 0.5f + 1e-4f);
        }
    }
}

TEST_F(SceneSteps, ATreeIsDrawnAgainOnlyWhenItsSwayHasMovedItAPixel) {
    const auto day = Picture(64, 128, 60, 100), night = Picture(64, 128, 60, 100);
    std::vector<CountryTree> trees(1);
    CountryTree& tree = trees[0];
    tree.dayTexture = day.get();
    tree.nightTexture = night.get();
    tree.x = 200.0f;
    tree.y = 100.0f;
    tree.pivot = Point(30, 0);
    tree.amplitudeAngle = 1.6f;
    tree.amplitudeX = 1.0f;
    tree.amplitudeY = 0.5f;
    tree.timeScale = 0.25f;
    tree.phase = 0.0f;
    const Color dusk(200, 180, 160, 128);
    std::vector<float> last = VerticesOf([&] { CountryTree::DrawAll(trees, dusk, 0.0f); });
    int changes = 0;
    float before = 0.0f, dx = 0.0f, dy = 0.0f;
    tree.Pose(0.0f, before, dx, dy);
    float swept = 0.0f;  // how far the top corners travel in all
    for (int frame = 0; frame < 300; ++frame) {
        CountryTree::UpdateAll(trees, kFrame);
        float angle = 0.0f;
        tree.Pose(0.0f, angle, dx, dy);
        swept += std::fabs(angle - before) / 180.0f * kPi * tree.Reach();
        before = angle;
        const std::vector<float> now = VerticesOf([&] { CountryTree::DrawAll(trees, dusk, 0.0f); });
        if (now != last) ++changes;
        last = now;
    }
    // It sways (pictures change) but far fewer times than frames: about once for each pixel it travels.
    EXPECT_GT(changes, 10);
    EXPECT_LT(changes, 300 / 3);
    EXPECT_LE(changes, static_cast<int>(swept) + 40);  // the shift's own steps come on top of the turn's
}

TEST(WaterSlide, DrawnPhaseMovesTheFastestLayerByWholePixels) {
    struct Case {
        float width, height, scale, sX1, sY1, sX2, sY2, sX3, sY3;
    };
    // The harbour's and the valley's water, a square pool, and one that slides downwards fastest.
    const Case cases[] = {{484, 244, 4, 0.015f, 0.004f, -0.012f, 0.007f, 0.008f, -0.005f},
                          {800, 65, 3, 0.02f, 0.004f, -0.015f, 0.008f, 0.01f, -0.006f},
                          {96, 96, 1.5f, 0.01f, -0.03f, -0.01f, -0.04f, 0.005f, -0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CountryRipple water;
        water.width = c.width;
        water.height = c.height;
        water.scale = c.scale;
        water.sX1 = c.sX1, water.sY1 = c.sY1, water.sX2 = c.sX2, water.sY2 = c.sY2, water.sX3 = c.sX3,
        water.sY3 = c.sY3;
        water.speed = 1.0f;
        const float fastest = std::max({std::fabs(c.sX1), std::fabs(c.sX2), std::fabs(c.sX3)}) * c.width / c.scale;
        const float fastestY = std::max({std::fabs(c.sY1), std::fabs(c.sY2), std::fabs(c.sY3)}) * c.height / c.scale;
        const float pixelsPerPhase = std::max(fastest, fastestY);
        int changes = 0;
        float last = water.DrawnPhase();
        for (int frame = 0; frame < 600; ++frame) {
            water.Step(kFrame);
            const float drawn = water.DrawnPhase();
            // No layer is more than half a pixel from where the exact phase puts it.
            EXPECT_LE(std::fabs(drawn - water.phase) * pixelsPerPhase, 0.5f + 1e-3f);
            if (drawn != last) {
                ++changes;
                // Each step moves the fastest layer a pixel.
                EXPECT_NEAR((drawn - last) * pixelsPerPhase, 1.0f, 1e-3f);
            }
            last = drawn;
        }
        // Ten seconds: about a step for each pixel the fastest layer slides.
        EXPECT_NEAR(changes, water.phase * pixelsPerPhase, 1.5f);
    }
    CountryRipple still;  // without a scale the phase is drawn as it stands
    still.phase = 0.37f;
    EXPECT_EQ(still.DrawnPhase(), 0.37f);
}

TEST_F(SceneSteps, RockingBoatsAreDrawnAgainOnlyWhenTheyHaveMovedAPixel) {
    const auto hull = Picture(256, 128, 240, 110), mirror = Picture(256, 64, 240, 40);
    BabylonBoat harbour;
    harbour.dayTexture = harbour.nightTexture = hull.get();
    harbour.mirrorDayTexture = harbour.mirrorNightTexture = mirror.get();
    harbour.position = Point(500, 150);
    harbour.mirrorOffset = Point(-120, -40);
    harbour.amplitude = 1.6f;
    harbour.drift = 20.0f;
    harbour.timeScale = 0.8f;
    GreeceBoat coast;
    coast.dayTexture = coast.nightTexture = hull.get();
    coast.position = Point(300, 200);
    coast.amplitude = 4.0f;
    coast.drift = 30.0f;
    coast.timeScale = 0.9f;
    const Color dusk(200, 180, 160, 128);
    const float harbourReach = std::hypot(120.0f, 110.0f), coastReach = std::hypot(120.0f, 55.0f);
    for (float rain : {0.0f, 2.5f}) {
        SCOPED_TRACE(rain);
        harbour.phase = coast.phase = 0.2f;
        std::vector<float> lastHarbour, lastCoast;
        int harbourChanges = -1, coastChanges = -1;
        for (int frame = 0; frame < 300; ++frame) {
            harbour.Step(kFrame, 12.0f);
            coast.phase += kFrame * coast.timeScale;
            // Each is drawn in whole pixels, within half a pixel of its exact place and turn.
            const FPoint h = harbour.DrawnPlace(), hx = harbour.Place(), c = coast.DrawnPlace(), cx = coast.Place();
            EXPECT_EQ(h._x, std::round(hx._x));
            EXPECT_EQ(h._y, std::round(hx._y));
            EXPECT_EQ(c._x, std::round(cx._x));
            EXPECT_EQ(c._y, std::round(cx._y));
            const float exactHarbour = std::sin(harbour.phase) * harbour.Amplitude(rain);
            EXPECT_LE(std::fabs(harbour.DrawnTilt(rain) - exactHarbour) / 180.0f * kPi * harbourReach, 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(coast.DrawnTilt(rain) - coast.Tilt(rain)) / 180.0f * kPi * coastReach, 0.5f + 1e-4f);
            const std::vector<float> nowHarbour = VerticesOf([&] {
                harbour.DrawMirror(dusk, rain);
                harbour.Draw(dusk, rain);
            });
            const std::vector<float> nowCoast = VerticesOf([&] { coast.Draw(dusk, rain); });
            if (nowHarbour != lastHarbour) ++harbourChanges;
            if (nowCoast != lastCoast) ++coastChanges;
            lastHarbour = nowHarbour;
            lastCoast = nowCoast;
        }
        // Five seconds of rocking: the boats move, a few times a second rather than each frame.
        EXPECT_GT(harbourChanges, 5);
        EXPECT_LT(harbourChanges, 100);
        EXPECT_GT(coastChanges, 5);
        EXPECT_LT(coastChanges, 100);
    }
}

TEST_F(SceneSteps, WaterIsDrawnAgainOnlyWhenItHasSlidAPixel) {
    const auto ripples = Picture(128, 128);
    CountryRipple water;
    water.texture = ripples.get();
    water.x = 316.0f, water.y = 94.0f, water.width = 484.0f, water.height = 244.0f, water.scale = 4.0f;
    water.sX1 = 0.015f, water.sY1 = 0.004f, water.sX2 = -0.012f, water.sY2 = 0.007f, water.sX3 = 0.008f;
    water.sY3 = -0.005f;
    water.speed = 1.0f;
    water.UpdateColor(12.0f);
    std::vector<float> last = VerticesOf([&] { water.Draw(); });
    int changes = 0;
    for (int frame = 0; frame < 300; ++frame) {
        water.Step(kFrame);
        const std::vector<float> now = VerticesOf([&] { water.Draw(); });
        if (now != last) ++changes;
        last = now;
    }
    // Its fastest layer slides 0.015 x 484 / 4 = 1.8 pixels a second: nine pictures in five seconds.
    EXPECT_NEAR(changes, 9, 1);
}

TEST_F(SceneSteps, AWindStripBendsInStepsOfHalfAPixelAtItsTop) {
    const auto day = Picture(32, 256, 24, 200), night = Picture(32, 256, 24, 200);
    CountryWindStrip strip;
    strip.dayTexture = day.get();
    strip.nightTexture = night.get();
    strip.x = 40.0f, strip.y = 60.0f, strip.swing = 3.0f, strip.segments = 8, strip.timeScale = 0.6f;
    strip.speed = 0.6f;
    strip.bendBase = 1.0f;
    const Color dusk(200, 180, 160, 128);
    // Where the top's middle stands for a bend.
    auto top = [&](float bend) {
        const auto quads = CountryWindStrip::BentQuads(*night, strip.segments, bend, true);
        return (quads.back().topLeft.x + quads.back().topRight.x) / 2.0f;
    };
    std::vector<float> last = VerticesOf([&] { strip.Draw(dusk, 0.0f); });
    float lastTop = top(strip.DrawnBend());
    int changes = 0;
    for (int frame = 0; frame < 300; ++frame) {
        strip.Step(kFrame);
        const std::vector<float> now = VerticesOf([&] { strip.Draw(dusk, 0.0f); });
        const float drawnTop = top(strip.DrawnBend());
        // Never more than half a step's move from where the exact bend puts the top.
        EXPECT_LE(std::fabs(drawnTop - top(strip.bend)), 0.3f);
        if (now != last) {
            ++changes;
            EXPECT_LE(std::fabs(drawnTop - lastTop), 0.6f);  // a step moves the top about half a pixel
        }
        last = now;
        lastTop = drawnTop;
    }
    EXPECT_GT(changes, 5);
    EXPECT_LT(changes, 300 / 2);
}

// A country screen that notes when the shared stepping moves its slow and its wide motions on, and by how much.
class SteppingCountry : public Country::SuperCountry {
public:
    using SuperCountry::SuperCountry;
    void Update(float dt) override {
        UpdateDayTime(dt);
        AdvanceScene(dt);
        ++frame;
    }
    struct Step {
        int frame;
        float dt;
    };
    int frame = 0;
    std::vector<Step> steps, wides;

protected:
    void SceneStep(float dt) override { steps.push_back({frame, dt}); }
    void WideStep(float dt) override {
        SuperCountry::WideStep(dt);
        wides.push_back({frame, dt});
    }
};

TEST_F(SceneSteps, SlowMotionsStepTogetherByTheWholeTimeGoneAndWideOnesEverySecondStep) {
    testing_support::WriteFile(_dir / "backgrounds.xml",
                               "<Backgrounds><Troy><Clouds><Clouds><Cloud v='30' y='400'/></Clouds></Clouds>"
                               "</Troy></Backgrounds>");
    struct Case {
        float dt;
        int frames;
        int framesPerStep;  // the step falls due in the frame that brings the time gone to a twentieth
    };
    const Case cases[] = {{1.0f / 60.0f, 120, 3}, {1.0f / 144.0f, 144, 8}, {0.1f, 10, 1}, {0.03f, 20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        const Xml::TiXmlElement elem("Troy");
        SteppingCountry screen("Background", &elem);
        ASSERT_EQ(screen.Clouds().size(), 1u);
        const float cloudAt = screen.Clouds()[0].x;
        float lastCloud = cloudAt;
        for (int f = 0; f < c.frames; ++f) {
            const size_t widesBefore = screen.wides.size();
            screen.Update(c.dt);
            // The cloud band drifts in the wide steps only.
            const float cloud = screen.Clouds()[0].x;
            EXPECT_EQ(cloud != lastCloud, screen.wides.size() != widesBefore) << "frame " << f;
            lastCloud = cloud;
        }
        const int stepCount = c.frames / c.framesPerStep;
        ASSERT_EQ(screen.steps.size(), static_cast<size_t>(stepCount));
        for (int i = 0; i < stepCount; ++i) {
            const SteppingCountry::Step& step = screen.steps[static_cast<size_t>(i)];
            EXPECT_EQ(step.frame, (i + 1) * c.framesPerStep - 1) << "step " << i;
            // By all the time gone since the last step: none lost, none counted twice.
            EXPECT_NEAR(step.dt, c.dt * static_cast<float>(c.framesPerStep), 1e-5f) << "step " << i;
        }
        ASSERT_EQ(screen.wides.size(), static_cast<size_t>(stepCount / 2));
        float wideTime = 0.0f;
        for (size_t i = 0; i < screen.wides.size(); ++i) {
            EXPECT_EQ(screen.wides[i].frame, screen.steps[2 * i + 1].frame) << "wide step " << i;
            EXPECT_NEAR(screen.wides[i].dt, screen.steps[2 * i].dt + screen.steps[2 * i + 1].dt, 1e-5f);
            wideTime += screen.wides[i].dt;
        }
        // The band has drifted by the whole time of its steps.
        const float drift = 30.0f * gameInfo.GetCountryDriftFactor() * wideTime;
        EXPECT_NEAR(screen.Clouds()[0].x - cloudAt, drift, 1e-4f * std::fabs(drift) + 1e-4f);
    }
}

TEST_F(SceneSteps, AHitchIsSteppedAtOnceWithTheTimeBeforeIt) {
    const Xml::TiXmlElement elem("Troy");
    SteppingCountry screen("Background", &elem);
    for (float dt : {0.01f, 0.01f, 0.5f, 0.01f}) screen.Update(dt);
    ASSERT_EQ(screen.steps.size(), 1u);
    EXPECT_EQ(screen.steps[0].frame, 2);
    EXPECT_NEAR(screen.steps[0].dt, 0.52f, 1e-6f);
    EXPECT_TRUE(screen.wides.empty());
    // Frames that take no time take no step.
    for (int i = 0; i < 10; ++i) screen.Update(0.0f);
    EXPECT_EQ(screen.steps.size(), 1u);
}

// A picture for every light, tree, glow-worm, boat, wave and water of a screen, so that its draws show them.
struct Pictures {
    std::unique_ptr<RectangleTexture> small = Picture(32, 32), tall = Picture(64, 128, 60, 100),
                                      water = Picture(128, 128);
    void Give(std::vector<CountryLightMask>& masks) const {
        for (CountryLightMask& mask : masks) mask.texture = small.get();
    }
    void Give(std::vector<CountryTree>& trees) const {
        for (CountryTree& tree : trees) tree.dayTexture = tree.nightTexture = tall.get();
    }
};

// The scenery of a country screen by night, with its lights flickering, trees swaying, boats rocking, waves
// running and water sliding: drawn again only in the frames that step its slow motions, a twentieth of a second
// apart, and the same picture in the frames between.
class SceneryFrames : public SceneSteps {
protected:
    void SetUp() override {
        SceneSteps::SetUp();
        const std::string mask =
            "<LightMask timeStart='0' timeEnd='24' alphaMin='0' alphaMax='255' timeScale='9'>"
            "<Position x='10' y='20'/></LightMask>";
        const std::string tree =
            "<Tree amplitudeAngle='3' amplitudeX='4' amplitudeY='2' timeScale='3'><Position x='100' y='50'/>"
            "<CenterRotate x='30' y='0'/></Tree>";
        testing_support::WriteFile(
            _dir / "backgrounds.xml",
            "<Backgrounds>"
            "<Troy><LightMasks>" + mask + "</LightMasks><LightBackMasks>" + mask + "</LightBackMasks><Tree>" + tree +
                "</Tree><Worms><Worm timeScale='9' alphaMin='0' alphaMax='255'><Position x='300' y='300'/></Worm>"
                "</Worms></Troy>"
            "<Phoenicia><LightMasks><LightMasks>" + mask + "</LightMasks></LightMasks><Trees><Trees>" + tree +
                "</Trees></Trees><Water><Water x='300' y='90' Width='480' Height='240' Scale='1' sX1='0.2' sY1='0.1'"
                " sX2='-0.1' sY2='0.1' sX3='0.1' sY3='-0.1' Speed='1'/></Water>"
                "<Boats><Boat amp='3' timeScale='3' speed='20'><Position x='500' y='150'/></Boat></Boats>"
                "<Volna><Volna timeScale='3' alpha='100' h='6' w='9'><Position x='400' y='200'/></Volna></Volna>"
                "</Phoenicia>"
            "</Backgrounds>");
        PlaneRain& rain = ThePlaneRain();
        rain._raining = false;
        rain._intensity = 0.0f;
    }

    // Runs the screen at 60 frames a second for two seconds; the frames whose picture differs from the one
    // before must be those that step (every third), and the scenery must move.
    template <class Screen>
    void ExpectStillBetweenSteps(Screen& screen) {
        // The first frame takes the colour of the hour.
        screen.Update(kFrame);
        std::vector<float> last = VerticesOf([&] { screen.Draw(); });
        ASSERT_FALSE(last.empty());
        int changes = 0;
        for (int frame = 1; frame <= 120; ++frame) {
            screen.Update(kFrame);
            const std::vector<float> now = VerticesOf([&] { screen.Draw(); });
            const bool stepped = (frame + 1) % 3 == 0;
            if (!stepped) EXPECT_EQ(now, last) << "frame " << frame << " between steps";
            if (now != last) ++changes;
            last = now;
        }
        EXPECT_GT(changes, 20) << "the scenery moves";
    }
};

TEST_F(SceneryFrames, TroyLightsTreesAndGlowWormsChangeOnlyInTheSteps) {
    const Xml::TiXmlElement elem("Troy");
    Troy troy("Background", &elem);
    const Pictures pictures;
    pictures.Give(troy._masks);
    pictures.Give(troy._backMasks);
    pictures.Give(troy._trees);
    ASSERT_EQ(troy._worms.size(), 1u);
    troy._worms[0].texture = pictures.small.get();
    ASSERT_EQ(troy._trees.size(), 1u);
    const float phase = troy._trees[0].phase;
    ExpectStillBetweenSteps(troy);
    // 121 frames: forty steps of three frames each have moved the tree, the last frame waits for the next step.
    EXPECT_NEAR(troy._trees[0].phase - phase, 120 * kFrame * 3.0f * 5.0f, 1e-2f);
}

// The river's shimmer takes its red before the first slow step.
TEST_F(SceneryFrames, BabylonsWaterIsRedFromTheFirstFrame) {
    testing_support::WriteFile(_dir / "backgrounds.xml",
                               "<Backgrounds><Babylon><Water><Water x='0' y='300' Width='800' Height='100' Scale='1'"
                               " Speed='1'/></Water></Babylon></Backgrounds>");
    const Xml::TiXmlElement elem("Babylon");
    Babylon babylon("Background", &elem);
    const Pictures pictures;
    ASSERT_EQ(babylon._ripples.size(), 1u);
    babylon._ripples[0].texture = pictures.water.get();
    babylon.Update(kFrame);
    // Its pictures have no others to draw: every draw is the water's.
    Record([&] { babylon.Draw(); });
    const std::uint32_t red = 22u << 24 | 255u << 16;
    int quads = 0;
    for (const platform::gpu::RecordedDraw& d : device->Draws()) {
        if (d.VertexCount() == 0) continue;
        ++quads;
        for (int i = 0; i < d.VertexCount(); ++i) EXPECT_EQ(d.At<TexturedVertex>(i).diffuse, red);
    }
    EXPECT_EQ(quads, 3) << "three layers of shimmer";
}

TEST_F(SceneryFrames, PhoeniciasBoatsWavesWaterAndLightsChangeOnlyInTheSteps) {
    const Xml::TiXmlElement elem("Phoenicia");
    Phoenicia phoenicia("Background", &elem);
    const Pictures pictures;
    pictures.Give(phoenicia._masks);
    pictures.Give(phoenicia._trees);
    phoenicia._ripple.texture = pictures.water.get();
    ASSERT_EQ(phoenicia._boats.size(), 1u);
    phoenicia._boats[0].dayTexture = phoenicia._boats[0].nightTexture = pictures.tall.get();
    ASSERT_EQ(phoenicia._waves.size(), 1u);
    phoenicia._waves[0].dayTexture = phoenicia._waves[0].nightTexture = pictures.small.get();
    ExpectStillBetweenSteps(phoenicia);
}

}  // namespace
