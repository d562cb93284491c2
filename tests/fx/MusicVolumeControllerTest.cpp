// The music dip: the curve a controller runs, the quietest request of a frame winning, the
// volume it leaves behind, its overlay lines, and the dip heard through the real mixer.
#include "fx/MusicVolumeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <sstream>

#include "DiskAudio.h"
#include "RecordingOutput.h"
#include "ReportLog.h"
#include "ui/ControllerManager.h"
#include "ui/IController.h"
#include "ui/ScreenDebugInfo.h"

namespace {

// Runs timed dips of a music track's volume against an output that records its calls, and once
// through a real mixer whose sound is measured. A test hands controllers to a manager and steps
// it; the frame-start hook opens a cycle, the controllers put their factors into a request table
// shared through static members, and the track gets the music option times the smallest factor.
// Option, hooks, requests and sound system outlive a single test, so they are set up afresh before
// it and taken out after it.
int g_musicOption = 80;
bool g_developer = false;
// The controllers get the option through function pointers, so a test that changes g_musicOption
// needs no new SetOptionQueries call.
int MusicOption() { return g_musicOption; }
bool Developer() { return g_developer; }

// A manager leaves the controllers it still runs alone when it goes, as the game's does at exit; a test's own
// manager has them deleted while the sound system is still there.
void DeleteControllers(Core::ControllerManager& manager) {
    // Controllers still waiting to be added must enter the list first, or the loop below would
    // miss them.
    manager.FlushPending();
    // A copy, so that deleting can change the manager's own list while this one is walked.
    const std::list<IController*> left = manager.Controllers();
    for (IController* controller : left) manager.Delete(controller);
}

struct MusicDip : ::testing::Test {
    testing_support::ReportLog log;
    Sound::SoundSystemImpl& sound = Sound::soundSystem;
    // Filled in by the factory during ReleaseAndInit; the tests read the recorder through it and
    // do not delete it.
    RecordingOutput* out = nullptr;
    Core::ControllerManager manager;

    void SetUp() override {
        g_musicOption = 80;
        g_developer = false;
        MusicVolumeController::SetOptionQueries(&MusicOption, &Developer);
        MusicVolumeController::InstallHooks();
        // Clears the cycle state an earlier test left behind;
        // AStepBeforeTheFirstFrameIsReportedOnce needs a state in which no cycle has started.
        MusicVolumeController::ResetCycle();
        // Has to come before ReleaseAndInit, which builds the output the recorder stands in for.
        sound.SetOutputFactory(RecordingOutput::Factory(&out));
        sound.ReleaseAndInit();
        sound.AddTrack("Theme", "Music", "theme.ogg", false, true, 1.0f);
        sound.SetMusicVolume(80);
        sound.PlayTrack("Theme", true);
        // Drops the calls made by the setup, so that VolumesSet sees just what the controllers
        // cause.
        out->calls.clear();
    }
    void TearDown() override {
        DeleteControllers(manager);
        sound.Release();
        sound.SetOutputFactory(nullptr);
        // This and the overlay below undo InstallHooks; left in place, they would act on managers
        // and screens of later tests.
        Core::ControllerManager::SetFrameStartHook(nullptr);
        ScreenDebugInfo::SetLastOverlay(nullptr);
        MusicVolumeController::SetOptionQueries(nullptr, nullptr);
    }
    // One frame: the manager's update with the frame-start hook, as the main loop runs it.
    void Frame(float dt) { manager.Update(dt); }
    std::vector<int> VolumesSet() {
        std::vector<int> volumes;
        for (const auto& call : out->Of("SetAttributes")) volumes.push_back(call.volume);
        return volumes;
    }
};

TEST_F(MusicDip, TheQuietestRequestOfAFrameIsHeard) {
    manager.addController(new MusicVolumeController("Theme", 2.0f, 0.3f, 1.0f));
    manager.addController(new MusicVolumeController("Theme", 2.0f, 0.6f, 1.0f));
    manager.FlushPending();
    Frame(0.0f);
    out->calls.clear();
    Frame(1.0f);  // both halfway, at their deepest
    // Option 80 times 0.3 is 24. The 0.6 request that follows would give 48, and being louder it
    // causes no call.
    EXPECT_EQ(VolumesSet(), (std::vector<int>{24})) << "set once, to 0.3 of the music option";
    EXPECT_FLOAT_EQ(MusicVolumeController::Requests().at("Theme"), 0.3f);

    // The other way round the louder one is set first and the quieter one after it.
    Core::ControllerManager other;
    other.addController(new MusicVolumeController("Theme", 2.0f, 0.6f, 1.0f));
    other.addController(new MusicVolumeController("Theme", 2.0f, 0.3f, 1.0f));
    other.FlushPending();
    other.Update(0.0f);
    out->calls.clear();
    other.Update(1.0f);
    // Checks the last call alone, since here the 0.6 request may set 48 before 0.3 brings it down
    // to 24.
    EXPECT_EQ(VolumesSet().back(), 24);
    DeleteControllers(other);
}

TEST_F(MusicDip, HalfwayTheTrackIsAtItsDipFactor) {
    g_musicOption = 75;
    manager.addController(new MusicVolumeController("Theme", 2.0f, 0.2f, 1.0f));
    manager.FlushPending();
    Frame(0.5f);
    Frame(0.5f);
    // Two steps of 0.5 reach the middle of the 2 second run: 75 * 0.2 = 15. The option is the
    // changed 75, not the 80 given to the sound system.
    EXPECT_EQ(sound.FindTrack("Theme")->volume, 15u);
}

TEST_F(MusicDip, ARunLeavesTheVolumeOfItsLastStepAndAStoppedTrackItsNormalOne) {
    manager.addController(new MusicVolumeController("Theme", 1.0f, 0.5f, 0.9f));
    manager.FlushPending();
    // Nine steps of 0.1 stop just short of the 1 second end, on the way back up to the normal
    // factor 0.9.
    for (int i = 0; i < 9; ++i) Frame(0.1f);
    const unsigned last = sound.FindTrack("Theme")->volume;
    out->calls.clear();
    Frame(0.1f);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_TRUE(manager.Controllers().empty());
    // Ten float steps of 0.1 may land on either side of 1, so one more volume may or may not be
    // set. The volume rises here, so the maximum picks that last step if there was one, and the
    // earlier volume otherwise.
    EXPECT_EQ(sound.FindTrack("Theme")->volume, std::max(last, static_cast<unsigned>(VolumesSet().empty() ? 0 : VolumesSet().back())));
    EXPECT_LE(VolumesSet().size(), 1u) << "at most the step that reached the end; nothing when it finishes";

    manager.addController(new MusicVolumeController("Theme", 4.0f, 0.1f, 0.5f));
    manager.FlushPending();
    Frame(1.0f);
    // Stopped about a quarter into a 4 second run, the track ends the controller at its next step,
    // which puts back 0.5, the fourth argument.
    sound.StopTrack("Theme");
    out->calls.clear();
    Frame(0.1f);
    EXPECT_TRUE(manager.Controllers().empty());
    EXPECT_FLOAT_EQ(sound.FindTrack("Theme")->scaleVolume, 0.5f) << "the normal factor of the music option";
}

TEST_F(MusicDip, AFactorAboveOneIsTheFullOptionAndNoMore) {
    sound.SetMusicVolume(100);
    g_musicOption = 70;
    manager.addController(new MusicVolumeController("Theme", 2.0f, 1.8f, 1.0f));
    manager.FlushPending();
    Frame(1.0f);
    // 70 * 1.8 would be 126; the factor is capped at 1, which leaves the option's 70.
    EXPECT_EQ(sound.FindTrack("Theme")->volume, 70u);
}

TEST_F(MusicDip, AStepBeforeTheFirstFrameIsReportedOnce) {
    MusicVolumeController controller("Theme", 1.0f, 0.5f, 1.0f);
    // Called directly, without a manager, so no frame-start hook has opened a cycle.
    controller.Update(0.1f);
    controller.Update(0.1f);
    EXPECT_EQ(log.Count("_wasUpdateCycleStarted"), 1);
}

TEST_F(MusicDip, ItsStateSavesAndLoadsAsFourValues) {
    MusicVolumeController controller("Theme", 2.0f, 0.25f, 0.75f);
    MusicVolumeController::StartUpdateCycle();
    controller.Update(0.5f);
    std::stringstream stream;
    controller.Save(stream);
    // Four floats of four bytes.
    EXPECT_EQ(stream.str().size(), 16u);
    MusicVolumeController copy("Theme", 9.0f, 1.0f, 1.0f);
    ASSERT_TRUE(copy.Load(stream));
    std::stringstream again;
    copy.Save(again);
    // The copy started with other values, so equal bytes show that Load replaced them. str() still
    // returns the whole buffer after it has been read.
    EXPECT_EQ(again.str(), stream.str());
    // Ten bytes end in the middle of the third float.
    std::stringstream shortOne(stream.str().substr(0, 10));
    EXPECT_FALSE(copy.Load(shortOne));
    // The length is right this time; the NaN alone makes Load refuse it.
    float broken[4] = {0.5f, NAN, 0.1f, 1.0f};
    std::stringstream nan(std::string(reinterpret_cast<const char*>(broken), sizeof broken));
    EXPECT_FALSE(copy.Load(nan));
}

TEST_F(MusicDip, TheOverlayListsTheRequestsOfTheFrameDownwards) {
    sound.AddTrack("Altar", "Music", "altar.ogg", false, true, 1.0f);
    sound.PlayTrack("Altar", true);
    manager.addController(new MusicVolumeController("Theme", 2.0f, 0.3f, 1.0f));
    manager.addController(new MusicVolumeController("Altar", 2.0f, 0.5f, 1.0f));
    manager.FlushPending();
    Frame(1.0f);
    const auto lines = MusicVolumeController::DebugLines();
    ASSERT_EQ(lines.size(), 2u);
    // Lines come in name order, not in the order of adding, and go down from 400 in steps of 15.
    EXPECT_EQ(lines[0], (std::pair<std::string, int>{"Altar: 0.500000", 400}));
    EXPECT_EQ(lines[1], (std::pair<std::string, int>{"Theme: 0.300000", 385}));
    // Without the developer option the screen's last overlay draws nothing (and needs no device).
    ScreenDebugInfo::DrawLastOverlay();
    Frame(0.0f);
    EXPECT_TRUE(MusicVolumeController::Requests().size() <= 2u);
    MusicVolumeController::StartUpdateCycle();
    EXPECT_TRUE(MusicVolumeController::DebugLines().empty()) << "every frame starts empty";
}

TEST(MusicDipHeard, TheTrackDipsAndComesBackThroughTheMixer) {
    testing_support::ReportLog log;
    g_musicOption = 100;
    MusicVolumeController::SetOptionQueries(&MusicOption, &Developer);
    MusicVolumeController::InstallHooks();
    DiskAudio audio;
    audio.AddFile("long.wav", testing_support::WavBytes(testing_support::Tone(2.0f, 1000.0f, 0.5f), 1, DiskAudio::kRate));
    audio.Open();
    Sound::SoundSystemImpl& sound = audio.sound;
    sound.AddTrack("Theme", "Music", "long.wav", false, true, 1.0f);
    sound.SetMusicVolume(100);
    sound.PlayTrack("Theme", true);
    Core::ControllerManager manager;
    manager.addController(new MusicVolumeController("Theme", 1.0f, 0.3f, 1.0f));
    manager.addController(new MusicVolumeController("Theme", 1.0f, 0.6f, 1.0f));
    manager.Update(0.0f);  // the game's frames are running already
    manager.FlushPending();
    // Taken before Play, so that level() counts its seconds from the controllers' first real step.
    const std::uint64_t start = audio.Now();
    audio.Play(1.3, [&](float dt) { manager.Update(dt); });
    const testing_support::StereoCapture capture = audio.Finish();
    auto level = [&](double at) {
        std::uint64_t from = start + static_cast<std::uint64_t>(at * DiskAudio::kRate);
        // Takes the peak over a fiftieth of a second, long enough to hold whole waves of the tone.
        return capture.Peak(from, from + DiskAudio::kRate / 50);
    };
    // The tone peaks at 0.5, so the quieter dip gives 0.15; the 0.6 one would give 0.30, far
    // outside the tolerance.
    EXPECT_NEAR(level(0.5), 0.5f * 0.3f, 0.03f) << "the quieter dip";
    // The runs last 1 second, so at 1.2 both are over and the full 0.5 is back.
    EXPECT_NEAR(level(1.2), 0.5f, 0.03f) << "back to the full music";
    EXPECT_LT(level(0.5), level(0.25));
    Core::ControllerManager::SetFrameStartHook(nullptr);
    ScreenDebugInfo::SetLastOverlay(nullptr);
    MusicVolumeController::SetOptionQueries(nullptr, nullptr);
    EXPECT_EQ(log.Total(), 0) << log.Text();
}

}  // namespace
