#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "engine/time/RoutineState.h"
#include "engine/time/Time.h"

namespace Engine {

// Keeps every started routine of a world and resumes the due ones once per frame, in the
// order they were started. Owners are opaque pointers (the owning component); the world
// drops an owner's routines when the owner goes.
//
// A routine that ends on an exception is told to `reportFault` (the world passes its log);
// time sits below the object layer, so it cannot log by itself.
class RoutineScheduler {
public:
    using FaultReporter = std::function<void(const std::string&)>;
    explicit RoutineScheduler(const Time& time, FaultReporter reportFault = {})
        : time(time), reportFault(std::move(reportFault)) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the body at once, up to its first wait. A routine that finishes within that first
    // run leaves nothing behind.
    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const void* owner);
    void ResumeDue();
    int RunningCount() const;

private:
    void Resume(RoutineState& state);
    static bool IsDue(const RoutineState& state, const Time& time);
    void Finish(RoutineState& state);

    void ReportFault(const std::string& message) const;

    const Time& time;
    FaultReporter reportFault;
    std::vector<std::shared_ptr<RoutineState>> routines;
    bool IsFinished = false;
};

} // namespace Engine
