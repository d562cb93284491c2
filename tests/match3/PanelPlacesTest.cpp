// Where the panels' pictures stand and how they are blended: the sun pressed where its meter is drawn, the
// ring that stays on the meter while the bottom panel comes in, the time bar's fill, and the level's
// "Round" title.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "PictureFiles.h"
#include "RecordingRenderDevice.h"
#include "fx/AnimatedLetterText.h"
#include "match3/FieldPanels.h"
#include "match3/SunEffects.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"
#include "render/TexturedVertex.h"
#include "ui/ToolTip.h"
#include "ui/TextResources.h"

using platform::gpu::RecordedDraw;
using platform::gpu::RenderState;
using platform::gpu::TransformState;

namespace {

// A draw's corner in game space: vertex k moved by the draw's world transform.
FPoint DrawnCorner(const RecordedDraw& draw, int k) {
    const TexturedVertex v = draw.At<TexturedVertex>(k);
    float out[4];
    draw.state.Get(TransformState::World).Transform(v.x, v.y, v.z, out);
    return FPoint(out[0], out[1]);
}

FPoint DrawnCentre(const RecordedDraw& draw) {
    const FPoint a = DrawnCorner(draw, 0), b = DrawnCorner(draw, draw.VertexCount() - 1);
    return FPoint((a._x + b._x) / 2, (a._y + b._y) / 2);
}

// The field on a recording device, with the panels' pictures that these tests draw known to the resource
// manager (written once, uploaded for the test and let go after it).
struct PanelPlaces : FieldFixture {
    testing_support::RecordingRenderDevice device;
    std::vector<std::string> ids;

    void SetUp() override {
        ASSERT_TRUE(device.Ready());
        static const std::vector<std::pair<std::string, int>> kPictures = [] {
            std::vector<std::pair<std::string, int>> pictures = {
                {"Time", 16}, {"TimeSrez", 16}, {"TimeSrezBlick", 16}, {"Bubble", 8}, {"SunSimvolBack", 64}};
            for (int k = 1; k <= 8; ++k) pictures.push_back({"Sun_" + std::to_string(k), 128});
            return pictures;
        }();
        static testing_support::TempDir folder;
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            std::string resources = "<Resources><Textures2D>";
            for (const auto& [id, size] : kPictures) {
                // The bar's picture as tall as the bar without one: its declaration outlives these tests, and
                // the field's other tests place the time's surface on that height.
                const int height = id == "Time" ? 460 : size;
                picture_files::WritePng(folder / (id + ".png"), picture_files::Pattern(size, height, true),
                                        picture_files::PngKind::Rgba);
                resources += "<texture2D id=\"" + id + "\" path=\"" + id + ".png\" group=\"PanelPlacesTest\" upload=\"false\"/>";
            }
            testing_support::WriteFile(folder / "Resources.xml", resources + "</Textures2D></Resources>");
            Core::resourceManager.LoadResourceFile(folder / "Resources.xml");
        }
        {
            // The pictures are named from their own game folder.
            testing_support::ScopedWorkingDir cwd(folder.Path());
            for (const auto& picture : kPictures) {
                Core::resourceManager.UploadResource(picture.first);
                ids.push_back(picture.first);
            }
        }
        FieldFixture::SetUp();
    }
    void TearDown() override {
        FieldFixture::TearDown();
        for (const std::string& id : ids) Core::resourceManager.ReleaseResource(id);
    }
    // The sun made ready the way a big match does it.
    void MakeSunReady() {
        DrawGrid(field->Grid(), {"bcdbc", "aaaaa"});
        field->SunMeter().SetNow(0.99f);
        ASSERT_TRUE(field->FindMatches());
        for (float t = 0.0f; t < 0.7f; t += kStep) eventScheduler.Update(kStep);
        ASSERT_TRUE(field->IsSunReady());
    }
};

TEST_F(PanelPlaces, TheFullSunIsPressedWhereItsMeterIsDrawnAndNowhereElse) {
    LoadLevel();
    RectangleTexture* back = Core::resourceManager.GetTexture("#SunSimvolBack");
    ASSERT_NE(back, nullptr);
    field->Panels().sunBack = back;
    device.Device().ClearRecord();
    field->Panels().DrawSunMeter(*field);
    ASSERT_FALSE(device.Device().Draws().empty());
    const FPoint drawn = DrawnCentre(device.Device().Draws().front());
    const Point sun(int(drawn._x), int(drawn._y));

    // Its tool-tip shows over it, and not over the left panel's artefact slot.
    ASSERT_NE(field->SunToolTip(), nullptr);
    field->MouseMove(Point(46, 130));
    EXPECT_FALSE(field->SunToolTip()->IsShown());
    field->MouseMove(sun);
    EXPECT_TRUE(field->SunToolTip()->IsShown());
    field->MouseMove(Point(46, 130));
    EXPECT_FALSE(field->SunToolTip()->IsShown());

    MakeSunReady();
    // The left panel's artefact slot, and points beside the meter, are no sun.
    for (const Point& elsewhere : {Point(46, 130), Point(sun.x - 45, sun.y), Point(sun.x, sun.y + 45)}) {
        EXPECT_FALSE(field->MouseDown(elsewhere)) << elsewhere.x << ", " << elsewhere.y;
        EXPECT_FALSE(field->IsSunPressed()) << elsewhere.x << ", " << elsewhere.y;
        field->MouseUp(elsewhere);
        EXPECT_TRUE(field->IsSunReady()) << "no burner from " << elsewhere.x << ", " << elsewhere.y;
    }
    EXPECT_TRUE(field->MouseDown(sun)) << sun.x << ", " << sun.y;
    EXPECT_TRUE(field->IsSunPressed());
    field->MouseUp(sun);
    EXPECT_FALSE(field->IsSunReady());
    EXPECT_TRUE(field->IsSunBurning()) << "the press where the sun glows fires the burner";
}

TEST_F(PanelPlaces, TheSunRingStaysOnTheMeterWhileTheBottomPanelComesIn) {
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    // A new level: the side panels stand 300 units out, the bottom one 100 units down.
    ASSERT_FLOAT_EQ(field->AppearOffset(), 300.0f);
    ASSERT_FLOAT_EQ(field->VerticalOffset(), 100.0f);
    SunRingNew ring(*field, 0.2f, 0xFFFFC000u);
    ring.Update(0.5f);
    device.Device().ClearRecord();
    ring.Draw();
    ASSERT_FALSE(device.Device().Draws().empty());
    const FPoint centre = DrawnCentre(device.Device().Draws().front());
    EXPECT_NEAR(centre._x, 511.0f, 1.0f);
    EXPECT_NEAR(centre._y, 46.0f - 100.0f, 1.0f);
}

TEST_F(PanelPlaces, TheTimeBarsFillIsBlendedNormallyAfterTheHurryUpPulse) {
    TimeBar timeBar;
    timeBar.LoadPictures();
    device.Device().ClearRecord();
    timeBar.Draw(0.61f, true, 0.3f);  // 280.6 of the bar's 460 rows: a partial row above the fill
    // The bar's own draws, from its left edge: the pulse over the whole bar, then the fill and its partial row.
    std::vector<const RecordedDraw*> bar;
    for (const RecordedDraw& draw : device.Device().Draws()) {
        if (DrawnCorner(draw, 0)._x == 775.0f) bar.push_back(&draw);
    }
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0]->state.Get(RenderState::DestBlend), platform::gpu::BlendOne) << "the pulse glows";
    for (size_t k : {size_t(1), size_t(2)}) {
        EXPECT_EQ(bar[k]->state.Get(RenderState::SrcBlend), platform::gpu::BlendSrcAlpha) << k;
        EXPECT_EQ(bar[k]->state.Get(RenderState::DestBlend), platform::gpu::BlendInvSrcAlpha) << "fill " << k;
    }
}

TEST_F(PanelPlaces, ANewLevelRunsItsRoundTitleARestoredOneDoesNot) {
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    const AnimatedLetterText* title = field->LetterTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(field->IsTitleRunning());
    EXPECT_EQ(title->Caption(), GetStringResource("Round") + " 1");
    ASSERT_FALSE(title->Letters().empty());
    // Restarted at speed 0.8 after 1 unit (and 0.05 more per character before it): the first letter waits
    // at least 1.25 s while the field's frames move it on.
    const float waiting = title->Letters().front().timer;
    EXPECT_LE(waiting, -1.0f);
    EXPECT_GE(waiting, -1.05f);
    Run(1.0f);
    EXPECT_NEAR(title->Letters().front().timer, waiting + 0.8f, 0.05f);
    Run(0.6f);
    EXPECT_GT(title->Letters().front().timer, 0.0f) << "the first letter has arrived";

    field->SaveGame();
    field->AcceptMessage(Message("LoadGame"));
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->IsRestoredLevel());
    EXPECT_FALSE(field->IsTitleRunning()) << "a level brought back opens without its title";
}

// The shade is drawn only where the opaque bands and column leave the screen open.
TEST(PanelBands, TheShadeIsLeftOutOnlyWhereTheBandsCloseTheScreenOff) {
    using Match3Parts::FieldPanels;
    const Rect top(0, 557, 800, 43), right(734, 18, 66, 539), bottom(0, 0, 800, 20), none;
    struct Case {
        Rect top, right, bottom;
        Rect open;
        const char* what;
    } cases[] = {
        {top, right, bottom, Rect(0, 20, 734, 537), "the level's panels in their places"},
        {none, none, none, Rect(0, 0, 800, 600), "no band hides nothing"},
        {top, none, none, Rect(0, 0, 800, 557), "the top band alone"},
        {none, none, bottom, Rect(0, 20, 800, 580), "the bottom band alone"},
        {none, right, bottom, Rect(0, 20, 800, 580), "the column does not reach the top: it hides nothing"},
        {top, right, none, Rect(0, 0, 800, 557), "the column does not reach the bottom: it hides nothing"},
        {Rect(1, 557, 800, 43), right, bottom, Rect(0, 20, 800, 580), "a top band short of the left edge"},
        {Rect(0, 557, 799, 43), right, bottom, Rect(0, 20, 800, 580), "a top band short of the right edge"},
        {Rect(0, 550, 800, 43), right, bottom, Rect(0, 20, 800, 580), "a top band below the screen's top"},
        {top, Rect(734, 18, 65, 539), bottom, Rect(0, 20, 800, 537), "a column short of the right edge"},
        {top, right, Rect(0, 2, 800, 20), Rect(0, 0, 800, 557), "a bottom band above the screen's bottom"},
    };
    for (const Case& c : cases) {
        const Rect open = FieldPanels::OpenBetweenBands(c.top, c.right, c.bottom, 800, 600);
        EXPECT_EQ(open.x, c.open.x) << c.what;
        EXPECT_EQ(open.y, c.open.y) << c.what;
        EXPECT_EQ(open.width, c.open.width) << c.what;
        EXPECT_EQ(open.height, c.open.height) << c.what;
    }
}

}  // namespace
