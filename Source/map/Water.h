#pragma once

#include "core/Xml.h"
#include "render/Texture.h"
#include "ui/IController.h"
#include "ui/Widget.h"

// The phase of a water widget, run by the controller manager: one cycle every 50 seconds. It runs until its
// widget goes, which has the manager delete it.
class WaterMover : public IController {
public:
    WaterMover() = default;
    void Update(float dt) override;
    bool IsFinished() override { return _finish; }

    float _phase = 0.0f;
    bool _finish = false;
};

// Moving water (the map's): one picture laid three times over the rectangle with additive light, slid apart.
class Water : public Widget {
public:
    Water(const std::string& name, const Xml::TiXmlElement* elem);
    ~Water() override;

    void Draw() override;
    void Update(float dt) override {}
    void AcceptMessage(const Message& message) override {}

    // The mover's phase; the controller manager owns the mover, which lives as long as the widget.
    float Phase() const { return _mover->_phase; }
    const WaterMover* Mover() const { return _mover; }
    const Texture& Picture() const { return _texture; }

private:
    Texture _texture;
    WaterMover* _mover = nullptr;
};
