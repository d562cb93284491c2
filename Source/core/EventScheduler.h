#pragma once

#include <map>

// Runs a function after a delay counted in game time: the main loop advances
// it by every frame's scaled step, so it stops while the game is paused.
class EventScheduler {
public:
    using Callback = void (*)(void* data);

    struct DelayedEvent {
        Callback callback;
        void* data;   // not owned
        float delay;  // seconds left
    };

    // Returns the new event's id; ids grow and are never reused.
    int AddCallback(Callback callback, void* data, int delayMilliseconds);

    // Counts down every pending event in the order they were added and runs
    // those that are due, each exactly once. Events added by a callback join
    // the same pass.
    void Update(float dt);

    void Fire(const DelayedEvent& event);

private:
    std::map<int, DelayedEvent> _events;
    int _nextId = 1;
};

// The delayed calls of the running game.
extern EventScheduler eventScheduler;
