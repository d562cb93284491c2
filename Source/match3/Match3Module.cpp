/*
 * Registers the field widget with the widget factory as "GameField", once however often it is
 * asked.
 */
#include "match3/Match3Module.h"

#include "ui/Factories.h"

void Match3::RegisterTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Core::widgetFactory.Register<Match3>("GameField");
}
