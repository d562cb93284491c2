#pragma once

#include <array>

#include "core/Color.h"
#include "core/Spline.h"

class Artefact;
class EffectsContainer;
class ParticleEffect;

// The catalogue's artefact of that index; null outside the catalogue (an example whose artefact is missing).
Artefact* HelpArtefact(int index);

// One element of an artefact flying into it on a help page. Kind 1 rises, swings over and lands with a small
// bounce, then settles for 1/0.77 s; kind 2 tumbles straight in; kind 3 (a crystal's element) arcs in and drops
// its flame before it lands. The flame lives in the screen's flame container; the element only moves it and
// ends it. A missing artefact or element draws nothing.
class HelpFlyingElement {
public:
    HelpFlyingElement(int kind, int element, float startX, float startY, float targetX, float targetY, int artefact,
                      EffectsContainer& flames);
    ~HelpFlyingElement();
    HelpFlyingElement(const HelpFlyingElement&) = delete;
    HelpFlyingElement& operator=(const HelpFlyingElement&) = delete;

    void Advance(float dt);
    // Moves a landed element on to its settling stage; true once that is over too.
    bool IsDone();
    void FinishFlame();
    void Draw();

    int Element() const { return _element; }
    int Stage() const { return _stage; }
    float Time() const { return _t; }
    bool HasFlame() const { return _flame != nullptr; }

private:
    float _startX, _startY, _targetX, _targetY;
    int _element;
    int _artefact;
    int _kind;
    SplinePath<float> _x, _y, _scale, _angle;
    ParticleEffect* _flame = nullptr;
    float _t = 0.0f;
    float _speed;
    int _stage = 1;
    float _alpha = 1.0f;
};

// One burst of rays around a piece of the sun symbol while it fills on the first help page; it swells and
// fades over two seconds.
class HelpSparkle {
public:
    static constexpr int kParticles = 8;

    HelpSparkle(int index, const Color& color, float intensity);
    // True once the burst has ended.
    bool Update(float dt);
    void Draw() const;

    int Index() const { return _index; }

private:
    struct Particle {
        float scale = 1.0f;
        float alpha = 255.0f;
        float phase = 0.0f;
        float speed = 0.0f;
        float drift = 0.0f;
    };
    Color _color;
    int _index;
    float _intensity;
    float _c1 = 0.0f;
    float _c2 = 0.0f;
    std::array<Particle, kParticles> _particles;
};
