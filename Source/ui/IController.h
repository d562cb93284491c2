#pragma once

#include <string>

// Something that runs over a number of frames and then finishes: transitions,
// fades, movers. The controller manager owns it once it is handed over.
class IController {
public:
    IController();
    explicit IController(const std::string& name);
    IController(const IController&) = delete;
    IController& operator=(const IController&) = delete;
    virtual ~IController();

    virtual void Update(float dt) = 0;
    // May do the controller's final work in the call that first returns true.
    virtual bool IsFinished() = 0;

    std::string GetName() const { return _name; }

    std::string _name;
    float _time = 0.0f;
    // Set by whoever started the controller to have the manager drop it.
    bool _killed = false;
    bool _paused = false;
};
