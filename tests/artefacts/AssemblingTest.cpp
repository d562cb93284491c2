// One artefact put together on a screen: the messages and timings of its sequences, the restore of a saved
// level, and what its drawing puts where.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "LevelFixture.h"
#include "artefacts/ArtefactTrajectory.h"
#include "artefacts/ArtefactWrapper.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "levels/ISpyProcessesLayers.h"
#include "state/GameInfo.h"

namespace {

using Assembling = ISpyArtefactAssembling;

// Each test makes one artefact at the row position (100, 400), moves its clock by hand and then
// reads what it left behind: its state, the publishers the level widget recorded, the samples
// played, the recorded draws and the report log. Elements come in through OnElementArrived or
// SetElementFound, or a test starts the flight directly. The panel has to be made before it is
// handed to the artefact.
struct AssemblingTest : LevelFixture {
    std::unique_ptr<ISpyArtefactsAssembled> panel;
    ISpyProcessesLayers processes;

    void SetUp() override {
        LevelFixture::SetUp();
        LoadCatalogue();
        // gameInfo outlives a test, so a "Jug" found by an earlier one would spoil the comparison
        // with the whole list.
        gameInfo.ActivePlayer().ArtefactsFound.clear();
        processes.AddLayer("Signature");
    }

    void TearDown() override {
        // The panel goes first, while the Lua state and the texture group it was made under still
        // exist; the base class takes both away.
        panel.reset();
        LevelFixture::TearDown();
    }

    // A panel with one slot for the artefact, as the altar lays its slots out from a file.
    void MakePanel(const std::string& id) {
        testing_support::WriteFile(dir / "wanted.xml",
                                   "<Elements><element x=\"640\" y=\"300\" artefactId=\"" + id + "\"/></Elements>");
        Xml::TiXmlDocument doc;
        doc.Parse("<AssembledArtefacts><pos x=\"620\" y=\"100\"/><ElementsWanted file=\"wanted.xml\"/></AssembledArtefacts>");
        panel.reset(new ISpyArtefactsAssembled(&constants, doc.RootElement(), false));
        panel->LoadElementsFile();
    }

    std::unique_ptr<Assembling> Make(const std::string& id, int showType, Assembling::Kind kind) {
        auto a = std::make_unique<Assembling>(&constants, &effects, artefacts.FindById(id), showType, true, true, kind,
                                              true, false, 100, 400);
        // Loading the catalogue reads sizes only. Without this upload the pictures have no device
        // texture, and DrawsOf finds no draws for such a texture.
        a->UploadTextures();
        return a;
    }

    // Steps of 1/100 s until the object's clock has run that far.
    static void Run(Assembling& a, float seconds) {
        // The half rounds to the nearest step: 2.9f * 100 may come out just under 290 and would
        // otherwise be cut to 289.
        const int steps = static_cast<int>(seconds * 100.0f + 0.5f);
        for (int i = 0; i < steps; ++i) a.Update(0.01f);
    }

    int Played(const std::string& sample) const {
        const auto samples = PlayedSamples();
        return static_cast<int>(std::count(samples.begin(), samples.end(), sample));
    }
};

TEST_F(AssemblingTest, AHiddenObjectArtefactCountsDownFlashesAndFliesIntoItsSlot) {
    MakePanel("Jug");
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    jug->SetProcesses(&processes);
    jug->SetAssembledPanel(panel.get());
    std::vector<int> counts;
    // The count is read before each arrival, hence 4 down to 1 and not 0. The arrivals fall at 0,
    // 0.5, 1.0 and 1.5 s.
    for (int i = 0; i < 4; ++i) {
        counts.push_back(jug->GetRemaining());
        jug->OnElementArrived(i, false);
        Run(*jug, 0.5f);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(Played("artefact_element_flied"), 4);
    EXPECT_EQ(Played("ArtefactCollected"), 1);
    EXPECT_EQ(gameInfo.ActivePlayer().ArtefactsFound, std::vector<std::string>{"Jug"});
    EXPECT_TRUE(processes.GetLayer("Signature")->HasProcesses()) << "the description is written under the artefact";

    // The last element came 0.5 s ago: the flight starts 3.5 s after it.
    Run(*jug, 2.9f);
    // The loop left the clock at 2.0 s, so it stands at 4.9 s here against a start at 1.5 + 3.5 =
    // 5.0 s; the next run takes it to 5.1 s.
    EXPECT_EQ(jug->GetState(), Assembling::STATE_ASSEMBLE_EFFECT);
    Run(*jug, 0.2f);
    EXPECT_EQ(jug->GetState(), Assembling::STATE_FLY);
    EXPECT_EQ(Played("fly_artefact_down"), 1);
    EXPECT_EQ(panel->GetSlot(0)->_state, ISpyArtefactAssembled::STATE_FLYING_IN);
    // The flight began somewhere inside the last 0.2 s, so its start is asked of the object. The
    // loop gives up 5 s after it, which turns a flight that never ends into a failed check instead
    // of a hang.
    const float start = jug->StartFlyTime();

    while (jug->GetState() == Assembling::STATE_FLY && jug->Timer() < start + 5.0f) jug->Update(0.01f);
    EXPECT_EQ(jug->GetState(), Assembling::STATE_DONE);
    // The end is noticed on a whole step, up to 0.01 s late; the rest of the tolerance is for
    // rounding.
    EXPECT_NEAR(jug->Timer() - start, ArtefactTrajectory::FLY_TIME, 0.011f);
    EXPECT_EQ(field->received, std::vector<std::string>{"ArtefactFlied"});
    EXPECT_EQ(panel->GetSlot(0)->_state, ISpyArtefactAssembled::STATE_NORMAL);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

TEST_F(AssemblingTest, AnElementArrivingTwiceChangesNothingTheSecondTime) {
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    jug->OnElementArrived(2, false);
    jug->OnElementArrived(2, false);
    // Index 9 lies outside 0 to 3 and is reported, while the repeat of 2 is dropped without sound
    // or report. One of the three calls counts: 4 - 1 = 3.
    jug->OnElementArrived(9, false);
    EXPECT_EQ(jug->GetRemaining(), 3);
    EXPECT_EQ(Played("artefact_element_flied"), 1);
    EXPECT_EQ(log.Count("0 <= nElement && nElement < GetNumOfElements()"), 1) << "only the stray index is reported";
}

TEST_F(AssemblingTest, ARestoredArtefactIsDoneAtOnceAndShowsItsTickWithoutSound) {
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    for (int i = 0; i < 4; ++i) jug->SetElementFound(i);
    EXPECT_EQ(jug->GetState(), Assembling::STATE_DONE);
    // A start 60 s before the clock's zero puts the flight and the flip in the past: after the
    // first step 60.01 s have gone by, so the tick is drawn at once.
    EXPECT_EQ(jug->StartFlyTime(), -60.0f);
    // Unlike a repeat through OnElementArrived, a repeat here is reported.
    jug->SetElementFound(1);
    EXPECT_EQ(log.Count("!_pArtefact->IsElementFound(nElement)"), 1);
    EXPECT_EQ(jug->GetRemaining(), 0) << "a repeated element is not counted again";

    jug->Update(0.01f);
    jug->Draw();
    EXPECT_EQ(DrawsOf(Core::resourceManager.GetTexture("#TickAssembled")).size(), 1u);
    EXPECT_EQ(Played("big_tick_appearing"), 0);
    EXPECT_TRUE(PlayedSamples().empty());
}

TEST_F(AssemblingTest, AfterItsFlightTheArtefactsBackFlipsToTheTickWithOneSound) {
    MakePanel("Jug");
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    jug->SetAssembledPanel(panel.get());
    // No update has run yet, so the clock's zero is also the flight's start and the frame numbers
    // below are hundredths of a second of flight.
    jug->StartFlyToPanel();
    RectangleTexture* tick = Core::resourceManager.GetTexture("#TickAssembled");
    int tickDrawsBefore = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        jug->Update(0.01f);
        jug->Draw();
        // Frame 215 is 2.15 s, just before the tick turns in. From 2.2 s to frame 300 it is drawn
        // about 80 times, as the record is not cleared between frames; 75 leaves room for
        // rounding.
        if (frame == 215) tickDrawsBefore = static_cast<int>(DrawsOf(tick).size());
    }
    EXPECT_EQ(jug->GetState(), Assembling::STATE_DONE);
    EXPECT_EQ(tickDrawsBefore, 0) << "the tick turns in from edge-on half-way through the flip, 2.2 s after the start";
    EXPECT_GE(DrawsOf(tick).size(), 75u);
    EXPECT_EQ(Played("big_tick_appearing"), 1);
}

TEST_F(AssemblingTest, TheBonusCrystalIsAssembledWonAndFliesAway) {
    auto gem = Make("Gem", ShowType::FOUND_ELEMENTS_SHOW, Assembling::KIND_BONUS_CRYSTAL);
    for (int i = 0; i < 3; ++i) gem->OnElementArrived(i, false);
    EXPECT_EQ(Played("crystal_element_flied"), 3);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_ASSEMBLE_EFFECT);
    // All three elements came at clock 0, so their 1.5 s show effects end together; 1.49 s and
    // 1.52 s lie on either side.
    Run(*gem, 1.49f);
    EXPECT_TRUE(field->received.empty()) << "not before the last show effect is over";
    Run(*gem, 0.03f);
    EXPECT_EQ(field->received, std::vector<std::string>{"Crystal assembled"});
    EXPECT_EQ(gem->GetState(), Assembling::STATE_WAITING_FOR_STATISTICS);

    // The test plays the level's part here: after "Crystal assembled" the crystal waits, and
    // StartFly takes it on.
    gem->StartFly();
    EXPECT_EQ(Played("crystal_ready"), 1);
    Run(*gem, 2.52f);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_ASSEMBLE_EFFECT);
    Run(*gem, 6.0f);
    Run(*gem, 3.0f);
    // Nine more seconds bring the second message but not the third, which comes after the message
    // is hidden.
    EXPECT_EQ(field->received, (std::vector<std::string>{"Crystal assembled", "Crystal-is-now-ours"}));
    EXPECT_FLOAT_EQ(gem->AssembledAlpha(), 1.0f);

    gem->HideCrystalIsOursMessage();
    Run(*gem, 1.49f);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_ASSEMBLE_EFFECT);
    Run(*gem, 0.03f);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_DONE);
    EXPECT_EQ(field->received.back(), "Crystal flied away");
    EXPECT_EQ(field->received.size(), 3u);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

TEST_F(AssemblingTest, TheWaveStartsAtTheTopAndRunsDownAHundredPixelsASecond) {
    auto gem = Make("Gem", ShowType::FOUND_ELEMENTS_SHOW, Assembling::KIND_COUNTRY_CRYSTAL);
    gem->SetAllElementsFound(true);
    // The waves get their times in this update and not in SetAllElementsFound, so t0 is read after
    // it and is 0.01 s.
    gem->Update(0.01f);
    const float t0 = gem->Timer();
    const ArtefactWrapper& wrapper = gem->Wrapper();
    EXPECT_FLOAT_EQ(wrapper.GetWaveStart(0), t0);
    EXPECT_FLOAT_EQ(wrapper.GetWaveEnd(0), t0 + 5.0f);
    // Element 0 has its centre at y = 80 + 20 = 100, elements 1 and 2 at 0 + 0 = 0, and y grows
    // upwards. The wave needs 100 / 100 = 1 s to get down to them.
    EXPECT_FLOAT_EQ(wrapper.GetWaveStart(1), t0 + 1.0f);
    EXPECT_NEAR(wrapper.GetWaveEnd(2) - t0, 5.8333f, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(wrapper.GetPushDistance(i), 4.0f);
        EXPECT_LT(wrapper.GetPushDistance(i), 8.0f);
    }
    Run(*gem, 5.9f);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_DONE);
    EXPECT_TRUE(field->received.empty()) << "only the bonus crystal tells the level";

    gem->Reset();
    EXPECT_EQ(gem->GetRemaining(), 3);
    EXPECT_EQ(gem->GetState(), Assembling::STATE_SHOW);
    EXPECT_EQ(wrapper.GetPulseTimer(2), 0.0f);
}

TEST_F(AssemblingTest, ATutorialEffectReturnsToShowingStrictlyAfterItsTime) {
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    jug->StartTutorialEffect(1.0f);
    // Two large steps and not Run: 4.0 + 1.0 is exactly 5.0 in a float, while many steps of 0.01f
    // add up with small errors and could not tell "at" from "after".
    jug->Update(4.0f);
    jug->Update(1.0f);
    EXPECT_EQ(jug->GetState(), Assembling::STATE_TUTORIAL_EFFECT) << "at exactly 5.0 s";
    jug->Update(0.01f);
    EXPECT_EQ(jug->GetState(), Assembling::STATE_SHOW);
}

TEST_F(AssemblingTest, ShowingDrawsTheBackTheSubstrateAndTheMissingElementsOnly) {
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_HIDDEN_OBJECT);
    Artefact* artefact = artefacts.FindById("Jug");
    jug->OnElementArrived(0, false);
    device.Device().ClearRecord();
    jug->Draw();
    EXPECT_EQ(DrawsOf(Core::resourceManager.GetTexture("#BackIncomplete")).size(), 1u);
    EXPECT_EQ(DrawsOf(artefact->GetSubstrTexture()).size(), 1u);
    EXPECT_TRUE(DrawsOf(&artefact->GetElement(0).bigTexture).empty());
    for (int i = 1; i < 4; ++i) {
        const auto draws = DrawsOf(&artefact->GetElement(i).bigTexture);
        ASSERT_EQ(draws.size(), 1u) << i;
        // Element i's own place in the picture, from the picture's corner: the centre shift puts the artefact's
        // centre (70, 70) at the row position plus (60, 50).
        const FPoint corner = ScreenCorners(draws[0])[0];
        // For element 1 at (71, 71) this gives 100 + 60 - 70 + 71 = 161 and 400 + 50 - 70 + 71 =
        // 451.
        EXPECT_FLOAT_EQ(corner._x, 100 + 60 - 70 + artefact->GetElement(i).x);
        EXPECT_FLOAT_EQ(corner._y, 400 + 50 - 70 + artefact->GetElement(i).y);
    }
}

TEST_F(AssemblingTest, AtTheTopOfItsLiftTheFlyingArtefactAndItsShadowAreLargerAndApart) {
    MakePanel("Jug");
    auto jug = Make("Jug", ShowType::MISSING_ELEMENTS_SHOW, Assembling::KIND_MATCH3);
    jug->SetAssembledPanel(panel.get());
    jug->StartFlyToPanel();
    Run(*jug, 0.8f);
    Artefact* artefact = artefacts.FindById("Jug");
    device.Device().ClearRecord();
    jug->DrawFlight();
    const auto draws = DrawsOf(artefact->GetFullTexture());
    ASSERT_EQ(draws.size(), 2u) << "the shadow, then the picture";
    const std::vector<FPoint> shadow = ScreenCorners(draws[0]), picture = ScreenCorners(draws[1]);
    EXPECT_NEAR(shadow[0]._x - picture[0]._x, 10.0f, 0.01f);
    EXPECT_NEAR(shadow[0]._y - picture[0]._y, -10.0f, 0.01f);
    // The picture shrinks from full size to the 56 px of a slot's cell. Here the scale is (1 +
    // 0.397) / 2 = 0.699, and the lift enlarges it by 1.1; a 141 px picture has a texture 256
    // wide, so the edge measures about 197 px.
    const float endScale = 56.0f / 141.0f;
    const float scale = 0.5f + 0.5f * endScale;
    EXPECT_NEAR(picture[1]._x - picture[0]._x, 1.1f * scale * artefact->GetFullTexture()->_textureWidth, 0.05f);
    EXPECT_NEAR(shadow[1]._x - shadow[0]._x, 1.1f * scale * artefact->GetFullTexture()->_textureWidth, 0.05f);
    const auto shadowColour = draws[0].At<TexturedVertex>(0).diffuse;
    EXPECT_EQ(shadowColour >> 24, 140u) << "black at alpha 140 at the top of the lift";
    EXPECT_EQ(shadowColour & 0xFFFFFFu, 0u);
}

}  // namespace
