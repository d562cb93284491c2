// The hidden-object level field: scoring of finds in a row and misses, the accuracy they make, when the menu
// may be pressed, the refused restart, a released level that ignores the mouse, and a levels list that gives
// a level fewer than four artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "FieldFixture.h"

namespace {

// Matches do not overlap, because the search resumes after the end of the last one: "aa" is found
// once in "aaa". The piece must not be empty, or the position would never advance and the loop
// would not end.
int CountIn(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

struct FieldControlTest : FieldFixture {
    // A fresh start of the same level for the same player: nothing found, nothing counted.
    void Replay() {
        // The old level is released before the counters are cleared. The trained flag is set after
        // ClearSavedData, so whatever the clearing does to it, StartLevel reaches play without
        // waiting for a tutorial window.
        field->AcceptMessage(Message("ReleaseResources"));
        gameInfo.ClearSavedData();
        gameInfo.ActivePlayer().isTrainedISpy = true;
        Stat().ResetISpy();
        gameInfo.ActivePlayer().score = 0;
        StartLevel();
    }

    // The first piece still in the scene, or -1.
    int NextPiece() {
        // The callers ask again straight after a click, with no frame run in between, so they rely
        // on a found piece leaving ITEM_ACTIVE within the click itself.
        for (int k = 0; k < kPieces; ++k) {
            ISpyItem* item = field->Items()->GetItem("p" + std::to_string(k));
            // A piece missing from the items counts as found, just like one in another state.
            if (item && item->GetState() == ISpyItem::ITEM_ACTIVE) return k;
        }
        return -1;
    }

    // Every piece found by a click on its picture, then frames until the level is won.
    void FindEverything() {
        // An ASSERT that fails here leaves only this helper, and the calling test goes on. The
        // clicks run no frames, so all the finds happen before the level can move on.
        for (int k = NextPiece(); k >= 0; k = NextPiece()) ASSERT_TRUE(Click(PieceCentre(k))) << "piece " << k;
        // RunUntil empties the message queue on each frame, so a test that counts messages must
        // start collecting after this call. The wait ends on any state other than play, so the
        // tests check which one it was.
        ASSERT_TRUE(RunUntil([this] { return field->GetGameState() != ISpyFieldControl::STATE_PLAY; }));
    }
};

// Clicks: H a piece, M the empty scene, h a hint used.
struct ScoringCase {
    const char* clicks;
    // What each H adds to the score, in the order of the clicks.
    std::vector<int> pointsPerHit;
    int missed;
    int hints;
    // Hits divided by hits and misses together; hints do not enter it. "MMHHHM" has 3 hits and 3
    // misses, so 3 / 6 = 0.5, while "HHhHH" stays at 1.
    float accuracy;
};

TEST_F(FieldControlTest, FindsInARowScoreMoreEachAndAMissOrAHintStartsTheRunAgain) {
    // The find at place n of a run gives 100 + 25 * (n - 1), from the base and step in kWidget, so
    // the eighth gives 275. In "HHhHH" the hint ends the run after 125 and the next find is worth
    // 100 again.
    const ScoringCase cases[] = {
        {"HHH", {100, 125, 150}, 0, 0, 1.0f},
        {"HMH", {100, 100}, 1, 0, 2.0f / 3.0f},
        {"HHhHH", {100, 125, 100, 125}, 0, 1, 1.0f},
        {"MMHHHM", {100, 125, 150}, 3, 0, 0.5f},
        {"HHHHHHHH", {100, 125, 150, 175, 200, 225, 250, 275}, 0, 0, 1.0f},
    };
    // Clear of the row of pieces at y = 300, of the decoy at (700, 500) and of the mask picture at
    // (400, 100).
    const Point emptyScene(300, 100);
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.clicks);
        Replay();
        std::vector<int> points;
        for (const char* step = c.clicks; *step; ++step) {
            const int before = Score();
            if (*step == 'H') {
                const int k = NextPiece();
                // With -1, PieceCentre would give x = 190, a spot left of the row, and the failure
                // would look like a click that was not taken.
                ASSERT_GE(k, 0);
                EXPECT_TRUE(Click(PieceCentre(k)));
                // The points are read before any frame runs, so they have to be added by the press
                // itself.
                points.push_back(Score() - before);
            } else if (*step == 'M') {
                EXPECT_FALSE(Click(emptyScene));
                EXPECT_EQ(Score(), before) << "a miss costs no points";
            } else {
                // The hint is asked for by message, so no mouse press takes part that could count
                // as a hit or a miss.
                field->AcceptMessage(Message("ShowHint"));
            }
        }
        EXPECT_EQ(points, c.pointsPerHit);
        EXPECT_EQ(Stat().GetHits(), static_cast<int>(c.pointsPerHit.size()));
        EXPECT_EQ(Stat().GetMissed(), c.missed);
        EXPECT_EQ(Stat().GetHints(), c.hints);
        EXPECT_NEAR(Stat().GetAccuracy(), c.accuracy, 1e-6);
    }
}

TEST_F(FieldControlTest, APressOnTheDecoyIsAMissAndOnceNothingIsLeftAPressCostsNothing) {
    StartLevel();
    EXPECT_FALSE(Click(Point(kDecoyX, kDecoyY)));
    EXPECT_EQ(Stat().GetMissed(), 1);
    // The decoy sound is looked for among the played samples; SetUp registers its id and clears
    // the list, so an earlier test cannot supply it.
    const auto& played = Sound::soundSystem.PlayedSamples();
    EXPECT_NE(std::find(played.begin(), played.end(), "false_click"), played.end());

    FindEverything();
    const int missed = Stat().GetMissed();
    // This press comes after the win, when a press may serve to skip the caption, so its result is
    // ignored and only the miss count is compared.
    field->MouseDown(Point(300, 100));
    EXPECT_EQ(Stat().GetMissed(), missed);
}

TEST_F(FieldControlTest, TheLevelCompletesOnceAdvancesTheProgressAndQueuesTheStatistics) {
    StartLevel();
    FindEverything();
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_LEVEL_COMPLETE);
    // SetUp puts the player on slot 2, so one completion gives 3 and a second one would show as a
    // higher number.
    EXPECT_EQ(gameInfo.ActivePlayer().level, 3) << "the next slot of the stage";
    EXPECT_EQ(gameInfo.GetCurrentGameType(), "Map");
    EXPECT_EQ(Stat().GetHits(), kPieces);

    std::vector<std::string> queued;
    // 1200 frames are 20 seconds of play. The queue is drained after each frame by hand, because
    // RunUntil would throw the messages away.
    for (int i = 0; i < 1200; ++i) {
        Frame();
        for (const std::string& word : Queued()) queued.push_back(word);
    }
    // Exactly one, over all the frames: the message must not be sent again while the statistics
    // state lasts.
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "ShowStatistics"), 1);
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_STATISTICS);
    EXPECT_EQ(gameInfo.ActivePlayer().level, 3) << "completed once";
    EXPECT_EQ(gameInfo.ActivePlayer().pieces, kPieces);
}

TEST_F(FieldControlTest, AClickDuringTheCompleteCaptionShowsTheStatisticsAtOnce) {
    StartLevel();
    FindEverything();
    // Drops whatever the win has queued, so that the list compared below holds only what the press
    // sends.
    Core::messageManager.Clear();
    EXPECT_TRUE(field->MouseDown(Point(400, 300)));
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_STATISTICS);
    EXPECT_EQ(Queued(), std::vector<std::string>{"ShowStatistics"});
}

TEST_F(FieldControlTest, TheMenuMayBePressedUntilTheLevelIsWon) {
    struct Step {
        const char* what;
        int state;
        bool canPress;
    };
    std::vector<Step> seen;
    // The state and the menu's answer are taken at the same moment, so each row of the table below
    // ties one to the other.
    auto note = [&](const char* what) { seen.push_back({what, field->GetGameState(), field->CanPressMenu()}); };
    // A trained player past the first stage sees the caption and the welcome window.
    gameInfo.ActivePlayer().cycle = 2;
    field->AcceptMessage(Message("InitLevel"));
    note("loaded");
    // The first frame takes the field from STATE_INIT to the caption.
    Frame();
    note("caption");
    ASSERT_TRUE(RunUntil([this] { return field->GetGameState() != ISpyFieldControl::STATE_INTRO; }));
    note("welcome");
    // Stands for the player closing the welcome window; the field waits in STATE_WELCOME until
    // this message comes.
    field->AcceptMessage(Message("TrainWindowKilled"));
    note("play");
    FindEverything();
    note("complete");
    field->MouseDown(Point(400, 300));
    note("statistics");
    field->AcceptMessage(Message("ReleaseResources"));
    note("released");

    const Step expected[] = {{"loaded", ISpyFieldControl::STATE_INIT, true},
                             {"caption", ISpyFieldControl::STATE_INTRO, true},
                             {"welcome", ISpyFieldControl::STATE_WELCOME, true},
                             {"play", ISpyFieldControl::STATE_PLAY, true},
                             {"complete", ISpyFieldControl::STATE_LEVEL_COMPLETE, false},
                             {"statistics", ISpyFieldControl::STATE_STATISTICS, false},
                             {"released", ISpyFieldControl::STATE_DIE, false}};
    // A fatal check, since the loop indexes both lists by the size of the first.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(seen[i].state, expected[i].state);
        EXPECT_EQ(seen[i].canPress, expected[i].canPress);
    }
}

TEST_F(FieldControlTest, RestartDuringPlayGoesBackToTheScoreTheLevelStartedWith) {
    gameInfo.ActivePlayer().score = 1000;
    StartLevel();
    ASSERT_TRUE(Click(PieceCentre(0)));
    // Makes sure the score has really moved, or the comparison after the restart would pass even
    // if nothing were put back.
    ASSERT_GT(Score(), 1000);
    field->AcceptMessage(Message("Restart"));
    EXPECT_EQ(Score(), 1000);
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_INIT);
    // The restart loads the level again within the same message, so the items are there before any
    // frame.
    ASSERT_NE(field->Items(), nullptr);
    // A refused restart leaves this text in the log, so zero means the restart was accepted.
    EXPECT_EQ(log.Count("CanPressMenu()"), 0);
}

TEST_F(FieldControlTest, RestartOnceTheLevelIsWonOrReleasedIsReportedAndRefused) {
    StartLevel();
    FindEverything();
    field->MouseDown(Point(400, 300));
    ASSERT_EQ(field->GetGameState(), ISpyFieldControl::STATE_STATISTICS);
    const int won = Score();
    const int level = gameInfo.ActivePlayer().level;
    // Made to differ from the won score, so a restart that copied lastScore into the score would
    // be caught below.
    gameInfo.ActivePlayer().lastScore = 0;

    field->AcceptMessage(Message("Restart"));
    EXPECT_EQ(log.Count("CanPressMenu()"), 1);
    EXPECT_EQ(Score(), won) << "the won score stays";
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_STATISTICS);
    EXPECT_EQ(gameInfo.ActivePlayer().level, level);

    field->AcceptMessage(Message("ReleaseResources"));
    field->AcceptMessage(Message("Restart"));
    // The count grows from 1 to 2: each refusal is reported, unlike the mouse reports on a
    // released level, which come once for each kind.
    EXPECT_EQ(log.Count("CanPressMenu()"), 2);
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_DIE);
    EXPECT_EQ(field->Items(), nullptr) << "no level was loaded again";
    EXPECT_EQ(Score(), won);
}

TEST_F(FieldControlTest, AfterReleaseTheMouseAndDrawingDoNothingButReport) {
    StartLevel();
    ASSERT_TRUE(Click(PieceCentre(0)));
    // 0.1 s is less than the 0.2 s base time of the flight in kWidget, so the release happens with
    // a piece still moving.
    field->Update(0.1f);  // the piece is in flight
    field->AcceptMessage(Message("ReleaseResources"));
    EXPECT_EQ(field->Items(), nullptr);
    EXPECT_EQ(field->Layers(), nullptr);
    const int hits = Stat().GetHits();
    const int missed = Stat().GetMissed();

    // Forgets the drawing done while the level was alive, so any draw recorded from here on comes
    // from the released field.
    device.Device().ClearRecord();
    // Three rounds of the same events are needed to show that a repeated event is not reported
    // again.
    for (int i = 0; i < 3; ++i) {
        field->MouseMove(PieceCentre(1));
        EXPECT_FALSE(field->MouseDown(PieceCentre(1)));
        field->MouseUp(PieceCentre(1));
        field->Draw();
        field->Update(1.0f / 60);
    }
    EXPECT_TRUE(device.Device().Draws().empty());
    EXPECT_EQ(Stat().GetHits(), hits);
    EXPECT_EQ(Stat().GetMissed(), missed);
    const std::string text = log.Text();
    for (const char* what : {"mouse move", "mouse press", "mouse release"})
        EXPECT_EQ(CountIn(text, std::string(what) + " on a released hidden-object level"), 1) << what;
}

TEST_F(FieldControlTest, ALevelWithFewerThanFourArtefactsIsReportedAndRefused) {
    ASSERT_TRUE(gameInfo.LoadLevelsListFromText(LevelsList(3)));
    // LevelsList skips a line it cannot find without complaint, so this proves that the fourth
    // artefact is really gone before the refusal is tested.
    ASSERT_EQ(gameInfo.GetCurrentLevelArtefactIds().size(), 3u);
    field->AcceptMessage(Message("InitLevel"));
    EXPECT_NE(log.Text().find("names 3 artefacts"), std::string::npos) << log.Text();
    // The refusal leaves the field in the same state as a release, with nothing half loaded: no
    // items and both artefact displays empty.
    EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_DIE);
    EXPECT_EQ(field->Items(), nullptr);
    EXPECT_EQ(field->Assembling().Count(), 0);
    EXPECT_EQ(field->Assembled().SlotCount(), 0);
    device.Device().ClearRecord();
    field->Update(1.0f / 60);
    field->Draw();
    EXPECT_FALSE(field->MouseDown(PieceCentre(0)));
    EXPECT_TRUE(device.Device().Draws().empty());

    // With the list mended the same field plays.
    ASSERT_TRUE(gameInfo.LoadLevelsListFromText(LevelsList(4)));
    // A refusal is not final: InitLevel is accepted again from STATE_DIE.
    StartLevel();
    EXPECT_EQ(field->Assembling().Count(), 4);
}

TEST_F(FieldControlTest, RegionPicturesStayOutOfTheSceneAndEveryOtherPictureIsInItInFileOrder) {
    StartLevel();
    std::vector<std::string> names;
    for (ISpyObject* object : *field->Layers()) names.push_back(object->GetName());
    // The level file lists p0 to p7, then the vase, then the mask with a region id. Comparing
    // whole lists checks the order and also that the mask is absent.
    std::vector<std::string> expected;
    for (int k = 0; k < kPieces; ++k) expected.push_back("p" + std::to_string(k));
    expected.push_back("vase");
    EXPECT_EQ(names, expected);
}

TEST_F(FieldControlTest, ANewPlayersFirstLevelWalksTheTutorialToItsEnd) {
    gameInfo.ActivePlayer().isTrainedISpy = false;
    using T = ISpyFieldControl::TrainState;
    std::vector<int> states;
    // Adds a state only when it differs from the last one noted, so calling it twice in one step
    // does no harm, yet a state that is returned to later appears again.
    auto note = [&] {
        if (states.empty() || states.back() != field->GetTrainState()) states.push_back(field->GetTrainState());
    };
    field->AcceptMessage(Message("InitLevel"));
    note();
    ASSERT_TRUE(RunUntil([&] { return field->GetGameState() == ISpyFieldControl::STATE_PLAY; }));
    // Play has begun, but the first tutorial window needs one more frame to come up.
    Frame();
    note();
    // Hello is up: the scene takes no press and counts no miss.
    EXPECT_FALSE(Click(PieceCentre(0)));
    EXPECT_EQ(Stat().GetHits() + Stat().GetMissed(), 0);
    field->AcceptMessage(Message("TrainWindowKilled"));
    note();
    // The second window blocks the scene as the first did; only closing it opens the search.
    EXPECT_FALSE(Click(PieceCentre(0)));
    field->AcceptMessage(Message("TrainWindowKilled"));
    note();
    EXPECT_TRUE(gameInfo.IsTrainedISpy());
    // The wait below allows 6 * 60 + 10 = 370 frames: the 6 s of InactionTimeTutorial at 60 frames
    // a second, and ten spare frames for rounding.
    EXPECT_TRUE(field->TutorialTimerOn());
    // Six seconds without a find: only the training artefact's first piece may be found.
    ASSERT_TRUE(RunUntil([&] { return field->GetTrainState() == T::TRAIN_FIND_PIECE; }, 6 * 60 + 10));
    note();
    // Pieces 0 and 1 both belong to Artefact_1_3, the training artefact, so even its own second
    // piece is refused during this step.
    EXPECT_FALSE(Click(PieceCentre(1))) << "another piece waits";
    ASSERT_TRUE(Click(PieceCentre(0)));
    ASSERT_TRUE(RunUntil([&] { return field->GetTrainState() != T::TRAIN_FIND_PIECE; }));
    note();
    EXPECT_TRUE(Click(PieceCentre(1))) << "every piece may be found again";

    const std::vector<int> expected = {T::TRAIN_NO_MESSAGES_SHOWN, T::TRAIN_HELLO, T::TRAIN_SHOW_ARTEFACTS,
                                       T::TRAIN_ALL_MESSAGES_SHOWN, T::TRAIN_FIND_PIECE, T::TRAIN_ALL_MESSAGES_SHOWN};
    EXPECT_EQ(states, expected);
}

TEST_F(FieldControlTest, TheSkipButtonEndsTheTutorialAtAnyStep) {
    gameInfo.ActivePlayer().isTrainedISpy = false;
    field->AcceptMessage(Message("InitLevel"));
    ASSERT_TRUE(RunUntil([&] { return field->GetTrainState() == ISpyFieldControl::TrainState::TRAIN_HELLO; }));
    field->AcceptMessage(Message("TrainSkipPressed"));
    EXPECT_EQ(field->GetTrainState(), ISpyFieldControl::TrainState::TRAIN_ALL_MESSAGES_SHOWN);
    EXPECT_TRUE(gameInfo.IsTrainedISpy());
    // Piece 3 belongs to Artefact_1_4, not to the training artefact, so taking it shows that the
    // whole scene is open.
    EXPECT_TRUE(Click(PieceCentre(3)));
}

TEST_F(FieldControlTest, AScorePassingMultiplesOfTheLifeBonusGivesOneLifeEachTime) {
    StartLevel();
    // The cases are worked out for a bonus at each 5000 points; with another constant they would
    // mean nothing, so the test stops here.
    ASSERT_EQ(gameInfo.Constants().lifeBonusScores, 5000);
    const int reports = log.Total();
    struct Case {
        int score, points, livesGained;
    } const cases[] = {{4900, 50, 0}, {4900, 100, 1}, {4900, 10200, 1}, {10000, 4999, 0}, {7000, 0, 0}};
    // 4900 + 100 lands exactly on 5000 and gives a life. 4900 + 10200 = 15100 passes 5000, 10000
    // and 15000 but still gives one. 10000 + 4999 = 14999 starts on a multiple and reaches no new
    // one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " + " + std::to_string(c.points));
        gameInfo.ActivePlayer().score = c.score;
        gameInfo.ActivePlayer().lives = 3;
        field->AddScore(c.points);
        EXPECT_EQ(Score(), c.score + c.points);
        EXPECT_EQ(gameInfo.ActivePlayer().lives, 3 + c.livesGained);
    }
    EXPECT_EQ(log.Total(), reports) << "no points, nothing counted up, nothing reported";
}

TEST_F(FieldControlTest, ALevelFileWithoutItsPartsIsReportedAndNotPlayed) {
    const struct {
        const char* name;
        const char* text;  // null: no file at all
        // Text the log must contain. The log holds quotation marks as &quot;, so they are written
        // that way here.
        const char* why;
    } cases[] = {
        {"missing", nullptr, "Level_1.xml"},
        {"not XML", "<Level><Resources>", "Level_1.xml"},
        {"no Resources", "<Level><objects><picture x=\"1\" y=\"1\" color=\"#FFFFFF\"/></objects></Level>",
         "no &quot;Resources&quot; element"},
        {"no objects", "<Level><Resources/></Level>", "no &quot;objects&quot; element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A log of its own for each case: a broken file is told once a log.
        testing_support::ReportLog caseLog;
        field->AcceptMessage(Message("ReleaseResources"));
        // SetUp has written a good level file, which must go first or the case without a file
        // would load it. The result is ignored on purpose.
        std::remove((dir / "ISpy/Level_1.xml").c_str());
        if (c.text) testing_support::WriteFile(dir / "ISpy/Level_1.xml", c.text);
        field->AcceptMessage(Message("InitLevel"));
        // The release above already leaves STATE_DIE, so the state alone does not prove a refusal;
        // the text in the log does.
        EXPECT_EQ(field->GetGameState(), ISpyFieldControl::STATE_DIE);
        EXPECT_EQ(field->Items(), nullptr);
        EXPECT_NE(caseLog.Text().find(c.why), std::string::npos) << caseLog.Text();
        device.Device().ClearRecord();
        Frame();
        EXPECT_FALSE(Click(PieceCentre(0)));
        EXPECT_TRUE(device.Device().Draws().empty());
    }
}

}  // namespace
