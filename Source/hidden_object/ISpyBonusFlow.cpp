// The bonus level's states, per-frame update, tutorial, hint and messages.
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "core/Log.h"
#include "core/LuaCall.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyBonusField.h"
#include "hidden_object/ISpyItems.h"
#include "hidden_object/ISpyPictures.h"
#include "hidden_object/ISpyRegions.h"
#include "levels/GameScreens.h"
#include "levels/ISpyHintButton.h"
#include "levels/ISpyLevelComplete.h"
#include "levels/ISpyMenuButton.h"
#include "levels/LevelStartTextProcess.h"
#include "render/RectangleTexture.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/GUIManager.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

// Null when the screen has no layers, so callers must test the result before asking it for a
// widget.
Layer* TopLayer() { return Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer(); }

bool FirstStageFirstCycle() {
    const PlayerInfo& player = gameInfo.ActivePlayer();
    return player.stage == 1 && player.cycle == 1;
}

}  // namespace

// Stores the score that "Restart" goes back to. A level resumed with artefacts already placed
// enters STATE_PLAY without this call, so the score stored at its first start is kept.
void ISpyBonusField::StartPlay() {
    _gameState = STATE_PLAY;
    PlayerInfo& player = gameInfo.ActivePlayer();
    player.lastScore = player.score;
}

// Also called by LoadLevel when no training is due. The timer for the tip about hints starts only
// if that tip has not been shown yet, and PlayStateWork counts it.
void ISpyBonusField::FinishTraining() {
    _trainState = TRAIN_ALL_MESSAGES_SHOWN;
    gameInfo.SetTrainedBonus();
    if (!gameInfo.IsHintShow("BonusHintExists")) {
        _hintExistsTimerOn = true;
        _hintExistsTime = 0.0f;
    }
}

// False while another layer lies over the field. The intro and the statistics wait for it, so they
// do not start beneath an open window.
bool ISpyBonusField::IsOnTopLayer() const {
    Layer* top = TopLayer();
    return top && top->IsWidgetExists("GameField");
}

void ISpyBonusField::HideTrainWindow() {
    // The player may have closed the tip already: then there is nothing to hide.
    Layer* top = TopLayer();
    if (top && top->IsWidgetExists("TrainWindow")) top->getWidget("TrainWindow")->AcceptMessage(Message("Hide"));
}

// Moves the state machine on, then updates the level's parts. While paused, only the menu button
// and the slots' clock run, so _levelTime and the hint's phases stand still.
void ISpyBonusField::Update(float dt) {
    if (_gameState == STATE_DIE || !IsLoaded()) return;
    _menuButton->Update(dt);
    if (_isPaused) {
        _assembledArtefacts.AdvanceClock(dt);
        return;
    }
    switch (_gameState) {
        case STATE_INIT:
            // Artefacts from an earlier visit skip the start text and StartPlay, so the stored
            // restart score is not overwritten with the points earned since.
            if (gameInfo.HasUsedArtefacts()) {
                _assembledArtefacts.UnlockAll();
                _gameState = STATE_PLAY;
            } else if (gameInfo.IsFirstStageFirstCycle() && gameInfo.IsTrainedBonus()) {
                StartPlay();
                _assembledArtefacts.UnlockAll();
            } else {
                if (std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("StartLevel"))
                    layer->AddProcess(std::make_shared<LevelStartTextProcess>(Point(500, 300), gameInfo.getStage(),
                                                                              gameInfo.GetRound(), "Bonus"));
                Sound::soundSystem.PlaySample("StartLevel");
                _gameState = STATE_INTRO;
                // The slots stay locked while the start text runs. STATE_INTRO or the training
                // windows unlock them later.
                _assembledArtefacts.LockAll();
            }
            break;
        case STATE_INTRO: {
            std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("StartLevel");
            // Waits until the start text has gone and no other layer covers the field.
            if ((layer && layer->HasProcesses()) || !IsOnTopLayer()) break;
            if (gameInfo.HasUsedArtefacts()) {
                _gameState = STATE_PLAY;
                _assembledArtefacts.UnlockAll();
            } else if (_trainState == TRAIN_NO_MESSAGES_SHOWN) {
                // The slots are left locked on purpose of the training: further down in this same
                // call the state is STATE_PLAY with no message shown, so the first training window
                // opens at once.
                StartPlay();
            } else if (_trainState == TRAIN_ALL_MESSAGES_SHOWN) {
                Levels::GameScreens::FadeInGameTrack(gameInfo);
                // The slots are unlocked and play begins when this window closes, in
                // OnTrainWindowKilled.
                _gameState = STATE_WELCOME;
                ShowTrainWindow("Welcome-Bonus", "DescriptionBonus" + ToString(gameInfo.getStage()));
            } else {
                AssertOnce(false, "ISpyBonusField", "intro training state");
            }
            break;
        }
        case STATE_PLAY:
            if (_stat) {
                _stat->AddBonus1Time(dt);
                _stat->AddLevelTime(dt);
            }
            // This clock also times the hint, so it has to advance even when there is no
            // statistics record.
            _levelTime += dt;
            PlayStateWork(dt);
            break;
        case STATE_SHOW_CRYSTAL:
            if (_stat) _stat->AddLevelTime(dt);
            _levelTime += dt;
            break;
        case STATE_ASSEMBLE_CRYSTAL:
            if (_stat) _stat->AddLevelTime(dt);
            _levelTime += dt;
            if (_assemblingArtefacts.AreAllDone() && !_assemblingArtefacts.IsAnyShowEffect()) {
                _gameState = STATE_LEVEL_COMPLETE;
                StartLevelComplete(&_processes, "Bonus");
                ResetHover();
            }
            break;
        case STATE_LEVEL_COMPLETE: {
            std::shared_ptr<ISpyProcessesLayer> layer = ProcessLayer("LevelComplete");
            // A missing layer counts as finished, so the level cannot get stuck here.
            // ShowStatistics may decline while another layer is on top, and is then tried again on
            // the next update.
            if (!layer || !layer->HasProcesses()) ShowStatistics();
            break;
        }
        default:
            break;
    }
    // A window or a message may have released the level meanwhile.
    if (!IsLoaded()) return;
    if (_trainState == TRAIN_NO_MESSAGES_SHOWN && _gameState == STATE_PLAY) {
        Levels::GameScreens::FadeInGameTrack(gameInfo);
        _trainState = TRAIN_HELLO;
        ShowTrainWindow("Train-Bonus-Hello", "");
    }
    // Tested again after each call that can open a window or send a message, since the level's
    // objects may be gone by the time it returns.
    if (!IsLoaded()) return;
    _fader.Update(dt);
    if (!IsLoaded()) return;
    _items->Update(dt);
    _regions->Update(dt);
    _processes.Update(dt);
    _assemblingArtefacts.Update(dt);
    _assembledArtefacts.Update(dt);
    if (_gameState != STATE_STATISTICS) _hintButton->Update(dt);
    BlinkRandomArtefact(dt);
    _scroll->Update(dt);
    UpdateDragTip(dt);
    _panel.Update(dt);
}

// Runs only in STATE_PLAY: it counts towards the tip about hints, watches for the last artefact
// and moves the hint on.
void ISpyBonusField::PlayStateWork(float dt) {
    if (_hintExistsTimerOn && _trainState == TRAIN_ALL_MESSAGES_SHOWN) {
        _hintExistsTime += dt;
        if (_hintExistsTime > _inactionTimeHint) {
            _trainState = TRAIN_HINT_EXISTS;
            gameInfo.ShowHint("BonusHintExists");
            _hintExistsTimerOn = false;
            // The carried artefact is let go before the window opens, so that none is in hand
            // while the tip is read.
            if (_assembledArtefacts.IsDragging()) _assembledArtefacts.DropCaptured();
            ShowTrainWindow("Train-Bonus-Hint-Exists", "");
        }
    }
    std::shared_ptr<ISpyProcessesLayer> ticks = ProcessLayer("SmallTickAlphaChanger");
    // The crystal waits for the last tick to finish fading in the panel. Without that layer there
    // is nothing to wait for.
    if (_assembledArtefacts.AreAllPlaced() && (!ticks || !ticks->HasProcesses())) {
        _gameState = STATE_SHOW_CRYSTAL;
        _fader.Start(_delayAfterLastUse);
        ResetHover();
    }
    UpdateHint();
}

// Takes the hint through its phases by the level time since it started. With the default flight of
// 2.0, a hint begun at 30 reaches its region after 32, begins landing after 34.5 and ends after
// 35. The phases are tested one after another, so a single long frame can pass through several of
// them.
void ISpyBonusField::UpdateHint() {
    if (_hintState == HINT_NOSHOW) return;
    const float e = _levelTime - _hintStartTime;
    EffectsContainer* particle = _effects.Get("HintParticle");
    if (_hintState == HINT_FLIGHT) {
        if (e <= _hintFlightTime) {
            const float t = e / _hintFlightTime;
            if (particle && particle->At(0)) {
                // The cast cuts the position to whole units, so 250.7 is drawn at 250.
                particle->At(0)->posX = static_cast<float>(static_cast<int>(_hintPathX.getGlobalFrame(t)));
                particle->At(0)->posY = static_cast<float>(static_cast<int>(_hintPathY.getGlobalFrame(t)));
            }
        } else {
            // The flight is over: the artefact's region becomes the current one, and the glow is
            // placed at the centre of its outline if it has one.
            if (_hintSlot) _regions->SetCurrentByArtefact(_hintSlot->GetArtefactId());
            _hintState = HINT_REGION;
            EffectsContainer* shown = _effects.Get("ShowHint");
            if (shown && _hintRegion && _hintRegion->GetOutline()) {
                if (ParticleEffect* effect = shown->AddEffect("ISpyBonusHint")) {
                    const Point c = _hintRegion->GetOutline()->GetCenter().ToPoint();
                    effect->posX = static_cast<float>(c.x);
                    effect->posY = static_cast<float>(c.y);
                    effect->Reset();
                }
            }
            Sound::soundSystem.PlaySample("hint_ispy");
            if (particle) particle->FinishAll();
        }
    }
    if (_hintState == HINT_REGION && e > HINT_LANDING_TIME) {
        if (_hintSlot) _hintSlot->StopLevitation();
        _hintState = HINT_LANDING;
    }
    if (_hintState == HINT_LANDING && e > HINT_END_TIME) {
        // The hint is over only here, and until then MouseMove gives no hover to the regions and
        // the hint button.
        _hintState = HINT_NOSHOW;
        _assembledArtefacts.UnlockAll();
        _regions->StopPulse();
    }
}

// Returns true only when the hint has really started. The "ShowHint" handler restarts the button
// on true alone, so a refused hint does not use up the button.
bool ISpyBonusField::StartHint() {
    if (!gameInfo.IsHintShow("ISpyHintExists")) gameInfo.ShowHint("ISpyHintExists");
    _hintExistsTimerOn = false;
    Assert(_hintState == HINT_NOSHOW);
    // With an artefact in hand the press only lets it go; the player has to ask again for the
    // hint.
    if (_assembledArtefacts.IsDragging()) {
        _assembledArtefacts.DropCaptured();
        return false;
    }
    ISpyArtefactsAssembled::Slot slot = _assembledArtefacts.GetRandomNormalSlot();
    if (!slot) return false;
    // A panel artefact the level has no place for cannot be pointed at: no hint.
    ISpyRegion* region = _regions->GetRegionByArtefact(slot->GetArtefactId());
    if (!region) return false;
    // Slot and region are stored together, only after both are found, since UpdateHint uses the
    // slot for the levitation and the region for the glow.
    _hintSlot = slot;
    _hintRegion = region;
    EffectsContainer* particle = _effects.Get("HintParticle");
    if (particle) {
        ParticleEffect* effect = particle->AddEffect("ArtefactFlame" + ToString(gameInfo.getStage()));
        if (effect) {
            effect->posX = static_cast<float>(_hintButton->GetPos().x);
            effect->posY = static_cast<float>(_hintButton->GetPos().y);
        }
    }
    const Point cell = slot->GetCenterPoint();
    _hintPathX.Clear();
    _hintPathY.Clear();
    // The path has three keys: the hint button, a fixed point at 250, 145 and the centre of the
    // slot. x and y are separate splines read at the same t, so both need the same number of keys.
    for (float x : {static_cast<float>(_hintButton->GetPos().x), 250.0f, static_cast<float>(cell.x)}) _hintPathX.addKey(x);
    for (float y : {static_cast<float>(_hintButton->GetPos().y), 145.0f, static_cast<float>(cell.y)}) _hintPathY.addKey(y);
    _hintPathX.CalculateGradient(false);
    _hintPathY.CalculateGradient(false);
    if (_stat) _stat->AddBonus1Hint();
    slot->StartLevitation(_hintFlightTime, true);
    _hintState = HINT_FLIGHT;
    // Taken from the level's own clock, the one UpdateHint compares with, so a pause does not
    // shorten the hint.
    _hintStartTime = _levelTime;
    return true;
}

// During the items lesson a random artefact shines together with its region, showing which belongs
// to which. A new random delay is drawn after each blink, so the rhythm varies.
void ISpyBonusField::BlinkRandomArtefact(float dt) {
    if (_trainState != TRAIN_ITEMS) return;
    _blinkTime += dt;
    if (_blinkTime <= _blinkDelay) return;
    _blinkTime = 0.0f;
    _blinkDelay = RandomFloat(_constants.GetFloat("RandomBlicDelayMin"), _constants.GetFloat("RandomBlicDelayMax"));
    ISpyArtefactsAssembled::Slot slot = _assembledArtefacts.GetRandomNormalSlot();
    AssertOnce(slot.get() != NULL, "ISpyBonusField", "artefact.get() != NULL");
    if (!slot) return;
    slot->StartShine();
    if (ISpyRegion* region = _regions->GetRegionByArtefact(slot->GetArtefactId())) region->StartFlash();
}

// Shows the drag lesson once the player has waited too long. The timer is switched off first so
// the tip comes once, and a carried artefact goes back before the training artefact is unlocked.
void ISpyBonusField::UpdateDragTip(float dt) {
    if (!_tutorialTimerOn || _trainState != TRAIN_ALL_MESSAGES_SHOWN) return;
    _tutorialTime += dt;
    if (_tutorialTime <= _inactionTimeTutorial) return;
    _tutorialTimerOn = false;
    if (_assembledArtefacts.IsDragging()) _assembledArtefacts.ReturnCaptured();
    _trainState = TRAIN_DRAG;
    _assembledArtefacts.UnlockTrainArtefact();
    ShowTrainWindow("Train-Bonus-Drag", "");
}

void ISpyBonusField::SkipTraining() {
    // Training that is already over is left alone, so the hint timer is not started afresh.
    if (_trainState == TRAIN_ALL_MESSAGES_SHOWN) return;
    if (_trainState == TRAIN_ITEMS) _assembledArtefacts.StopLevitation();
    // The state is changed here at once, so a "TrainWindowKilled" that arrives afterwards goes to
    // the fader instead of opening the next lesson.
    FinishTraining();
    _assembledArtefacts.UnlockAll();
    gameInfo.SetTrainedBonus();
}

// Each closed window leads to the next step: hello, then items, then free play with the drag timer
// running. If that timer runs out, the drag and use lessons follow, and play goes on from there.
void ISpyBonusField::OnTrainWindowKilled() {
    if (_gameState == STATE_WELCOME) {
        StartPlay();
        if (_trainState == TRAIN_ALL_MESSAGES_SHOWN) _assembledArtefacts.UnlockAll();
        return;
    }
    switch (_trainState) {
        case TRAIN_HELLO:
            _trainState = TRAIN_ITEMS;
            _blinkTime = 0.0f;
            _blinkDelay = RandomFloat(_constants.GetFloat("RandomBlicDelayMin"), _constants.GetFloat("RandomBlicDelayMax"));
            _assembledArtefacts.LockAll();
            _assembledArtefacts.StartCollectedFlash();
            ShowTrainWindow("Train-Bonus-Items", "");
            break;
        case TRAIN_ITEMS:
            _regions->StopPulse();
            FinishTraining();
            _assembledArtefacts.UnlockAll();
            // From here the player is left to try alone; UpdateDragTip opens the drag lesson only
            // if nothing is placed in time.
            _tutorialTime = 0.0f;
            _tutorialTimerOn = true;
            break;
        case TRAIN_DRAG:
            _trainState = TRAIN_USE;
            ShowTrainWindow("Train-Bonus-Use", "");
            // Marks the place of the training artefact, the one UpdateDragTip unlocked, so the
            // player sees where it goes.
            _regions->SetCurrentByArtefact(_constants.GetString("TrainArtefactId"));
            break;
        case TRAIN_USE:
            FinishTraining();
            _assembledArtefacts.UnlockAll();
            gameInfo.SetTrainedBonus();
            break;
        case TRAIN_HINT_EXISTS:
            // The slots need no unlocking and the timer no restart: the tip about hints opened in
            // free play, with its timer already off.
            _trainState = TRAIN_ALL_MESSAGES_SHOWN;
            break;
        case TRAIN_NO_MESSAGES_SHOWN:
        case TRAIN_ALL_MESSAGES_SHOWN:
            // No lesson was open in these states, so the window is taken to belong to the fader's
            // crystal show.
            _fader.OnTrainWindowKilled();
            break;
        default:
            break;
    }
}

// May be asked for by a click or by Update. If another layer is on top it leaves the state as it
// is, so a later call can still succeed.
void ISpyBonusField::ShowStatistics() {
    Assert(_gameState == STATE_LEVEL_COMPLETE);
    if (!IsOnTopLayer()) return;
    // Set before the bonus is added, so that neither Update nor a further click can add it a
    // second time.
    _gameState = STATE_STATISTICS;
    if (_stat) AddScore(_stat->GetAccuracyBonus());
    HandOffStatistics();
}

// The slot count can stand for the placed artefacts because a level is completed only after all of
// them are placed. The level type is given to the statistics widget before the message that shows
// it.
void ISpyBonusField::HandOffStatistics() {
    gameInfo.SetArtefactsPlaced(_assembledArtefacts.SlotCount());
    Layer* statistics = Core::guiManager.getLayer("Statistics");
    Widget* panel = statistics && statistics->IsWidgetExists("GameStatistics") ? statistics->getWidget("GameStatistics")
                                                                               : nullptr;
    if (panel) panel->AcceptMessage(Message("SetLevelType", "TYPE_BONUS_QUEST"));
    Assert(Core::mainScreen.getMainLayerName() == "ISpyBonusField");
    Core::messageManager.putMessage(Message("ShowStatistics"));
}

void ISpyBonusField::ReloadRegions() {
    if (_regions) _regions->Reload(_regionFile);
}

// The release must come first, because LoadLevel asserts that no level is loaded.
void ISpyBonusField::ReloadLevel() {
    ReleaseResources();
    LoadLevel();
}

// Plays one step for the developer: it places the next free artefact, or finds the next crystal
// piece. It does nothing while training is under way.
void ISpyBonusField::DevShortcut() {
    _hintExistsTimerOn = false;
    if (_trainState != TRAIN_ALL_MESSAGES_SHOWN) return;
    if (_gameState == STATE_PLAY) {
        _tutorialTimerOn = false;
        ReloadRegions();
        _assembledArtefacts.CaptureFirstNormal();
        if (!_assembledArtefacts.IsDragging()) return;
        // A panel artefact without a place in this level is put back, not placed.
        if (!_regions->GetRegionByArtefact(_assembledArtefacts.GetCapturedArtefactId())) {
            _assembledArtefacts.ReturnCaptured();
            return;
        }
        // Uses the region by the artefact's id, with no mouse position involved. As in
        // PlacedByDrop, the points are counted before the hit is added to the run.
        _regions->UseRegion(_assembledArtefacts.GetCapturedArtefactId());
        OnArtefactPlaced();
        if (_stat) _stat->AddBonus1Hit();
    } else if (_gameState == STATE_ASSEMBLE_CRYSTAL) {
        _items->FindNextItem();
    }
}

// The '+' key works with the debug screen alone, while the other shortcuts need the developer
// option. Keys are accepted on a released level too, which lets '*' and '/' load one again.
void ISpyBonusField::HandleKey(int key) {
    if (gameInfo.getDebugScreen() != 0 && key == '+') DevShortcut();
    if (gameInfo.getDevOption()) {
        switch (key) {
            case '+':
                DevShortcut();
                break;
            case '*': {
                gameInfo.ClearSavedData();
                const int stage = gameInfo.getStage();
                // The stages run in a ring from 1 to 7, so stage 3 leads to 4 and stage 7 back to
                // 1.
                gameInfo.setStage(stage == 7 ? 1 : stage + 1);
                gameInfo.setLevel(4);
                ReloadLevel();
                break;
            }
            case '-':
                ReloadRegions();
                if (_trainState == TRAIN_ALL_MESSAGES_SHOWN && _gameState == STATE_PLAY) {
                    // Takes back the last placement: its region is enabled again, and running
                    // score and tick animations are cleared before the slot is reset, so none of
                    // them goes on for an artefact that is no longer placed.
                    if (ISpyArtefactsAssembled::Slot last = _assembledArtefacts.FindLastPlaced()) {
                        _regions->EnableRegion(last->GetArtefactId());
                        for (const char* layer : {"ScoreLevitation", "ScoreIncreasing", "SmallTickAlphaChanger"}) {
                            if (std::shared_ptr<ISpyProcessesLayer> processes = ProcessLayer(layer)) processes->Clear();
                        }
                        _assembledArtefacts.ResetSlot(last);
                    }
                }
                break;
            case '/':
                _debugOffset = FPoint(0.0f, 0.0f);
                gameInfo.ClearSavedData();
                ReloadLevel();
                // Skips both training and the start text. The state is forced to play only if the
                // load succeeded, as a failed one must stay in STATE_DIE.
                FinishTraining();
                if (IsLoaded()) _gameState = STATE_PLAY;
                break;
            case 'q':
                HandOffStatistics();
                break;
            default:
                MoveDebugOffset(key, _debugOffset);
                break;
        }
    }
    // Escape acts as a press of the menu button, in the same states in which the mouse may press
    // it.
    if (key == 27 && CanPressMenu()) Core::messageManager.putMessage(Message("MenuButton", "press"));
}

// Dispatches on the publisher's name. What the fader, windows, items and statistics report comes
// in here, and several of these messages move _gameState on, so their order matters.
void ISpyBonusField::AcceptMessage(const Message& message) {
    const std::string word = message.getPublisher();
    // A released level only answers what may come with no level: its load and its release.
    const bool dead = _gameState == STATE_DIE || !IsLoaded();
    // "Restart" is let through so that its own branch can decide. A word missing from this list is
    // dropped on a released level and reported once.
    if (dead && word != "InitLevel" && word != "ReleaseResources" && word != "Restart" && word != "Pause" &&
        word != "Continue" && word != "KeyPress" && word != "InitCurrentLevel" && word != "SetActive") {
        AssertOnceAbout(!dead, "ISpyBonusField message on a released level", word,
                        "message \"" + word + "\" to a released bonus level");
        return;
    }
    if (word == "ReleaseResources") {
        ReleaseResources();
    } else if (word == "InitCurrentLevel" || word == "SetActive" || word == "RunArtefactCollecting" ||
               word == "Ok" || word == "ElementFlied") {
        // Nothing to do here: other parts act on these.
    } else if (word == "KeyPress") {
        HandleKey(Int::Parse(message.getData()));
    } else if (word == "Pause") {
        Assert(_isPaused == false);
        _isPaused = true;
    } else if (word == "Continue") {
        Assert(_isPaused);
        _isPaused = false;
    } else if (word == "DropArtefact") {
        if (_assembledArtefacts.IsDragging()) _assembledArtefacts.DropCaptured();
    } else if (word == "TrainWindowKilled") {
        OnTrainWindowKilled();
    } else if (word == "TrainSkipPressed") {
        SkipTraining();
    } else if (word == "ArtefactPicked") {
        if (_trainState == TRAIN_DRAG) HideTrainWindow();
    } else if (word == "InitLevel") {
        LoadLevel();
    } else if (word == "ElementFound") {
        // The level file is joined to the element's name, so that elements of the same name in two
        // levels count as different hits.
        if (_stat) _stat->AddHit(gameInfo.GetBonusLevelFile() + "#" + message.getData());
    } else if (word == "Fader faded everything") {
        ShowCrystalPieces();
    } else if (word == "Fader finished") {
        Assert(_gameState == STATE_SHOW_CRYSTAL);
        gameInfo.SetTrainedBonusCrystal();
        _gameState = STATE_ASSEMBLE_CRYSTAL;
        // UpdateHint runs only in STATE_PLAY, so a hint cut short by the crystal show would never
        // end by itself and would keep blocking the mouse hover.
        _hintState = HINT_NOSHOW;
    } else if (word == "ShowHint") {
        Layer* top = TopLayer();
        const bool tipOpen = top && top->IsWidgetExists("TrainWindow");
        // In the crystal phase the items give the hint, and in play StartHint does. An open tip is
        // closed by pressing its button through a message, and the hint button restarts only when
        // a hint was given.
        if (_gameState == STATE_ASSEMBLE_CRYSTAL) {
            if (!_items->ShowHint()) {
                Log::WriteError("Can't find crystal part!");
                return;
            }
            if (tipOpen) Core::messageManager.putMessage(Message("Train-OK", "press"));
            if (_stat) _stat->AddHint();
            _hintButton->Restart(true);
        } else if (_gameState == STATE_PLAY) {
            if (tipOpen) Core::messageManager.putMessage(Message("Train-OK", "press"));
            if (StartHint()) _hintButton->Restart(true);
        }
    } else if (word == "Crystal breaking started") {
        _assembledArtefacts.FinishPlaced();
        _assemblingArtefacts.Show();
        _scroll->StartMoving();
        _panel.StartShowCount();
    } else if (word == "Crystal-is-now-ours") {
        _assemblingArtefacts.HideCrystalIsOursMessage();
    } else if (word == "Crystal assembled") {
        Assert(_gameState == STATE_ASSEMBLE_CRYSTAL);
        _gameState = STATE_LEVEL_COMPLETE;
        StartLevelComplete(&_processes, "Bonus");
        ResetHover();
    } else if (word == "Statistics finished") {
        // The end of the level runs through messages: after the statistics the crystal flies off
        // and the level is recorded as complete, and once it has flown away a Lua function does
        // the cross-fade.
        _assemblingArtefacts.StartFly();
        gameInfo.CompleteLevel();
    } else if (word == "Crystal flied away") {
        CallLuaFunction("BonusCrossFade");
    } else if (word == "OnShowWindow") {
        ResetHover();
    } else if (word == "Restart") {
        // Once the level is won (or released) there is nothing to start again: the score and progress stay.
        if (!CanPressMenu()) {
            Assert(CanPressMenu());
            return;
        }
        // Score and saved data are put back before loading, because LoadLevel copies the player's
        // score to the counter and reads the used artefacts to choose the starting state.
        gameInfo.setScore(gameInfo.GetLastScore());
        gameInfo.ClearSavedData();
        ReleaseResources();
        LoadLevel();
    } else {
        AssertOnceAbout(false, "ISpyBonusField message", word, "message \"" + word + "\" to the bonus field");
    }
}
