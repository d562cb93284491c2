#pragma once

namespace HiddenObject {

// Gives the controls below this floor the shared tuning values of the game's constants file.
void RegisterTypes();
// The shared values are read again when next asked for.
void ReleaseCommonConstants();

}  // namespace HiddenObject
