#pragma once
#include "engine/time/Routine.h"

namespace Engine {

// Shared state of a started routine; RoutineHandle observes it.
struct RoutineState {
    Routine::Handle handle;
    const void* owner = nullptr;
    bool IsRunning = false;   // inside resume() right now
    bool IsFinished = false;  // body ended, or stopped
    bool IsStopRequested = false;
};

} // namespace Engine
