#pragma once

#include <chrono>
#include <string>

class FrameHook;

// Runs the whole game from its folder with the frame hook installed, in a home of its own (data, config and
// runtime folders) that is removed afterwards, so that a benchmark run leaves no profile or log behind.
// False when that home could not be made.
bool RunGameInOwnHome(const std::string& gameFolder, FrameHook& hook);

// Starts the game waiting on its loading screen, as the player's click would, with the player "Bench" saved and
// active: a home without players would open the players window over the menu instead.
void StartAsBenchPlayer();
// Closes the running game's window as the user would: the game ends after the frame.
void CloseGame();
// Writes the frame now on the back buffer as <name> into the folder ORVANDEL_BENCH_PICTURES names; nothing
// when it is unset.
void WriteBenchPicture(const std::string& name);
// Milliseconds since then.
double MillisecondsSince(std::chrono::steady_clock::time_point start);
