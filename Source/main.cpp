#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
    ProgramOptions options;
    options.args.assign(argv, argv + argc);
    return RunProgram(options);
}
