#pragma once
#include <memory>
#include <utility>

#include "engine/time/RoutineState.h"

namespace Engine {

// A weak handle to a started routine, for stopping it or asking whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const {
        auto s = state.lock();
        return s && !s->IsFinished && !s->IsStopRequested;
    }
    std::shared_ptr<RoutineState> Lock() const { return state.lock(); }

private:
    std::weak_ptr<RoutineState> state;
};

} // namespace Engine
