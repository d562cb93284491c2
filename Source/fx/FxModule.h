#pragma once

namespace Fx {

// What the effects floor gives the floors below it (the effects attached to widgets); once, before the
// first layer file is read.
void RegisterTypes();

}  // namespace Fx
