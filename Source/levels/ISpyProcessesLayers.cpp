/*
 * Keeps running processes in named layers and steps them. Update on the set passes the time step
 * to each layer, which steps its processes and erases the finished ones in the same pass. Drawing
 * is not forwarded by the set: the owner fetches a layer with GetLayer and draws it itself.
 */
#include "levels/ISpyProcessesLayers.h"

#include "core/Log.h"
#include "levels/ISpyProcess.h"

void ISpyProcessesLayer::AddProcess(const std::shared_ptr<ISpyProcess>& process) {
    if (process) _processes.push_back(process);
}

void ISpyProcessesLayer::Update(float dt) {
    for (auto i = _processes.begin(); i != _processes.end();) {
        // Held here too: the process may be the last owner of what its update reaches.
        std::shared_ptr<ISpyProcess> process = *i;
        process->Update(dt);
        if (process->IsFinished()) {
            // erase returns the next element, so the loop must not advance as well. A process
            // added to this layer during an update joins the list's end and is stepped in the same
            // pass.
            i = _processes.erase(i);
        } else {
            ++i;
        }
    }
}

void ISpyProcessesLayer::Draw() {
    for (const std::shared_ptr<ISpyProcess>& process : _processes) process->Draw();
}

void ISpyProcessesLayer::Clear() { _processes.clear(); }

void ISpyProcessesLayers::AddLayer(const std::string& name) {
    Assert(_layers.find(name) == _layers.end());
    // emplace inserts nothing when the key exists, which is what protects the old layer.
    _layers.emplace(name, std::make_shared<ISpyProcessesLayer>(name));
}

std::shared_ptr<ISpyProcessesLayer> ISpyProcessesLayers::GetLayer(const std::string& name) const {
    auto i = _layers.find(name);
    if (i == _layers.end()) {
        AssertionReportOnce("ProcessLayer", name, "Assertion failed", "_layers.find(name) != _layers.end()",
                            SourcePathOf(__FILE__), __LINE__);
        return nullptr;
    }
    return i->second;
}

void ISpyProcessesLayers::Update(float dt) {
    for (auto& entry : _layers) entry.second->Update(dt);
}

void ISpyProcessesLayers::Clear() {
    for (auto& entry : _layers) entry.second->Clear();
}
