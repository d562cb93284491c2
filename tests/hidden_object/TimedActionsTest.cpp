// Timed actions: a scripted scene reaction's steps at chosen times, steps waiting on a busy target, effects
// placed in the draw list, and Rewind putting the scene back without playing it.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "ItemFixture.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyEffect.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpySound.h"

namespace {

// Runs lists of timed steps against three pictures and checks item states, alphas, locks and draw
// order as the clock advances. Load turns a piece of region XML into an ISpyActions list, Start
// sets it going and each Update moves its clock on and lets its steps act on their targets. Show
// and hide steps work on items shared through the fixture, while effect and sound steps have
// targets of their own. The list holds pointers to the items and the draw list, so it has to be
// deleted before them.
class TimedActionsTest : public ItemFixture {
protected:
    // The items are built from the common settings and the pictures, so both must exist first. The
    // log is cleared last so that tests expecting no reports start from an empty one.
    void SetUp() override {
        ItemFixture::SetUp();
        Sound::soundSystem.AddSample("Chime", "Chime.wav", 1, -1.0f, -1.0f, 0.0f, 0);
        MakeCommon(Settings("artefact", 0.5f, 0.5f, 1000.0f, 1.0f, 0.5f));
        // "jar" starts hidden, "pot" and "vase" visible; the draw list holds them in that order.
        LoadPictures(R"(<objects>
            <picture x="100" y="100" color="#FFFFFF" textureId="H" enabled="false" visible="false" objectId="jar"/>
            <picture x="200" y="100" color="#FFFFFF" textureId="H" enabled="false" visible="true" objectId="pot"/>
            <picture x="300" y="100" color="#FFFFFF" textureId="H" enabled="false" visible="true" objectId="vase"/>
        </objects>)");
        items.reset(new ISpyItems(common.get(), pictures.get(), &effects, nullptr));
        // This order fixes the places PlaceInDrawList returns: jar 0, pot 1 and vase 2.
        for (const char* name : {"jar", "pot", "vase"}) layers.Append(items->GetItem(name));
        ClearLog();
    }
    // The steps go first because they point to items, and a deleted effect step also takes its
    // effect out of the draw list, which must still exist then. The items follow before the base
    // fixture is torn down.
    void TearDown() override {
        actions.reset();
        items.reset();
        ItemFixture::TearDown();
    }

    // The actions of a region element holding them, with the file's defaultAction.
    ISpyActions& Load(const std::string& region, const std::string& defaults = R"(<defaultAction start="0" duration="1"/>)") {
        // The document is a member, so the elements handed to the list outlive this call. Each
        // Load replaces its contents.
        regionDoc.Clear();
        regionDoc.Parse(("<Regions>" + defaults + "<region>" + region + "</region></Regions>").c_str());
        const Xml::TiXmlElement* root = regionDoc.RootElement();
        // The new list is constructed before reset deletes the old one, so for a moment both exist
        // on the same items and draw list. References returned by an earlier Load are dangling
        // afterwards. Text without a defaultAction element passes null as the defaults.
        actions.reset(new ISpyActions(root->FirstChildElement("region"), items.get(),
                                      root->FirstChildElement("defaultAction"), &layers));
        return *actions;
    }
    ISpyItem* Item(const char* name) { return items->GetItem(name); }
    float Alpha(const char* name) { return Item(name)->GetPicture()->GetAlpha(); }
    // Steps are indexed in the order of the XML, not by start time. std::next does no range check,
    // so i must be below the number of steps.
    ISpyAction* Action(int i) { return *std::next(actions->Actions().begin(), i); }
    // Compares addresses, not names, and answers -1 when the object is not in the list.
    int PlaceInDrawList(ISpyObject* object) {
        int i = 0;
        for (ISpyObject* o : layers) {
            if (o == object) return i;
            ++i;
        }
        return -1;
    }
    // Runs the list in steps of dt until it stops (at most a minute of play).
    void RunOut(float dt = 0.25f) {
        // With the default dt, 240 rounds make 60 seconds. The cap lets a list that never stops
        // fail the caller's IsRunning check instead of hanging the test.
        for (int i = 0; i < 240 && actions->IsRunning(); ++i) actions->Update(dt);
    }

    std::unique_ptr<ISpyItems> items;
    ISpyLayers layers;
    Xml::TiXmlDocument regionDoc;
    std::unique_ptr<ISpyActions> actions;
};

// Alpha is the elapsed share of the step, (clock - start) / duration: at 1.5 that is 0.5 / 2 =
// 0.25. The update that reaches the end at 3 unlocks the item without writing 1.0, so 0.75 from
// the update before remains. Until the start the item is hidden, unlocked and keeps its own alpha.
TEST_F(TimedActionsTest, AShowStepFadesItsItemInFromItsStartAndKeepsTheLastAlphaAtItsEnd) {
    ISpyActions& list = Load(R"(<action type="show" objectId="jar" start="1" duration="2"/>)");
    struct Step {
        float clock;
        int state;
        bool locked;
        float alpha;
        bool running;
    };
    const Step steps[] = {
        {0.5f, ISpyItem::ITEM_HIDDEN, false, 1.0f, true},  {1.0f, ISpyItem::ITEM_ACTIVE, true, 0.0f, true},
        {1.5f, ISpyItem::ITEM_ACTIVE, true, 0.25f, true},  {2.0f, ISpyItem::ITEM_ACTIVE, true, 0.5f, true},
        {2.5f, ISpyItem::ITEM_ACTIVE, true, 0.75f, true},  {3.0f, ISpyItem::ITEM_ACTIVE, false, 0.75f, false},
        {3.5f, ISpyItem::ITEM_ACTIVE, false, 0.75f, false},
    };
    list.Start();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clock);
        list.Update(0.5f);
        // The clock is compared only while the list runs; its value after the end is left open.
        if (s.running) {
            EXPECT_FLOAT_EQ(list.GetClock(), s.clock);
        }
        EXPECT_EQ(Item("jar")->GetState(), s.state);
        EXPECT_EQ(Item("jar")->IsLocked(), s.locked);
        EXPECT_FLOAT_EQ(Alpha("jar"), s.alpha);
        EXPECT_EQ(list.IsRunning(), s.running);
    }
    EXPECT_EQ(Action(0)->GetState(), ISpyAction::STATE_FINISHED);
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

// The step names no duration and takes 1 from defaultAction, so it runs from 0.5 to 1.5. Alpha is
// one minus the progress: 1.0 at 0.5 and 0.5 at 1.0. At 1.5 the item is hidden and its alpha stays
// at 0.5.
TEST_F(TimedActionsTest, AHideStepFadesItsItemOutAndHidesIt) {
    ISpyActions& list = Load(R"(<action type="hide" objectId="pot" start="0.5"/>)");
    list.Start();
    const float expected[] = {1.0f, 0.5f, 0.5f};
    for (float alpha : expected) {
        list.Update(0.5f);
        EXPECT_FLOAT_EQ(Alpha("pot"), alpha) << list.GetClock();
    }
    EXPECT_EQ(Item("pot")->GetState(), ISpyItem::ITEM_HIDDEN);
    EXPECT_FALSE(list.IsRunning());
    EXPECT_FLOAT_EQ(Action(0)->GetDuration(), 1.0f) << "the default duration";
}

// The item's lock decides who may change it. In the first case the second step is due at 1 but
// gets the item at 2, in the same update that ends the first step, and continues from its own
// clock position: (2 - 1) / 2 = 0.5, so the alpha drops from 0.75. In the second case the hide
// step's time ends at 1.5, before the lock is released at 2, and the item stays active.
TEST_F(TimedActionsTest, ASecondStepOnABusyItemWaitsForItOrEndsUntouched) {
    struct Case {
        const char* second;
        float alphas[6];  // at 0.5, 1, ..., 3
    };
    const Case cases[] = {
        // Waits until the first lets go at 2, then takes over from its own progress.
        {R"(<action type="show" objectId="jar" start="1" duration="2"/>)", {0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 0.75f}},
        // Its end passes while the first still holds the item: it never touches it.
        {R"(<action type="hide" objectId="jar" start="0.5" duration="1"/>)", {0.25f, 0.5f, 0.75f, 0.75f, 0.75f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // The previous row leaves the jar active, so it is hidden again before the next list is
        // loaded.
        Item("jar")->SetState(ISpyItem::ITEM_HIDDEN);
        ISpyActions& list = Load(std::string(R"(<action type="show" objectId="jar" start="0" duration="2"/>)") + c.second);
        list.Start();
        for (int i = 0; i < 6; ++i) {
            list.Update(0.5f);
            EXPECT_FLOAT_EQ(Alpha("jar"), c.alphas[i]) << list.GetClock();
        }
        EXPECT_FALSE(list.IsRunning());
        EXPECT_EQ(Item("jar")->GetState(), ISpyItem::ITEM_ACTIVE);
        // A step that never got its item counts as finished too; otherwise the list would wait for
        // it forever.
        EXPECT_EQ(Action(1)->GetState(), ISpyAction::STATE_FINISHED);
    }
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

// An effect step has no length: its duration is -1 even though defaultAction offers 1, and it is
// finished in the update that starts the effect. The list does not wait for the effect itself. Its
// end comes from the show step, at 0.25 + 0.25 + 1 + 0.5 = 2.
TEST_F(TimedActionsTest, AnEffectFiresAtItsStartAndTheListRunsUntilTheLongestFadeEnds) {
    ISpyActions& list = Load(R"(<action type="effect" effectId="IspyHint" x="40" y="50" start="0.5" drawAfter="jar"/>
                                <action type="show" objectId="jar" start="0" duration="2"/>)");
    // The cast yields null if the step has a target of another class, which the next line catches.
    ISpyEffect* effect = dynamic_cast<ISpyEffect*>(Action(0)->GetTarget());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Action(0)->GetDuration(), -1.0f);
    list.Start();
    list.Update(0.25f);
    EXPECT_FALSE(effect->IsRunning());
    list.Update(0.25f);
    EXPECT_TRUE(effect->IsRunning());
    EXPECT_FALSE(effect->IsLocked());
    EXPECT_EQ(Action(0)->GetState(), ISpyAction::STATE_FINISHED);
    ASSERT_NE(effect->CurrentEffect(), nullptr);
    EXPECT_EQ(effect->CurrentEffect()->posX, 40.0f);
    list.Update(1.0f);
    EXPECT_TRUE(list.IsRunning()) << "the show step still runs at 1.5";
    list.Update(0.5f);
    EXPECT_FALSE(list.IsRunning());
}

// insertAfter and drawBefore take the place of the named object and push it back, so "pot" at 1
// gives place 1. insertBefore and drawAfter go one place behind it, so "pot" gives 2 and "vase"
// gives 3. When two attributes compete, insertAfter and insertBefore win over the draw ones, and
// drawAfter wins over drawBefore. The clash is reported but the effect is still placed.
TEST_F(TimedActionsTest, AnEffectIsPlacedBeneathOrOverTheObjectItNames) {
    struct Case {
        const char* placement;
        int place;  // in the draw list jar, pot, vase; -1 for none
        const char* report;
    };
    const Case cases[] = {
        {R"(insertAfter="pot")", 1, nullptr},
        {R"(drawBefore="pot")", 1, nullptr},
        {R"(drawBefore="jar")", 0, nullptr},
        {R"(insertBefore="pot")", 2, nullptr},
        {R"(drawAfter="vase")", 3, nullptr},
        {R"(insertAfter="pot" drawAfter="vase")", 1, "insertBefore == NULL && drawAfter == NULL && drawBefore == NULL"},
        {R"(insertBefore="pot" drawBefore="vase")", 2, "insertAfter == NULL && drawAfter == NULL && drawBefore == NULL"},
        {R"(drawAfter="pot" drawBefore="vase")", 2, "insertAfter == NULL && insertBefore == NULL && drawBefore == NULL"},
        {"", -1, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        ClearLog();
        Load(std::string(R"(<action type="effect" effectId="IspyHint" x="1" y="2" )") + c.placement + "/>");
        EXPECT_EQ(PlaceInDrawList(Action(0)->GetTarget()), c.place);
        // Three pictures plus the effect make 4. Without a placement the effect exists but is not
        // in the draw list.
        EXPECT_EQ(layers.Size(), c.place < 0 ? 3u : 4u);
        if (c.report) {
            EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
        } else {
            EXPECT_EQ(reports->Total(), 0) << reports->Text();
        }
        // Deleting the list here, and not in the next Load, shows the removal on its own and gives
        // the next row a draw list of three again.
        actions.reset();
        EXPECT_EQ(layers.Size(), 3u) << "a deleted step's effect leaves the draw list";
    }
}

// Rewind leaves each item where its step would begin: the jar hidden with alpha 0, the pot active
// with alpha 1. The effect stops and no sound is played.
TEST_F(TimedActionsTest, RewindPutsTheSceneBackWithoutPlayingAndStartReplaysIt) {
    ISpyActions& list = Load(R"(<action type="show" objectId="jar" start="0" duration="1"/>
                                <action type="hide" objectId="pot" start="0.5" duration="1"/>
                                <action type="effect" effectId="IspyHint" x="1" y="2" start="0.25" drawAfter="vase"/>
                                <action type="sound" sampleId="Chime" start="0.75"/>)");
    ISpyEffect* effect = dynamic_cast<ISpyEffect*>(Action(2)->GetTarget());
    ASSERT_NE(effect, nullptr);
    // The second pass shows that Rewind really re-arms the steps. A step left finished would not
    // play again, and the chime count would stay at 1.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        list.Start();
        RunOut();
        EXPECT_FALSE(list.IsRunning());
        EXPECT_EQ(Item("jar")->GetState(), ISpyItem::ITEM_ACTIVE);
        EXPECT_EQ(Item("pot")->GetState(), ISpyItem::ITEM_HIDDEN);
        EXPECT_TRUE(effect->IsRunning());
        EXPECT_EQ(Played("Chime"), pass);

        list.Rewind();
        EXPECT_FALSE(list.IsRunning());
        EXPECT_EQ(Item("jar")->GetState(), ISpyItem::ITEM_HIDDEN);
        EXPECT_FLOAT_EQ(Alpha("jar"), 0.0f);
        EXPECT_EQ(Item("pot")->GetState(), ISpyItem::ITEM_ACTIVE);
        EXPECT_FLOAT_EQ(Alpha("pot"), 1.0f);
        EXPECT_FALSE(effect->IsRunning());
        EXPECT_EQ(Played("Chime"), pass) << "rewinding plays nothing";
        for (ISpyAction* action : list.Actions()) EXPECT_EQ(action->GetState(), ISpyAction::STATE_WAITING);
        // A lock left behind would make the matching step wait for its item on the next pass.
        for (const char* name : {"jar", "pot"}) EXPECT_FALSE(Item(name)->IsLocked()) << name;
    }
    EXPECT_EQ(reports->Total(), 0) << reports->Text();
}

// Loading must report each fault once, and the list must still start, end and rewind. The rows
// with an incomplete defaultAction differ from those without one: there a missing start is
// reported as having no source. The last row gives its start and, as a sound, needs no duration,
// so its only fault is that it names neither a sample nor a track.
TEST_F(TimedActionsTest, BrokenStepsAreReportedDoNothingAndTheListStillEnds) {
    struct Case {
        const char* action;
        const char* defaults;
        const char* report;
    };
    const Case cases[] = {
        {R"(<action objectId="jar"/>)", R"(<defaultAction start="0" duration="1"/>)", "type != NULL"},
        {R"(<action type="dance" objectId="jar"/>)", R"(<defaultAction start="0" duration="1"/>)", "false"},
        {R"(<action type="show"/>)", R"(<defaultAction start="0" duration="1"/>)", "objectId != NULL"},
        {R"(<action type="show" objectId="cup"/>)", R"(<defaultAction start="0" duration="1"/>)", "i != _mapItems.end()"},
        {R"(<action type="show" objectId="jar"/>)", R"(<defaultAction duration="1"/>)", "defaults->Attribute(\"start\") != NULL"},
        {R"(<action type="show" objectId="jar"/>)", R"(<defaultAction start="0"/>)", "defaults->Attribute(\"duration\") != NULL"},
        {R"(<action type="show" objectId="jar" duration="1"/>)", "", "hasStart || defaults"},
        {R"(<action type="sound" start="0"/>)", "", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        ClearLog();
        // An earlier row may have shown the jar, so each row begins with it hidden.
        Item("jar")->SetState(ISpyItem::ITEM_HIDDEN);
        ISpyActions& list = Load(c.action, c.defaults);
        EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
        list.Start();
        RunOut();
        EXPECT_FALSE(list.IsRunning());
        list.Rewind();
    }
}

// Reload matches elements to steps by position and changes the existing objects. The first step
// takes start 0.5 from the edit and duration 3 from the new defaults. The sound step keeps its
// duration of -1 and its target object, which switches from a sample to a track in place, so
// pointers to it remain valid.
TEST_F(TimedActionsTest, ReloadReadsNewTimingIntoTheSameStepsAndReportsWhatDoesNotFit) {
    Load(R"(<action type="show" objectId="jar" start="1" duration="2"/><action type="sound" sampleId="Chime"/>)");
    ISpyObject* sound = Action(1)->GetTarget();
    Xml::TiXmlDocument edited;
    edited.Parse(R"(<region><action type="show" objectId="jar" start="0.5"/><action type="sound" trackId="Waves" start="2"/></region>)");
    Xml::TiXmlDocument defaults;
    defaults.Parse(R"(<defaultAction start="0" duration="3"/>)");
    actions->Reload(edited.RootElement(), defaults.RootElement());
    EXPECT_EQ(Action(0)->GetStart(), 0.5f);
    EXPECT_EQ(Action(0)->GetDuration(), 3.0f);
    EXPECT_EQ(Action(1)->GetStart(), 2.0f);
    EXPECT_EQ(Action(1)->GetDuration(), -1.0f);
    EXPECT_EQ(Action(1)->GetTarget(), sound);
    EXPECT_EQ(dynamic_cast<ISpySound*>(sound)->GetKind(), ISpySound::KIND_TRACK);
    EXPECT_EQ(reports->Total(), 0) << reports->Text();

    struct Case {
        const char* region;
        const char* report;
    };
    // A step cannot change its type or its item, and a third element has no step to go to. Each is
    // reported, and the list keeps its two steps, even when the edited region has only one.
    const Case cases[] = {
        {R"(<region><action type="hide" objectId="jar"/></region>)", "_type == TYPE_HIDE"},
        {R"(<region><action type="glow" objectId="jar"/></region>)", "false"},
        {R"(<region><action type="show" objectId="pot"/></region>)", "sameItem"},
        {R"(<region><action type="show" objectId="jar"/><action type="sound" sampleId="Chime"/><action type="show" objectId="pot"/></region>)",
         "i != _listActions.end()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        ClearLog();
        edited.Clear();
        edited.Parse(c.region);
        actions->Reload(edited.RootElement(), defaults.RootElement());
        EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
        EXPECT_EQ(actions->Count(), 2u);
    }
}

// The step is driven directly, without the list's clock, because only that allows time to run
// backwards. At 1.5 it is within its span of 1 to 3 and starts. At 0.5 it lies before its start,
// which is reported, but the step stays running and is not put back to waiting.
TEST_F(TimedActionsTest, ATimeSetBackBelowTheStartOfAStepUnderWayIsReported) {
    Load(R"(<action type="show" objectId="jar" start="1" duration="2"/>)");
    EXPECT_FALSE(Action(0)->Update(1.5f));
    EXPECT_EQ(Action(0)->GetState(), ISpyAction::STATE_RUNNING);
    EXPECT_FALSE(Action(0)->Update(0.5f));
    EXPECT_EQ(reports->Count("_state == STATE_WAITING"), 1) << reports->Text();
    EXPECT_EQ(Action(0)->GetState(), ISpyAction::STATE_RUNNING);
}

}  // namespace
