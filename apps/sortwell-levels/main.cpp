// The level designer's tool: check, solve, stats, render and generate level files. See
// README.md, "Designing levels".
#include <cstdio>
#include <string>
#include <vector>

#include "LevelsCommandLine.h"
#include "LevelsCommands.h"

int main(int argc, char** argv) {
    using namespace Sortwell::Levels;
    const std::vector<std::string> args(argv + 1, argv + argc);
    LevelsCommandLine options;
    std::string error;
    if (!LevelsCommandLine::Parse(args, options, error)) {
        std::fprintf(stderr, "sortwell-levels: %s\n%s", error.c_str(), LevelsCommandLine::Usage(options.command).c_str());
        return LevelsCommands::BadInput;
    }
    return LevelsCommands::Run(options, stdout, stderr);
}
