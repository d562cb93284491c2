// What one artefact goes through on a screen: found elements, the show effect's 1.5 s and the wave's timers.
#include <gtest/gtest.h>

#include "ReportLog.h"
#include "artefacts/Artefacts.h"
#include "artefacts/ArtefactWrapper.h"

namespace {

// The catalogue is made from text without pictures, so the wrappers can be tried without a screen.
// A wrapper is built on an artefact, answers for the state of each element and has a clock that
// the tests move through Update. The two pointers come from the catalogue and are good only until
// it is released.
struct ElementStatesTest : ::testing::Test {
    testing_support::ReportLog log;
    Artefacts catalogue;
    Artefact* three = nullptr;
    Artefact* none = nullptr;

    void SetUp() override {
        ASSERT_TRUE(catalogue.LoadFromText(R"(<Artefacts>
          <Artefact idArtefact="Three" hasSmallElements="false" isPrepareLevel="true">
            <element x="0" y="0" cx="1" cy="1" small_cx="1" small_cy="1"/>
            <element x="0" y="0" cx="1" cy="1" small_cx="1" small_cy="1"/>
            <element x="0" y="0" cx="1" cy="1" small_cx="1" small_cy="1"/>
          </Artefact>
          <Artefact idArtefact="None" hasSmallElements="false" isPrepareLevel="true"/></Artefacts>)"));
        three = catalogue.FindById("Three");
        none = catalogue.FindById("None");
    }
};

TEST_F(ElementStatesTest, TheShowEffectRunsOneAndAHalfSecondsOfTheWrappersClock) {
    ArtefactWrapper wrapper(three);
    // The clock is moved to 2.0 s first to show that progress counts from the effect's start: 0.75
    // / 1.5 = 0.5. These steps are exact in a float, so 3.5 s is hit exactly and the limit itself
    // can be tried.
    wrapper.Update(2.0f);
    wrapper.StartShowEffect(1);
    wrapper.Update(0.75f);
    EXPECT_FLOAT_EQ(wrapper.GetShowEffectProgress(1), 0.5f);
    wrapper.Update(0.75f);
    EXPECT_TRUE(wrapper.IsShowEffect(1)) << "at 3.5 the effect is still on";
    EXPECT_FLOAT_EQ(wrapper.GetShowEffectProgress(1), 1.0f);
    wrapper.Update(0.01f);
    EXPECT_FALSE(wrapper.IsShowEffect(1));
    EXPECT_FALSE(wrapper.IsShowEffect(0));
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

TEST_F(ElementStatesTest, AnElementFoundTwiceIsReportedAndStaysFound) {
    ArtefactWrapper wrapper(three);
    wrapper.SetElementFound(2);
    wrapper.SetElementFound(2);
    EXPECT_EQ(log.Count("_elements[nElement].isFound == false"), 1);
    EXPECT_TRUE(wrapper.IsElementFound(2));
    EXPECT_FALSE(wrapper.AreAllFound());
    wrapper.SetElementFound(0);
    wrapper.SetElementFound(1);
    EXPECT_TRUE(wrapper.AreAllFound());
    wrapper.ClearElement(1);
    EXPECT_FALSE(wrapper.IsElementFound(1));
}

TEST_F(ElementStatesTest, AWaveIsFinishedOnlyPastOne) {
    ArtefactWrapper wrapper(three);
    for (int i = 0; i < 3; ++i) wrapper.SetPulseTimer(i, 1.5f);
    // Exactly 1 is not yet finished, and one unfinished wave holds back the whole artefact.
    wrapper.SetPulseTimer(1, 1.0f);
    EXPECT_FALSE(wrapper.IsWaveFinished(1));
    EXPECT_FALSE(wrapper.AreAllWavesFinished());
    wrapper.SetPulseTimer(1, 1.0001f);
    EXPECT_TRUE(wrapper.AreAllWavesFinished());
    wrapper.SetPulseTimer(0, -0.5f);
    EXPECT_EQ(log.Count("0.f <= pulseTimer"), 1);
}

TEST_F(ElementStatesTest, AnArtefactWithoutElementsIsFoundAndWavedAtOnce) {
    ArtefactWrapper wrapper(none);
    // With no element left to wait for, both answers are true from the start, before any update.
    EXPECT_TRUE(wrapper.AreAllFound());
    EXPECT_TRUE(wrapper.AreAllWavesFinished());
}

TEST_F(ElementStatesTest, IndexesOutsideTheArtefactAreReportedAndReachNothing) {
    ArtefactWrapper wrapper(three);
    wrapper.SetElementFound(3);
    wrapper.StartShowEffect(-1);
    wrapper.SetPulseTimer(100, 0.5f);
    EXPECT_FALSE(wrapper.IsElementFound(3));
    EXPECT_EQ(wrapper.GetPulseTimer(100), 0.0f);
    // Three writes and two reads, each with its own report; the reads answer false and 0.
    EXPECT_EQ(log.Count("0 <= nElement && nElement < (int)_elements.size()"), 5);
    EXPECT_FALSE(wrapper.AreAllFound());
}

}  // namespace
