#pragma once

#include <string>
#include <vector>

namespace App {

// How the program is started: by main, or by a test that runs the whole game in its own process.
struct ProgramOptions {
    std::vector<std::string> args;  // as main gets them, the program path first
    std::string programFolder;      // empty: the folder of the program's own file
    bool installCrashHandler = true;
};

// The whole run, from the command line to the last saved file: one instance,
// the settings, the log, the game state, then the application's start-up,
// main loop and shut-down. Always 0, as the game always ended.
int RunProgram(const ProgramOptions& options);

}  // namespace App
