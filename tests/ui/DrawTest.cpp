// Layers and the screen as the render device sees them.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/LuaCall.h"
#include "render/ResourceManager.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "state/GameInfo.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextureLookup.h"
#include "ui/WidgetObserver.h"

namespace gpu = platform::gpu;

namespace {

// Draws into a recording device instead of a real one. Only "#Sky" resolves to a texture, and the
// 2D pass stays open from SetUp to TearDown, so a test can call Draw directly and read the draws
// back.
struct DrawFixture : ui_test::UiFixture {
    ui_test::RecordingRender recording;
    gpu::RecordingDevice* device = nullptr;
    RectangleTexture sky;
    TextureLookupFunc savedLookup;
    Core::GUIManager gui;
    Core::ScreenImpl screen;

    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(recording.Ready());
        device = &recording.Device();
        // Sizes are set by hand, with no image loaded; the background quad takes its far corner
        // (1024, 512) from them.
        sky._textureWidth = 1024;
        sky._textureHeight = 512;
        // The lookup captures this fixture, so TearDown must put the saved one back before the
        // fixture goes away.
        savedLookup = SetTextureLookup([this](const std::string& id) { return id == "#Sky" ? &sky : nullptr; });
        recording.Render().Begin2D();
        // Anything recorded while setting up is dropped, so draw counts in the tests start at
        // zero.
        device->ClearRecord();
    }
    void TearDown() override {
        recording.Render().End2D();
        SetTextureLookup(savedLookup);
        UiFixture::TearDown();
    }

    // Where the device puts a point of the draw's model space in game space.
    static Point Placed(const gpu::RecordedDraw& draw, int vertex) {
        TexturedVertex v = draw.At<TexturedVertex>(vertex);
        float out[4];
        // Rounds to the nearest whole number, away from zero at a half. A plain cast cuts towards
        // zero, so a rotated corner at -479.9999 would become -479 instead of -480.
        draw.state.Get(gpu::TransformState::World).Transform(v.x, v.y, v.z, out);
        return Point(static_cast<int>(out[0] + (out[0] < 0 ? -0.5f : 0.5f)),
                     static_cast<int>(out[1] + (out[1] < 0 ? -0.5f : 0.5f)));
    }
};

}  // namespace

TEST_F(DrawFixture, BackgroundIsOneQuadOfTheWholeTextureAtTheOrigin) {
    gui.LoadLayers(WriteLayerFile("<Layer name=\"L\"><Background><texture name=\"#Sky\"/></Background></Layer>"));
    Layer* layer = gui.getLayer("L");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->_background, &sky);
    layer->Draw();
    ASSERT_EQ(device->Draws().size(), 1u);
    const gpu::RecordedDraw& quad = device->Draws()[0];
    ASSERT_EQ(quad.VertexCount(), 4);
    // Vertex 0 is the lower left corner and vertex 3 the upper right, which is enough to fix the
    // whole rectangle.
    TexturedVertex bl = quad.At<TexturedVertex>(0), tr = quad.At<TexturedVertex>(3);
    EXPECT_EQ(bl.x, 0.0f);
    EXPECT_EQ(bl.y, 0.0f);
    EXPECT_EQ(tr.x, 1024.0f);
    EXPECT_EQ(tr.y, 512.0f);
}

TEST_F(DrawFixture, ScreenDrawsEachLayerUnderItsOwnTransformAndRestoresTheMatrix) {
    gui.LoadLayers(WriteLayerFile("<Layer name=\"Plain\"><Background><texture name=\"#Sky\"/></Background></Layer>"
                                  "<Layer name=\"Turned\"><Background><texture name=\"#Sky\"/></Background></Layer>"));
    Layer* plain = gui.getLayer("Plain");
    Layer* turned = gui.getLayer("Turned");
    ASSERT_TRUE(plain && turned);
    turned->_posX = 10.0f;
    turned->_posY = 20.0f;
    turned->_angle = 90.0f;
    turned->_scale = 2.0f;
    screen.pushLayer(plain);
    screen.pushLayer(turned);
    screen.Draw();
    ASSERT_EQ(device->Draws().size(), 2u);
    EXPECT_EQ(Placed(device->Draws()[0], 0), Point(0, 0));
    EXPECT_EQ(Placed(device->Draws()[0], 3), Point(1024, 512));
    // (0, 0) is (-400, -300) from the centre, doubled, turned a quarter to
    // the left, moved back by the centre and then by the layer's position.
    EXPECT_EQ(Placed(device->Draws()[1], 0), Point(600 + 400 + 10, -800 + 300 + 20));
    // Nothing of a layer's transform is left for the next one or the overlays.
    screen.popLayer();
    // Without this, Draws()[0] would still be the quad of the first frame and the check would
    // prove nothing about the second.
    device->ClearRecord();
    screen.Draw();
    ASSERT_EQ(device->Draws().size(), 1u);
    EXPECT_EQ(Placed(device->Draws()[0], 3), Point(1024, 512));
}

TEST_F(DrawFixture, BackgroundWithMissingTextureIsNotDrawn) {
    gui.LoadLayers(WriteLayerFile("<Layer name=\"L\"><Background><texture name=\"#Gone\"/></Background></Layer>"));
    Layer* layer = gui.getLayer("L");
    ASSERT_NE(layer, nullptr);
    // The fixture's lookup answers null for every id but "#Sky"; the layer is still created, just
    // without a background.
    EXPECT_EQ(layer->_background, nullptr);
    layer->Draw();
    EXPECT_TRUE(device->Draws().empty());
}

namespace {

// Sets the game state's debug-screen mode and scripts-started flag, and puts them back.
class DebugScreen {
public:
    // The mode can only be stepped, so it is toggled until it matches. A mode the toggle never
    // reaches would loop forever.
    DebugScreen(int mode, bool scriptsStarted) : _started(gameInfo.getScriptsStarted()) {
        while (gameInfo.getDebugScreen() != mode) gameInfo.ToggleDebugScreen();
        gameInfo.setScriptsStarted(scriptsStarted);
    }
    // Only the flag was saved; the mode is stepped on until it reads 0.
    ~DebugScreen() {
        while (gameInfo.getDebugScreen() != 0) gameInfo.ToggleDebugScreen();
        gameInfo.setScriptsStarted(_started);
    }

private:
    bool _started;
};

}  // namespace

TEST_F(DrawFixture, DeveloperOverlayOnlyWithItsModeAndAfterTheFirstScript) {
    struct Case {
        int mode;
        bool started;
        bool drawn;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, true, true}};
    for (const Case& c : cases) {
        // Starts the log afresh for each case. The last case expects no script error, yet the one
        // before it logs exactly that, so old messages must not be seen.
        Log::Init(logPath, true);
        // Lives for one pass of the loop, so each case begins with the mode at 0 and the flag as
        // it was.
        DebugScreen debug(c.mode, c.started);
        screen.Draw();
        // No font is loaded here: asking for the overlay's font is what shows it was drawn.
        EXPECT_EQ(Logged("Не загружен шрифт arialSmall!"), c.drawn) << c.mode << " " << c.started;
        // The script call fails here and leaves its error title in the log, which is how the test
        // sees that mode 1 made the call and mode 2 did not.
        EXPECT_EQ(Logged(LuaCallErrorTitle("GetFadeScreensNumber")), c.drawn && c.mode == 1)
            << "the lists ask the scripts for the fade-screen count";
    }
}

TEST_F(DrawFixture, ResourceViewBarsTheGroupUnderTheMouse) {
    const std::string resources = dir / "resources.xml";
    testing_support::WriteFile(resources, "<Resources><Textures2D><texture2D id=\"DrawTestPicture\" path=\"none.png\" upload=\"false\" group=\"AAA_DrawTest\"/></Textures2D></Resources>");
    Core::resourceManager.LoadResourceFile(resources);
    DebugScreen debug(2, true);
    // Game y grows upwards, so 595 is 5 below the top edge and falls inside the row from 580 to
    // 600; x = 50 lies within its width of 100.
    WidgetObserver::MouseMove({50, 600 - 5});  // first row from the top
    screen.Draw();
    bool bar = false;
    for (const gpu::RecordedDraw& draw : device->Draws()) {
        // Skips draws that aren't quads before vertex 3 is read from them.
        if (draw.VertexCount() != 4) continue;
        TexturedVertex bl = draw.At<TexturedVertex>(0), tr = draw.At<TexturedVertex>(3);
        if (bl.x == 0.0f && bl.y == 580.0f && tr.x == 100.0f && tr.y == 600.0f) {
            bar = true;
            EXPECT_EQ(bl.diffuse, 0x500000FFu);
            EXPECT_EQ(draw.state.texture, nullptr) << "a plain bar";
        }
    }
    EXPECT_TRUE(bar);
    // x = 500 is well past the bar's right edge at 100. No layer is pushed and no font is loaded,
    // so without the bar nothing is drawn.
    WidgetObserver::MouseMove({500, 300});
    device->ClearRecord();
    screen.Draw();
    EXPECT_TRUE(device->Draws().empty()) << "no bar with the mouse right of the list";
}
