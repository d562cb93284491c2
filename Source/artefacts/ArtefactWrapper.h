#pragma once

#include <string>
#include <vector>

#include "fx/EffectObserver.h"

class Artefact;
class ParticleEffect;

// What one artefact goes through on one screen while it is assembled: which of its elements were found,
// which are playing their show effect (1.5 s after StartShowEffect, on the wrapper's own clock) and the
// per-element timing of a crystal's assembly wave. Every operation that takes an element index reports an
// index outside the artefact and then does nothing (getters answer false or 0).
class ArtefactWrapper {
public:
    struct ArtefactElementState {
        bool isFound = false;
        bool isShowEffect = false;
        float showEffectStart = 0.0f;
        float waveStart = 0.0f;
        float waveEnd = 0.0f;
        float pulseTimer = 0.0f;
        // The element's dust, by its number: the effects' observer deletes an effect that has ended, and a
        // short one can end before the element lets it go.
        EffectHandle effect;
        float pushDistance = 0.0f;
    };

    // The artefact is not owned and must outlive the wrapper.
    explicit ArtefactWrapper(Artefact* artefact);

    void Update(float dt);

    bool IsElementFound(int nElement) const;
    void SetElementFound(int nElement);
    void ClearElement(int nElement);
    bool AreAllFound() const;

    void StartShowEffect(int nElement);
    bool IsShowEffect(int nElement) const;
    // 0..1 over the 1.5 s of the effect.
    float GetShowEffectProgress(int nElement) const;

    void SetWaveStart(int nElement, float value);
    float GetWaveStart(int nElement) const;
    void SetWaveEnd(int nElement, float value);
    float GetWaveEnd(int nElement) const;
    void SetPulseTimer(int nElement, float value);
    float GetPulseTimer(int nElement) const;
    void SetEffect(int nElement, ParticleEffect* e);
    // Lets the element's dust die out and forgets it.
    void FinishEffect(int nElement);
    void SetPushDistance(int nElement, float value);
    float GetPushDistance(int nElement) const;
    bool IsWaveFinished(int nElement) const;
    bool AreAllWavesFinished() const;

    std::string GetDescription() const;

    Artefact* _pArtefact;
    int ElementCount() const { return static_cast<int>(_elements.size()); }
    float Timer() const { return _timer; }

private:
    bool CheckIndex(int nElement) const;

    std::vector<ArtefactElementState> _elements;
    float _showEffectTime = 1.5f;
    float _timer = 0.0f;
};
