/*
 * Keeps one process-wide maker; installing another replaces it, and without one a request for
 * effects gives null.
 */
#include "ui/WidgetEffects.h"

namespace Ui {

namespace {
WidgetEffectsMaker g_maker = nullptr;
}

void SetWidgetEffectsMaker(WidgetEffectsMaker maker) { g_maker = maker; }

bool WidgetEffectsMakerInstalled() { return g_maker != nullptr; }

std::unique_ptr<WidgetEffects> MakeWidgetEffects() { return g_maker ? g_maker() : nullptr; }

}  // namespace Ui
