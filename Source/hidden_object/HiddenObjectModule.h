#pragma once

namespace HiddenObject {

// Gives the floors below the shared tuning values of the game's constants file and the profiles their
// hidden-object statistics records, and registers the layer type "ISpyFieldControl". Once, before the game
// state is loaded and the first layer file is read.
void RegisterTypes();
// The shared values are read again when next asked for.
void ReleaseCommonConstants();

}  // namespace HiddenObject
