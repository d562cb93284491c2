/*
 * Counts loading steps while the switch is on and hands each new total to the installed callback.
 * Switching off keeps the total; the reset clears it and leaves switch and callback alone.
 */
#include "core/LoadingProgress.h"


namespace {

bool g_enabled = false;
int g_steps = 0;
std::function<void(int)> g_redraw;

}  // namespace

void LoadingProgressStep() {
    if (!g_enabled) return;
    ++g_steps;
    if (g_redraw) g_redraw(g_steps);
}

void SetLoadingProgressEnabled(bool on) { g_enabled = on; }
void ResetLoadingProgressSteps() { g_steps = 0; }
bool IsLoadingProgressEnabled() { return g_enabled; }
int LoadingProgressStepsCounted() { return g_steps; }

void SetLoadingProgressView(std::function<void(int)> redraw) { g_redraw = std::move(redraw); }
bool LoadingProgressViewInstalled() { return static_cast<bool>(g_redraw); }
