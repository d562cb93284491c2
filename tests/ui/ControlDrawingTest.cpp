// What the transition widgets and controls hand the device, on the recording back end.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "../render/RecordingRender.h"
#include "core/Xml.h"
#include "render/ImageLoader.h"
#include "render/RectangleTexture.h"
#include "render/TexturedVertex.h"
#include "state/GameInfo.h"
#include "ui/ControllerManager.h"
#include "ui/CrossCycle.h"
#include "ui/GameFrame.h"
#include "ui/ImageList.h"
#include "ui/Slider.h"
#include "ui/SolidRect.h"
#include "ui/TextList.h"
#include "ui/TextResources.h"
#include "render/Text.h"
#include "ui/TextureLookup.h"
#include "ui/ToolTip.h"
#include "ui/WidgetObserver.h"
#include "PictureLookup.h"

using platform::gpu::RecordedDraw;
using platform::gpu::TransformState;

namespace {

// Widgets look their pictures up through one global function. The fixture points it at its own
// map, builds widgets on pictures of known sizes and then reads the draws back from the recording
// device.
struct ControlDrawingTest : RecordingRender {
    std::map<std::string, std::unique_ptr<RectangleTexture>> textures;
    TextureLookupFunc saved;

    void SetUp() override {
        RecordingRender::SetUp();
        // The lookup in force before is kept, and TearDown puts it back.
        saved = SetTextureLookup(testing_support::LookupIn(textures));
    }
    void TearDown() override {
        // A list's shared controller must not outlive the pictures it was made with.
        GUI::TextList::ReleaseHintController();
        // Undone from the top down: controllers while the pictures and the lookup are still in
        // place, then the lookup, then the textures, and the device last, in the base class.
        Core::controllerManager.FlushPending();
        Core::controllerManager.Update(0.0f);
        SetTextureLookup(saved);
        for (auto& entry : textures) entry.second->Release();
        RecordingRender::TearDown();
    }

    // Keeps the picture's own size apart from the texture's, which is rounded up to a power of
    // two: 228 x 40 gets a 256 x 64 texture. Many areas below are therefore larger than the
    // picture. The map owns the texture; using an id again destroys the former one, and pointers
    // to it go bad.
    RectangleTexture* AddTexture(const std::string& id, int width, int height) {
        auto texture = std::make_unique<RectangleTexture>();
        texture->name = id;
        texture->_imageWidth = width;
        texture->_imageHeight = height;
        texture->_textureWidth = texture->_image.width = PowerOfTwoTextureSize(width);
        texture->_textureHeight = texture->_image.height = PowerOfTwoTextureSize(height);
        texture->_image.components = 4;
        texture->Upload();
        // Taken before the move, which leaves the unique_ptr empty.
        RectangleTexture* raw = texture.get();
        textures[id] = std::move(texture);
        return raw;
    }

    const std::vector<RecordedDraw>& Draws() const { return device->Draws(); }
    static TexturedVertex Corner(const RecordedDraw& d, int i) { return d.At<TexturedVertex>(i); }
    // Corners 0 and 3 are opposite ones, lowest and highest. The result is in the widget's own
    // coordinates, before the World matrix, so a ring about its centre starts at negative values.
    // Fractions are cut off.
    static Rect Area(const RecordedDraw& d) {
        TexturedVertex a = Corner(d, 0), b = Corner(d, 3);
        return Rect(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                    static_cast<int>(b.y - a.y));
    }
    static const platform::gpu::Matrix& World(const RecordedDraw& d) { return d.state.Get(TransformState::World); }

    // The strip at (100, 100) for an active player at that stage and cycle, the mouse elsewhere.
    static std::unique_ptr<ImageList> MakeImageList(int stage, int cycle) {
        // gameInfo is global and outlasts a test, so stage and cycle are set each time. The list's
        // y of 500 from the top becomes 600 - 500 = 100.
        gameInfo.AddNewPlayer("Ione");
        gameInfo.setActivePlayer("Ione");
        gameInfo.GetPlayer("Ione").stage = stage;
        gameInfo.GetPlayer("Ione").cycle = cycle;
        TiXmlDocument doc;
        doc.Parse("<ImageList name=\"b\"><position x=\"100\" y=\"500\"/></ImageList>");
        WidgetObserver::ClearLayer();
        // The mouse position is shared by all widgets; one left over the strip would bring up the
        // hint and add to the draws.
        WidgetObserver::MouseMove(Point(0, 0));
        return std::make_unique<ImageList>("b", doc.RootElement());
    }

    // Call this before making the widget, whose constructor already looks the three pictures up.
    // The rings get 256 and 128 wide textures, the background one of 1024 x 1024.
    void AddRings(const std::string& prefix) {
        AddTexture("#" + prefix + "Background", 800, 600);
        AddTexture("#" + prefix + "BigCycle", 200, 200);
        AddTexture("#" + prefix + "MiddleCycle", 100, 100);
    }
};

}  // namespace

TEST_F(ControlDrawingTest, SolidRectFillsItsRectangleWithoutATexture) {
    TiXmlDocument doc;
    doc.Parse("<SolidRect name=\"shade\"><color r=\"0\" g=\"0\" b=\"0\" a=\"128\"/>"
              "<rectangle x=\"10\" y=\"20\" width=\"300\" height=\"100\"/></SolidRect>");
    SolidRect rect("shade", doc.RootElement());
    rect.Draw();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Area(Draws()[0]), Rect(10, 20, 300, 100));
    // Alpha is the top byte: 128 is 0x80, over black.
    EXPECT_EQ(Corner(Draws()[0], 0).diffuse, 0x80000000u);
    EXPECT_EQ(Draws()[0].state.texture, nullptr);
    // The colour is put back to opaque white, or whatever is drawn next would be tinted.
    EXPECT_EQ(render->GetCurrentColor(), 0xFFFFFFFFu);
}

TEST_F(ControlDrawingTest, CrossCycleAtItsMiddleFramesTheScreenAroundTheRingsAtRest) {
    AddRings("Cross");
    CrossCycle rings("CrossCycle");
    // The widget sets address mode and filter on the shared texture itself, at construction and
    // not at each draw.
    EXPECT_EQ(textures["#CrossBigCycle"]->_addressMode, 1);
    EXPECT_EQ(textures["#CrossBackground"]->_addressMode, 0);
    EXPECT_EQ(textures["#CrossBackground"]->_filter, 1);
    // The transition runs from 0 to 2, closing up to 1 and opening after it.
    rings.AcceptMessage(Message("SetTime", "1"));
    rings.Draw();
    ASSERT_EQ(Draws().size(), 10u) << "eight frame pieces and two rings";
    long area = 0;
    for (int i = 0; i < 8; ++i) {
        const RecordedDraw& d = Draws()[i];
        Rect r = Area(d);
        area += static_cast<long>(r.width) * r.height;
        for (int k = 0; k < 4; ++k) {
            TexturedVertex v = Corner(d, k);
            // The background lies one texel to one unit over the whole screen, so u is x over the
            // texture's 1024. Pieces cut this way join without a visible seam.
            EXPECT_FLOAT_EQ(v.u, v.x / 1024.0f);
            EXPECT_FLOAT_EQ(v.v, v.y / 1024.0f);
        }
        // Nothing of the frame reaches into the 450 x 350 hole.
        EXPECT_TRUE(r.x + r.width <= 175 || r.x >= 625 || r.y + r.height <= 125 || r.y >= 475);
    }
    // 480000 - 157500 = 322500. Together with the check above, this shows that the pieces fill the
    // screen around the hole.
    EXPECT_EQ(area, 800L * 600 - 450L * 350);
    const RecordedDraw& big = Draws()[8];
    // The last row of the matrix holds the shift, here to the centre of the screen.
    EXPECT_FLOAT_EQ(World(big).m[3][0], 400.0f);
    EXPECT_FLOAT_EQ(World(big).m[3][1], 300.0f);
    EXPECT_NEAR(World(big).m[0][0], 1.0f, 1e-5);
    // At rest the ring is one quad with its texture's padding: it starts at minus half the
    // picture, 200 / 2, but is 256 wide.
    EXPECT_EQ(Area(big), Rect(-100, -100, 256, 256));
    EXPECT_EQ(Area(Draws()[9]), Rect(-50, -55, 128, 128)) << "the inner ring sits 5 lower";
    EXPECT_EQ(Corner(Draws()[9], 0).diffuse >> 24, 255u);
}

TEST_F(ControlDrawingTest, CrossCycleFoldsTheTime) {
    AddRings("Cross");
    CrossCycle rings("CrossCycle");
    // Up to 1 the phase is the time itself, and past it 2 minus the time, so 1.5 gives 0.5.
    // Whatever falls outside 0 to 2 is held at 0: 2.5 would fold to -0.5.
    struct Case {
        const char* time;
        float phase;
    } cases[] = {{"0.5", 0.5f}, {"1.5", 0.5f}, {"2.5", 0.0f}, {"-1", 0.0f}, {"1", 1.0f}, {"0.25", 0.25f}};
    for (const Case& c : cases) {
        rings.AcceptMessage(Message("SetTime", c.time));
        EXPECT_FLOAT_EQ(rings.Phase(), c.phase) << c.time;
    }
    rings.AcceptMessage(Message("SetTime", "1.5"));
    device->ClearRecord();
    rings.Draw();
    // Half way: no frame, the big ring at eight times its size turned half round (in four pieces round its clear
    // middle), the inner one unseen.
    ASSERT_EQ(Draws().size(), 4u);
    for (const RecordedDraw& d : Draws()) {
        // Halfway from 15 to 1 the scale is 8, and halfway from 360 degrees the angle is 180,
        // whose cosine of -1 makes the entries -8. This ring is only 200 wide: its clear middle
        // reaches about 354 units at that scale, short of the screen's corners at 500, so it is
        // still drawn.
        EXPECT_NEAR(World(d).m[0][0], -8.0f, 1e-3);
        EXPECT_NEAR(World(d).m[1][1], -8.0f, 1e-3);
    }
    EXPECT_FALSE(rings.MouseDown(Point(400, 300)));
}

TEST_F(ControlDrawingTest, CrossCyclePoses) {
    // PoseAt works from the phase alone, so the two ends can be checked without a widget, pictures
    // or a draw.
    CrossCycle::Pose start = CrossCycle::PoseAt(0.0f);
    EXPECT_FALSE(start.hasFrame);
    EXPECT_FLOAT_EQ(start.scale, 15.0f);
    EXPECT_FLOAT_EQ(start.angle, 360.0f);
    EXPECT_FLOAT_EQ(start.innerAlpha, 0.0f);
    CrossCycle::Pose end = CrossCycle::PoseAt(1.0f);
    EXPECT_TRUE(end.hasFrame);
    EXPECT_EQ(end.frame.d, 175);
    EXPECT_EQ(end.frame.e, 125);
    EXPECT_FLOAT_EQ(end.innerAlpha, 1.0f);
}

TEST_F(ControlDrawingTest, StartCrossCycleFadesInAtRestThenOpens) {
    AddRings("StartCross");
    StartCrossCycle rings("StartCrossCycle");
    // Unlike the other transition, which sets 1 on its big ring.
    EXPECT_EQ(textures["#StartCrossBigCycle"]->_addressMode, 0);
    rings.AcceptMessage(Message("SetTime", "0.5"));
    rings.Draw();
    ASSERT_EQ(Draws().size(), 3u);
    // While it fades in, the background has no hole and goes out as one quad with its padding.
    EXPECT_EQ(Area(Draws()[0]), Rect(0, 0, 1024, 1024));
    // Half of 255 is 127.5, so one step either way is allowed. Background and rings fade together.
    for (const RecordedDraw& d : Draws()) EXPECT_NEAR(Corner(d, 0).diffuse >> 24, 127u, 1u);
    // These rings do not stand on the screen's centre of (400, 300): the big one is at 402 across
    // and, as checked below, 240 up.
    EXPECT_FLOAT_EQ(World(Draws()[1]).m[3][0], 402.0f);
    EXPECT_FLOAT_EQ(World(Draws()[2]).m[3][1], 242.0f);

    device->ClearRecord();
    rings.AcceptMessage(Message("SetTime", "1"));
    rings.Draw();
    // From time 1 the fade is over and the single quad gives way to eight pieces round the hole,
    // plus the two rings.
    ASSERT_EQ(Draws().size(), 10u);
    long area = 0;
    for (int i = 0; i < 8; ++i) {
        Rect r = Area(Draws()[i]);
        area += static_cast<long>(r.width) * r.height;
    }
    EXPECT_EQ(area, 800L * 600 - 100L * 100) << "all but the 100 x 100 centre";
    EXPECT_FLOAT_EQ(World(Draws()[8]).m[3][1], 240.0f);

    // The far end of the opening, where the frame and the inner ring are gone and only the big
    // ring is left, at 17 times its size.
    StartCrossCycle::Pose gone = StartCrossCycle::PoseAt(2.0f);
    EXPECT_FLOAT_EQ(gone.offset, 60.0f);
    EXPECT_FLOAT_EQ(gone.scale, 17.0f);
    EXPECT_FLOAT_EQ(gone.innerAlpha, 0.0f);
    EXPECT_FALSE(gone.hasFrame);
}

// A big ring so large that the screen lies in its clear middle is not drawn: it would only blend clear texels
// over every pixel. Whether it shows hangs on its size, its scale and where its centre stands.
TEST_F(ControlDrawingTest, ABigRingWhoseClearMiddleHoldsTheWholeScreenIsLeftOut) {
    RectangleTexture* ring = AddTexture("#Ring", 640, 640);  // clear middle: 0.229 x 640 - 1.5 = 145 texels
    // The ring is left out once its clear radius, 145 times the scale, reaches the corner farthest
    // from its centre. From (400, 300) that is 500 away: 3.6 gives 522 and hides it, 3.3 gives 479
    // and does not. From (0, 0) it is 1000 away, so 6 (870) still shows and 7 (1015) does not. The
    // sign of the scale, which a half turn flips, makes no difference.
    struct Case {
        float scale, x, y;
        bool shows;
    } cases[] = {
        {15.0f, 400, 300, false}, {3.6f, 400, 300, false}, {3.3f, 400, 300, true}, {1.0f, 400, 300, true},
        {-15.0f, 400, 300, false}, {3.6f, 0, 0, true},      {6.0f, 0, 0, true},   {7.0f, 0, 0, false},  {6.0f, 402, 300, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrossCycle::RingShows(ring, CrossCycle::kCrossRingClear, c.x, c.y, c.scale), c.shows)
            << c.scale << " at " << c.x << "," << c.y;
    // A ring without a picture never shows, and asking about it is allowed.
    EXPECT_FALSE(CrossCycle::RingShows(nullptr, CrossCycle::kCrossRingClear, 400, 300, 1.0f));

    // In the transition: at the start the rings are fifteen times their size and nothing of them is drawn but
    // the inner ring's unseen pass; near the end the big ring is drawn again.
    AddTexture("#CrossBackground", 800, 600);
    RectangleTexture* big = AddTexture("#CrossBigCycle", 640, 640);
    AddTexture("#CrossMiddleCycle", 340, 340);
    CrossCycle rings("CrossCycle");
    // Counts by texture, since the frame and the inner ring land in the same record. The record is
    // cleared first, so each call counts its own draw alone.
    auto drawsOfBig = [&](const char* time) {
        device->ClearRecord();
        rings.AcceptMessage(Message("SetTime", time));
        rings.Draw();
        int n = 0;
        for (const RecordedDraw& d : Draws()) n += d.state.texture == big->_texture ? 1 : 0;
        return n;
    };
    // 15 x 145 = 2175 units of clear radius, far beyond the corners at 500. At 0.5 it is still 8 x
    // 145 = 1160.
    EXPECT_EQ(drawsOfBig("0"), 0);
    EXPECT_EQ(drawsOfBig("0.5"), 0) << "eight times its size";
    EXPECT_EQ(drawsOfBig("1"), 1);
    // At phase 0.9 the scale is 15 - 14 x 0.9 = 2.4 and the clear radius about 348, so part of the
    // ring is on the screen.
    EXPECT_EQ(drawsOfBig("1.1"), 4) << "folded to 0.9: turned and scaled, in four pieces round its clear middle";
}

// A turned or scaled ring is drawn round the square its clear middle holds and no further than a texel past its
// picture: the pieces cover each texel of the rest once, each placed where its texels lie in the whole ring.
TEST_F(ControlDrawingTest, ATurnedRingLeavesOutItsClearMiddleAndItsTexturesPadding) {
    AddTexture("#CrossBackground", 800, 600);
    RectangleTexture* big = AddTexture("#CrossBigCycle", 640, 640);
    RectangleTexture* middle = AddTexture("#CrossMiddleCycle", 340, 340);
    CrossCycle rings("CrossCycle");
    // The times 0.9 and 1.1 fold to the same phase, so both must give the same pieces.
    struct Case {
        const char* time;
        const RectangleTexture* ring;
        int pieces;
        // The half side of the square is 145.06 over the root of two, 102.57, cut to whole texels:
        // 320 - 102 = 218 and 320 + 102 = 422, a side of 204. Rounding outward would cut into
        // texels that are not clear.
        long hole;  // texels left out in the middle
    } cases[] = {
        // 0.229 x 640 - 1.5 = 145.06 texels of clear radius: a square from 218 to 422 fits inside.
        {"0.9", big, 4, 204L * 204},
        {"1.1", big, 4, 204L * 204},
        // The inner ring shows its middle: it is only cut to its picture.
        {"0.98", middle, 1, 0},
    };
    for (const Case& c : cases) {
        device->ClearRecord();
        rings.AcceptMessage(Message("SetTime", c.time));
        rings.Draw();
        // Picture and texture width differ, 640 in 1024 and 340 in 512; the padding between them
        // is what must not be drawn.
        const int w = c.ring->_imageWidth, tw = c.ring->_textureWidth;
        int pieces = 0;
        long area = 0;
        for (const RecordedDraw& d : Draws()) {
            // Passes over the frame and the other ring, which are in the same record.
            if (d.state.texture != c.ring->_texture) continue;
            ++pieces;
            const Rect r = Area(d);
            area += static_cast<long>(r.width) * r.height;
            // Inside the picture and the one texel past it, never in the square of the clear middle.
            EXPECT_GE(r.x, -w / 2) << c.time;
            EXPECT_LE(r.x + r.width, -w / 2 + w + 1) << c.time;
            // The inner ring sits 5 units lower, and its upper limit moves with it.
            EXPECT_LE(r.y + r.height, (c.ring == middle ? -5 : 0) - w / 2 + w + 1) << c.time;
            if (c.hole > 0) {
                // The square's limits count from the picture's edge, while the pieces are placed
                // about the ring's centre, hence the 320 taken off: -102 to 102.
                EXPECT_TRUE(r.x + r.width <= 218 - 320 || r.x >= 422 - 320 || r.y + r.height <= 218 - 320 ||
                            r.y >= 422 - 320)
                    << c.time << ": a piece reaches into the clear middle";
            }
            for (int k = 0; k < 4; ++k) {
                const TexturedVertex v = Corner(d, k);
                // Moving x back by half the picture gives the texel, so a piece shows exactly the
                // part of the ring it stands on.
                EXPECT_FLOAT_EQ(v.u, (v.x + w / 2) / tw) << c.time;
            }
        }
        EXPECT_EQ(pieces, c.pieces) << c.time;
        // With the texel past the edge the big ring has 641 x 641 - 204 x 204 = 369265, and the
        // inner one, without a hole, 341 x 341 = 116281. A gap or an overlap between pieces would
        // change the sum.
        EXPECT_EQ(area, static_cast<long>(w + 1) * (w + 1) - c.hole) << c.time;
    }
}

// The frame of either transition is an opaque picture: the screen shows only through its hole, where the
// layers under it are drawn; while there is no frame, or while the start's picture fades in, everything shows.
TEST_F(ControlDrawingTest, TheRingsFrameHidesAllButItsHole) {
    AddRings("Cross");
    AddRings("StartCross");
    CrossCycle rings("CrossCycle");
    StartCrossCycle start("StartCrossCycle");
    struct Case {
        // The common base lets one table drive both transitions. Cases close to 1 on either side
        // are there because the frame counts as hiding only when it is whole and opaque.
        Ui::CrossCycleBase* widget;
        const char* time;
        bool hides;
        Rect hole;
    } cases[] = {
        {&rings, "0", false, {}},     {&rings, "0.5", false, {}},
        {&rings, "1", true, Rect(175, 125, 450, 350)},
        {&rings, "1.5", false, {}},   {&start, "0.5", false, {}},
        {&start, "0.99", false, {}},  {&start, "1", true, Rect(350, 250, 100, 100)},
        {&start, "1.9", false, {}},
    };
    for (const Case& c : cases) {
        c.widget->AcceptMessage(Message("SetTime", c.time));
        Rect hole;
        EXPECT_EQ(c.widget->HidesOutside(hole), c.hides) << c.widget->_name << " at " << c.time;
        // The hole is compared only when the widget says it hides something; otherwise its content
        // has no meaning for the caller.
        if (c.hides) EXPECT_EQ(hole, c.hole) << c.widget->_name << " at " << c.time;
        if (!c.hides) continue;
        // The hole is what the eight pieces leave uncovered.
        device->ClearRecord();
        c.widget->Draw();
        long covered = 0;
        for (const RecordedDraw& d : Draws()) {
            const Rect r = Area(d);
            // Only the background's pieces hide anything. The rings are drawn over them and would
            // spoil the sum.
            if (d.state.texture != textures[c.widget == &rings ? "#CrossBackground" : "#StartCrossBackground"]->_texture)
                continue;
            covered += static_cast<long>(r.width) * r.height;
            EXPECT_TRUE(r.x + r.width <= hole.x || r.x >= hole.x + hole.width || r.y + r.height <= hole.y ||
                        r.y >= hole.y + hole.height);
        }
        // 322500 for the one transition and 470000 for the other. A hole reported larger than the
        // real one would let the layers below be drawn for nothing, and a smaller one would leave
        // visible parts undrawn.
        EXPECT_EQ(covered, 800L * 600 - static_cast<long>(hole.width) * hole.height);
    }
}

TEST_F(ControlDrawingTest, TheSlidersFillGrowsWithItsValue) {
    AddTexture("#Track", 228, 40);
    AddTexture("#Fill", 214, 28);
    AddTexture("#Knob", 20, 30);
    TiXmlDocument doc;
    doc.Parse("<Slider name=\"volume\" move=\"-3\"><position x=\"100\" y=\"300\"/>"
              "<manipulatorOffset><point x=\"10\" y=\"5\"/></manipulatorOffset>"
              "<state inactive=\"#Track\" active=\"#Fill\" manipulator=\"#Knob\"/></Slider>");
    GUI::Slider slider("volume", doc.RootElement());
    slider.AcceptMessage(Message("SetPos", "50"));
    slider.Draw();
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Area(Draws()[0]), Rect(100, 300, 256, 64));
    // The fill starts 7 right and 6 up from the track. At 50 percent it has half of its picture's
    // width, 214 / 2 = 107, but the full 32 of its texture's height.
    EXPECT_EQ(Area(Draws()[1]), Rect(107, 306, 107, 32));
    // The texture is cut at the same place as the quad, 107 of 256, so the picture is uncovered as
    // the value grows and not stretched.
    EXPECT_FLOAT_EQ(Corner(Draws()[1], 3).u, 107.0f / 256);
    // The "move" of -3 shifts the handle alone. The other parts are the slider's x, the 100 units
    // of the place and the handle's offset of 10.
    EXPECT_EQ(Area(Draws()[2]), Rect(100 - 3 + 100 + 10, 305, 32, 32));
}

TEST_F(ControlDrawingTest, TheImageListLocksTheCellsNotReachedAndBrightensTheSwitchedOnes) {
    AddTexture("#SmallBackgrounds", 293, 40);
    AddTexture("#SmallBackgroundsActive", 293, 40);
    AddTexture("#Lock", 293, 40);
    auto made = MakeImageList(3, 1);
    ImageList& list = *made;
    // Cells count from 0 and are 42 apart, 41 wide with a gap of 1: cell 1 starts at 100 + 42 =
    // 142, and seven of them make the strip's 293.
    list.AcceptMessage(Message("EnableBackground", 1));
    list.AcceptMessage(Message("EnableBackground", 5));  // locked: switched on but not shown
    list.Draw();
    ASSERT_EQ(Draws().size(), 3u) << "the strip, the lock and one bright cell";
    EXPECT_EQ(Area(Draws()[0]), Rect(100, 100, 512, 64));
    // At stage 3 the lock leaves the first three cells free. It begins 124 in, close to the fourth
    // cell at 126, and runs to the end of the strip.
    EXPECT_EQ(Area(Draws()[1]), Rect(224, 100, 168, 40));
    EXPECT_FLOAT_EQ(Corner(Draws()[1], 0).u, 124.0f / 512);
    EXPECT_FLOAT_EQ(Corner(Draws()[1], 3).u, 293.0f / 512);
    // Lock and bright cells are cut to the picture's 40 of 64, while the strip goes out with its
    // padding.
    EXPECT_FLOAT_EQ(Corner(Draws()[1], 3).v, 40.0f / 64);
    EXPECT_EQ(Area(Draws()[2]), Rect(142, 100, 41, 40));
    EXPECT_FLOAT_EQ(Corner(Draws()[2], 0).u, 42.0f / 512);

    // Changed behind the list's back: it reads the player at each draw, so no new list or message
    // is needed.
    gameInfo.GetPlayer("Ione").cycle = 2;
    device->ClearRecord();
    list.Draw();
    EXPECT_EQ(Draws().size(), 3u) << "no lock; cells 1 and 5 bright";
    // Cell 5 at 100 + 5 x 42 = 310. It kept the switch it was given while locked.
    EXPECT_EQ(Area(Draws()[2]), Rect(310, 100, 41, 40));
}

TEST_F(ControlDrawingTest, TheGameFrameScalesAboutTheScreenCentre) {
    AddTexture("#RamkaLeft", 20, 570);
    AddTexture("#RamkaRight", 20, 570);
    AddTexture("#RamkaDown", 800, 20);
    AddTexture("#RamkaUp", 800, 20);
    GameFrame frame("frame");
    frame.AcceptMessage(Message("setScale", "0.9"));
    frame.Draw();
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_EQ(Area(Draws()[0]), Rect(-2, 16, 32, 1024));
    EXPECT_EQ(Area(Draws()[3]), Rect(0, 583, 1024, 32));
    EXPECT_NEAR(World(Draws()[0]).m[0][0], 0.9f, 1e-6);
    // The pieces keep their unscaled places and the matrix does the rest. To hold (400, 300) still
    // at 0.9 it has to shift by a tenth of it, 40 and 30.
    EXPECT_NEAR(World(Draws()[0]).m[3][0], 40.0f, 1e-3);
    EXPECT_NEAR(World(Draws()[0]).m[3][1], 30.0f, 1e-3);
}

TEST_F(ControlDrawingTest, TheImageListsHintSpeaksOfTheCellUnderTheMouse) {
    AddTexture("#SmallBackgrounds", 293, 40);
    AddTexture("#HintWindow", 128, 128);
    auto made = MakeImageList(1, 1);
    ImageList& list = *made;
    WidgetObserver::MouseMove(Point(150, 120));  // the second cell
    list.Draw();
    // No text table is set here, so the complaint about the missing text shows which key the hint
    // asked for. The key counts cells from 1, so cell 1 asks for number 2.
    EXPECT_TRUE(Reported("Text #CountryLocked2# not found."));
    // The log gathers over the test; without this the second check would find the first complaint.
    ClearLog();
    // The strip ends at 140, so this is just outside it.
    WidgetObserver::MouseMove(Point(150, 141));  // above the strip
    list.Draw();
    EXPECT_FALSE(Reported("not found"));
}

TEST_F(ControlDrawingTest, TheImageListsHintIsItsFloatingTextWithoutTheWindow) {
    AddTexture("#SmallBackgrounds", 293, 40);
    RectangleTexture* window = AddTexture("#HintWindow", 128, 128);
    RectangleTexture* shade = AddTexture("#HintWindowShade", 128, 128);
    // Static, since the tables are handed over by address and must stay alive for as long as they
    // are set.
    static std::map<std::string, std::string> strings;
    static std::map<std::string, Text> texts;
    texts["CountryLocked2"] = Text("Not yet", "Hint", 90, 1.0f);
    SetTextResourceTables(&strings, &texts);
    auto made = MakeImageList(1, 1);
    WidgetObserver::MouseMove(Point(150, 120));  // the second cell, locked
    device->ClearRecord();
    made->Draw();
    // Taken back before any check, so that no later test finds this one's texts.
    SetTextResourceTables(nullptr, nullptr);
    // The key was found this time, so the missing window is not merely the sign of a missing hint.
    EXPECT_FALSE(Reported("Text #CountryLocked2# not found."));
    for (const RecordedDraw& d : Draws()) {
        EXPECT_NE(d.state.texture, window->_texture) << "no window around the hint";
        EXPECT_NE(d.state.texture, shade->_texture) << "and no shadow";
    }
}

TEST_F(ControlDrawingTest, TheListsHintShowsTheHoveredPlayersCountryIcon) {
    AddTexture("#HintWindow", 128, 128);
    AddTexture("#HintWindowShade", 128, 128);
    AddTexture("#CountryIcons", 256, 512);
    // A hint controller of this test's own, made with this test's pictures.
    GUI::TextList::ReleaseHintController();
    // The list takes the country from the player whose name stands in the hovered row; "Nobody" is
    // there to make that the second row.
    gameInfo.AddNewPlayer("Kallias");
    gameInfo.GetPlayer("Kallias").stage = 3;
    TiXmlDocument doc;
    doc.Parse("<ListBox name=\"players\" width=\"200\"><position x=\"400\" y=\"200\"/>"
              "<items><item>Nobody</item><item>Kallias</item></items></ListBox>");
    GUI::TextList list("players", doc.RootElement());
    ListController* hint = GUI::TextList::HintController();
    // The controller is shared by the lists and is used below without a further check.
    ASSERT_NE(hint, nullptr);
    list.MouseMove(Point(400, 350));  // the second row
    // One second is enough for the hint to fade in fully. A hint still fading would fail the check
    // for an opaque white icon further down.
    hint->Update(1.0f);
    hint->Update(0.0f);
    ASSERT_EQ(hint->HintAlpha(), 255);
    device->ClearRecord();
    list.Draw();
    // The hint's width follows its text, so the icon's place is worked out from it and not written
    // as a number.
    const int width = hint->Hint()->_width + hint->Hint()->_extraWidth;
    // Half the icon's 128 is taken off the middle of the hint, so it stands centred across; its y
    // is 305 + 68 - 46 = 327.
    const Rect icon(576 + width / 2 - 64, 305 + 137 / 2 - 46, 128, 128);
    int found = 0;
    for (const RecordedDraw& d : Draws()) {
        // Picked out by its exact place and size; the count below then makes sure that it was
        // drawn once.
        if (Area(d) != icon) continue;
        ++found;
        EXPECT_FLOAT_EQ(Corner(d, 0).u, 0.0f);
        EXPECT_FLOAT_EQ(Corner(d, 3).u, 0.5f);
        // The 256 x 512 sheet holds icons of 128 in two columns and four rows. v runs upward, so
        // the third row from the top lies between 0.25 and 0.5.
        EXPECT_FLOAT_EQ(Corner(d, 0).v, 0.25f) << "the third country, third from the top";
        EXPECT_FLOAT_EQ(Corner(d, 3).v, 0.5f);
        EXPECT_EQ(Corner(d, 0).diffuse, 0xFFFFFFFFu);
    }
    EXPECT_EQ(found, 1);
    EXPECT_GE(Draws().size(), 10u) << "the window and its shadow came before";

    // The mouse still rests on the row and the hint has not been updated, so the flag alone takes
    // the icon away.
    list.AcceptMessage(Message("SetNeedHideHint", 1));
    device->ClearRecord();
    list.Draw();
    for (const RecordedDraw& d : Draws()) EXPECT_NE(Area(d), icon);
    list.AcceptMessage(Message("SetNeedHideHint", 0));
    // Let go while this test's pictures still exist; the next list makes a controller with its
    // own.
    GUI::TextList::ReleaseHintController();
}
