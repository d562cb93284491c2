/*
 * Runs effects through their life and moves the numbers that count towards a target. The list owns
 * its effects, and UpdatePass asks each one whether it has finished before updating it, so an
 * effect that reaches its end in one pass can still be drawn until the next pass destroys it.
 * AccelValue is independent of the lists and advances through its own Update.
 */
#include "match3/GameEffect.h"


GameEffectNew::GameEffectNew(const std::string& name, float speed) : IController(name), _speed(speed) {
    _time = 0.0f;
    _killed = false;
}

GameEffectNew* EffectList::Add(std::unique_ptr<GameEffectNew> effect) {
    if (!effect) return nullptr;
    _effects.push_back(std::move(effect));
    return _effects.back().get();
}

void EffectList::UpdatePass(float dt) {
    if (GameEffectNew::Paused()) return;
    // Walks by index because an Update or a destructor may add effects and reallocate the vector;
    // after an erase i stays, as the next effect has moved into that place.
    for (size_t i = 0; i < _effects.size();) {
        if (_effects[i]->IsFinished()) {
            // Taken out first: its destructor may start effects of its own.
            std::unique_ptr<GameEffectNew> finished = std::move(_effects[i]);
            _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
            finished.reset();
            continue;
        }
        _effects[i]->Update(dt);
        ++i;
    }
}

void EffectList::Draw() {
    for (size_t i = 0; i < _effects.size(); ++i) _effects[i]->Draw();
}

void EffectList::Clear() {
    while (!_effects.empty()) {
        std::vector<std::unique_ptr<GameEffectNew>> dying;
        // The list is already empty when the destructors run, so an effect they add lands in
        // _effects and is taken by the next round.
        dying.swap(_effects);
        dying.clear();
    }
}

void EffectList::Close(const std::string& name) {
    for (auto& effect : _effects) {
        if (effect->_name == name) effect->Close();
    }
}

int EffectList::Count(const std::string& name) const {
    int count = 0;
    for (const auto& effect : _effects) count += effect->_name == name;
    return count;
}

void AccelValue::SetNow(float value) {
    _current = value;
    _target = value;
    _speed = _startSpeed;
}

void AccelValue::SetTarget(float value) {
    // Only a value at rest restarts at the start speed; a target changed in mid-movement keeps the
    // speed gained so far.
    if (_current == _target) _speed = _startSpeed;
    _target = value;
}

void AccelValue::Update(float dt) {
    if (_target > _current) {
        _speed = _speed + _acceleration * dt;
        _current = _current + _speed * dt;
        if (_current > _target) {
            _current = _target;
            _speed = _startSpeed;
        }
    } else if (_target < _current) {
        _speed = _speed + _acceleration * dt;
        _current = _current - _speed * dt;
        if (_current < _target) {
            _current = _target;
            _speed = _startSpeed;
        }
    }
}
