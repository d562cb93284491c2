#pragma once

// A short timed animation of a level screen (a floating score, a count-up, an extra life, a caption): it has
// its own clock, is updated once a frame, drawn at a fixed point of its owner's draw order and thrown away
// in the update in which it reports that it has finished. Processes live in named process layers
// (ISpyProcessesLayers) and are held by shared pointer.
class ISpyProcess {
public:
    ISpyProcess() = default;
    ISpyProcess(const ISpyProcess&) = delete;
    ISpyProcess& operator=(const ISpyProcess&) = delete;
    virtual ~ISpyProcess() = default;

    virtual bool IsFinished() = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
};
