#pragma once

struct lua_State;

namespace Fx {

// What the effects and sound floor gives the floors below it: the effects attached to widgets, the sound
// of the controls, the samples and tracks of resource files, the music volume requests that the controller
// manager starts afresh each frame and the screen's overlay lists; and its widget types, the cut-scene
// players "Test" and "MovieDemo". Once, before the first layer file is read.
void RegisterTypes();
// "Effect", "SoundSystem" and the global "Sound".
void RegisterLua(lua_State* L);

}  // namespace Fx
