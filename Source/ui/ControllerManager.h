#pragma once

#include <list>

class IController;

namespace Core {

// Runs the controllers handed to it, one update per frame, and deletes each in
// the first frame in which it is finished or killed.
class ControllerManager {
public:
    ControllerManager() = default;
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;
    // Controllers still running at exit are left alone: their destructors may
    // reach managers that are already gone.
    ~ControllerManager() = default;

    // Takes ownership; the controller waits until the next flush.
    void addController(IController* controller);

    // Gives every waiting controller its zero-time update and lets it join the
    // running ones.
    void FlushPending();
    bool HasPending() const { return _hasPending; }

    // Takes the controller out, running or waiting, and deletes it; for owners that go when no frame follows
    // (at shut-down a killed controller would never reach the update that deletes it). Not from an update.
    void Delete(IController* controller);

    // Steps every running controller once; the frame-start hook runs first.
    void Update(float dt);
    // What must be done at the start of every frame's controller updates, before any controller
    // runs (the music volume requests of the frame begin empty). Installed by a floor above.
    static void SetFrameStartHook(void (*hook)());
    static bool FrameStartHookInstalled();

    // The running controllers, in the order they joined (the developer overlay lists them).
    const std::list<IController*>& Controllers() const { return _controllers; }

private:
    std::list<IController*> _controllers;
    std::list<IController*> _pending;
    bool _hasPending = false;
};

extern ControllerManager controllerManager;

}  // namespace Core
