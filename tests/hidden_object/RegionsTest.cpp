// The drop places of a bonus scene: the square a drop may miss a mask by, which of two overlapping places takes
// the pointer, when a drop is refused, the reaction's timing, the pulse and the flashes, and artefacts that no
// place of the level takes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ItemFixture.h"
#include "TestSupport.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyRegions.h"
#include "ui/Input.h"

namespace {

// Builds a small scene from text and drives it through ISpyRegions. The regions are given plain
// pointers to the pictures, items and constants, so these must exist first and be released last.
class RegionsTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
        // Used artefacts are kept in the global player record, where one test's drops would
        // otherwise be seen by the next.
        gameInfo.ActivePlayer().UsedArtefacts.clear();
        // The input record is global too; a right button left pressed would make later drops fail.
        Input::Record() = InputRecord();
    }
    void TearDown() override {
        // Released before the base fixture takes down the pictures and common objects they were
        // built on, users before what they use.
        regions.reset();
        items.reset();
        layers.reset();
        Input::Record() = InputRecord();
        ItemFixture::TearDown();
    }

    // A mask and an outline picture for region id at (x, y): the opaque half covers x - 10 .. x - 1,
    // y - 10 .. y + 9.
    static std::string Region(const std::string& id, int x, int y) {
        // Mask and outline share place and texture and differ in type alone, so a hit and a drawn
        // outline refer to the same spot. The regionId attribute ties both to the place named in
        // the region file.
        auto picture = [&](const std::string& type) {
            return "<picture x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" color=\"#ffffff\" textureId=\"H\" objectId=\"" + type + "_" + id +
                   "\"><attributes regionId=\"" + id + "\" type=\"" + type + "\"/></picture>";
        };
        return picture("mask") + picture("outline");
    }
    // A scene thing the reactions show: hidden until then.
    static std::string Thing(const std::string& id) {
        // Starting at alpha 0 lets a test read the progress of a reaction straight from the
        // picture's alpha.
        return "<picture x=\"300\" y=\"300\" color=\"#ffffff\" textureId=\"H\" alpha=\"0\" enabled=\"false\" objectId=\"" +
               id + "\"/>";
    }

    // May be called repeatedly within a test. The old regions and items go first, because the
    // constants and pictures they were given are replaced next.
    void Build(const std::string& pictureElements, int radius, const std::string& regionFile) {
        regions.reset();
        items.reset();
        constants = Constants("<AccuracyRadius value=\"" + std::to_string(radius) +
                              "\"/><IsAdditiveOutline value=\"true\"/><TooltipShowDelayRegion value=\"0.8\"/>");
        LoadPictures("<objects artPrefix=\"p\">" + pictureElements + "</objects>");
        items.reset(new ISpyItems(common.get(), pictures.get(), &effects, &constants));
        layers.reset(new ISpyLayers());
        regions.reset(new ISpyRegions(pictures.get(), items.get(), &constants));
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // carry on with regions that did not load.
        ASSERT_TRUE(regions->LoadText(regionFile, "Regions.xml", layers.get()));
    }
    // One place "a" for artefact "Cup" at (100, 100) whose reaction shows "thing" from 0.5 s for 1 s.
    void OneRegion(int radius = 0) {
        // The scoreShift of 7 and -3 comes back in the test that enables a used place again.
        Build(Region("a", 100, 100) + Thing("thing"), radius,
              R"(<Regions><region idRegion="a" idArtefact="Cup"><action type="show" objectId="thing" start="0.5" duration="1"/>
                 <scoreShift x="7" y="-3"/></region></Regions>)");
    }
    // Looks in the player's record, not in the region, so it shows whether the drop was noted
    // beyond the scene.
    bool Used(const std::string& artefact) { return gameInfo.ActivePlayer().UsedArtefacts.count(artefact) != 0; }

    // Declared in the order of dependence: members are destroyed in reverse, so the regions go
    // before the items and constants.
    ISpyConstants constants;
    std::unique_ptr<ISpyItems> items;
    std::unique_ptr<ISpyLayers> layers;
    std::unique_ptr<ISpyRegions> regions;
};

TEST_F(RegionsTest, ADropHitsWithinTheAccuracyRadiusInASquareAroundThePoint) {
    // With radius 2 the mask grows by 2 units on each side, edges included: 101 - 2 = 99 is still
    // opaque, 102 - 2 = 100 is not, and 88 + 2 = 90 is the first opaque column. The corner (101,
    // 111) is 2 away from (99, 109) in both directions, about 2.83 in a straight line, and still
    // hits. A radius of -1 leaves nothing to test, so even a point in the mask misses.
    struct Case {
        int radius;
        Point p;
        bool hit;
    };
    // The mask's opaque pixels: x 90..99, y 90..109.
    const Case cases[] = {
        {0, Point(99, 100), true},   {0, Point(100, 100), false}, {0, Point(95, 110), false},
        {2, Point(101, 100), true},  {2, Point(102, 100), false}, {2, Point(88, 100), true},
        {2, Point(87, 100), false},  {2, Point(95, 111), true},   {2, Point(95, 112), false},
        {2, Point(95, 88), true},    {2, Point(95, 87), false},
        // The corners of the square reach where a circle of that radius would not.
        {2, Point(101, 111), true},  {2, Point(88, 88), true},    {2, Point(102, 111), false},
        {-1, Point(95, 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.radius << " at " << c.p.x << ", " << c.p.y);
        // The scene is rebuilt for each row because the radius is part of the constants.
        OneRegion(c.radius);
        ISpyRegion* region = regions->GetRegion("a");
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->HitTest(c.p), c.hit);
    }
}

TEST_F(RegionsTest, OfTwoOverlappingPlacesTheOneWhoseIdSortsFirstTakesHoverAndDrop) {
    // "b" comes first in the level file; "a" lies 4 units to its right, overlapping x 94..99.
    Build(Region("b", 100, 100) + Region("a", 104, 100), 0,
          R"(<Regions><region idRegion="b" idArtefact="Sword"/><region idRegion="a" idArtefact="Cup"/></Regions>)");
    // At x 96 both masks are opaque, "b" covering 90..99 and "a" 94..103, so the choice rests on
    // the order of the ids alone.
    regions->MouseMove(Point(96, 100), true);
    ASSERT_NE(regions->GetCurrent(), nullptr);
    EXPECT_EQ(regions->GetCurrent()->GetRegionId(), "a");
    EXPECT_TRUE(regions->GetCurrent()->IsPulsing());
    EXPECT_FALSE(regions->GetRegion("b")->IsPulsing());
    // "b" takes the sword and lies under the point too, but a drop is judged only against the
    // current place.
    EXPECT_FALSE(regions->TryUse(Point(96, 100), "Sword"));
    EXPECT_TRUE(regions->TryUse(Point(96, 100), "Cup"));
    EXPECT_TRUE(Used("Cup"));
    // "a" stays current until its (empty) reaction has played, one frame.
    regions->MouseMove(Point(120, 100), true);
    // x 120 is outside both masks, so without the running reaction nothing would be current here.
    EXPECT_EQ(regions->GetCurrent()->GetRegionId(), "a");
    // A reaction without actions still needs one update to end; until then the used place would go
    // on holding the pointer.
    regions->Update(0.05f);
    // Only "b" is left to take the pointer there.
    regions->MouseMove(Point(120, 100), true);
    regions->MouseMove(Point(96, 100), true);
    // The same point gave "a" before. A used place is disabled and no longer competes for the
    // pointer.
    EXPECT_EQ(regions->GetCurrent()->GetRegionId(), "b");
    // Out of every place: none is current and none pulses.
    regions->MouseMove(Point(400, 400), false);
    EXPECT_EQ(regions->GetCurrent(), nullptr);
    EXPECT_FALSE(regions->GetRegion("b")->IsPulsing());
}

TEST_F(RegionsTest, ADropIsRefusedWhileTheCurrentPlacePlaysForTheRightButtonAwayFromItOrForAnotherArtefact) {
    struct Case {
        const char* what;
        bool otherPlaying;  // place "b" was used and still plays, and is current
        bool rightButton;
        bool hover;         // the pointer moved over "a" first
        Point drop;
        const char* artefact;
        bool used;
    };
    // Every refused row differs from the last, accepted one in a single field, so the refusal can
    // be put down to that field.
    const Case cases[] = {
        {"another place still plays", true, false, true, Point(95, 100), "Cup", false},
        {"right button", false, true, true, Point(95, 100), "Cup", false},
        {"no current place", false, false, false, Point(95, 100), "Cup", false},
        {"away from the current place", false, false, true, Point(150, 100), "Cup", false},
        {"another artefact", false, false, true, Point(95, 100), "Sword", false},
        {"the right artefact", false, false, true, Point(95, 100), "Cup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, since an accepted drop disables the place and a started
        // reaction keeps running.
        Build(Region("a", 100, 100) + Region("b", 300, 100) + Thing("thing"), 0,
              R"(<Regions><region idRegion="a" idArtefact="Cup"/>
                 <region idRegion="b" idArtefact="Sword"><action type="show" objectId="thing" start="0" duration="2"/></region></Regions>)");
        gameInfo.ActivePlayer().UsedArtefacts.clear();
        Input::Record().rightButton = false;
        if (c.otherPlaying) {
            // Uses "b" without the pointer and makes it current. Its step lasts 2 s, so after 0.5
            // s it is still playing when the drop comes.
            regions->UseRegion("Sword");
            regions->Update(0.5f);
            ASSERT_TRUE(regions->GetCurrent()->AreActionsRunning());
        }
        // In the first row this hover changes nothing: the playing place stays current, which is
        // why the cup is refused there.
        if (c.hover) regions->MouseMove(Point(95, 100), true);
        // Set after the hover, so that the button can affect only the drop and not how the place
        // became current.
        Input::Record().rightButton = c.rightButton;
        EXPECT_EQ(regions->TryUse(c.drop, c.artefact), c.used);
        EXPECT_EQ(Used("Cup"), c.used);
        // The result, the player's record and the place's state must agree: a refused drop changes
        // none of them.
        EXPECT_EQ(regions->GetRegion("a")->IsEnabled(), !c.used);
    }
}

TEST_F(RegionsTest, TheWrongArtefactLeavesThePlaceEnabledAndCurrent) {
    OneRegion();
    regions->MouseMove(Point(95, 100), true);
    EXPECT_FALSE(regions->TryUse(Point(95, 100), "Sword"));
    // No further move is made after the refusal, so the place must still be ready for another
    // artefact at once.
    EXPECT_EQ(regions->GetCurrent(), regions->GetRegion("a"));
    EXPECT_TRUE(regions->GetRegion("a")->IsEnabled());
    EXPECT_TRUE(regions->GetRegion("a")->IsPulsing());
}

TEST_F(RegionsTest, AShowStepFadesItsThingInFromItsStartOverItsDuration) {
    struct Case {
        float at;
        float alpha;
    };
    // start 0.5 s, duration 1 s.
    const Case cases[] = {{0.25f, 0.0f}, {0.75f, 0.25f}, {1.0f, 0.5f}, {1.25f, 0.75f}, {2.0f, 1.0f}};
    // Alpha is the time since the start divided by the duration, held between 0 and 1: at 0.75 s
    // it is (0.75 - 0.5) / 1 = 0.25, and at 2 s it has stayed at 1 since 1.5 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " s");
        OneRegion();
        ISpyItem* thing = items->GetItem("thing");
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->GetPicture()->GetAlpha(), 0.0f);
        regions->MouseMove(Point(95, 100), true);
        // The drop starts the reaction's clock; the step's start of 0.5 s counts from here.
        ASSERT_TRUE(regions->TryUse(Point(95, 100), "Cup"));
        // Fixed steps of 1/20 s up to the chosen time.
        for (int step = 0; step < static_cast<int>(std::lround(c.at * 20)); ++step) regions->Update(0.05f);
        // One step changes the alpha by 0.05, so a tolerance of 0.02 still catches a reaction that
        // is a step early or late.
        EXPECT_NEAR(thing->GetPicture()->GetAlpha(), c.alpha, 0.02f);
    }
}

TEST_F(RegionsTest, WhileAUsedPlacePlaysHoverElsewhereKeepsItCurrent) {
    Build(Region("a", 100, 100) + Region("b", 300, 100) + Thing("thing"), 0,
          R"(<Regions><region idRegion="a" idArtefact="Cup"><action type="show" objectId="thing" start="0" duration="1"/></region>
             <region idRegion="b" idArtefact="Sword"/></Regions>)");
    regions->MouseMove(Point(95, 100), true);
    ASSERT_TRUE(regions->TryUse(Point(95, 100), "Cup"));
    // This point is inside the mask of "b", which would become current if "a" were not playing.
    regions->MouseMove(Point(295, 100), true);
    EXPECT_EQ(regions->GetCurrent(), regions->GetRegion("a"));
    EXPECT_FALSE(regions->TryUse(Point(295, 100), "Sword"));
    // 30 steps make 1.5 s, past the 1 s of the reaction, after which the next move may choose
    // another place.
    for (int step = 0; step < 30; ++step) regions->Update(0.05f);
    regions->MouseMove(Point(295, 100), true);
    EXPECT_EQ(regions->GetCurrent(), regions->GetRegion("b"));
    EXPECT_TRUE(regions->TryUse(Point(295, 100), "Sword"));
}

TEST_F(RegionsTest, AUsedPlaceEnabledAgainHasItsReactionRewoundAndItsArtefactNoLongerUsed) {
    OneRegion();
    // Takes the artefact to its place without any pointer and returns where that place is, here
    // the position both pictures were given.
    const Point at = regions->UseRegion("Cup");
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 100);
    EXPECT_TRUE(Used("Cup"));
    // 2 s, well past the end of the reaction at 1.5 s, so the rewind starts from a finished one.
    for (int step = 0; step < 40; ++step) regions->Update(0.05f);
    ISpyItem* thing = items->GetItem("thing");
    EXPECT_NEAR(thing->GetPicture()->GetAlpha(), 1.0f, 0.01f);
    // Undoes the whole use: the player's record, the disabled place and what the reaction has
    // shown, here back to alpha 0.
    regions->EnableRegion("Cup");
    EXPECT_FALSE(Used("Cup"));
    EXPECT_TRUE(regions->GetRegion("a")->IsEnabled());
    EXPECT_FALSE(regions->GetRegion("a")->AreActionsRunning());
    EXPECT_EQ(thing->GetPicture()->GetAlpha(), 0.0f);
    // The score shows at the outline's centre plus the file's shift.
    EXPECT_EQ(regions->GetCurrentScorePos().x, 107);
    // 100 - 3, as the x above is 100 + 7.
    EXPECT_EQ(regions->GetCurrentScorePos().y, 97);
}

TEST_F(RegionsTest, AnArtefactNoPlaceTakesIsReportedOnceAndGivesNoPlace) {
    OneRegion();
    // Drops whatever building the scene reported, so that the count below covers the lookups
    // alone.
    ClearLog();
    // Twelve calls look for the same unknown artefact by four ways in, and together they may leave
    // one report.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(regions->GetRegionByArtefact("Shield"), nullptr);
        // With no place to point at, the returned position has x 0.
        EXPECT_EQ(regions->UseRegion("Shield").x, 0);
        regions->EnableRegion("Shield");
        regions->SetCurrentByArtefact("Shield");
    }
    EXPECT_EQ(testing_support::CountMentions(reports->Entries(), "\"Shield\""), 1);
    // UseRegion was called for it, but an artefact is noted as used only when a place takes it.
    EXPECT_FALSE(Used("Shield"));
    EXPECT_EQ(regions->GetCurrent(), nullptr);
    EXPECT_TRUE(regions->GetRegion("a")->IsEnabled());
}

TEST_F(RegionsTest, APlaceThePicturesBindHalfOfIsReportedAndNeverHitNorDrawn) {
    // Three incomplete bindings: "a" has a mask but no outline, "z" stands in the region file
    // without any picture, and "c" has a picture whose type is neither mask nor outline.
    const std::string maskOnly =
        R"(<picture x="100" y="100" color="#ffffff" textureId="H" objectId="m"><attributes regionId="a" type="mask"/></picture>
           <picture x="200" y="100" color="#ffffff" textureId="H" objectId="x"><attributes regionId="c" type="shadow"/></picture>)";
    // Cleared before Build, not after it, because the reports looked for are made while the scene
    // is built.
    ClearLog();
    Build(maskOnly, 0, R"(<Regions><region idRegion="a" idArtefact="Cup"/><region idRegion="z" idArtefact="Sword"/></Regions>)");
    EXPECT_TRUE(Reported("\"a\""));
    EXPECT_TRUE(Reported("\"z\""));
    EXPECT_TRUE(Reported("shadow"));
    // A picture of an unknown type does not create a place by itself.
    EXPECT_EQ(regions->Regions().count("c"), 0u);
    // An outline is drawn only while it pulses or flashes, so the pulse is started to make sure
    // that the missing picture is what keeps the record empty.
    regions->GetRegion("z")->StartPulse();
    device->ClearRecord();
    regions->GetRegion("z")->Draw(false);
    EXPECT_TRUE(device->Draws().empty());
    EXPECT_FALSE(regions->GetRegion("z")->HitTest(Point(95, 100)));
}

TEST_F(RegionsTest, ThePulseDrawsTheOutlineFromFaintToFullAndBackEveryHalfSecond) {
    struct Case {
        float t;
        float alpha;
    };
    // A period lasts 0.5 s and peaks in its middle. At 0.125 s the alpha is halfway between 0.2
    // and 1, which is 0.6.
    const Case cases[] = {{0.0f, 0.2f}, {0.125f, 0.6f}, {0.25f, 1.0f}, {0.5f, 0.2f}};
    for (const Case& c : cases) EXPECT_NEAR(ISpyRegion::PulseAlpha(c.t), c.alpha, 1e-4f) << c.t;
    OneRegion();
    ISpyRegion* region = regions->GetRegion("a");
    // The place has not been hovered yet, so drawing it must add nothing to the emptied record.
    device->ClearRecord();
    region->Draw(false);
    EXPECT_TRUE(device->Draws().empty()) << "no outline without the pulse";
    regions->MouseMove(Point(95, 100), true);
    // 5 * 0.05 = 0.25 s, the peak of the pulse, where the outline is fully opaque.
    for (int step = 0; step < 5; ++step) regions->Update(0.05f);
    device->ClearRecord();
    region->Draw(false);
    ASSERT_EQ(device->Draws().size(), 1u);
    const TexturedVertex v = device->Draws().back().At<TexturedVertex>(0);
    // The alpha is the top byte of the packed colour; shifted down and divided by 255 it is
    // comparable with PulseAlpha.
    EXPECT_NEAR((v.diffuse >> 24) / 255.0f, 1.0f, 0.01f);
}

TEST_F(RegionsTest, ADelayedFlashWaitsItsDelayThenSweepsThereAndBackWhileAnImmediateOneSweepsOnce) {
    OneRegion();
    ISpyRegion* region = regions->GetRegion("a");
    // Moves time on first and empties the record afterwards, so only this one Draw decides the
    // answer. With 0 steps it looks at the present moment without advancing it.
    auto drawsAfter = [&](int steps) {
        for (int step = 0; step < steps; ++step) regions->Update(0.05f);
        device->ClearRecord();
        region->Draw(false);
        return !device->Draws().empty();
    };
    // There and back takes 1.5 s after the delay, so the flash ends at 0.7 + 1.5 = 2.2 s. The
    // steps add up to 13, 22, 43 and 45, and the last two lie on either side of that end, at 2.15
    // and 2.25 s, away from rounding at the end itself.
    region->StartFlashDelayed(0.7f);
    EXPECT_FALSE(region->IsSingleSweep());
    EXPECT_FALSE(drawsAfter(13));  // 0.65 s: still waiting
    EXPECT_TRUE(drawsAfter(9));    // 1.1 s: the band crosses the outline
    for (int step = 0; step < 21; ++step) regions->Update(0.05f);  // 2.15 s
    EXPECT_TRUE(region->IsFlashing());
    for (int step = 0; step < 2; ++step) regions->Update(0.05f);  // 2.25 s: 1.5 s after the delay
    EXPECT_FALSE(region->IsFlashing());
    EXPECT_FALSE(drawsAfter(0));
    region->StartFlash();
    EXPECT_TRUE(region->IsSingleSweep());
    // A new flash starts from 0 and takes over nothing from the one that has just ended.
    EXPECT_EQ(region->GetFlashTime(), 0.0f);
    EXPECT_TRUE(drawsAfter(10));  // 0.5 s: one third of the single sweep
}

TEST_F(RegionsTest, AFileThatIsNoDocumentIsReportedAndTheRegionsStayInert) {
    // Set up by hand, because Build asserts that the region file loads and here it must not.
    constants = Constants("<AccuracyRadius value=\"0\"/><IsAdditiveOutline value=\"true\"/><TooltipShowDelayRegion value=\"0.8\"/>");
    LoadPictures("<objects artPrefix=\"p\">" + Region("a", 100, 100) + "</objects>");
    items.reset(new ISpyItems(common.get(), pictures.get(), &effects, &constants));
    layers.reset(new ISpyLayers());
    regions.reset(new ISpyRegions(pictures.get(), items.get(), &constants));
    ClearLog();
    // The text ends inside a tag. The name is passed along with it, and the report must contain
    // that name.
    EXPECT_FALSE(regions->LoadText("<Regions><region", "Broken.xml", layers.get()));
    EXPECT_TRUE(Reported("Broken.xml"));
    regions->MouseMove(Point(95, 100), true);
    // No artefact belongs to it: no drop is taken, and updating without actions is reported once.
    EXPECT_FALSE(regions->TryUse(Point(95, 100), ""));
    // Updates come every frame, so the missing actions may be reported once but not once per
    // update.
    for (int i = 0; i < 3; ++i) regions->Update(0.05f);
    EXPECT_EQ(testing_support::CountMentions(reports->Entries(), "_actions != NULL"), 1);
}

// The game folder's altar, loaded as the level loads it: every socket takes its own stone, dropped on its middle,
// and refuses every other stone.
TEST_F(RegionsTest, EachSocketOfTheAltarTakesItsOwnStoneAndNoOther) {
    namespace fs = std::filesystem;
    const fs::path from = ORVANDEL_GAME_DIR;
    // Overwriting lets the test run again in a folder that still holds the copies of an earlier
    // run.
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    // The pictures are copied to the same relative paths below the working directory; the XML
    // files are read directly from the game folder.
    fs::create_directories("Levels");
    fs::copy(from / "Levels" / "PrepareAltar", "Levels/PrepareAltar", options);
    for (int k = 1; k <= 7; ++k) {
        const std::string stone = "artefacts/Altar_" + std::to_string(k);
        fs::create_directories(stone);
        fs::copy(from / stone, stone, options);
    }
    // Stays alive for the whole test, since the resources and pictures are built from pointers to
    // its elements.
    Xml::TiXmlDocument level;
    ASSERT_TRUE(level.LoadFile((from / "Levels" / "PrepareAltar.xml").string()) && level.RootElement());
    // Both were built on the pictures that are replaced below, so they have to go first.
    regions.reset();
    items.reset();
    // With a radius of 0 the middle of a mask must itself be opaque for its stone to be taken; no
    // tolerance helps.
    constants = Constants("<AccuracyRadius value=\"0\"/><IsAdditiveOutline value=\"true\"/><TooltipShowDelayRegion value=\"0.8\"/>");
    // Each object is built on those before it: the pictures get the resources, the items the
    // pictures, and the regions both pictures and items.
    resourceManager.reset(new ISpyResourceManager(level.RootElement()->FirstChildElement("Resources")));
    pictures.reset(new ISpyPictures(level.RootElement()->FirstChildElement("objects"), resourceManager.get()));
    items.reset(new ISpyItems(common.get(), pictures.get(), &effects, &constants));
    layers.reset(new ISpyLayers());
    regions.reset(new ISpyRegions(pictures.get(), items.get(), &constants));
    ASSERT_TRUE(regions->LoadText(testing_support::ReadFile((from / "Levels" / "PrepareAltarActions.xml").string()),
                                  "Levels\\PrepareAltarActions.xml", layers.get()));

    std::vector<std::pair<std::string, Point>> sockets;  // region id and the middle of its mask
    for (int i = 0; i < pictures->Count(); ++i) {
        const ISpyPicture* p = pictures->GetPicture(i);
        if (p && p->IsAttribute("type") && p->GetAttribute("type") == "mask")
            sockets.push_back({p->GetAttribute("regionId"), Point(int(p->GetCenter()._x), int(p->GetCenter()._y))});
    }
    // Without this check a level in which no mask was found would pass, because the loop below
    // would have nothing to test.
    ASSERT_EQ(sockets.size(), 7u);
    for (const auto& socket : sockets) {
        SCOPED_TRACE(socket.first);
        // The part after the first underscore is shared by socket and stone: an id ending in "_3"
        // belongs to "Altar_3".
        const std::string own = "Altar_" + socket.first.substr(socket.first.find('_') + 1);
        // The pointer brings the socket up, as the level's moves do.
        regions->MouseMove(socket.second, true);
        ASSERT_NE(regions->GetCurrent(), nullptr);
        EXPECT_EQ(regions->GetCurrent()->GetRegionId(), socket.first);
        // The wrong stones are tried before the right one, because a socket that has taken its
        // stone is disabled and would refuse them for that reason.
        for (int k = 1; k <= 7; ++k) {
            const std::string stone = "Altar_" + std::to_string(k);
            if (stone != own) EXPECT_FALSE(regions->TryUse(socket.second, stone)) << stone;
        }
        EXPECT_TRUE(regions->TryUse(socket.second, own)) << own;
        EXPECT_TRUE(Used(own));
        // Lets the reaction play out. A socket still playing would stay current, and the move to
        // the next one would not bring that one up.
        regions->Update(2.0f);
    }
}

}  // namespace
