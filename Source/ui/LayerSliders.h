#pragma once

#include <string>

#include "ui/IController.h"
#include "ui/SliderPaths.h"

class Layer;
class VariableSet;
class Widget;

namespace Ui {

// Controllers that move whole layers along curves. Each plays the window
// sound when it is made and calls its end handler when it is done. One whose
// required layer is missing changes nothing on the screen: it is finished
// from the start and only its end handler runs.
class LayerSlide : public IController {
public:
    // The end actions and the end handler run in the call that first answers true.
    bool IsFinished() override;

protected:
    LayerSlide(const std::string& name, const VariableSet& settings);
    // The stack change once the slide has reached its end.
    virtual void End() = 0;

    std::string _endHandler;
    bool _broken = false;

private:
    bool _finished = false;
};

// A window that slides over the half-dark veil of a fade layer.
class FadeSlide : public Ui::LayerSlide {
protected:
    FadeSlide(const std::string& name, const VariableSet& settings);
    // Advances the slide's time and shows the window and the veil there; the
    // veil darkens while the window comes in and lightens while it leaves.
    void Advance(float dt, bool comingIn);
    void Show(float t, int veilAlpha);

    Layer* _layer = nullptr;
    Widget* _veil = nullptr;
    int _type = 0;
    std::string _fadeLayer;
    Ui::LayerPath _path;
};

}  // namespace Ui

// Brings the window "Layer" in over the veil of "fadeLayer".
class FadePushSlider : public Ui::FadeSlide {
public:
    explicit FadePushSlider(VariableSet& settings);
    void Update(float dt) override;

private:
    void End() override;
};

// Takes the top window out and lifts the veil; pops the window and the fade
// layer below it at the end.
class FadePopSlider : public Ui::FadeSlide {
public:
    explicit FadePopSlider(VariableSet& settings);
    void Update(float dt) override;

private:
    void End() override;
};

// Slides the top layer out while "Layer" slides in, then leaves the new one in
// the old one's place.
class CrossSlider : public Ui::LayerSlide {
public:
    explicit CrossSlider(VariableSet& settings);
    void Update(float dt) override;

private:
    void End() override;
    void Show(float t);

    Layer* _outgoing = nullptr;
    Layer* _incoming = nullptr;
    Ui::LayerPath _outgoingPath;
    Ui::LayerPath _incomingPath;
};
