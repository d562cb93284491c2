#pragma once

// The artefacts floor registers through its catalogue's class: Artefacts::RegisterTypes() and
// Artefacts::RegisterLua(L).
#include "artefacts/Artefacts.h"
