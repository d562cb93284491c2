#pragma once

#include <functional>

// The load screen's progress: the layer and resource loaders make one step per item they load. Steps count
// only while the application has switched them on: after the splash layers, and never in screensaver mode.
void LoadingProgressStep();

void SetLoadingProgressEnabled(bool on);
// A new start counts from 0.
void ResetLoadingProgressSteps();
bool IsLoadingProgressEnabled();
int LoadingProgressStepsCounted();

// The load screen draws and presents itself with the steps counted so far; without one a step only counts.
void SetLoadingProgressView(std::function<void(int stepsCounted)> redraw);
bool LoadingProgressViewInstalled();
