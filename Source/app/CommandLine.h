#pragma once

#include <string>
#include <vector>

namespace App {

// What the program was started as, from its first argument.
struct CommandLine {
    enum Mode {
        Game,         // no argument, or one the game does not know
        Configure,    // "/c" or "-c": tell the user where the screensaver is set up
        Screensaver,  // "/s" or "-s": the screensaver, full screen
        Preview,      // "/p" or "-p" and a window handle: the screensaver inside that window
    };

    Mode mode = Game;
    long hostWindow = 0;  // the preview's host window; 0 when the handle is missing
};

// args as main gets them, the program path first. Only the first two
// characters of the first argument count, in any case ("/scr" is "/s").
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace App
