#pragma once

// One running particle effect. Scripts move it through its position, the first two members.
// The emitters that the effect descriptions define are not here yet: an effect only keeps its
// position, its time and whether it has finished.
class ParticleEffect {
public:
    float posX = 0.0f;
    float posY = 0.0f;

    // Starts again from time 0 at the effect's position.
    void Reset();

    float Time() const { return _time; }
    bool IsFinished() const { return _finished; }
    void Finish() { _finished = true; }
    void Update(float dt) { _time += dt; }

private:
    float _time = 0.0f;
    bool _finished = false;
};
