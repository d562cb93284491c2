#pragma once

#include "fx/EffectsContainer.h"
#include "levels/ISpyProcess.h"

class ISpyPanel;

// An extra life: made when the score passes a multiple of the extra-life score. Making it grants the life at
// once (the active player's lives and the panel's shown lives), plays "AddLife" and starts the "LifeBonus"
// effect at the panel's lives place; a second later the new number pulses there for two seconds. Layer
// "AddLife". Letting it go early does not take the life back.
class AddLifeProcess : public ISpyProcess {
public:
    // The panel is the screen's and outlives the process; null grants the life without showing it.
    explicit AddLifeProcess(ISpyPanel* panel);

    bool IsFinished() override { return _time >= 1.0f; }
    void Draw() override;
    void Update(float dt) override;

    float Time() const { return _time; }

private:
    float _speed = 0.5f;
    float _time = -1.0f;
    ISpyPanel* _panel;
    EffectsContainer _effects;
};
