#pragma once

namespace HiddenObject {

// Registers the layer types "ISpyFieldControl" and "ISpyBonusField". Once, before the first layer file is read.
void RegisterTypes();

}  // namespace HiddenObject
