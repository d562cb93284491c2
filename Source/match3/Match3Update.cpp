// The field's frame: the clock, the intro, the chips' motion, matching and the collapse, the hints.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/MessageManager.h"
#include "core/Random.h"
#include "fx/AnimatedLetterText.h"
#include "sound/SoundSystem.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "match3/FieldEffects.h"
#include "match3/Match3.h"
#include "levels/GameRain.h"
#include "state/GameInfo.h"
#include "state/UsersGameExp.h"
#include "ui/HandButton.h"
#include "ui/HandButtonContainer.h"
#include "ui/ScreenImpl.h"
#include "ui/ToolTip.h"
#include "ui/TutorialWindow.h"

namespace {

constexpr float kPi = 3.14159265f;
// These periods are compared with sums of scaled frame time, so a changed _timeScale stretches or
// shortens them too.
constexpr float kHoverBlinkPeriod = 1.5f;
constexpr float kHintDelay = 10.0f;
constexpr float kBlinkWavePeriod = 10.0f;

}  // namespace

// Runs one frame in a fixed order. Chips move before matching is looked at, so a chip that stops
// is matched in the same frame, and removed chips are cleared just before, so the test for an
// empty removed list is up to date.
void Match3::Update(float dt) {
    if (_destroying) return;
    if (_previewMode) {
        // The preview's clock is the real one: a slowed game still changes its pictures in time.
        _previewTimer -= dt;
        if (_previewTimer < 0.0f) {
            _previewTimer = 30.0f + int(RandomUnit() * 29.999);
            Levels::GameRain::RunNextScreensaverBG(gameInfo);
        }
        return;
    }
    if (_paused || !_state.levelLoaded) return;
    // Written as a negation so that NaN is caught along with zero and negative steps. The frame
    // still runs, with no time passing.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    const float t = dt * _timeScale;

    _state.slowClock += 0.8f * t;
    _scoreShown[0].Update(t);
    _scoreShown[1].Update(t);
    UpdateClock(t);
    // The splashes are the bar's own sparks: they slide away with its panel.
    _fieldPanels.timeBar.StartSplashes(_fieldPanels.timeBar.particles);
    if (_state.levelEndSequence) _state.levelEndTimer -= t;
    UpdateArtefactFlash(t);
    _sun.Meter().Update(t);
    UpdateSunSectors();
    UpdateHover(t);
    UpdateSunRing();
    _flow.UpdateIntro(t);
    if (_letterTitle && _state.titleRunning && !_letterTitle->IsFinished()) _letterTitle->Update(t);
    UpdateLook(t);
    if (_assembling) _assembling->Update(t);
    if (_assembled) _assembled->Update(t);
    if (_eyeToolTip) _eyeToolTip->Update(t);
    if (_timeToolTip) _timeToolTip->Update(t);
    if (_sunToolTip) _sunToolTip->Update(t);
    if (_bonusToolTip) _bonusToolTip->Update(t);
    for (auto& list : _buttons) {
        for (HandButton* button : list->Buttons()) button->Update(t);
    }
    _state.animationClock += t;
    UpdateBonusHint(t);
    UpdateBonusDrag(t);
    UpdatePendingParticles(t);
    const bool tutorialIdle = !_tutorialWindow || _tutorialWindow->GetState() == TutorialWindow::HIDDEN;
    // The wait for a hint counts only time in which the player could move: no refill, selected
    // bonus, open tutorial or busy field.
    if (!_state.refillPending && _bonus.Selected() < 0 && tutorialIdle && !_state.fieldBusy) _state.hintTime += t;
    UpdateHint(t);
    if (!_flow.IsSliding()) _flow.Time().Update(t);
    // The multiplier sinks faster the higher it stands, as the three steps add up. From 1.5 with t
    // = 0.1 it goes to 1.485, then 1.465, then about 1.412. The floor of 1 catches the last step.
    if (_state.comboMultiplier > 1.0f) _state.comboMultiplier -= 0.15f * t;
    if (_state.comboMultiplier > 1.1f) _state.comboMultiplier -= 0.2f * t;
    if (_state.comboMultiplier > 1.2f) _state.comboMultiplier -= 2.0f * (_state.comboMultiplier - 1.2f) * t;
    _state.comboMultiplier = std::max(_state.comboMultiplier, 1.0f);
    UpdateHurryUp();
    _fieldPanels.Update(*this, t);
    _fieldEffects.UpdatePass(t);
    _screenEffects.UpdatePass(t);
    UpdateTutorials();
    // Lowered after UpdateTutorials has run, so a delay that ends now lets a tutorial open on the
    // next frame.
    if (_tutorialDelay > 0.0f) _tutorialDelay -= t;
    UpdateChips(t);
    UpdateBlinkWave(t);
    UpdateRemovedChips(t);
    UpdateMatchingAndCollapse(t);
    // Chips landing together only raise a flag, so one knock is heard per frame.
    if (_grid.Context().chipKnock) {
        _grid.Context().chipKnock = false;
        Sound::soundSystem.PlaySample("ChipKnock");
    }
    if (_tutorialWindow) _tutorialWindow->Update(t);
    if (_state.restoredLevel && !_state.restartQuestQueued) {
        // Marked before the layer is checked: in "CrossCycle" the question is not sent now and is
        // not tried again later.
        _state.restartQuestQueued = true;
        if (Core::mainScreen.getMainLayerName() != "CrossCycle") {
            Core::messageManager.putMessage(Message("ShowRestartQuest"));
        }
    }
    if (_state.timerRunning && !_state.levelOver) {
        // The background gets its place as a share of the cycle, so 30 in a cycle of 120 is sent
        // as 0.25.
        SendToBackground(Message("SetTime", std::to_string(_bgPosition / _bgCycle)));
        _bgPosition += t;
    }
}

// In relaxed mode only the label is updated: nothing counts down, and the level cannot be lost to
// time here.
void Match3::UpdateClock(float t) {
    const bool relaxed = gameInfo.getRelaxedMode();
    _flow.UpdateRelaxedLabel(t, relaxed);
    if (relaxed) return;
    const bool tutorialShown = _tutorialWindow && _tutorialWindow->GetState() == TutorialWindow::SHOWN;
    if (_state.timerRunning && !_state.levelOver && !tutorialShown) {
        _flow.CountDown(t);
        // Asked for once, when less than half the level's time is left: below 60 for a level of
        // 120.
        if (!_state.timerTutorialQueued && _flow.Time().Current() < 0.5f * _flow.LevelTime() &&
            (_tutorialWindow ? !_tutorialWindow->IsHintDone("TutorialTimer") : false)) {
            RequestTutorial("TutorialTimer", FPoint(517.0f, 94.0f), 0);
            _state.timerTutorialQueued = true;
        }
    }
    // A level whose pieces are all out is not lost to the clock while they fly home.
    if (_flow.IsTimeOut() && !_state.fieldBusy && _state.piecesInFlight.empty() && !_state.levelOver) {
        LevelRecord().Failed += 1;
        FinishLevel(1);
    }
}

void Match3::UpdateHover(float t) {
    _state.hoverTimer += t;
    if (_state.hoverTimer <= kHoverBlinkPeriod) return;
    // Restarted before the checks below, so a blink that is not allowed now is skipped until the
    // next period.
    _state.hoverTimer = 0.0f;
    if (_state.hover.x < 0 || _state.fieldBusy || _editor || _state.levelOver || _bonus.Selected() >= 0) return;
    if (!Field::ValidCell(_state.hover.x, _state.hover.y)) return;
    Square& sq = _grid.At(_state.hover.x, _state.hover.y);
    if (sq.IsCellWithChip()) sq.chip->Blink(0.0f);
}

// The panels slide back after a look at the background in the reverse order they left: the bottom one,
// the sides, then the buttons fade in. They ride on the intro's offsets, so everything that follows the
// panels follows them here too.
void Match3::UpdateLook(float t) {
    Match3Parts::FieldPanels& look = _fieldPanels;
    const float b = 0.7f * t;
    // The middle entry goes first: timer 1 drives the vertical slide, timer 0 the horizontal one
    // and timer 2 the fade.
    float* order[3] = {&look.slideBackTimers[1], &look.slideBackTimers[0], &look.slideBackTimers[2]};
    for (int k = 0; k < 3; ++k) {
        float& timer = *order[k];
        if (timer <= 0.0f) continue;
        timer = std::max(timer - b, 0.0f);
        // The sine eases the slide out: at 0.5 the panel is 100 away, at 0 it is home. The fade
        // below uses a cosine and so rises from 0 at 0.3 to 1 at the end.
        if (k == 0) look.verticalSlide = 100.0f * std::sin(timer * (kPi / 2) / 0.5f);
        if (k == 1) look.horizontalSlide = 300.0f * std::sin(timer * (kPi / 2) / 0.7f);
        if (k == 2) look.firstFade = std::cos(timer * (kPi / 2) / 0.3f);
        // Only the first timer still running advances in a frame, which keeps the stages one after
        // another.
        break;
    }
    _flow.AddPanelOffsets(look.horizontalSlide, look.verticalSlide);
}

void Match3::UpdateHint(float t) {
    if (_state.hintTime <= kHintDelay || _state.hintShown || _state.levelOver) return;
    // This also restarts the hint clock, so after a failed search the next attempt waits the full
    // delay again.
    FindHint();
    if (_state.hintFirst.x < 0) return;
    _state.hintShown = true;
    // The added 1 counts both ends: columns 2 and 3 give a width of two cells, and the equal rows
    // a height of one.
    const Point size((_state.hintSecond.x - _state.hintFirst.x + 1) * Field::CELL, (_state.hintSecond.y - _state.hintFirst.y + 1) * Field::CELL);
    _fieldEffects.Add(FieldEffects::HintFrame(*this, Rect(_state.hintFirst.x * Field::CELL, _state.hintFirst.y * Field::CELL,
                                                          size.x, size.y),
                                              10.0f, _state.hintFirst, _state.hintSecond, 0));
    Sound::soundSystem.PlaySample("Hint");
}

// Closes the frame by its effect name and restarts the wait, so the next hint comes a full delay
// after this call.
void Match3::HideHint() {
    _state.hintShown = false;
    _state.hintTime = 0.0f;
    _fieldEffects.Close("SimpleFrame");
}

void Match3::UpdateHurryUp() {
    if (_state.hurryUpShown || _state.levelOver || !_flow.IsHurryUpTime()) return;
    // Set at once, because the condition may hold for many frames and the warning should appear
    // only the first time.
    _state.hurryUpShown = true;
    const Point& origin = _grid.Origin();
    _fieldEffects.Add(FieldEffects::LetterText(*this, Text("HarryUpTimeIsOut"), Point(525 - origin.x, 100 - origin.y),
                                               0.2f, 6, "TimeIsOut"));
    Sound::soundSystem.PlaySample("TimeUp");
}

void Match3::UpdateChips(float t) {
    // The chips are not updated until the start sequence allows it.
    if (!_flow.UpdateChipStart(t, _state.levelEndSequence)) return;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Chip* chip = _grid.At(i, j).chip.get();
            if (!chip) continue;
            const int events = chip->Update(t);
            if (events & Chip::MOTION_ENDED) {
                // A chip at rest may complete a match or leave room to fall, so the matching step
                // has to look again.
                _state.collapsePending = true;
                if (chip == _grid.Selected()) Deselect();
            }
        }
    }
}

void Match3::UpdateBlinkWave(float t) {
    _state.blinkWaveTimer += t;
    if (_state.blinkWaveTimer <= kBlinkWavePeriod) return;
    _state.blinkWaveTimer = 0.0f;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Chip* chip = _grid.At(i, j).chip.get();
            // The delay grows with i and falls with j, so the blink sweeps across diagonally: cell
            // (0,0) waits 1.1, (1,0) waits 1.2 and (0,1) waits 1.0.
            if (chip && chip->GetState() == Chip::IDLE && chip->getType() >= 0) chip->Blink(float(i + 11 - j) * 0.1f);
        }
    }
}

void Match3::UpdateRemovedChips(float t) {
    auto& removed = _grid.Removed();
    for (auto it = removed.begin(); it != removed.end();) {
        Chip* chip = it->get();
        const int events = chip->Update(t);
        if (events & Chip::REACHED_SUN) Sound::soundSystem.PlaySample("SunAdd");
        if (!chip->IsRemoved()) {
            ++it;
            continue;
        }
        Assert(_grid.Selected() != chip);
        // Counted before the erase, which destroys the chip. Negative types such as debris and
        // artefact pieces do not add to the player's tiles.
        if (chip->getType() >= 0) gameInfo.ActivePlayer().tiles += 1;
        it = removed.erase(it);
    }
}

// Closes the loop behind chains: a stopped chip requests this pass, matches empty squares, and the
// collapse sets chips moving that will request it again.
void Match3::UpdateMatchingAndCollapse(float t) {
    if (!_state.fieldBusy && !_state.levelEndSequence && _state.collapsePending && !_editor) {
        const bool found = FindMatches();
        if (found && gameInfo.getHintsEnabled() && !gameInfo.IsHintShow("TutorialPieces")) {
            RequestTutorial("TutorialPieces", FPoint(0.0f, 0.0f), 0);
        }
        // Asked only when no chip is still leaving, since matches just found put their chips in
        // that list and the field is about to change.
        if (_grid.Removed().empty()) CheckNoMoves();
    }
    if (!_state.fieldBusy && !_state.levelEndSequence && !_editor) CollectBottomChips();
    // Tested again because the steps above can make the field busy, as a reshuffle does. The
    // pending request then survives until the field is released.
    if (_state.fieldBusy || _editor) return;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) {
            Square& sq = _grid.At(i, j);
            if (sq.removalWait <= 0.0f) continue;
            sq.removalWait -= t;
            // A wait that runs out asks for the collapse, so an emptied square stays open briefly
            // before chips drop into it.
            if (sq.removalWait <= 0.0f) {
                sq.removalWait = 0.0f;
                Assert(!sq.chip);
                _state.collapsePending = true;
            }
        }
    }
    if (_state.collapsePending) Collapse();
    // One pass serves every request raised this frame; chips set moving by the collapse raise a
    // new one when they stop.
    _state.collapsePending = false;
}
