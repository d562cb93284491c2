/*
 * Drives one artefact from its missing elements to its finished state through a state machine in
 * _state, timed by _timer, which Update advances. OnElementArrived records elements, and when the
 * set is complete it chooses the sequence: with a linked panel the artefact flashes and
 * StartFlight sends it along a trajectory to Land; a crystal waits for its show effects and then
 * runs StartWave and UpdateWave. Start times are stored as readings of _timer, so elapsed time is
 * a subtraction. The processes and the panel must be set before the last element arrives, because
 * that call reads both. Found flags and wave times for the elements live in the wrapper, while
 * pictures and positions come from the artefact.
 */
#include "artefacts/ISpyArtefactAssembling.h"

#include <algorithm>

#include "artefacts/Artefact.h"
#include "artefacts/ArtefactConstants.h"
#include "artefacts/ArtefactTrajectory.h"
#include "artefacts/ArtefactWrapper.h"
#include "artefacts/ISpyArtefactAssembled.h"
#include "artefacts/ISpyArtefactsAssembled.h"
#include "artefacts/LevelMessages.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "fx/ParticleEffect.h"
#include "sound/SoundSystem.h"
#include "fx/EffectsContainer.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/LetterTextProcess.h"
#include "render/RectangleTexture.h"
#include "render/ResourceManager.h"
#include "render/SmoothTextureChanger.h"
#include "render/Text.h"
#include "state/GameInfo.h"
#include "ui/TextResources.h"
#include "ui/ToolTip.h"

namespace {

// Stands for a missing artefact: no pictures, no elements, so nothing is drawn or counted.
Artefact& NoArtefact() {
    // Built on first use and then shared by all objects that were given no artefact, so nothing
    // specific to one of them may be stored in it.
    static Artefact none(-1);
    return none;
}

// An empty id means that no picture is configured and gives null, so callers must test the result.
RectangleTexture* ResourceTexture(const std::string& id) {
    return id.empty() ? nullptr : Core::resourceManager.GetTexture(id);
}

}  // namespace

// _artefact is never null after this, so the methods below use it without a test. The crystal test
// relies on the crystal kinds being consecutive values, 2 to 5; a new kind placed between them
// would count as a crystal.
ISpyArtefactAssembling::ISpyArtefactAssembling(const ISpyConstants* constants, ISpyEffects* effects,
                                               Artefact* artefact, int showType, bool showCount, bool showSubstrate,
                                               Kind kind, bool centreShift, bool doBreakCrystal, int x, int y)
    : _constants(constants),
      _effects(effects),
      _artefact(artefact ? artefact : &NoArtefact()),
      _pArtefact(new ArtefactWrapper(artefact)),
      _pos(x, y),
      _basePos(x, y),
      _showType(showType),
      _showCount(showCount),
      _showSubstrate(showSubstrate),
      _isMatch3(kind == KIND_MATCH3),
      _isCrystal(kind >= KIND_BONUS_CRYSTAL && kind <= KIND_FADER_CRYSTAL),
      _doBreakCrystal(doBreakCrystal),
      _isBonusCrystal(kind == KIND_BONUS_CRYSTAL),
      _crystalFlyTime(kind == KIND_BONUS_CRYSTAL ? 2.5f : 0.0f) {
    _tickTexture = Core::resourceManager.GetTexture("#TickAssembled");
    _backArtefactComplete = ResourceTexture(ConstantString(constants, "BackArtefactCompleteTexture"));
    _backArtefactIncomplete = ResourceTexture(ConstantString(constants, "BackArtefactIncompleteTexture"));
    // Without an incomplete picture there is no changer, and ChangeBackToComplete then does
    // nothing.
    if (_backArtefactIncomplete) _backChanger.reset(new SmoothTextureChanger(_backArtefactIncomplete, 2.0f));

    _remaining = _artefact->GetElementCount();
    const Point circleShift = ConstantPoint(constants, "AssemblingCircleShift");
    _circlePos = Point(x + circleShift.x, y + circleShift.y);
    _centerShift = ConstantPoint(constants, "AssemblingCenterPos");
    _centerPos = Point(x + _centerShift.x, y + _centerShift.y);
    _countFont = ConstantString(constants, "AssemblingCountFont");
    _pictureShift = _artefact->GetBigShift();

    const Point& centre = _artefact->GetCenter();
    // Moves the picture so that its own centre falls on _centerPos. With x = 100, a shift of 60
    // and a centre at 40, _pos.x becomes 120, and 120 + 40 = 160 = 100 + 60. _basePos keeps the
    // unshifted point, which the caption and the hit test use.
    if (centreShift) _pos = Point(x + _centerShift.x - centre.x, y + _centerShift.y - centre.y);
    if (!_isCrystal) {
        // Built after _pos has its final value, because the tool-tip is anchored at the picture's
        // centre. Crystals get none, so code that uses _tooltip has to test it.
        _tooltip.reset(new ToolTip(GetStringResource("NoCollecting"), "#HintWindow",
                                   Point(_pos.x + centre.x, _pos.y + centre.y), Point(20, -15), Point(-22, -15), 200,
                                   true));
        _tooltip->_exclusive = true;
        _tooltip->_hideDelay = 0.05f;
    }
    // Country and help crystals stay where they stand; other kinds get a position that puts their
    // centre at (520, 330). A centre of (60, 50) gives (460, 280).
    _crystalPos = (kind == KIND_COUNTRY_CRYSTAL || kind == KIND_HELP_CRYSTAL)
                      ? _pos
                      : Point(520 - centre.x, 330 - centre.y);
    // The way out starts at the crystal's position and ends at y = 1500 with x unchanged, so the
    // crystal leaves straight up. It must be built after _crystalPos is known. The start key is
    // entered twice, so the first stretch begins and ends at the same point.
    const FPoint s(_crystalPos.x, _crystalPos.y);
    _flyAwayPath.addKey(s);
    _flyAwayPath.addKey(s);
    _flyAwayPath.addKey(FPoint(s._x, 1500.0f));
    _flyAwayPath.CalculateGradient(false);
    if (_doBreakCrystal) Assert(_isCrystal);
}

// The artefact outlives this object, so its textures are handed back here. The full pictures are
// released only if they are uploaded, since ReleaseResources may have released them already.
ISpyArtefactAssembling::~ISpyArtefactAssembling() {
    _trajectory.reset();
    Assert(_pArtefact.get() != NULL);
    if (_artefact->AreTexturesUploaded()) _artefact->ReleaseTextures();
    _artefact->ReleaseElementTextures();
    _backChanger.reset();
    _tooltip.reset();
    _assembledArt.reset();
}

// Meant to be called once, with a non-null pointer; a second call is reported but still replaces
// the first.
void ISpyArtefactAssembling::SetProcesses(ISpyProcessesLayers* processes) {
    Assert(_processes == NULL);
    Assert(processes != NULL);
    _processes = processes;
}

// Finds the slot by the artefact's id. Whether a panel is set also decides in OnElementArrived
// which finishing sequence runs; passing null removes both the panel and the slot.
void ISpyArtefactAssembling::SetAssembledPanel(ISpyArtefactsAssembled* panel) {
    _assembledPanel = panel;
    _assembledArt = panel ? panel->FindSlotById(_artefact->GetId()) : nullptr;
}

void ISpyArtefactAssembling::UploadTextures() {
    _artefact->UploadTextures();
    _artefact->UploadElementTextures();
}

void ISpyArtefactAssembling::ReleaseResources() {
    if (_artefact->AreTexturesUploaded()) _artefact->ReleaseTextures();
    _artefact->ReleaseElementTextures();
    if (EffectsContainer* dust = Effects("AssembledDust")) dust->Clear();
}

// A value outside 0 to 1 is reported and then clamped, so 1.2 is stored as 1.
void ISpyArtefactAssembling::SetAlpha(float a) {
    Assert(0.f <= a && a <= 1.f);
    _substrAlpha = std::clamp(a, 0.0f, 1.0f);
}

Point ISpyArtefactAssembling::GetArtefactCenter() const { return _artefact->GetCenter(); }

int ISpyArtefactAssembling::GetNumOfElements() const { return _artefact->GetElementCount(); }

// The offset includes the picture shift, so it follows a shift changed by DevMouseUp. An index out
// of range gives the bare shift.
Point ISpyArtefactAssembling::GetElementOffset(int i) const {
    Assert(_dragPos.x == 0 && _dragPos.y == 0);
    if (!_artefact->IsElementIndex(i)) {
        Assert(0 <= i && i < GetNumOfElements());
        return _pictureShift;
    }
    const ArtefactElement& element = _artefact->GetElement(i);
    return Point(element.x + _pictureShift.x, element.y + _pictureShift.y);
}

// The pointer leads into the artefact's own element, so the caller must not delete it. An index
// out of range gives null.
RectangleTexture* ISpyArtefactAssembling::GetElementTexture(int i) const {
    if (!_artefact->IsElementIndex(i)) {
        Assert(0 <= i && i < GetNumOfElements());
        return nullptr;
    }
    return &_artefact->GetElement(i).bigTexture;
}

// The centre is relative to the element's own corner; StartWave adds element.y to cy to place it
// in the picture.
Point ISpyArtefactAssembling::GetElementCenter(int i) const {
    if (!_artefact->IsElementIndex(i)) {
        Assert(0 <= i && i < GetNumOfElements());
        return Point();
    }
    const ArtefactElement& element = _artefact->GetElement(i);
    return Point(element.cx, element.cy);
}

std::string ISpyArtefactAssembling::GetDescription() const { return _pArtefact->GetDescription(); }

std::string ISpyArtefactAssembling::GetStateName() const {
    switch (_state) {
    case STATE_SHOW: return "STATE_SHOW";
    case STATE_FLY: return "STATE_FLY";
    case STATE_DONE: return "STATE_DONE";
    case STATE_ASSEMBLE_EFFECT: return "STATE_ASSEMBLE_EFFECT";
    case STATE_SHOW_FOR_NEXT_LEVEL: return "STATE_SHOW_FOR_NEXT_LEVEL";
    case STATE_WAITING_FOR_STATISTICS: return "STATE_WAITING_FOR_STATISTICS";
    case STATE_TUTORIAL_EFFECT: return "STATE_TUTORIAL_EFFECT";
    default: Assert(false); return "";
    }
}

void ISpyArtefactAssembling::ChangeBackToComplete() {
    if (_backChanger && _backArtefactComplete) _backChanger->ChangeTexture(_backArtefactComplete);
}

// Unlike OnElementArrived, this goes straight to STATE_DONE when the set is complete: no sequence
// runs, no message is sent and the player's progress is not written.
void ISpyArtefactAssembling::SetElementFound(int nElement) {
    if (!_artefact->IsElementIndex(nElement)) {
        Assert(0 <= nElement && nElement < GetNumOfElements());
        return;
    }
    // A saved level that names an element twice must not count it twice.
    const bool wasFound = _pArtefact->IsElementFound(nElement);
    Assert(!_pArtefact->IsElementFound(nElement));
    if (!wasFound) {
        _remaining = std::max(0, _remaining - 1);
        _pArtefact->SetElementFound(nElement);
        if (_pArtefact->AreAllFound()) {
            _state = STATE_DONE;
            ChangeBackToComplete();
        }
    }
    // Dates the flight a minute before the clock's zero, so the time since _startFly reads as at
    // least 60 seconds and counts as long over.
    _startFly = -60.0f;
}

// Ends in one of three ways when the last element is in: with a panel, the flash and later the
// flight; without one, the crystal sequence if found elements are shown; otherwise STATE_DONE at
// once.
void ISpyArtefactAssembling::OnElementArrived(int nElement, bool record) {
    if (!_artefact->IsElementIndex(nElement)) {
        Assert(0 <= nElement && nElement < GetNumOfElements());
        return;
    }
    // Leaving here on a repeat keeps _remaining right and prevents the sound, the progress entry
    // and the finishing sequence from running twice.
    if (_pArtefact->IsElementFound(nElement)) return;
    _remaining = std::max(0, _remaining - 1);
    _pArtefact->SetElementFound(nElement);
    if (_showType == ShowType::FOUND_ELEMENTS_SHOW) _pArtefact->StartShowEffect(nElement);
    if (record) gameInfo.AddFoundElement(_artefact->GetId(), nElement);
    Sound::soundSystem.PlaySample(_isCrystal ? "crystal_element_flied" : "artefact_element_flied");
    if (!_pArtefact->AreAllFound()) return;
    if (_assembledPanel) {
        _state = STATE_ASSEMBLE_EFFECT;
        // Update measures the wait before the flight from this reading.
        _assembleStart = _timer;
        gameInfo.AddFoundArtefact(_artefact->GetId());
        Sound::soundSystem.PlaySample("ArtefactCollected");
        StartAssembledEffects();
    } else if (_showType == ShowType::FOUND_ELEMENTS_SHOW) {
        // Zero tells Update that the wave has not begun, so it first waits for the show effects,
        // including the one just started for this element.
        _waveStarted = 0.0f;
        _state = STATE_ASSEMBLE_EFFECT;
        _lastFoundElement = nElement;
    } else {
        _state = STATE_DONE;
    }
}

// SetElementFound leaves the state at STATE_DONE once the set is complete, so the state wanted
// here has to be set after the loop.
void ISpyArtefactAssembling::SetAllElementsFound(bool assemble) {
    for (int i = 0; i < GetNumOfElements(); ++i) SetElementFound(i);
    if (assemble) {
        _state = STATE_ASSEMBLE_EFFECT;
        _waveStarted = 0.0f;
    } else {
        _state = STATE_SHOW;
    }
}

void ISpyArtefactAssembling::Reset() {
    for (int i = 0; i < GetNumOfElements(); ++i) {
        _pArtefact->ClearElement(i);
        // Zero marks an element whose wave has not begun; UpdateWave starts the dust on the step
        // from zero to a positive value.
        _pArtefact->SetPulseTimer(i, 0.0f);
    }
    _waveStarted = 0.0f;
    _remaining = GetNumOfElements();
    _state = STATE_SHOW;
    Assert(_effects != NULL);
    if (EffectsContainer* dust = _effects ? _effects->Get("AssembledDust") : nullptr) dust->Clear();
}

// Adds the artefact's description as a caption to the "Signature" layer. Without processes or
// without that layer the caption is left out and the rest of the sequence goes on.
void ISpyArtefactAssembling::StartAssembledEffects() {
    Assert(_processes != NULL);
    if (!_processes) return;
    std::shared_ptr<ISpyProcessesLayer> signature = _processes->GetLayer("Signature");
    if (!signature) return;
    const std::string description = _pArtefact->GetDescription();
    auto caption = std::make_shared<LetterTextProcess>(description, Point(_basePos.x + 50, _basePos.y - 5), -0.5f,
                                                       0.4f, Point(0, 0));
    caption->SetFont("UnderArtefactISpy");
    caption->SetMode(LetterTextProcess::MODE_CAPTION);
    caption->SetNoShadow();
    caption->SetText(std::make_shared<Text>(description, "UnderArtefactISpy", 130, 0.7f));
    signature->AddProcess(caption);
}

void ISpyArtefactAssembling::SetDone() {
    _state = STATE_DONE;
    _startFly = -60.0f;
}

// Ends the flight without what Land does: no message is sent and the slot is not set to normal.
void ISpyArtefactAssembling::FinishFlight() {
    SetDone();
    if (_flyEffect) {
        _flyEffect->Finish();
        // The effect came from a container, so it is told to finish rather than deleted, and the
        // pointer is dropped so that Update no longer moves it.
        _flyEffect = nullptr;
    }
}

void ISpyArtefactAssembling::SetAssembleEffectState() {
    _state = STATE_ASSEMBLE_EFFECT;
    _waveStarted = 0.0f;
}

// Asks Contains before Get, so a name the screen lacks gives null and callers simply skip the
// effect.
EffectsContainer* ISpyArtefactAssembling::Effects(const std::string& name) const {
    return _effects && _effects->Contains(name) ? _effects->Get(name) : nullptr;
}

void ISpyArtefactAssembling::StartFlight(const Point& from) {
    _state = STATE_FLY;
    Assert(_assembledArt.get() != NULL);
    if (!_assembledArt) {
        // No slot to fly to: the artefact is simply done where it stands.
        SetDone();
        ChangeBackToComplete();
        return;
    }
    _assembledArt->StartFlyIn();
    Assert(_trajectory == NULL);
    const RectangleTexture* full = _artefact->GetFullTexture();
    const RectangleTexture* small = _artefact->GetFullSmallTexture();
    // The picture shrinks in flight to the width of the small picture: 200 down to 50 gives 0.25.
    // The cast matters, because integer division would give 0. If a picture is missing or has no
    // width, the fixed ratio 56/141, about 0.4, is used.
    const float endScale = full && small && full->_imageWidth > 0
                               ? static_cast<float>(small->_imageWidth) / full->_imageWidth
                               : 56.0f / 141.0f;
    _trajectory.reset(new ArtefactTrajectory(from, _assembledArt->GetCenterPoint(), endScale));
    if (EffectsContainer* container = Effects("FlyAssembled")) {
        _flyEffect = container->AddEffect(ConstantString(_constants, "FlyAssembled"));
        if (_flyEffect) _flyEffect->Reset();
    }
    Sound::soundSystem.PlaySample("fly_artefact_down");
    // Must be set with the new trajectory, since Update feeds the trajectory the time elapsed
    // since this reading.
    _startFly = _timer;
}

// Starts the flight at once, without the flash. With no panel there is nowhere to fly, so the
// artefact is done where it stands.
void ISpyArtefactAssembling::StartFlyToPanel() {
    if (!_assembledPanel) {
        _state = STATE_DONE;
        ChangeBackToComplete();
        return;
    }
    StartFlight(_centerPos);
}

// The crystal's counterpart of StartFlight: it needs no trajectory or slot, and Update begins the
// wave once _crystalFlyTime has passed.
void ISpyArtefactAssembling::StartFly() {
    _startFly = _timer;
    _state = STATE_FLY;
    Sound::soundSystem.PlaySample("crystal_ready");
}

// Valid only while the message is showing. _isFlyingAway has to be set together with clearing the
// message flag: with both false, UpdateWave would announce the crystal again on its next call.
void ISpyArtefactAssembling::HideCrystalIsOursMessage() {
    Assert(_isCrystalIsOursMessageShowing);
    Assert(_state == STATE_ASSEMBLE_EFFECT);
    _isCrystalIsOursMessageShowing = false;
    _isFlyingAway = true;
    _flyAwayStart = _timer;
}

// The start lies in the future by the delay, so the effect lasts delay plus _tutorialTime. At 10
// seconds with a delay of 1, the start is 11 and Update returns to STATE_SHOW after 15.
void ISpyArtefactAssembling::StartTutorialEffect(float delay) {
    _state = STATE_TUTORIAL_EFFECT;
    _tutorialStart = _timer + delay;
}

void ISpyArtefactAssembling::Send(const std::string& publisher) const { SendToCurrentGameField(publisher); }

void ISpyArtefactAssembling::Land() {
    // Set before the message goes out, so a receiver that asks finds the artefact done.
    _state = STATE_DONE;
    ChangeBackToComplete();
    Send("ArtefactFlied");
    Assert(_assembledArt != NULL);
    if (_assembledArt) _assembledArt->SetNormal();
    if (_flyEffect) {
        _flyEffect->Finish();
        _flyEffect = nullptr;
    }
}

// Gives each element its own start and end time from its distance below the highest element
// centre, so the wave runs downward. An element 100 below the top starts 1 second after now (100 /
// 100) and ends 5.83 seconds after now (5 + 100 / 120), while the top one runs from 0 to 5. The
// end speed is the higher one, so lower elements get shorter waves, and at a distance of 3000
// nothing is left.
void ISpyArtefactAssembling::StartWave(bool countWave) {
    _waveStarted = 1.0f;
    _state = STATE_ASSEMBLE_EFFECT;
    _waveStartTime = _timer;
    if (countWave) _countWave = true;
    int top = -1000;
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const ArtefactElement& element = _artefact->GetElement(i);
        top = std::max(top, element.y + element.cy);
    }
    for (int i = 0; i < GetNumOfElements(); ++i) {
        const ArtefactElement& element = _artefact->GetElement(i);
        const float d = static_cast<float>(top - (element.y + element.cy));
        _pArtefact->SetWaveStart(i, _timer + d / _waveDelaySpeed);
        _pArtefact->SetWaveEnd(i, _timer + _waveEndDelay + d / _waveEndSpeed);
        _pArtefact->SetPulseTimer(i, 0.0f);
        _pArtefact->SetPushDistance(i, RandomFloat(_pushMin, _pushMax));
    }
}

// Turns the clock into each element's progress t: 0 before its start, 1 at its end, growing beyond
// 1 afterwards. Actions fire on the step between the previous value and the new one, so each pulse
// timer may be overwritten only after those comparisons.
void ISpyArtefactAssembling::UpdateWave(float dt) {
    const int count = GetNumOfElements();
    // An element past 0.7 would be counted again every frame, so the count starts afresh until all
    // elements pass in the same frame. From then on it stays at the full number and keeps the fade
    // below running.
    if (_countWave && _wavePassedCount < count) _wavePassedCount = 0;
    for (int i = 0; i < count; ++i) {
        const float start = _pArtefact->GetWaveStart(i), end = _pArtefact->GetWaveEnd(i);
        // An element so far below the top that its wave would end before it starts just passes.
        float t = end > start ? std::max(0.0f, (_timer - start) / (end - start)) : (_timer >= start ? 2.0f : 0.0f);
        const float prev = _pArtefact->GetPulseTimer(i);
        if (prev == 0.0f && t > 0.0f) {
            if (EffectsContainer* dust = Effects("AssembledDust")) {
                if (ParticleEffect* effect = dust->AddEffect("ArtDustMy")) {
                    const ArtefactElement& element = _artefact->GetElement(i);
                    effect->posX = static_cast<float>(_crystalPos.x + element.x + element.cx);
                    effect->posY = static_cast<float>(_crystalPos.y + element.y + element.cy);
                    effect->Reset();
                    _pArtefact->SetEffect(i, effect);
                }
            }
        } else if (prev <= 0.7f && t > 0.7f) {
            _pArtefact->FinishEffect(i);
        }
        // Tests the previous frame's value, so an element is counted one frame after it passes
        // 0.7.
        if (_countWave && prev > 0.7f && _wavePassedCount < count) ++_wavePassedCount;
        _pArtefact->SetPulseTimer(i, t);
    }
    // Rises by 2 per second, so the fade takes half a second. In a wave that is not counted the
    // number stays 0, which does not match a crystal that has elements.
    if (_wavePassedCount == count && _assembledAlpha < 1.0f) _assembledAlpha = std::min(1.0f, _assembledAlpha + 2 * dt);
    if (!_isFlyingAway && !_hasFlownAway && _pArtefact->AreAllWavesFinished()) {
        // A bonus crystal that is not to be broken stays in STATE_ASSEMBLE_EFFECT after its waves,
        // so this method keeps running until HideCrystalIsOursMessage starts the departure. The
        // message flag makes the announcement go out once.
        if (_doBreakCrystal || !_isBonusCrystal) {
            _state = STATE_DONE;
        } else if (!_isCrystalIsOursMessageShowing) {
            _isCrystalIsOursMessageShowing = true;
            Send("Crystal-is-now-ours");
        }
    }
    if (_isFlyingAway && !_hasFlownAway && _timer > _flyAwayStart + _flyAwayTime) {
        _isFlyingAway = false;
        // Keeps the test above from announcing the crystal again or starting a second departure.
        _hasFlownAway = true;
        _state = STATE_DONE;
        Send("Crystal flied away");
        ChangeBackToComplete();
    }
}

// The clock moves first, so all tests below use this frame's time. A break inside the switch
// leaves only the switch, so the back picture keeps changing in every state.
void ISpyArtefactAssembling::Update(float dt) {
    _timer += dt;
    _pArtefact->Update(dt);
    if (_tooltip) _tooltip->Update(dt);
    switch (_state) {
    case STATE_FLY:
        if (_isCrystal) {
            // The wait is 2.5 seconds for the bonus crystal and 0 for the others, whose wave
            // therefore starts on the first frame with time elapsed.
            if (_timer - _startFly > _crystalFlyTime) {
                Log::Write("_timer = " + ToString(_timer) + ", _startFly = " + ToString(_startFly));
                StartWave(_isBonusCrystal);
            }
            break;
        }
        Assert(_trajectory != NULL);
        // Lands at once when there is no path, so the artefact cannot stay in flight forever.
        if (!_trajectory) {
            Land();
            break;
        }
        _trajectory->Update(_timer - _startFly);
        if (_trajectory->GetState() == ArtefactTrajectory::STATE_ARRIVED) {
            Land();
        } else if (_flyEffect) {
            const Point p = _trajectory->GetPosition(_timer - _startFly).ToPoint();
            const float scale = _trajectory->GetScale(_timer - _startFly);
            const RectangleTexture* full = _artefact->GetFullTexture();
            const int w = full ? full->_imageWidth : 0, h = full ? full->_imageHeight : 0;
            // The position is the picture's corner, so half the scaled size is added to keep the
            // effect at its centre: a width of 200 at scale 0.5 adds 50.
            _flyEffect->posX = static_cast<float>(p.x + TruncateToInt(w * 0.5f * scale));
            _flyEffect->posY = static_cast<float>(p.y + TruncateToInt(h * 0.5f * scale));
        }
        break;
    case STATE_ASSEMBLE_EFFECT:
        if (!_isCrystal) {
            // Fade plus flash: 0.5 + 3 = 3.5 seconds after the last element arrived.
            if (_timer - _assembleStart > _collectedFadeTime + _collectedFlashTime) {
                // Starts from where the picture stands, including its shift and a drag in
                // progress, so it does not jump when it takes off.
                StartFlight(Point(_centerPos.x + _pictureShift.x + _dragDelta.x,
                                  _centerPos.y + _pictureShift.y + _dragDelta.y));
            }
        } else if (_waveStarted == 0.0f) {
            bool showing = false;
            for (int i = 0; i < GetNumOfElements(); ++i) showing = showing || _pArtefact->IsShowEffect(i);
            // Waits until no element is still appearing, so the wave does not cut off the last
            // one.
            if (showing) break;
            if (_isBonusCrystal) {
                Assert(!_doBreakCrystal);
                Send("Crystal assembled");
                // Update does nothing for this state, so the bonus crystal rests here until
                // another call, such as StartFly, moves it on.
                _state = STATE_WAITING_FOR_STATISTICS;
            } else {
                StartWave(false);
            }
        } else {
            UpdateWave(dt);
        }
        break;
    case STATE_TUTORIAL_EFFECT:
        if (_timer - _tutorialStart > _tutorialTime) _state = STATE_SHOW;
        break;
    default: break;
    }
    if (_backChanger) _backChanger->Update(dt);
}

// Tests in coordinates relative to _basePos, with the mask if the picture has one and otherwise
// its rectangle. The right and top edges are exclusive: a width of 100 accepts x from 0 to 99. The
// incomplete picture is used even after the back has changed to the complete one.
bool ISpyArtefactAssembling::HitsBackPicture(const Point& point) const {
    RectangleTexture* back = _backArtefactIncomplete;
    if (!back) return false;
    const Point p(point.x - _basePos.x, point.y - _basePos.y);
    if (back->_isBiteMask && back->_biteMask) return back->HitTest(p);
    return 0 <= p.x && p.x < back->_imageWidth && 0 <= p.y && p.y < back->_imageHeight;
}

// While dragging, the move goes to the drag alone and the tool-tip is left untouched. Otherwise
// the tool-tip shows only over the back picture in STATE_SHOW, and at its fixed anchor rather than
// at the mouse.
void ISpyArtefactAssembling::MouseMove(const Point& point) {
    if (_isDragging) {
        if (gameInfo.getDevOption()) _dragDelta = Point(point.x - _dragPos.x, point.y - _dragPos.y);
        return;
    }
    if (_isCrystal || !_tooltip) return;
    Assert(_backArtefactIncomplete != NULL);
    if (HitsBackPicture(point) && _state == STATE_SHOW) {
        _tooltip->ShowAt(_tooltip->_anchor);
    } else {
        _tooltip->Hide();
    }
}

// Begins moving the picture by hand, with the developer option only. _dragPos keeps the point of
// the press, and MouseMove measures the movement from it.
void ISpyArtefactAssembling::DevMouseDown(const Point& point) {
    if (!gameInfo.getDevOption() || !HitsBackPicture(point)) return;
    if (_tooltip) _tooltip->Hide();
    _dragPos = point;
    _dragDelta = Point(0, 0);
    Assert(_isDragging == false);
    _isDragging = true;
}

void ISpyArtefactAssembling::DevMouseUp() {
    if (!_isDragging) return;
    _isDragging = false;
    // The movement goes into the shift and is then cleared; left in place, it would be added twice
    // wherever both are summed. A shift of (4, 4) dragged by (10, -5) becomes (14, -1).
    _pictureShift = Point(_pictureShift.x + _dragDelta.x, _pictureShift.y + _dragDelta.y);
    // Hands the new shift to the artefact too, so its own value agrees with the copy kept here.
    _artefact->SetBigShift(_pictureShift);
    _dragDelta = Point(0, 0);
}
