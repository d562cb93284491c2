// The crystal moment of a bonus level: how dark the screen is and what shows at chosen times, the order of the
// messages the level hears, the tip of a new player's first bonus level, and a crystal the catalogue lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "LevelFixture.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "fx/EffectObserver.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyFader.h"
#include "ui/ScreenImpl.h"

namespace {

// Runs a fader alone, without a bonus field: the messages it sends are read from the fixture's
// field, its reports from the log, and time advances only through Frames.
struct FaderTest : LevelFixture {
    std::unique_ptr<ISpyFader> fader;

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        Sound::soundSystem.AddSample("crystal_breaking", "crystal_breaking.wav", 1, -1.0f, -1.0f, 0.0f, 0);
        Sound::soundSystem.AddTrack("crystal_appearing", "music", "crystal_appearing.ogg", false, true, 1.0f);
        testing_support::WriteFile(dir / "Tip.xml", "<Layers><Layer name=\"Train-Bonus-AfterArtefactBroken\"/></Layers>");
        // Layers outlive a single test, so the tip's layer is loaded only if an earlier test has
        // not done so.
        if (!Core::guiManager.getLayer("Train-Bonus-AfterArtefactBroken")) Core::guiManager.LoadLayers(dir / "Tip.xml");
        Core::mainScreen.Clear();
        // A layer other than the tip lies on the screen from the start, so TopLayer can tell
        // whether the tip has opened over it.
        Core::mainScreen.pushLayer(Core::guiManager.getLayer("TestLevel"));
        ReleaseEffectDefinitions();
        ASSERT_TRUE(LoadEffectsFromText(R"(<Effects>
            <Effect name="CrystalStars"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
            <Effect name="CrystalRays"><ParticleSystem numOfParticles="4" lifeInitial="1"/></Effect>
        </Effects>)"));
        fader.reset(new ISpyFader(&effects, &constants));
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp fails, and then there is no fader yet.
        // The fader goes before the effect definitions and before the base fixture, because it was
        // given pointers to that fixture's effects and constants.
        if (fader) fader->ReleaseResources();
        fader.reset();
        ReleaseEffectDefinitions();
        Core::mainScreen.Clear();
        LevelFixture::TearDown();
    }

    // Frames of 1/100 s as the game runs them: the level's update, its drawing (the breaking crystal speaks
    // when drawn), then the effects' own update.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            fader->Update(0.01f);
            fader->Draw();
            Core::TheEffectObserver().Update(0.01f);
        }
    }
    // Frames until the fader's state is that one (at most limit); the frames it took.
    int FramesUntil(int state, int limit = 3000) {
        // The state is checked before each frame, so 0 means it already held. A state reached only
        // by the very last frame still gives -1, which is why callers assert a result of at least
        // 0.
        for (int i = 0; i < limit; ++i) {
            if (fader->GetState() == state) return i;
            Frames(1);
        }
        return -1;
    }
    int Played(const std::string& sample) const {
        const auto& samples = Sound::soundSystem.PlayedSamples();
        return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
    }
    std::string TopLayer() const {
        return Core::mainScreen.Layers().empty() ? std::string() : Core::mainScreen.GetTopLayer()->GetName();
    }
};

TEST_F(FaderTest, TheLevelHearsTheBreakThenTheSettledDustThenTheEndInThatOrder) {
    fader->Init("Crystal_1", false);
    ASSERT_NE(fader->GetCrystal(), nullptr);
    fader->Start(0.5f);
    // HIDDEN is also the state Start requires, so this wait alone would pass if Start did nothing;
    // the list of messages below is what shows that the sequence ran.
    ASSERT_GE(FramesUntil(ISpyFader::STATE_HIDDEN), 0);
    EXPECT_EQ(field->received,
              (std::vector<std::string>{"Crystal breaking started", "Fader faded everything", "Fader finished"}));
    // Nothing more comes, however long the level runs on.
    Frames(200);
    EXPECT_EQ(field->received.size(), 3u);
}

TEST_F(FaderTest, WithADelayOnlyTheStarsShowThenTheCrystalRisesDarkeningTheScreenAndBreaks) {
    struct Case {
        int frames;  // of 1/100 s since Start(1)
        int state;
        float darkness;
        float glow;
    };
    // The first second is the delay. Over the next two the darkness grows linearly to 0.6, while
    // the glow follows half a sine wave with its peak of 0.5 in the middle: at 150 frames a
    // quarter of the rise is done, giving 0.6 / 4 = 0.15 and 0.5 * sin(45 degrees) = 0.3536. The
    // last case takes 302 frames rather than 300, so that rounding in the summed steps cannot
    // leave it just short of the break.
    const Case cases[] = {
        {50, ISpyFader::STATE_APPEARING, 0.0f, 0.0f},  {100, ISpyFader::STATE_APPEARING, 0.0f, 0.0f},
        {150, ISpyFader::STATE_APPEARING, 0.15f, 0.3536f}, {200, ISpyFader::STATE_APPEARING, 0.3f, 0.5f},
        {250, ISpyFader::STATE_APPEARING, 0.45f, 0.3536f}, {302, ISpyFader::STATE_BREAKING, 0.6f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames / 100.0f << " s");
        // Each case starts afresh: Init reports a crystal that is still loaded, and the sample
        // list is cleared so that the count below belongs to this case alone.
        fader->ReleaseResources();
        fader->Init("Crystal_1", false);
        Sound::soundSystem.ClearPlayedSamples();
        fader->Start(1.0f);
        Frames(c.frames);
        EXPECT_EQ(fader->GetState(), c.state);
        EXPECT_NEAR(fader->GetDarkness(), c.darkness, 0.01f);
        EXPECT_NEAR(fader->GetGlowAlpha(), c.glow, 0.01f);
        EXPECT_EQ(fader->AreRaysStarted(), c.frames > 100);
        EXPECT_EQ(fader->Stars().IsEmpty(), false) << "the stars show from the start";
        EXPECT_EQ(Played("crystal_breaking"), c.state == ISpyFader::STATE_BREAKING ? 1 : 0);
    }
}

TEST_F(FaderTest, TheScreenDarkensFromSixTenthsToBlackOverThreeSecondsOfTheBreakThenLightensInHalfASecond) {
    fader->Init("Crystal_1", false);
    fader->Start(0.0f);
    ASSERT_GE(FramesUntil(ISpyFader::STATE_BREAKING), 0);
    EXPECT_NEAR(fader->GetDarkness(), 0.6f, 0.01f);
    // The darkness keeps growing while the crystal breaks, and never past black.
    float last = fader->GetDarkness();
    for (int frame = 0; frame < 3000 && fader->GetState() == ISpyFader::STATE_BREAKING; ++frame) {
        Frames(1);
        // The frame just run may have ended the break, and the darkness then already belongs to
        // the lightening, where it falls.
        if (fader->GetState() != ISpyFader::STATE_BREAKING) break;
        EXPECT_GE(fader->GetDarkness(), last);
        EXPECT_LE(fader->GetDarkness(), 1.0f);
        // With no delay the break begins at clock 2. At clock 3.5 half of the three seconds has
        // passed, so the darkness is 0.6 + 0.4 * 0.5 = 0.8; from clock 5 on it stays at 1.
        EXPECT_NEAR(fader->GetDarkness(), 0.6f + 0.4f * std::min((fader->GetClock() - 2.0f) / 3.0f, 1.0f), 0.02f);
        last = fader->GetDarkness();
    }
    ASSERT_EQ(fader->GetState(), ISpyFader::STATE_LIGHTENING);
    // A quarter of a second is half of the lightening, so black has faded to 0.5. The next 26
    // frames make 0.51 s in all, one frame more than needed to allow for rounding.
    Frames(25);
    EXPECT_NEAR(fader->GetDarkness(), 0.5f, 0.03f);
    Frames(26);
    EXPECT_EQ(fader->GetState(), ISpyFader::STATE_HIDDEN);
    EXPECT_EQ(fader->GetDarkness(), 0.0f);
}

TEST_F(FaderTest, ANewPlayersTipOpensOnlyWhenTheScreenIsLightAndTheEndWaitsForItToClose) {
    fader->Init("Crystal_1", true);
    fader->Start(0.0f);
    // The return value tells whether the fader was waiting for this message. A refused call
    // changes nothing, neither here, before the tip, nor after the end, where it must not send
    // "Fader finished" again.
    EXPECT_FALSE(fader->OnTrainWindowKilled()) << "no tip is open yet";
    EXPECT_EQ(fader->GetState(), ISpyFader::STATE_APPEARING);
    ASSERT_GE(FramesUntil(ISpyFader::STATE_LIGHTENING), 0);
    EXPECT_NE(TopLayer(), "Train-Bonus-AfterArtefactBroken");
    ASSERT_GE(FramesUntil(ISpyFader::STATE_WAITING_TIP), 0);
    EXPECT_EQ(TopLayer(), "Train-Bonus-AfterArtefactBroken");
    EXPECT_EQ(fader->GetDarkness(), 0.0f);
    // Three seconds with the tip open show that no timer ends the wait; only the closing of the
    // window does.
    Frames(300);
    // The level heard of the tip as it opened ("OnShowWindow"), and nothing has finished.
    EXPECT_EQ(field->received,
              (std::vector<std::string>{"Crystal breaking started", "Fader faded everything", "OnShowWindow"}));
    EXPECT_TRUE(fader->OnTrainWindowKilled());
    EXPECT_EQ(fader->GetState(), ISpyFader::STATE_HIDDEN);
    EXPECT_EQ(field->received.back(), "Fader finished");
    EXPECT_FALSE(fader->OnTrainWindowKilled());
    EXPECT_EQ(field->received.size(), 4u);
}

TEST_F(FaderTest, ACrystalTheCatalogueLacksIsReportedAndTheSequenceStillEnds) {
    fader->Init("NoSuchCrystal", false);
    EXPECT_EQ(fader->GetCrystal(), nullptr);
    EXPECT_NE(log.Text().find("NoSuchCrystal"), std::string::npos) << log.Text();
    fader->Start(0.0f);
    ASSERT_GE(FramesUntil(ISpyFader::STATE_HIDDEN, 600), 0);
    // With no crystal there is nothing to break, so the first of the usual three messages is
    // absent. The other two must still come, since a level waiting for them would otherwise stand
    // still.
    EXPECT_EQ(field->received, (std::vector<std::string>{"Fader faded everything", "Fader finished"}));
}

TEST_F(FaderTest, ASecondInitWithoutReleaseAndAStartWhileRunningAreReported) {
    fader->Init("Crystal_1", false);
    fader->Init("Crystal_1", false);
    // The log is searched by the text of the failed condition, so rewording either check in the
    // fader breaks these counts.
    EXPECT_EQ(log.Count("_theCrystal.get() == NULL"), 1);
    fader->Start(0.0f);
    fader->Start(0.0f);
    EXPECT_EQ(log.Count("_state == STATE_HIDDEN"), 1);
}

}  // namespace
