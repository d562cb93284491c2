/*
 * Keeps the running effects in one list and moves them on frame by frame. Containers enter effects
 * through Add and mark them when drawing; Update advances the marked ones, takes the mark back and
 * sweeps the list, so the next advance needs another draw. The sweep tells an owner before its
 * entry goes, since containers hold plain pointers into the list.
 */
#include "fx/EffectObserver.h"

#include <algorithm>

#include "fx/EffectsContainer.h"
#include "ui/ControllerManager.h"

namespace Core {

EffectObserver::EffectObserver() : IController("EffectObserver") {}

EffectObserver::~EffectObserver() = default;

EffectObserver& TheEffectObserver() {
    static EffectObserver* observer = new EffectObserver();
    return *observer;
}

void StartEffectObserver() {
    // Handed over once for the process: a game started again in it finds the observer running.
    static bool handedOver = false;
    EffectObserver* observer = &TheEffectObserver();
    const std::list<IController*>& running = controllerManager.Controllers();
    if (handedOver || std::find(running.begin(), running.end(), observer) != running.end()) return;
    controllerManager.addController(observer);
    handedOver = true;
}

EffectEntry& EffectObserver::Add(std::unique_ptr<ParticleEffect> effect, const std::string& name,
                                 EffectsContainer* owner) {
    // Numbers count up from 1, so a handle still at id 0 finds nothing.
    effect->_id = _nextId++;
    EffectEntry entry;
    entry.name = name;
    entry.removeWhenHidden = effect->IsFinite();
    entry.effect = std::move(effect);
    entry.owner = owner;
    _entries.push_back(std::move(entry));
    EffectEntry& added = _entries.back();
    // A list does not move its elements, so this pointer and those the containers keep stay valid
    // until the entry itself is erased.
    _byId[added.effect->_id] = &added;
    return added;
}

ParticleEffect* EffectObserver::Find(std::uint64_t id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second->effect.get();
}

void EffectObserver::Update(float dt) {
    for (EffectEntry& entry : _entries) {
        entry.drawnLast = entry.drawnNow;
        if (!entry.drawnNow) continue;
        entry.effect->Update(dt);
        entry.drawnNow = false;
    }
    RemoveFinished();
}

void EffectObserver::RemoveFinished() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A new entry has both flags true. The first update leaves drawnNow false and drawnLast
        // true; a second one without a draw in between makes both false, and a finite effect goes.
        const bool hidden = !it->drawnNow && !it->drawnLast && it->removeWhenHidden;
        if (!it->effect->IsFinished() && !hidden && it->owner) {
            ++it;
            continue;
        }
        if (it->owner) it->owner->Forget(&*it);
        // The id is read from the effect, so the map entry must go before the list entry that owns
        // it.
        _byId.erase(it->effect->_id);
        it = _entries.erase(it);
    }
}

void EffectObserver::Release(const EffectsContainer* owner) {
    for (EffectEntry& entry : _entries) {
        if (entry.owner != owner) continue;
        entry.owner = nullptr;
        entry.effect->_finished = true;
    }
}

void EffectObserver::Clear() {
    for (EffectEntry& entry : _entries)
        if (entry.owner) entry.owner->Forget(&entry);
    _entries.clear();
    _byId.clear();
}

std::vector<std::string> EffectObserver::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const EffectEntry& entry : _entries) names.push_back(entry.name);
    return names;
}

}  // namespace Core
