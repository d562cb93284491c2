// The scene's effect anchors and sounds, and the named effect containers a screen shares.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyEffect.h"
#include "levels/ISpyEffects.h"
#include "hidden_object/ISpySound.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"

namespace {

// An effect that runs until it is stopped and one that ends by itself.
const char* kEffects = R"(<Effects>
  <Effect name="Endless"><ParticleSystem numOfParticles="2" lifeInitial="1"/></Effect>
  <Effect name="Finite"><ParticleSystem numOfParticles="2" lifeInitial="0.5" needStartDeadCounter="true" deadCountTime="0.5"/></Effect>
</Effects>)";

// Drives a scene's effects, sounds and named effect containers through the calls a scene makes on
// them and checks what then runs. Most tests build an object from a line of XML, call Lock with
// true for a live scene or false for one that is only set up, and finish with Reset. Failures in
// the XML are read from the fixture's report log. The sound system and the controller manager are
// program-wide, so the sound test cleans up controllers before it counts them and again when it
// ends.
class SceneObjectsTest : public LevelFixture {
protected:
    // The base fixture goes first, then the two effect definitions are loaded, because the tests
    // name them by effectId. A failed ASSERT_TRUE here makes gtest skip the test body, so no test
    // runs without its effects.
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_TRUE(LoadEffectsFromText(kEffects));
    }
    const Xml::TiXmlElement* Action(const std::string& text) { return Parse(text); }
};

// Only the pair "Finite" with Lock(false) stays silent: an effect that ends by itself would be
// over before the player sees the scene, while an endless one has to be there already. The lock is
// taken in all four cases, even when nothing starts.
TEST_F(SceneObjectsTest, AnEffectThatEndsByItselfDoesNotPlayWhileASceneIsOnlySetUp) {
    struct Case {
        const char* effect;
        bool live;
        bool running;
    };
    const Case cases[] = {
        {"Finite", false, false},
        {"Finite", true, true},
        {"Endless", false, true},
        {"Endless", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + (c.live ? " live" : " set up"));
        // The id is spliced into the attribute, so the first row parses <effect x="120" y="80"
        // effectId="Finite"/>.
        ISpyEffect effect(Action(std::string(R"(<effect x="120" y="80" effectId=")") + c.effect + "\"/>"));
        EXPECT_FALSE(effect.IsRunning());
        EXPECT_EQ(effect.GetName(), "");
        effect.Lock(c.live);
        EXPECT_TRUE(effect.IsLocked());
        EXPECT_EQ(effect.IsRunning(), c.running);
        if (c.running) {
            // The fatal form of the check leaves the test before the position reads below can go
            // through a null pointer.
            ASSERT_NE(effect.CurrentEffect(), nullptr);
            EXPECT_EQ(effect.CurrentEffect()->posX, 120.0f);
            EXPECT_EQ(effect.CurrentEffect()->posY, 80.0f);
        }
        effect.Reset();
        EXPECT_FALSE(effect.IsRunning());
        EXPECT_EQ(effect.CurrentEffect(), nullptr);
        effect.Reset();
        EXPECT_FALSE(effect.IsRunning()) << "a second reset changes nothing";
    }
}

// Colour components from 0 to 255 become factors from 0 to 1: r="255" gives a red factor of 1.0,
// and g="0" and b="0" give 0.0. Without a color child the factors stay at 1.0.
TEST_F(SceneObjectsTest, TheColourChildTintsTheFirstEmitterAndWhiteIsTheDefault) {
    ISpyEffect white(Action(R"(<effect x="1" y="2" effectId="Endless"/>)"));
    white.Lock(true);
    ASSERT_NE(white.CurrentEffect(), nullptr);
    // An effect without emitters would make the index 0 below run past the end, hence the fatal
    // check.
    ASSERT_FALSE(white.CurrentEffect()->_emitters.empty());
    EXPECT_EQ(white.CurrentEffect()->_emitters[0]._redFactor, 1.0f);
    EXPECT_EQ(white.CurrentEffect()->_emitters[0]._greenFactor, 1.0f);
    ISpyEffect red(Action(R"(<effect x="1" y="2" effectId="Endless"><color r="255" g="0" b="0"/></effect>)"));
    red.Lock(true);
    ASSERT_NE(red.CurrentEffect(), nullptr);
    EXPECT_EQ(red.CurrentEffect()->_emitters[0]._redFactor, 1.0f);
    EXPECT_EQ(red.CurrentEffect()->_emitters[0]._greenFactor, 0.0f);
    EXPECT_EQ(red.CurrentEffect()->_emitters[0]._blueFactor, 0.0f);
}

// This constructor starts the effect itself, so no Lock call is needed. The centre is cut towards
// zero, not rounded or floored: 10.9 becomes 10 and -3.7 becomes -3, where flooring would give -4.
TEST_F(SceneObjectsTest, APicturesEffectPlaysAtOnceAtItsTruncatedCentreWithoutTakingTheLock) {
    ISpyEffect effect("Endless", "torch1", FPoint(10.9f, -3.7f));
    EXPECT_TRUE(effect.IsRunning());
    EXPECT_FALSE(effect.IsLocked());
    EXPECT_EQ(effect.GetName(), "torch1");
    EXPECT_EQ(effect.Position(), Point(10, -3));
}

// The report comes from the constructor, before any Lock. A live Lock afterwards still starts
// nothing.
TEST_F(SceneObjectsTest, AnEffectWithoutItsIdIsReportedAndNeverPlays) {
    ISpyEffect effect(Action(R"(<effect x="1" y="2"/>)"));
    EXPECT_EQ(reports->Count("effectId"), 1);
    effect.Lock(true);
    EXPECT_FALSE(effect.IsRunning());
}

// Only construction is tested here. With both ids given, the sample wins and the clash is
// reported. A fadeTime without fadeLevel is reported but keeps its 2 seconds, whereas a negative
// or infinite fadeTime silently becomes 0.
TEST_F(SceneObjectsTest, SoundsReadTheirKindAndDipOnlyWhileTheScenePlays) {
    struct Case {
        const char* action;
        ISpySound::Kind kind;
        const char* report;
        float fadeTime;
    };
    const Case cases[] = {
        {R"(<sound sampleId="Chime"/>)", ISpySound::KIND_SAMPLE, nullptr, 0.0f},
        {R"(<sound trackId="Waves" fadeTime="2" fadeLevel="0.3"/>)", ISpySound::KIND_TRACK, nullptr, 2.0f},
        {R"(<sound sampleId="Chime" trackId="Waves"/>)", ISpySound::KIND_SAMPLE, "trackId == NULL", 0.0f},
        {R"(<sound/>)", ISpySound::KIND_NONE, "false", 0.0f},
        {R"(<sound sampleId="Chime" fadeTime="2"/>)", ISpySound::KIND_SAMPLE, "fadeLevel", 2.0f},
        {R"(<sound sampleId="Chime" fadeTime="-1" fadeLevel="0.5"/>)", ISpySound::KIND_SAMPLE, nullptr, 0.0f},
        {R"(<sound sampleId="Chime" fadeTime="inf" fadeLevel="0.5"/>)", ISpySound::KIND_SAMPLE, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Clearing the log for each row makes the counts below belong to that row alone.
        ClearLog();
        ISpySound sound(Action(c.action));
        EXPECT_EQ(sound.GetKind(), c.kind);
        EXPECT_EQ(sound.FadeTime(), c.fadeTime);
        if (c.report) {
            EXPECT_EQ(reports->Count(c.report), 1) << reports->Text();
        } else {
            EXPECT_EQ(reports->Total(), 0) << reports->Text();
        }
    }
}

TEST_F(SceneObjectsTest, ASamplePlaysOnlyLiveATrackAlwaysStartsAndResetStopsIt) {
    Sound::soundSystem.AddSample("Chime", "chime.wav", 2, 1.0f, -1.0f, 0.0f, -101);
    Sound::soundSystem.AddTrack("Waves", "Music", "waves.ogg", false, true, 1.0f);
    // Effects of the tests before may have left their observers behind.
    Core::controllerManager.FlushPending();
    for (IController* controller : Core::controllerManager.Controllers()) controller->_killed = true;
    Core::controllerManager.Update(0.0f);
    // Later counts are compared with this baseline and not with zero, so controllers that survive
    // the clean-up do not upset them.
    const size_t controllers = Core::controllerManager.Controllers().size();

    ISpySound quiet(Action(R"(<sound sampleId="Chime" fadeTime="2" fadeLevel="0.3"/>)"));
    quiet.Lock(false);
    EXPECT_EQ(Played("Chime"), 0);
    // The same sound object is used twice, so the set-up lock is released before the live one is
    // taken. Only the second lock plays the sample.
    quiet.Unlock(true);
    quiet.Lock(true);
    EXPECT_EQ(Played("Chime"), 1);
    Core::controllerManager.FlushPending();
    EXPECT_EQ(Core::controllerManager.Controllers().size(), controllers + 1) << "the music dips while it sounds";
    quiet.Reset();

    ISpySound track(Action(R"(<sound trackId="Waves" fadeTime="2" fadeLevel="0.3"/>)"));
    track.Lock(false);
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_TRUE(Sound::soundSystem.IsTrackPlaying("Waves"));
    Core::controllerManager.FlushPending();
    // The count is still one above the baseline because the sample's dip controller is in the list
    // even after its Reset. A dip for the track would make it two.
    EXPECT_EQ(Core::controllerManager.Controllers().size(), controllers + 1) << "no dip while only set up";
    track.Reset();
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_FALSE(Sound::soundSystem.IsTrackPlaying("Waves"));
    // Removes the remaining controllers, the dip among them, so that they do not carry over into
    // later tests.
    for (IController* controller : Core::controllerManager.Controllers()) controller->_killed = true;
    Core::controllerManager.Update(0.0f);
}

// ClearAll empties the containers but keeps the objects, so a pointer obtained from Get stays
// valid and the same name returns it again. A duplicate or empty name given to Add is reported.
TEST_F(SceneObjectsTest, NamedContainersStayRegisteredWhenClearedAndMissingNamesAnswerNull) {
    ISpyEffects effects;
    effects.Add("FlyAssembled");
    effects.Add("FlyAssembled");
    EXPECT_EQ(reports->Count("_mapEffects.find(name) == _mapEffects.end()"), 1);
    effects.Add("");
    EXPECT_EQ(reports->Count("name != \"\""), 1);
    EffectsContainer* fly = effects.Get("FlyAssembled");
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(fly->AddEffect("Endless"), nullptr);
    effects.ClearAll();
    EXPECT_EQ(effects.Get("FlyAssembled"), fly) << "the name stays";
    EXPECT_TRUE(fly->IsEmpty());
    // Two identical lookups of a missing name must leave one report in total, which is why the
    // call is repeated before the count.
    EXPECT_EQ(effects.Get("ShowHint"), nullptr);
    EXPECT_EQ(effects.Get("ShowHint"), nullptr);
    EXPECT_EQ(reports->Count("i != _mapEffects.end()"), 1) << "asked every frame: told once";
    EXPECT_FALSE(effects.Contains("ShowHint"));
}

}  // namespace
