// The altar level played through its widget: the first visit's slide-in and tutorial, the seven placements
// with their shake, the ceremony that follows and how it ends the level (once), a release through the menu
// that must never count as a finish, "Restart", a returning player, and amulet data too short to charge.
#include <gtest/gtest.h>

#include "core/CursorSet.h"

#include "AltarFixture.h"
#include "ReportLog.h"
#include "sound/SoundSystem.h"

namespace {

// A failed ASSERT inside PlaceAll or StartFirstVisit ends just that helper; the calling test goes
// on with its next line.
struct AltarLevelTest : AltarFixture {
    // Places every artefact by dragging it, checking the shake each time.
    void PlaceAll() {
        for (int k = 0; k < kArtefacts; ++k) {
            SCOPED_TRACE(k);
            Frames(120);  // the last shake has ended
            // A shake still running from the previous stone would also satisfy the check after the
            // drag, so it is ruled out here.
            ASSERT_FALSE(level->Shake().IsRunning());
            Drag(k);
            EXPECT_TRUE(IsPlaced(k));
            EXPECT_TRUE(level->Shake().IsRunning());
        }
    }
};

// InitLevel alone leaves the level in STATE_FIRST, and the first frame takes it on to STATE_INTRO.
// From there the test counts frames until a window opens.
TEST_F(AltarLevelTest, AFirstVisitSlidesTheFramesInBeforeTheFirstTutorialWindow) {
    level->AcceptMessage(Message("InitLevel"));
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_FIRST);
    for (int k = 0; k < kArtefacts; ++k) EXPECT_TRUE(Slot(k)) << k;
    Frame();
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_INTRO);
    EXPECT_TRUE(level->Assembled().IsLocked());
    EXPECT_EQ(Played("PanelSlide"), 1);
    // Starts at 1 for the frame already played above. A window after 180 frames gives 180 / 60 = 3
    // s, and the tolerance below allows two frames either way.
    int frames = 1;
    while (OpenWindow().empty() && frames < 600) {
        Frame();
        ++frames;
    }
    // The pieces are in after 2 s, the shade after 3 s: only then the first window.
    EXPECT_NEAR(frames * kStep, 3.0f, 2 * kStep);
    EXPECT_EQ(OpenWindow(), "Train-Prepare-Hello");
    EXPECT_TRUE(level->Slide().IsIn());
    // Still 1: the sound belongs to the slide as a whole, not to each piece that comes in.
    EXPECT_EQ(Played("PanelSlide"), 1);
    EXPECT_EQ(level->GetTrainState(), PrepareAltarLevel::TRAIN_HELLO);
}

// Follows the ceremony stage by stage: placing done, amulet in flight, charging, charged, finish
// window. Each wait has its own limit, so a stage that hangs is reported where it happens.
TEST_F(AltarLevelTest, PlacingAllSevenShakesEachTimeCountsTheHitsAndStartsTheCeremony) {
    StartFirstVisit();
    EXPECT_EQ(windows, (std::vector<std::string>{"Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots"}));
    PlaceAll();
    EXPECT_EQ(gameInfo.GetISpyStat()->GetBonus1Hits(), kArtefacts);
    // One more update lets the level act on the last placement before its state is read.
    Frame();
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_LEVEL_COMPLETE);
    // A press on nothing while holding nothing, and Escape now, change nothing.
    level->AcceptMessage(Message("KeyPress", "27"));
    EXPECT_EQ(Queued("MenuButton"), 0);
    // The amulet waits "DelayAfterLastUse", flies in for a second, then charges.
    EXPECT_TRUE(RunUntil([&] { return level->Amulet().GetState() != HiddenObject::AltarAmulet::Hidden; }, 200));
    // The flight itself is silent: no flash may sound before the charging begins.
    EXPECT_EQ(Played("CrystallFlash"), 0);
    // 100 frames are about 1.7 s, which leaves room for the one-second flight.
    EXPECT_TRUE(RunUntil([&] { return level->Amulet().GetState() == HiddenObject::AltarAmulet::Charging; }, 100));
    // The first flash starts on the first charging frame, along path 0.
    EXPECT_EQ(Played("CrystallFlash"), 1);
    // Path 0 is taken, so the next flash would use path 1.
    EXPECT_EQ(level->Charge().NextIndex(), 1);
    ASSERT_EQ(level->Charge().Flashes().size(), 1u);
    EXPECT_EQ(level->Charge().Flashes().front().Index(), 0);
    EXPECT_TRUE(RunUntil([&] { return OpenWindow() == "Train-Prepare-Finish"; }, 600));
    EXPECT_EQ(level->Amulet().GetState(), HiddenObject::AltarAmulet::Charged);
    EXPECT_EQ(Played("SunComplete"), 1);
    EXPECT_GE(Played("Boom"), 1);
    // Only a lower bound is checked below, half of the eight sectors.
    int lit = 0;
    for (const auto& sector : level->Amulet().Sectors()) lit += sector.lit ? 1 : 0;
    EXPECT_GE(lit, 4);
}

// A finish consists of one "KillMe" message and one statistics row. Both are checked half a second
// after the closing and again half a second later, to show that neither repeats.
TEST_F(AltarLevelTest, ClosingTheFinishWindowWritesTheStatisticsLineAndQueuesKillMeOnce) {
    StartFirstVisit();
    PlaceAll();
    ASSERT_TRUE(RunUntil([&] { return OpenWindow() == "Train-Prepare-Finish"; }, 1200));
    // Taken before the window closes, so the row the finish adds shows as rows + 1.
    const int rows = StatRows();
    // This call also empties the queue, which leaves the next count to the closing alone.
    EXPECT_EQ(Queued("KillMe"), 0);
    CloseWindow();
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_DIE);
    Frames(30);
    EXPECT_EQ(Queued("KillMe"), 1);
    EXPECT_EQ(StatRows(), rows + 1);
    EXPECT_TRUE(gameInfo.ActivePlayer().needShowAltarTip);
    Frames(30);
    EXPECT_EQ(Queued("KillMe"), 0);
    EXPECT_EQ(StatRows(), rows + 1);
}

// One way of leaving the level. A placed value of -1 means leaving during the slide-in, before any
// tutorial window opens.
struct ReleaseCase {
    const char* name;
    int placed;  // artefacts placed before the player leaves through the menu
    bool ceremony;  // left while the amulet charges
};

// One level object goes through all the cases, so the player's record is reset before each and the
// screen stack after each.
TEST_F(AltarLevelTest, ALevelLeftThroughTheMenuIsNeverReportedFinishedAndNothingOfItIsDrawn) {
    const std::vector<ReleaseCase> cases = {{"intro", -1, false}, {"three placed", 3, false}, {"ceremony", 7, true}};
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        gameInfo.ActivePlayer().UsedArtefacts.clear();
        gameInfo.ActivePlayer().needShowAltarTip = false;
        if (c.placed < 0) {
            level->AcceptMessage(Message("InitLevel"));
            // Half a second, well inside the 3 s that the slide-in takes.
            Frames(30);
        } else {
            StartFirstVisit();
            for (int k = 0; k < c.placed; ++k) Drag(k);
        }
        // 400 frames are about 6.7 s, enough for the 1.5 s delay and the one-second flight.
        if (c.ceremony) ASSERT_TRUE(RunUntil([&] { return level->Amulet().GetState() == HiddenObject::AltarAmulet::Charging; }, 400));
        // The row count is read and the queue emptied just before the release, so whatever changes
        // afterwards comes from a level already left.
        const int rows = StatRows();
        Core::messageManager.Clear();
        level->AcceptMessage(Message("ReleaseResources"));
        EXPECT_FALSE(level->IsLoaded());
        // Forgets what the earlier frames drew; the empty list checked below then speaks only for
        // the time after the release.
        device.Device().ClearRecord();
        Frames(120);
        // The fixture calls the level directly, so these mouse events still reach it after the
        // release and must bring about nothing.
        Move(PlaceCentre(0));
        Press(PlaceCentre(0));
        Release(PlaceCentre(0));
        EXPECT_EQ(Queued("KillMe"), 0);
        EXPECT_EQ(StatRows(), rows);
        EXPECT_FALSE(gameInfo.ActivePlayer().needShowAltarTip);
        EXPECT_TRUE(device.Device().Draws().empty());
        EXPECT_EQ(level->Amulet().GetState(), HiddenObject::AltarAmulet::Hidden);
        EXPECT_TRUE(level->Charge().Flashes().empty());
        // The next case needs the altar's layer alone on the stack and an empty window list.
        Core::mainScreen.Clear();
        Core::mainScreen.pushLayer(layer);
        windows.clear();
    }
}

// Restart has to undo both the player's record and the level's own state: slots, regions, panel
// lock, slide, shake and fires.
TEST_F(AltarLevelTest, RestartReturnsToTheFirstVisit) {
    StartFirstVisit();
    // Unlike PlaceAll there is no pause between the drags; all three still count, as the next
    // check shows.
    for (int k = 0; k < 3; ++k) Drag(k);
    EXPECT_EQ(gameInfo.ActivePlayer().UsedArtefacts.size(), 3u);
    level->AcceptMessage(Message("Restart"));
    EXPECT_TRUE(gameInfo.ActivePlayer().UsedArtefacts.empty());
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_FIRST);
    EXPECT_EQ(level->GetTrainState(), PrepareAltarLevel::TRAIN_NONE);
    EXPECT_TRUE(level->Assembled().IsLocked());
    EXPECT_FALSE(level->Slide().IsIn());
    EXPECT_FALSE(level->Shake().IsRunning());
    for (int k = 0; k < kArtefacts; ++k) {
        EXPECT_FALSE(IsPlaced(k)) << k;
        EXPECT_TRUE(level->Regions()->GetRegionByArtefact(ArtefactOf(k))->IsEnabled()) << k;
    }
    EXPECT_EQ(level->Fires().Count(), static_cast<size_t>(kArtefacts));
    // The stack is set back by hand; the tutorial then has to begin again with its first window.
    Core::mainScreen.Clear();
    Core::mainScreen.pushLayer(layer);
    EXPECT_TRUE(RunUntil([&] { return OpenWindow() == "Train-Prepare-Hello"; }, 600));
}

// Artefacts already in the player's record when InitLevel arrives make this a returning player:
// the tutorial counts as done and play starts at once.
TEST_F(AltarLevelTest, AReturningPlayerPlaysAtOnceWithThePlacedArtefactsShown) {
    gameInfo.ActivePlayer().UsedArtefacts = {ArtefactOf(0), ArtefactOf(4)};
    gameInfo.GetISpyStat()->ResetAltar();
    testing_support::ReportLog log;
    level->AcceptMessage(Message("InitLevel"));
    EXPECT_EQ(level->GetGameState(), PrepareAltarLevel::STATE_PLAY);
    EXPECT_EQ(level->GetTrainState(), PrepareAltarLevel::TRAIN_DONE);
    EXPECT_FALSE(level->Assembled().IsLocked());
    EXPECT_TRUE(IsPlaced(0));
    EXPECT_TRUE(IsPlaced(4));
    EXPECT_FALSE(IsPlaced(1));
    EXPECT_FALSE(level->Regions()->GetRegionByArtefact(ArtefactOf(0))->IsEnabled());
    // 200 frames are about 3.3 s, past the 3 s after which a first visit opens its window.
    Frames(200);
    EXPECT_TRUE(OpenWindow().empty());
    EXPECT_EQ(log.Count("_stat->IsAltar()"), 0);
}

TEST_F(AltarLevelTest, TheCursorTurnsActiveOverAStoneThatCanBeTakenAndOnlyThere) {
    gameInfo.ActivePlayer().UsedArtefacts = {ArtefactOf(0)};
    gameInfo.GetISpyStat()->ResetAltar();
    level->AcceptMessage(Message("InitLevel"));
    Core::CursorSet cursors;
    // The global pointer is lent the local set and gets its old value back at the end, because the
    // local set dies with the test.
    Core::CursorSet* const saved = Core::cursorSet;
    Core::cursorSet = &cursors;
    const struct {
        Point at;
        Core::CursorSet::Image expected;
    } cases[] = {
        {SlotCentre(2), Core::CursorSet::Active},  // a stone still to set
        {SlotCentre(0), Core::CursorSet::Normal},  // already on the altar
        {Point(200, 300), Core::CursorSet::Normal},
    };
    for (const auto& c : cases) {
        // Without the reset, an Active left by the first case could pass for the answer to the
        // next.
        cursors.Reset();
        Move(c.at);
        EXPECT_EQ(cursors.Current(), c.expected) << c.at.x << ", " << c.at.y;
    }
    Core::cursorSet = saved;
}

TEST_F(AltarLevelTest, AFirstPickLengthensTheTutorialTimerAndAPlacementStopsIt) {
    StartFirstVisit();
    EXPECT_TRUE(level->IsTutorialTimerOn());
    EXPECT_FLOAT_EQ(level->InactionTimeTutorial(), 30.0f);
    // Pressing and releasing on one spot picks the artefact up, and it stays in hand with no
    // button held. That pick raises the limit from 30 to 40.
    Press(SlotCentre(2));
    Release(SlotCentre(2));
    EXPECT_TRUE(level->Assembled().IsDragging());
    EXPECT_FLOAT_EQ(level->InactionTimeTutorial(), 40.0f);
    // A miss with the artefact in hand counts; a right-button press does not.
    const int missed = gameInfo.GetISpyStat()->GetBonus1Missed();
    Press(Point(300, 100));
    Release(Point(300, 100));
    EXPECT_EQ(gameInfo.GetISpyStat()->GetBonus1Missed(), missed + 1);
    Input::Record().rightButton = true;
    // Calls MouseDown directly, since Press would also mark the button as pressed in the input
    // record.
    level->MouseDown(Point(300, 100));
    Input::Record().rightButton = false;
    EXPECT_EQ(gameInfo.GetISpyStat()->GetBonus1Missed(), missed + 1);
}

TEST_F(AltarLevelTest, TheDragLessonComesWhenNothingIsPlacedInTime) {
    StartFirstVisit();
    // 31 s at 60 frames a second is about 1860 frames, one second past the limit of 30.
    Frames(static_cast<int>(31.0f / kStep));
    EXPECT_EQ(OpenWindow(), "Train-Prepare-Drag");
    EXPECT_EQ(level->GetTrainState(), PrepareAltarLevel::TRAIN_DRAG);
    CloseWindow();
    EXPECT_EQ(OpenWindow(), "Train-Prepare-Use");
    // With nothing placed, the lesson makes the first artefact's region the current one.
    EXPECT_EQ(level->Regions()->GetCurrent(), level->Regions()->GetRegionByArtefact(ArtefactOf(0)));
    CloseWindow();
    EXPECT_EQ(level->GetTrainState(), PrepareAltarLevel::TRAIN_DONE);
    EXPECT_FALSE(level->IsTutorialTimerOn());
}

TEST_F(AltarLevelTest, ShortAmuletDataIsReportedAndTheLevelClosesWithoutTheFlight) {
    struct Case {
        int sectors, paths;
    };
    // Each case falls short on one side alone: 7 sectors with 8 paths, then 8 sectors with 5
    // paths.
    for (const Case c : {Case{7, 8}, Case{8, 5}}) {
        SCOPED_TRACE(std::to_string(c.sectors) + "/" + std::to_string(c.paths));
        // Has to exist before MakeLevel, because the shortage is reported during that call.
        testing_support::ReportLog log;
        gameInfo.ActivePlayer().UsedArtefacts.clear();
        MakeLevel(c.sectors, c.paths);
        EXPECT_FALSE(level->IsCeremonyAllowed());
        EXPECT_EQ(testing_support::CountMentions(log.Entries(), "eight of each are needed"), 1);
        windows.clear();
        StartFirstVisit();
        PlaceAll();
        ASSERT_TRUE(RunUntil([&] { return OpenWindow() == "Train-Prepare-Finish"; }, 600));
        // Still Hidden: the finish window came without the amulet ever flying in.
        EXPECT_EQ(level->Amulet().GetState(), HiddenObject::AltarAmulet::Hidden);
        CloseWindow();
        Frames(2);
        EXPECT_EQ(Queued("KillMe"), 1);
    }
}

TEST_F(AltarLevelTest, TheSealPressesFireFromStartMultAndTheFiresReturnAtEndMult) {
    level->AcceptMessage(Message("InitLevel"));
    EXPECT_EQ(level->Fires().Count(), static_cast<size_t>(kArtefacts));
    // Puts out all seven fires; they are back by the time the seven presses have fired.
    level->AcceptMessage(Message("StartMult"));
    EXPECT_TRUE(level->Seal().IsRunning());
    EXPECT_EQ(level->Fires().Count(), 0u);
    testing_support::ReportLog log;
    // Told again inside this pass even if an earlier test of the binary told it already.
    Log::RepeatCount pass;
    // The cast may round 60 down to 59; the two extra frames make up for it.
    Frames(static_cast<int>(1.0f / kStep) + 2);
    EXPECT_EQ(level->Seal().Fired(), 1);
    // The imprint takes its press's colour on the emitters the press names; a number it has no emitter for is
    // logged once.
    ASSERT_EQ(level->Imprints().Count(), 1u);
    const std::vector<ParticleSystem>& emitters = level->Imprints().At(0)->_emitters;
    ASSERT_EQ(emitters.size(), 3u);
    // The first press has r = 255 and g = 0, hence the factors 1 and 0 on the emitters it names.
    for (size_t e : {0u, 2u}) {
        EXPECT_FLOAT_EQ(emitters[e]._redFactor, 1.0f) << e;
        EXPECT_FLOAT_EQ(emitters[e]._greenFactor, 0.0f) << e;
    }
    // No press names emitter 1, so it keeps its full green.
    EXPECT_FLOAT_EQ(emitters[1]._greenFactor, 1.0f);
    Frames(static_cast<int>(2.0f / kStep));
    // The second press, k = 1, has a green of 40 * 1 out of 255, about 0.157.
    EXPECT_FLOAT_EQ(level->Imprints().At(1)->_emitters[0]._greenFactor, 40.0f / 255.0f);
    // All seven presses name emitter 7, yet the log mentions it once.
    EXPECT_EQ(testing_support::CountMentions(log.Entries(), "emitter 7 of the imprint"), 1);
    EXPECT_EQ(level->Seal().Fired(), kArtefacts);
    EXPECT_EQ(level->Fires().Count(), static_cast<size_t>(kArtefacts));
    level->AcceptMessage(Message("StopBlick"));
    for (const AltarPress& p : level->Seal().Presses()) EXPECT_FALSE(p.glintOn);
    level->AcceptMessage(Message("EndMult"));
    EXPECT_FALSE(level->Seal().IsRunning());
    // More than six fires still burn: they are kept, not started twice.
    EXPECT_EQ(level->Fires().Count(), static_cast<size_t>(kArtefacts));
}

}  // namespace

namespace {

TEST_F(AltarLevelTest, WhilePausedNothingMovesButThePanelsClock) {
    level->AcceptMessage(Message("InitLevel"));
    Frames(30);
    // Taken half a second in, while the frames are still sliding, so a pause that failed to hold
    // them would show.
    const float y = level->Slide().yShift;
    const float panelClock = level->Assembled().Timer();
    level->AcceptMessage(Message("Pause"));
    testing_support::ReportLog log;
    level->AcceptMessage(Message("Pause"));  // already paused: reported, stays paused
    EXPECT_EQ(log.Count("_isPaused == false"), 1);
    Frames(60);
    // Compared exactly, because a paused slide must not move at all.
    EXPECT_EQ(level->Slide().yShift, y);
    EXPECT_NEAR(level->Assembled().Timer(), panelClock + 60 * kStep, 1e-3f);
    level->AcceptMessage(Message("Continue"));
    Frame();
    EXPECT_LT(level->Slide().yShift, y);
    level->AcceptMessage(Message("Continue"));
    // One, although the report on "_isPaused == false" is in the same log: Count matches the whole
    // expression, not a part of it.
    EXPECT_EQ(log.Count("_isPaused"), 1);
}

// Starting from two stones, key 43 gives 2 + 1 = 3 and key 45 gives 2 - 1 = 1 with the developer
// option; without it both leave 2.
struct DevKeyCase {
    const char* key;
    bool dev;
    int placedAfter;  // of the two placed before the key
};

TEST_F(AltarLevelTest, TheDeveloperKeysPlaceTheNextStoneOrTakeTheLastBack) {
    const std::vector<DevKeyCase> cases = {{"43", true, 3}, {"45", true, 1}, {"43", false, 2}, {"45", false, 2}};
    for (const DevKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.dev ? " dev" : " player"));
        // Two artefacts on record before InitLevel start each case in play, with no tutorial in
        // the way.
        gameInfo.ActivePlayer().UsedArtefacts = {ArtefactOf(0), ArtefactOf(1)};
        gameInfo.GetISpyStat()->ResetAltar();
        gameInfo.setDevOption(c.dev);
        level->AcceptMessage(Message("InitLevel"));
        Frames(5);
        level->AcceptMessage(Message("KeyPress", c.key));
        int placed = 0;
        // A placed artefact's region is disabled, so each disabled region counts as one stone set.
        for (int k = 0; k < kArtefacts; ++k) placed += level->Regions()->GetRegionByArtefact(ArtefactOf(k))->IsEnabled() ? 0 : 1;
        EXPECT_EQ(placed, c.placedAfter);
        if (c.dev && std::string(c.key) == "43") EXPECT_TRUE(level->Shake().IsRunning());
        // The same level object is loaded again for the next case, so it is released first.
        level->AcceptMessage(Message("ReleaseResources"));
    }
    // The last cases already ran with the option off; this line keeps it off for later tests if
    // the case order changes.
    gameInfo.setDevOption(false);
}

}  // namespace
