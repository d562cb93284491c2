/*
 * Copies the command line into the options and returns RunProgram's result as exit code.
 */
#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
    App::ProgramOptions options;
    options.args.assign(argv, argv + argc);
    return App::RunProgram(options);
}
