/*
 * A table of argument lists checks how the argument after the program name picks the mode, and how
 * a preview takes its host window from the argument after that.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    App::CommandLine::Mode mode;
    long host;
};

TEST(CommandLine, FirstTwoCharactersOfTheFirstArgumentDecide) {
    // Upper and lower case count alike, and whatever follows the two characters is ignored: "/scr"
    // passes as "/s", but "--screensaver" fails on its second dash. The host number ends at the
    // first non-digit, so "77x" gives 77.
    const Case cases[] = {
        {{"orvandel"}, App::CommandLine::Game, 0},
        {{}, App::CommandLine::Game, 0},
        {{"orvandel", "/S"}, App::CommandLine::Screensaver, 0},
        {{"orvandel", "-s"}, App::CommandLine::Screensaver, 0},
        {{"orvandel", "/scr"}, App::CommandLine::Screensaver, 0},
        {{"orvandel", "/C:1234"}, App::CommandLine::Configure, 0},
        {{"orvandel", "-c"}, App::CommandLine::Configure, 0},
        {{"orvandel", "/p", "1234"}, App::CommandLine::Preview, 1234},
        {{"orvandel", "-P", "77x"}, App::CommandLine::Preview, 77},
        {{"orvandel", "/p"}, App::CommandLine::Preview, 0},
        {{"orvandel", "/x", "/s"}, App::CommandLine::Game, 0},
        {{"orvandel", "s"}, App::CommandLine::Game, 0},
        {{"orvandel", "/"}, App::CommandLine::Game, 0},
        {{"orvandel", "--screensaver"}, App::CommandLine::Game, 0},
    };
    for (const Case& c : cases) {
        App::CommandLine line = App::ParseCommandLine(c.args);
        // The list may be empty, so its size is checked before element 1 is read.
        std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.hostWindow, c.host) << shown;
    }
}

}  // namespace
