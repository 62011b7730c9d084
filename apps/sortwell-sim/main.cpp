// The scenario runner: plays the game scene headless from a command line of timed presses and
// prints what the game did as JSON lines. See README.md, "Scenario runner".
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "SimOptions.h"
#include "content/ShippedLevels.h"
#include "game/level/LevelLoader.h"

namespace {

// A volatile sig_atomic_t can be written by a signal handler while the main flow reads it; Run
// gets it by reference and so sees the change.
volatile std::sig_atomic_t stopRequested = 0;

// Sets the flag and nothing else, because very little is allowed inside a handler. Run ends the
// game on the normal path.
void RequestStop(int) { stopRequested = 1; }

} // namespace

int main(int argc, char** argv) {
    using Sortwell::Sim::SimOptions;
    std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    std::string error;
    switch (SimOptions::Parse(args, options, error)) {
    case Sortwell::Apps::CommandLine::Outcome::Refused:
        std::fprintf(stderr, "sortwell-sim: %s\n%s", error.c_str(), SimOptions::Usage().c_str());
        return Sortwell::Apps::CommandLine::UsageError;
    case Sortwell::Apps::CommandLine::Outcome::Help:
        std::fputs(SimOptions::Usage().c_str(), stdout);
        return 0;
    case Sortwell::Apps::CommandLine::Outcome::Run: break;
    }

    // Taken out of the options here, before they are moved into the runner.
    std::filesystem::path levelsPath = options.levelsPath.value_or(Sortwell::ShippedLevels::DefaultPath());
    Sortwell::LoadResult loaded = Sortwell::ShippedLevels::Load(levelsPath);
    // A level file that cannot be loaded ends the program like a bad option, with the usage text
    // and the same exit code.
    if (!loaded.ok) {
        std::fprintf(stderr, "sortwell-sim: %s\n%s", loaded.error.c_str(), SimOptions::Usage().c_str());
        return Sortwell::Apps::CommandLine::UsageError;
    }
    auto levels = std::make_shared<const Sortwell::LevelsDatabase>(std::move(loaded.database));

    // Installed before the runner is built, so a signal during its construction is remembered
    // until Run reads the flag.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    Sortwell::Sim::ScenarioRunner runner(std::move(options), std::move(levels), stdout);
    return runner.Run(stopRequested);
}
