/*
 * Keeps a countdown for each event in a map ordered by id; Update runs and removes those that are
 * due.
 */
#include "core/EventScheduler.h"

#include "core/Log.h"

int EventScheduler::AddCallback(Callback callback, void* data, int delayMilliseconds) {
    Assert(callback != nullptr);
    int id = _nextId++;
    _events[id] = DelayedEvent{callback, data, static_cast<float>(delayMilliseconds) * 0.001f};
    return id;
}

void EventScheduler::Update(float dt) {
    for (auto it = _events.begin(); it != _events.end();) {
        it->second.delay -= dt;
        if (it->second.delay <= 0) {
            auto fired = it;
            Fire(fired->second);
            // Stepping on only after the callback matters: an event it added has a higher id and
            // is reached even if the fired one was last.
            ++it;
            _events.erase(fired);
        } else {
            ++it;
        }
    }
}

void EventScheduler::Fire(const DelayedEvent& event) {
    if (event.callback) event.callback(event.data);
}
