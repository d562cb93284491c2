#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

class ISpyProcess;

// A named list of processes in the order they were added. Update gives each its step and drops it at once
// when it has finished, so a process is never drawn after its last update; the owner draws a layer at its
// own point of its draw order.
class ISpyProcessesLayer {
public:
    explicit ISpyProcessesLayer(const std::string& name) : _name(name) {}

    // A null process is not added.
    void AddProcess(const std::shared_ptr<ISpyProcess>& process);
    void Update(float dt);
    void Draw();
    // Lets every process go without a last update.
    void Clear();
    bool HasProcesses() const { return !_processes.empty(); }

    const std::string& GetName() const { return _name; }
    const std::list<std::shared_ptr<ISpyProcess>>& Processes() const { return _processes; }

private:
    std::string _name;
    std::list<std::shared_ptr<ISpyProcess>> _processes;
};

// The process layers of one owner by name. The owner makes the layers it needs once, updates them all once
// a frame and draws the ones it shows where its drawing needs them.
class ISpyProcessesLayers {
public:
    // A name already there is reported and keeps its layer and processes.
    void AddLayer(const std::string& name);
    // Null (reported once) for a name without a layer: callers check.
    std::shared_ptr<ISpyProcessesLayer> GetLayer(const std::string& name) const;
    // Every layer in name order.
    void Update(float dt);
    // Every layer empties; the layers stay.
    void Clear();

private:
    std::map<std::string, std::shared_ptr<ISpyProcessesLayer>> _layers;
};
