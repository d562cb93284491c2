#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/IController.h"

// Something that moves, flashes or counts on the match-3 field for a while. The field keeps it in one of
// its two effect lists, updates and draws it every frame until it reports that it has finished, and then
// destroys it; the controller manager never sees it. Its time runs from 0 (or a negative start, which is
// a delay) to 1 at its speed unless the class says otherwise.
class GameEffectNew : public IController {
public:
    GameEffectNew(const std::string& name, float speed);
    ~GameEffectNew() override = default;

    void Update(float dt) override { _time += _speed * dt; }
    bool IsFinished() override { return _killed || _time >= 1.0f; }
    // In the coordinates of its list: field pixels or game space.
    virtual void Draw() = 0;
    // The field asks it to end; effects with a closing of their own (a fading frame) override it.
    virtual void Close() { _killed = true; }

    // The field's pause holds every effect list where it stands until the field goes on.
    static void SetPaused(bool paused) { _paused = paused; }
    static bool Paused() { return _paused; }

    float _speed;

private:
    static inline bool _paused = false;
};

// One of the field's two lists of running effects, in the order they were started.
class EffectList {
public:
    EffectList() = default;
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;
    ~EffectList() { Clear(); }

    // The list owns it from now on; null is ignored.
    GameEffectNew* Add(std::unique_ptr<GameEffectNew> effect);
    // Each effect that reports finished is destroyed, every other one updated; an effect added meanwhile
    // (by another effect's update) is handled in the same pass. Nothing moves while effects are paused.
    void UpdatePass(float dt);
    void Draw();
    // Destroys every effect, the ones added by destructors on the way too.
    void Clear();
    // Every running effect of that name is asked to close.
    void Close(const std::string& name);
    int Count(const std::string& name) const;
    bool Contains(const std::string& name) const { return Count(name) > 0; }
    size_t Size() const { return _effects.size(); }
    GameEffectNew* At(size_t index) const { return index < _effects.size() ? _effects[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<GameEffectNew>> _effects;
};

// A number shown on the field (time, score) that moves to its target with a speed growing while it moves;
// every movement starts at the start speed.
class AccelValue {
public:
    AccelValue() = default;
    AccelValue(float value, float startSpeed, float acceleration)
        : _current(value), _target(value), _speed(startSpeed), _startSpeed(startSpeed), _acceleration(acceleration) {}

    void SetNow(float value);
    void SetTarget(float value);
    void AddToTarget(float delta) { SetTarget(_target + delta); }
    void SubtractFromTarget(float delta) { SetTarget(_target - delta); }
    void Update(float dt);

    float Current() const { return _current; }
    float Target() const { return _target; }
    float Speed() const { return _speed; }
    float StartSpeed() const { return _startSpeed; }

private:
    float _current = 0.0f;
    float _target = 0.0f;
    float _speed = 0.0f;
    float _startSpeed = 0.0f;
    float _acceleration = 0.0f;
};
