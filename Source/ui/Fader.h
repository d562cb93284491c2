#pragma once

#include <string>

#include "core/Color.h"
#include "ui/IController.h"

class VariableSet;
class Widget;

// Fades one widget (and its subtree) from its colour to "To" in a third of a
// second, input switched off meanwhile; may then take a layer away. The
// "Scaled" kind also zooms the top layer and plays the window sound.
class Fader : public IController {
public:
    explicit Fader(VariableSet& settings);

    void Update(float dt) override;
    // The end actions (scale back, layer removal, end handler, final colour,
    // hover refresh) run in the call that first answers true.
    bool IsFinished() override;

private:
    Widget* _widget = nullptr;
    Color _from;
    Color _to;
    bool _popLayer = false;
    bool _hasLayer = false;
    std::string _layer;
    std::string _endHandler;
    bool _scaled = false;
    // Without its widget or target colour the fader does nothing but finish.
    bool _broken = false;
    bool _finished = false;
};
