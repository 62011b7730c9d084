#pragma once
#include <cstdio>

#include "LevelsCommandLine.h"

namespace Sortwell::Levels {

// The tool's commands. Each writes its report to `out`, its complaints to `err`, and returns
// the process's exit status.
class LevelsCommands {
public:
    static constexpr int Clean = 0;
    static constexpr int Found = 1;  // problems found, not winnable, nothing made
    static constexpr int BadInput = 2;

    static int Run(const LevelsCommandLine& options, std::FILE* out, std::FILE* err);

    static int Check(const LevelsCommandLine& options, std::FILE* out);
    static int Solve(const LevelsCommandLine& options, std::FILE* out, std::FILE* err);
    static int Stats(const LevelsCommandLine& options, std::FILE* out, std::FILE* err);
    static int Render(const LevelsCommandLine& options, std::FILE* out, std::FILE* err);
    static int Generate(const LevelsCommandLine& options, std::FILE* out, std::FILE* err);
};

} // namespace Sortwell::Levels
