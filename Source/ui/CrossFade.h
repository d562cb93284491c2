#pragma once

#include <cstdint>

#include "ui/FadeTransition.h"

// The transition behind the spinning rings of a cross-cycle widget: the rings
// close in, the stack is replaced by the given layers, the picture holds for a
// moment and the rings open again. The widget is told the time, 0 to 2.
class CrossFade : public Ui::FadeTransition {
public:
    explicit CrossFade(VariableSet& settings);

    void Update(float dt) override;

    // Milliseconds of the wall clock, to measure how long the cross handler
    // took; tests put a clock of their own. Returns the one it replaces.
    using TickSource = std::uint32_t (*)();
    static TickSource SetTickSource(TickSource source);

private:
    void Cross() override;

    float _delay = 0.0f;
};
