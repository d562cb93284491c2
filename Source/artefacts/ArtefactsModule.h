#pragma once

// The artefacts floor registers through its catalogue's class: Artefacts::RegisterLua(L).
#include "artefacts/Artefacts.h"
