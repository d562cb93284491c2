#pragma once

namespace HiddenObject {

// Registers the layer types "ISpyFieldControl", "ISpyBonusField" and "PrepareAltarLevel". Once, before the first layer file is read.
void RegisterTypes();

}  // namespace HiddenObject
