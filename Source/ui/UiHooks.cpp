/*
 * Holds one function pointer, null until installed, and asks it afresh at each GamePaused call.
 */
#include "ui/UiHooks.h"

namespace Ui {

namespace {
PausedQuery g_pausedQuery = nullptr;
}  // namespace

void SetPausedQuery(PausedQuery query) { g_pausedQuery = query; }

bool GamePaused() { return g_pausedQuery && g_pausedQuery(); }

bool PausedQueryInstalled() { return g_pausedQuery != nullptr; }

}  // namespace Ui
