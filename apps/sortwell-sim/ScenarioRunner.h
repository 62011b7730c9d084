#pragma once
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "SimOptions.h"
#include "TraceWriter.h"
#include "engine/core/Connection.h"
#include "engine/core/World.h"
#include "game/level/LevelData.h"

namespace Sortwell::Sim {

// Plays the game scene (or another the options name) headless at a fixed 60 frames per second with the silent audio device,
// the recording haptics service and no window, presses where the options say, and traces every
// sound, haptic, screen state, saved value, log line and scene load as it happens, then the board.
class ScenarioRunner {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    ScenarioRunner(SimOptions options, std::shared_ptr<const LevelsDatabase> levels, std::FILE* out);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Runs until the options' end time or until stopRequested reads non-zero; returns the exit code.
    int Run(const volatile std::sig_atomic_t& stopRequested);

private:
    void Prepare();
    void Hook();
    void Unhook();
    // Feeds the first press still waiting if it is due by the game time the next frame will have.
    void FeedDuePress(double nextFrameTime);
    // Presses where a finger would for this press, stamped with the frame that will see it, and
    // traces it; `by` names a press the run did not script (the autoplayer's). A press no
    // finger could make is traced as refused and ends the run. Returns whether it was made.
    bool Press(const SimOptions::ScheduledPress& press, double frameTime, const char* by);
    void WritePendingInputs();
    // Feeds every key press due by the game time the next frame will have.
    void FeedDueKeys(double nextFrameTime);
    void AddAutoplayer();

    SimOptions options;
    std::shared_ptr<const LevelsDatabase> levels;
    Engine::World world;
    TraceWriter trace;
    size_t nextPress = 0;
    size_t nextKey = 0;
    std::vector<Engine::Connection> connections;
    int logSink = 0;
    bool IsHooked = false;
    // Presses the autoplayer made this frame, with the time of the frame that sees them.
    std::vector<std::pair<double, nlohmann::ordered_json>> pendingInputs;
    // Why the run stopped early: a press that no finger could make.
    std::string refusal;
};

} // namespace Sortwell::Sim
