#pragma once

#include <memory>
#include <string>

#include "state/ISpyConstants.h"
#include "levels/ISpyEffects.h"
#include "levels/ISpyProcessesLayers.h"
#include "ui/Widget.h"

class ISpyArtefactsAssembled;
class ISpyArtefactsAssembling;
class TiXmlElement;

namespace Gallery {

// The gallery's screen of the artefacts, shown as a level of the fourth stage would show them: the row of
// the hidden-object level's four artefacts, whose elements arrive one by one until the first artefact is
// complete, flashes and flies into its slot of the stage's panel, and the panel, whose assembled artefacts
// the mouse picks, drags and sends back. The element gives the level's "Constants", "AssemblingArtefacts"
// and "AssembledArtefacts". Messages: "Init" starts the screen over, "FillPanel" shows the stage complete
// (every slot assembled, flashing in turn). The player's saved progress is left as it was.
class ArtefactsDemo : public Widget {
public:
    // The elements arrive at these times of the screen's clock.
    static constexpr float kFirstArrival = 0.6f;
    static constexpr float kArrivalStep = 0.4f;

    ArtefactsDemo(const std::string& name, const TiXmlElement* elem);
    ~ArtefactsDemo() override;

    bool MouseDown(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    ISpyArtefactsAssembling* Row() const { return _row.get(); }
    ISpyArtefactsAssembled* Panel() const { return _panel.get(); }
    float Clock() const { return _clock; }
    int Landed() const { return _landed; }

private:
    void Start();
    void Stop();
    void FillPanel();

    std::unique_ptr<TiXmlElement> _assemblingElement;
    std::unique_ptr<TiXmlElement> _assembledElement;
    ISpyConstants _constants;
    ISpyEffects _effects;
    ISpyProcessesLayers _processes;
    std::unique_ptr<ISpyArtefactsAssembling> _row;
    std::unique_ptr<ISpyArtefactsAssembled> _panel;
    float _clock = 0.0f;
    size_t _nextArrival = 0;
    int _landed = 0;
};

}  // namespace Gallery
