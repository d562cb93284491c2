#pragma once

#include "ui/IController.h"
#include "ui/SliderPaths.h"

class Layer;
class VariableSet;
class Widget;

// The three steps by which the main menu comes in or goes: the widget of the
// menu layer that bears the layer's name is told its step offsets and its
// alpha ("SetStepX", "SetStepY", "SetStepAlpha"). Neither calls a script at
// its end. Without the menu layer or its widget they change nothing and are
// finished from the start.

// Step y from 500 to 0, then step x from 400 to 0, then the alpha from 0 to 1.
class MenuPushSlider : public IController {
public:
    // "Layer": the menu layer, pushed.
    explicit MenuPushSlider(VariableSet& settings);
    // For the menu background, which brings its layers in itself.
    MenuPushSlider(Layer* layer, bool push);

    void Update(float dt) override;
    bool IsFinished() override;

private:
    void Start(bool push);

    Layer* _layer = nullptr;
    Widget* _menu = nullptr;
    Ui::MenuStepPath _steps;
    bool _broken = false;
};

// The push in reverse: the alpha from 1 to 0, step x to 400, step y to 500;
// pops the top layer at the end when "NeedPopLayer" is "true".
class MenuPopSlider : public IController {
public:
    explicit MenuPopSlider(VariableSet& settings);

    void Update(float dt) override;
    bool IsFinished() override;

private:
    Layer* _layer = nullptr;
    bool _needPopLayer = false;
    Widget* _menu = nullptr;
    Ui::MenuStepPath _steps;
    bool _broken = false;
    bool _finished = false;
};
