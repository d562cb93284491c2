#pragma once

struct lua_State;

namespace Fx {

// What the effects and sound floor gives the floors below it: the effects attached to widgets, the
// running effects the developer overlay lists, the sound of the controls, the samples and tracks of
// resource files, the music volume requests that the controller manager starts afresh each frame and the
// screen's overlay lists; and its widget type, the rain over a scenery "PlaneRain". Once, before the first
// layer file is read.
void RegisterTypes();
// "Effect", "SoundSystem", the global "Sound" and the free functions "EnablePlaneRain",
// "InitPlaneRain", "LoadEffects" and "LoadParticles".
void RegisterLua(lua_State* L);

// The program hands the effect observer to the controller manager once, before its main loop.
void StartEffectObserver();

// Once a frame, after the step is known: the rain's audible level falls by dt and sets the volume of
// the "Rain" track (environment volume x level).
void UpdateRainTrack(float dt);

// At the end of the run, after the layers are gone and before the device is: every running effect,
// the rain's pictures and batches, the particle pictures and the definitions that name them. A game
// started again in the same process reads its effect files anew.
void Shutdown();

}  // namespace Fx
