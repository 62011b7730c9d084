// The game in a window. See README.md, "Running the game".
#include <cstdio>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "GameApp.h"
#include "GameOptions.h"

int main(int argc, char** argv) {
    const double startWall = Sortwell::App::FrameStats::WallSeconds();
    using Sortwell::App::GameOptions;
    // Leaves out argv[0], the program name, because Parse expects only the arguments after it.
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions options;
    std::string error;
    switch (GameOptions::Parse(args, options, error)) {
    case Sortwell::Apps::CommandLine::Outcome::Refused:
        // A refusal goes to stderr with its reason, while requested help goes to stdout and counts
        // as success.
        std::fprintf(stderr, "sortwell: %s\n%s", error.c_str(), GameOptions::Usage().c_str());
        return Sortwell::Apps::CommandLine::UsageError;
    case Sortwell::Apps::CommandLine::Outcome::Help:
        std::fputs(GameOptions::Usage().c_str(), stdout);
        return 0;
    case Sortwell::Apps::CommandLine::Outcome::Run: break;
    }
    // Moves the options into the app, so the local copy must not be read after this.
    Sortwell::App::GameApp app(std::move(options), startWall);
    return app.Run();
}
