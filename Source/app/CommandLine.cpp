/*
 * Turns the program's arguments into a start mode and, for the preview, a host window.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cstdlib>

namespace App {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    if (args.size() < 2) return result;
    // An empty argument gives an empty switch, which matches nothing and leaves Game.
    std::string sw = args[1].substr(0, 2);
    for (char& c : sw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sw == "-c" || sw == "/c") {
        result.mode = CommandLine::Configure;
    } else if (sw == "-s" || sw == "/s") {
        result.mode = CommandLine::Screensaver;
    } else if (sw == "-p" || sw == "/p") {
        result.mode = CommandLine::Preview;
        // Text that is no number gives 0, like a missing handle.
        if (args.size() > 2) result.hostWindow = std::atol(args[2].c_str());
    }
    return result;
}

}  // namespace App
