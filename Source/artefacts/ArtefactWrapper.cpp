/*
 * Keeps one state record per element of an artefact and guards each access by index through
 * CheckIndex. Update advances the wrapper's clock and ends show effects that have run out;
 * StartShowEffect stamps that same clock, so progress is right only if Update runs every frame
 * before the queries. The wave values, pulse timers and push distances are merely stored here for
 * the caller, which drives them itself.
 */
#include "artefacts/ArtefactWrapper.h"

#include "artefacts/Artefact.h"
#include "core/Log.h"
#include "fx/ParticleEffect.h"

ArtefactWrapper::ArtefactWrapper(Artefact* artefact) : _pArtefact(artefact) {
    // With a null artefact the element list stays empty, so each index is refused and the two
    // "all" queries answer true.
    Assert(_pArtefact != NULL);
    if (_pArtefact) _elements.resize(static_cast<size_t>(_pArtefact->GetElementCount()));
}

bool ArtefactWrapper::CheckIndex(int nElement) const {
    // The result is worked out apart from the Assert so that callers can still turn back after a
    // bad index has been reported.
    const bool ok = 0 <= nElement && nElement < (int)_elements.size();
    Assert(0 <= nElement && nElement < (int)_elements.size());
    return ok;
}

void ArtefactWrapper::Update(float dt) {
    _timer += dt;
    for (ArtefactElementState& element : _elements) {
        // The comparison is strict, so an effect started at 2.0 is still on at 3.5 with progress 1
        // and goes off just after. This keeps the progress of a running effect within 0..1.
        if (element.isShowEffect && element.showEffectStart + _showEffectTime < _timer) element.isShowEffect = false;
    }
}

bool ArtefactWrapper::IsElementFound(int nElement) const {
    return CheckIndex(nElement) && _elements[static_cast<size_t>(nElement)].isFound;
}

void ArtefactWrapper::SetElementFound(int nElement) {
    if (!CheckIndex(nElement)) return;
    Assert(_elements[nElement].isFound == false);
    _elements[static_cast<size_t>(nElement)].isFound = true;
}

// Resets only the found flag, the show effect and the dust handle; wave times, pulse timer and
// push distance keep their values. The dust is forgotten without being told to finish, unlike in
// FinishEffect.
void ArtefactWrapper::ClearElement(int nElement) {
    if (!CheckIndex(nElement)) return;
    _elements[static_cast<size_t>(nElement)].isFound = false;
    _elements[static_cast<size_t>(nElement)].isShowEffect = false;
    // The container that ran the dust is emptied with the reset that clears the element: its handle would dangle.
    _elements[static_cast<size_t>(nElement)].effect = EffectHandle();
}

bool ArtefactWrapper::AreAllFound() const {
    for (const ArtefactElementState& element : _elements) {
        if (!element.isFound) return false;
    }
    return true;
}

// Calling it again during the effect restarts it from progress 0.
void ArtefactWrapper::StartShowEffect(int nElement) {
    if (!CheckIndex(nElement)) return;
    _elements[static_cast<size_t>(nElement)].isShowEffect = true;
    _elements[static_cast<size_t>(nElement)].showEffectStart = _timer;
}

bool ArtefactWrapper::IsShowEffect(int nElement) const {
    return CheckIndex(nElement) && _elements[static_cast<size_t>(nElement)].isShowEffect;
}

float ArtefactWrapper::GetShowEffectProgress(int nElement) const {
    if (!CheckIndex(nElement)) return 0.0f;
    Assert(_elements[nElement].isShowEffect);
    const float result = (_timer - _elements[static_cast<size_t>(nElement)].showEffectStart) / _showEffectTime;
    Assert(0.f <= result && result <= 1.f);
    return result;
}

void ArtefactWrapper::SetWaveStart(int nElement, float value) {
    if (CheckIndex(nElement)) _elements[static_cast<size_t>(nElement)].waveStart = value;
}

float ArtefactWrapper::GetWaveStart(int nElement) const {
    return CheckIndex(nElement) ? _elements[static_cast<size_t>(nElement)].waveStart : 0.0f;
}

void ArtefactWrapper::SetWaveEnd(int nElement, float value) {
    if (CheckIndex(nElement)) _elements[static_cast<size_t>(nElement)].waveEnd = value;
}

float ArtefactWrapper::GetWaveEnd(int nElement) const {
    return CheckIndex(nElement) ? _elements[static_cast<size_t>(nElement)].waveEnd : 0.0f;
}

void ArtefactWrapper::SetPulseTimer(int nElement, float pulseTimer) {
    if (!CheckIndex(nElement)) return;
    Assert(0.f <= pulseTimer);
    _elements[static_cast<size_t>(nElement)].pulseTimer = pulseTimer;
}

float ArtefactWrapper::GetPulseTimer(int nElement) const {
    return CheckIndex(nElement) ? _elements[static_cast<size_t>(nElement)].pulseTimer : 0.0f;
}

void ArtefactWrapper::SetEffect(int nElement, ParticleEffect* e) {
    if (!CheckIndex(nElement)) return;
    Assert(e != NULL);
    // Keeps the number, not the pointer, so that the handle can be looked up anew on each use. A
    // null effect is stored as 0.
    _elements[static_cast<size_t>(nElement)].effect.id = e ? e->Id() : 0;
}

void ArtefactWrapper::FinishEffect(int nElement) {
    if (!CheckIndex(nElement)) return;
    ArtefactElementState& element = _elements[static_cast<size_t>(nElement)];
    // The lookup answers null when the effect has already ended, and then there is nothing to
    // finish.
    if (ParticleEffect* effect = element.effect.Get()) effect->Finish();
    element.effect = EffectHandle();
}

void ArtefactWrapper::SetPushDistance(int nElement, float value) {
    if (CheckIndex(nElement)) _elements[static_cast<size_t>(nElement)].pushDistance = value;
}

float ArtefactWrapper::GetPushDistance(int nElement) const {
    return CheckIndex(nElement) ? _elements[static_cast<size_t>(nElement)].pushDistance : 0.0f;
}

bool ArtefactWrapper::IsWaveFinished(int nElement) const {
    // A pulse timer of exactly 1 still counts as running, and one never set is 0, so an element
    // whose wave has not begun is unfinished too.
    return CheckIndex(nElement) && _elements[static_cast<size_t>(nElement)].pulseTimer > 1.0f;
}

bool ArtefactWrapper::AreAllWavesFinished() const {
    for (const ArtefactElementState& element : _elements) {
        if (!(element.pulseTimer > 1.0f)) return false;
    }
    return true;
}

std::string ArtefactWrapper::GetDescription() const { return _pArtefact ? _pArtefact->GetDescription() : std::string(); }
