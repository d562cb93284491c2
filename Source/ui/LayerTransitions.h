#pragma once

#include "ui/FadeTransition.h"

// The transitions that darken the screen with the black widget "BlackScreen"
// of a fade layer, change the layer stack at the darkest moment and brighten
// it again. Scripts make them through the controller factory.

// Darkens over the n top layers ("NumTopLayer"), then rebuilds the stack from
// the given layers with the fade layer between them.
class MyCrossFade : public Ui::FadeTransition {
public:
    explicit MyCrossFade(VariableSet& settings);

private:
    void Cross() override;
    void Finish() override;

    int _numTopLayer = 0;
};

// Puts "Layer1" (and 2 to 4 when given) on top of what is shown.
class PushLayer : public Ui::FadeTransition {
public:
    explicit PushLayer(VariableSet& settings);

private:
    void Cross() override;
};

// Takes "Num" layers off the stack.
class PopLayer : public Ui::FadeTransition {
public:
    explicit PopLayer(VariableSet& settings);

private:
    void Cross() override;

    int _num = 0;
};

// Replaces the whole stack by the given layers; stays full black for one
// frame before the change.
class OldCrossFade : public Ui::FadeTransition {
public:
    explicit OldCrossFade(VariableSet& settings);

private:
    void Cross() override;
};
