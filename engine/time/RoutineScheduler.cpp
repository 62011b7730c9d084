/*
 * Runs coroutines in slices: Start takes over the frame and runs it to its first wait, each wait
 * records its wake condition in the promise, and ResumeDue tests that record against the clocks
 * and resumes what is due. Every slice goes through Resume, which also deals with exceptions and
 * pending stops, and every ending goes through Finish, which frees the frame. Ended entries stay
 * in the list until ResumeDue sweeps them out.
 */
#include "engine/time/RoutineHandle.h"
#include "engine/time/RoutineState.h"
#include "engine/time/RoutineScheduler.h"

#include <string>

namespace Engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wake = {WakeCondition::Kind::Frame, time ? time->FrameCount() : 0, 0, 0};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
    // The start is the moment of the wait itself. Awaited in frame 10 at game time 2.0, a wait of
    // 0.1 s ends in the first frame after 10 whose game time reaches 2.1, within the tolerance.
    wake = {WakeCondition::Kind::GameTime, time ? time->FrameCount() : 0, time ? time->GameTime() : 0,
            wait.seconds < 0 ? 0.0 : static_cast<double>(wait.seconds)};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds wait) {
    wake = {WakeCondition::Kind::RealTime, time ? time->FrameCount() : 0, time ? time->RealTime() : 0,
            wait.seconds < 0 ? 0.0 : static_cast<double>(wait.seconds)};
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    // A coroutine handle does not own its frame, so dropping the list alone would leak the frames.
    for (auto& r : routines) Finish(*r);
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    // Must be set before the first run, since a wait in that run reads the clock.
    handle.promise().time = &time;
    routines.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& routineHandle) {
    auto state = routineHandle.Lock();
    if (!state || state->IsFinished) return;
    if (state->IsRunning) {
        // A routine cannot free its own frame while inside it; it ends at its next wait.
        state->IsStopRequested = true;
        return;
    }
    Finish(*state);
}

void RoutineScheduler::StopAll(const void* owner) {
    for (size_t i = 0; i < routines.size(); ++i) {
        auto state = routines[i];
        if (state->owner != owner || state->IsFinished) continue;
        if (state->IsRunning)
            state->IsStopRequested = true;
        else
            Finish(*state);
    }
}

bool RoutineScheduler::IsDue(const RoutineState& state, const Time& time) {
    const WakeCondition& wake = state.handle.promise().wake;
    if (time.FrameCount() <= wake.frame) return false;
    switch (wake.kind) {
    case WakeCondition::Kind::Frame:
        return true;
    case WakeCondition::Kind::GameTime:
        return time.GameTime() - wake.start + TimeTolerance >= wake.seconds;
    case WakeCondition::Kind::RealTime:
        return time.RealTime() - wake.start + TimeTolerance >= wake.seconds;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started while this runs have already had their first run and wait for a
    // later frame, so walking the growing list is safe and cheap.
    for (size_t i = 0; i < routines.size(); ++i) {
        // A copy, not a reference: the resumed body may start a routine, and the list's growth
        // would leave a reference dangling.
        auto state = routines[i];
        if (state->IsFinished) continue;
        if (IsDue(*state, time)) Resume(*state);
    }
    if (IsFinished) {
        std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->IsFinished; });
        IsFinished = false;
    }
}

void RoutineScheduler::ReportFault(const std::string& message) const {
    if (reportFault) reportFault(message);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.IsRunning = true;
    state.handle.resume();
    state.IsRunning = false;
    auto& promise = state.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            ReportFault(std::string("A routine stopped on an exception: ") + e.what());
        } catch (...) {
            ReportFault("A routine stopped on an unknown exception");
        }
        promise.error = nullptr;
        Finish(state);
        return;
    }
    // The body is suspended again here, so a stop requested during its run can now free the frame.
    if (state.handle.done() || state.IsStopRequested) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.IsFinished) return;
    // Marked before the frame is destroyed, so a destructor in it that stops this routine again
    // returns early.
    state.IsFinished = true;
    IsFinished = true;
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    for (auto& r : routines)
        if (!r->IsFinished) ++n;
    return n;
}

} // namespace Engine
