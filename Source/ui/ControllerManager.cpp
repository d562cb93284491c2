#include "ui/ControllerManager.h"

#include <algorithm>
#include <cstddef>

#include "core/Log.h"
#include "ui/IController.h"

namespace Core {

namespace {
void (*g_frameStartHook)() = nullptr;
}  // namespace

void ControllerManager::SetFrameStartHook(void (*hook)()) { g_frameStartHook = hook; }

bool ControllerManager::FrameStartHookInstalled() { return g_frameStartHook != nullptr; }

void ControllerManager::addController(IController* controller) {
    // A script that asked the factory for an unknown type hands over nil.
    Assert(controller != NULL);
    if (!controller) return;
    // A script may hand the same controller over twice; owning it twice would delete it twice.
    bool known = std::find(_pending.begin(), _pending.end(), controller) != _pending.end() ||
                 std::find(_controllers.begin(), _controllers.end(), controller) != _controllers.end();
    Assert(!known);
    if (known) return;
    _pending.push_back(controller);
    _hasPending = true;
}

void ControllerManager::FlushPending() {
    _hasPending = false;
    // Controllers added by these updates land at the end of the same list and
    // are reached by this walk too.
    for (IController* controller : _pending) controller->Update(0.0f);
    _controllers.splice(_controllers.end(), _pending);
}

void ControllerManager::Delete(IController* controller) {
    if (!controller) return;
    _pending.remove(controller);
    _controllers.remove(controller);
    delete controller;
}

void ControllerManager::Update(float dt) {
    if (g_frameStartHook) g_frameStartHook();
    for (auto it = _controllers.begin(); it != _controllers.end();) {
        IController* controller = *it;
        if (controller->_killed || controller->IsFinished()) {
            it = _controllers.erase(it);
            delete controller;
            continue;
        }
        if (!controller->_paused) controller->Update(dt);
        ++it;
    }
}

}  // namespace Core
