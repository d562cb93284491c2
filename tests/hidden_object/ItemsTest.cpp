// One item of a hidden-object scene: the square a click may miss by, and the timeline of a found piece
// (pulse, flight, arrival, fade) at chosen times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ItemFixture.h"
#include "core/Random.h"
#include "fx/ParticleSystem.h"

namespace {

// Items are built straight from the common settings and a picture, without an ISpyItems list, so
// each test controls one clock through Update. A piece is found by MouseDown or OnFound, and the
// tests then step through pulse, flight and fade, reading state, draw values, messages and the
// flame in "FindItem". MakeCommon and LoadPictures have to run before an item is built, because it
// is given pointers to both results.
class ItemsTest : public ItemFixture {
protected:
    // The first picture as an item, linked to a target without an assembling row.
    std::unique_ptr<ISpyItem> Piece(const Point& target) {
        // Items made here for one picture share it: the fade changes the alpha of the picture
        // itself, so a test that needs a fresh picture loads it again.
        std::unique_ptr<ISpyItem> item(new ISpyItem(common.get(), pictures->GetPicture(0)));
        item->SetTarget(target, nullptr);
        item->SetEffects(&effects);
        return item;
    }
    EffectsContainer& Flames() { return *effects.Get("FindItem"); }
};

// Five units around the opaque half give x 85..104 and y 85..114. The margin is a square: (104,
// 114) is about 7 units from the nearest opaque pixel and still hits.
TEST_F(ItemsTest, AClickFindsAPieceWithinFiveUnitsOfItsOpaquePixelsAndNoFurther) {
    struct Case {
        Point click;
        bool found;
    };
    // The opaque half covers x 90..99, y 90..109.
    const Case cases[] = {
        {Point(95, 100), true},  {Point(104, 100), true}, {Point(105, 100), false}, {Point(85, 100), true},
        {Point(84, 100), false}, {Point(95, 114), true},  {Point(95, 115), false},  {Point(95, 85), true},
        {Point(95, 84), false},  {Point(104, 114), true}, {Point(105, 115), false},
    };
    MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
    LoadPictures(OnePiece());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.click.x << ", " << c.click.y);
        field->received.clear();
        // A new item for each click, since a piece that has been found takes no further clicks.
        auto item = Piece(Point(400, 500));
        EXPECT_EQ(item->MouseDown(c.click), c.found);
        EXPECT_EQ(item->GetState(), c.found ? ISpyItem::ITEM_FOUND : ISpyItem::ITEM_ACTIVE);
        EXPECT_EQ(field->received, c.found ? std::vector<std::string>{"ElementFound:a1e1"} : std::vector<std::string>{});
    }
}

TEST_F(ItemsTest, OnlyAnActivePieceWithATargetTakesAClick) {
    MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
    LoadPictures(OnePiece());
    // Its id makes it a piece, yet with no target it has nowhere to fly and refuses a click on its
    // opaque half.
    ISpyItem unlinked(common.get(), pictures->GetPicture(0));
    EXPECT_TRUE(unlinked.IsElement());
    EXPECT_FALSE(unlinked.MouseDown(Point(95, 100)));
    for (int state : {ISpyItem::ITEM_INACTIVE, ISpyItem::ITEM_FOUND, ISpyItem::ITEM_ARRIVED, ISpyItem::ITEM_HIDDEN}) {
        auto item = Piece(Point(400, 500));
        item->SetState(state);
        EXPECT_FALSE(item->MouseDown(Point(95, 100))) << state;
        // A refused click must leave the state as it was and, as checked after the loop, send no
        // message.
        EXPECT_EQ(item->GetState(), state);
    }
    EXPECT_TRUE(field->received.empty());
}

TEST_F(ItemsTest, AFoundPiecePulsesFliesArrivesOnceAndFadesOutAtItsTimes) {
    // P 0.5; F = |(100, 100) - (400, 500)| / 1000 + 0.5 = 1; H 0.5.
    MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 2.0f, 0.5f));
    LoadPictures(OnePiece(R"(angle="30" xZoom="2")"));
    auto item = Piece(Point(400, 500));
    // Ten idle seconds put the find at clock 10, so the stages must be timed from the find: pulse
    // to 10.5, flight to 11.5, fade to 12.
    item->Update(10.0f);
    ASSERT_TRUE(item->MouseDown(Point(95, 100)));
    EXPECT_FLOAT_EQ(item->GetFlightTime(), 1.0f);
    ASSERT_EQ(Flames().Count(), 1u);
    EXPECT_EQ(Flames().At(0)->posX, 100.0f);
    EXPECT_EQ(Flames().At(0)->posY, 100.0f);
    field->received.clear();

    struct Step {
        float clock;
        int state;
        int flied;       // "ElementFlied" messages so far
        float alpha;     // the picture's
    };
    // At 11.75 half of the 0.5 fade has passed, so alpha is 0.5. The step to 12 hides the piece
    // without touching alpha again, which is why it stays at 0.5.
    const Step steps[] = {
        {10.25f, ISpyItem::ITEM_FOUND, 0, 1.0f},   {10.5f, ISpyItem::ITEM_FOUND, 0, 1.0f},
        {10.75f, ISpyItem::ITEM_FOUND, 0, 1.0f},   {11.0f, ISpyItem::ITEM_FOUND, 0, 1.0f},
        {11.25f, ISpyItem::ITEM_FOUND, 0, 1.0f},   {11.5f, ISpyItem::ITEM_ARRIVED, 1, 1.0f},
        {11.75f, ISpyItem::ITEM_ARRIVED, 1, 0.5f}, {12.0f, ISpyItem::ITEM_HIDDEN, 1, 0.5f},
        {12.25f, ISpyItem::ITEM_HIDDEN, 1, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clock);
        // Quarter seconds are exact in binary, so the clock lands on the stage borders without
        // rounding error.
        item->Update(0.25f);
        ASSERT_FLOAT_EQ(item->GetClock(), s.clock);
        EXPECT_EQ(item->GetState(), s.state);
        EXPECT_EQ(static_cast<int>(std::count(field->received.begin(), field->received.end(), "ElementFlied")), s.flied);
        EXPECT_FLOAT_EQ(pictures->GetPicture(0)->GetAlpha(), s.alpha);
        if (s.clock == 10.25f) {
            // Mid-pulse the piece is larger than it lies in the scene, in place and upright as it lies.
            EXPECT_GT(item->GetDrawXZoom(), 2.0f);
            EXPECT_LT(item->GetDrawXZoom(), 3.0f);
            EXPECT_GT(item->GetDrawYZoom(), 1.0f);
            EXPECT_EQ(item->GetDrawCorner()._x, 90.0f);
            // The draw angle is added to the way the picture lies: 0 keeps its 30 degrees, and the
            // -30 at arrival takes them away.
            EXPECT_EQ(item->GetDrawAngle(), 0.0f);
            EXPECT_EQ(item->GetDrawColor(), Color(0x80, 0x40, 0x20));
        }
        // The pulse is over and the flight is at its very start: own zoom, own corner.
        if (s.clock == 10.5f) {
            EXPECT_FLOAT_EQ(item->GetDrawXZoom(), 2.0f);
            EXPECT_NEAR(item->GetDrawCorner()._x, 90.0f, 1e-3f);
            EXPECT_NEAR(item->GetDrawCorner()._y, 90.0f, 1e-3f);
        }
        if (s.clock == 11.0f) {
            // f 0.5 eases to 0.75 of the way; the zoom is halfway to 1, the colour halfway to white.
            EXPECT_NEAR(item->GetDrawCorner()._x, 90.0f + 0.75f * 310.0f, 1e-2f);
            EXPECT_NEAR(item->GetDrawCorner()._y, 90.0f + 0.75f * 410.0f, 1e-2f);
            EXPECT_FLOAT_EQ(item->GetDrawXZoom(), 1.5f);
            EXPECT_FLOAT_EQ(item->GetDrawYZoom(), 1.0f);
            // Red goes from 128 to 255 and is 191.5 halfway; green goes from 64 to 255 and is
            // 159.5. The margin of 1 allows rounding either way.
            EXPECT_NEAR(item->GetDrawColor().red, 191, 1);
            EXPECT_NEAR(item->GetDrawColor().green, 159, 1);
            // Spin: T = |(90, 90) - (400, 500)| / 1000 + 0.5; n = ceil(2 T) = 3; rate (3 + (1 - 30) / 360) / T.
            const double t = std::sqrt(310.0 * 310.0 + 410.0 * 410.0) / 1000.0 + 0.5;
            // In numbers, T is about 1.014, so 2 T is 2.028 and n rounds up to 3; the rate is then
            // about 2.879 turns per second.
            const double rate = (3.0 - 29.0 / 360.0) / t;
            EXPECT_NEAR(item->GetSpinRate(), rate, 1e-4);
            // The turn follows the eased progress too: 0.75 x 2.879 is about 2.159 turns, and the
            // whole turns drop out to leave about 57 degrees.
            EXPECT_NEAR(item->GetDrawAngle(), 360.0 * std::fmod(0.75 * 1.0 * rate, 1.0), 0.05);
            // The flame travels with the piece's centre.
            ASSERT_NE(item->GetFlame(), nullptr);
            // The centre is the corner plus 10, so (332.5, 407.5), and the flame is placed at
            // whole units.
            EXPECT_EQ(item->GetFlame()->posX, 333.0f);
            EXPECT_EQ(item->GetFlame()->posY, 408.0f);
        }
        if (s.clock == 11.5f) {
            // Arrived: at the target, full size, white and upright.
            EXPECT_NEAR(item->GetDrawCorner()._x, 400.0f, 1e-3f);
            EXPECT_NEAR(item->GetDrawCorner()._y, 500.0f, 1e-3f);
            EXPECT_EQ(item->GetDrawXZoom(), 1.0f);
            EXPECT_EQ(item->GetDrawYZoom(), 1.0f);
            EXPECT_EQ(item->GetDrawAngle(), -30.0f);
            EXPECT_EQ(item->GetDrawColor(), Color(255, 255, 255));
            // The flame is still in its container after arrival; it stops emitting but is not
            // removed at once.
            ASSERT_EQ(Flames().Count(), 1u);
            // The flame dies out once the piece has arrived: none of its emitters gives birth any more.
            for (const ParticleSystem& emitter : Flames().At(0)->_emitters) {
                EXPECT_TRUE(emitter._finished || !emitter.IsEmitting());
            }
        }
    }
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

TEST_F(ItemsTest, AFrameThatPassesTheWholeFadeStillDeliversThePiece) {
    struct Case {
        float hide;
        float step;
    };
    // A fade of no length, and a frame longer than pulse, flight and fade together.
    const Case cases[] = {{0.0f, 0.25f}, {0.5f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hide);
        field->received.clear();
        MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, c.hide));
        LoadPictures(OnePiece());
        auto item = Piece(Point(400, 500));
        item->OnFound();
        for (int i = 0; i < 40 && item->GetState() != ISpyItem::ITEM_HIDDEN; ++i) item->Update(c.step);
        EXPECT_EQ(item->GetState(), ISpyItem::ITEM_HIDDEN);
        // The arrival message must be sent exactly once even when no frame ends in ITEM_ARRIVED.
        EXPECT_EQ(std::count(field->received.begin(), field->received.end(), "ElementFlied"), 1);
    }
}

TEST_F(ItemsTest, ACrystalPieceSwirlsThroughADetourAtLeastAHundredUnitsFromBothEndsAndEndsUpright) {
    MakeCommon(Settings("crystal", 0.5f, 0.5f, 400.0f, 1.0f, 0.5f));
    // Start and target close together in the middle: many random points fall near one of them.
    LoadPictures(R"(<objects artPrefix="p"><picture x="310" y="260" color="#FFFFFF" textureId="H" objectId="a2e1" angle="-50"/></objects>)");
    // The corner is (300, 250), about 94 units from the target. Roughly a fifth of the 600 x 400
    // area allowed for the detour lies within 100 units of one end, so a detour drawn without the
    // distance rule would soon fail here.
    const FPoint start = pictures->GetPicture(0)->GetCorner();
    const Point target(380, 300);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before OnFound, which lays the path, so the traced seed is enough to repeat a
        // failure.
        RandomSeed(seed);
        auto item = Piece(target);
        item->OnFound();
        // Two sectors, start to detour and detour to target, meet at path position 0.5.
        ASSERT_EQ(item->GetPathSectors(), 2);
        const FPoint detour = item->GetPathPoint(0.5f);
        EXPECT_GE(std::hypot(detour._x - start._x, detour._y - start._y), 100.0f);
        EXPECT_GE(std::hypot(detour._x - target.x, detour._y - target.y), 100.0f);
        EXPECT_GE(detour._x, 100.0f);
        EXPECT_LT(detour._x, 700.0f);
        EXPECT_GE(detour._y, 100.0f);
        EXPECT_LT(detour._y, 500.0f);
        // The swirl ends at the picture's angle undone, brought into 0..360.
        item->Update(0.5f + item->GetFlightTime() - 1e-4f);
        EXPECT_NEAR(item->GetDrawAngle(), 50.0f, 0.5f);
        // Each find adds a flame to the shared container, so they are cleared before the next
        // seed.
        Flames().Clear();
    }
}

TEST_F(ItemsTest, TheFlightTimeIsMeasuredFromTheCentreAndTheSpinFromTheCorner) {
    // With no pulse the flight starts at once, and at this low speed the two ways of measuring
    // differ visibly: 1.75 against about 1.80.
    MakeCommon(Settings("artefact", 0.0f, 0.25f, 200.0f, 1.0f, 0.5f));
    LoadPictures(OnePiece());
    auto item = Piece(Point(100, 400));
    item->OnFound();
    // Centre (100, 100) to (100, 400): 300 / 200 + 0.25.
    EXPECT_FLOAT_EQ(item->GetFlightTime(), 1.75f);
    // Corner (90, 90) to (100, 400): T = sqrt(10^2 + 310^2) / 200 + 0.25; n = ceil(T); (n + 1 / 360) / T.
    const double t = std::sqrt(100.0 + 310.0 * 310.0) / 200.0 + 0.25;
    // T is about 1.8008, so n is 2 and the rate about 1.112. The 1 / 360 is (1 - angle) / 360 with
    // the picture's angle at 0.
    EXPECT_NEAR(item->GetSpinRate(), (std::ceil(t) + 1.0 / 360.0) / t, 1e-4);
}

TEST_F(ItemsTest, ShowAndHideDriveTheItemThroughItsLock) {
    MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
    // Without visible="true" the item starts in ITEM_HIDDEN, and "jar" is scenery, so showing and
    // hiding do not depend on being a piece.
    LoadPictures(R"(<objects><picture x="100" y="100" color="#FFFFFF" textureId="H" objectId="jar" visible="false" enabled="false"/></objects>)");
    ISpyItem item(common.get(), pictures->GetPicture(0));
    EXPECT_EQ(item.GetState(), ISpyItem::ITEM_HIDDEN);
    EXPECT_FALSE(item.IsEnabled());
    EXPECT_FALSE(item.IsElement());
    item.Lock(true);
    item.Lock(true);
    // The argument says whether the item is shown: Lock(true) brings a hidden item to ITEM_ACTIVE
    // before any progress is set.
    EXPECT_EQ(item.GetState(), ISpyItem::ITEM_ACTIVE);
    item.SetProgress(0.25f);
    EXPECT_FLOAT_EQ(pictures->GetPicture(0)->GetAlpha(), 0.25f);
    // The flag of Unlock decides the final state. The second Unlock comes with no lock held and
    // still takes effect.
    item.Unlock(false);
    EXPECT_EQ(item.GetState(), ISpyItem::ITEM_HIDDEN);
    item.Unlock(true);
    EXPECT_EQ(item.GetState(), ISpyItem::ITEM_ACTIVE);
    EXPECT_EQ(reports->Total(), 0) << "an item never reports a double lock or unlock: " << reports->Text();
    // Progress may be set only between Lock and Unlock; outside them it is reported.
    item.SetProgress(0.5f);
    EXPECT_EQ(reports->Count("_isLocked"), 1) << reports->Text();
}

TEST_F(ItemsTest, TheSettingsAreReadAndFaultsReported) {
    MakeCommon(Settings("crystal", 0.7f, 0.3f, 250.0f, 1.5f, 0.9f));
    EXPECT_EQ(common->GetKind(), ISpyItemCommon::KIND_CRYSTAL);
    EXPECT_FLOAT_EQ(common->GetPulseTime(), 0.7f);
    EXPECT_FLOAT_EQ(common->GetBaseTime(), 0.3f);
    EXPECT_FLOAT_EQ(common->GetSpeed(), 250.0f);
    EXPECT_FLOAT_EQ(common->GetRps(), 1.5f);
    EXPECT_FLOAT_EQ(common->GetHideTime(), 0.9f);
    EXPECT_EQ(common->GetTrainEffectId(), "Sparks");
    // Three evenly spread keys 1, 1.5, 1 put the middle one at 0.5.
    EXPECT_FLOAT_EQ(common->GetPulseCurve().getGlobalFrame(0.5f), 1.5f);
    EXPECT_EQ(common->GetFlameEffectName(), "ArtefactFlame1");
    // The flame name follows the player's stage, but stage 9 falls back to "ArtefactFlame1", while
    // stage 4 has its own.
    gameInfo.ActivePlayer().stage = 9;
    EXPECT_EQ(common->GetFlameEffectName(), "ArtefactFlame1");
    gameInfo.ActivePlayer().stage = 4;
    EXPECT_EQ(common->GetFlameEffectName(), "ArtefactFlame4");
    EXPECT_EQ(reports->Total(), 0) << reports->Text();

    struct Case {
        const char* settings;
        const char* report;
    };
    // In order: no type, an unknown type, a speed of zero and a negative fade. One faulty element
    // can cause several reports, so only a minimum is checked.
    const Case cases[] = {
        {"<ItemSettings/>", "type != NULL"},
        {R"(<ItemSettings type="gem"/>)", "false"},
        {R"(<ItemSettings type="artefact"><fly><speed value="0"/></fly></ItemSettings>)", "usable"},
        {R"(<ItemSettings type="artefact"><hideTime value="-1"/></ItemSettings>)", "usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        ClearLog();
        MakeCommon(c.settings);
        EXPECT_GE(reports->Count(c.report), 1) << reports->Text();
        // Whatever was missing, a flight has a length and a speed to divide by.
        EXPECT_GT(common->GetSpeed(), 0.0f);
        EXPECT_GE(common->GetHideTime(), 0.0f);
        // A missing or unknown type falls back to the artefact kind.
        EXPECT_EQ(common->GetKind(), ISpyItemCommon::KIND_ARTEFACT);
    }
}

TEST_F(ItemsTest, WithoutItsLevelWidgetAFindIsReportedAndThePieceStillRuns) {
    Xml::TiXmlDocument settingsDoc;
    settingsDoc.Parse(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f).c_str());
    // The layer does not exist, so there is no widget to receive the messages; the click must
    // still be taken and the find must still start.
    common.reset(new ISpyItemCommon(settingsDoc.RootElement(), "NoSuchLayer"));
    LoadPictures(OnePiece());
    auto item = Piece(Point(400, 500));
    ClearLog();
    EXPECT_EQ(common->GetGameField(), nullptr);
    EXPECT_TRUE(item->MouseDown(Point(95, 100)));
    EXPECT_EQ(item->GetState(), ISpyItem::ITEM_FOUND);
    EXPECT_GE(reports->Count("layer != NULL"), 1) << reports->Text();

    // Without effect containers there is no flame, and nothing else changes.
    ISpyItem bare(common.get(), pictures->GetPicture(0));
    bare.SetTarget(Point(400, 500), nullptr);
    bare.OnFound();
    EXPECT_EQ(bare.GetFlame(), nullptr);
    EXPECT_EQ(reports->Count("_effects != NULL"), 1) << reports->Text();
    // Ten steps make 2.5 seconds, more than the 0.5 pulse, 1.0 flight and 0.5 fade together.
    for (int i = 0; i < 10; ++i) bare.Update(0.25f);
    EXPECT_EQ(bare.GetState(), ISpyItem::ITEM_HIDDEN);
}

}  // namespace
