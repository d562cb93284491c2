// The pictures of a hidden-object scene: where a click lands on a turned and zoomed image, how the pivot
// moves without moving the picture, and which object ids name an artefact piece.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyResourceManager.h"
#include "platform/gpu/Matrix.h"

namespace {

// Writes small PNG files, loads them through ISpyResourceManager and builds ISpyPictures from XML
// text. The textures come from real files, so the faked lookup of LevelFixture is not needed. Load
// must run before Picture() is used.
class PicturesTest : public LevelFolder {
protected:
    // A picture of that size, clear but for the given pixels (counted from the bottom-left corner, as the
    // hit mask counts them).
    void WriteMaskPicture(const std::string& name, int w, int h, const std::vector<Point>& opaque) {
        picture_files::Rgba picture{w, h, std::vector<std::uint8_t>(size_t(w) * h * 4, 0)};
        for (const Point& p : opaque) {
            // Rows of the image count from the top and the mask's from the bottom: in a picture 5
            // high, mask row 0 is image row 4.
            std::uint8_t* px = picture.At(p.x, h - 1 - p.y);
            px[0] = px[1] = px[2] = 180;
            px[3] = 255;
        }
        picture_files::WritePng(game / name, picture, picture_files::PngKind::Rgba);
    }

    // The level's pictures from an "objects" element whose textures are the given files.
    void Load(const std::vector<std::pair<std::string, std::string>>& textures, const std::string& objects) {
        std::string resources = "<Resources>";
        for (const auto& t : textures) resources += "<texture2D id=\"" + t.first + "\" path=\"" + t.second + "\"/>";
        resources += "</Resources>";
        Xml::TiXmlDocument resourcesDoc;
        resourcesDoc.Parse(resources.c_str());
        resourceManager.reset(new ISpyResourceManager(resourcesDoc.RootElement()));
        // The pictures take their textures from this manager, so it is made first; as the member
        // declared later, pictures is destroyed before it.
        pictures.reset(new ISpyPictures(Parse(objects), resourceManager.get()));
    }

    ISpyPicture* Picture(int i = 0) { return pictures->GetPicture(i); }

    // Where the quad drawn last puts the image's origin corner and the texture's far corner on the screen.
    std::pair<FPoint, FPoint> LastQuadCorners() {
        const platform::gpu::RecordedDraw& draw = device->Draws().back();
        const platform::gpu::Matrix& m = draw.state.Get(platform::gpu::TransformState::World);
        FPoint origin, far;
        for (int i = 0; i < draw.VertexCount(); ++i) {
            const TexturedVertex v = draw.At<TexturedVertex>(i);
            // Points are row vectors here, so the move stands in row 3 of the matrix: x' = x * m00
            // + y * m10 + m30.
            const FPoint at(v.x * m.m[0][0] + v.y * m.m[1][0] + m.m[3][0], v.x * m.m[0][1] + v.y * m.m[1][1] + m.m[3][1]);
            if (v.x == 0 && v.y == 0) origin = at;
            if (v.x > 0 && v.y > 0) far = at;
        }
        return {origin, far};
    }

    std::unique_ptr<ISpyResourceManager> resourceManager;
    std::unique_ptr<ISpyPictures> pictures;
};

// Each case makes one pixel solid and clicks once. The expected pixel comes from the click's
// distance to the picture's position, turned back, divided by the zoom and added to the pivot.
// Unturned, (102, 100) is 2 right of (100, 100), and with the pivot (4, 2) that is pixel (6, 2).
// Turned 90, the click (100, 102) is 2 above, which turns back to 2 right: the same pixel.
TEST_F(PicturesTest, AClickTestsThePixelItsTurnedAndZoomedImageCoversRoundingHalvesAwayFromZero) {
    struct Case {
        const char* what;
        int width, height;
        Point opaque;
        const char* placement;  // attributes of the picture
        Point click;
        bool hit;
    };
    // Images of odd width: the pivot is the centre pixel, width div 2.
    const Case cases[] = {
        {"unturned, on the pixel", 9, 5, Point(6, 2), R"(x="100" y="100")", Point(102, 100), true},
        {"unturned, one beside", 9, 5, Point(6, 2), R"(x="100" y="100")", Point(103, 100), false},
        {"turned 90: where the turned image lies", 9, 5, Point(6, 2), R"(x="100" y="100" angle="90")", Point(100, 102), true},
        {"turned 90: where the unturned image lay", 9, 5, Point(6, 2), R"(x="100" y="100" angle="90")", Point(102, 100), false},
        {"turned 90: the pixel above the pivot lies left", 9, 5, Point(4, 4), R"(x="100" y="100" angle="90")", Point(98, 100), true},
        {"zoom 2: ten right of the centre is pixel five right", 13, 5, Point(11, 2), R"(x="100" y="100" xZoom="2")", Point(110, 100), true},
        {"zoom 2: eight right is pixel four right", 13, 5, Point(11, 2), R"(x="100" y="100" xZoom="2")", Point(108, 100), false},
        {"y zoom 2 acts on y only", 9, 9, Point(4, 7), R"(x="100" y="100" yZoom="2")", Point(100, 106), true},
        {"2.5 rounds up to 3", 9, 5, Point(3, 2), R"(x="99.5" y="100")", Point(98, 100), true},
        {"0.5 rounds up to 1", 9, 5, Point(1, 2), R"(x="99.5" y="100")", Point(96, 100), true},
        {"-0.5 rounds down to -1, outside", 9, 5, Point(0, 2), R"(x="99.5" y="100")", Point(95, 100), false},
        {"just inside the last column", 9, 5, Point(8, 2), R"(x="100" y="100")", Point(104, 100), true},
        {"past the last column", 9, 5, Point(8, 2), R"(x="100" y="100")", Point(105, 100), false},
        {"turned 90 and zoomed 2", 9, 5, Point(6, 2), R"(x="100" y="100" angle="90" xZoom="2")", Point(100, 104), true},
    };
    // The cases at x 99.5 pin down the rounding. A click at 98 gives -1.5 + 4 = 2.5, which must
    // become 3; rounding -1.5 to -2 before adding the pivot would give 2. A click at 95 gives
    // -0.5, which must become -1: rounded up to 0 it would hit the solid pixel in column 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        WriteMaskPicture("p.png", c.width, c.height, {c.opaque});
        Load({{"P", "p.png"}}, std::string(R"(<objects><picture color="#FFFFFF" textureId="P" objectId="o" )") +
                                   c.placement + "/></objects>");
        ASSERT_NE(Picture(), nullptr);
        // The last case settles the order of the steps: the click is 4 above, which turns back to
        // 4 right and halves to 2, so pixel 6. Dividing by the x zoom before turning back would
        // leave 4 and miss at column 8.
        EXPECT_EQ(Picture()->HitTest(c.click), c.hit);
        // A click beside the image is an ordinary miss and must not be reported.
        EXPECT_EQ(reports->Total(), 0) << reports->Text();
    }
}

TEST_F(PicturesTest, ThePivotStartsAtTheImageCentreTruncated) {
    // The picture has no solid pixel, so the pivot can come only from its size: 9 / 2 = 4 and 6 /
    // 2 = 3.
    WriteMaskPicture("p.png", 9, 6, {});
    Load({{"P", "p.png"}}, R"(<objects><picture x="50" y="40" color="#102030" textureId="P"/></objects>)");
    EXPECT_EQ(Picture()->GetPivot()._x, 4.0f);
    EXPECT_EQ(Picture()->GetPivot()._y, 3.0f);
    // The corner is the position less the pivot, 50 - 4 and 40 - 3.
    EXPECT_EQ(Picture()->GetCorner()._x, 46.0f);
    EXPECT_EQ(Picture()->GetCorner()._y, 37.0f);
    EXPECT_EQ(Picture()->GetColor(), Color(0x10, 0x20, 0x30));
    EXPECT_EQ(Picture()->GetXZoom(), 1.0f);
    EXPECT_EQ(Picture()->GetAlpha(), 1.0f);
}

TEST_F(PicturesTest, ATurnedPictureIsDrawnCounterClockwiseAboutItsPivot) {
    WriteMaskPicture("p.png", 8, 4, {});
    Load({{"P", "p.png"}}, R"(<objects><picture x="100" y="100" color="#FFFFFF" textureId="P" angle="90"/></objects>)");
    device->ClearRecord();
    ISpyPicture* p = Picture();
    // The 0 is an extra turn on top of the picture's own 90 degrees, which Draw adds itself.
    p->Draw(false, p->GetCorner(), p->GetXZoom(), p->GetYZoom(), 0.0f, p->GetColor());
    ASSERT_EQ(device->Draws().size(), 1u);
    // Pixel (0, 0) lies 4 left and 2 below the pivot (4, 2); a quarter turn counter-clockwise puts it 2 right
    // and 4 below.
    const auto corners = LastQuadCorners();
    EXPECT_NEAR(corners.first._x, 102.0f, 1e-3f);
    EXPECT_NEAR(corners.first._y, 96.0f, 1e-3f);
    // The far corner (8, 4) lies 4 right and 2 above the pivot, so the turn puts it 2 left and 4
    // above.
    EXPECT_NEAR(corners.second._x, 98.0f, 1e-3f);
    EXPECT_NEAR(corners.second._y, 104.0f, 1e-3f);
}

TEST_F(PicturesTest, MovingThePivotLeavesThePictureWhereItWasAndTurnsItAboutTheNewPixel) {
    std::vector<Point> opaque;
    for (int x = 0; x < 12; ++x) opaque.push_back(Point(x, 1));
    WriteMaskPicture("p.png", 16, 8, opaque);
    Load({{"P", "p.png"}},
         R"(<objects><picture x="300" y="200" color="#FFFFFF" textureId="P" angle="30" xZoom="1.5" yZoom="0.5"/></objects>)");
    ISpyPicture* p = Picture();
    device->ClearRecord();
    p->Draw(false, p->GetCorner(), p->GetXZoom(), p->GetYZoom(), 0.0f, p->GetColor());
    const auto before = LastQuadCorners();
    std::vector<bool> hitsBefore;
    // Both scans visit the same 20 by 17 points in the same order, so the two lists can be
    // compared entry by entry.
    for (int x = 270; x < 330; x += 3) {
        for (int y = 180; y < 230; y += 3) hitsBefore.push_back(p->HitTest(Point(x, y)));
    }

    // The pivot goes from (8, 4) to (2, 6). That step of (-6, 2) becomes (-9, 1) by the zoom and
    // about (-8.29, -3.63) by the 30 degree turn, so the picture's position must move from (300,
    // 200) to about (291.71, 196.37) for nothing to shift on the screen.
    p->SetPivot(Point(2, 6));
    EXPECT_EQ(p->GetPivot()._x, 2.0f);
    EXPECT_EQ(p->GetPivot()._y, 6.0f);
    device->ClearRecord();
    // The corner has to be asked for again: it is the position less the unzoomed pivot, and both
    // have changed.
    p->Draw(false, p->GetCorner(), p->GetXZoom(), p->GetYZoom(), 0.0f, p->GetColor());
    const auto after = LastQuadCorners();
    EXPECT_NEAR(after.first._x, before.first._x, 1e-3f);
    EXPECT_NEAR(after.first._y, before.first._y, 1e-3f);
    EXPECT_NEAR(after.second._x, before.second._x, 1e-3f);
    EXPECT_NEAR(after.second._y, before.second._y, 1e-3f);
    std::vector<bool> hitsAfter;
    for (int x = 270; x < 330; x += 3) {
        for (int y = 180; y < 230; y += 3) hitsAfter.push_back(p->HitTest(Point(x, y)));
    }
    EXPECT_EQ(hitsAfter, hitsBefore);
    EXPECT_NE(std::count(hitsBefore.begin(), hitsBefore.end(), true), 0) << "the probe grid must cross the opaque row";

    // An extra quarter turn now turns about the new pivot, which stays put.
    const FPoint pivotOnScreen = p->GetCenter();
    device->ClearRecord();
    // The extra 60 degrees join the picture's own 30 to make 90, and zooms of 1 take the place of
    // its 1.5 and 0.5.
    p->Draw(false, p->GetCorner(), 1.0f, 1.0f, 60.0f, p->GetColor());
    const auto turned = LastQuadCorners();
    // Pixel (0, 0) is (-2, -6) from the pivot; turned by 90 in all it lies at (6, -2) from it.
    EXPECT_NEAR(turned.first._x, pivotOnScreen._x + 6.0f, 1e-3f);
    EXPECT_NEAR(turned.first._y, pivotOnScreen._y - 2.0f, 1e-3f);
}

TEST_F(PicturesTest, AGivenCornerShiftsTheWholePicture) {
    WriteMaskPicture("p.png", 8, 4, {});
    Load({{"P", "p.png"}}, R"(<objects><picture x="100" y="100" color="#FFFFFF" textureId="P"/></objects>)");
    ISpyPicture* p = Picture();
    device->ClearRecord();
    // The usual corner is (100 - 4, 100 - 2) = (96, 98); passing one 50 right and 20 down must
    // move the drawn origin to (146, 78).
    p->Draw(false, FPoint(p->GetCorner()._x + 50.0f, p->GetCorner()._y - 20.0f), 1.0f, 1.0f, 0.0f, p->GetColor());
    const auto corners = LastQuadCorners();
    EXPECT_NEAR(corners.first._x, 96.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(corners.first._y, 98.0f - 20.0f, 1e-3f);
}

TEST_F(PicturesTest, AnObjectIdWithoutAttributesNamesAnArtefactPieceOnlyInItsExactForm) {
    struct Case {
        const char* objects;
        const char* idArtefact;  // null: no artefact attributes
        const char* nElement;
        const char* report;
    };
    // In an id such as a3e1 the first number, 1 to 4, has 4 added and goes behind artPrefix, and
    // the second has 1 taken off: p7 and 0. With the prefix Stage2_, a1e10 gives Stage2_5 and 9.
    // Ids of another shape stay plain object ids without a report, while the right shape with a
    // number out of range, or with no prefix, is reported and gives no attributes.
    const Case cases[] = {
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a3e1"/></objects>)", "p7", "0", nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a03e2"/></objects>)", "p7", "1", nullptr},
        {R"(<objects artPrefix="Stage2_"><picture x="1" y="1" color="#FFFFFF" objectId="a1e10"/></objects>)", "Stage2_5", "9", nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a3e"/></objects>)", nullptr, nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a3e2x"/></objects>)", nullptr, nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="ae2"/></objects>)", nullptr, nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="vase"/></objects>)", nullptr, nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="A3E1"/></objects>)", nullptr, nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a5e1"/></objects>)", nullptr, nullptr,
         "1 <= nArtefact && nArtefact <= 4"},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a0e1"/></objects>)", nullptr, nullptr,
         "1 <= nArtefact && nArtefact <= 4"},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a1e0"/></objects>)", nullptr, nullptr,
         "1 <= nElement"},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a10240e1"/></objects>)", nullptr, nullptr,
         "artefact < 1024"},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a1e99999999999"/></objects>)", nullptr, nullptr,
         "element < 1024"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" objectId="a1e1"/></objects>)", nullptr, nullptr, "!artPrefix.empty()"},
        // Explicit attributes stop the derivation.
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a2e3"><attributes idArtefact="Jug" nElement="3"/></picture></objects>)",
         "Jug", "3", nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a2e3"><attributes idArtefact="Jug"/></picture></objects>)",
         "Jug", nullptr, nullptr},
        {R"(<objects artPrefix="p"><picture x="1" y="1" color="#FFFFFF" objectId="a2e3"><attributes nElement="1"/></picture></objects>)",
         nullptr, "1", "!IsAttribute(\"nElement\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        ClearLog();
        // No textures are listed and the pictures name none, so a missing texture cannot add to
        // the reports counted below.
        Load({}, c.objects);
        ISpyPicture* p = Picture();
        ASSERT_NE(p, nullptr);
        // An idArtefact in the file stops the derivation without a report even when nElement is
        // missing, but an nElement alone is reported and no idArtefact is added.
        EXPECT_EQ(p->IsAttribute("idArtefact"), c.idArtefact != nullptr);
        // Asked only where a value is expected, because GetAttribute reports a missing attribute
        // and would spoil the count below.
        if (c.idArtefact) {
            EXPECT_EQ(p->GetAttribute("idArtefact"), c.idArtefact);
        }
        EXPECT_EQ(p->IsAttribute("nElement"), c.nElement != nullptr);
        if (c.nElement) {
            EXPECT_EQ(p->GetAttribute("nElement"), c.nElement);
        }
        if (c.report) {
            EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
        } else {
            EXPECT_EQ(reports->Total(), 0) << reports->Text();
        }
    }
}

TEST_F(PicturesTest, ThePictureElementIsReadIntoAttributesAndPlacement) {
    WriteMaskPicture("p.png", 4, 4, {});
    // The enabled, visible and objectId values become attributes, the first two under the names
    // isEnabled and isVisible, and those of the inner attributes element join the same set.
    Load({{"P", "p.png"}}, R"(<objects>
        <picture x="10.5" y="20" color="#FF8000" angle="45" xZoom="2" yZoom="3" alpha="51" textureId="P"
                 enabled="true" visible="false" objectId="vase"><attributes effectId="Smoke" kind="decoy"/></picture>
        <other x="1" y="1"/>
        <picture x="1" y="1" color="#000000" objectId="jar"/>
    </objects>)");
    ASSERT_EQ(pictures->Count(), 2) << "only picture elements are pictures";
    ISpyPicture* p = Picture(0);
    EXPECT_EQ(p->GetCenter()._x, 10.5f);
    EXPECT_EQ(p->GetAngle(), 45.0f);
    EXPECT_EQ(p->GetXZoom(), 2.0f);
    EXPECT_EQ(p->GetYZoom(), 3.0f);
    // The file gives alpha from 0 to 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(p->GetAlpha(), 0.2f);
    EXPECT_EQ(p->GetColor(), Color(255, 128, 0));
    EXPECT_EQ(p->GetTexture(), resourceManager->GetTexture("P"));
    EXPECT_EQ(p->GetAttribute("isEnabled"), "true");
    EXPECT_EQ(p->GetAttribute("isVisible"), "false");
    EXPECT_EQ(p->GetAttribute("objectId"), "vase");
    EXPECT_EQ(p->GetAttribute("effectId"), "Smoke");
    EXPECT_EQ(p->GetAttribute("kind"), "decoy");
    EXPECT_EQ(Picture(1)->GetAttribute("objectId"), "jar");
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

TEST_F(PicturesTest, FaultsOfTheFileAreReportedAndLoadingGoesOn) {
    struct Case {
        const char* objects;
        const char* report;
    };
    const Case cases[] = {
        {"<objects/>", "size() > 0"},
        {"<objects><other/></objects>", "size() > 0"},
        {R"(<objects><picture y="1" color="#FFFFFF"/></objects>)", "picture->Attribute(\"x\") != NULL"},
        {R"(<objects><picture x="1" color="#FFFFFF"/></objects>)", "picture->Attribute(\"y\") != NULL"},
        {R"(<objects><picture x="1" y="1"/></objects>)", "picture->Attribute(\"color\") != NULL"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" xZoom="0"/></objects>)", "_xZoom != 0"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" yZoom="0"/></objects>)", "_yZoom != 0"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" alpha="300"/></objects>)", "0 <= alpha && alpha <= 255"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" objectId="v"><attributes objectId="w"/></picture></objects>)",
         "result.second"},
        {R"(<objects><picture x="1" y="1" color="#FFFFFF" textureId="Nowhere"/></objects>)", "i != _textures.end()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        ClearLog();
        Load({}, c.objects);
        EXPECT_GE(reports->Count(c.report), 1) << reports->Text();
        // The first two rows hold no picture element, so there is nothing to ask.
        if (pictures->Count() > 0) {
            // Whatever was wrong, the picture answers without crashing.
            ISpyPicture* p = Picture();
            // No row has a usable texture, so nothing can be hit, and the two draws below must
            // cope without one.
            EXPECT_FALSE(p->HitTest(Point(1, 1)));
            p->Draw(true, p->GetCorner(), p->GetXZoom(), p->GetYZoom(), 0.0f, p->GetColor());
            p->DrawFlash(0.5f, 1);
            // An alpha of 300 would come to about 1.18, so the value has to be brought into range
            // after the report.
            EXPECT_GE(p->GetAlpha(), 0.0f);
            EXPECT_LE(p->GetAlpha(), 1.0f);
        }
    }
}

TEST_F(PicturesTest, LookupsOutsideTheListOrForMissingAttributesAreReportedAndAnswerNothing) {
    Load({}, R"(<objects><picture x="1" y="1" color="#FFFFFF" objectId="v"/></objects>)");
    ClearLog();
    // With one picture the only index is 0, so 1 is just past the end and -1 just before the
    // start.
    EXPECT_EQ(pictures->GetPicture(1), nullptr);
    EXPECT_EQ(pictures->GetPicture(-1), nullptr);
    EXPECT_GE(reports->Total(), 1);
    ClearLog();
    EXPECT_EQ(Picture()->GetAttribute("regionId"), "");
    EXPECT_EQ(reports->Count("iter != _attributes.end()"), 1) << reports->Text();
    ClearLog();
    // An alpha above 1 is reported and not stored as given.
    Picture()->SetAlpha(1.5f);
    EXPECT_EQ(Picture()->GetAlpha(), 1.0f);
    EXPECT_EQ(reports->Count("0.f <= alpha && alpha <= 1.f"), 1) << reports->Text();
}

TEST_F(PicturesTest, TheShineBandSweepsAcrossTheUnturnedImageAtItsCorner) {
    WriteMaskPicture("p.png", 8, 4, {});
    // The turn of 90 and the x zoom of 3 are there to be ignored: the matrix checks below would
    // fail if either reached the band.
    Load({{"P", "p.png"}}, R"(<objects><picture x="100" y="100" color="#FFFFFF" textureId="P" angle="90" xZoom="3"/></objects>)");
    struct Case {
        float t;
        int kind;
        bool drawn;
    };
    // Before t 0.5 the there-and-back band stands at 4t - 1, after it at 3 - 4t; one sweep at 3t - 1.
    const Case cases[] = {{0.25f, 1, true}, {0.5f, 1, true}, {0.25f, 2, true}, {0.5f, 3, false}};
    // By these formulas the there-and-back band stands at 0 at t 0.25. At t 0.5 both halves give 1
    // (4 * 0.5 - 1 and 3 - 4 * 0.5), so it turns without a jump. One sweep stands at 3 * 0.25 - 1
    // = -0.25 at t 0.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearLog();
        device->ClearRecord();
        Picture()->DrawFlash(c.t, c.kind);
        // Kind 3 is not a known one: it is reported and draws nothing, so the loop below has
        // nothing to check for it.
        EXPECT_EQ(!device->Draws().empty(), c.drawn);
        EXPECT_EQ(reports->Total() == 0, c.drawn) << reports->Text();
        for (const auto& draw : device->Draws()) {
            const platform::gpu::Matrix& m = draw.state.Get(platform::gpu::TransformState::World);
            // Only moved to the corner: no turn, no zoom.
            EXPECT_NEAR(m.m[0][0], 1.0f, 1e-6f);
            EXPECT_NEAR(m.m[1][0], 0.0f, 1e-6f);
            EXPECT_NEAR(m.m[3][0], 96.0f, 1e-4f);
            EXPECT_NEAR(m.m[3][1], 98.0f, 1e-4f);
        }
    }
}

}  // namespace
