#pragma once

#include <string>

class FrameHook;

// Runs the whole game from its folder with the frame hook installed, in a home of its own (data, config and
// runtime folders) that is removed afterwards, so that a benchmark run leaves no profile or log behind.
// False when that home could not be made.
bool RunGameInOwnHome(const std::string& gameFolder, FrameHook& hook);
