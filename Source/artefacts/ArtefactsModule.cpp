/*
 * Registers the ArtefactsDemo widget with the widget factory by name.
 */
#include "artefacts/ArtefactsModule.h"

#include "artefacts/ArtefactsDemo.h"
#include "ui/Factories.h"

void Artefacts::RegisterTypes() { Core::widgetFactory.Register<ArtefactsDemo>("ArtefactsDemo"); }
