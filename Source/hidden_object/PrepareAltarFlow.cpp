// The altar level's frame update, tutorial, ceremony and messages.
#include "artefacts/ISpyArtefactAssembled.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyLayers.h"
#include "hidden_object/ISpyRegions.h"
#include "hidden_object/PrepareAltarLevel.h"
#include "levels/MenuEffectFile.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyStat.h"
#include "ui/ISpyTrainWindow.h"
#include "ui/Layer.h"
#include "ui/ScreenImpl.h"

namespace {

Layer* TopLayer() { return Core::mainScreen.Layers().empty() ? nullptr : Core::mainScreen.GetTopLayer(); }

bool GameFieldOnTop() {
    Layer* top = TopLayer();
    return top && top->IsWidgetExists("GameField");
}

}  // namespace

void PrepareAltarLevel::HideTrainWindow() {
    Layer* top = TopLayer();
    if (top && top->IsWidgetExists("TrainWindow")) top->getWidget("TrainWindow")->AcceptMessage(Message("Hide"));
}

void PrepareAltarLevel::FinishLevel() {
    // Only the closing window of a played level gets here: a release through the menu never does.
    if (_finished || !_completed) return;
    // Update comes here on each frame spent in STATE_DIE, so this flag is what keeps the log from
    // being saved and KillMe from being posted again.
    _finished = true;
    if (_stat) _stat->SaveLog();
    Core::messageManager.putMessage(Message("KillMe"));
    gameInfo.SetNeedShowAltarTip(true);
}

// The amulet goes first, because the charge is then updated against its new state. A true result
// from the amulet marks the moment for the glow at its centre and the finish window. The charge
// returns how many flashes began in this frame, and each gets its own sample.
void PrepareAltarLevel::UpdateFlashes(float dt) {
    if (_amulet.Update(dt)) {
        if (EffectsContainer* glow = &_amuletGlow) {
            if (ParticleEffect* effect = glow->AddEffect("LoadScreenGlow")) {
                const FPoint centre = _amulet.Centre();
                effect->posX = centre._x;
                effect->posY = centre._y;
            }
        }
        Sound::soundSystem.PlaySample("SunComplete");
        ShowTrainWindow("Train-Prepare-Finish", "");
    }
    const int started = _charge.Update(dt, _amulet);
    for (int i = 0; i < started; ++i) Sound::soundSystem.PlaySample("CrystallFlash");
}

// Works as a chain of early returns: an unloaded level does nothing, and a finished level, a
// running seal or a pause each cut off what follows. The amulet and its flashes sit above the last
// three exits, so they keep moving during a pause.
void PrepareAltarLevel::Update(float dt) {
    if (!IsLoaded()) return;
    UpdateFlashes(dt);
    if (_gameState == STATE_DIE) {
        FinishLevel();
        return;
    }
    if (_seal.IsRunning()) {
        // Yields the index of a press that has just struck, or a negative number when none did.
        // The index leads to both the imprint and the fire of that press.
        const int fired = _seal.Update(dt);
        if (fired >= 0) {
            const AltarPress& press = _seal.Presses()[static_cast<size_t>(fired)];
            if (ParticleEffect* imprint = _imprints.AddEffect("Pechat")) {
                imprint->posX = static_cast<float>(press.centre.x + press.imprintOffset.x);
                imprint->posY = static_cast<float>(press.centre.y + press.imprintOffset.y);
                // The numbers are emitter indexes within the imprint effect, tinted with the press
                // colour brought from 0-255 to 0-1, so 51 becomes 0.2. The test for n >= 0 comes
                // before the cast, which would turn -1 into a huge index.
                for (const int n : press.numbers) {
                    const bool tinted = n >= 0 && imprint->TintEmitter(static_cast<size_t>(n), press.color.red / 255.0f,
                                                                       press.color.green / 255.0f, press.color.blue / 255.0f);
                    if (!tinted)
                        Log::WriteErrorOnce("altar-imprint-emitter", std::to_string(n), "Altar",
                                            "A seal press names emitter " + std::to_string(n) +
                                                " of the imprint \"Pechat\", which has no such emitter");
                }
            }
            StartFire(static_cast<size_t>(fired));
        }
        return;
    }
    if (_isPaused) {
        _assembled.AdvanceClock(dt);
        return;
    }
    if (_level.slide.Update(dt)) Sound::soundSystem.PlaySample("PanelSlide");
    if (_gameState == STATE_FIRST) {
        _gameState = STATE_INTRO;
        _assembled.LockAll();
        Sound::soundSystem.FadeInTrack("Altar", 2.0f, true);
    } else if (_gameState == STATE_INTRO && _level.slide.IsIn() && _trainState == TRAIN_NONE && GameFieldOnTop()) {
        // The greeting waits until the panel has slid in and the game field is in the top layer.
        // Moving to TRAIN_HELLO at once keeps the next frame from opening the window again.
        ShowTrainWindow("Train-Prepare-Hello", "");
        _trainState = TRAIN_HELLO;
    }
    if (_gameState == STATE_PLAY && _stat) _stat->AddLevelTime(dt);
    _regions->Update(dt);
    _processes.Update(dt);
    _assembled.Update(dt);
    if (_gameState == STATE_PLAY) PlayUpdate(dt);
    // PlayUpdate may have completed the level just above, so that frame's dt already counts. With
    // a delay of 1 and frames of 0.25 the ceremony starts on the fourth frame; amuletStarted keeps
    // it from starting twice.
    if (_gameState == STATE_LEVEL_COMPLETE && !_level.amuletStarted) {
        _level.completionClock += dt;
        if (_level.completionClock >= _delayAfterLastUse) {
            _level.amuletStarted = true;
            if (_ceremonyAllowed) {
                _amulet.Start();
                _charge.Reset();
            } else {
                // Amulet data short of eight sectors or paths: no flight, but the level can still be closed.
                ShowTrainWindow("Train-Prepare-Finish", "");
            }
        }
    }
    _panel.Update(dt);
    TutorialHints(dt);
    if (_level.tutorialTimerOn && _trainState == TRAIN_DONE) {
        _level.tutorialClock += dt;
        // The drag lesson comes when no artefact has been placed within the limit. The timer is
        // switched off first, and an artefact in hand goes back before the training artefact is
        // unlocked.
        if (_level.tutorialClock > _level.inactionTimeTutorial) {
            _level.tutorialTimerOn = false;
            if (_assembled.IsDragging()) _assembled.ReturnCaptured();
            _trainState = TRAIN_DRAG;
            _assembled.UnlockTrainArtefact();
            ShowTrainWindow("Train-Prepare-Drag", "");
        }
    }
    _level.shake.Update(dt);
}

void PrepareAltarLevel::PlayUpdate(float dt) {
    if (_assembled.AreAllPlaced() && !_seal.IsRunning()) {
        _gameState = STATE_LEVEL_COMPLETE;
        _level.completionClock = 0.0f;
        return;
    }
    _level.hintClock += dt;
    if (_level.hintClock > _inactionTimeHint) {
        // The clock restarts even while an artefact is dragged, so a hint that falls due then is
        // dropped and the next one is a full interval away.
        _level.hintClock = 0.0f;
        if (!_assembled.IsDragging()) {
            ISpyArtefactsAssembled::Slot notUsed = _assembled.GetRandomNormalSlot();
            Assert(notUsed.get() != NULL);
            if (notUsed) {
                if (ISpyRegion* region = _regions->GetRegionByArtefact(notUsed->GetArtefactId()))
                    region->StartFlashDelayed(0.0f);
                notUsed->StartShine();
            }
        }
    }
}

void PrepareAltarLevel::TutorialHints(float dt) {
    const float lo = _constants.GetFloat("RandomBlicDelayMin");
    const float hi = _constants.GetFloat("RandomBlicDelayMax");
    // Takes clock and delay by reference, so the two lessons keep separate timers over one body.
    // The clock is reset before a slot is looked for, so when none is found the next try also
    // waits for a new random delay.
    auto step = [&](float& clock, float& delay, bool flash) {
        clock += dt;
        if (clock <= delay) return;
        clock = 0.0f;
        delay = RandomFloat(lo, hi);
        ISpyArtefactsAssembled::Slot notUsed = _assembled.GetRandomNormalSlot();
        Assert(notUsed.get() != NULL);
        if (!notUsed) return;
        if (flash) {
            if (ISpyRegion* region = _regions->GetRegionByArtefact(notUsed->GetArtefactId())) region->StartFlash();
        }
        notUsed->StartShine();
    };
    if (_trainState == TRAIN_SLOTS) step(_level.blinkClock, _level.blinkDelay, true);
    if (_trainState == TRAIN_ITEMS) step(_level.shineClock, _level.shineDelay, false);
}

// Each closed window moves the tutorial one step: hello, items, slots, done, and later, if the
// drag lesson was started, drag, use, done. _trainState tells which lesson was on screen, so it
// has to change together with the window shown next.
void PrepareAltarLevel::OnTrainWindowKilled() {
    const float lo = _constants.GetFloat("RandomBlicDelayMin");
    const float hi = _constants.GetFloat("RandomBlicDelayMax");
    switch (_trainState) {
        case TRAIN_HELLO:
            _trainState = TRAIN_ITEMS;
            _level.shineClock = 0.0f;
            // The first shine waits 2.0 longer than the random delay alone: a draw of 1.5 gives
            // 3.5 here.
            _level.shineDelay = RandomFloat(lo, hi) + 2.0f;
            _assembled.StartCollectedFlash();
            ShowTrainWindow("Train-Prepare-Items", "");
            break;
        case TRAIN_ITEMS:
            _trainState = TRAIN_SLOTS;
            _level.blinkClock = 0.0f;
            _level.blinkDelay = RandomFloat(lo, hi);
            _regions->FlashAll();
            ShowTrainWindow("Train-Prepare-Slots", "");
            break;
        case TRAIN_SLOTS:
            _trainState = TRAIN_DONE;
            _gameState = STATE_PLAY;
            _regions->StopPulse();
            // Play begins here, and this is where the countdown to the drag lesson is armed. The
            // way out of TRAIN_USE leaves it off, so that lesson is not repeated.
            _level.tutorialTimerOn = true;
            _level.tutorialClock = 0.0f;
            _assembled.UnlockAll();
            break;
        case TRAIN_DRAG:
            _trainState = TRAIN_USE;
            ShowTrainWindow("Train-Prepare-Use", "");
            _regions->SetCurrentByArtefact(_constants.GetString("TrainArtefactId"));
            break;
        case TRAIN_USE:
            _trainState = TRAIN_DONE;
            _gameState = STATE_PLAY;
            _assembled.UnlockAll();
            break;
        case TRAIN_DONE:
            // The finish window is shown with the tutorial in TRAIN_DONE, so its closing arrives
            // here. Setting _completed lets the next Update pass through FinishLevel; a window
            // closed during normal play changes nothing.
            if (_gameState == STATE_LEVEL_COMPLETE) {
                _completed = true;
                _gameState = STATE_DIE;
            }
            break;
        default:
            break;
    }
}

void PrepareAltarLevel::HandleKey(int key) {
    if (gameInfo.getDevOption()) {
        if (key == '+') {
            _level.tutorialTimerOn = false;
            if (_trainState == TRAIN_DONE && _gameState == STATE_PLAY) {
                _assembled.CaptureFirstNormal();
                if (_assembled.IsDragging()) {
                    // The region is used while the artefact is still captured, since its id is
                    // read from the capture that PlaceCaptured ends.
                    _regions->UseRegion(_assembled.GetCapturedArtefactId());
                    PlaceCaptured();
                    CountHit();
                }
            }
        } else if (key == '-' && _trainState == TRAIN_DONE) {
            if (_gameState == STATE_LEVEL_COMPLETE && !_level.amuletStarted) {
                _gameState = STATE_PLAY;
            } else if (_gameState == STATE_PLAY) {
                if (ISpyArtefactsAssembled::Slot last = _assembled.FindLastPlaced()) {
                    // Undoes a placement: the region is enabled again, and the running tick
                    // processes and the shake are stopped so that they do not outlast the
                    // artefact.
                    _regions->EnableRegion(last->GetArtefactId());
                    if (std::shared_ptr<ISpyProcessesLayer> layer = _processes.GetLayer("SmallTickAlphaChanger"))
                        layer->Clear();
                    _assembled.ResetSlot(last);
                    _level.shake.Stop();
                }
            }
        }
    }
    if (key == 27 && IsInputAllowed()) Core::messageManager.putMessage(Message("MenuButton", "press"));
}

void PrepareAltarLevel::ReadPresses() { _seal.SetPresses(HiddenObject::ReadAltarPresses(Levels::MenuEffectFile())); }

void PrepareAltarLevel::StartFire(size_t index) {
    const std::vector<AltarPress>& presses = _seal.Presses();
    if (index >= presses.size()) return;
    const AltarPress& press = presses[index];
    if (ParticleEffect* fire = _fires.AddEffect(press.fireEffect)) {
        fire->posX = static_cast<float>(press.centre.x + press.fireOffset.x);
        fire->posY = static_cast<float>(press.centre.y + press.fireOffset.y);
    }
}

// Clears first and lights the fires in press order, because the drawing code finds the fire of a
// press by its index.
void PrepareAltarLevel::MakeFires() {
    _fires.Clear();
    for (size_t i = 0; i < _seal.Presses().size(); ++i) StartFire(i);
}

void PrepareAltarLevel::AcceptMessage(const Message& message) {
    const std::string word = message.getPublisher();
    if (word == "ReleaseResources") {
        ReleaseLevel();
    } else if (word == "InitCurrentLevel" || word == "SetActive" || word == "TrainSkipPressed" ||
               word == "RunArtefactCollecting") {
        // Other parts act on these.
    } else if (word == "KeyPress") {
        if (IsLoaded()) HandleKey(Int::Parse(message.getData()));
    } else if (word == "Pause") {
        Assert(_isPaused == false);
        _isPaused = true;
    } else if (word == "Continue") {
        Assert(_isPaused);
        _isPaused = false;
    } else if (word == "DropArtefact") {
        if (_assembled.IsDragging()) _assembled.DropCaptured();
    } else if (word == "you_win") {
        ShowTrainWindow("Train-you-win", "");
    } else if (word == "TrainWindowKilled") {
        if (IsLoaded()) OnTrainWindowKilled();
    } else if (word == "ArtefactPicked") {
        HideTrainWindow();
    } else if (word == "Ok" && (message.getData() == "down" || message.getData() == "up")) {
        // The tutorial window's own button.
    } else if (word == "InitLevel") {
        LoadLevel();
        ReadPresses();
        // A running seal lights its fires press by press, so none are made here. More than six
        // fires already burning are left as they are.
        if (!_seal.IsRunning() && _fires.Count() <= 6) MakeFires();
    } else if (word == "StartMult") {
        // Puts the panel back to the start of its slide and lifts a pause, so the level can move
        // in normally once the seal is over. Until then Update runs the seal in place of the
        // level.
        _fires.Clear();
        _level.slide = HiddenObject::AltarFrameSlide{};
        _isPaused = false;
        _seal.Start(HiddenObject::ReadAltarPresses(Levels::MenuEffectFile()));
    } else if (word == "StopBlick") {
        _seal.StopGlints();
    } else if (word == "EndMult") {
        _seal.End();
        if (_fires.Count() <= 6) MakeFires();
    } else if (word == "OnShowWindow") {
        // Moves the pointer to the corner and clears the current region, so no hover stays behind
        // the window. _regions is null while the level is released.
        _assembled.MouseMove(Point(0, 0), true);
        if (_regions) _regions->ClearCurrent(false);
    } else if (word == "Restart") {
        // The saved data goes before LoadLevel, which picks between a resumed and a new game by
        // the used artefacts it finds.
        gameInfo.ClearSavedData();
        ReleaseLevel();
        LoadLevel();
        ReadPresses();
        if (!_seal.IsRunning()) MakeFires();
    } else {
        AssertOnceAbout(false, "PrepareAltarLevel message", word, "message \"" + word + "\" to the altar level");
    }
}
