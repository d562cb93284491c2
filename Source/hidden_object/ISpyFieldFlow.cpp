// The hidden-object level's states, per-frame update, tutorial and messages.
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "hidden_object/ISpyFieldControl.h"
#include "hidden_object/ISpyItems.h"
#include "levels/GameScreens.h"
#include "levels/ISpyHintButton.h"
#include "levels/ISpyLevelComplete.h"
#include "levels/ISpyMenuButton.h"
#include "levels/LevelStartTextProcess.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

// Null when no layer is open, so callers test the result before asking for a widget.
Layer* TopLayer() { return Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer(); }

// The order in which the tutorial lights the artefacts of the 2 x 2 row: around, not across.
int NextHighlight(int index) {
    // Starting from 0 the cycle runs 0, 1, 3, 2 and back to 0; an index out of range restarts it
    // at 0.
    static const int next[4] = {1, 3, 0, 2};
    return 0 <= index && index < 4 ? next[index] : 0;
}

}  // namespace

// Before the training is over the items stay disabled, because Update opens the greeting right
// after this call. lastScore keeps the score the level began with, to which "Restart" returns.
void ISpyFieldControl::StartPlay() {
    _gameState = STATE_PLAY;
    if (_trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN && _level.items) _level.items->EnableAll();
    PlayerInfo& player = gameInfo.ActivePlayer();
    player.levelTime = 0.0f;
    player.lastScore = player.score;
}

// Reached from LoadLevel for trained players, from the end of the artefact presentation and from
// the skip button. In the trained state it arms the hint clock until that tip has been shown, and
// the find-a-piece clock only on the first stage of the first cycle with nothing found yet.
void ISpyFieldControl::FinishTraining() {
    _trainState.state = TrainState::TRAIN_ALL_MESSAGES_SHOWN;
    gameInfo.SetTrainedISpy();
    if (_level.items) _level.items->EnableAll();
    if (!gameInfo.IsHintShow("ISpyHintExists")) {
        _hintExistsTimerOn = true;
        _hintExistsTime = 0.0f;
    }
    if (gameInfo.IsFirstStageFirstCycle() && !gameInfo.HasFoundElements()) {
        _tutorialTimerOn = true;
        _tutorialTime = 0.0f;
    }
}

// Called either by Update when the completion show ends or by a click that cuts it short. The
// state changes first, so the second route cannot add the accuracy bonus again.
void ISpyFieldControl::ShowStatistics() {
    Assert(_gameState == STATE_LEVEL_COMPLETE);
    _gameState = STATE_STATISTICS;
    gameInfo.SetPieces(_assemblingArtefacts.GetNumOfElements());
    if (_stat) AddScore(_stat->GetAccuracyBonus());
    HandOffStatistics();
}

// The panel gets its level type by a direct call, while "ShowStatistics" is only queued, so the
// type is set before the script answers. The developer's 'q' key comes here too, without a change
// of state or a bonus.
void ISpyFieldControl::HandOffStatistics() {
    Layer* statistics = Core::guiManager.getLayer("Statistics");
    Widget* panel = statistics ? statistics->getWidget("GameStatistics") : nullptr;
    if (panel) panel->AcceptMessage(Message("SetLevelType", "TYPE_ISPY"));
    Assert(Core::mainScreen.getMainLayerName() == "ISpyFieldControl");
    Core::messageManager.putMessage(Message("ShowStatistics"));
    ResetHover();
}

void ISpyFieldControl::Update(float dt) {
    if (_gameState == STATE_DIE || !_level.IsLoaded()) return;
    // Stands before the pause check so that the menu button keeps running while the level is
    // paused.
    _menuButton->Update(dt);
    if (_isPaused) return;
    ISpyItems& items = *_level.items;

    switch (_gameState) {
        case STATE_INIT:
            // A level with pieces already found is resumed: no intro, no welcome, and no
            // StartPlay, which would overwrite the level's time and starting score.
            if (gameInfo.HasFoundElements()) {
                _gameState = STATE_PLAY;
                items.EnableAll();
            } else if (gameInfo.IsFirstStageFirstCycle() && gameInfo.IsTrainedISpy()) {
                // A new player who has finished the training but found nothing yet goes straight
                // to play, without the intro text or the welcome window.
                StartPlay();
            } else {
                if (std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("StartLevel"))
                    layer->AddProcess(std::make_shared<LevelStartTextProcess>(Point(525, 300), gameInfo.getStage(),
                                                                              gameInfo.GetRound(), "ISpy"));
                Sound::soundSystem.PlaySample("StartLevel");
                _gameState = STATE_INTRO;
                // LoadLevel may have enabled the items through FinishTraining; they are locked
                // again until StartPlay so that nothing can be found behind the intro text.
                items.DisableAll();
            }
            break;
        case STATE_INTRO: {
            std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("StartLevel");
            // The intro lasts as long as its text process. If the layer is missing, the level
            // moves on at once.
            if (layer && layer->HasProcesses()) break;
            if (gameInfo.HasFoundElements()) {
                Levels::GameScreens::FadeInGameTrack(gameInfo);
                _gameState = STATE_PLAY;
                items.EnableAll();
            } else if (_trainState.state == TrainState::TRAIN_NO_MESSAGES_SHOWN) {
                // The tutorial check after the switch then sees STATE_PLAY in this same Update and
                // opens the greeting.
                StartPlay();
            } else {
                if (gameInfo.IsFirstStageFirstCycle()) Assert(!gameInfo.IsFirstStageFirstCycle());
                Assert(_trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN);
                // No case of this switch ends the welcome; "TrainWindowKilled" does, by calling
                // StartPlay. Stage 2 shows the text "DescriptionISpy2".
                _gameState = STATE_WELCOME;
                Levels::GameScreens::FadeInGameTrack(gameInfo);
                ShowTrainWindow("Welcome-ISpy", "DescriptionISpy" + ToString(gameInfo.getStage()));
            }
            break;
        }
        case STATE_PLAY:
            if (_stat) _stat->AddLevelTime(dt);
            PlayStateWork(dt);
            break;
        case STATE_LEVEL_COMPLETE: {
            std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("LevelComplete");
            // A missing layer counts as a finished show, so the statistics still come.
            if (!layer || !layer->HasProcesses()) ShowStatistics();
            break;
        }
        default:
            break;
    }
    // A window or the statistics may have released the level meanwhile.
    if (!_level.IsLoaded()) return;

    if (_trainState.state == TrainState::TRAIN_NO_MESSAGES_SHOWN && _gameState == STATE_PLAY) {
        // The state is set before the window opens because "TrainWindowKilled" chooses the next
        // tutorial step from it.
        _trainState.state = TrainState::TRAIN_HELLO;
        ShowTrainWindow("Train-ISpy-Hello", "");
        Levels::GameScreens::FadeInGameTrack(gameInfo);
        _level.items->DisableAll();
    }
    if (!_level.IsLoaded()) return;

    // These run in every loaded, unpaused state, so pieces and artefacts already in flight finish
    // even after the level is won.
    _level.items->Update(dt);
    _assemblingArtefacts.Update(dt);
    _assembledArtefacts.Update(dt);
    if (_gameState == STATE_PLAY || _gameState == STATE_STATISTICS) _hintButton->Update(dt);
    _processes.Update(dt);
    UpdateTutorialClocks(dt);
}

// Runs only in STATE_PLAY: first the two hint tips, then the check for a finished level.
void ISpyFieldControl::PlayStateWork(float dt) {
    if (_hintExistsTimerOn && _trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN) {
        _hintExistsTime += dt;
        if (_hintExistsTime > _inactionTimeHint) {
            // Leaving TRAIN_ALL_MESSAGES_SHOWN also halts the find-a-piece clock until the tip is
            // closed. ShowHint marks the tip as shown, so FinishTraining does not arm this clock
            // again.
            _trainState.state = TrainState::TRAIN_HINT_EXISTS;
            gameInfo.ShowHint("ISpyHintExists");
            _hintExistsTimerOn = false;
            ShowTrainWindow("Train-ISpy-Hint-Exists", "");
        }
    }
    // Two presses in a row on the refilling hint button bring up the tip; any other press between
    // them sets the count back to zero in MouseDown. The tip waits until there is something a hint
    // could point at.
    if (_inactiveHintPresses >= 2 && !gameInfo.IsHintShow("ISpyHintDelay") && _level.items &&
        _level.items->HasClickableElement()) {
        _trainState.state = TrainState::TRAIN_HINT_DELAY;
        gameInfo.ShowHint("ISpyHintDelay");
        _inactiveHintPresses = 0;
        ShowTrainWindow("Train-ISpy-Hint-Delay", "");
    }
    if (_assemblingArtefacts.AreAllDone()) {
        // Leaving STATE_PLAY makes this block run once per level. It also cuts the hint button off
        // from mouse moves, hence the ResetHover that clears its highlight.
        _gameState = STATE_LEVEL_COMPLETE;
        ResetHover();
        StartLevelComplete(&_processes, "ISpy");
        gameInfo.CompleteLevel();
    }
}

void ISpyFieldControl::UpdateTutorialClocks(float dt) {
    if (_tutorialTimerOn && _trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN) {
        _tutorialTime += dt;
        if (_tutorialTime > _inactionTimeTutorial) {
            _tutorialTimerOn = false;
            // Outside TRAIN_ALL_MESSAGES_SHOWN the panel gets no mouse moves, so an artefact still
            // being dragged would hang where it was; it is put back first.
            if (_assembledArtefacts.IsDragging()) _assembledArtefacts.ReturnCaptured();
            _trainState.state = TrainState::TRAIN_FIND_PIECE;
            if (_level.items) _level.items->EnableTrainItem();
            ShowTrainWindow("Train-ISpy-Find1", "");
        }
    }
    // While the presentation window stays open, the artefacts go on lighting up one at a time.
    // Only the pause is random; the order follows NextHighlight.
    if (_trainState.state == TrainState::TRAIN_SHOW_ARTEFACTS) {
        _randomEffectTime += dt;
        if (_randomEffectTime > _randomEffectDelay) {
            _randomEffectDelay = RandomFloat(_constants.GetFloat("RandomEffectDelayMin"),
                                             _constants.GetFloat("RandomEffectDelayMax"));
            _randomEffectIndex = NextHighlight(_randomEffectIndex);
            _randomEffectTime = 0.0f;
            if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(_randomEffectIndex))
                artefact->StartTutorialEffect(0.0f);
        }
    }
}

void ISpyFieldControl::StartArtefactPresentation() {
    _trainState.state = TrainState::TRAIN_SHOW_ARTEFACTS;
    ShowTrainWindow("Train-ISpy-Show-Artefacts", "");
    const int order[4] = {0, 1, 3, 2};
    for (int k = 0; k < 4; ++k) {
        // Artefacts 0, 1, 3 and 2 light up after 0.5, 2.0, 3.5 and 5.0 seconds.
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(order[k]))
            artefact->StartTutorialEffect(0.5f + 1.5f * k);
    }
    // Artefact 2 is the last of the timed round, so the first repeat steps on to 0. The extra five
    // seconds in the delay below keep that repeat from cutting into the round, whose last start is
    // at 5.0.
    _randomEffectIndex = 2;
    _randomEffectTime = 0.0f;
    _randomEffectDelay = RandomFloat(_constants.GetFloat("RandomEffectDelayMin"),
                                     _constants.GetFloat("RandomEffectDelayMax")) +
                         5.0f;
}

// Each artefact is put into its show state before FinishTraining hands the level over to the
// player.
void ISpyFieldControl::EndArtefactPresentation() {
    for (int i = 0; i < _assemblingArtefacts.Count(); ++i) {
        if (ISpyArtefactsAssembling::Entry artefact = _assemblingArtefacts.GetArtefact(i)) artefact->SetShowState();
    }
    FinishTraining();
}

void ISpyFieldControl::DevReload(bool nextStage) {
    if (nextStage) {
        int stage = gameInfo.getStage() + 1;
        // The stages wrap: after 7 comes 8, which becomes 1.
        if (stage == 8) stage = 1;
        gameInfo.ClearSavedData();
        gameInfo.setStage(stage);
    }
    // The release has to come first, since LoadLevel refuses to load while the artefact panel
    // still has slots.
    ReleaseResources();
    LoadLevel();
}

// The debug overlay alone opens only '+', the developer option opens the whole switch, and Escape
// works for everyone.
void ISpyFieldControl::HandleKey(int key) {
    const bool overlay = gameInfo.getDebugScreen() != 0;
    const bool dev = gameInfo.getDevOption();
    auto findNext = [this]() {
        // Asking for the next item counts as activity and treats both clocks as a found piece
        // does, even when the search itself is not allowed at the moment.
        if (_hintExistsTimerOn) _hintExistsTime = 0.0f;
        _tutorialTimerOn = false;
        if (_trainState.state == TrainState::TRAIN_ALL_MESSAGES_SHOWN && _gameState == STATE_PLAY && _level.items)
            _level.items->FindNextItem();
    };
    if (overlay && key == '+') findNext();
    if (dev) {
        switch (key) {
            case '+':
                findNext();
                break;
            case '*':
                DevReload(true);
                break;
            case '/':
                DevReload(false);
                break;
            case '`':
                _assemblingArtefacts.StartAssembledEffects();
                break;
            case 'q':
                // Gives the statistics a piece count to show when none has been collected.
                if (gameInfo.GetISpyPieces() <= 0) gameInfo.ResetISpyPieces();
                gameInfo.SetPieces(gameInfo.GetISpyPieces());
                HandOffStatistics();
                break;
            case -112:
                _debugDraw = !_debugDraw;
                break;
            default:
                MoveDebugOffset(key, _debugOffset);
                break;
        }
    }
    // Goes through the same kind of message as a press of the menu button, and only in states
    // where that button may be pressed.
    if (key == 27 && CanPressMenu()) Core::messageManager.putMessage(Message("MenuButton", "press"));
}

// The publisher field carries the name of the event and the data field its argument.
void ISpyFieldControl::AcceptMessage(const Message& message) {
    const std::string word = message.getPublisher();
    if (word == "ReleaseResources") {
        ReleaseResources();
    } else if (word == "InitCurrentLevel" || word == "SetActive" || word == "DropArtefact" ||
               word == "ArtefactFlied" || word == "Ok" || word == "RunArtefactCollecting") {
        // Nothing to do here: other parts act on these.
    } else if (word == "KeyPress") {
        HandleKey(Int::Parse(message.getData()));
    } else if (word == "Pause") {
        Assert(_isPaused == false);
        _isPaused = true;
    } else if (word == "Continue") {
        Assert(_isPaused);
        _isPaused = false;
    } else if (word == "ShowHint") {
        // When no hint could be given the message ends here: no hint is counted and the button is
        // not restarted.
        if (!_level.items || !_level.items->ShowHint()) return;
        Layer* top = TopLayer();
        // A hint taken while a tip is open also closes the tip, by a queued press of its OK
        // button.
        if (top && top->IsWidgetExists("TrainWindow")) Core::messageManager.putMessage(Message("Train-OK", "press"));
        // The player has found the hint button unaided, so the tip about it is marked as shown and
        // its clock stopped.
        if (!gameInfo.IsHintShow("ISpyHintExists")) {
            gameInfo.ShowHint("ISpyHintExists");
            _hintExistsTimerOn = false;
        }
        if (_stat) _stat->AddHint();
        _hintButton->Restart(true);
    } else if (word == "ElementFound") {
        // The level file is part of the key, so items with the same id in two levels stay apart:
        // "a.xml" and "7" give "a.xml#7".
        if (_stat) _stat->AddHit(gameInfo.GetCurrentISpyLevelFile() + "#" + message.getData());
        if (_trainState.state == TrainState::TRAIN_FIND_PIECE) {
            // The player may have closed the tip before finding the piece: then there is nothing to hide.
            Layer* top = TopLayer();
            if (top && top->IsWidgetExists("TrainWindow")) top->getWidget("TrainWindow")->AcceptMessage(Message("Hide"));
        }
    } else if (word == "ElementFlied") {
        // The find-a-piece step ends when the piece lands, not when it is clicked or when the tip
        // is closed.
        if (_trainState.state == TrainState::TRAIN_FIND_PIECE) {
            _trainState.state = TrainState::TRAIN_ALL_MESSAGES_SHOWN;
            if (_level.items) _level.items->EnableAll();
        }
    } else if (word == "TrainSkipPressed") {
        // Skipping after the training is over must not run FinishTraining again, which would
        // restart the inaction clocks.
        if (_trainState.state != TrainState::TRAIN_ALL_MESSAGES_SHOWN) FinishTraining();
    } else if (word == "TrainWindowKilled") {
        // The welcome is tested first because the training already counts as finished there. A tip
        // closed during TRAIN_FIND_PIECE matches no branch, and that step goes on until its piece
        // has landed.
        if (_gameState == STATE_WELCOME) {
            StartPlay();
        } else if (_trainState.state == TrainState::TRAIN_HELLO) {
            StartArtefactPresentation();
        } else if (_trainState.state == TrainState::TRAIN_SHOW_ARTEFACTS) {
            EndArtefactPresentation();
        } else if (_trainState.state == TrainState::TRAIN_HINT_EXISTS ||
                   _trainState.state == TrainState::TRAIN_HINT_DELAY) {
            _trainState.state = TrainState::TRAIN_ALL_MESSAGES_SHOWN;
        }
    } else if (word == "InitLevel") {
        LoadLevel();
    } else if (word == "OnShowWindow") {
        ResetHover();
    } else if (word == "Restart") {
        // Once the level is won (or released) there is nothing to start again: the score and progress stay.
        if (!CanPressMenu()) {
            Assert(CanPressMenu());
            return;
        }
        // The score goes back before the load, because LoadLevel copies the player's score into
        // the counter.
        gameInfo.setScore(gameInfo.GetLastScore());
        ReleaseResources();
        LoadLevel();
    } else {
        AssertOnceAbout(false, "ISpyFieldControl message", word, "message \"" + word + "\" to the hidden-object field");
    }
}
