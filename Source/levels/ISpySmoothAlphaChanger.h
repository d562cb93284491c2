#pragma once

#include <memory>

#include "levels/ISpyProcess.h"

// What a fade drives: the placed tick of an artefact panel's slot (the slots implement it).
class ISpyTickHolder {
public:
    virtual ~ISpyTickHolder() = default;
    virtual void SetTickAlpha(float alpha) = 0;
};

// Fades a slot's placed tick: alpha `before` until the delay is over, then linearly to `after` over the
// duration, set on the slot at every update; draws nothing. Layer "SmallTickAlphaChanger". The process keeps
// the slot alive. A negative delay or duration is reported and kept.
class ISpySmoothAlphaChanger : public ISpyProcess {
public:
    ISpySmoothAlphaChanger(float delay, float duration, float alphaBefore, float alphaAfter,
                           const std::shared_ptr<ISpyTickHolder>& slot);

    bool IsFinished() override { return _delay + _duration < _time; }
    void Draw() override {}
    void Update(float dt) override;

    float Alpha() const { return _alpha; }

private:
    float _time = 0.0f;
    float _delay;
    float _duration;
    float _alphaBefore;
    float _alphaAfter;
    float _alpha;
    std::shared_ptr<ISpyTickHolder> _slot;
};
