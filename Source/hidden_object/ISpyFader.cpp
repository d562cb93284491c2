/*
 * Runs the crystal show over a darkened screen: the crystal appears, breaks, and the darkness
 * lifts. Init prepares a hidden fader, Start begins the show, and Update moves it through the
 * states, comparing one running clock with the start time of each phase. Draw and the two alpha
 * getters derive the picture from the same state and times. A tutorial show waits for its tip
 * window to close before it reports the end.
 */
#include "hidden_object/ISpyFader.h"

#include <algorithm>
#include <cmath>

#include "artefacts/Artefacts.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/LevelMessages.h"
#include "core/Log.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "levels/ISpyEffects.h"
#include "render/RectangleTexture.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "sound/SoundSystem.h"
#include "ui/ISpyTrainWindow.h"

namespace {

const float kPi = 3.14159265358979f;

}  // namespace

ISpyFader::ISpyFader(ISpyEffects* effects, const ISpyConstants* constants)
    : _constants(constants), _effects(effects), _rays(new EffectsContainer()), _stars(new EffectsContainer()) {}

ISpyFader::~ISpyFader() = default;

// Expects the previous crystal to be gone already, which ReleaseResources sees to. An unknown id
// leaves no crystal, and the show still runs: the later methods test for null and use the point
// (0, 0) as the centre.
void ISpyFader::Init(const std::string& artefactId, bool tutorial) {
    _clock = _appearStart = _breakStart = _fadeStart = 0.0f;
    _state = STATE_HIDDEN;
    _raysEffect = _starsEffect = nullptr;
    _rays->Clear();
    _stars->Clear();
    Assert(_theCrystal.get() == NULL);
    _theCrystal.reset();
    const int index = artefacts.GetIndexById(artefactId);
    if (index >= 0) {
        _theCrystal = std::make_shared<ISpyArtefactAssembling>(
            _constants, _effects, &artefacts.GetArtefact(index), ShowType::FOUND_ELEMENTS_SHOW, false, false,
            ISpyArtefactAssembling::KIND_FADER_CRYSTAL, false, true, 0, 0);
        _theCrystal->UploadTextures();
        _theCrystal->SetAllElementsFound(false);
    }
    _tutorial = tutorial;
}

// The effects take the crystal's own coordinates, because Draw shifts crystal and effects together
// to the screen centre.
void ISpyFader::PlaceAtCrystalCentre(ParticleEffect* effect) const {
    if (!effect) return;
    const Point c = _theCrystal ? _theCrystal->GetArtefactCenter() : Point(0, 0);
    effect->posX = static_cast<float>(c.x);
    effect->posY = static_cast<float>(c.y);
    effect->Reset();
}

void ISpyFader::Start(float delay) {
    Assert(_state == STATE_HIDDEN);
    _state = STATE_APPEARING;
    // The delay holds back the crystal, its rays and the darkness, but not the stars or the sound.
    // With the clock at 5 and a delay of 2, the crystal starts to show after 7.
    _appearStart = _clock + delay;
    _raysStarted = false;
    _starsEffect = _stars->AddEffect("CrystalStars");
    PlaceAtCrystalCentre(_starsEffect);
    Sound::soundSystem.FadeInTrack("crystal_appearing", 0.3f, true);
}

void ISpyFader::StartBreaking() {
    _state = STATE_BREAKING;
    Sound::soundSystem.FadeOutTrack("crystal_appearing", 0.3f);
    Sound::soundSystem.PlaySample("crystal_breaking");
    _breakStart = _clock;
    if (_theCrystal) _theCrystal->SetAssembleEffectState();
    // The effects' observer may have let a finished effect go already: the containers know what still runs.
    _rays->FinishAll();
    _stars->FinishAll();
    _raysEffect = _starsEffect = nullptr;
}

// With no registry or no such container there is nothing to wait for, so the breaking phase is not
// held up.
bool ISpyFader::IsDustSettled() const {
    return !_effects || !_effects->Contains("AssembledDust") || _effects->Get("AssembledDust")->IsEmpty();
}

void ISpyFader::Update(float dt) {
    _clock += dt;
    if (_theCrystal) _theCrystal->Update(dt);
    switch (_state) {
    case STATE_APPEARING:
        // The flag lets the rays be added only once, though this test runs on every update of the
        // phase.
        if (!_raysStarted && _clock > _appearStart) {
            _raysStarted = true;
            _raysEffect = _rays->AddEffect("CrystalRays");
            PlaceAtCrystalCentre(_raysEffect);
        }
        if (_clock - _appearStart > _appearTime) StartBreaking();
        break;
    case STATE_BREAKING:
        // Breaking has no fixed length: it lasts until both the crystal and the dust are done. A
        // missing crystal counts as done.
        if ((!_theCrystal || _theCrystal->IsDone()) && IsDustSettled()) {
            _fadeStart = _clock;
            // The state changes before the message goes out, so a receiver that asks the fader at
            // once finds the lightening phase, with darkness at 1.
            _state = STATE_LIGHTENING;
            SendToCurrentGameField("Fader faded everything");
        }
        break;
    case STATE_LIGHTENING:
        if (_clock - _fadeStart > _lighteningTime) {
            // In the tutorial the finishing message is held back; OnTrainWindowKilled sends it
            // instead.
            if (_tutorial) {
                _state = STATE_WAITING_TIP;
                ShowTrainWindow("Train-Bonus-AfterArtefactBroken", "");
            } else {
                _state = STATE_HIDDEN;
                SendToCurrentGameField("Fader finished");
            }
        }
        break;
    case STATE_HIDDEN:
    case STATE_WAITING_TIP:
        break;
    default:
        AssertOnce(false, "ISpyFader", "state");
        break;
    }
}

// Returns true only when the closed window was the one the fader waited for, so other windows'
// closings have no effect here.
bool ISpyFader::OnTrainWindowKilled() {
    if (_state != STATE_WAITING_TIP) return false;
    _state = STATE_HIDDEN;
    SendToCurrentGameField("Fader finished");
    return true;
}

void ISpyFader::ReleaseResources() {
    _rays->FinishAll();
    _stars->FinishAll();
    _raysEffect = _starsEffect = nullptr;
    _theCrystal.reset();
}

// Darkness climbs from 0 to 0.6 while the crystal appears, from 0.6 to 1 while it breaks, then
// falls back to 0. Halfway through the first phase it is 0.3, and halfway through the darkening of
// the second it is 0.8.
float ISpyFader::GetDarkness() const {
    switch (_state) {
    case STATE_APPEARING:
        if (_clock < _appearStart) return 0.0f;
        return (_clock - _appearStart) * 0.6f / _appearTime;
    case STATE_BREAKING:
        return 0.6f + 0.4f * std::min((_clock - _breakStart) / _breakDarkeningTime, 1.0f);
    case STATE_LIGHTENING:
        return 1.0f - (_clock - _fadeStart) / _lighteningTime;
    default:
        return 0.0f;
    }
}

// Half a sine wave over the appearing time: 0 at the start, a peak of 0.5 at the middle, and 0
// again at the end, so the glow leaves no jump when breaking begins.
float ISpyFader::GetGlowAlpha() const {
    if (_state != STATE_APPEARING) return 0.0f;
    const float t = (_clock - _appearStart) / _appearTime;
    return t > 0.0f ? std::sin(kPi * std::min(t, 1.0f)) * 0.5f : 0.0f;
}

void ISpyFader::Draw() {
    if (_state == STATE_HIDDEN) return;
    RenderDevice& render = TheRenderDevice();
    float c = GetDarkness();
    AssertOnce(0 <= c && c <= 1, "ISpyFader", "0 <= showCoeff && showCoeff <= 1");
    c = std::clamp(c, 0.0f, 1.0f);
    if (c > 0.0f) {
        platform::gpu::Texture* bound = render.GetCurrentTexture();
        // With no texture bound the quad is plain black; the earlier binding is put back
        // afterwards for whatever is drawn next.
        render.SetCurrentTexture(nullptr);
        render.PushColor(Color(0, 0, 0, 255));
        render.PushAlpha(c);
        render.DrawTexturedQuad(0, 0, render.LogicalWidth(), render.LogicalHeight());
        render.PopAlpha();
        render.PopColor();
        render.SetCurrentTexture(bound);
    }
    if (_state == STATE_WAITING_TIP) return;
    // Drawn before the matrix is pushed, so the dust is not moved by the centring shift.
    if (_state == STATE_BREAKING && _effects && _effects->Contains("AssembledDust")) _effects->Get("AssembledDust")->Draw();
    const Point centre = _theCrystal ? _theCrystal->GetArtefactCenter() : Point(0, 0);
    render.PushMatrix();
    // Moves the crystal's centre onto the screen centre: a crystal centred at (300, 200) on a
    // screen centred at (512, 384) shifts by (212, 184).
    render.Translate(static_cast<float>(CENTER_X - centre.x), static_cast<float>(CENTER_Y - centre.y), 0.0f);
    switch (_state) {
    case STATE_APPEARING: {
        const float t = (_clock - _appearStart) / _appearTime;
        // Not positive during the start delay, when only the stars below are drawn.
        if (t > 0.0f) {
            render.PushAlpha(std::min(t, 1.0f));
            _rays->Draw();
            if (_theCrystal) _theCrystal->Draw();
            render.PopAlpha();
            const RectangleTexture* full = _theCrystal ? _theCrystal->GetArtefact()->GetFullTexture() : nullptr;
            if (full) {
                render.PushAlpha(GetGlowAlpha());
                Texture::Bind(full);
                render.DrawTexturedQuad(0, 0, full->_textureWidth, full->_textureHeight);
                render.PopAlpha();
            }
        }
        _stars->Draw();
        break;
    }
    case STATE_BREAKING:
        _rays->Draw();
        if (_theCrystal) _theCrystal->DrawBreaking();
        _stars->Draw();
        break;
    case STATE_LIGHTENING:
        if (_theCrystal) _theCrystal->DrawBreaking();
        break;
    default:
        break;
    }
    render.PopMatrix();
}
