// Frames over a layer that names what does not exist: each cause is told once, the log stays small.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "render/ResourceManager.h"
#include "ui/GUIManager.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"
#include "ui/TextResources.h"
#include "ui/TextureLookup.h"
#include "render/RectangleTexture.h"

namespace {

using ui_test::RecordingRender;
using ui_test::UiFixture;

TEST_F(UiFixture, FramesOverMissingFontsPicturesAndWidgetsLogEachCauseOnce) {
    RecordingRender render;
    ASSERT_TRUE(render.Ready());
    // The button's pictures exist (never uploaded), so that it draws its caption in the missing font.
    RectangleTexture picture;
    picture._imageWidth = picture._textureWidth = 64;
    picture._imageHeight = picture._textureHeight = 32;
    TextureLookupFunc saved = SetTextureLookup([&](const std::string& id) -> RectangleTexture* {
        return id.rfind("#Button", 0) == 0 ? &picture : Core::resourceManager.GetTexture(id);
    });
    Core::guiManager.LoadLayers(WriteLayerFile(R"(<Layer name="Flood">
        <Background><texture name="#NoSuchBackground"/></Background>
        <Controls>
            <Button name="Play">
                <position x="300" y="480"/>
                <state normal="#ButtonNormal" active="#ButtonActive" pressed="#ButtonPress" deactive="#ButtonOff"/>
                <font normal="NoSuchFont" active="NoSuchFont" pressed="NoSuchFont" deactive="NoSuchFont"/>
                <text>Play</text>
            </Button>
            <Text name="Title">
                <position x="400" y="110"/>
                <text>#NoSuchTitle</text>
                <font name="OtherMissingFont" scale="1.0"/>
            </Text>
        </Controls>
    </Layer>)"));
    Layer* layer = Core::guiManager.getLayer("Flood");
    ASSERT_NE(layer, nullptr);
    Core::mainScreen.pushLayer(layer);
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            Core::mainScreen.Update(0.02f);
            render.Render().BeginFrame();
            Core::mainScreen.Draw();
            render.Render().EndFrame();
            // What scripts and screens ask every frame.
            EXPECT_EQ(layer->getWidget("NoSuchWidget"), nullptr);
            EXPECT_EQ(Core::guiManager.getLayer("NoSuchLayer"), nullptr);
            GetStringResource("NoSuchString");
        }
    };
    frames(5);
    const size_t afterFirstFrames = LogText().size();
    frames(300);
    Core::mainScreen.popLayer();
    SetTextureLookup(saved);
    EXPECT_EQ(LogText().size(), afterFirstFrames) << "nothing new after the first frames";
    // Told once: the undeclared name, then the font's red entry with its assertion report.
    EXPECT_EQ(CountLogged("NoSuchFont"), 3) << LogText();
    EXPECT_EQ(CountLogged("OtherMissingFont"), 3);
    EXPECT_EQ(CountLogged("NoSuchBackground"), 2);
    EXPECT_EQ(CountLogged("NoSuchLayer"), 1);
    EXPECT_EQ(CountLogged("NoSuchString"), 1);
    EXPECT_EQ(CountLogged("_widgetsMap.end()"), 1);
}

}  // namespace
