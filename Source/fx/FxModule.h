#pragma once

namespace Fx {

// What the effects floor gives the floors below it (the effects attached to widgets, the running
// effects the developer overlay lists) and its widget types; once, before the first layer file is read.
void RegisterTypes();

// Once a frame, after the step is known: the rain's audible level falls by dt and sets the volume of
// the "Rain" track (environment volume x level).
void UpdateRainTrack(float dt);

// At the end of the run, after the layers are gone and before the device is: every running effect,
// the rain's pictures and batches, the particle pictures and the definitions that name them. A game
// started again in the same process reads its effect files anew.
void Shutdown();

}  // namespace Fx
