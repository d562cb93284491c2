// Effects, the containers that start them and the observer that runs them, frame by frame with a fixed step.
#include "fx/ParticleEffect.h"

#include <gtest/gtest.h>

#include "FxFixture.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "ui/ControllerManager.h"
#include "ui/ScreenDebugInfo.h"

namespace {

// An emitter of ten particles living one second, in the inline form of an effect file.
std::string Emitter(const std::string& extra) {
    // The extra text lands inside the opening tag, so it must be written as attributes, such as
    // bornTime="5".
    return "<ParticleSystem texture=\"dot.png\" numOfParticles=\"10\" lifeInitial=\"1\" " + extra +
           "><Param name=\"size\" initial=\"4\"/><Param name=\"alpha\" initial=\"255\"/></ParticleSystem>";
}

// Gives the tests four effects and the observer that runs them. A container creates an effect from
// its definition and draws it, while the observer advances it and deletes it when it is over.
// Tests therefore keep an effect's id where it may be deleted, and ask the observer for it instead
// of touching the old pointer.
class EffectTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        WritePicture("textures\\Particles\\dot.png", 32, 32);
        // Endless has no dead counter and runs until it is finished. Burst stops emitting at 2
        // seconds by itself. Late has one emitter at once and a second at 1.5 seconds, and Waiting
        // has nothing born before 5.
        ASSERT_TRUE(LoadEffectsFromText(Doc(
            "<Effect name=\"Endless\">" + Emitter("") + "</Effect>"
            "<Effect name=\"Burst\">" + Emitter("needStartDeadCounter=\"true\" deadCountTime=\"2\"") + "</Effect>"
            "<Effect name=\"Late\">" + Emitter("") + Emitter("bornTime=\"1.5\"") + "</Effect>"
            "<Effect name=\"Waiting\">" + Emitter("bornTime=\"5\"") + "</Effect>")));
        // Tests that expect a total of zero reports should count their own and not those of
        // loading.
        ClearLog();
    }

    // The observer is shared with the containers and outlives a test, so effects left in it would
    // show up in later tests.
    Core::EffectObserver& observer = Core::TheEffectObserver();

    // One frame of the game: the observer's update first, then the drawing.
    void Frame(EffectsContainer& drawn, float dt = 0.1f) {
        // The drawing marks the effects for the next update. A container that is not passed here
        // has its effects stand still, or deleted if they are self-ending.
        observer.Update(dt);
        drawn.Draw();
    }
};

// A text that cannot be parsed returns false, while a well-formed one returns true even if it
// holds nothing usable. Neither kind, nor a missing file, changes the definitions or writes a
// report.
TEST_F(EffectTest, EffectFilesThatAreNoDocumentAddNothing) {
    struct Case {
        const char* name;
        const char* text;
        bool parsed;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"junk", "<Effects><Effect", false},
        {"root only", "<Effects/>", true},
        {"effect without name", "<Effects><Effect><ParticleSystem numOfParticles=\"3\"/></Effect></Effects>", true},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadEffectsFromText(c.text), c.parsed) << c.name;
    LoadEffectFile("NoSuchEffects.xml");
    // The names come back sorted, not in the order of the document.
    EXPECT_EQ(EffectDefinitionNames(), (std::vector<std::string>{"Burst", "Endless", "Late", "Waiting"}));
    EXPECT_EQ(reports->Total(), 0);
}

TEST_F(EffectTest, TheReferenceFormCopiesEmitterDefinitionsByName) {
    ASSERT_TRUE(LoadParticlesFromText(Doc(
        "<ParticleSystem name=\"Spark\" texture=\"dot.png\" numOfParticles=\"7\" lifeInitial=\"2\"/>")));
    // The two documents in this file that refer to emitters by name both have a ParticleSystem
    // outside the effects; the inline ones have none. The attributes given inside an effect are
    // laid over the copied definition: the particle count stays 7, while the birth time becomes
    // 0.5.
    ASSERT_TRUE(LoadEffectsFromText(Doc(
        "<ParticleSystem name=\"Ignored\" numOfParticles=\"99\"/>"
        "<Effect name=\"Sparks\"><ParticleSystem name=\"Spark\" bornTime=\"0.5\" needStartDeadCounter=\"true\"/>"
        "<ParticleSystem name=\"Spark\" needStartDeadCounter=\"1\" deadCountTime=\"3\"/></Effect>"
        "<Effect name=\"Empty\"><ParticleSystem/></Effect>")));
    const ParticleEffect& sparks = FindEffectDefinition("Sparks");
    ASSERT_EQ(sparks._emitters.size(), 2u);
    EXPECT_EQ(sparks._emitters[0].NumParticles(), 7);
    EXPECT_FLOAT_EQ(sparks._emitters[0]._bornTime, 0.5f);
    EXPECT_FLOAT_EQ(sparks._emitters[1]._deadCountTime, 3.0f);
    // Both emitters ask for the dead counter, one written as "true" and the other as "1".
    EXPECT_TRUE(sparks.IsFinite());
    EXPECT_FALSE(HasParticleSystemDefinition("Ignored")) << "only LoadParticles reads those";
    // An emitter that names nothing stays empty; the effect is endless, as it does not end by itself.
    ASSERT_EQ(FindEffectDefinition("Empty")._emitters.size(), 1u);
    EXPECT_EQ(FindEffectDefinition("Empty")._emitters[0].NumParticles(), 0);
    EXPECT_FALSE(FindEffectDefinition("Empty").IsFinite());
    EXPECT_EQ(reports->Total(), 0);
}

TEST_F(EffectTest, AnInlineNameGivenTwiceIsLoggedAndGathersTheEmittersOfBoth) {
    ASSERT_TRUE(LoadEffectsFromText(Doc("<Effect name=\"Pair\">" + Emitter("") + "</Effect><Effect name=\"Pair\">" +
                                        Emitter("startTime=\"3\"") + "</Effect>")));
    EXPECT_TRUE(Reported("Эффект Pair уже существует!"));
    // One emitter from each of the two elements: the second adds to the first instead of replacing
    // it.
    EXPECT_EQ(FindEffectDefinition("Pair")._emitters.size(), 2u);
}

TEST_F(EffectTest, AnInlineEmitterThatCannotRunIsLeftOut) {
    ASSERT_TRUE(LoadEffectsFromText(
        Doc("<Effect name=\"Half\">" + Emitter("") + "<ParticleSystem texture=\"dot.png\"/></Effect>")));
    EXPECT_TRUE(Reported("numOfParticles"));
    // The emitter without a particle count is reported and dropped, and its neighbour is kept. In
    // the reference form an emitter that names nothing stays in the list with no particles.
    EXPECT_EQ(FindEffectDefinition("Half")._emitters.size(), 1u);
}

TEST_F(EffectTest, AnEffectKeepsAtMostItsFirstEmitters) {
    ASSERT_TRUE(LoadParticlesFromText(Doc("<ParticleSystem name=\"Big\" texture=\"dot.png\" numOfParticles=\"300\"/>")));
    std::string many;
    for (int i = 0; i < 200; ++i) many += "<ParticleSystem name=\"Big\"/>";
    ASSERT_TRUE(LoadEffectsFromText(Doc("<ParticleSystem name=\"Big\"/><Effect name=\"Crowd\">" + many + "</Effect>")));
    // 200 emitters are asked for and 64 kept; with 300 particles apiece that is 19200 instead of
    // 60000.
    EXPECT_EQ(FindEffectDefinition("Crowd")._emitters.size(), ParticleEffect::MAX_EMITTERS);
    EXPECT_TRUE(Reported("Effect Crowd keeps its first 64 emitters"));
}

TEST_F(EffectTest, AnEmitterIsBornAtItsBirthTime) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("Late");
    ASSERT_EQ(effect->_emitters.size(), 2u);
    for (int frame = 0; frame < 14; ++frame) Frame(container);
    EXPECT_NEAR(effect->Time(), 1.4f, 1e-4f);
    EXPECT_FALSE(effect->_emitters[0]._waiting);
    EXPECT_TRUE(effect->_emitters[1]._waiting);
    // Fifteen float steps of 0.1 may fall just short of 1.5, so a second frame makes sure the
    // birth time is passed.
    Frame(container);
    Frame(container);
    EXPECT_FALSE(effect->_emitters[1]._waiting);
    // Born in the step that passed 1.5: stepped by the time since its birth, then by the step.
    EXPECT_NEAR(effect->_emitters[1].Time(), effect->Time() - 1.5f + 0.1f, 1e-4f);
}

TEST_F(EffectTest, ASelfEndingEffectStopsDiesOutAndIsDeleted) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("Burst");
    // Kept because the effect is deleted later in the test, after which the pointer must not be
    // used.
    const std::uint64_t id = effect->Id();
    EXPECT_TRUE(effect->IsFinite());
    // The emitter is born in the first update and stepped twice in it: its clock runs a step ahead.
    for (int frame = 0; frame < 18; ++frame) Frame(container);
    // After 18 frames the emitter's clock is at 1.9, still below its dead-count time of 2.
    EXPECT_TRUE(effect->_emitters[0].IsEmitting());
    // Three more frames bring that clock to 2.2, past the stop.
    for (int frame = 0; frame < 3; ++frame) Frame(container);
    EXPECT_FALSE(effect->_emitters[0].IsEmitting()) << "stopped at its dead-count time";
    // The clock is now at 2.8. Particles live 1 second, so those emitted shortly before the stop
    // at 2 last until about 3.
    for (int frame = 0; frame < 6; ++frame) Frame(container);
    EXPECT_EQ(observer.Find(id), effect) << "its particles are still dying out";
    // At 3.5 the last particle is gone, so the observer has deleted the effect and the container
    // no longer counts it.
    for (int frame = 0; frame < 7; ++frame) Frame(container);
    EXPECT_EQ(observer.Find(id), nullptr);
    EXPECT_EQ(container.Count(), 0u);
    EXPECT_TRUE(container.IsEmpty());
}

// Tells an undrawn endless effect, which freezes and stays, from an undrawn self-ending one, which
// is deleted.
TEST_F(EffectTest, AnEffectAdvancesOnlyAfterItWasDrawn) {
    EffectsContainer drawn, hidden;
    ParticleEffect* shown = drawn.AddEffect("Endless");
    ParticleEffect* endless = hidden.AddEffect("Endless");
    const std::uint64_t burst = hidden.AddEffect("Burst")->Id();
    // A new effect counts as drawn: the first update advances it.
    observer.Update(0.1f);
    // The hidden container has not been drawn so far, so this first tenth comes from the new
    // effect counting as drawn.
    EXPECT_NEAR(endless->Time(), 0.1f, 1e-6f);
    drawn.Draw();
    for (int frame = 0; frame < 5; ++frame) Frame(drawn);
    // One tenth from the update above and five from the frames.
    EXPECT_NEAR(shown->Time(), 0.6f, 1e-5f);
    EXPECT_NEAR(endless->Time(), 0.1f, 1e-6f) << "an effect nobody draws stands still";
    EXPECT_EQ(observer.Find(burst), nullptr) << "a self-ending effect left undrawn for a frame is gone";
    EXPECT_EQ(hidden.Count(), 1u);
}

// With no particle born there is nothing to die out, so the effect need not wait for its birth
// time of 5 seconds. FinishAll itself deletes nothing: the effect is still there and unfinished
// until the observer's next update.
TEST_F(EffectTest, FinishingAnEffectWhoseEmittersAllWaitEndsItAtTheNextUpdate) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("Waiting");
    const std::uint64_t id = effect->Id();
    Frame(container);
    container.FinishAll();
    EXPECT_FALSE(effect->IsFinished());
    observer.Update(0.1f);
    EXPECT_EQ(observer.Find(id), nullptr);
    EXPECT_TRUE(container.IsEmpty());
}

TEST_F(EffectTest, FinishingLetsTheParticlesDieAndIsLoggedOnlyForSelfEndingEffects) {
    EffectsContainer container;
    const std::uint64_t endless = container.AddEffect("Endless")->Id();
    container.AddEffect("Endless");
    Frame(container);
    // Finishing by name takes the first match, so the second effect, at index 1, goes on emitting.
    container.Finish("Endless");
    EXPECT_FALSE(observer.Find(endless)->_emitters[0].IsEmitting());
    EXPECT_TRUE(container.At(1)->_emitters[0].IsEmitting()) << "only the first of that name";
    EXPECT_FALSE(Reported("Вызван Finish()"));
    // Particles live 1 second, which is ten frames; three more leave room for rounding and for the
    // update that deletes the effect.
    for (int frame = 0; frame < 13; ++frame) Frame(container);
    EXPECT_EQ(observer.Find(endless), nullptr);
    EXPECT_EQ(container.Count(), 1u);

    // A self-ending effect is told it need not be finished, once however often it is asked.
    container.AddEffect("Burst");
    container.AddEffect("Burst");
    // Two effects asked twice make four requests, yet the message is given once for the name. The
    // Endless effect still in the container is finished along with them and adds no such message.
    container.FinishAll();
    container.FinishAll();
    const std::string log = reports->Text();
    size_t told = 0;
    // Counts the occurrences in the log; the search goes on one character after the last find, so
    // it moves forward and ends.
    for (size_t at = log.find("Finish() для эффекта: Burst"); at != std::string::npos;
         at = log.find("Finish() для эффекта: Burst", at + 1))
        ++told;
    EXPECT_EQ(told, 2u) << "the log entry and the report that goes with it";
}

// A missing definition still gives the caller an effect to hold, not null; it has no emitters, so
// its first update ends it. Callers must not keep the pointer past that update.
TEST_F(EffectTest, AnUnknownNameIsLoggedOnceAndItsEffectEndsInItsFirstUpdate) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("NoSuchEffectHere");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->_emitters.empty());
    EXPECT_TRUE(Reported("Эффект NoSuchEffectHere не найден!"));
    const std::uint64_t id = effect->Id();
    observer.Update(0.1f);
    EXPECT_EQ(observer.Find(id), nullptr);
    // With the log emptied, the second request shows that the same name is not reported again.
    ClearLog();
    container.AddEffect("NoSuchEffectHere");
    EXPECT_FALSE(Reported("NoSuchEffectHere"));
}

// Drawing goes on during the pause, so it is the pause and not a missing draw that holds the
// clock.
TEST_F(EffectTest, PauseFreezesEffectsThatAreStillDrawn) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("Endless");
    Frame(container);
    container.Pause();
    for (int frame = 0; frame < 5; ++frame) Frame(container);
    EXPECT_NEAR(effect->Time(), 0.1f, 1e-6f);
    container.Resume();
    for (int frame = 0; frame < 5; ++frame) Frame(container);
    // 0.1 before the pause and 0.5 after it: the frozen frames are not caught up.
    EXPECT_NEAR(effect->Time(), 0.6f, 1e-5f);
}

TEST_F(EffectTest, ClearedAndDestroyedContainersLetTheirEffectsGoForGood) {
    auto container = std::make_unique<EffectsContainer>();
    ParticleEffect* endless = container->AddEffect("Endless");
    const std::uint64_t id = endless->Id();
    // Empties the container at once but leaves the effect to the observer until its next update,
    // which is why the pointer can still be used for Reset below.
    container->Clear();
    EXPECT_TRUE(container->IsEmpty());
    // Restarted in between by whoever still holds it, it is deleted all the same.
    endless->Reset();
    observer.Update(0.1f);
    EXPECT_EQ(observer.Find(id), nullptr);

    // Compared with a count taken here, so effects held elsewhere would not upset the result.
    const size_t before = observer.Count();
    container->AddEffect("Endless");
    container->AddEffect("Burst");
    EXPECT_EQ(observer.Count(), before + 2);
    // Destroying the container deletes its effects right away, with no update in between, unlike
    // Clear.
    container.reset();
    EXPECT_EQ(observer.Count(), before) << "deleted with their container";
    EXPECT_EQ(reports->Count("_effects.size() == 0"), 0);
}

TEST_F(EffectTest, TheDeveloperOverlayListsTheRunningEffectsAndTheObserverRunsOnce) {
    Fx::RegisterTypes();
    EffectsContainer container;
    container.AddEffect("Endless");
    container.AddEffect("Burst");
    // The list follows the order of adding and has to match exactly, so an effect left over from
    // another test would fail this.
    EXPECT_EQ(ScreenDebugInfo::ParticleEffectNames(), (std::vector<std::string>{"Endless", "Burst"}));
    EXPECT_EQ(observer.GetName(), "EffectObserver");
    Core::StartEffectObserver();
    Core::StartEffectObserver();
    // Started controllers wait in a queue, so they must be flushed before they can be counted.
    Core::controllerManager.FlushPending();
    int running = 0;
    // Compares addresses: the shared observer must be in the list once, although it was started
    // twice.
    for (IController* c : Core::controllerManager.Controllers()) running += c == &observer ? 1 : 0;
    EXPECT_EQ(running, 1);
    EXPECT_EQ(reports->Total(), 0);
    EXPECT_FALSE(observer.IsFinished());
}

TEST_F(EffectTest, AnEffectDrawsItsBornEmittersAtItsPosition) {
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect("Late");
    effect->posX = 300.0f;
    effect->posY = 200.0f;
    // Restarts the effect after the move, so that its particles are born at the new position and
    // its clock counts from zero.
    effect->Reset();
    Frame(container);
    // Drops the draw made inside Frame, so that the record holds just the next one.
    device->ClearRecord();
    container.Draw();
    ASSERT_EQ(device->Draws().size(), 1u) << "the late emitter is not born yet";
    const auto v = device->Draws()[0].At<TexturedVertex>(0);
    // The particles are of size 4, so a corner lies about 2 from the centre, well within 5.
    EXPECT_NEAR(v.x, 300.0f, 5.0f);
    EXPECT_NEAR(v.y, 200.0f, 5.0f);
    // 17 frames since the reset make 1.7 seconds, past the second emitter's 1.5, so two emitters
    // now draw with one call apiece.
    for (int frame = 0; frame < 16; ++frame) Frame(container);
    device->ClearRecord();
    container.Draw();
    EXPECT_EQ(device->Draws().size(), 2u);
}

}  // namespace
