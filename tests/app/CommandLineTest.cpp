#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> args;
    CommandLine::Mode mode;
    long host;
};

TEST(CommandLine, FirstTwoCharactersOfTheFirstArgumentDecide) {
    const Case cases[] = {
        {{"orvandel"}, CommandLine::Game, 0},
        {{}, CommandLine::Game, 0},
        {{"orvandel", "/S"}, CommandLine::Screensaver, 0},
        {{"orvandel", "-s"}, CommandLine::Screensaver, 0},
        {{"orvandel", "/scr"}, CommandLine::Screensaver, 0},
        {{"orvandel", "/C:1234"}, CommandLine::Configure, 0},
        {{"orvandel", "-c"}, CommandLine::Configure, 0},
        {{"orvandel", "/p", "1234"}, CommandLine::Preview, 1234},
        {{"orvandel", "-P", "77x"}, CommandLine::Preview, 77},
        {{"orvandel", "/p"}, CommandLine::Preview, 0},
        {{"orvandel", "/x", "/s"}, CommandLine::Game, 0},
        {{"orvandel", "s"}, CommandLine::Game, 0},
        {{"orvandel", "/"}, CommandLine::Game, 0},
        {{"orvandel", "--screensaver"}, CommandLine::Game, 0},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.hostWindow, c.host) << shown;
    }
}

}  // namespace
