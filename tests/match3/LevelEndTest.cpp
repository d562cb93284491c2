// Artefact pieces collected at the bottom, the level won once all are home or lost to the clock, and the
// tutorials and the move hint.
#include "FieldFixture.h"

#include <algorithm>

#include "match3/BonusSlot.h"
#include "ui/Factories.h"
#include "ui/GUIManager.h"
#include "ui/TutorialWindow.h"
#include "ui/Widget.h"

namespace {


// Gives every test here levels with artefact pieces, written over the level file once the base
// fixture is set up and before anything is loaded. A test usually loads a level, draws its own
// grid, acts on the field, and then lets time pass with Run. TakeMessages also empties the list of
// sent messages, so calling it before a wait limits the next count to that wait.
class LevelEnd : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        testing_support::WriteFile(game / "levelnew.xml", kPieceLevels);
    }
    int Count(const std::vector<std::string>& messages, const char* name) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), name));
    }
};

TEST_F(LevelEnd, PiecesFlyHomeAndTheLevelIsWonOnceAllAreIn) {
    LoadLevel();
    ASSERT_EQ(field->PieceTotal(), 2);
    // Only the chips are replaced. The piece total of 2 still comes from the loaded level, so the
    // "0" and "1" drawn in the bottom row are all it needs.
    DrawGrid(field->Grid(), {"ab", "01"});
    ASSERT_TRUE(field->CollectBottomChips());
    EXPECT_EQ(field->PiecesInFlight().size(), 2u);
    // The player's record counts a piece when it leaves the grid, the field only when it arrives:
    // CollectedPieces is still 0 after 3.4 seconds.
    EXPECT_EQ(gameInfo.ActivePlayer().pieces, 2);
    EXPECT_TRUE(field->IsLevelOver()) << "input ends with the last piece out";
    EXPECT_TRUE(Played("DropBonus"));
    TakeMessages();

    Run(3.4f);
    EXPECT_EQ(field->CollectedPieces(), 0);
    Run(0.2f);
    // This is a set of bits and not a count: piece 0 gives 1 and piece 1 gives 2, so both together
    // are 3.
    EXPECT_EQ(field->CollectedPieces(), 3);
    EXPECT_FALSE(field->IsLevelEnded());
    Run(0.95f);
    ASSERT_TRUE(field->IsLevelEnded());

    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 1);
    EXPECT_EQ(gameInfo.ActivePlayer().number, 2) << "the progress moved on to the next level of the slot";
    EXPECT_TRUE(gameInfo.IsHintShow("TutorialMatch3"));
    // Both files are on the disk as soon as the level has ended, about seven seconds before the
    // statistics are asked for.
    EXPECT_TRUE(testing_support::FileExists(user / "GameInfo.xml"));
    EXPECT_TRUE(testing_support::FileExists(user / "users_game_exp.xml"));

    // The two waits bracket the delay: nothing within 6.5 seconds, and exactly one message by 7.5.
    Run(6.5f);
    EXPECT_EQ(Count(TakeMessages(), "ShowStatistics"), 0);
    Run(1.0f);
    EXPECT_EQ(Count(TakeMessages(), "ShowStatistics"), 1);
}

TEST_F(LevelEnd, OnePieceOfTwoEndsNothingAndTheClockLosesOnlyOnceItIsHome) {
    LoadLevel();
    // The field keeps a move (the "b" and the "a" on the right), so it is never reshuffled.
    DrawGrid(field->Grid(), {"1bab", "cdca", "0aab"});
    ASSERT_TRUE(field->CollectBottomChips());
    EXPECT_FALSE(field->IsLevelOver());
    // The clock runs out while the piece is in the air. The loss has to wait for the landing,
    // between 3.4 and 3.6 seconds, so that the piece still counts.
    field->TimeDisplay().SetNow(0.0f);
    Run(3.4f);
    EXPECT_FALSE(field->IsLevelEnded()) << "a piece is still flying";
    Run(0.2f);
    // Piece 0 sets the lowest bit. Piece 1 is still in the top row, so the level is lost and not
    // won.
    EXPECT_EQ(field->CollectedPieces(), 1);
    EXPECT_TRUE(field->IsLevelEnded());
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Failed, 1);
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 0);
    TakeMessages();
    Run(3.1f);
    EXPECT_EQ(Count(TakeMessages(), "ShowLoseLife"), 1);
}

// What the statistics panel is told, in order.
class MessageRecorder : public Widget {
public:
    explicit MessageRecorder(const std::string& name) : Widget(name) {}
    // Stores publisher, data and number with colons between them. A message without data therefore
    // shows two colons in a row, as in "Start::0".
    void AcceptMessage(const Message& message) override {
        received.push_back(message.publisher + ":" + message.data + ":" + std::to_string(message.integerParam));
    }
    // Static because the widget is made from the layer file and the test holds no pointer to it.
    // It outlives the widget, so a test must clear it before use.
    static std::vector<std::string> received;
};
std::vector<std::string> MessageRecorder::received;

TEST_F(LevelEnd, TheWonLevelsStatisticsPanelIsToldItsLevelTypeBeforeItStarts) {
    // The factory is global and may already know the name when the test is repeated in one
    // process.
    if (!Core::widgetFactory.IsRegistered("MessageRecorder")) Core::widgetFactory.Register<MessageRecorder>("MessageRecorder");
    // The recorder takes the name GameStatistics, under which the field looks for the panel it
    // sends these messages to.
    testing_support::WriteFile(game / "statistics.xml", R"(<Layers><Layer name="Statistics"><Controls>
        <MessageRecorder name="GameStatistics"/></Controls></Layer></Layers>)");
    Core::guiManager.LoadLayers(game / "statistics.xml");
    MessageRecorder::received.clear();
    // Set before the level loads; it is what makes the expected type TYPE_MATCH3_RELAXED.
    gameInfo.setRelaxedMode(true);
    LoadLevel();
    field->FinishLevel(0);
    TakeMessages();
    Run(7.2f);
    EXPECT_EQ(MessageRecorder::received, (std::vector<std::string>{"SetBonusLevel::1", "InitView::0",
                                                                  "SetLevelType:TYPE_MATCH3_RELAXED:0", "Start::0"}));
    EXPECT_EQ(Count(TakeMessages(), "ShowStatistics"), 1);
}

// A level left while its last pieces fly is never reported afterwards.
class LeftLevel : public LevelEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeftLevel, TheLevelEndsDelayedStepsDoNothing) {
    LoadLevel();
    DrawGrid(field->Grid(), {"ab", "01"});
    ASSERT_TRUE(field->CollectBottomChips());
    // Comes while both pieces are still flying, so the landing, the win and the statistics are all
    // still ahead.
    field->AcceptMessage(Message(GetParam()));
    TakeMessages();
    // Long enough for everything that would have followed: the level ends within 4.55 seconds of
    // the collection and the statistics come within 7.2 more, 11.75 in all.
    Run(12.0f);
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(Count(messages, "ShowStatistics"), 0);
    EXPECT_EQ(Count(messages, "ShowLoseLife"), 0);
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 0);
    EXPECT_EQ(gameInfo.ActivePlayer().number, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LeftLevel, ::testing::Values("ReleaseResources", "LoadLevel"));

// Whether the game is in relaxed mode, and the points that 37.6 seconds left must then bring.
struct TimePointsCase {
    bool relaxed;
    int points;
};

class TimePoints : public LevelEnd, public ::testing::WithParamInterface<TimePointsCase> {};

TEST_P(TimePoints, TheTimeLeftIsWorthFivePointsASecond) {
    gameInfo.setRelaxedMode(GetParam().relaxed);
    LoadLevel();
    field->TimeDisplay().SetNow(37.6f);
    field->FinishLevel(0);
    // The seconds are made whole before they are paid: 37.6 counts as 38, and 38 * 5 is 190.
    // Relaxed mode pays nothing, but the time itself is recorded in both modes and without
    // rounding.
    EXPECT_EQ(gameInfo.ActivePlayer().match3Counter, GetParam().points);
    EXPECT_FLOAT_EQ(usersGameExp.Get("Bot", "Plain").WinTime, 37.6f);
    // It runs once a level.
    field->FinishLevel(0);
    // The second call changes nothing, so a result that is delivered twice is not counted twice.
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TimePoints, ::testing::Values(TimePointsCase{false, 190}, TimePointsCase{true, 0}));

TEST_F(LevelEnd, ALostLevelReleasesATakenBonusUnused) {
    LoadLevel();
    gameInfo.setBonusCount(BOMB_BONUS, 1);
    // The count is kept in the player's record and in the field's slot. The test sets both, and
    // both must still be 1 after the release.
    field->Slot(BOMB_BONUS).count = 1;
    field->MouseDown(Point(int(field->Slot(BOMB_BONUS).x) + 5, int(field->Slot(BOMB_BONUS).y) + 5));
    ASSERT_EQ(field->SelectedBonus(), BOMB_BONUS);
    // Result 1 is a loss, 0 a win. Ending the level puts the bonus back in its slot without using
    // it up.
    field->FinishLevel(1);
    EXPECT_EQ(field->SelectedBonus(), -1);
    EXPECT_EQ(field->Slot(BOMB_BONUS).count, 1);
    EXPECT_EQ(field->Slot(BOMB_BONUS).state, BonusSlot::NORMAL);
    EXPECT_EQ(gameInfo.getBonusCount(BOMB_BONUS), 1);
}

TEST_F(LevelEnd, AnUnknownResultIsReportedAndRecordsNoWin) {
    LoadLevel();
    // Earlier log entries may hold the same word, so only the difference is checked.
    const int before = log.Count("false");
    field->FinishLevel(7);
    EXPECT_EQ(log.Count("false"), before + 1);
    EXPECT_EQ(usersGameExp.Get("Bot", "Plain").Win, 0);
    EXPECT_EQ(gameInfo.ActivePlayer().number, 1);
}

// --- Tutorials and the move hint ---

TEST_F(LevelEnd, ALevelQueuesTheTutorialsOfItsElementsInOrder) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    // The second level of the slot holds the elements whose tutorials are listed below. The whole
    // list is compared, so the order counts as much as the names.
    gameInfo.ActivePlayer().number = 2;
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    std::vector<std::string> names;
    for (const auto& request : field->TutorialQueue()) names.push_back(request.first);
    EXPECT_EQ(names, (std::vector<std::string>{"TutorialMatch3", "TutorialIce", "TutorialDoubleIce", "TutorialLock",
                                               "TutorialDoubleLock", "TutorialDerbis", "TutorialTimeBonus",
                                               "TutorialLight", "TutorialBomb", "TutorialReshaffle", "TutorialBlock"}));
}

TEST_F(LevelEnd, APlayerWithoutHintsIsQueuedNoTutorial) {
    // The same level as in the test above, but with hints left off, so the empty queue comes from
    // the player's setting and not from the map.
    gameInfo.ActivePlayer().number = 2;
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    EXPECT_TRUE(field->TutorialQueue().empty());
}

TEST_F(LevelEnd, TutorialsWaitForTheDelayThenComeOneAfterAnotherAndAreMarkedDone) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    // Marked as seen so that it does not join the queue. That leaves the move tutorial from the
    // load, followed by the two requested here.
    gameInfo.ShowHint("TutorialPieces");
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    field->RequestTutorial("TutorialLock", FPoint(500.0f, 300.0f), 0);
    field->RequestTutorial("TutorialIce", FPoint(30.0f, 300.0f), 0);
    TutorialWindow& window = *field->Tutorial();
    // The first window waits for a delay that ends between 6.4 and 6.6 seconds after the load.
    Run(6.4f);
    EXPECT_EQ(window.GetState(), TutorialWindow::HIDDEN);
    Run(0.2f);
    ASSERT_NE(window.GetState(), TutorialWindow::HIDDEN);
    EXPECT_TRUE(field->IsHintShown()) << "the move tutorial frames a move";
    EXPECT_FALSE(gameInfo.IsHintShow("TutorialMatch3")) << "learnt only by winning";
    Run(1.0f);
    ASSERT_EQ(window.GetState(), TutorialWindow::SHOWN);
    // The tutorial on show has already left the queue; the two are the ones still waiting.
    EXPECT_EQ(field->TutorialQueue().size(), 2u);

    // The press closes the window, and the next request then opens without the long first delay.
    field->MouseDown(CellPoint(0, 0));
    field->MouseUp(CellPoint(0, 0));
    Run(1.0f);
    ASSERT_NE(window.GetState(), TutorialWindow::HIDDEN);
    // Unlike the move tutorial, this one is marked as seen once it appears. The ice tutorial still
    // waits and is not marked.
    EXPECT_TRUE(gameInfo.IsHintShow("TutorialLock"));
    EXPECT_FALSE(gameInfo.IsHintShow("TutorialIce"));
    // There is room on the left of the lock's point; the ice's point has none and goes right.
    EXPECT_LT(window.Center()._x, 470.0f);
    field->MouseDown(CellPoint(0, 0));
    Run(1.0f);
    EXPECT_TRUE(gameInfo.IsHintShow("TutorialIce"));
    EXPECT_GT(window.Center()._x, 60.0f);
    EXPECT_TRUE(field->TutorialQueue().empty());
}

TEST_F(LevelEnd, ADoneTutorialIsDropped) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    for (const char* done : {"TutorialMatch3", "TutorialPieces", "TutorialLock"}) gameInfo.ShowHint(done);
    LoadLevel();
    field->RequestTutorial("TutorialLock", FPoint(500.0f, 300.0f), 0);
    EXPECT_TRUE(field->TutorialQueue().empty()) << "not even queued";
    // Takes the mark away so that the next request is accepted, and the mark is then set again
    // while it waits. The check is thus made twice, on asking and when its turn comes, and the
    // second one drops it without showing the window.
    gameInfo.ActivePlayer().Hints.erase("TutorialLock");
    field->RequestTutorial("TutorialLock", FPoint(500.0f, 300.0f), 0);
    gameInfo.ShowHint("TutorialLock");
    Run(8.0f);
    EXPECT_TRUE(field->TutorialQueue().empty());
    EXPECT_EQ(field->Tutorial()->GetState(), TutorialWindow::HIDDEN);
}

TEST_F(LevelEnd, TheMoveHintComesAfterTenQuietSecondsAndABonusInTheHandPausesIt) {
    LoadLevel();
    field->FindHint();
    // Forgets the sounds so far, so the "Hint" sample found below was played by the hint
    // appearing.
    Sound::soundSystem.ClearPlayedSamples();
    Run(9.8f);
    EXPECT_FALSE(field->IsHintShown());
    Run(0.4f);
    EXPECT_TRUE(field->IsHintShown());
    EXPECT_TRUE(Played("Hint"));

    // A press takes it down; a bonus in the hand holds the count.
    field->MouseDown(Point(5, 590));
    EXPECT_FALSE(field->IsHintShown());
    gameInfo.setBonusCount(FLASH_BONUS, 1);
    field->Slot(FLASH_BONUS).count = 1;
    field->MouseDown(Point(int(field->Slot(FLASH_BONUS).x) + 5, int(field->Slot(FLASH_BONUS).y) + 5));
    ASSERT_EQ(field->SelectedBonus(), FLASH_BONUS);
    // Longer than the ten seconds the hint needs, so it would have come if the count were still
    // running.
    Run(12.0f);
    EXPECT_FALSE(field->IsHintShown());
}

}  // namespace

namespace {

// Every match asks for the pieces' tutorial and every arriving lightning for its own: whether or not the
// player's record keeps what was shown, a level shows each of them once.
TEST_F(LevelEnd, ATutorialTheFieldAsksForIsQueuedOnceALevel) {
    gameInfo.ActivePlayer().hintsEnabled = true;
    // Keeps the move tutorial out of the way, so the queue holds what the field is asked for.
    gameInfo.ShowHint("TutorialMatch3");
    field->AcceptMessage(Message("LoadLevel"));
    ASSERT_TRUE(field->HasLevel());
    // Counts the waiting requests of one name; each match adds 1 to n.
    auto count = [this](const std::string& name) {
        int n = 0;
        for (const auto& request : field->TutorialQueue()) n += request.first == name;
        return n;
    };
    for (int match = 0; match < 3; ++match) field->RequestTutorial("TutorialPieces", FPoint(0.0f, 0.0f), 0);
    for (int arrival = 0; arrival < 3; ++arrival) field->BonusArrived(FLASH_BONUS);
    // No time has passed, so nothing has been shown or marked as seen. The repeats are dropped
    // because this level has already asked, not because of the player's record.
    EXPECT_EQ(count("TutorialPieces"), 1);
    EXPECT_EQ(count("TutorialTakeLight"), 1);
    // The next level may ask again for what the player has not seen.
    field->AcceptMessage(Message("ReleaseResources"));
    field->AcceptMessage(Message("LoadLevel"));
    field->RequestTutorial("TutorialPieces", FPoint(0.0f, 0.0f), 0);
    // One again, not two: the request left from the last level went with it, and the new level
    // accepts the name afresh.
    EXPECT_EQ(count("TutorialPieces"), 1);
}

}  // namespace
