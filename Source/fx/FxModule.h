#pragma once

namespace Fx {

// What the effects floor gives the floors below it (the effects attached to widgets) and its widget types
// (the cut-scene players "Test" and "MovieDemo"); once, before the first layer file is read.
void RegisterTypes();

}  // namespace Fx
