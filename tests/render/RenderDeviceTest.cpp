/*
 * Exercises a render device over a recording backend: which display modes it keeps and chooses,
 * how it fits the 800 x 600 logical screen into a window, and what it does when reset, lost,
 * released or never created. The mode, screen and lifecycle tests build their own device from a
 * made-up desktop and mode list. The fixture tests start from a ready 800 x 600 windowed device
 * whose call record has just been cleared, so recorded calls belong to the test. The last test
 * compares pixel positions with and without a clip, through the transforms and the viewport the
 * device holds.
 */
#include "render/RenderDevice.h"

#include "RecordingRender.h"

using namespace platform::gpu;

namespace {

// The defaults of 60 Hz and X8R8G8B8 let a case spell out just what differs from an ordinary mode.
DisplayMode Mode(int w, int h, int hz = 60, Format f = Format::X8R8G8B8) {
    DisplayMode m;
    m.width = w;
    m.height = h;
    m.refreshRate = hz;
    m.format = f;
    return m;
}

// A device over a desktop of the given size with the given modes, not yet initialised.
std::unique_ptr<RenderDevice> DeviceOn(DisplayMode desktop, std::vector<DisplayMode> modes) {
    return std::unique_ptr<RenderDevice>(new RenderDevice(new RecordingBackend(desktop, modes)));
}

}  // namespace

TEST(RenderDeviceModes, KeepOneModePerSizeWithTheHighestRefreshSortedAndInTheDesktopFormat) {
    // The order of the input matters. The 85 Hz mode stands between 60 and 75, so keeping neither
    // the first nor the last of a size would pass, and the R5G6B5 mode comes before the 640 x 480
    // one in the desktop's format.
    auto render = DeviceOn(Mode(1024, 768), {Mode(1024, 768, 60), Mode(800, 600, 60), Mode(800, 600, 85),
                                             Mode(800, 600, 75), Mode(640, 480, 60, Format::R5G6B5),
                                             Mode(1024, 600, 60), Mode(640, 480, 60)});
    const auto& modes = render->FullscreenModes();
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0].width, 640);
    EXPECT_EQ(modes[0].format, Format::X8R8G8B8);
    EXPECT_EQ(modes[1].width, 800);
    EXPECT_EQ(modes[1].refreshRate, 85);
    // Equal widths are ordered by height: 1024 x 600 comes before 1024 x 768, although the input
    // has them the other way round.
    EXPECT_EQ(modes[2].width, 1024);
    EXPECT_EQ(modes[2].height, 600);
    EXPECT_EQ(modes[3].height, 768);
}

TEST(RenderDeviceModes, ChoosesTheFullScreenModeForTheLogicalScreen) {
    struct Case {
        const char* name;
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        int wantW, wantH;
    };
    // The logical 800 x 600 is 4:3. Desktops of 5:4 (1280 x 1024) and 16:9 (1920 x 1080) are kept
    // even though 800 x 600 is on offer; the 4:3 desktop of 1600 x 1200 lets the list decide.
    // There 1280 x 1024 is passed over for its shape, and in the last case 640 x 480 has the right
    // shape but is too narrow, so the largest mode wins.
    const Case cases[] = {
        {"desktop of another shape is kept", Mode(1280, 1024), {Mode(800, 600), Mode(1280, 1024)}, 1280, 1024},
        {"wide desktop is kept", Mode(1920, 1080), {Mode(800, 600), Mode(1920, 1080)}, 1920, 1080},
        {"exact mode", Mode(1600, 1200), {Mode(640, 480), Mode(800, 600), Mode(1024, 768), Mode(1600, 1200)}, 800, 600},
        {"smallest wider of the same shape", Mode(1600, 1200), {Mode(640, 480), Mode(1280, 1024), Mode(1024, 768), Mode(1600, 1200)}, 1024, 768},
        {"else the largest", Mode(1600, 1200), {Mode(640, 480), Mode(1280, 720), Mode(1600, 1000)}, 1600, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto render = DeviceOn(c.desktop, c.modes);
        DisplayMode m = render->ChooseFullscreenMode(800, 600);
        EXPECT_EQ(m.width, c.wantW);
        EXPECT_EQ(m.height, c.wantH);
    }
}

TEST(RenderDeviceModes, NoModesIsReported) {
    testing_support::TempDir dir;
    // The log has to be open before the device is made: the constructor reports the empty mode
    // list, and no Init follows here.
    Log::Init(dir / "log.htm", true);
    auto render = DeviceOn(Mode(800, 600), {});
    EXPECT_NE(testing_support::ReadFile(dir / "log.htm").find("!_fsModes.empty()"), std::string::npos);
    Log::Init("");
}

TEST(RenderDeviceScreen, DrawRectBoxesTheLogicalScreenOnlyInFullScreen) {
    struct Case {
        int w, h;
        bool windowed;
        bool letter, pillar;
        DrawRect rect;
    };
    // The smaller of the two scales decides. For 1280 x 1024 it is 1280 / 800 = 1.6, so the
    // picture is 600 * 1.6 = 960 high and leaves bars of (1024 - 960) / 2 = 32. For 1920 x 1080 it
    // is 1080 / 600 = 1.8, so the picture is 1440 wide with bars of 240. 1024 x 768 scales by 1.28
    // both ways and needs no bars; a window gets none whatever its shape.
    const Case cases[] = {
        {1280, 1024, false, true, false, {0, 1280, 32, 992}},
        {1920, 1080, false, false, true, {240, 1680, 0, 1080}},
        {1024, 768, false, false, false, {0, 1024, 0, 768}},
        {1280, 1024, true, false, false, {0, 1280, 0, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.windowed ? " windowed" : ""));
        auto render = DeviceOn(Mode(c.w, c.h), {Mode(c.w, c.h)});
        // Set before Init, which creates the device in the chosen mode.
        render->SetStartWindowed(c.windowed);
        ASSERT_TRUE(render->Init(nullptr, c.w, c.h));
        EXPECT_EQ(render->IsLetterboxed(), c.letter);
        EXPECT_EQ(render->IsPillarboxed(), c.pillar);
        DrawRect r = render->GetDrawRect();
        EXPECT_FLOAT_EQ(r.left, c.rect.left);
        EXPECT_FLOAT_EQ(r.right, c.rect.right);
        EXPECT_FLOAT_EQ(r.bottom, c.rect.bottom);
        EXPECT_FLOAT_EQ(r.top, c.rect.top);
    }
}

// Adds nothing to the base; it gives these tests a suite name of their own, since TEST_F takes the
// name from the fixture class.
class RenderDeviceTest : public RecordingRender {};

TEST_F(RenderDeviceTest, InitFillsWindowedParametersSetsDefaultStatesAndMakesTheBatches) {
    const PresentParameters& p = device->GetPresentParameters();
    EXPECT_EQ(p.backBufferWidth, 800);
    EXPECT_EQ(p.backBufferHeight, 600);
    EXPECT_TRUE(p.windowed);
    EXPECT_EQ(p.swapEffect, SwapEffect::Copy);
    EXPECT_TRUE(p.enableAutoDepthStencil);
    EXPECT_EQ(p.autoDepthStencilFormat, Format::D16);
    EXPECT_EQ(p.fullScreenPresentationInterval, PresentInterval::Default);
    // ClearRecord in the fixture drops recorded calls but not states, so the values set during
    // Init can still be read here.
    EXPECT_EQ(device->GetRenderState(RenderState::CullMode), CullNone);
    EXPECT_EQ(device->GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device->GetRenderState(RenderState::ZWriteEnable), 0u);
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaTestEnable), 1u);
    // With a reference of 1 and greater-or-equal, a pixel of alpha 0 is dropped and one of alpha 1
    // is still drawn.
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaRef), 1u);
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaFunc), CmpGreaterEqual);
    EXPECT_EQ(device->GetRenderState(RenderState::FogColor), 0xFF012F8Du);
    EXPECT_EQ(render->ParticleBuffer().QuadCount(), 300);
    EXPECT_EQ(render->EffectsBuffer().QuadCount(), 500);
    EXPECT_EQ(device->LiveBuffers(), 2);
    EXPECT_TRUE(render->IsReady());
}

TEST_F(RenderDeviceTest, FullScreenParametersFollowTheVerticalSyncSetting) {
    for (bool vsync : {true, false}) {
        // The setting is given before Reset, because the present parameters are filled in again
        // there. The second round goes from full screen to full screen with vertical sync off.
        render->SetVerticalSync(vsync);
        render->Reset(1024, 768, false);
        const PresentParameters& p = device->GetPresentParameters();
        EXPECT_FALSE(p.windowed);
        EXPECT_EQ(p.swapEffect, SwapEffect::CopyVsync);
        EXPECT_EQ(p.fullScreenPresentationInterval, vsync ? PresentInterval::One : PresentInterval::Immediate);
        EXPECT_EQ(render->Width(), 1024);
        EXPECT_FALSE(render->IsWindowed());
    }
}

TEST_F(RenderDeviceTest, ResetRestoresDefaultStatesAndIdentityTransforms) {
    // The reset happens inside an open Begin2D with a moved world, so the identity transforms
    // below come from the reset and not from End2D.
    render->Begin2D();
    render->Translate(5, 6, 0);
    render->Reset(640, 480, true);
    EXPECT_EQ(device->GetTransform(TransformState::World), Matrix::Identity());
    EXPECT_EQ(device->GetTransform(TransformState::Projection), Matrix::Identity());
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaTestEnable), 1u);
    // The stacks are the caller's: a reset leaves them.
    render->End2D();
    render->CheckMatrixStacksEmpty();
    EXPECT_FALSE(Reported("_viewMatrixStack.size() == 0"));
}

TEST_F(RenderDeviceTest, LostDeviceSkipsFramesAndAResettableOneIsRestored) {
    // While the device is lost the query must not touch it: no reset is tried, and the record
    // stays as empty as the fixture left it.
    device->SimulateLoss(Result::DeviceLost);
    EXPECT_TRUE(render->IsDeviceLost());
    EXPECT_TRUE(device->Calls().empty());
    device->SimulateLoss(Result::DeviceNotReset);
    // The query itself does the restoring: it finds a device that can be reset, resets it with the
    // size and mode it already had and then answers that nothing is lost.
    EXPECT_FALSE(render->IsDeviceLost());
    ASSERT_FALSE(device->Calls().empty());
    EXPECT_EQ(device->Calls()[0], "Reset 800 600 windowed");
    EXPECT_EQ(device->TestCooperativeLevel(), Result::Ok);
    EXPECT_FALSE(render->IsDeviceLost());
}

TEST_F(RenderDeviceTest, FrameClearsToBlackAndPresents) {
    render->BeginFrame();
    render->EndFrame();
    // Comparing the whole list fixes the order of the calls and also shows that an empty frame
    // makes no others.
    const std::vector<std::string> expected = {"Clear 3 ff000000 1 0", "BeginScene", "EndScene", "Present"};
    EXPECT_EQ(device->Calls(), expected);
}

TEST_F(RenderDeviceTest, ViewportMapsLogicalUnitsIntoTheDrawRectangleFromTheTop) {
    render->Reset(1280, 1024, false);  // letterboxed: rows 32..992
    device->ClearRecord();
    render->ResetViewport();
    Viewport v = device->GetViewport();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 32);
    EXPECT_EQ(v.width, 1280);
    EXPECT_EQ(v.height, 960);
    // The scale is 1.6 and the bar on top 32 rows: x = 100 * 1.6 = 160, y = 32 + 50 * 1.6 = 112,
    // and the size becomes 320 x 160.
    render->SetViewport(100, 50, 200, 100);
    v = device->GetViewport();
    EXPECT_EQ(v.x, 160);
    EXPECT_EQ(v.y, 32 + 80);
    EXPECT_EQ(v.width, 320);
    EXPECT_EQ(v.height, 160);
    EXPECT_FLOAT_EQ(v.maxZ, 1.0f);
}

TEST_F(RenderDeviceTest, ReleaseTwiceAndRestoreAfterReleaseDoNothing) {
    render->Release();
    render->Release();
    render->RestoreLostDevice();
    EXPECT_EQ(render->GetDevice(), nullptr);
    EXPECT_FALSE(render->IsDeviceLost());
    // No expectation follows: these two calls pass by returning although there is no device behind
    // them.
    render->BeginFrame();
    render->DrawTexturedQuad(0, 0, 10, 10);
}

TEST(RenderDeviceLifecycle, RestoreBeforeInitDoesNothingAndAFailedCreateDrawsNothing) {
    testing_support::TempDir dir;
    Log::Init(dir / "log.htm", true);
    // Kept as a raw pointer beside the device so that the test can count created devices and make
    // creation fail.
    auto* backend = new RecordingBackend();
    RenderDevice render(backend);
    render.RestoreLostDevice();
    EXPECT_TRUE(backend->Devices().empty());
    backend->SetFailCreate(true);
    EXPECT_FALSE(render.Init(nullptr, 800, 600));
    EXPECT_FALSE(render.IsReady());
    // A whole frame with 2D drawing has to run through after the failed Init, so a caller need not
    // guard each call.
    render.BeginFrame();
    render.Begin2D();
    render.DrawTexturedQuad(0, 0, 10, 10);
    render.End2D();
    render.EndFrame();
    EXPECT_NE(testing_support::ReadFile(dir / "log.htm").find("CreateDevice failed"), std::string::npos);
    Log::Init("");
}

namespace {

// Where the device puts a point drawn now: window pixels from the top-left, through the world and projection
// transforms and the viewport (ndc +1 at the viewport's top).
std::pair<float, float> WindowPixel(RecordingDevice& device, float x, float y) {
    // World comes first and projection second, the order in which a point passes through them.
    const Matrix m = device.GetTransform(TransformState::World) * device.GetTransform(TransformState::Projection);
    float out[4];
    m.Transform(x, y, 0.0f, out);
    const Viewport v = device.GetViewport();
    return {v.x + (out[0] / out[3] + 1.0f) * 0.5f * v.width, v.y + (1.0f - out[1] / out[3]) * 0.5f * v.height};
}

}  // namespace

// A clip keeps every point on its pixel and only narrows the viewport: on a plain window, letterboxed and
// pillarboxed, for several clips and for points inside and outside them, under a moved and turned world.
TEST_F(RenderDeviceTest, AClipDrawsEachPointOnItsOwnPixelInsideANarrowerViewport) {
    struct Screen {
        int width, height;
        bool windowed;
    };
    const Screen screens[] = {{800, 600, true}, {1280, 1024, false}, {1920, 1080, false}};
    // At 1280 x 1024 the first clip starts at 112 * 1.6 = 179.2 and 32 + 97 * 1.6 = 187.2, between
    // two pixels, which is the hard case for keeping points in place.
    const Rect clips[] = {{112, 97, 586, 386}, {0, 0, 400, 300}, {350, 250, 100, 100}, {0, 0, 800, 600}};
    const std::pair<float, float> points[] = {{0, 0}, {112, 117}, {400, 300}, {697.5f, 502.5f}, {800, 600}, {-50, 700}};
    for (const Screen& s : screens) {
        render->Reset(s.width, s.height, s.windowed);
        for (const Rect& c : clips) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " clip " + std::to_string(c.x) +
                         "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
            render->ResetViewport();
            render->Begin2D();
            render->Translate(30.0f, -20.0f, 0.0f);
            render->Rotate(Vector3(0.0f, 0.0f, 1.0f), 12.0f);
            // Viewport, projection and pixel positions are taken before the clip starts; they are
            // the reference for the checks during and after it.
            const Viewport whole = device->GetViewport();
            const Matrix projection = device->GetTransform(TransformState::Projection);
            std::vector<std::pair<float, float>> unclipped;
            for (const auto& p : points) unclipped.push_back(WindowPixel(*device, p.first, p.second));

            render->BeginClip(c.x, c.y, c.width, c.height);
            EXPECT_TRUE(render->IsClipping());
            const Viewport narrowed = device->GetViewport();
            const Viewport expected = render->LogicalViewport(c.x, c.y, c.width, c.height);
            EXPECT_EQ(narrowed.x, expected.x);
            EXPECT_EQ(narrowed.y, expected.y);
            EXPECT_EQ(narrowed.width, expected.width);
            EXPECT_EQ(narrowed.height, expected.height);
            for (size_t i = 0; i < unclipped.size(); ++i) {
                // A narrower viewport needs a projection that makes up for it. Without the moved
                // world, (400, 300) on the plain window has ndc (0, 0); under the clip 0,0 400 x
                // 300 it needs ndc (1, -1) to stay at pixel (400, 300).
                const auto clipped = WindowPixel(*device, points[i].first, points[i].second);
                EXPECT_NEAR(clipped.first, unclipped[i].first, 0.01f) << "point " << i;
                EXPECT_NEAR(clipped.second, unclipped[i].second, 0.01f) << "point " << i;
            }
            // A widget's own viewport inside the clip, then the whole screen's: the clip's again.
            render->Begin2DViewport(10, 10, 50, 50);
            render->End2D();
            render->ResetViewport();
            EXPECT_EQ(device->GetViewport().x, narrowed.x);
            EXPECT_EQ(device->GetViewport().width, narrowed.width);
            EXPECT_EQ(device->GetViewport().height, narrowed.height);

            render->EndClip();
            EXPECT_FALSE(render->IsClipping());
            EXPECT_EQ(device->GetViewport().x, whole.x);
            EXPECT_EQ(device->GetViewport().y, whole.y);
            EXPECT_EQ(device->GetViewport().width, whole.width);
            EXPECT_EQ(device->GetViewport().height, whole.height);
            // Compared exactly, without a tolerance: the old projection has to come back as it
            // was, or errors would add up from clip to clip.
            EXPECT_EQ(device->GetTransform(TransformState::Projection), projection);
            render->End2D();
        }
    }
    // After twelve rounds of screens and clips, a push without its pop would show here.
    render->CheckMatrixStacksEmpty();
    EXPECT_FALSE(Reported("size() == 0"));
}
