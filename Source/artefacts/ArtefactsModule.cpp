#include "artefacts/ArtefactsModule.h"

void Artefacts::RegisterTypes() {}
